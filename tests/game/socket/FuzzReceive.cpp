// libFuzzer entry: the fuzzer's bytes as one server stream, split at the first byte's value.
#include <cstddef>
#include <cstdint>

#include "engine/util/Log.h"
#include "game/socket/ReceiveHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fw::test::ReceiveHarness* harness = [] {
    engine::Log::setQuiet(true);
    return new fw::test::ReceiveHarness();
  }();
  const size_t cut = size > 0 ? data[0] % (size + 1) : 0;
  harness->feed(std::span(data, cut));
  harness->feed(std::span(data + cut, size - cut));
  harness->mgr->closeSocket();
  return 0;
}
