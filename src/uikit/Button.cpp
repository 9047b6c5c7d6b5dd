/*
 * Joins a label, which the host paints, with a QAbstractButton that paints nothing and takes the
 * input. The button area writes hovering, pressing and enabling into a shared ButtonState, and the
 * label's closures follow that state. The node around the label runs the action on a click, names
 * the area after the label's text and draws the focus ring.
 */
#include "uikit/Button.h"

#include "model/DesignTokens.h"
#include "uikit/Node.h"
#include "uikit/Painting.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>

namespace tavelin {
namespace {

/// The input side of a button. The host paints the label.
class ButtonArea final : public QAbstractButton {
public:
    ButtonArea(ButtonState state, double radius)
        : m_state(std::move(state))
        , m_radius(radius)
    {
        // Tab reaches the button but a click does not focus it, so a text field keeps the keyboard
        // while the button is used by mouse.
        setFocusPolicy(Qt::TabFocus);
        connect(this, &QAbstractButton::pressed, this, [this] { m_state.pressed.set(true); });
        connect(this, &QAbstractButton::released, this, [this] { m_state.pressed.set(false); });
    }

    bool showsFocus() const { return m_showsFocus; }

private:
    void paintEvent(QPaintEvent*) override {}
    bool hitButton(const QPoint& point) const override
    {
        // Adding a half tests the centre of the pixel instead of its corner: (0, 0) is tried as
        // (0.5, 0.5). Clicks outside the rounded corners do not count.
        return roundedPath(rect(), m_radius).contains(QPointF(point) + QPointF(0.5, 0.5));
    }

    // A checked state only mirrors a model, which the action changes.
    void nextCheckState() override {}

    void keyPressEvent(QKeyEvent* event) override
    {
        // A click comes on the key press, not on the release. An ignored key goes on to the parent
        // widget, while the repeats of a held key are swallowed, so holding it clicks once.
        const bool activates =
            event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
        // A window hands its focus to the first control unasked; nothing shows that, so no key should act on it.
        if (!activates || m_hasFocusUnasked)
            event->ignore();
        else if (!event->isAutoRepeat())
            click();
    }

    bool event(QEvent* event) override
    {
        // Hiding counts as leaving, so that a button hidden under the pointer does not come back
        // highlighted.
        switch (event->type()) {
        case QEvent::Enter: m_state.hovering.set(true); break;
        case QEvent::Leave:
        case QEvent::Hide: m_state.hovering.set(false); break;
        case QEvent::EnabledChange: m_state.enabled.set(isEnabled()); break;
        case QEvent::FocusIn: noteFocus(static_cast<QFocusEvent*>(event)->reason()); break;
        // When the whole window loses the focus, this is still its focus widget and the mark
        // stays, so the ring returns with the window. Moving the focus to another control clears
        // it.
        case QEvent::FocusOut: m_showsFocus = m_showsFocus && window()->focusWidget() == this; break;
        default: break;
        }
        return QAbstractButton::event(event);
    }

    void noteFocus(Qt::FocusReason reason)
    {
        // Tab in either direction turns the mark on. When a window is activated, a button that had
        // the mark keeps it and still obeys keys; one without it is noted as focused unasked.
        m_showsFocus = m_showsFocus || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        m_hasFocusUnasked = !m_showsFocus && reason == Qt::ActiveWindowFocusReason;
    }

    ButtonState m_state;
    double m_radius;
    bool m_showsFocus = false;
    bool m_hasFocusUnasked = false;
};

class ButtonNode final : public Wrapper {
public:
    ButtonNode(std::shared_ptr<Node> label, const ButtonState& state, double radius, Callback<> action)
        : Wrapper(std::move(label))
        , m_button(new ButtonArea(state, radius))
        , m_radius(radius)
    {
        attach(m_button);
        connect(m_button, &QAbstractButton::clicked, this, [action = std::move(action)] { notify(action); });
        // The focus belongs to the area, but this node draws the ring, so it has to repaint when
        // the focus changes.
        intercept([this](QEvent& event) {
            if (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut)
                repaint();
            return false;
        });
    }

private:
    void didLayOut() override
    {
        QStringList words;
        for (const QLabel* label : m_button->findChildren<QLabel*>()) {
            // isHidden looks at the label itself and not at its parents, so the name is also right
            // before the window is shown.
            if (!label->isHidden())
                words.append(label->text());
        }
        const QString name = words.join(u' ');
        // The name is replaced only while it is still the one written here last. A name set from
        // outside differs from m_name and is kept.
        if (name != m_name && m_button->accessibleName() == m_name)
            m_button->setAccessibleName(m_name = name);
    }

    void draw(QPainter& painter) override
    {
        Wrapper::draw(painter);
        if (!m_button->hasFocus() || !m_button->showsFocus())
            return;
        constexpr double reach = 3;
        // The ring's radius grows with its distance, so its curve stays parallel to the button's:
        // a radius of 8 gives 11, and a radius of 0 counts as 2 and gives 5.
        strokeRounded(painter, snapped(painter, frame()).adjusted(-reach, -reach, reach, reach),
                      std::max(m_radius, 2.0) + reach, withOpacity(DesignTokens::accent, 0.5), 2);
    }

    ButtonArea* m_button;
    double m_radius;
    QString m_name;
};

} // namespace

View Button(const View& label, Callback<> action, ButtonOptions options)
{
    return Button([&](const ButtonState&) { return label; }, std::move(action), options);
}

View Button(const std::function<View(ButtonState)>& label, Callback<> action, ButtonOptions options)
{
    // One state serves the label, the opacity below and the button area, which is how input
    // reaches the looks.
    const ButtonState state;
    const View dimmed = label(state).opacity([=] {
        // Disabled is asked first, so it wins over pressed.
        if (!state.enabled())
            return options.disabledOpacity;
        return state.pressed() ? options.pressedOpacity : 1;
    });
    return View(std::make_shared<ButtonNode>(dimmed.node(), state, options.radius, std::move(action)));
}

} // namespace tavelin
