// Lets the user drag a rectangle over any screen. Each screen is covered with its own frozen, dimmed picture; the
// window manager is bypassed, so the user's application stays the active one.
#pragma once

#include "base/Callback.h"
#include "platform/ScreenCapture.h"

#include <memory>
#include <optional>

namespace tavelin {

class SelectionView;

struct ScreenSelection {
    QRectF region; ///< In desktop coordinates.
    CapturedScreen screen;
};

class ScreenSelectionOverlay {
public:
    /// Gets nothing when the user cancels.
    using Completion = Callback<std::optional<ScreenSelection>>;

    ScreenSelectionOverlay();
    ~ScreenSelectionOverlay();

    /// The completion is called once. While the overlay is showing, or without screens, it is never called.
    void begin(const std::vector<CapturedScreen>& screens, Completion completion);

    bool isShowing() const { return !m_windows.empty(); }

private:
    void finish(std::optional<ScreenSelection> selection);

    std::vector<std::unique_ptr<SelectionView>> m_windows;
    Completion m_completion;
    Lifetime m_request;
};

} // namespace tavelin
