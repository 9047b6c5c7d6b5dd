/*
 * Builds a pop-up list, hangs it below or above a rectangle of the screen and closes it again.
 * Opening first closes the list that is up, then makes a new panel whose parent is the opener.
 * Escape, a press outside, a picked row and dismiss() all end in hide(), which reports the
 * dismissal and schedules the panel's deletion. No pointer to the panel is kept; the open one is
 * looked up through Qt's active popup. The window is larger than the visible card by `margin` on
 * each side, so geometry is converted between the two.
 */
#include "uikit/OrvelDropdown.h"

#include "uikit/Builder.h"
#include "uikit/FloatingWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace tavelin::OrvelDropdown {
namespace {

using namespace DesignTokens;

constexpr int margin = 16;
constexpr int gapToAnchor = 6;
constexpr int narrowestList = 180;
constexpr int narrowestContextMenu = 140;
constexpr double rowRadius = 7;

View separator()
{
    return Rectangle(divider).height(1).padding(4);
}

View rowLabel(const OrvelMenuItem& item, const ButtonState& state)
{
    const auto fill = [isSelected = item.isSelected, hovering = state.hovering] {
        if (isSelected)
            return withOpacity(accent, hovering() ? 0.15 : 0.1);
        return inkTint(hovering() ? 0.05 : 0);
    };
    const Text title(item.title, {13, item.isSelected ? QFont::Medium : QFont::Normal},
                     item.isDestructive ? danger : textPrimary);
    // Rows without a mark keep an invisible one in the same 12 by 12 frame, so selection does not
    // change the layout.
    const View mark = item.isSelected ? Symbol("checkmark", {10, QFont::DemiBold}, accent) : Rectangle(Qt::transparent);
    return Row{10, title.lineLimit(1), Spacer(12), mark.frame(12, 12)}
        .padding({7, 11, 7, 9})
        .background(fill, rowRadius);
}

class Panel final : public FloatingWindow {
public:
    Panel(const std::vector<OrvelMenuItem>& items, double minimumWidth, QWidget& owner, Callback<> onDismiss)
        : FloatingWindow(Kind::popup, {}, &owner)
        , m_onDismiss(std::move(onDismiss))
    {
        // mousePressEvent() forwards an outside press itself; a replay by Qt on top of that would
        // also reach the opener and open the list again.
        setAttribute(Qt::WA_NoMouseReplay);
        const View rows =
            Each(items, [this](const OrvelMenuItem& item) { return item.action ? row(item) : separator(); });
        const View list = Column{0, Align::leading, rows}.padding(5).frame({.minWidth = minimumWidth});
        setContent(ScrollView(list).card(surface, DesignTokens::border, 11, 0.5).padding(margin));
    }

    /// The opener hears of it even when the list goes down with its window.
    ~Panel() override { notify(std::exchange(m_onDismiss, nullptr)); }

    /// The card is hung from one rectangle of the screen, starting at `left`.
    void open(QRect anchor, int left, int gap)
    {
        // Null when the centre of the anchor lies off every screen, in which case the opener's
        // screen is used.
        const QScreen* screen = QGuiApplication::screenAt(anchor.center());
        const QRect bounds = (screen ? screen : parentWidget()->screen())->availableGeometry();
        QSize card = cardSize().boundedTo(bounds.size());
        // The gap counts twice, towards the anchor and towards the screen's edge. With a screen
        // from 0 to 1079, an anchor from 900 to 929 and a gap of 6, 138 remain below and 888
        // above, so a card 300 high opens upwards with its top at 594.
        const int below = bounds.bottom() - anchor.bottom() - 2 * gap;
        const int above = anchor.top() - bounds.top() - 2 * gap;
        const bool opensDown = card.height() <= below || below >= above;
        card.setHeight(std::min(card.height(), opensDown ? below : above));
        // The card was bounded to the screen above, so the upper limit cannot fall below the lower
        // one, which std::clamp requires.
        const QPoint corner(std::clamp(left, bounds.left(), bounds.right() + 1 - card.width()),
                            opensDown ? anchor.bottom() + 1 + gap : anchor.top() - gap - card.height());
        setGeometry(QRect(corner, card).adjusted(-margin, -margin, margin, margin));
        m_anchor = anchor;
        show();
    }

