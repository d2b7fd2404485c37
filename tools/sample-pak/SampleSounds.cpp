/*
 * Synthesises short mono sounds from formulas and returns them as WAVE file bytes. Each public
 * function gives Render a signal as a function of time in seconds; Render samples it at kRate and
 * fades the ends, and Wave converts the samples to 16-bit PCM. Nothing is random, so equal seeds
 * give equal sounds.
 */
#include "tools/sample-pak/SampleSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/WaveFile.h"

namespace kv::sample {
namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

std::string Wave(const std::vector<double>& samples) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  // Clamping comes first because mixed voices may pass 1.0, and a value too large for 16 bits must
  // not reach the cast.
  for (const double s : samples) pcm.push_back(static_cast<std::int16_t>(std::clamp(s, -1.0, 1.0) * 30000));
  return PcmWave(pcm, kRate);
}

// `seconds` of the signal f(t), faded in and out over 10 ms against clicks.
std::vector<double> Render(double seconds, const std::function<double(double)>& f) {
  const int count = static_cast<int>(seconds * kRate);
  std::vector<double> samples(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double edge = std::min({1.0, t / 0.01, (seconds - t) / 0.01});
    samples[static_cast<std::size_t>(i)] = f(t) * edge;
  }
  return samples;
}

double Note(int semitones_from_a) { return 220.0 * std::pow(2.0, semitones_from_a / 12.0); }

}  // namespace

std::string MusicWave(int seed) {
  // Semitones from A, between -5 and 1. Seed 1 gives -4 and a beat of 0.20 s, so the loop lasts
  // 3.2 s.
  const int root = -5 + seed % 7;
  const double beat = 0.18 + 0.02 * (seed % 3);
  // A minor-key arpeggio over a pulsing bass, two bars, looping cleanly.
  static const int arpeggio[16] = {0, 3, 7, 12, 7, 3, 0, 3, 5, 8, 12, 17, 12, 8, 5, 8};
  const double length = 16 * beat;
  return Wave(Render(length, [=](double t) {
    const int step = static_cast<int>(t / beat) % 16;
    const double in_step = std::fmod(t, beat) / beat;
    const double lead_f = Note(root + 12 + arpeggio[step]);
    const double lead = std::sin(kTau * lead_f * t) * std::exp(-4 * in_step) * 0.35;
    // The bass moves up five semitones for the second half of the loop, as the arpeggio does.
    const double bass_f = Note(root - 12 + (step < 8 ? 0 : 5));
    const double saw = 2 * std::fmod(bass_f * t, 1.0) - 1;
    const double bass = saw * 0.22 * (0.6 + 0.4 * std::exp(-6 * std::fmod(t, 2 * beat) / beat));
    const double hat = (step % 2 == 1) ? std::sin(t * 91733.0) * std::sin(t * 71011.0) *
                                             std::exp(-30 * in_step) * 0.08
                                       : 0;
    return lead + bass + hat;
  }));
}

std::string TauntWave(int seed) {
  const double base = 90 + 23 * (seed % 9);
  return Wave(Render(0.7, [=](double t) {
    const double f = base * (1 + 0.6 * std::sin(kTau * 3 * t)) * (1.4 - t);
    const double growl = std::sin(kTau * f * t) + 0.4 * std::sin(kTau * 2.01 * f * t);
    return growl * 0.45 * std::exp(-2.2 * t) * (0.7 + 0.3 * std::sin(kTau * 31 * t));
  }));
}

std::string NightmareWave() {
  return Wave(Render(1.6, [](double t) {
    // The phase is the integral of a pitch that decays from 520 Hz to about 123 Hz, plus a wobble
    // six times a second. Multiplying the falling pitch by t instead would bend it wrongly.
    const double phase = kTau * 520 * (1 - std::exp(-0.9 * t)) / 0.9 + 2 * std::sin(kTau * 6 * t);
    return (std::sin(phase) + 0.3 * std::sin(2 * phase)) * 0.5 * std::exp(-0.8 * t);
  }));
}

std::string WhistleWave() {
  return Wave(Render(0.8, [](double t) {
    // The derivative gives a pitch of 600 + 1400 * t, rising from 600 to 1720 Hz.
    const double phase = kTau * (600 * t + 700 * t * t);
    return std::sin(phase) * 0.5 * std::min(1.0, 3 * (0.8 - t));
  }));
}

}  // namespace kv::sample
