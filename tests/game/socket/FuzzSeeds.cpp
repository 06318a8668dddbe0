// Writes the receive fuzzer's seed corpus into a folder: every reply the fake game server gives by
// default, the notices it can push, and one stream of the login road's replies back to back.
//   fuzz_socket_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "peer/FakeGameServer.h"
#include "peer/PacketWriter.h"
#include "peer/PeerLayouts.h"

namespace {

bool save(const std::filesystem::path& dir, const std::string& name, const peer::Bytes& bytes) {
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_socket_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::remove_all(dir);  // no seed of an earlier build stays behind
  std::filesystem::create_directories(dir);
  peer::FakeGameServer server;
  peer::Bytes stream;
  bool ok = true;
  auto add = [&](const std::string& name, const peer::Bytes& bytes) {
    ok = save(dir, name, bytes) && ok;
    const int32_t number = bytes[2] | (bytes[3] << 8);
    if (number == 1001 || number == 1004 || number == 1008 || number == 1010 || number == 1013 || number == 5002) {
      stream.insert(stream.end(), bytes.begin(), bytes.end());
    }
  };
  for (int32_t request = 2; request < 35; ++request) {
    const size_t size = peer::requestSize(request);
    if (size == 0) continue;
    peer::Bytes packet(size, 0);
    packet[0] = static_cast<uint8_t>(size);
    packet[1] = static_cast<uint8_t>(size >> 8);
    packet[2] = static_cast<uint8_t>(request);
    for (const peer::Write& w : server.defaultAnswer(peer::PeerRequest::parse(packet, -1))) {
      add("reply-to-" + std::to_string(request), w.bytes);
    }
  }
  // Notices the server sends unasked: the newer-version and maintenance windows, the plain
  // notice, the duplicate login, and the start marker that carries no result code.
  add("notice-version", peer::PacketWriter(1013, 9).utf16("https://example.invalid/new", 256).finish(520));
  add("notice-maintenance", peer::PacketWriter(1013, 1002).utf16("https://example.invalid/m", 256).finish(520));
  add("notice-plain", peer::PacketWriter(1013, 0).finish(8));
  add("duplicate-login", peer::PacketWriter(5002, 0, false).finish(92));
  add("start-marker", peer::PacketWriter(1000, 0, false).finish(4));
  // Records that write over the profile, with rows that name slots and stages in and out of range.
  peer::PacketWriter page(1004, 0);
  page.i16(0);
  for (int row = 0; row < 20; ++row) page.i16(row * 3 - 10).i16(row).i32(0).i16(row % 4).i16(row % 2);
  add("progress-page", page.finish(250));
  peer::PacketWriter record(1010, 0);
  record.i32(1).utf16("seed", 20).i32(1000).i32(10).i16(3).i16(5).i32(100).i32(200).i32(300).i32(400);
  record.zeros(8).i16(10).i16(20).i16(30).i16(40).i16(50).i16(1);
  for (int row = 0; row < 13; ++row) record.i32(100 + row).i16(row).i16(1).i16(0).i16(40).i16(0);
  for (int row = 0; row < 20; ++row) record.i32(200 + row).i16(row).i16(4).i16(0);
  for (int row = 0; row < 11; ++row) record.i32(400 + row).i16(row * 4).i16(0);
  add("player-record", record.finish(644));
  add("purchase-record", peer::PacketWriter(1002, 0).i32(1).i32(500).i16(10).i16(0).finish(212));
  ok = save(dir, "login-road-stream", stream) && ok;
  if (!ok) std::fprintf(stderr, "fuzz_socket_seeds: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
