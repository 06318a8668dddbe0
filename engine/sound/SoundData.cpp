/*
 * Walks the chunks of a WAV file, checks its format fields and records where the samples lie,
 * without decoding them. Both factories go through parse() and differ only in whether the result
 * owns a copy of the bytes or views the caller's. The walk ends at the data chunk, so the fmt
 * chunk has to come before it.
 */
#include "engine/sound/SoundData.h"

#include <atomic>
#include <cstring>

#include "engine/util/Log.h"

namespace engine {
namespace {

// The top byte becomes unsigned before its shift, since as an int it could run into the sign bit.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::atomic<uint64_t> nextSerial{1};

}  // namespace

std::shared_ptr<const SoundData> SoundData::fromWav(std::span<const uint8_t> wav, std::string name) {
  return parse(wav, std::move(name), true);
}

std::shared_ptr<const SoundData> SoundData::overWav(std::span<const uint8_t> wav, std::string name) {
  return parse(wav, std::move(name), false);
}

std::shared_ptr<const SoundData> SoundData::parse(std::span<const uint8_t> wav, std::string name, bool copy) {
  const auto fail = [&](const char* why) -> std::shared_ptr<const SoundData> {
    Log::write("sound: " + name + " is not a usable WAV file (" + why + ")");
    return nullptr;
  };
  if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
    return fail("no RIFF/WAVE header");
  int format = 0, channels = 0, rate = 0, bits = 0, blockAlign = 0;
  size_t dataBytes = 0, dataOffset = 0;
  bool haveFmt = false, haveData = false;
  size_t pos = 12;
  // Room for the 8-byte chunk header is checked first, so avail below cannot wrap around.
  while (pos + 8 <= wav.size()) {
    const uint8_t* h = wav.data() + pos;
    const size_t size = le32(h + 4);
    const size_t body = pos + 8;
    const size_t avail = wav.size() - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) return fail("short fmt chunk");
      const uint8_t* f = wav.data() + body;
      format = le16(f);
      channels = le16(f + 2);
      rate = static_cast<int>(le32(f + 4));
      blockAlign = le16(f + 12);
      bits = le16(f + 14);
      if (format == 0xFFFE && size >= 26 && avail >= 26) format = le16(f + 24);  // extensible: sub-format
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      dataBytes = std::min(size, avail);  // a truncated file plays what it has
      dataOffset = body;
      haveData = true;
      break;
    }
    if (size > avail) break;
    // Chunks are padded to an even length: a body of 5 bytes at 20 puts the next header at 26.
    pos = body + size + (size & 1);
  }
  if (!haveFmt) return fail("no fmt chunk");
  if (!haveData) return fail("no data chunk");
  if (format != 1 && format != 3) return fail("not PCM");
  if (channels < 1 || rate < 1 || blockAlign < 1 || bits < 8) return fail("bad format fields");
  auto d = std::shared_ptr<SoundData>(new SoundData());
  // Moved only after the last check, because fail() logs name through a reference.
  d->name_ = std::move(name);
  if (copy) {
    d->owned_.assign(wav.begin(), wav.end());
    d->bytes_ = d->owned_;
  } else {
    d->bytes_ = wav;
  }
  d->dataOffset_ = dataOffset;
  // A partial last frame is dropped: 1003 bytes in 2-byte frames keep 1002, which is 501 frames or
  // about 22.7 ms at 22050 Hz.
  d->dataBytes_ = dataBytes - dataBytes % static_cast<size_t>(blockAlign);
  d->float_ = format == 3;
  d->sampleRate_ = rate;
  d->channels_ = channels;
  d->bitsPerSample_ = bits;
  d->lengthMs_ = static_cast<double>(dataBytes / static_cast<size_t>(blockAlign)) * 1000.0 / rate;
  d->serial_ = nextSerial++;
  return d;
}

}  // namespace engine
