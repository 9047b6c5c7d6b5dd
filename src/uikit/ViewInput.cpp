// The modifiers of `View` that deal with the pointer, the keyboard, assistive tools and the view's own life.
#include "uikit/Node.h"
#include "uikit/OrvelDropdown.h"
#include "uikit/View.h"
#include "uikit/ViewHost.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextDocument>

namespace tavelin {
namespace {

// Null unless the event is of this type and from the left button. Qt sends a double click in place
// of the second press, so that counts as a press too; otherwise every other quick click would go
// unheard.
const QMouseEvent* leftButtonEvent(QEvent& event, QEvent::Type type)
{
    const bool isSecondPress = type == QEvent::MouseButtonPress && event.type() == QEvent::MouseButtonDblClick;
    if (event.type() != type && !isSecondPress)
        return nullptr;
    const auto& mouse = static_cast<QMouseEvent&>(event);
    return mouse.button() == Qt::LeftButton ? &mouse : nullptr;
}

// Gives 0 for anything but a key press, which matches none of the keys that handlingKeys() is
// asked for.
int pressedKey(QEvent& event)
{
    return event.type() == QEvent::KeyPress ? static_cast<QKeyEvent&>(event).key() : 0;
}

/// A wrapper with a widget, which hears what the widgets inside it leave unhandled.
class AreaWrapper : public Wrapper {
public:
    explicit AreaWrapper(std::shared_ptr<Node> content)
        : Wrapper(std::move(content))
    {
        attach(new QWidget);
    }
};

// Turns the showing and hiding of its own widget into paired calls. Since m_isShown drops repeats,
// the two handlers take turns, beginning with the one for appearing.
class PresenceWrapper final : public AreaWrapper {
public:
    PresenceWrapper(std::shared_ptr<Node> content, Callback<> onAppear, Callback<> onDisappear)
        : AreaWrapper(std::move(content))
        , m_onAppear(std::move(onAppear))
        , m_onDisappear(std::move(onDisappear))
    {
        intercept([this](QEvent& event) {
            // Spontaneous events come from the window system, for instance when the window is
            // minimised, and do not count as appearing or leaving.
            if (!event.spontaneous() && (event.type() == QEvent::Show || event.type() == QEvent::Hide))
                setShown(event.type() == QEvent::Show);
            return false;
        });
    }

    // A view destroyed while on screen still reports that it left; one that was never shown
    // reports nothing.
    ~PresenceWrapper() override { setShown(false); }

private:
    void setShown(bool shown)
    {
        if (std::exchange(m_isShown, shown) != shown)
            untracked([&] { notify(shown ? m_onAppear : m_onDisappear); });
    }

    Callback<> m_onAppear;
    Callback<> m_onDisappear;
    bool m_isShown = false;
};

/// A base of its own, so that the object is released after the nodes that use it.
struct Kept {
    std::shared_ptr<void> object;
};

// Bases are destroyed in the reverse of their order here, so Kept has to stay before Wrapper for
// the object to outlast the content.
class KeepingWrapper final : Kept, public Wrapper {
public:
    KeepingWrapper(std::shared_ptr<Node> content, std::shared_ptr<void> kept)
        : Kept{std::move(kept)}
        , Wrapper(std::move(content))
    {
    }
};

// The binding only records that focus is wanted; didLayOut() gives it, once the controls inside
// have been laid out.
class FocusWrapper final : public AreaWrapper {
public:
    FocusWrapper(std::shared_ptr<Node> content, const Prop<bool>& wantsFocus)
        : AreaWrapper(std::move(content))
    {
        wantsFocus.bind(this, [this](bool wanted) {
            // Due when the flag turns true, and still due if true comes again before the layout.
            // After the layout, another true gives true && (false || false), so the focus is not
            // taken from the user a second time. A false cancels what was due.
            m_isDue = wanted && (m_isDue || !m_wasWanted);
            m_wasWanted = wanted;
            invalidate();
        });
    }

private:
    void didLayOut() override
    {
        // The request is used up even when there is no control to take it: one that turns up later
        // gets no focus until the flag has gone to false and back to true.
        if (!std::exchange(m_isDue, false))
            return;
        if (const QWidgetList controls = focusableWidgets(*widget()); !controls.isEmpty())
            controls.first()->setFocus();
    }

