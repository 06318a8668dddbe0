// One embedded art pack: the picture (with its atlas description, for atlas packs) that a manager
// queues and then holds under the pack's name.
#pragma once

#include <string>
#include <string_view>

namespace fw {

struct AssetPack {
  std::string_view className;  // "Car01"
  std::string_view folder;     // "car"; empty for the packs at the top of the folder
  std::string_view name;       // "car01": the texture's name, and the atlas's in its manager
  bool atlas = true;           // false for the single-picture stage backgrounds

  // The atlas description's name ("car01_xml"); empty for a single picture.
  std::string xmlName() const { return atlas ? std::string(name) + "_xml" : std::string(); }
  // Folder and class, as in "car/Car01".
  std::string path() const {
    return folder.empty() ? std::string(className) : std::string(folder) + "/" + std::string(className);
  }
};

}  // namespace fw
