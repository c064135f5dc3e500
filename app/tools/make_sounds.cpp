// make_sounds: synthesises the game's sound clips and writes them as 16-bit mono WAV files.
//
//   make_sounds [folder]      (default: content/sounds)
//
// Everything is computed from fixed seeds, so a run always writes the same bytes. The tool depends
// on the standard library only, so it builds before any engine module does.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr int kRate = 22050;       // effects and music: mono at 22 kHz keeps the files small
constexpr int kBrightRate = 44100; // glass needs the octave above 11 kHz to sparkle

using Samples = std::vector<float>;

// ---------------------------------------------------------------------------------------------
// Building blocks

// A small PCG32 generator: our own, so the clips never change with the standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
    Next();
  }
  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
  // Uniform in [0, 1).
  float Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
  // Uniform in [-1, 1).
  float Signed() { return Uniform() * 2.0f - 1.0f; }
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * Uniform(); }

 private:
  std::uint64_t state;
};

// Topology-preserving state-variable filter: stays stable while its cutoff sweeps fast.
class Svf {
 public:
  struct Out {
    float low;
    float band;
    float high;
  };
  Out Process(float x, double cutoff, double q, int rate) {
    cutoff = std::clamp(cutoff, 10.0, 0.45 * rate);
    const double g = std::tan(kPi * cutoff / rate);
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
  }

 private:
  double ic1 = 0;
  double ic2 = 0;
};

// Band-limited step correction, so saws and squares do not alias at 22 kHz.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

class Oscillator {
 public:
  explicit Oscillator(double phase = 0) : phase(phase) {}
  double Saw(double freq, int rate) {
    const double dt = freq / rate;
    const double value = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    Advance(dt);
    return value;
  }
  double Square(double freq, int rate) {
    const double dt = freq / rate;
    double value = phase < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase, dt);
    value -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
    Advance(dt);
    return value;
  }
  double Sine(double freq, int rate) {
    const double value = std::sin(kTwoPi * phase);
    Advance(freq / rate);
    return value;
  }

 private:
  void Advance(double dt) {
    phase += dt;
    phase -= std::floor(phase);
  }
  double phase;
};

std::size_t Frames(double seconds, int rate) {
  return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * rate));
}

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Attack-then-exponential-decay envelope: 0 before `start`, peaks `attack` seconds later.
double AttackDecay(double t, double start, double attack, double decay) {
  const double local = t - start;
  if (local < 0) return 0;
  if (local < attack) return local / attack;
  return std::exp(-(local - attack) / decay);
}

// Adds `in` into `out` from frame `start` on; with `wrap`, what runs past the end comes in at the
// start again, which is how the music loops join without a seam.
void MixInto(Samples& out, const Samples& in, long start, float gain, bool wrap) {
  const long size = static_cast<long>(out.size());
  if (size == 0) return;
  for (std::size_t i = 0; i < in.size(); ++i) {
    long at = start + static_cast<long>(i);
    if (wrap) {
      at %= size;
      if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
      continue;
    }
    out[static_cast<std::size_t>(at)] += gain * in[i];
  }
}

void Normalize(Samples& samples, float peak) {
  float largest = 0;
  for (float s : samples) largest = std::max(largest, std::fabs(s));
  if (largest <= 0) return;
  const float scale = peak / largest;
  for (float& s : samples) s *= scale;
}

// Gentle saturation that rounds off the loudest peaks of shots and blasts.
void SoftClip(Samples& samples, float drive) {
  const float norm = 1.0f / std::tanh(drive);
  for (float& s : samples) s = std::tanh(drive * s) * norm;
}

// Removes any offset below ~20 Hz. For a loop, the filter first runs once round the loop so its state
// at the start matches the end, and the output has no seam.
void RemoveDc(Samples& samples, int rate, bool loop) {
  const double r = std::exp(-kTwoPi * 20.0 / rate);
  double lastIn = 0;
  double lastOut = 0;
  if (loop) {
    for (float s : samples) {
      lastOut = s - lastIn + r * lastOut;
      lastIn = s;
    }
  }
  for (float& s : samples) {
    const double out = s - lastIn + r * lastOut;
    lastIn = s;
    lastOut = out;
    s = static_cast<float>(out);
  }
}

// Short fades so a one-shot starts and ends exactly at zero (no click when it starts or loops).
void FadeEdges(Samples& samples, int rate, double fadeIn, double fadeOut) {
  const std::size_t in = std::min(samples.size(), Frames(fadeIn, rate));
  const std::size_t out = std::min(samples.size(), Frames(fadeOut, rate));
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(out);
    samples[samples.size() - 1 - i] *= static_cast<float>(x * x);
  }
}

// A decaying inharmonic ring: the clack of steel parts meeting.
Samples MetalClick(int rate, Random& random, std::vector<double> freqs, double decay, double seconds) {
  Samples out(Frames(seconds, rate), 0.0f);
  for (std::size_t p = 0; p < freqs.size(); ++p) {
    const double phase = random.Uniform();
    const double tau = decay / (1.0 + 0.5 * static_cast<double>(p));  // higher partials die sooner
    const double amp = 1.0 / (1.0 + 0.4 * static_cast<double>(p));
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      out[i] += static_cast<float>(amp * std::sin(kTwoPi * (freqs[p] * t + phase)) * std::exp(-t / tau));
    }
  }
  // A millisecond of noise as the strike itself.
  const std::size_t strike = std::min(out.size(), Frames(0.0012, rate));
  for (std::size_t i = 0; i < strike; ++i) out[i] += 0.8f * random.Signed();
  return out;
}

