// Sound synthesis: noise bursts, pitched oscillators with sweeps, a little formant filtering for the voices,
// envelopes, then scaled to a fixed peak. Everything is seeded, so every run makes the same bytes.
#include "tools/data/sounds.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

constexpr double kTau = 6.28318530717958647692;
using Wave = std::vector<double>;

struct Noise {
  uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1 << 23) - 1.0;
  }
};

Wave Silence(double seconds) { return Wave(size_t(seconds * kSampleRate), 0.0); }

// Adds f(t, i) * envelope into w from time start on.
template <typename F>
void Add(Wave& w, double start, double length, F f) {
  const size_t a = size_t(start * kSampleRate);
  const size_t n = size_t(length * kSampleRate);
  if (w.size() < a + n) w.resize(a + n, 0.0);
  for (size_t i = 0; i < n; ++i) w[a + i] += f(double(i) / kSampleRate, i);
}

double Decay(double t, double rate) { return std::exp(-t * rate); }
double Attack(double t, double time) { return t < time ? t / time : 1.0; }

struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad Band(double f, double q) {
    Biquad b;
    const double w = kTau * f / kSampleRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    b.b0 = alpha / a0;
    b.b1 = 0;
    b.b2 = -alpha / a0;
    b.a1 = -2 * std::cos(w) / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
  }
  static Biquad Low(double f, double q = 0.707) {
    Biquad b;
    const double w = kTau * f / kSampleRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha, c = std::cos(w);
    b.b0 = (1 - c) / 2 / a0;
    b.b1 = (1 - c) / a0;
    b.b2 = (1 - c) / 2 / a0;
    b.a1 = -2 * c / a0;
    b.a2 = (1 - alpha) / a0;
    return b;
  }
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

Wave Filter(const Wave& w, Biquad f) {
  Wave out(w.size());
  for (size_t i = 0; i < w.size(); ++i) out[i] = f.Run(w[i]);
  return out;
}

// A noise burst through a low-pass filter, decaying.
Wave Burst(double length, double cutoff, double rate, uint32_t seed) {
  Noise n{seed};
  Wave w;
  Add(w, 0, length, [&](double t, size_t) { return n.Next() * Decay(t, rate); });
  return Filter(w, Biquad::Low(cutoff));
}

// A sine whose frequency slides from f0 to f1 over the length, decaying at rate.
void Tone(Wave& w, double start, double length, double f0, double f1, double rate, double amp, double attack = 0.002) {
  double phase = 0;
  Add(w, start, length, [&](double t, size_t) {
    const double f = f0 + (f1 - f0) * t / length;
    phase += kTau * f / kSampleRate;
    return amp * std::sin(phase) * Decay(t, rate) * Attack(t, attack);
  });
}

// A bell: a few inharmonic partials.
void Bell(Wave& w, double start, double f, double amp) {
  Tone(w, start, 0.6, f, f, 6, amp);
  Tone(w, start, 0.4, f * 2.76, f * 2.76, 10, amp * 0.4);
  Tone(w, start, 0.3, f * 5.4, f * 5.4, 16, amp * 0.2);
}

// A voice: a pulse train at a sliding pitch through two formants (the vowel), with vibrato.
Wave Voice(double length, double f0, double f1, double formant1, double formant2, double vibrato, double rough,
           uint32_t seed) {
  Noise n{seed};
  Wave src;
  double phase = 0;
  Add(src, 0, length, [&](double t, size_t) {
    const double f = (f0 + (f1 - f0) * t / length) * (1 + vibrato * std::sin(kTau * 6 * t));
    phase += f / kSampleRate;
    phase -= std::floor(phase);
    const double saw = 1 - 2 * phase;
    const double env = Attack(t, 0.03) * std::min(1.0, (length - t) / 0.12);
    return (saw + rough * n.Next()) * env;
  });
  const Wave a = Filter(src, Biquad::Band(formant1, 4));
  const Wave b = Filter(src, Biquad::Band(formant2, 6));
  Wave out(src.size());
  for (size_t i = 0; i < src.size(); ++i) out[i] = a[i] + 0.6 * b[i];
  return out;
}

void Mix(Wave& dst, const Wave& src, double start, double gain) {
  const size_t a = size_t(start * kSampleRate);
  if (dst.size() < a + src.size()) dst.resize(a + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); ++i) dst[a + i] += src[i] * gain;
}

