/*
 * Draws the HUD's two animations, a level meter and a row of thinking dots, afresh for each frame
 * from the age of the canvas. The meter turns the level into a loudness and feeds it to a Ripple,
 * which remembers the bars between frames. The dots need no memory, as their place follows from
 * the age alone.
 */
#include "hud/HUDMotion.h"

#include "model/DesignTokens.h"
#include "uikit/Painting.h"
#include "uikit/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavelin {
namespace {

constexpr int barsPerSide = 6;
constexpr double barWidth = 3;
constexpr double barPitch = 6;
constexpr double meterHeight = 22;

/// By decibels, as the ear has it: 0 for a quiet room, 1 for a raised voice.
double loudness(float level)
{
    constexpr double quietest = -54;
    constexpr double loudest = -16;
    // A level of 0.01 is -40 dB and gives (-40 + 54) / 38, about 0.37. Zero has no finite
    // logarithm and is silence.
    return level > 0 ? std::clamp((20 * std::log10(level) - quietest) / (loudest - quietest), 0.0, 1.0) : 0;
}

/// The middle bar follows the voice, quickly up and slowly down, and each further bar follows its inner neighbour.
class Ripple {
public:
    void advance(Seconds now, double target)
    {
        constexpr Seconds attack = 25ms;
        constexpr Seconds release = 110ms;
        constexpr Seconds spread = 30ms;
        const Seconds elapsed = now - std::exchange(m_time, now);
        const auto approach = [elapsed](double& value, double goal, Seconds lag) {
            // The exponential makes the motion independent of the frame rate: after one lag about
            // 37% of the gap is left, however many frames that took.
            value = std::lerp(goal, value, std::exp(-elapsed / lag));
        };
        // From the outside in, so that each bar takes its neighbour's value from the previous
        // frame; the other way round, a new level would reach the outermost bar at once.
        for (int ring = barsPerSide; ring > 0; --ring)
            approach(m_rings[ring], m_rings[ring - 1], spread);
        approach(m_rings[0], target, target > m_rings[0] ? attack : release);
    }

    double height(int ring) const
    {
        // Uneven on purpose: a steady tone should still look like a voice, not like a lens.
        constexpr std::array<double, barsPerSide + 1> reach{1, 0.72, 0.88, 0.56, 0.66, 0.38, 0.2};
        // Silence leaves a dot as high as the bar is wide. At full loudness ring 1 reaches 3 + 19
        // * 0.72, about 16.7.
        return std::lerp(barWidth, meterHeight, m_rings[ring] * reach[ring]);
    }

private:
    Seconds m_time{};
    std::array<double, barsPerSide + 1> m_rings{};
};

} // namespace

View LevelMeter(Prop<float> level)
{
    // The ripple is shared, so copies of the painter continue the same motion.
    const auto paint = [level = std::move(level), ripple = std::make_shared<Ripple>()](QPainter& painter, QRectF area,
                                                                                       Seconds age) {
        ripple->advance(age, loudness(level()));
        area = snapped(painter, area);
        for (int bar = 0; bar <= 2 * barsPerSide; ++bar) {
            // Bar 6 of the 13 is the middle one, ring 0; bars 5 and 7 are both ring 1, which keeps
            // the meter symmetrical.
            const double height = ripple->height(std::abs(bar - barsPerSide));
            fillRounded(painter, {area.left() + bar * barPitch, area.center().y() - height / 2, barWidth, height},
                        capsuleRadius, DesignTokens::ink);
        }
    };
    return AnimatedCanvas(paint).frame(2 * barsPerSide * barPitch + barWidth, meterHeight);
}

View ThinkingIndicator()
{
    constexpr int dots = 3;
    constexpr double diameter = 5;
    constexpr double pitch = 9;
    const auto paint = [=](QPainter& painter, QRectF area, Seconds age) {
        constexpr Seconds period = 1.1s;
        constexpr double lagPerDot = 0.16;
        for (int dot = 0; dot < dots; ++dot) {
            // Each dot peaks 0.16 of a period, or 0.176 s, after the one before it, and rests for
            // the negative half of the cosine.
            const double rise = std::max(0.0, std::cos(2 * std::numbers::pi * (age / period - dot * lagPerDot)));
            const QRectF spot(area.left() + dot * pitch, area.center().y() - diameter / 2 + 1 - 3 * rise, diameter,
                              diameter);
            fillRounded(painter, spot, capsuleRadius, withOpacity(DesignTokens::accent, std::lerp(0.35, 1.0, rise)));
        }
    };
    return AnimatedCanvas(paint).frame((dots - 1) * pitch + diameter, 12);
}

} // namespace tavelin