// Tiny clicks scattered in time: grit, crumbs and debris. `density` is clicks per second at time t.
void Crackle(Samples& out, int rate, Random& random, double from, double to,
             const std::function<double(double)>& density, float amp, float lowHz, float highHz) {
  const std::size_t begin = Frames(from, rate);
  const std::size_t end = std::min(out.size(), Frames(to, rate));
  for (std::size_t i = begin; i < end; ++i) {
    const double t = static_cast<double>(i) / rate;
    if (random.Uniform() >= density(t) / rate) continue;
    const double freq = random.Range(lowHz, highHz);
    const double tau = random.Range(0.0008f, 0.0025f);
    const double level = amp * random.Range(0.3f, 1.0f);
    const double phase = random.Uniform();
    const std::size_t length = Frames(tau * 5.0, rate);
    for (std::size_t j = 0; j < length && i + j < out.size(); ++j) {
      const double local = static_cast<double>(j) / rate;
      out[i + j] += static_cast<float>(level * std::sin(kTwoPi * (freq * local + phase)) * std::exp(-local / tau));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Effects

Samples Foot() {
  Random random(11);
  Samples out(Frames(0.32, kRate), 0.0f);
  Svf heel;
  Svf toe;
  Svf grit;
  Oscillator thump;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = random.Signed();
    // The heel lands first, then the ball of the foot a little softer.
    const double heelEnv = AttackDecay(t, 0.004, 0.006, 0.035);
    const double toeEnv = 0.55 * AttackDecay(t, 0.07, 0.008, 0.03);
    const float low = heel.Process(noise, 380.0, 0.8, kRate).low;
    const float lowToe = toe.Process(noise, 520.0, 0.8, kRate).low;
    const double body = 0.5 * thump.Sine(75.0 - 20.0 * std::min(1.0, t / 0.05), kRate) * AttackDecay(t, 0.004, 0.004, 0.03);
    // Dirt scuffing under the sole.
    const float scuff = grit.Process(noise, 2300.0, 0.9, kRate).band;
    const double scuffEnv = 0.25 * AttackDecay(t, 0.02, 0.015, 0.05);
    out[i] = static_cast<float>(heelEnv * low * 2.2 + toeEnv * lowToe * 2.0 + body + scuffEnv * scuff);
  }
  Crackle(out, kRate, random, 0.01, 0.16, [](double t) { return 900.0 * std::exp(-t / 0.05); }, 0.12f,
          1800.0f, 4200.0f);
  Normalize(out, 0.6f);
  FadeEdges(out, kRate, 0.001, 0.03);
  return out;
}

Samples Breath() {
  Random random(12);
  Samples out(Frames(1.1, kRate), 0.0f);
  Svf inhaleA;
  Svf inhaleB;
  Svf exhaleA;
  Svf exhaleB;
  Svf air;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = random.Signed();
    // In through the nose: narrow, bright, swelling and fading.
    double inhale = 0;
    if (t < 0.45) {
      const double s = std::sin(kPi * t / 0.45);
      inhale = s * s;
    }
    const double inCentre = 1500.0 + 500.0 * t / 0.45;
    const float inSound = inhaleA.Process(noise, inCentre, 3.0, kRate).band +
                          0.6f * inhaleB.Process(noise, 3200.0, 2.0, kRate).band;
    // Out through the mouth: a soft "haah", lower and breathier.
    double exhale = 0;
    if (t > 0.5) {
      const double local = t - 0.5;
      exhale = std::min(1.0, local / 0.05) * std::exp(-local / 0.22);
    }
    const float outSound = exhaleA.Process(noise, 650.0 - 120.0 * std::max(0.0, t - 0.5), 2.5, kRate).band +
                           0.8f * exhaleB.Process(noise, 1250.0, 3.0, kRate).band +
                           0.35f * air.Process(noise, 2600.0, 0.7, kRate).band;
    out[i] = static_cast<float>(0.55 * inhale * inSound + exhale * outSound);
  }
  Normalize(out, 0.35f);
  FadeEdges(out, kRate, 0.005, 0.04);
  return out;
}

Samples Climb() {
  Random random(13);
  Samples out(Frames(0.62, kRate), 0.0f);
  Svf grip;
  Svf rub;
  Svf woodA;
  Svf woodB;
  Oscillator knock;
  double nextPulse = 0.09;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = random.Signed();
    // Hand closing on the rung, then a second, lighter grip as the weight shifts.
    const double gripEnv = AttackDecay(t, 0.0, 0.003, 0.022) + 0.6 * AttackDecay(t, 0.42, 0.004, 0.03);
    const float gripSound = grip.Process(noise, 1700.0, 1.1, kRate).band;
    const double knockSound = knock.Sine(130.0, kRate) * (AttackDecay(t, 0.0, 0.002, 0.03) + 0.5 * AttackDecay(t, 0.42, 0.002, 0.03));
    // The rope rubbing against the frame.
    const double rubEnv = 0.25 * AttackDecay(t, 0.4, 0.03, 0.07);
    const float rubSound = rub.Process(noise, 900.0, 1.2, kRate).band;
    // The creak: stick-slip pulses ringing two woody resonances, slowing as the load settles.
    float pulse = 0;
    if (t >= nextPulse && t < 0.46) {
      pulse = random.Range(0.6f, 1.0f);
      const double rate = 62.0 - 28.0 * (t - 0.09) / 0.37;
      nextPulse = t + (1.0 / rate) * random.Range(0.85f, 1.15f);
    }
    const double creakEnv = std::min(1.0, std::max(0.0, t - 0.08) / 0.05) * std::max(0.0, std::min(1.0, (0.48 - t) / 0.08));
    const float creak = woodA.Process(pulse, 560.0 + 40.0 * t, 16.0, kRate).band +
                        0.7f * woodB.Process(pulse, 1230.0 - 60.0 * t, 12.0, kRate).band;
    out[i] = static_cast<float>(gripEnv * gripSound + 0.5 * knockSound + rubEnv * rubSound + 1.6 * creakEnv * creak);
  }
  Normalize(out, 0.55f);
  FadeEdges(out, kRate, 0.0005, 0.04);
  return out;
}

