// The modifiers of `View` that put a modal card over its window.
#include "uikit/AlertText.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Node.h"
#include "uikit/ViewHost.h"

#include <QKeyEvent>

namespace tavelin {
namespace {

constexpr double cardRadius = 14;

/// Covers the window, and keeps the pointer and the keyboard from what is beneath. Escape dismisses it, and so does
/// closing the window: a window that is kept comes back without it.
class SheetHost final : public ViewHost {
public:
    // The modifiers nest from the inside out: the card with its border and shadow, 16 of padding,
    // then a fill whose translucent black dims the rest of the window.
    SheetHost(const View& content, QWidget& window, Callback<> dismiss)
        : ViewHost(content.background(DesignTokens::surface)
                       .clipped(cardRadius)
                       .border(DesignTokens::border, cardRadius)
                       .shadow(cardRadius, {QColor(0, 0, 0, 50), 28, 12})
                       .padding(16)
                       .fill()
                       .background(QColor(0, 0, 0, 56)),
                   &window)
        , m_dismiss(std::move(dismiss))
        , m_focusBefore(window.focusWidget())
    {
        setObjectName("sheet");
        setAttribute(Qt::WA_NoMousePropagation);
        setFocusPolicy(Qt::ClickFocus);
        setGeometry(window.rect());
        // The window's events drive the geometry, the stacking and the dismissal in eventFilter.
        // Qt drops the filter by itself when this object is destroyed.
        window.installEventFilter(this);
        setFocus();
        show();
    }

    /// Later, because one of its own buttons may be the cause.
    void takeDown()
    {
        // Focus returns to the widget that had it before the sheet opened. If there was none, or
        // it has since been destroyed, the window's focus is cleared so that the hidden sheet
        // keeps no keyboard input.
        if (m_focusBefore)
            m_focusBefore->setFocus();
        else if (QWidget* focused = window()->focusWidget())
            focused->clearFocus();
        setContent({});
        hide();
        deleteLater();
    }

private:
    bool isFocusScope() const override { return true; }

    // A new sibling would lie above the sheet, hence the raise. It is queued because ChildAdded
    // arrives while the child may still be under construction.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::Close)
            notify(m_dismiss);
        else if (event->type() == QEvent::ChildAdded)
            QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        return false;
    }

    // The base handler is not called, so other keys stay accepted and do not travel on to the
    // parent widget.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            notify(m_dismiss);
    }

    Callback<> m_dismiss;
    QPointer<QWidget> m_focusBefore;
};

class SheetWrapper final : public Wrapper {
public:
    // m_dismiss only writes false to the binding; the sheet itself goes once the callback below
    // receives that false.
    SheetWrapper(std::shared_ptr<Node> content, Bound<bool> isPresented, ViewBuilder build)
        : Wrapper(std::move(content))
        , m_dismiss([set = isPresented.set] { notify(set, false); })
        , m_build(std::move(build))
    {
        isPresented.get.bind(this, [this](bool wanted) {
            m_isWanted = wanted;
            if (wanted)
                invalidate();
            else
                takeDown();
        });
    }

    ~SheetWrapper() override { takeDown(); }

private:
    // Only now is the window known.
    void didLayOut() override
    {
        // Layout can happen many times while the sheet is up, and the m_sheet check keeps it to
        // one. m_build runs afresh for each new sheet.
        if (m_isWanted && !m_sheet)
            m_sheet = new SheetHost(m_build(), *host()->window(), m_dismiss);
    }

    void takeDown()
    {
        // The pointer is cleared first, so a second call does nothing and a new sheet can be made
        // while the old one still waits for its deletion.
        if (SheetHost* sheet = std::exchange(m_sheet, nullptr))
            sheet->takeDown();
    }

    Callback<> m_dismiss;
    ViewBuilder m_build;
    bool m_isWanted = false;
    // Becomes null by itself if the window, the sheet's parent, is destroyed first.
    QPointer<SheetHost> m_sheet;
};

View confirmationCard(const Confirmation& question, const Callback<const bool&>& setPresented)
{
    const auto cancel = [=] { setPresented(false); };
    // False is written before the action runs, so an action that presents something through the
    // same binding is not undone.
    const auto confirm = [=, action = question.onConfirm] {
        cancel();
        notify(action);
    };
    const PillButtonKind kind = question.isDestructive ? PillButtonKind::danger : PillButtonKind::primary;
    const View buttons = Column{
        8,
        PillButton({.title = question.confirmLabel, .kind = kind, .fullWidth = true, .action = confirm}),
        PillButton(
            {.title = question.cancelLabel, .kind = PillButtonKind::secondary, .fullWidth = true, .action = cancel}),
    };
    return Column{20, AlertText(question.title, question.message), buttons}.padding({24, 20, 20, 20}).width(300);
}

} // namespace

View View::sheet(Bound<bool> isPresented, ViewBuilder build) const
{
    return View(std::make_shared<SheetWrapper>(singleNode(), std::move(isPresented), std::move(build)));
}

View View::confirmation(Bound<bool> isPresented, Confirmation confirmation) const
{
    return sheet(isPresented, [confirmation, set = isPresented.set] { return confirmationCard(confirmation, set); });
}

} // namespace tavelin
