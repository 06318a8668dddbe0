/*
 * Builds the atlas XML as one string, moving x on by 4 per name, so the third sub-image starts at
 * 8.
 */
#include "support/AtlasXml.h"

namespace testsupport {

std::string atlasXml(const std::vector<std::string>& names) {
  std::string xml = "<TextureAtlas imagePath=\"x.png\">";
  int x = 0;
  for (const auto& n : names) {
    xml += "<SubTexture name=\"";
    xml += n;
    xml += "\" x=\"" + std::to_string(x) + "\" y=\"0\" width=\"4\" height=\"4\"/>";
    x += 4;
  }
  return xml + "</TextureAtlas>";
}

}  // namespace testsupport