Samples Jump() {
  Random random(14);
  Samples out(Frames(0.4, kRate), 0.0f);
  Oscillator voice;
  Svf f1;
  Svf f2;
  Svf f3;
  Svf whoosh;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A short "hup": a falling voiced pulse through the formants of "uh".
    const double pitch = 140.0 - 35.0 * std::min(1.0, t / 0.16);
    const double grunt = voice.Saw(pitch, kRate) + 0.15 * random.Signed();
    double gruntEnv = 0;
    if (t < 0.17) gruntEnv = std::min(1.0, t / 0.012) * std::pow(1.0 - t / 0.17, 1.5);
    const float g = static_cast<float>(grunt * gruntEnv);
    const float voiced = f1.Process(g, 640.0, 5.0, kRate).band + 0.7f * f2.Process(g, 1150.0, 6.0, kRate).band +
                         0.25f * f3.Process(g, 2450.0, 8.0, kRate).band;
    // Air rushing past as the body goes up.
    const double local = std::clamp((t - 0.03) / 0.34, 0.0, 1.0);
    const double swell = std::sin(kPi * local);
    const double centre = 350.0 + 1300.0 * std::sin(kPi * local * 0.9);
    const float air = whoosh.Process(random.Signed(), centre, 2.2, kRate).band;
    out[i] = static_cast<float>(0.9 * voiced + 0.45 * swell * swell * air);
  }
  Normalize(out, 0.6f);
  FadeEdges(out, kRate, 0.002, 0.04);
  return out;
}

Samples Click() {
  Random random(15);
  Samples out(Frames(0.07, kRate), 0.0f);
  Oscillator tick(0.25);
  Oscillator body(0.25);
  Svf hiss;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tickSound = tick.Sine(2600.0, kRate) * AttackDecay(t, 0.0, 0.0004, 0.004);
    const double bodySound = 0.7 * body.Sine(1150.0 - 200.0 * std::min(1.0, t / 0.02), kRate) * AttackDecay(t, 0.0, 0.0008, 0.012);
    const double hissSound = 0.3 * hiss.Process(random.Signed(), 5000.0, 0.7, kRate).high * AttackDecay(t, 0.0, 0.0002, 0.0015);
    out[i] = static_cast<float>(tickSound + bodySound + hissSound);
  }
  Normalize(out, 0.5f);
  FadeEdges(out, kRate, 0.0003, 0.02);
  return out;
}

// What sets one gun apart from another.
struct GunVoice {
  double seconds;
  double crackSeconds;   // the supersonic crack at the muzzle
  double bodyCutoff;     // brightness of the muzzle blast at its start, Hz
  double bodyFloor;      // brightness it falls back to, Hz
  double bodySweep;      // how fast the brightness falls, s
  double bodyDecay;      // how fast the blast dies, s
  double thumpHigh;      // start and end of the low thump's pitch drop, Hz
  double thumpLow;
  double thumpDecay;
  double thumpLevel;
  double tailCutoff;     // the echo from the surroundings
  double tailLevel;
  double tailDecay;
  double echoDelay;      // one slap-back echo, s
  bool mechanism;        // heavy guns clank as they cycle
  std::uint64_t seed;
};

