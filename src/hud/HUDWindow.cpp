/*
 * Shows a view in a passive window sized to fit it and takes it away with a short fade. `present`
 * ends a running fade before it sets new content, and a completed fade leads to `takeDown`, which
 * hides the window and drops the view.
 */
#include "hud/HUDWindow.h"

#include "uikit/Dynamic.h"

namespace tavelin {
namespace {

constexpr int fadeMilliseconds = 160;
/// Room for the shadow.
constexpr Insets margins{.top = 12, .leading = 18, .bottom = 24, .trailing = 18};
constexpr int gapToScreenEdge = 4;

} // namespace

HUDWindow::HUDWindow(int lift)
    : FloatingWindow(Kind::passive)
    , m_lift(lift)
{
    setWindowTitle("Tavelin");
    onContentChanged = [this] { fitToContent(); };
    m_fade.setDuration(fadeMilliseconds);
    m_fade.setKeyValues({{0, 1.0}, {1, 0.0}});
    connect(&m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_opacity.set(value.toDouble()); });
    connect(&m_fade, &QVariantAnimation::finished, this, &HUDWindow::takeDown);
}

void HUDWindow::present(ViewBuilder build)
{
    // Stopped midway, the animation does not emit `finished`, so `takeDown` cannot clear the new
    // view.
    m_fade.stop();
    m_opacity.set(1);
    m_screenArea = availableAreaUnderPointer();
    setContent(Dynamic(std::move(build)).fixedSize().padding(margins).opacity(m_opacity));
    layOut();
    // A window that no window manager handles comes up in front, but others may have come up since.
    if (isVisible())
        raise();
    else
        show();
}

void HUDWindow::fadeOut()
{
    // A second call during a fade lets it run on.
    if (!isVisible() || !isComposited())
        takeDown();
    else if (m_fade.state() != QAbstractAnimation::Running)
        m_fade.start();
}

void HUDWindow::fitToContent()
{
    const QSize size = fittingSize();
    if (size.isEmpty())
        return;
    // In an area of 1920 by 1040 at the origin, a 400 by 80 window lifted by 84 lands at x 760, y
    // 872.
    const int left = m_screenArea.left() + (m_screenArea.width() - size.width()) / 2;
    const int bottom = m_screenArea.top() + m_screenArea.height() - gapToScreenEdge - m_lift;
    setGeometry({{left, bottom - size.height()}, size});
}

void HUDWindow::takeDown()
{
    hide();
    setContent({});
}

} // namespace tavelin
