#include "audio/CueSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavelin {
namespace {

constexpr int sampleRate = 24'000;

/// A struck tone that has died away at the end of its length.
struct Note {
    double hertz;
    Seconds onset;
    Seconds length;
    double loudness;
};

std::size_t sampleCount(Seconds span)
{
    return static_cast<std::size_t>(std::lround(span.count() * sampleRate));
}

Sound render(std::initializer_list<Note> notes)
{
    constexpr Seconds attack = 3ms; // A tone that sets in at once clicks.
    constexpr double overtoneShare = 0.2;

    std::vector<float> samples;
    for (const Note& note : notes) {
        const std::size_t first = sampleCount(note.onset);
        const std::size_t count = sampleCount(note.length);
        samples.resize(std::max(samples.size(), first + count));
        for (std::size_t index = 0; index < count; ++index) {
            const Seconds time{static_cast<double>(index) / sampleRate};
            const double envelope = std::min(time / attack, 1.0) * std::pow(1 - time / note.length, 3);
            const double phase = 2 * std::numbers::pi * note.hertz * time.count();
            const double wave = std::sin(phase) + overtoneShare * envelope * std::sin(2 * phase);
            samples[first + index] += static_cast<float>(note.loudness * envelope * wave);
        }
    }
    return {std::move(samples), sampleRate};
}

} // namespace

Sound cueSound(Cue cue)
{
    // The start cue sounds while the microphone is open, so it is the briefest.
    switch (cue) {
    case Cue::start: return render({{1'175, 0ms, 90ms, 0.22}});
    case Cue::stop: return render({{587, 0ms, 120ms, 0.28}});
    case Cue::done: return render({{1'175, 0ms, 220ms, 0.16}, {1'760, 70ms, 330ms, 0.14}});
    }
    std::unreachable();
}

} // namespace tavelin
