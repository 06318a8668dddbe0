/*
 * Keeps one process-wide map from file name to bytes, filled from bundles and from memory. Bundle
 * entries only point into the caller's array, which must outlive them, while files put from memory
 * own a copy. Lookups return views, so the view of a put file ends when that name is replaced or
 * removed.
 */
#include "engine/util/Embedded.h"

#include <cstring>
#include <map>
#include <memory>

#include "engine/util/Log.h"

namespace engine {
namespace {

struct Entry {
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::shared_ptr<std::vector<uint8_t>> owned;  // for files put from memory
};

// The transparent comparator lets find and lower_bound take a string_view without building a
// string.
std::map<std::string, Entry, std::less<>>& files() {
  static std::map<std::string, Entry, std::less<>> f;
  return f;
}

// Starts at the last, highest byte: the bytes 02 01 give 1 * 256 + 2 = 258.
uint64_t readLe(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

// After the magic and a 4-byte count, each index entry is a 4-byte name length, the name, an
// 8-byte offset from the bundle's start and an 8-byte length. Entries read before damage is found
// stay registered.
void Embedded::addBundle(std::string_view bundleName, const unsigned char* data, size_t size) {
  auto bad = [&](const char* why) { Log::write("embedded bundle " + std::string(bundleName) + " is damaged: " + why); };
  if (size < 8 || std::memcmp(data, "FWB1", 4) != 0) return bad("no header");
  const uint64_t count = readLe(data + 4, 4);
  size_t pos = 8;
  for (uint64_t i = 0; i < count; ++i) {
    if (pos + 4 > size) return bad("index cut short");
    const size_t nameLen = readLe(data + pos, 4);
    pos += 4;
    if (pos + nameLen + 16 > size) return bad("index cut short");
    std::string name(reinterpret_cast<const char*>(data + pos), nameLen);
    pos += nameLen;
    const uint64_t off = readLe(data + pos, 8);
    const uint64_t len = readLe(data + pos + 8, 8);
    pos += 16;
    // Compared by subtraction, because off + len could wrap round 64 bits and pass.
    if (off > size || len > size - off) return bad("entry outside the bundle");
    files()[std::move(name)] = Entry{data + off, static_cast<size_t>(len), nullptr};
  }
}

std::span<const uint8_t> Embedded::find(std::string_view name) {
  auto& f = files();
  auto it = f.find(name);
  if (it == f.end()) return {};
  return {it->second.data, it->second.size};
}

bool Embedded::has(std::string_view name) { return files().find(name) != files().end(); }

std::string Embedded::text(std::string_view name) {
  auto s = find(name);
  return {reinterpret_cast<const char*>(s.data()), s.size()};
}

std::vector<std::string> Embedded::list(std::string_view prefix) {
  std::vector<std::string> out;
  auto& f = files();
  // Names sharing a prefix are neighbours in the sorted map, so the walk ends at the first that
  // lacks it.
  for (auto it = f.lower_bound(prefix); it != f.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    out.push_back(it->first);
  return out;
}

void Embedded::put(std::string_view name, std::span<const uint8_t> bytes) {
  auto owned = std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end());
  files()[std::string(name)] = Entry{owned->data(), owned->size(), owned};
}

void Embedded::put(std::string_view name, std::string_view text) {
  put(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void Embedded::remove(std::string_view name) {
  auto& f = files();
  auto it = f.find(name);
  if (it != f.end()) f.erase(it);
}

}  // namespace engine
