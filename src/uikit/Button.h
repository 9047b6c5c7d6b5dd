// The plain button that every button of the interface is made from: any label, and no look of its own.
#pragma once

#include "uikit/View.h"

namespace tavelin {

/// What a label may follow. Capture it by value.
struct ButtonState {
    ViewState<bool> hovering;
    ViewState<bool> pressed;
    ViewState<bool> enabled{true};
};

struct ButtonOptions {
    /// Of the area that takes clicks, and of the ring that shows the keyboard focus.
    double radius = 0;
    double pressedOpacity = 0.72;
    double disabledOpacity = 0.45;
};

/// Works by mouse, Space and Return. Its accessible name is the text of the label unless `.accessibleName` gives
/// one. The action may destroy the button.
View Button(const View& label, Callback<> action, ButtonOptions options = {});
View Button(const std::function<View(ButtonState)>& label, Callback<> action, ButtonOptions options = {});

} // namespace tavelin
