/*
 * Plays sounds on SDL_mixer channels, where an index into voices_ is also the mixer's channel
 * number. open loads the library and the device; start then gets a chunk from chunkFor, a channel
 * from takeVoice, and sets volume and panning with applyTransform. A voice holds its chunk and its
 * owner until stop or the destructor releases it. A sound that cannot be played on the device gets
 * voice -1 and is timed by its channel's clock, so start still reports success.
 */
#include "engine/sound/MixerSoundBackend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <string>

#include "engine/sound/SoundChannel.h"
#include "engine/sound/SoundData.h"
#include "engine/util/Log.h"
#include "engine/util/SharedLibrary.h"

namespace engine {
namespace {

// Each backend takes its own number, so a chunk cached in a sound by an earlier backend, perhaps
// converted for another format, is not mistaken for its own.
std::atomic<uint64_t> nextGeneration{1};

// What we use of SDL_mixer, opened when the first sound needs the device.
struct Mixer {
  decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_SetPanning) SetPanning = nullptr;

  // The using line is needed because this member's name hides the library's bind. The chain stops
  // at the first function that fails to bind.
  bool bind(void* lib, std::string& error) {
    using SharedLibrary::bind;
    return bind(lib, "Mix_OpenAudioDevice", OpenAudioDevice, error) && bind(lib, "Mix_QuerySpec", QuerySpec, error) &&
           bind(lib, "Mix_AllocateChannels", AllocateChannels, error) &&
           bind(lib, "Mix_CloseAudio", CloseAudio, error) && bind(lib, "Mix_QuickLoad_RAW", QuickLoad_RAW, error) &&
           bind(lib, "Mix_LoadWAV_RW", LoadWAV_RW, error) && bind(lib, "Mix_FreeChunk", FreeChunk, error) &&
           bind(lib, "Mix_PlayChannelTimed", PlayChannelTimed, error) &&
           bind(lib, "Mix_HaltChannel", HaltChannel, error) && bind(lib, "Mix_Playing", Playing, error) &&
           bind(lib, "Mix_Volume", Volume, error) && bind(lib, "Mix_SetPanning", SetPanning, error);
  }
};

Mixer loadedMixer;

// The library once it has loaded, which every backend's existence implies.
const Mixer& mixer() { return loadedMixer; }

}  // namespace

// The view points into base's samples, so it is freed before base is let go. Clearing owner is
// what lets takeVoice hand the voice out again.
void MixerSoundBackend::Voice::release() {
  if (view) mixer().FreeChunk(view);  // frees the struct only: the samples belong to base
  view = nullptr;
  base.reset();
  owner = nullptr;
}

// Each step undoes the ones before it when it fails; on success the destructor closes the device
// and leaves the audio subsystem.
std::unique_ptr<MixerSoundBackend> MixerSoundBackend::open(std::string& error) {
  if (!SharedLibrary::load(SharedLibrary::kMixer, loadedMixer, error)) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No change allowed: SDL converts the mixer's output to whatever the device plays.
  if (mixer().OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 512, nullptr, 0) != 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  mixer().QuerySpec(&freq, &format, &channels);
  // Bytes in one sample of all channels together: 16-bit stereo gives 2 * 16 / 8 = 4.
  const int frameBytes = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
  auto backend = std::unique_ptr<MixerSoundBackend>(new MixerSoundBackend(freq, channels, format, frameBytes));
  // Sized by what the mixer granted, not by what was asked, so that every index is a real channel.
  backend->voices_.resize(static_cast<size_t>(mixer().AllocateChannels(kInitialVoices)));
  return backend;
}

MixerSoundBackend::MixerSoundBackend(int frequency, int channels, uint16_t format, int frameBytes)
    : frequency_(frequency),
      channels_(channels),
      format_(format),
      frameBytes_(frameBytes),
      generation_(nextGeneration++) {}

