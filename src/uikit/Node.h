// One element of a built view. Only code that adds a new kind of view needs this; the rest uses uikit/Builder.h.
//
// Layout is a negotiation: a parent offers a size, the child answers with the size it takes, and the parent places
// it. Wrapped text therefore gets its true height at any depth. The nodes of a `ViewHost` are all painted by it, so
// positions may be fractional and a ring or a shadow may reach beyond its frame. Whatever takes input, or speaks to
// a screen reader, also has a real widget that is kept over its frame.
#pragma once

#include "uikit/Geometry.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace tavelin {

class Node;
class ViewHost;

struct Extent {
    QSizeF size{0, 0};
    /// Of the first line of text, from the top.
    std::optional<double> baseline;
};

/// A node's answer to one offer: its own extent, and where its children go.
struct Arrangement {
    struct Slot {
        Node* node;
        QSizeF offer;
        QPointF origin;
    };

    Extent extent;
    std::vector<Slot> slots;

    /// The first child with text gives the baseline.
    void add(Node& node, QSizeF offer, QPointF origin);
};

class Node : public QObject {
public:
    using Children = std::vector<std::shared_ptr<Node>>;

    explicit Node(Children children = {});
    ~Node() override;

    Extent measure(QSizeF offer) { return arrangementFor(offer).extent; }
    void place(QPointF origin, QSizeF offer);
    void paint(QPainter& painter);
    /// In the coordinates of the host.
    QRectF frame() const { return m_frame; }

    /// A group has no frame: its children count as children of its parent.
    virtual bool isGroup() const { return false; }
    /// An empty node takes no room, and no spacing either.
    virtual bool isEmpty() const { return false; }
    /// A stack serves higher priorities first.
    virtual double priority() const { return 0; }
    /// Set for a node that is only room, along whichever axis its stack has.
    virtual std::optional<double> spacerLength() const { return std::nullopt; }
    /// The node that this one merely modifies.
    virtual Node* content() const { return nullptr; }

    void setChildren(Children children);
    /// The children that take part in layout, with groups opened.
    std::vector<Node*> items() const;
    /// The size may have changed.
    void invalidate();
    void repaint();

    /// Takes the widget over. The widgets of the nodes below become its children.
    void attach(QWidget* widget);
    QWidget* widget() const { return m_widget; }
    /// Sees the events of the widget first; true swallows one.
    void intercept(std::function<bool(QEvent&)> handler);

    ViewHost* host() const;

protected:
    virtual Arrangement arrange(QSizeF offer) = 0;
    /// Paints the children, unless overridden.
    virtual void draw(QPainter& painter);
    /// The frame with room for a ring around it, unless overridden.
    virtual QRectF paintedArea() const;
    /// The frame is final and the widget is in place.
    virtual void didLayOut() {}
    /// Builds what was put off until it comes near the visible area; true when something was built.
    virtual bool reveal(const QRectF& visible);

    QSizeF placedOffer() const { return m_placedOffer; }
    const Children& children() const { return m_children; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ViewHost;

    const Arrangement& arrangementFor(QSizeF offer);
    void unplaceChildren();
    void mount(QWidget& parent, QPoint parentOrigin, bool visible, bool& restack);

    Node* m_parent = nullptr;
    ViewHost* m_host = nullptr;
    Children m_children;
    std::vector<std::pair<QSizeF, Arrangement>> m_answers;
    QSizeF m_placedOffer;
    QRectF m_frame;
    bool m_isPlaced = false;
    bool m_hasNewOrder = false;
    QPointer<QWidget> m_widget;
    std::vector<std::function<bool(QEvent&)>> m_interceptors;
};

/// Changes one thing about its content; left as it is, it changes nothing.
class Wrapper : public Node {
public:
    explicit Wrapper(std::shared_ptr<Node> content);

    bool isEmpty() const override { return m_content->isEmpty(); }
    double priority() const override { return m_content->priority(); }
    Node* content() const override { return m_content; }

protected:
    Arrangement arrange(QSizeF offer) override;

private:
    Node* m_content;
};

} // namespace tavelin