Samples Gunshot(const GunVoice& gun) {
  Random random(gun.seed);
  Samples out(Frames(gun.seconds, kRate), 0.0f);
  Svf crackFilter;
  Svf bodyFilter;
  Svf tailFilter;
  Svf echoFilter;
  Oscillator thump;
  Samples body(out.size(), 0.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = random.Signed();
    const double crack = t < gun.crackSeconds ? 1.0 - t / gun.crackSeconds : 0.0;
    const float crackSound = crackFilter.Process(noise, 1500.0, 0.7, kRate).high;
    const double cutoff = gun.bodyFloor + gun.bodyCutoff * std::exp(-t / gun.bodySweep);
    body[i] = static_cast<float>(bodyFilter.Process(noise, cutoff, 0.8, kRate).low * AttackDecay(t, 0.0, 0.0015, gun.bodyDecay));
    const double pitch = gun.thumpLow + (gun.thumpHigh - gun.thumpLow) * std::exp(-t / 0.02);
    const double thumpSound = gun.thumpLevel * thump.Sine(pitch, kRate) * AttackDecay(t, 0.0, 0.002, gun.thumpDecay);
    const double tailEnv = gun.tailLevel * AttackDecay(t, 0.005, 0.02, gun.tailDecay);
    const float tailSound = tailFilter.Process(random.Signed(), gun.tailCutoff, 0.7, kRate).low;
    out[i] = static_cast<float>(1.3 * crack * crackSound + 1.8 * body[i] + thumpSound + 2.0 * tailEnv * tailSound);
  }
  // The slap-back from a nearby wall: the blast again, later, duller and quieter.
  const std::size_t delay = Frames(gun.echoDelay, kRate);
  for (std::size_t i = delay; i < out.size(); ++i) {
    out[i] += 0.35f * echoFilter.Process(body[i - delay], 1200.0, 0.7, kRate).low;
  }
  if (gun.mechanism) {
    const Samples clank = MetalClick(kRate, random, {1900.0, 2870.0, 4310.0}, 0.02, 0.12);
    MixInto(out, clank, static_cast<long>(Frames(0.1, kRate)), 0.12f, false);
  }
  Normalize(out, 1.0f);
  SoftClip(out, 1.6f);
  Normalize(out, 0.9f);
  FadeEdges(out, kRate, 0.0002, 0.08);
  return out;
}

Samples ShotRifle() {
  return Gunshot({0.7, 0.004, 7000, 650, 0.03, 0.08, 160, 60, 0.04, 0.45, 1400, 0.35, 0.22, 0.11, false, 21});
}

Samples ShotPistol() {
  return Gunshot({0.45, 0.003, 8000, 900, 0.02, 0.05, 220, 95, 0.03, 0.3, 1600, 0.25, 0.12, 0.08, false, 22});
}

Samples ShotHeavy() {
  return Gunshot({1.0, 0.006, 5000, 450, 0.05, 0.12, 110, 45, 0.09, 0.6, 800, 0.45, 0.35, 0.14, true, 23});
}

Samples Reload() {
  Random random(24);
  Samples out(Frames(0.78, kRate), 0.0f);
  // Magazine catch.
  MixInto(out, MetalClick(kRate, random, {3100.0, 4700.0, 6200.0}, 0.008, 0.05), 0, 0.5f, false);
  // Magazine sliding out, then the new one sliding in.
  Svf slide;
  Oscillator thud;
  Svf bolt;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = random.Signed();
    double slideEnv = 0;
    if (t > 0.05 && t < 0.12) slideEnv = std::sin(kPi * (t - 0.05) / 0.07);
    if (t > 0.2 && t < 0.28) slideEnv += 0.8 * std::sin(kPi * (t - 0.2) / 0.08);
    const float slideSound = slide.Process(noise, 2500.0, 2.0, kRate).band;
    // The bolt drawn back: a rising scrape.
    double boltEnv = 0;
    if (t > 0.48 && t < 0.56) boltEnv = std::sin(kPi * (t - 0.48) / 0.08);
    const float boltSound = bolt.Process(noise, 1500.0 + 2000.0 * std::clamp((t - 0.48) / 0.08, 0.0, 1.0), 2.5, kRate).band;
    const double thudSound = thud.Sine(170.0, kRate) * (AttackDecay(t, 0.28, 0.002, 0.02) + 0.8 * AttackDecay(t, 0.6, 0.002, 0.025));
    out[i] += static_cast<float>(0.3 * slideEnv * slideSound + 0.35 * boltEnv * boltSound + 0.6 * thudSound);
  }
  // The magazine seating, the bolt catching at the back and snapping home.
  MixInto(out, MetalClick(kRate, random, {2300.0, 3600.0, 5100.0}, 0.015, 0.08), static_cast<long>(Frames(0.28, kRate)), 0.9f, false);
  MixInto(out, MetalClick(kRate, random, {2750.0, 4150.0}, 0.006, 0.04), static_cast<long>(Frames(0.48, kRate)), 0.35f, false);
  MixInto(out, MetalClick(kRate, random, {1900.0, 2900.0, 4400.0, 6800.0}, 0.02, 0.12), static_cast<long>(Frames(0.6, kRate)), 1.0f, false);
  Normalize(out, 0.7f);
  FadeEdges(out, kRate, 0.0005, 0.05);
  return out;
}