    QSize cardSize() const { return fittingSize().shrunkBy({margin, margin, margin, margin}); }

private:
    View row(const OrvelMenuItem& item)
    {
        // The zero timer runs the action from the event loop, after hide() has reported the
        // dismissal, so an action that opens another list finds this one closed.
        const auto pick = [this, action = item.action] {
            // Tied to the opener, because the action belongs to its view.
            QTimer::singleShot(0, parentWidget(), action);
            hide();
        };
        return Button(std::bind_front(rowLabel, item), pick);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            hide();
        else
            event->ignore();
    }

    // Ahead of the scroll area, which would take the arrows for itself.
    bool eventFilter(QObject*, QEvent* event) override
    {
        const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
        return (key == Qt::Key_Down || key == Qt::Key_Up) && focusNextPrevChild(key == Qt::Key_Down);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A popup also receives presses made outside its window, and only those close it.
        if (rect().contains(event->pos()))
            return;
        hide();
        // The press goes on to whatever of ours is under it, which Qt does not do on X11. The opener is left out: it
        // would only open the list again.
        const QPoint position = event->globalPosition().toPoint();
        const QWidget* below = m_anchor.contains(position) ? nullptr : QApplication::topLevelAt(position);
        if (below) {
            // The queue takes ownership of the event, which is why it is allocated and never
            // deleted here.
            QCoreApplication::postEvent(below->windowHandle(),
                                        new QMouseEvent(QEvent::MouseButtonPress, below->mapFromGlobal(position),
                                                        position, event->button(), event->buttons(),
                                                        event->modifiers()));
        }
    }

    void showEvent(QShowEvent* event) override
    {
        FloatingWindow::showEvent(event);
        installEventFilter(this);
        findChild<QScrollArea*>()->installEventFilter(this);
    }

    void hideEvent(QHideEvent*) override
    {
        // Deletion has to wait, because hide() is called from the panel's own handlers. The
        // exchange empties the callback before it is called, so the destructor does not report a
        // second time.
        deleteLater();
        notify(std::exchange(m_onDismiss, nullptr));
    }

    Callback<> m_onDismiss;
    QRect m_anchor;
};

} // namespace

bool show(const std::vector<OrvelMenuItem>& items, QWidget& anchor, Callback<> onDismiss)
{
    dismiss();
    if (items.empty() || !anchor.isVisible())
        return false;
    auto* list = new Panel(items, std::max(anchor.width(), narrowestList), anchor, std::move(onDismiss));
    // QRect::right() is the last pixel inside, hence the + 1 below: an anchor at 500 that is 100
    // wide puts a card 180 wide at 420, and both end at 599.
    const QRect area(anchor.mapToGlobal(QPoint()), anchor.size());
    list->open(area, area.right() + 1 - list->cardSize().width(), gapToAnchor);
    return true;
}

bool showAt(const std::vector<OrvelMenuItem>& items, QWidget& owner, QPoint globalPosition)
{
    dismiss();
    if (items.empty() || !owner.isVisible())
        return false;
    (new Panel(items, narrowestContextMenu, owner, nullptr))
        ->open({globalPosition, QSize(1, 1)}, globalPosition.x() + 1, 1);
    return true;
}

void dismiss()
{
    if (QWidget* open = panel())
        open->hide();
}

QWidget* panel()
{
    // Null for a popup of another kind too, so dismiss() leaves those alone.
    return dynamic_cast<Panel*>(QApplication::activePopupWidget());
}

} // namespace tavelin::OrvelDropdown
