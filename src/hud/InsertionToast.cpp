/*
 * Shows a pill in its own lifted window and fades it after one second, through a scheduled task.
 * The kept text is cleared as soon as the fade begins.
 */
#include "hud/InsertionToast.h"

#include "hud/HUDWindow.h"
#include "uikit/Builder.h"

namespace tavelin {
namespace {

constexpr Seconds displayTime = 1s;
/// Clear of the recording capsule and its caption.
constexpr int lift = 84;

} // namespace

InsertionToast::InsertionToast(Scheduler& scheduler)
    : m_scheduler(scheduler)
    , m_window(std::make_unique<HUDWindow>(lift))
{
}

InsertionToast::~InsertionToast() = default;

void InsertionToast::show(const QString& text, const QString& symbolName, const QColor& background)
{
    using namespace DesignTokens;
    m_text = text;
    // Captures copies, because the builder can run again after `show` has returned.
    m_window->present([=] {
        const Row label{6, Symbol(symbolName, {12, QFont::Bold}, onInk), Text(text, button, onInk).lineLimit(1)};
        return label.padding({.leading = 13, .trailing = 16})
            .height(32)
            .background(background, capsuleRadius)
            .shadow(capsuleRadius);
    });
    m_pendingHide = m_scheduler.after(displayTime, [this] {
        m_text.clear();
        m_window->fadeOut();
    });
}

void InsertionToast::hide()
{
    m_pendingHide.cancel();
    m_text.clear();
    // This may only start a fade; the next line removes the window at once, and `takeDown` still
    // drops the view later.
    m_window->fadeOut();
    m_window->hide();
}

QWidget& InsertionToast::window()
{
    return *m_window;
}

} // namespace tavelin
