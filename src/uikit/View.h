// A piece of interface, and the modifiers that every piece takes. See uikit/Builder.h for an example.
#pragma once

#include "base/Callback.h"
#include "uikit/Geometry.h"
#include "uikit/OrvelMenuItem.h"
#include "uikit/Prop.h"

#include <QBrush>
#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace tavelin {

class Node;
class View;

using Views = std::vector<View>;
using ViewBuilder = std::function<View()>;

struct Shadow {
    QColor color{0, 0, 0, 28};
    double blur = 12;
    double y = 4;
};

/// Translations count from where the button went down, on the screen.
struct DragHandlers {
    int minimumDistance = 0;
    Callback<> onBegin;
    Callback<QPoint> onChange;
    Callback<> onEnd;
};

struct Confirmation {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
    Callback<> onConfirm;
    bool isDestructive = true;
};

/// A handle to live nodes: put each view in one place only. Modifiers apply from the inside out, so
/// `.padding(8).background(c)` colours the padding and `.background(c).padding(8)` does not.
class View {
public:
    /// Nothing: it takes neither room nor spacing.
    View();
    explicit View(std::shared_ptr<Node> node);

    View padding(double all) const;
    View padding(double horizontal, double vertical) const;
    View padding(Insets insets) const;
    View frame(double width, double height, Align align = Align::center) const;
    View frame(FrameLimits limits) const;
    View width(double width, Align align = Align::center) const;
    View height(double height, Align align = Align::center) const;
    View fillWidth(Align align = Align::leading) const;
    View fillHeight(Align align = Align::top) const;
    View fill(Align align = Align::center) const;
    /// Keeps the natural size, or the natural length along one axis, whatever is offered.
    View fixedSize(Qt::Orientations axes = Qt::Horizontal | Qt::Vertical) const;
    /// In a stack that is short of room, a higher priority is served first. The default is 0.
    View priority(double priority) const;
    /// Moves the picture without changing the layout.
    View offset(double x, double y) const;

    View background(Prop<QBrush> fill, double radius = 0) const;
    View background(const View& behind, Align align = Align::center) const;
    View overlay(const View& above, Align align = Align::center) const;
    /// Stroked inside the edge.
    View border(Prop<QColor> color, double radius = 0, double width = 1) const;
    View card(Prop<QBrush> fill, Prop<QColor> border, double radius, double borderWidth = 1) const;
    /// The shadow of a rounded rectangle of this view's size.
    View shadow(double radius, Shadow shadow = {}) const;
    /// These two leave out what a widget paints for itself: typed text, and the inside of a scroll view.
    View clipped(double radius = 0) const;
    View opacity(Prop<double> opacity) const;

    /// Every control inside stops taking input.
    View disabled(Prop<bool> isDisabled) const;
    View tooltip(Prop<QString> text) const;
    View accessibleName(Prop<QString> name) const;
    /// The object name of the widget that stands for this view.
    View named(const QString& name) const;
    View onHover(Callback<bool> handler) const;
    /// For the mouse alone; whatever can be done only here should be a `Button`.
    View onTap(Callback<> handler) const;
    View onDrag(DragHandlers handlers) const;
    /// Return was pressed in a field inside.
    View onSubmit(Callback<> handler) const;
    /// Escape was pressed while the focus was inside.
    View onEscape(Callback<> handler) const;
    View contextMenu(std::function<std::vector<OrvelMenuItem>()> buildItems) const;
    /// Gives the keyboard to the first control inside, when the view appears and whenever the flag turns true.
    View focused(Prop<bool> wantsFocus = true) const;

    /// Called at the start and after each change of size.
    View onSize(Callback<QSizeF> handler) const;
    /// The view came on screen, or left it: hidden, taken out, or its window closed.
    View onAppear(Callback<> handler) const;
    View onDisappear(Callback<> handler) const;
    /// Keeps an object, such as a page's model, for as long as the view lives.
    View keeping(std::shared_ptr<void> object) const;

    /// A modal card over the whole window while the flag is true. Escape, or closing the window, sets it to false.
    View sheet(Bound<bool> isPresented, ViewBuilder build) const;
    View confirmation(Bound<bool> isPresented, Confirmation confirmation) const;

    const std::shared_ptr<Node>& node() const { return m_node; }
    /// The same as one node with a frame: a group becomes a column.
    std::shared_ptr<Node> singleNode() const;
    /// An owner for `observe` and `onChange` that lives as long as the view.
    QObject* owner() const;

private:
    /// This view, wrapped if need be so that it has a widget which takes the mouse.
    View withWidget() const;

    std::shared_ptr<Node> m_node;
};

/// Any widget as a view, which owns it. Its size hint, limits and size policy count.
View Embedded(QWidget* widget);

} // namespace tavelin
