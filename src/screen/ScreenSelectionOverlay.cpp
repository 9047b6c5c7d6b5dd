/*
 * One view covers each screen, and a commit or cancel in any of them closes them all and reports a
 * single result.
 */
#include "screen/ScreenSelectionOverlay.h"

#include "screen/SelectionView.h"

namespace tavelin {

// Both are defined here because destroying the views needs the complete SelectionView, which the
// header only declares.
ScreenSelectionOverlay::ScreenSelectionOverlay() = default;
ScreenSelectionOverlay::~ScreenSelectionOverlay() = default;

void ScreenSelectionOverlay::begin(const std::vector<CapturedScreen>& screens, Completion completion)
{
    if (isShowing() || screens.empty())
        return;
    m_completion = std::move(completion);
    for (const CapturedScreen& screen : screens) {
        auto view = std::make_unique<SelectionView>(screen);
        // The view reports a rectangle relative to its screen, hence the shift. The screen is
        // captured by value, since the caller's vector may be gone by then.
        view->onCommit = m_request.guard([this, screen](const QRectF& selection) {
            finish(ScreenSelection{selection.translated(screen.frame.topLeft()), screen});
        });
        view->onCancel = m_request.guard([this] { finish(std::nullopt); });
        view->show();
        m_windows.push_back(std::move(view));
    }
    m_windows.front()->takeKeyboard();
}

void ScreenSelectionOverlay::finish(std::optional<ScreenSelection> selection)
{
    m_request.revoke();
    for (std::unique_ptr<SelectionView>& window : std::exchange(m_windows, {})) {
        window->hide();
        window.release()->deleteLater(); // One of them is still handling its event.
    }
    // The windows and the completion are both cleared before the call, so the callee may begin a
    // new selection at once.
    notify(std::exchange(m_completion, nullptr), std::move(selection));
}

} // namespace tavelin
