// Packs a folder into one bundle file that the executable embeds.
//
// Format (little-endian): "FWB1", u32 count, then count entries of
// (u32 nameLength, name bytes, u64 offset, u64 size), then the file contents; offsets are
// counted from the start of the bundle. Names are "PREFIX/relative/path" with '/' separators,
// sorted, so the same folder always gives the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: fwbundle OUT DIR [PREFIX]\n";
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path dir = argv[2];
  const std::string prefix = argc > 3 ? argv[3] : "";

  struct Entry {
    std::string name;
    std::string data;
  };
  std::vector<Entry> entries;
  if (fs::is_directory(dir)) {
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = fs::relative(e.path(), dir).generic_string();
      std::ifstream in(e.path(), std::ios::binary);
      if (!in) {
        std::cerr << "fwbundle: cannot read " << e.path() << "\n";
        return 1;
      }
      std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      entries.push_back({prefix.empty() ? rel : prefix + "/" + rel, std::move(data)});
    }
  } else {
    std::cerr << "fwbundle: no folder " << dir << " (writing an empty bundle)\n";
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

  uint64_t headerSize = 8;
  for (const auto& e : entries) headerSize += 4 + e.name.size() + 16;
  std::string blob = "FWB1";
  put32(blob, static_cast<uint32_t>(entries.size()));
  uint64_t offset = headerSize;
  for (const auto& e : entries) {
    put32(blob, static_cast<uint32_t>(e.name.size()));
    blob += e.name;
    put64(blob, offset);
    put64(blob, e.data.size());
    offset += e.data.size();
  }
  for (const auto& e : entries) blob += e.data;

  const fs::path tmp = out.string() + ".tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(blob.data(), static_cast<std::streamsize>(blob.size()));
    if (!o) {
      std::cerr << "fwbundle: cannot write " << tmp << "\n";
      return 1;
    }
  }
  fs::rename(tmp, out);
  return 0;
}
