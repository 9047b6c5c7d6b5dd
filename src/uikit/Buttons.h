// The finished buttons. Each takes its fields by name: `InkButton({.title = "Save", .action = save})`.
// An empty icon means none.
#pragma once

#include "uikit/View.h"

namespace tavelin {

enum class PillButtonKind { primary, accent, secondary, quiet, danger };

struct PillButtonFields {
    Prop<QString> title;
    Prop<QString> icon;
    PillButtonKind kind = PillButtonKind::primary;
    bool fullWidth = false;
    Callback<> action;
};
View PillButton(PillButtonFields fields);

struct InkButtonFields {
    Prop<QString> title;
    Prop<QString> icon;
    Prop<bool> isDisabled;
    bool fullWidth = false;
    Callback<> action;
};
View InkButton(InkButtonFields fields);

struct OutlineButtonFields {
    Prop<QString> title;
    Prop<QString> icon;
    Prop<bool> isDisabled;
    Callback<> action;
};
View OutlineButton(OutlineButtonFields fields);

/// Without an action it is only a label.
struct QuietLinkFields {
    Prop<QString> text;
    bool accent = false;
    bool destructive = false;
    Callback<> action;
};
View QuietLink(QuietLinkFields fields);

/// It has no text of its own, so give it an `.accessibleName`.
View MinimalToggle(Bound<bool> isOn);

} // namespace tavelin