// Scaled to the fixed peak with no offset, and faded in and out over a few milliseconds so that no sound
// starts or stops with a click.
std::vector<uint8_t> ToBytes(const Wave& raw) {
  Wave w = raw;
  double mean = 0;
  for (double v : w) mean += v;
  mean /= double(std::max<size_t>(1, w.size()));
  const size_t in = 24, out = 220;
  for (size_t i = 0; i < w.size(); ++i) {
    w[i] -= mean;
    if (i < in) w[i] *= double(i) / in;
    if (i + out > w.size()) w[i] *= double(w.size() - i) / out;
  }
  double peak = 1e-9;
  for (double v : w) peak = std::max(peak, std::fabs(v));
  std::vector<uint8_t> bytes(std::min<size_t>(w.size(), 65535));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(128 + std::lround(w[i] / peak * kPeak));
  return bytes;
}

// Drives a wave into a soft limit: louder body under the same peak, as a gun's report should be.
Wave Punch(Wave w, double drive) {
  double peak = 1e-9;
  for (double v : w) peak = std::max(peak, std::fabs(v));
  for (double& v : w) v = std::tanh(drive * v / peak);
  return w;
}


Wave Gunshot(double length, double cutoff, double boom, double rate, uint32_t seed) {
  Wave w = Burst(length, cutoff, rate, seed);
  Tone(w, 0, length, boom, boom * 0.5, rate * 0.7, 0.9);
  Mix(w, Burst(0.01, 9000, 200, seed + 1), 0, 1.0);  // the crack
  return Punch(w, 2.5);
}

Wave Click(double start, double pitch, uint32_t seed) {
  Wave w = Silence(start);
  Mix(w, Burst(0.03, 6000, 150, seed), start, 1.0);
  Tone(w, start, 0.05, pitch, pitch, 60, 0.5);
  return w;
}

Wave Explosion(double length, uint32_t seed) {
  Wave w = Burst(length, 700, 2.6, seed);
  Mix(w, Burst(length * 0.6, 2500, 6, seed + 3), 0, 0.5);
  Tone(w, 0, length, 70, 30, 2.5, 1.2);
  return w;
}

}  // namespace