Samples Blast() {
  Random random(25);
  Samples out(Frames(1.6, kRate), 0.0f);
  Svf flash;
  Svf rumbleFilter;
  Svf rumbleFilter2;
  Svf roar;
  Oscillator sub;
  double brown = 0;
  double wobble = 1;
  double wobbleTarget = 1;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = random.Signed();
    // The bang itself: bright, then closing down fast.
    const double flashCutoff = 300.0 + 6000.0 * std::exp(-t / 0.05);
    const double flashSound = flash.Process(noise, flashCutoff, 0.7, kRate).low * AttackDecay(t, 0.0, 0.002, 0.06);
    // The rolling rumble: brown noise, low-passed twice, swelling unevenly as it rolls away.
    brown = 0.997 * brown + 0.03 * random.Signed();
    if (i % 1100 == 0) wobbleTarget = random.Range(0.6f, 1.2f);
    wobble += (wobbleTarget - wobble) * 0.0008;
    const float rumble = rumbleFilter2.Process(rumbleFilter.Process(static_cast<float>(brown), 350.0, 0.7, kRate).low,
                                               250.0, 0.7, kRate).low;
    // The roar in the middle of the range, which is what small speakers can actually play.
    const double roarCentre = 250.0 + 650.0 * std::exp(-t / 0.25);
    const double roarSound = roar.Process(noise, roarCentre, 0.6, kRate).band * AttackDecay(t, 0.0, 0.01, 0.3);
    const double rumbleEnv = wobble * AttackDecay(t, 0.0, 0.02, 0.45);
    const double subPitch = 28.0 + 34.0 * std::exp(-t / 0.15);
    const double subSound = sub.Sine(subPitch, kRate) * AttackDecay(t, 0.0, 0.006, 0.35);
    out[i] = static_cast<float>(1.2 * flashSound + 9.0 * rumbleEnv * rumble + 0.5 * subSound + 2.2 * wobble * roarSound);
  }
  // Earth and debris raining down.
  Crackle(out, kRate, random, 0.08, 1.3, [](double t) { return 350.0 * std::exp(-(t - 0.08) / 0.35); }, 0.25f,
          1200.0f, 4200.0f);
  Normalize(out, 1.0f);
  SoftClip(out, 1.8f);
  RemoveDc(out, kRate, false);
  Normalize(out, 0.95f);
  FadeEdges(out, kRate, 0.0005, 0.35);
  return out;
}

Samples Impact() {
  Random random(26);
  Samples out(Frames(0.3, kRate), 0.0f);
  Oscillator thud;
  Svf smack;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double pitch = 90.0 + 110.0 * std::exp(-t / 0.015);
    const double thudSound = thud.Sine(pitch, kRate) * AttackDecay(t, 0.0, 0.001, 0.04);
    const double smackSound = smack.Process(random.Signed(), 1800.0, 0.9, kRate).band * AttackDecay(t, 0.0, 0.0005, 0.015);
    out[i] = static_cast<float>(0.5 * thudSound + 1.8 * smackSound);
  }
  Crackle(out, kRate, random, 0.008, 0.2, [](double t) { return 1200.0 * std::exp(-t / 0.05); }, 0.3f, 1500.0f,
          5000.0f);
  Normalize(out, 0.75f);
  FadeEdges(out, kRate, 0.0002, 0.04);
  return out;
}

Samples Glass() {
  Random random(27);
  const int rate = kBrightRate;
  Samples out(Frames(1.1, rate), 0.0f);
  Svf crash;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] = static_cast<float>(0.8 * crash.Process(random.Signed(), 3000.0, 0.7, rate).high * AttackDecay(t, 0.0, 0.001, 0.04));
  }
  // The pane breaks into shards: a burst at once, then pieces falling and tinkling for a while.
  constexpr int kShards = 46;
  for (int s = 0; s < kShards; ++s) {
    const double onset = s < 14 ? random.Range(0.0f, 0.06f)
                                : std::min(0.85, 0.04 - 0.22 * std::log(1.0 - 0.98 * random.Uniform()));
    const double level = (s < 14 ? 1.0 : 0.7) * random.Range(0.35f, 1.0f) * std::exp(-onset / 0.6);
    const double base = random.Range(2400.0f, 8500.0f);
    const double ratios[3] = {1.0, random.Range(1.45f, 1.9f), random.Range(2.3f, 2.9f)};
    const double tau = random.Range(0.02f, 0.11f);
    Samples shard(Frames(tau * 6.0, rate), 0.0f);
    for (int p = 0; p < 3; ++p) {
      const double phase = random.Uniform();
      if (base * ratios[p] > 0.45 * rate) continue;  // keep every partial below the Nyquist limit
      const double amp = p == 0 ? 1.0 : 0.5;
      const double partialTau = tau / (1.0 + 0.6 * p);
      for (std::size_t i = 0; i < shard.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        shard[i] += static_cast<float>(amp * std::sin(kTwoPi * (base * ratios[p] * t + phase)) * std::exp(-t / partialTau));
      }
    }
    const std::size_t tick = std::min(shard.size(), Frames(0.0008, rate));
    for (std::size_t i = 0; i < tick; ++i) shard[i] += 0.6f * random.Signed();
    MixInto(out, shard, static_cast<long>(Frames(onset, rate)), static_cast<float>(0.35 * level), false);
  }
  Normalize(out, 0.75f);
  FadeEdges(out, rate, 0.0003, 0.15);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Music: a small band of brass, tuba and drums, rendered onto a loop. Every note and its tail is
// laid onto the loop with wrap-around, so the last bar's ringing flows into the first.

struct Chord {
  int root;              // MIDI note of the root
  std::vector<int> tones;  // pitch classes of the triad (0..11)
};

struct Note {
  double pitch;  // MIDI note, or < 0 for a rest
  double beats;
};

