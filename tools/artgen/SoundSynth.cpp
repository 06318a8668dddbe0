/*
 * Turns a sound definition into samples by calculation and packs them as a WAV file. The path is
 * build, render, one generator picked by name, then wav. Render owns the buffer and lends it to
 * the generator through a Ctx; some generators set each sample themselves, others mix notes and
 * drum hits into what is already there. Mixes may pass 1 on the way, since render scales the peak
 * down at the end, and wav relies on that final range. Random numbers come from seeds in the
 * definition, so a rebuild with the same standard library repeats the same samples.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "SheetBuilder.h"

namespace artgen {
namespace {

constexpr double kTau = 2 * M_PI;

// Phase counts cycles, not radians, and only its fraction matters, so callers can let it grow. A
// shape name not listed here gives a sine.
double wave(const std::string& shape, double phase) {
  const double p = phase - std::floor(phase);
  if (shape == "square") return p < 0.5 ? 0.7 : -0.7;
  if (shape == "saw") return 2 * p - 1;
  if (shape == "tri") return 4 * std::fabs(p - 0.5) - 1;
  return std::sin(kTau * p);
}

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 and -9 about 261.6.
double noteHz(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// What a generator works on. The sound and the buffer are references, so both must outlive it; num
// and str read a parameter and fall back to d when the definition lacks it.
struct Ctx {
  const Sound& s;
  std::vector<float>& out;
  int rate;
  std::mt19937 rng;
  double num(const char* k, double d) const { return s.params.value(k, d); }
  std::string str(const char* k, const std::string& d) const { return s.params.value(k, d); }
};

// One enveloped note added into the buffer.
void addNote(std::vector<float>& out, int rate, double start, double len, double hz, double vol,
             const std::string& shape, double attack = 0.005, double release = 0.08) {
  // Start and length are in seconds; whatever falls outside the buffer is dropped, so a note may
  // run past the end.
  const long a = static_cast<long>(start * rate);
  const long n = static_cast<long>(len * rate);
  double phase = 0;
  for (long i = 0; i < n && a + i < static_cast<long>(out.size()); ++i) {
    if (a + i < 0) continue;
    const double t = double(i) / rate;
    double env = std::min(1.0, t / attack);
    const double tail = len - t;
    // The release lies inside the note's length: with len 0.1 and release 0.08 the fade begins at
    // 0.02 s and is at half by 0.06 s.
    if (tail < release) env *= std::max(0.0, tail / release);
    phase += hz / rate;
    out[a + i] += static_cast<float>(vol * env * wave(shape, phase));
  }
}

// Percussion: a noise burst (snare, hat) or a falling sine (kick).
void addDrum(std::vector<float>& out, int rate, double start, const std::string& kind, double vol, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1, 1);
  const long a = static_cast<long>(start * rate);
  // With the decay rates below, each kind has faded to about 3% when it is cut off, for example
  // exp(-14 * 0.25) for the kick.
  const double len = kind == "kick" ? 0.25 : kind == "snare" ? 0.18 : 0.05;
  const long n = static_cast<long>(len * rate);
  double phase = 0, lp = 0;
  for (long i = 0; i < n && a + i < static_cast<long>(out.size()); ++i) {
    const double t = double(i) / rate;
    const double env = std::exp(-t * (kind == "kick" ? 14 : kind == "snare" ? 20 : 70));
    double v;
    if (kind == "kick") {
      // The pitch drops from 160 Hz towards 50; after 0.1 s it is near 55. Summing the phase keeps
      // the wave continuous while the frequency moves.
      phase += (50 + 110 * std::exp(-t * 30)) / rate;
      v = std::sin(kTau * phase);
    } else {
      const double nz = u(rng);
      lp += (nz - lp) * (kind == "snare" ? 0.5 : 0.9);
      // The hat keeps what the smoothing missed, which is the sharp part of the noise; the snare
      // keeps the smoothed noise and adds a 190 Hz body.
      v = kind == "snare" ? lp * 0.8 + 0.3 * std::sin(kTau * 190 * t) : nz - lp;
    }
    out[a + i] += static_cast<float>(vol * env * v);
  }
}

void tone(Ctx& c) {
  const double f0 = c.num("freq", 440), f1 = c.num("freq2", f0);
  const double decay = c.num("decay", 4);
  const std::string shape = c.str("wave", "sine");
  const double vib = c.num("vibrato", 0);
  double phase = 0;
  const size_t n = c.out.size();
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / c.rate, p = double(i) / n;
    // The glide is even in pitch, not in Hz: from 440 to 880 the halfway point is about 622. This
    // divides by freq, so it must not be zero. Vibrato is a fraction of the pitch, so 0.02 sways
    // it by 2% six times a second.
    const double f = f0 * std::pow(f1 / f0, p) * (1 + vib * std::sin(kTau * 6 * t));
    phase += f / c.rate;
    // Decay runs over the fraction p, so a sound of any length ends at the same level, exp(-4) or
    // about 2% by default. The other factors are a 4 ms fade in and a 10 ms fade out, which
    // prevent clicks at the ends.
    const double env = std::exp(-decay * p) * std::min(1.0, t / 0.004) * std::min(1.0, (1 - p) * n / (0.01 * c.rate));
    c.out[i] = static_cast<float>(0.6 * env * wave(shape, phase));
  }
}

// Gunshots, explosions, impacts: filtered noise with a thump.
void noise(Ctx& c) {
  std::uniform_real_distribution<double> u(-1, 1);
  const double decay = c.num("decay", 8), cutoff = c.num("cutoff", 0.3), thump = c.num("thump", 0.5);
  const double rumble = c.num("rumble", 0);
  double lp = 0, lp2 = 0, phase = 0;
  const size_t n = c.out.size();
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / c.rate, p = double(i) / n;
    // Cutoff is the share of the gap closed per sample, not a frequency, so the same value sounds
    // different at another sample rate.
    lp += (u(c.rng) - lp) * cutoff;
    lp2 += (lp - lp2) * 0.08;
    phase += (45 + 90 * std::exp(-t * 25)) / c.rate;
    const double env = std::exp(-decay * p) * std::min(1.0, t / 0.002) * std::min(1.0, (1 - p) * n / (0.01 * c.rate));
    c.out[i] = static_cast<float>(env * (0.7 * lp + thump * std::sin(kTau * phase) + rumble * lp2 * 3));
  }
}

// A run of bright notes: coin chimes, pickups, buttons.
void chime(Ctx& c) {
  const auto notes = c.s.params.value("notes", std::vector<double>{12, 19});
  const double step = c.num("step", 0.07), base = c.num("base", 3);
  const std::string shape = c.str("wave", "square");
  for (size_t i = 0; i < notes.size(); ++i) {
    const double start = i * step;
    // Each note rings on to the end of the sound, so later notes overlap earlier ones.
    const double len = std::max(0.05, c.s.seconds - start);
    addNote(c.out, c.rate, start, len, noteHz(base + notes[i]), 0.35, shape, 0.003, len * 0.9);
  }
}

// Engine hum loop: harmonics locked to whole cycles of the loop so it repeats without a click.
void engine(Ctx& c) {
  const double T = c.s.seconds;
  // Rounds to whole cycles per loop: 55 Hz over 0.5 s is 27.5 cycles, rounded to 28, which gives
  // 56 Hz. The wobble below needs the same rounding.
  const double f = std::round(c.num("freq", 55) * T) / T;
  const double wob = std::round(c.num("wobble", 6) * T) / T;
  const double rough = c.num("rough", 0.3);
  const size_t n = c.out.size();
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / c.rate;
    const double m = 1 + 0.15 * std::sin(kTau * wob * t);
    double v = 0;
    // Adding h shifts each harmonic's phase so their peaks do not all line up. Even harmonics are
    // scaled by twice rough, so 0.5 makes them as strong as the odd ones.
    for (int h = 1; h <= 6; ++h) v += std::sin(kTau * f * h * t + h) / h * (h % 2 ? 1 : rough * 2);
    c.out[i] = static_cast<float>(0.3 * m * v);
  }
}

// Police siren loop: a two-tone or wailing sweep, locked to the loop length.
void siren(Ctx& c) {
  const double T = c.s.seconds;
  const double cycles = std::max(1.0, std::round(c.num("rate", 1) * T));
  const double lo = c.num("low", 650), hi = c.num("high", 950);
  const bool wail = c.str("mode", "wail") == "wail";
  double phase = 0;
  const size_t n = c.out.size();
  for (size_t i = 0; i < n; ++i) {
    const double p = double(i) / n * cycles;
    const double frac = p - std::floor(p);
    // The wail starts and ends each cycle at low and reaches high in the middle; the two-tone mode
    // plays high first, then low.
    const double f = wail ? lo + (hi - lo) * (0.5 - 0.5 * std::cos(kTau * frac)) : (frac < 0.5 ? hi : lo);
    phase += f / c.rate;
    c.out[i] = static_cast<float>(0.35 * (wave("tri", phase) * 0.7 + wave("square", phase) * 0.15));
  }
}

// A short melody (stage clear, level up, jingles).
void jingle(Ctx& c) {
  const auto notes = c.s.params.value("notes", std::vector<double>{0, 4, 7, 12});
  const double step = c.num("step", 0.12), base = c.num("base", 3);
  const std::string shape = c.str("wave", "square");
  for (size_t i = 0; i < notes.size(); ++i) {
    const bool last = i + 1 == notes.size();
    // The last note fills the remaining time less 0.02 s: four notes at step 0.12 in a 1 s sound
    // leave it 0.62 s. Earlier notes stop just short of the next.
    const double len = last ? std::max(step, c.s.seconds - i * step - 0.02) : step * 0.95;
    addNote(c.out, c.rate, i * step, len, noteHz(base + notes[i]), 0.3, shape, 0.004, last ? len * 0.7 : 0.03);
    addNote(c.out, c.rate, i * step, len, noteHz(base + notes[i] - 12), 0.15, "tri", 0.004, last ? len * 0.7 : 0.03);
  }
}

// A cartoon voice: a buzzy glide through two vowel-ish tones.
void voice(Ctx& c) {
  const double f0 = c.num("freq", 220), f1 = c.num("freq2", f0 * 1.3);
  double phase = 0;
  const size_t n = c.out.size();
  for (size_t i = 0; i < n; ++i) {
    const double p = double(i) / n, t = double(i) / c.rate;
    // The pitch goes from freq to freq2 at the middle and back again, by default 220, 286, 220 Hz.
    const double f = f0 + (f1 - f0) * std::sin(M_PI * p);
    phase += f / c.rate;
    const double formant = std::sin(kTau * phase * 3) * 0.4 + std::sin(kTau * phase * 5) * 0.25;
    const double env = std::sin(M_PI * p) * std::min(1.0, t / 0.01);
    c.out[i] = static_cast<float>(0.45 * env * (wave("saw", phase) * 0.5 + formant));
  }
}

// Background music: bass, chords, lead and drums over a chord loop, a whole number of bars long.
void music(Ctx& c) {
  const double bpm = c.num("bpm", 120);
  const double beat = 60.0 / bpm;
  const int beatsPerBar = 4;
  const double bar = beat * beatsPerBar;
  // The small addition keeps a rounding error from losing a bar when the length is an exact
  // multiple. At 120 bpm a bar is 2 s, so 17 s holds 8 bars and no note starts after them.
  const int bars = static_cast<int>(std::floor(c.s.seconds / bar + 1e-9));
  const double base = c.num("key", -9);  // semitones from A4
  const auto prog = c.s.params.value("chords", std::vector<int>{0, 5, 7, 3});
  const bool minor = c.str("mode", "major") == "minor";
  const std::vector<int> scale =
      minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
  const std::string lead = c.str("lead", "square");
  // Separate from c.rng, so reseeding the lead leaves the drum noise alone.
  std::mt19937 rng(static_cast<unsigned>(c.num("seed", 7)));
  std::uniform_int_distribution<int> step(-2, 2);
  int degree = 4;
  for (int b = 0; b < bars; ++b) {
    const double t0 = b * bar;
    // One chord root per bar, in semitones above the key. The list needs at least one entry, as
    // its size is the divisor.
    const int root = prog[b % prog.size()];
    const int third = minor ? 3 : 4;
    for (int k = 0; k < beatsPerBar; ++k) {  // bass on every beat, octave jumps
      addNote(c.out, c.rate, t0 + k * beat, beat * 0.9, noteHz(base + root - 24 + (k % 2 ? 12 : 0)), 0.22, "tri");
      addDrum(c.out, c.rate, t0 + k * beat, k % 2 ? "snare" : "kick", 0.35, c.rng);
      addDrum(c.out, c.rate, t0 + k * beat + beat / 2, "hat", 0.12, c.rng);
    }
    for (int v : {0, third, 7})
      addNote(c.out, c.rate, t0, bar * 0.95, noteHz(base + root + v - 12), 0.06, "saw", 0.02, 0.2);
    // lead: eighth notes wandering over the scale, resting now and then; the pattern repeats every 4 bars
    if (b % 4 == 0) rng.seed(static_cast<unsigned>(c.num("seed", 7)) + (b / 4) % 2);
    for (int e = 0; e < beatsPerBar * 2; ++e) {
      // The step is drawn before the rest test, so a rest does not alter the walk. The range 0 to
      // 13 spans two octaves of the scale; degree carries over from bar to bar, even when the
      // generator is reseeded.
      degree = std::clamp(degree + step(rng), 0, 13);
      if ((e + b) % 5 == 4) continue;
      // Degree 9 in major is scale[2] plus one octave, 4 + 12 = 16 semitones above the key.
      const int semis = scale[degree % 7] + 12 * (degree / 7);
      addNote(c.out, c.rate, t0 + e * beat / 2, beat / 2 * 0.85, noteHz(base + semis), 0.11, lead, 0.005, 0.05);
    }
  }
}

// Street ambience loop: traffic rumble with distant horns.
void ambience(Ctx& c) {
  std::uniform_real_distribution<double> u(-1, 1);
  double lp = 0;
  const size_t n = c.out.size();
  for (size_t i = 0; i < n; ++i) {
    // Such a small step per sample leaves only the slow part of the noise, which is why it is
    // amplified afterwards.
    lp += (u(c.rng) - lp) * 0.02;
    c.out[i] = static_cast<float>(lp * 2.5);
  }
  for (int k = 0; k < static_cast<int>(c.s.seconds / 2); ++k)
    addNote(c.out, c.rate, 0.7 + k * 2.1, 0.3, noteHz(-5 + (k % 3) * 2), 0.08, "square", 0.02, 0.1);
  // cross-fade the ends so the loop has no seam
  const size_t fade = std::min<size_t>(n / 4, c.rate / 4);
  for (size_t i = 0; i < fade; ++i) {
    const double w = double(i) / fade;
    c.out[i] = static_cast<float>(c.out[i] * w + c.out[n - fade + i] * (1 - w));
  }
}

}  // namespace

// The buffer starts silent because the note-based generators add to it. An unknown synth name
// throws with the sound's key.
std::vector<float> SoundSynth::render(const Sound& sound) {
  std::vector<float> out(static_cast<size_t>(sound.sampleCount()), 0.0f);
  Ctx c{sound, out, sound.sampleRate, std::mt19937(static_cast<unsigned>(sound.params.value("seed", 1)))};
  const std::string& k = sound.synth;
  if (k == "tone")
    tone(c);
  else if (k == "noise")
    noise(c);
  else if (k == "chime")
    chime(c);
  else if (k == "engine")
    engine(c);
  else if (k == "siren")
    siren(c);
  else if (k == "jingle")
    jingle(c);
  else if (k == "voice")
    voice(c);
  else if (k == "music")
    music(c);
  else if (k == "ambience")
    ambience(c);
  else
    throw std::runtime_error("sound " + sound.key + ": no synthesiser \"" + k + "\"");
  const double gain = sound.params.value("volume", 1.0);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  // Only lowers loud sounds: a peak of 1.9 is halved, while a quiet one stays as it is. Volume is
  // applied after this, so a value above about 1.05 can reach the clamp.
  const double norm = peak > 0.95f ? 0.95 / peak : 1.0;
  for (float& v : out) v = static_cast<float>(std::clamp(v * norm * gain, -1.0, 1.0));
  return out;
}

// Bytes are pushed lowest first, so the result is little-endian on any host.
std::string SoundSynth::wav(const std::vector<float>& samples, int rate) {
  std::string b;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  b += "RIFF";
  // The size that follows the RIFF tag leaves out the first 8 bytes of the 44-byte header, hence
  // 36 plus the data.
  u32(36 + dataBytes);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  b += "data";
  u32(dataBytes);
  // Expects samples in [-1, 1], as render returns them; a larger value would not fit 16 bits.
  for (float v : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  return b;
}

// Rendering finishes before the write begins, so a definition that throws leaves an earlier WAV
// untouched.
void SoundSynth::build(const Sound& sound, const std::string& outDir) {
  writeFileAtomic(outDir + "/sounds/" + sound.key + ".wav", wav(render(sound), sound.sampleRate));
}

}  // namespace artgen
