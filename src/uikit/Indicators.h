// The finished views that only tell something: captions, keycaps, dots, chips, notices and the banner.
#pragma once

#include "model/ChipTone.h"
#include "model/DesignTokens.h"
#include "uikit/View.h"

#include <optional>

namespace tavelin {

/// Both show the text in capitals.
enum class MonoEyebrowTone { muted, accent };
View MonoEyebrow(Prop<QString> text, MonoEyebrowTone tone = MonoEyebrowTone::muted);
View Eyebrow(Prop<QString> text, Prop<QColor> color = DesignTokens::textTertiary);

enum class NoticeTone { info, warn, bad };
View NoticeCard(Prop<QString> title, Prop<QString> message, Prop<NoticeTone> tone);

View StatusChip(Prop<QString> text, Prop<ChipTone> tone);

enum class KeycapSize { sm, md, lg };
FontToken keycapFont(KeycapSize size);
View Keycap(const QString& symbol, KeycapSize size);

enum class StatusTone { good, warn, mute, rec };
View StatusDot(Prop<StatusTone> tone, double size);

View Hairline(bool strong = false);

View PermissionCheckMark();

enum class OrvelBannerTone { info, warn, bad, good };
struct OrvelBannerFields {
    OrvelBannerTone tone = OrvelBannerTone::info;
    Prop<QString> message;
    /// The link shows only with both.
    Prop<QString> actionLabel;
    Callback<> action;
    Prop<std::optional<double>> progress;
};
View OrvelBanner(OrvelBannerFields fields);

} // namespace tavelin