// A brass voice: two slightly detuned saws through a filter that opens with each note's attack.
Samples Brass(double pitch, double seconds, double brightness, std::uint64_t seed) {
  Random random(seed);
  const double freq = MidiToHz(pitch);
  const double release = 0.07;
  Samples out(Frames(seconds + release, kRate), 0.0f);
  Oscillator a(random.Uniform());
  Oscillator b(random.Uniform());
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Lips settling onto the pitch, then a gentle vibrato on held notes.
    const double scoop = -0.4 * std::exp(-t / 0.025);
    const double vibrato = 0.08 * std::min(1.0, std::max(0.0, t - 0.18) / 0.2) * std::sin(kTwoPi * 5.5 * t);
    const double f = freq * std::pow(2.0, (scoop + vibrato) / 12.0);
    const double raw = 0.6 * a.Saw(f, kRate) + 0.4 * b.Saw(f * 1.004, kRate);
    const double open = std::min(1.0, t / 0.03) * (0.55 + 0.45 * std::exp(-t / 0.15));
    const double cutoff = freq * (1.2 + brightness * open);
    double env = std::min(1.0, t / 0.015) * (0.8 + 0.2 * std::exp(-t / 0.1));
    if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
    out[i] = static_cast<float>(env * filter.Process(static_cast<float>(raw), cutoff, 0.9, kRate).low);
  }
  return out;
}

// A tuba: a soft square with its harmonics rolled off, so it sounds round but still carries on
// small speakers.
Samples Tuba(double pitch, double seconds) {
  const double freq = MidiToHz(pitch);
  const double release = 0.06;
  Samples out(Frames(seconds + release, kRate), 0.0f);
  Oscillator osc;
  Oscillator octave;
  Svf filter;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double raw = 0.7 * osc.Square(freq, kRate) + 0.3 * octave.Saw(freq * 2.0, kRate);
    const double cutoff = freq * (3.5 + 5.0 * std::exp(-t / 0.06));
    double env = std::min(1.0, t / 0.012) * (0.7 + 0.3 * std::exp(-t / 0.08));
    if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / release);
    out[i] = static_cast<float>(env * filter.Process(static_cast<float>(raw), cutoff, 0.8, kRate).low);
  }
  return out;
}

Samples Snare(Random& random, double level) {
  Samples out(Frames(0.25, kRate), 0.0f);
  Svf wires;
  Svf shell;
  Oscillator head(0.25);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float noise = random.Signed();
    const double wiresSound = wires.Process(noise, 4200.0, 0.6, kRate).band * AttackDecay(t, 0.0, 0.0008, 0.07);
    const double shellSound = shell.Process(noise, 1200.0, 1.5, kRate).band * AttackDecay(t, 0.0, 0.0005, 0.02);
    const double headSound = head.Sine(200.0 - 30.0 * std::min(1.0, t / 0.03), kRate) * AttackDecay(t, 0.0, 0.0005, 0.025);
    out[i] = static_cast<float>(level * (1.3 * wiresSound + 0.8 * shellSound + 0.5 * headSound));
  }
  return out;
}

Samples BassDrum(double level) {
  Samples out(Frames(0.45, kRate), 0.0f);
  Oscillator osc(0.25);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double pitch = 50.0 + 45.0 * std::exp(-t / 0.03);
    out[i] = static_cast<float>(level * osc.Sine(pitch, kRate) * AttackDecay(t, 0.0, 0.003, 0.22));
  }
  return out;
}

// A crash cymbal: six detuned squares rung together and kept to their top end, like a real one.
Samples Cymbal(double level, double decay) {
  Samples out(Frames(decay * 5.0, kRate), 0.0f);
  const double freqs[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Oscillator osc[6] = {Oscillator(0.1), Oscillator(0.7), Oscillator(0.3), Oscillator(0.9), Oscillator(0.5), Oscillator(0.2)};
  Svf filter;
  Random random(99);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double metal = 0;
    for (int k = 0; k < 6; ++k) metal += osc[k].Square(freqs[k] * 4.0, kRate);
    const double raw = 0.12 * metal + 0.6 * random.Signed();
    out[i] = static_cast<float>(level * filter.Process(static_cast<float>(raw), 6500.0, 0.7, kRate).high * AttackDecay(t, 0.0, 0.002, decay));
  }
  return out;
}

// The chord tone just below `pitch`, at least a third down: the second brass part.
double HarmonyBelow(double pitch, const Chord& chord) {
  for (int candidate = static_cast<int>(pitch) - 3; candidate > pitch - 12; --candidate) {
    const int pc = ((candidate % 12) + 12) % 12;
    if (std::find(chord.tones.begin(), chord.tones.end(), pc) != chord.tones.end()) return candidate;
  }
  return pitch - 12;
}

struct Arrangement {
  double bpm;
  std::vector<Chord> bars;                // one chord a bar, 4/4
  std::vector<std::vector<Note>> melody;  // one list of notes a bar, 4 beats each
  std::vector<std::string> snare;         // 16 steps a bar: X accent, x stroke, o ghost, r roll, f flam
  std::vector<double> kickBeats;          // beats of each bar with a bass drum
  std::vector<int> crashBars;             // bars that open with a cymbal
  bool gallopBass;                        // true: driving eighth-sixteenth-sixteenth bass
  double melodyLevel;
  double brassBrightness;
  std::uint64_t seed;
};

