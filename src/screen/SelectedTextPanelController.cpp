/*
 * Shows one model at a time in a window that is created at the first presentation and then reused.
 * present closes whatever is open, binds the model's callbacks, measures the content and places
 * the window; close undoes this and keeps the hidden window. Drags and resizes reach the
 * controller through the model's callbacks and work from the frame noted at the press. A model is
 * held only while the panel is open, and the window exists whenever a model does. When the panel
 * had the keyboard, the completion of close waits for the focus to move back.
 */
#include "screen/SelectedTextPanelController.h"

#include "screen/SelectedTextPanelModel.h"
#include "screen/SelectedTextPanelView.h"
#include "uikit/FloatingWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace tavelin {
namespace {

constexpr double standardWidthFactor = 1.2;
constexpr double tallestStandardPanel = 480;
constexpr QSize smallestPanel{240, 120};
constexpr QSize largestPanel{900, 900};
constexpr QSize roomAroundCanvas{32, 104};
constexpr QSize smallestCanvas{176, 80};

constexpr Seconds focusCheckInterval = 30ms;
constexpr Seconds longestFocusWait = 1s;

class PanelWindow final : public FloatingWindow {
public:
    explicit PanelWindow(Callback<> onEscape)
        : FloatingWindow(Kind::typingOnDemand)
        , m_onEscape(std::move(onEscape))
    {
        // A window manager would activate it at any click, and keep it below a full-screen application.
        setWindowFlag(Qt::X11BypassWindowManagerHint);
    }

private:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            notify(m_onEscape);
        else
            FloatingWindow::keyPressEvent(event);
    }

    Callback<> m_onEscape;
};

// A point that lies on no screen falls back to the screen area under the pointer.
QRect visibleFrameAt(QPointF point)
{
    const QScreen* screen = QGuiApplication::screenAt(point.toPoint());
    return screen ? screen->availableGeometry() : FloatingWindow::availableAreaUnderPointer();
}

} // namespace

SelectedTextPanelController::SelectedTextPanelController(Scheduler& scheduler, const DesktopPlatform& desktop)
    : m_scheduler(scheduler)
    , m_desktop(desktop)
{
}

// Defined here because the header only declares ViewHost, and the unique_ptr needs the complete
// type to delete it.
SelectedTextPanelController::~SelectedTextPanelController() = default;

QWidget* SelectedTextPanelController::window() const
{
    return m_panel.get();
}

void SelectedTextPanelController::present(std::shared_ptr<SelectedTextPanelModel> model, const PanelAnchor& anchor)
{
    // Ends the earlier presentation before the new model is stored. The parameter holds its own
    // share, so even the model now on show can be presented again.
    close();
    if (!m_panel)
        m_panel = std::make_unique<PanelWindow>([this] { close(); });
    m_model = std::move(model);
    bindPanelCallbacks();

    const QSize size = contentSize();
    // The view refers to the model by reference, so it is given a share to keep the model alive.
    m_panel->setContent(SelectedTextPanelView(*m_model).keeping(m_model));
    m_panel->setAccessibleName(m_model->modeTitle());
    m_panel->setGeometry({panelOrigin(anchor, size, visibleFrameAt(anchorPoint(anchor))).toPoint(), size});
    m_panel->show();
    // Needs no guard, because close cancels the watch before it drops the model.
    m_clickWatch = m_desktop.outsideClicks.watch([this](QPoint position) {
        if (!m_panel->geometry().contains(position))
            close();
    });
}

void SelectedTextPanelController::bindPanelCallbacks()
{
    // Every callback is guarded by the presentation, because the model is shared and can outlive
    // it. Once close revokes the guard, a late call from an old model no longer reaches the panel.
    const auto notePress = m_presentation.guard([this] { m_frameAtPress = m_panel->geometry(); });
    const auto noteRelease = m_presentation.guard([this] { m_frameAtPress.reset(); });
    m_model->onClose = m_presentation.guard([this] { close(); });
    m_model->onRequestSizeRefresh = m_presentation.guard([this] { refitToContent(); });
    m_model->onDragBegin = m_model->onResizeBegin = notePress;
    m_model->onDragEnd = m_model->onResizeEnd = noteRelease;
    m_model->onDragChange = m_presentation.guard([this](QPoint translation) {
        if (m_frameAtPress)
            m_panel->move(m_frameAtPress->topLeft() + translation);
    });
    m_model->onResizeChange = m_presentation.guard([this](QPoint translation) { resizeBy(translation); });
}

