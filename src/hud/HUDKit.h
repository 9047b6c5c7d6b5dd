// The shapes that the HUD's states are made of: the capsule, the card and their buttons.
#pragma once

#include "model/DesignTokens.h"
#include "uikit/View.h"

namespace tavelin {

/// White, with a hairline and a soft shadow.
View HUDBackdrop(const View& content, double radius);
/// One line high, unless its content needs more.
View HUDCapsule(const View& content, double leading, double trailing);

struct HUDRoundButtonFields {
    QString symbol;
    QString name;
    bool isProminent = false;
    Callback<> action;
};
View HUDRoundButton(const HUDRoundButtonFields& fields);

struct HUDAction {
    QString title;
    Callback<> action;
};
View HUDActionButton(const HUDAction& action, bool isProminent);

struct HUDCardFields {
    QString symbol;
    QColor tint = DesignTokens::accent;
    QString title;
    QString detail;
    /// Between the text and the buttons.
    View body;
    /// The first one is the one that most people want.
    std::vector<HUDAction> actions;
    Callback<> onClose;
};
View HUDCard(const HUDCardFields& fields);

} // namespace tavelin