std::vector<std::pair<std::string, std::vector<uint8_t>>> BuildSounds() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
  auto put = [&](const char* name, const Wave& w) { out.push_back({name, ToBytes(w)}); };

  put("pistol.wav", Gunshot(0.3, 3500, 150, 14, 1));
  {
    Wave w = Gunshot(0.6, 2200, 90, 7, 2);
    Tone(w, 0, 0.6, 55, 35, 5, 0.5);  // the boom under the blast
    put("shotgun.wav", Punch(w, 2.0));
  }
  {
    // The pump: a sliding click back, then a heavier clack forward, both ringing like steel.
    Wave w = Click(0.02, 900, 3);
    Mix(w, Filter(Burst(0.05, 9000, 80, 31), Biquad::Band(2900, 3)), 0.02, 2.5);
    Mix(w, Click(0.0, 700, 4), 0.2, 1.0);
    Mix(w, Filter(Burst(0.06, 9000, 60, 32), Biquad::Band(1900, 3)), 0.2, 3.0);
    put("gcook.wav", Punch(w, 1.8));
  }
  {
    Wave w = Click(0.0, 600, 5);
    Tone(w, 0.06, 0.35, 520, 1040, 5, 0.6);
    Tone(w, 0.06, 0.35, 780, 1560, 5, 0.3);
    put("swpup.wav", w);
  }
  {
    Wave w;
    Tone(w, 0.0, 0.12, 880, 880, 12, 0.8);
    Tone(w, 0.08, 0.2, 1320, 1320, 10, 0.8);
    put("itemup.wav", w);
  }
  {
    Wave w = Burst(0.25, 400, 12, 6);
    Tone(w, 0, 0.25, 110, 60, 14, 0.8);
    put("kldh.wav", w);
  }
  put("scream.wav", Voice(1.1, 620, 260, 800, 1250, 0.04, 0.25, 7));
  {
    Wave w;
    Tone(w, 0, 0.14, 400, 1400, 10, 0.8);
    Tone(w, 0, 0.14, 800, 2800, 14, 0.2);
    put("srlaunch.wav", w);
  }
  {
    Wave w = Filter(Burst(0.5, 5000, 4, 8), Biquad::Band(2500, 1.5));
    Tone(w, 0.4, 0.2, 90, 60, 20, 0.9);
    put("doorcls.wav", w);
  }
  {
    Wave w = Burst(0.8, 200, 1, 9);
    Tone(w, 0, 0.8, 55, 50, 1, 0.6);
    put("tnmov.wav", w);
  }
  {
    Wave w = Burst(0.35, 900, 14, 10);
    Tone(w, 0, 0.35, 80, 45, 10, 1.2);
    Mix(w, Click(0.0, 300, 11), 0.0, 0.6);
    put("stop.wav", w);
  }
  put("logo.wav", Explosion(1.6, 12));
  put("deth2.wav", Voice(0.45, 170, 120, 500, 900, 0.02, 0.4, 13));
  put("machine.wav", Gunshot(0.14, 4200, 170, 30, 14));
  {
    Wave w = Click(0.0, 1200, 15);
    Mix(w, Click(0.0, 1500, 16), 0.07, 0.9);
    put("1.wav", w);
  }
  {
    Wave w;
    double phase = 0;
    Add(w, 0, 0.45, [&](double t, size_t) {
      const double f = 180 + 120 * std::exp(-t * 6) * std::cos(kTau * 9 * t) + 60 * t;
      phase += kTau * f / kSampleRate;
      return std::sin(phase) * Decay(t, 5);
    });
    put("boing.wav", w);
  }
  // Key jingles: a bright arpeggio of bells, each key its own chord.
  const double chords[3][3] = {{784, 988, 1175}, {880, 1109, 1319}, {988, 1245, 1480}};
  for (int k = 0; k < 3; ++k) {
    Wave w;
    for (int i = 0; i < 3; ++i) Bell(w, 0.07 * i, chords[k][i], 0.7);
    Bell(w, 0.24, chords[k][0] * 2, 0.5);
    put(k == 0 ? "1key.wav" : k == 1 ? "2key.wav" : "3key.wav", w);
  }
  {
    Wave w;
    const double notes[] = {523, 659, 784, 1047, 784, 1047};
    for (int i = 0; i < 6; ++i) {
      Tone(w, 0.13 * i, i == 5 ? 0.8 : 0.2, notes[i], notes[i], i == 5 ? 3 : 8, 0.6);
      Tone(w, 0.13 * i, i == 5 ? 0.8 : 0.2, notes[i] * 2, notes[i] * 2, i == 5 ? 4 : 10, 0.2);
    }
    put("nlevel.wav", w);
  }
  {
    // The door motor. The game restarts it every frame while the door moves, so it hums from its
    // first sample on.
    Noise n{17};
    Wave w;
    double p1 = 0, p2 = 0;
    Add(w, 0, 0.7, [&](double t, size_t) {
      p1 += kTau * 70 / kSampleRate;
      p2 += kTau * 140.7 / kSampleRate;
      const double saw = std::fmod(p1 / kTau, 1.0) * 2 - 1;
      return (0.6 * saw + 0.4 * std::sin(p2) + 0.25 * n.Next()) * std::min(1.0, (0.7 - t) / 0.1);
    });
    put("opdoor.wav", Filter(w, Biquad::Low(1200)));
  }
  // Enemy hurt and death cries: a man, a brute, a machine.
  put("e1hit.wav", Voice(0.3, 240, 180, 650, 1100, 0.02, 0.3, 18));
  {
    Wave w = Voice(0.45, 95, 80, 420, 800, 0.05, 0.7, 19);
    put("e2hit.wav", w);
  }
  {
    Wave w;
    Add(w, 0, 0.3, [&](double t, size_t) {
      const double sq = std::sin(kTau * 620 * t) > 0 ? 1 : -1;
      return sq * 0.5 * Decay(t, 9) * (std::sin(kTau * 45 * t) > 0 ? 1 : 0.3);
    });
    Mix(w, Burst(0.2, 6000, 12, 20), 0, 0.5);
    put("e3hit.wav", w);
  }
  put("e1die.wav", Voice(1.0, 420, 150, 750, 1150, 0.05, 0.3, 21));
  put("e2die.wav", Voice(1.3, 110, 55, 380, 700, 0.08, 0.8, 22));
  {
    Wave w;
    double phase = 0;
    Add(w, 0, 1.2, [&](double t, size_t) {
      const double f = 900 * std::exp(-t * 2.2) + 40;
      phase += f / kSampleRate;
      const double sq = std::fmod(phase, 1.0) < 0.5 ? 1 : -1;
      return sq * 0.45 * std::min(1.0, (1.2 - t) / 0.3);
    });
    Mix(w, Burst(1.0, 5000, 3, 23), 0.1, 0.4);
    put("e3die.wav", w);
  }
  put("eattack.wav", Voice(0.28, 300, 360, 700, 1200, 0.0, 0.3, 24));
  put("eweap1.wav", Filter(Gunshot(0.35, 2600, 120, 12, 25), Biquad::Low(2600)));
  {
    Wave w;
    double phase = 0;
    Add(w, 0, 0.35, [&](double t, size_t) {
      const double f = 1800 * std::exp(-t * 9) + 150;
      phase += f / kSampleRate;
      return (std::fmod(phase, 1.0) < 0.5 ? 0.6 : -0.6) * Decay(t, 6);
    });
    put("eweap2.wav", Filter(w, Biquad::Low(5000)));
  }
  {
    Wave w = Voice(0.3, 200, 150, 550, 950, 0.02, 0.35, 26);
    Mix(w, Burst(0.08, 800, 30, 27), 0, 0.8);
    put("hitme.wav", w);
  }
  return out;
}

}  // namespace art