QSize SelectedTextPanelController::contentSize() const
{
    const bool isScreenshot = m_model->style() == SelectedTextPanelStyle::screenshotInPlace;
    // A standard panel for a translation is 400 * 1.2 = 480 wide, for the other modes 504.
    const double width = m_model->preferredPanelWidth() * (isScreenshot ? 1 : standardWidthFactor);
    const double tallest = isScreenshot
        ? std::clamp(m_model->displayedScreenshotCanvasSize().height() + 132, 211.2, 721.6)
        : tallestStandardPanel;
    // The height comes from a separate copy of the view, laid out at the fixed width, so the
    // visible content is left alone.
    const ViewHost measuringCopy(SelectedTextPanelView(*m_model, PanelRendering::measuring));
    const double height = measuringCopy.fittingSize({width, natural}).height();
    return QSizeF(width, std::clamp<double>(height, smallestPanel.height(), tallest)).toSize();
}

void SelectedTextPanelController::refitToContent()
{
    if (!m_model || m_userHasAdjustedSize)
        return;
    const QRect frame(m_panel->pos(), contentSize());
    const QRect visibleFrame = visibleFrameAt(m_panel->geometry().center());
    m_panel->setGeometry({refittedPanelOrigin(frame, visibleFrame).toPoint(), frame.size()});
}

void SelectedTextPanelController::resizeBy(QPoint translation)
{
    if (!m_frameAtPress)
        return;
    // The translation counts from the press, so it is added to the size at the press and not to
    // the current one. From 480 by 300, a move of (-300, 40) gives 180 by 340, which is widened to
    // 240 by 340. The canvas then becomes 208 by 236.
    const QSize size = (m_frameAtPress->size() + QSize(translation.x(), translation.y()))
                           .expandedTo(smallestPanel)
                           .boundedTo(largestPanel);
    m_panel->resize(size);
    if (m_model->style() == SelectedTextPanelStyle::screenshotInPlace)
        m_model->resizedScreenshotCanvasSize.set((size - roomAroundCanvas).expandedTo(smallestCanvas));
    m_userHasAdjustedSize = true;
}

bool SelectedTextPanelController::hasKeyboard() const
{
    return m_model && m_panel->isActiveWindow();
}

void SelectedTextPanelController::releaseKeyboard()
{
    if (!hasKeyboard())
        return;
    // Only the window manager knows whose it was, and it steps in when the focused window disappears.
    m_panel->hide();
    m_panel->show();
}

void SelectedTextPanelController::close(Callback<> completion)
{
    // Must be read first: hiding the window and dropping the model both make hasKeyboard false.
    const bool hadKeyboard = hasKeyboard();
    if (m_model) {
        m_presentation.revoke();
        m_clickWatch.cancel();
        m_frameAtPress.reset();
        m_userHasAdjustedSize = false;
        m_panel->hide();
        m_panel->setContent({});
        m_model.reset();
    }
    if (completion && hadKeyboard)
        awaitFocusReturn(m_scheduler.now() + longestFocusWait, std::move(completion));
    else if (completion)
        m_scheduler.post(m_lifetime.guard(std::move(completion)));
}

/// The window manager hands the focus back a moment after the panel is gone; a key pressed sooner would be lost.
void SelectedTextPanelController::awaitFocusReturn(Date deadline, Callback<> completion)
{
    const auto check = [this, deadline, completion = std::move(completion)] {
        const bool isBack = !m_panel->isActiveWindow() && m_desktop.workspace.frontmostApplication();
        // After the deadline the completion runs even if no application has come to the front, so
        // it is late at worst.
        if (isBack || m_scheduler.now() >= deadline)
            completion();
        else
            awaitFocusReturn(deadline, completion);
    };
    // Guarded by the controller's lifetime, because close has already revoked the presentation,
    // and a new present must not cancel the wait.
    m_scheduler.after(focusCheckInterval, m_lifetime.guard(check)).detach();
}

} // namespace tavelin