Samples RenderMusic(const Arrangement& music) {
  Random random(music.seed);
  const double beat = 60.0 / music.bpm;
  const double loopSeconds = beat * 4.0 * static_cast<double>(music.bars.size());
  Samples out(Frames(loopSeconds, kRate), 0.0f);
  auto at = [&](double bar, double beatInBar) {
    return static_cast<long>(std::lround((bar * 4.0 + beatInBar) * beat * kRate));
  };

  for (std::size_t bar = 0; bar < music.bars.size(); ++bar) {
    const Chord& chord = music.bars[bar];
    const double b = static_cast<double>(bar);

    // Melody and its harmony a chord tone below.
    double position = 0;
    for (const Note& note : music.melody[bar]) {
      if (note.pitch >= 0) {
        const double held = note.beats * beat * (note.beats <= 0.5 ? 0.7 : 0.88);
        const std::uint64_t seed = music.seed * 1000 + bar * 16 + static_cast<std::uint64_t>(position * 4);
        MixInto(out, Brass(note.pitch, held, music.brassBrightness, seed), at(b, position),
                static_cast<float>(music.melodyLevel), true);
        MixInto(out, Brass(HarmonyBelow(note.pitch, chord), held, music.brassBrightness * 0.7, seed + 7),
                at(b, position), static_cast<float>(music.melodyLevel * 0.45), true);
      }
      position += note.beats;
    }

    // Bass: oom-pah on the root and fifth, or a driving gallop on the root.
    const double root = chord.root;
    if (music.gallopBass) {
      for (int k = 0; k < 4; ++k) {
        const double pitch = (k == 3 && bar % 2 == 1) ? root + 7 : root;
        MixInto(out, Tuba(pitch, beat * 0.4), at(b, k), 0.22f, true);
        MixInto(out, Tuba(pitch, beat * 0.18), at(b, k + 0.5), 0.17f, true);
        MixInto(out, Tuba(pitch, beat * 0.18), at(b, k + 0.75), 0.17f, true);
      }
    } else {
      MixInto(out, Tuba(root, beat * 0.7), at(b, 0), 0.26f, true);
      MixInto(out, Tuba(root - 5, beat * 0.7), at(b, 2), 0.24f, true);
    }

    // Afterbeats: short chords from the horns on the off-beats.
    const std::vector<double> stabBeats = music.gallopBass ? std::vector<double>{1.5, 3.5} : std::vector<double>{1.0, 3.0};
    for (double s : stabBeats) {
      for (int tone : chord.tones) {
        const int pitch = 60 + tone;  // the triad between C4 and B4
        MixInto(out, Brass(pitch, beat * 0.22, 1.5, music.seed + bar * 31 + static_cast<std::uint64_t>(tone)),
                at(b, s), 0.07f, true);
      }
    }

    for (double k : music.kickBeats) MixInto(out, BassDrum(0.3), at(b, k), 1.0f, true);
    if (std::find(music.crashBars.begin(), music.crashBars.end(), static_cast<int>(bar)) != music.crashBars.end()) {
      MixInto(out, Cymbal(0.09, 0.7), at(b, 0), 1.0f, true);
    }

    // The snare line, in sixteenths.
    const std::string& pattern = music.snare[bar % music.snare.size()];
    for (std::size_t step = 0; step < pattern.size() && step < 16; ++step) {
      const double when = static_cast<double>(step) * 0.25;
      switch (pattern[step]) {
        case 'X': MixInto(out, Snare(random, 1.0), at(b, when), 0.3f, true); break;
        case 'x': MixInto(out, Snare(random, 0.62), at(b, when), 0.3f, true); break;
        case 'o': MixInto(out, Snare(random, 0.3), at(b, when), 0.3f, true); break;
        case 'f':
          MixInto(out, Snare(random, 0.35), at(b, when) - static_cast<long>(Frames(0.025, kRate)), 0.3f, true);
          MixInto(out, Snare(random, 1.0), at(b, when), 0.3f, true);
          break;
        case 'r': {
          // A closed roll: four strokes to the sixteenth, swelling through the bar.
          for (int stroke = 0; stroke < 4; ++stroke) {
            const double level = 0.18 + 0.22 * (static_cast<double>(step) / 16.0) + (stroke % 2 == 0 ? 0.04 : 0.0);
            MixInto(out, Snare(random, level), at(b, when + stroke * 0.0625), 0.3f, true);
          }
          break;
        }
        default: break;
      }
    }
  }
  SoftClip(out, 1.2f);
  RemoveDc(out, kRate, true);
  // Music sits under the effects: peaks lower, so shots and prompts cut through.
  Normalize(out, 0.6f);
  return out;
}