    bool m_wasWanted = false;
    bool m_isDue = false;
};

/// The widget that stands for the node or for what it modifies: a control, rather than an area around it.
QWidget* principalWidget(const Node* node)
{
    QWidget* outermost = nullptr;
    for (; node; node = node->content()) {
        // Going inwards, the first widget that accepts focus wins. A plain area around a field is
        // therefore passed over, and counts only if nothing inside accepts focus.
        if (node->widget() && node->widget()->focusPolicy() != Qt::NoFocus)
            return node->widget();
        if (!outermost)
            outermost = node->widget();
    }
    return outermost;
}

View inArea(const View& view)
{
    return View(std::make_shared<AreaWrapper>(view.singleNode()));
}

View handlingKeys(const View& view, QList<int> keys, Callback<> handler)
{
    View area = inArea(view);
    area.node()->intercept([keys = std::move(keys), handler = std::move(handler)](QEvent& event) {
        // Returning false lets the key travel on to the parent widgets. With nested areas for the
        // same key, the innermost one takes it and the outer ones do not hear it.
        if (!keys.contains(pressedKey(event)))
            return false;
        event.accept();
        notify(handler);
        return true;
    });
    return area;
}

} // namespace

QObject* View::owner() const
{
    return m_node.get();
}

View View::withWidget() const
{
    // A widget that is transparent for the mouse gets no hover, tooltip or context menu events, so
    // it needs an area around it. Otherwise the same node is used and no widget is added.
    const QWidget* widget = m_node->widget();
    return widget && !widget->testAttribute(Qt::WA_TransparentForMouseEvents) ? *this : inArea(*this);
}

View View::disabled(Prop<bool> isDisabled) const
{
    // A new area each time, even if there is a widget already: with `.disabled(a).disabled(b)`
    // each flag has its own widget, and the content is disabled while either is true. On a shared
    // widget the last change would win.
    View area = inArea(*this);
    isDisabled.bind(area.owner(), [widget = area.m_node->widget()](bool value) { widget->setDisabled(value); });
    return area;
}

View View::tooltip(Prop<QString> text) const
{
    View area = withWidget();
    text.bind(area.owner(), [widget = area.m_node->widget()](const QString& value) {
        // Qt guesses whether a tooltip is rich text. Text that looks like markup is escaped first,
        // so that it shows as it was written.
        widget->setToolTip(Qt::mightBeRichText(value) ? Qt::convertFromPlainText(value, Qt::WhiteSpaceNormal) : value);
    });
    return area;
}

View View::accessibleName(Prop<QString> name) const
{
    // The widget is looked up again below on the resulting view, because the area may just have
    // been added.
    View view = principalWidget(m_node.get()) ? *this : inArea(*this);
    name.bind(view.owner(), [widget = principalWidget(view.m_node.get())](const QString& value) {
        widget->setAccessibleName(value);
    });
    return view;
}

View View::named(const QString& name) const
{
    View area = withWidget();
    area.m_node->widget()->setObjectName(name);
    return area;
}

View View::onHover(Callback<bool> handler) const
{
    View area = withWidget();
    area.m_node->intercept([handler = std::move(handler)](QEvent& event) {
        if (event.type() == QEvent::Enter || event.type() == QEvent::Leave)
            notify(handler, event.type() == QEvent::Enter);
        return false;
    });
    return area;
}

View View::onTap(Callback<> handler) const
{
    View area = inArea(*this);
    area.m_node->intercept([widget = area.m_node->widget(), handler = std::move(handler)](QEvent& event) {
        const QMouseEvent* release = leftButtonEvent(event, QEvent::MouseButtonRelease);
        // The press is taken as well, since Qt sends the release to the widget that accepted the
        // press. While the area is disabled both pass through.
        if (!widget->isEnabled() || (!release && !leftButtonEvent(event, QEvent::MouseButtonPress)))
            return false;
        event.accept();
        // Letting go outside the area is taken without a tap, so a press can be called off by
        // moving away.
        if (release && widget->rect().contains(release->pos()))
            notify(handler);
        return true;
    });
    return area;
}

View View::onDrag(DragHandlers handlers) const
{
    // Held through a pointer, because the lambda's own captures are const and the state must last
    // from one event to the next.
    struct Drag {
        std::optional<QPoint> start;
        bool isActive = false;
    };
    View area = inArea(*this);
    area.m_node->intercept([handlers = std::move(handlers), drag = std::make_shared<Drag>()](QEvent& event) {
        const QMouseEvent* press = leftButtonEvent(event, QEvent::MouseButtonPress);
        // A new press starts afresh: isActive goes back to false, whatever became of the drag
        // before.
        if (press)
            *drag = {press->globalPosition().toPoint()};
        if (!drag->start)
            return false;
        // The press counts as a move of length 0, so with a minimumDistance of 0 the drag begins
        // at once and reports (0, 0). The distance is |x| + |y|: a move of (3, -4) counts as 7 and
        // begins a drag with a minimum of 5.
        if (press || event.type() == QEvent::MouseMove) {
            const QPoint translation = static_cast<QMouseEvent&>(event).globalPosition().toPoint() - *drag->start;
            if (!drag->isActive && translation.manhattanLength() >= handlers.minimumDistance) {
                drag->isActive = true;
                notify(handlers.onBegin);
            }
            if (drag->isActive)
                notify(handlers.onChange, translation);
        } else if (!leftButtonEvent(event, QEvent::MouseButtonRelease)) {
            return false;
        } else if (std::exchange(*drag, {}).isActive) {
            // The state is already cleared when this is called. A release before the minimum
            // distance was reached only clears it, without onEnd.
            notify(handlers.onEnd);
        }
        event.accept();
        return true;
    });
    return area;
}

View View::onSubmit(Callback<> handler) const
{
    // Qt reports the Enter key of the number pad apart from Return, so both are listed.
    return handlingKeys(*this, {Qt::Key_Return, Qt::Key_Enter}, std::move(handler));
}

View View::onEscape(Callback<> handler) const
{
    return handlingKeys(*this, {Qt::Key_Escape}, std::move(handler));
}

View View::contextMenu(std::function<std::vector<OrvelMenuItem>()> buildItems) const
{
    View area = withWidget();
    area.m_node->intercept([widget = area.m_node->widget(), buildItems = std::move(buildItems)](QEvent& event) {
        if (event.type() != QEvent::ContextMenu)
            return false;
        // The items are built anew at each opening, so they show the state of that moment.
        event.accept();
        OrvelDropdown::showAt(buildItems(), *widget, static_cast<QContextMenuEvent&>(event).globalPos());
        return true;
    });
    return area;
}

View View::focused(Prop<bool> wantsFocus) const
{
    return View(std::make_shared<FocusWrapper>(singleNode(), wantsFocus));
}

View View::onAppear(Callback<> handler) const
{
    // The other handler stays empty. Chaining onAppear and onDisappear gives two areas, each
    // keeping track for itself.
    return View(std::make_shared<PresenceWrapper>(singleNode(), std::move(handler), nullptr));
}

View View::onDisappear(Callback<> handler) const
{
    return View(std::make_shared<PresenceWrapper>(singleNode(), nullptr, std::move(handler)));
}

View View::keeping(std::shared_ptr<void> object) const
{
    return View(std::make_shared<KeepingWrapper>(singleNode(), std::move(object)));
}

} // namespace tavelin
