// Sound effects synthesised from sines, noise and envelopes; 16-bit mono PCM WAV at 22.05 kHz.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "file_out.h"
#include "gfx.h"
#include "pack.h"

namespace assetgen {

namespace {

// Samples per second. Time-to-index conversion, the WAV header and the closing fade all derive
// from it, so changing it here keeps pitch and timing right.
constexpr int k_rate = 22050;

// Mixing buffer of fixed length, zeroed at construction. The generators add into it, so calls
// layer freely, and sums may pass 1.0 because write_wav rescales the finished track.
struct Track {
    std::vector<double> s;
    explicit Track(double seconds) : s(static_cast<size_t>(seconds * k_rate), 0.0) {}
    // Converts seconds to a sample index clamped to 0..s.size(), which keeps the generators' loops
    // inside the buffer. In a 0.03 s track (661 samples) at(0.05) gives 661, so a tone that
    // outlasts its track is simply cut.
    size_t at(double t) const {
        return std::min(s.size(), static_cast<size_t>(std::max(0.0, t) * k_rate));
    }
};

// Equal temperament around A4: note(3) is 440 * 2^(3/12), about 523 Hz, and note(-9) is about 262
// Hz.
double note(double semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }

// A struck bell or chime: a few inharmonic partials with exponential decay.
void bell(Track& tr, double start, double freq, double length, double gain) {
    const double partials[4][2] = {{1, 1}, {2.01, 0.45}, {3.02, 0.22}, {4.17, 0.12}};
    for (size_t i = tr.at(start); i < tr.at(start + length); ++i) {
        double t = static_cast<double>(i) / k_rate - start;
        // The decay leaves e^-6, about 0.25 %, at the end of length, so stopping there is not
        // heard. The 2.5 ms ramp at the front prevents a click.
        double env = std::exp(-t * 6.0 / length) * std::min(1.0, t * 400);
        double v = 0;
        for (const auto& p : partials) v += p[1] * std::sin(2 * M_PI * freq * p[0] * t);
        tr.s[i] += gain * env * v;
    }
}

// A tone with a pitch sweep, shape 0 sine, 1 soft square, 2 saw.
void sweep(Track& tr, double start, double length, double f0, double f1, double gain, int shape,
           double attack = 0.005) {
    double phase = 0;
    for (size_t i = tr.at(start); i < tr.at(start + length); ++i) {
        double t = static_cast<double>(i) / k_rate - start, u = t / length;
        // Moves by equal ratios, so the pitch glides evenly to the ear: 120 to 40 Hz passes about
        // 69 Hz halfway. Both frequencies must be above zero; equal ones give a steady tone.
        double f = f0 * std::pow(f1 / f0, u);
        // Phase is summed sample by sample because the frequency changes; sin(2 * pi * f * t) with
        // a moving f would give the wrong pitch.
        phase += 2 * M_PI * f / k_rate;
        double v = std::sin(phase);
        if (shape == 1) v = std::tanh(3 * v);
        // The fraction of the current cycle mapped to -1..1: a quarter of the way through gives
        // -0.5.
        if (shape == 2) v = 2 * (std::fmod(phase / (2 * M_PI), 1.0)) - 1;
        // The squared fall reaches zero at the end of the tone and is already down to a quarter
        // halfway through.
        double env = std::min(1.0, t / attack) * (1 - u) * (1 - u);
        tr.s[i] += gain * env * v;
    }
}

// Noise through a one-pole low-pass whose cut-off moves from c0 to c1 (0..1).
void noise(Track& tr, double start, double length, double gain, double c0, double c1, uint32_t seed,
           double decay = 3) {
    Dice d(seed);
    double y = 0;
    for (size_t i = tr.at(start); i < tr.at(start + length); ++i) {
        double t = static_cast<double>(i) / k_rate - start, u = t / length;
        double c = c0 + (c1 - c0) * u;
        // y moves the fraction c towards each new random value: c near 1 passes almost raw hiss, a
        // small c leaves a dull and quieter rumble. With c in 0..1, y cannot leave the range of
        // the noise.
        y += c * (d.uniform(-1, 1) - y);
        tr.s[i] += gain * y * std::exp(-u * decay) * std::min(1.0, t * 300);
    }
}

// Since the peak is rescaled to level, the gains used in the recipes matter only relative to each
// other within one track.
bool write_wav(const std::string& path, const Track& tr, double level) {
    // Scale every track to its own peak level, then fade the last 5 ms.
    double peak = 0;
    for (double v : tr.s) peak = std::max(peak, std::abs(v));
    // A silent track has no peak to divide by; a gain of 0 keeps its samples at zero.
    double g = peak > 0 ? level / peak : 0;
    std::vector<int16_t> pcm(tr.s.size());
    // k_rate / 200 is 110 samples; a shorter track fades over its whole length.
    size_t fade = std::min<size_t>(tr.s.size(), k_rate / 200);
    for (size_t i = 0; i < tr.s.size(); ++i) {
        double v = tr.s[i] * g;
        // The weight runs from 110/110 at the first faded sample to 1/110 at the last, so a tone
        // cut by the track's end does not click.
        if (i + fade >= tr.s.size()) v *= static_cast<double>(tr.s.size() - i) / fade;
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
    }
    // Bytes are written lowest first by hand, as WAV requires, whatever the byte order of the
    // host.
    auto le32 = [](std::string& b, uint32_t v) {
        for (int k = 0; k < 4; ++k) b += static_cast<char>((v >> (8 * k)) & 255);
    };
    auto le16 = [](std::string& b, uint16_t v) {
        b += static_cast<char>(v & 255);
        b += static_cast<char>(v >> 8);
    };
    std::string b = "RIFF";
    uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
    // RIFF counts what follows this field: 36 header bytes plus the samples. A 0.05 s track has
    // 1102 samples, so data is 2204 and this is 2240.
    le32(b, 36 + data);
    b += "WAVEfmt ";
    le32(b, 16);
    le16(b, 1);  // PCM
    le16(b, 1);  // mono
    le32(b, k_rate);
    // Bytes per second, then bytes per frame and bits per sample; these and the channel count must
    // change together if the format does.
    le32(b, k_rate * 2);
    le16(b, 2);
    le16(b, 16);
    b += "data";
    le32(b, data);
    for (int16_t v : pcm) le16(b, static_cast<uint16_t>(v));
    return write_file(path, b);
}

// One output file and its recipe. make gets a zeroed Track of the given seconds, and file is
// relative to the output directory.
struct Sound {
    std::string file;
    double seconds;
    std::function<void(Track&)> make;
    double level = 0.8;  // peak; sounds heard many times a minute are kept quieter
};

std::vector<Sound> sounds() {
    std::vector<Sound> v;
    // Warms up the audio device: near silence.
    v.push_back({"nothing2play.wav", 0.05, [](Track&) {}});
    v.push_back({"music/menu.wav", 0.06,
                 [](Track& t) {
                     sweep(t, 0, 0.05, 1500, 900, 0.6, 0);
                     noise(t, 0, 0.01, 0.3, 0.6, 0.3, 1);
                 },
                 0.55});
    // Adds one numbered sound, padding the number to two digits: 3 becomes music/fs_03.wav.
    auto fs = [&](int n, double secs, std::function<void(Track&)> f) {
        char name[32];
        std::snprintf(name, sizeof name, "music/fs_%02d.wav", n);
        // Touch, swap, pop, tick, beep and landing sounds come in quick runs.
        const bool frequent = n == 7 || n == 9 || n == 17 || n == 24 || n == 40 || n >= 50;
        v.push_back({name, secs, std::move(f), frequent ? 0.5 : 0.8});
    };
    fs(1, 0.6, [](Track& t) {  // explosion thump
        sweep(t, 0, 0.4, 120, 40, 1.0, 0);
        noise(t, 0, 0.6, 0.9, 0.25, 0.03, 2, 4);
    });
    fs(2, 0.4, [](Track& t) {
        sweep(t, 0, 0.38, 2200, 180, 0.7, 2);
        sweep(t, 0, 0.38, 1100, 90, 0.4, 1);
    });                        // laser
    fs(3, 0.7, [](Track& t) {  // magic shimmer
        // Eight chimes rising two semitones at a time, from 15 to 29. The last starts at 0.42 s
        // and would ring until 0.77 s, so the track's end cuts it.
        for (int i = 0; i < 8; ++i) bell(t, i * 0.06, note(15 + 2 * i), 0.35, 0.3);
    });
    fs(5, 0.5, [](Track& t) {
        bell(t, 0, note(15), 0.3, 0.5);
        bell(t, 0.08, note(19), 0.3, 0.5);
        bell(t, 0.16, note(22), 0.34, 0.6);
    });
    fs(6, 0.6, [](Track& t) {
        // The filter opens while the tone rises under it, and the slow 0.2 s attack lets the tone
        // swell in.
        noise(t, 0, 0.6, 1.0, 0.05, 0.5, 6, 1.5);
        sweep(t, 0, 0.6, 300, 900, 0.2, 0, 0.2);
    });
    fs(7, 0.03, [](Track& t) { sweep(t, 0, 0.03, 2400, 2000, 0.5, 0, 0.001); });
    fs(9, 0.3, [](Track& t) {  // glassy clink and crack
        bell(t, 0, 2600, 0.25, 0.5);
        bell(t, 0.01, 3730, 0.2, 0.3);
        noise(t, 0, 0.05, 0.5, 0.9, 0.5, 9, 5);
    });
    fs(10, 0.6, [](Track& t) {
        bell(t, 0, note(10), 0.4, 0.5);
        bell(t, 0.15, note(15), 0.45, 0.6);
    });
    fs(11, 0.1, [](Track& t) { sweep(t, 0, 0.09, 700, 220, 0.8, 0); });
    fs(12, 2.0, [](Track& t) {  // victory jingle
        const int run[6] = {3, 7, 10, 15, 10, 15};
        for (int i = 0; i < 6; ++i) bell(t, i * 0.13, note(run[i]), 0.4, 0.5);
        // The run's last note starts at 0.65 s; this chord follows at 0.8 s and ends at 1.95 s,
        // just inside the track.
        for (int s : {3, 7, 10, 15}) bell(t, 0.8, note(s), 1.15, 0.35);
        for (int s : {-9, -5}) sweep(t, 0.8, 1.1, note(s), note(s), 0.2, 1, 0.02);
    });
    fs(13, 0.8, [](Track& t) {
        sweep(t, 0, 0.3, note(-2), note(-3), 0.5, 1);
        sweep(t, 0.32, 0.45, note(-7), note(-10), 0.5, 1);
    });
    fs(16, 0.45, [](Track& t) {  // sparkly drop
        for (int i = 0; i < 5; ++i) bell(t, i * 0.05, note(27 - 3 * i), 0.25, 0.3);
        sweep(t, 0.2, 0.2, 500, 200, 0.4, 0);
    });
    fs(17, 0.08, [](Track& t) { sweep(t, 0, 0.07, 1600, 1500, 0.6, 1, 0.002); });
    fs(18, 1.0, [](Track& t) {
        const int run[4] = {10, 7, 3, 22};
        for (int i = 0; i < 4; ++i) bell(t, i * 0.14, note(run[i]), 0.5, 0.5);
    });
    fs(19, 1.7, [](Track& t) {  // fanfare
        // Parallel arrays of start time and pitch. The fourth note is held for 1.05 s, matching
        // the chord below it.
        const double at[4] = {0, 0.18, 0.36, 0.6};
        const int pitch[4] = {-2, 2, 5, 10};
        for (int i = 0; i < 4; ++i)
            sweep(t, at[i], i == 3 ? 1.05 : 0.3, note(pitch[i]), note(pitch[i]), 0.5, 2, 0.02);
        for (int s : {-2, 2, 5}) sweep(t, 0.6, 1.05, note(s), note(s), 0.25, 1, 0.03);
    });
    fs(20, 2.6, [](Track& t) {  // a wheel that spins down: clicks further and further apart
        // Each gap is 4.5 % longer than the last, growing from 35 ms to about 0.14 s. The loop is
        // bounded by time, giving about 33 clicks; i only varies the noise seed.
        double at = 0, gap = 0.035;
        for (int i = 0; at < 2.5; ++i) {
            noise(t, at, 0.012, 0.6, 0.8, 0.5, 20 + i, 6);
            sweep(t, at, 0.02, 1800, 1200, 0.3, 0, 0.001);
            at += gap;
            gap *= 1.045;
        }
    });
    fs(21, 0.3, [](Track& t) {
        noise(t, 0, 0.25, 1.0, 0.95, 0.6, 21, 6);
        bell(t, 0, 3100, 0.15, 0.25);
    });
    fs(22, 0.5, [](Track& t) {
        Dice d(22);
        for (int i = 0; i < 14; ++i)
            noise(t, d.uniform(0, 0.45), 0.02, d.uniform(0.3, 0.8), 0.9, 0.7, 220 + i, 5);
    });
    fs(23, 0.45, [](Track& t) {
        bell(t, 0, note(22), 0.4, 0.6);
        bell(t, 0.05, note(29), 0.35, 0.3);
    });
    fs(24, 0.1, [](Track& t) { sweep(t, 0, 0.08, 320, 950, 0.8, 0, 0.002); });
    fs(25, 0.5, [](Track& t) {
        bell(t, 0, note(19), 0.45, 0.5);
        bell(t, 0.04, note(26), 0.45, 0.4);
    });
    fs(28, 1.0, [](Track& t) {
        for (int s : {-21, -9, -5, -2, 3}) sweep(t, 0, 0.95, note(s), note(s), 0.3, 2, 0.02);
        noise(t, 0, 0.3, 0.4, 0.3, 0.05, 28, 4);
    });
    // Sounds 30 to 32 are the three notes of one major chord (3, 7, 10), rising in file order.
    fs(30, 0.6, [](Track& t) { bell(t, 0, note(3), 0.55, 0.7); });
    fs(31, 0.6, [](Track& t) { bell(t, 0, note(7), 0.55, 0.7); });
    fs(32, 0.6, [](Track& t) { bell(t, 0, note(10), 0.55, 0.7); });
    fs(40, 0.12, [](Track& t) { sweep(t, 0, 0.11, 880, 880, 0.6, 1, 0.003); });
    // Refill landings 50..58: soft taps, each a whole tone above the one before.
    for (int k = 0; k <= 8; ++k)
        fs(50 + k, 0.1, [k](Track& t) {
            // Two semitones per step: 330 Hz at k = 0, about 832 Hz at k = 8. The tap itself drops
            // from 1.4 times that pitch.
            double f = 330 * std::pow(2.0, k * 2 / 12.0);
            sweep(t, 0, 0.09, f * 1.4, f, 0.7, 0, 0.002);
            noise(t, 0, 0.02, 0.15, 0.4, 0.2, 50 + k, 6);
        });
    return v;
}

}  // namespace

// Renders each sound into a fresh track and stops at the first failed write; files written before
// it stay in place.
bool write_sounds(const std::string& dir) {
    for (const Sound& s : sounds()) {
        Track t(s.seconds);
        s.make(t);
        if (!write_wav(dir + "/" + s.file, t, s.level)) return false;
    }
    return true;
}

}  // namespace assetgen
