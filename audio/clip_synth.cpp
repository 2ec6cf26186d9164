#include "audio/clip_synth.h"

#include <cmath>
#include <cstdint>

namespace vt {

namespace {

constexpr double kTau = 6.283185307179586;

Clip silence(int rate, double seconds) { return Clip(static_cast<size_t>(rate * seconds), 0.0f); }

// A sine with a few quiet overtones under an attack-decay envelope, added into clip at start.
void addTone(Clip& clip, int rate, double start, double freq, double length, double level, double decay) {
    size_t first = static_cast<size_t>(start * rate);
    size_t count = static_cast<size_t>(length * rate);
    const double attack = 0.004;
    for (size_t i = 0; i < count && first + i < clip.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        // The tail fades to zero so that a clip never ends on a click.
        double tail = std::min(1.0, (length - t) / 0.01);
        double s = std::sin(kTau * freq * t) + 0.3 * std::sin(kTau * 2 * freq * t) + 0.1 * std::sin(kTau * 3 * freq * t);
        clip[first + i] += static_cast<float>(level * env * tail * s / 1.4);
    }
}

// A plucked string (Karplus-Strong): a burst of noise through a damped delay line.
void addPluck(Clip& clip, int rate, double freq, double level) {
    size_t period = static_cast<size_t>(rate / freq);
    std::vector<double> line(period);
    uint32_t seed = 12345;
    for (double& v : line) {
        seed = seed * 1664525u + 1013904223u;
        v = (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
    }
    size_t n = clip.size();
    for (size_t i = 0; i < n; ++i) {
        size_t k = i % period;
        double out = line[k];
        line[k] = 0.5 * (line[k] + line[(k + 1) % period]) * 0.985;
        double tail = std::min(1.0, static_cast<double>(n - i) / (0.01 * rate));
        clip[i] += static_cast<float>(level * out * tail);
    }
}

// A click: a very short decaying noise burst over a low thump.
void addClick(Clip& clip, int rate, double freq, double level) {
    uint32_t seed = 987654u;
    for (size_t i = 0; i < clip.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        seed = seed * 1664525u + 1013904223u;
        double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
        double s = 0.35 * noise * std::exp(-t * 900) + std::sin(kTau * freq * t) * std::exp(-t * 120);
        clip[i] += static_cast<float>(level * s);
    }
}

}  // namespace

std::map<std::string, Clip> synthesizeClips(int sampleRate) {
    const int r = sampleRate;
    std::map<std::string, Clip> clips;

    Clip hit = silence(r, 0.06);
    addClick(hit, r, 520, 0.6);
    clips["hitButton"] = std::move(hit);

    Clip tap = silence(r, 0.04);
    addClick(tap, r, 1100, 0.35);
    clips["tapClick"] = std::move(tap);

    Clip pluck = silence(r, 0.25);
    addPluck(pluck, r, 330, 0.45);
    clips["rightmove"] = std::move(pluck);

    // A piece that does not fit: a soft, low, falling pair of notes, quieter than the pluck.
    Clip wrong = silence(r, 0.3);
    addTone(wrong, r, 0.0, 246.94, 0.14, 0.18, 14.0);
    addTone(wrong, r, 0.09, 196.0, 0.2, 0.16, 11.0);
    clips["wrongmove"] = std::move(wrong);

    // C major, rising, the last note held a little longer.
    Clip win = silence(r, 0.75);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) addTone(win, r, i * 0.09, notes[i], i == 3 ? 0.48 : 0.22, 0.32, i == 3 ? 5.0 : 9.0);
    clips["victory"] = std::move(win);

    Clip over = silence(r, 0.6);
    addTone(over, r, 0.0, 392.0, 0.25, 0.35, 7.0);
    addTone(over, r, 0.2, 311.13, 0.4, 0.35, 5.0);
    clips["gameOver"] = std::move(over);

    return clips;
}

}  // namespace vt