// Every channel is halted before its voice is released, so the mixer is no longer reading samples
// when they are freed.
MixerSoundBackend::~MixerSoundBackend() {
  mixer().HaltChannel(-1);
  for (auto& v : voices_) v.release();
  mixer().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tries the chunk cached by this backend, then wraps samples already in the device's format
// without copying, and otherwise lets SDL_mixer decode and convert the whole file. Null means the
// sound cannot be decoded.
std::shared_ptr<Mix_Chunk> MixerSoundBackend::chunkFor(const SoundData& data) {
  auto& cache = data.backendCache();
  if (cache.generation == generation_ && cache.handle) return std::static_pointer_cast<Mix_Chunk>(cache.handle);
  const auto samples = data.samples();
  // Raw samples are played with no conversion, so every property must match: a 22050 Hz sound on a
  // 44100 Hz device would run at double speed.
  if (!data.floatSamples() && data.bitsPerSample() == 16 && format_ == AUDIO_S16LSB &&
      data.sampleRate() == frequency_ && data.channels() == channels_ && !samples.empty()) {
    // The mixer only reads a chunk's samples (effects work on a copy), so the stored ones serve.
    Mix_Chunk* raw = mixer().QuickLoad_RAW(const_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size()));
    if (raw) {
      std::shared_ptr<Mix_Chunk> chunk(raw, mixer().FreeChunk);  // frees the struct, not the samples
      cache.generation = generation_;
      cache.handle = chunk;
      return chunk;
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.bytes().data(), static_cast<int>(data.bytes().size()));
  // The 1 makes the mixer close `rw` itself, whether or not the load succeeds.
  Mix_Chunk* raw = rw ? mixer().LoadWAV_RW(rw, 1) : nullptr;
  if (!raw) {
    // Logged once per backend, whichever sound it was. The failure is not cached, so the next
    // start tries to decode again.
    if (!decodeFailureLogged_) Log::write("sound: SDL_mixer cannot decode " + data.name() + "; it plays silently");
    decodeFailureLogged_ = true;
    return nullptr;
  }
  std::shared_ptr<Mix_Chunk> chunk(raw, mixer().FreeChunk);
  cache.generation = generation_;
  cache.handle = chunk;
  return chunk;
}

// A voice is free when it has no owner and its channel is silent; one whose sound ran out stays
// taken until stop releases it. When none is free the count doubles up to kMaxVoices: with 16
// taken it asks for 32 and returns 16, the first new one. Returns -1 if no channel could be added.
int MixerSoundBackend::takeVoice() {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].owner && !mixer().Playing(static_cast<int>(i))) return static_cast<int>(i);
  if (static_cast<int>(voices_.size()) >= kMaxVoices) return -1;
  const int first = static_cast<int>(voices_.size());
  const int want = std::min(kMaxVoices, first * 2);
  voices_.resize(static_cast<size_t>(mixer().AllocateChannels(want)));
  return static_cast<int>(voices_.size()) > first ? first : -1;
}

bool MixerSoundBackend::start(SoundChannel& channel) {
  // A channel that cannot reach the device still runs on the clock (voice -1).
  channel.setVoice(-1);
  auto base = chunkFor(channel.sound());
  if (!base || channel.durationMs() <= 0) return true;
  const int voice = takeVoice();
  if (voice < 0) {
    Log::write("sound: all mixer channels are busy; a sound plays silently");
    return true;
  }
  Voice& v = voices_[static_cast<size_t>(voice)];
  Mix_Chunk* play = base.get();
  // Rounded down to whole frames before turning into bytes, so playback cannot begin in the middle
  // of a frame: 500 ms at 44100 Hz is 22050 frames, or 88200 bytes at 4 bytes each.
  const auto frames = static_cast<Uint32>(std::floor(channel.startMs() * frequency_ / 1000.0));
  const Uint32 offset = frames * static_cast<Uint32>(frameBytes_);
  if (offset > 0) {
    // Starting at or past the end leaves nothing to play; the voice has no owner yet and stays
    // free.
    if (offset >= base->alen) return true;
    v.view = mixer().QuickLoad_RAW(base->abuf + offset, base->alen - offset);
    if (!v.view) return true;
    play = v.view;
  }
  // Keeps the samples alive while the channel plays, even if the sound's cache drops the chunk.
  v.base = std::move(base);
  v.owner = &channel;
  // The mixer counts repeats after the first pass: 1 play gives 0, 3 plays give 2. Counts too
  // large for an int become -1, which loops until halted. Repeats begin at the start offset too,
  // since the view is what loops.
  const double extra = channel.plays() - 1;
  const int loops = extra >= INT_MAX ? -1 : static_cast<int>(extra);
  if (mixer().PlayChannelTimed(voice, play, loops, -1) < 0) {
    v.release();
    return true;
  }
  // Must come before applyTransform, which finds the mixer channel through the sound channel's
  // voice.
  channel.setVoice(voice);
  applyTransform(channel);
  return true;
}

void MixerSoundBackend::stop(SoundChannel& channel) {
  const int voice = channel.voice();
  // A sound channel may still carry the number of a voice that has since gone to another; the
  // owner check keeps it from cutting that one off.
  if (voice < 0 || voice >= static_cast<int>(voices_.size()) || voices_[voice].owner != &channel) return;
  mixer().HaltChannel(voice);
  voices_[voice].release();
}

void MixerSoundBackend::applyTransform(SoundChannel& channel) {
  const int voice = channel.voice();
  if (voice < 0) return;
  const SoundTransform t = channel.soundTransform();
  // Volume 0.5 becomes 64 of the mixer's 128.
  mixer().Volume(voice, static_cast<int>(std::lround(std::clamp(t.volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
  const double pan = std::clamp(t.pan, -1.0, 1.0);
  // Panning only lowers the far side: pan 0.5 gives left 128 and right 255.
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - pan)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + pan)));
  mixer().SetPanning(voice, left, right);  // 255/255 removes the effect
}

bool MixerSoundBackend::stillPlaying(const SoundChannel& channel) const {
  const int voice = channel.voice();
  // With no mixer channel to ask, a silent sound lasts as long as its clock says.
  if (voice < 0) return !channel.clockSaysDone();
  return mixer().Playing(voice) != 0;
}

}  // namespace engine
