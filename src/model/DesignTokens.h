// The colours and type of the whole interface. Some tokens have equal values: a view uses the one of its role.
#pragma once

#include <QColor>
#include <QFont>

namespace tavelin {

/// An sRGB colour from components out of 255.
constexpr QColor srgb(int red, int green, int blue, double opacity = 1)
{
    // QColor stores 16 bits per channel. 0xFFFF / 0xFF is exactly 257, so 60 becomes 15420 and 255
    // becomes 65535, with no rounding.
    constexpr int full = 0xFFFF;
    const auto widened = [](int component) { return static_cast<ushort>(component * (full / 0xFF)); };
    // This constructor takes alpha first. Nothing is clamped: keep components within 0 to 255 and
    // opacity within 0 to 1, as a component of 256 would wrap round to nearly none.
    return QColor(QColor::Rgb, static_cast<ushort>(opacity * full), widened(red), widened(green), widened(blue));
}

// An aggregate, so a token lists only what differs from normal weight and proportional type.
struct FontToken {
    double size = 0; ///< In logical pixels, fractions included.
    QFont::Weight weight = QFont::Normal;
    bool monospaced = false;

    bool operator==(const FontToken&) const = default;
};

namespace DesignTokens {

/// The neutral grey that fills, borders and dividers are shades of.
constexpr QColor inkTint(double opacity)
{
    return srgb(60, 60, 67, opacity);
}

inline constexpr QColor canvas = srgb(251, 251, 250);
inline constexpr QColor surface = srgb(255, 255, 255);
inline constexpr QColor surfaceMuted = srgb(245, 245, 244);
// Tokens made by `inkTint` are translucent, so their look depends on what is painted beneath; they
// cannot hide it.
inline constexpr QColor fillSubtle = inkTint(0.05);
inline constexpr QColor textPrimary = srgb(26, 26, 28);
inline constexpr QColor textSecondary = srgb(72, 72, 75);
inline constexpr QColor textTertiary = srgb(134, 134, 139);
inline constexpr QColor border = inkTint(0.10);
inline constexpr QColor divider = inkTint(0.06);
inline constexpr QColor borderStrong = inkTint(0.18);
inline constexpr QColor fillSelected = inkTint(0.08);

inline constexpr QColor accent = srgb(190, 74, 43);
// Repeats the components of `accent` at 10% opacity, so a change to one has to be made in both.
// The success, warning, danger and signal red pairs work the same way, at 12% or 18%.
inline constexpr QColor accentSoft = srgb(190, 74, 43, 0.10);
inline constexpr QColor accentBright = srgb(194, 85, 47);
inline constexpr QColor success = srgb(48, 164, 108);
inline constexpr QColor successSoft = srgb(48, 164, 108, 0.12);
inline constexpr QColor warning = srgb(229, 163, 10);
inline constexpr QColor warningSoft = srgb(229, 163, 10, 0.12);
inline constexpr QColor danger = srgb(192, 54, 44);
inline constexpr QColor dangerSoft = srgb(192, 54, 44, 0.12);
inline constexpr QColor signalRed = srgb(229, 72, 77);
inline constexpr QColor signalRedSoft = srgb(229, 72, 77, 0.18);
inline constexpr QColor gold = srgb(214, 186, 134);
// Unlike the other soft colours, this is an opaque colour of its own and not a thinner `gold`.
inline constexpr QColor goldSoft = srgb(244, 231, 198);
inline constexpr QColor goldText = srgb(114, 80, 48);

// Has the value of `fillSelected` but is its own token, so either can change alone.
inline constexpr QColor usageTrack = inkTint(0.08);
inline constexpr QColor ink = srgb(26, 26, 28);
inline constexpr QColor onInk = srgb(255, 255, 255);
inline constexpr QColor keycapFill = srgb(243, 242, 240);
inline constexpr QColor outline = inkTint(0.18);
inline constexpr QColor surfaceWarm = srgb(247, 246, 243);

inline constexpr FontToken sheetTitle{18, QFont::Medium};
inline constexpr FontToken body{13.5};
inline constexpr FontToken bodyEmphasis{13.5, QFont::Medium};
inline constexpr FontToken field{14};
inline constexpr FontToken caption{12.5};
inline constexpr FontToken footnote{11.5};
inline constexpr FontToken button{13, QFont::Medium};
inline constexpr FontToken eyebrow{10.5, QFont::DemiBold};
// Named initialisers skip the weight, which stays normal.
inline constexpr FontToken mono{.size = 11.5, .monospaced = true};

} // namespace DesignTokens

} // namespace tavelin