// Bb major, 120 beats a minute, eight bars: a stately march for the menus.
Samples MusicMenu() {
  const Chord bb{46, {10, 2, 5}};
  const Chord eb{51, {3, 7, 10}};
  const Chord f{41, {5, 9, 0, 3}};
  Arrangement music;
  music.bpm = 120;
  music.bars = {bb, eb, bb, f, bb, eb, f, bb};
  music.melody = {
      {{70, 1}, {74, 0.75}, {70, 0.25}, {77, 1.5}, {74, 0.5}},
      {{75, 1}, {79, 0.75}, {75, 0.25}, {82, 1}, {79, 1}},
      {{77, 0.75}, {75, 0.25}, {74, 0.75}, {72, 0.25}, {70, 1}, {74, 1}},
      {{72, 1.5}, {69, 0.5}, {65, 1}, {-1, 1}},
      {{70, 1}, {74, 0.75}, {70, 0.25}, {77, 1}, {82, 1}},
      {{79, 0.75}, {77, 0.25}, {75, 0.75}, {74, 0.25}, {75, 1}, {79, 1}},
      {{77, 1.5}, {75, 0.5}, {74, 0.75}, {72, 0.25}, {69, 1}},
      {{70, 2}, {-1, 2}},
  };
  music.snare = {
      "f..xX.x.x..xX.x.", "X..xX.x.x.xxX.x.", "f..xX.x.x..xX.x.", "X.x.X.x.xxxxX.xx",
      "f..xX.x.x..xX.x.", "X..xX.x.x.xxX.x.", "f..xX.x.x..xX.x.", "X.x.X.x.rrrrrrrr",
  };
  music.kickBeats = {0, 2};
  music.crashBars = {0, 4};
  music.gallopBass = false;
  music.melodyLevel = 0.42;
  music.brassBrightness = 4.5;
  music.seed = 31;
  return RenderMusic(music);
}

// D minor, 144 beats a minute, twelve bars: the driving loop under a mission.
Samples MusicLevel() {
  const Chord dm{38, {2, 5, 9}};
  const Chord bb{46, {10, 2, 5}};
  const Chord c{48, {0, 4, 7}};
  const Chord a{45, {9, 1, 4}};
  const Chord gm{43, {7, 10, 2}};
  Arrangement music;
  music.bpm = 144;
  music.bars = {dm, dm, bb, c, dm, dm, bb, a, gm, bb, c, a};
  music.melody = {
      {{69, 0.75}, {69, 0.25}, {74, 1}, {76, 0.5}, {77, 0.5}, {76, 0.5}, {74, 0.5}},
      {{77, 1.5}, {76, 0.5}, {74, 1}, {69, 1}},
      {{70, 0.75}, {70, 0.25}, {74, 1}, {77, 1}, {74, 1}},
      {{76, 0.75}, {76, 0.25}, {79, 1}, {76, 1}, {72, 1}},
      {{69, 0.75}, {69, 0.25}, {74, 1}, {76, 0.5}, {77, 0.5}, {79, 0.5}, {81, 0.5}},
      {{81, 1.5}, {79, 0.5}, {77, 1}, {74, 1}},
      {{77, 0.75}, {76, 0.25}, {74, 1}, {70, 1}, {74, 1}},
      {{73, 1.5}, {76, 0.5}, {81, 2}},
      {{79, 1}, {82, 1}, {81, 0.5}, {79, 0.5}, {77, 1}},
      {{77, 1}, {74, 1}, {77, 0.5}, {79, 0.5}, {77, 1}},
      {{76, 1}, {79, 1}, {76, 0.5}, {74, 0.5}, {72, 1}},
      {{73, 1}, {76, 1}, {69, 2}},
  };
  music.snare = {
      "x.o.X.oox.o.X.o.", "x.o.X.oox.o.X.ox", "x.o.X.oox.o.X.o.", "X.x.X.x.xxxxrrrr",
  };
  music.kickBeats = {0, 1.5, 2, 3.5};
  music.crashBars = {0, 4, 8};
  music.gallopBass = true;
  music.melodyLevel = 0.38;
  music.brassBrightness = 6.0;
  music.seed = 32;
  return RenderMusic(music);
}

// ---------------------------------------------------------------------------------------------
// Output

void Put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                         static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}

bool WriteWav(const std::filesystem::path& path, int rate, const Samples& samples) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * 2));
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (float s : samples) {
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }
  return static_cast<bool>(out);
}

struct ClipRecipe {
  const char* name;
  int rate;
  Samples (*make)();
};

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "content/sounds";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
    return 1;
  }
  const ClipRecipe recipes[] = {
      {"foot", kRate, Foot},          {"breath", kRate, Breath},       {"climb", kRate, Climb},
      {"jump", kRate, Jump},          {"click", kRate, Click},         {"shot_rifle", kRate, ShotRifle},
      {"shot_pistol", kRate, ShotPistol}, {"shot_heavy", kRate, ShotHeavy}, {"reload", kRate, Reload},
      {"blast", kRate, Blast},        {"hit", kRate, Impact},             {"glass", kBrightRate, Glass},
      {"music_menu", kRate, MusicMenu}, {"music_level", kRate, MusicLevel},
  };
  int failures = 0;
  std::uintmax_t total = 0;
  for (const ClipRecipe& recipe : recipes) {
    const Samples samples = recipe.make();
    const std::filesystem::path path = folder / (std::string(recipe.name) + ".wav");
    if (!WriteWav(path, recipe.rate, samples)) {
      std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
      ++failures;
      continue;
    }
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    total += ec ? 0 : bytes;
    std::printf("%-12s %6.3f s  %5d Hz  %8ju bytes\n", recipe.name,
                static_cast<double>(samples.size()) / recipe.rate, recipe.rate, bytes);
  }
  std::printf("total %ju bytes in %s\n", total, folder.string().c_str());
  return failures == 0 ? 0 : 1;
}
