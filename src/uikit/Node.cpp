/*
 * Carries a tree of nodes through layout, painting and the placing of widgets. measure() and
 * place() both go through arrangementFor(), which remembers answers until invalidate() clears them
 * here and in every ancestor, and asks the host, if there is one, for a new layout. place() hands
 * frames down; paint(), reveal() and mount() then rely on which nodes were placed. Parents own
 * their children through shared pointers, while the pointers back up are plain and have to be
 * cleared when the tie ends.
 */
#include "uikit/Node.h"

#include "uikit/ViewHost.h"

#include <QPainter>

#include <algorithm>

namespace tavelin {
namespace {

constexpr std::size_t answersKept = 24;

/// Offers that mean the same become equal, so that they share one remembered answer.
double normalized(double length)
{
    if (length < 0)
        return natural;
    // An unbounded offer that lost some padding on the way, such as 1e7 - 24, still counts as
    // unbounded.
    return length > unbounded / 2 ? unbounded : length;
}

} // namespace

void Arrangement::add(Node& node, QSizeF offer, QPointF origin)
{
    slots.push_back({&node, offer, origin});
    if (extent.baseline)
        return;
    if (const auto baseline = node.measure(offer).baseline)
        extent.baseline = origin.y() + *baseline;
}

Node::Node(Children children)
{
    setChildren(std::move(children));
}

Node::~Node()
{
    // A child can outlive this node or already belong to another parent, and that link must stay.
    for (const auto& child : m_children) {
        if (child->m_parent == this)
            child->m_parent = nullptr;
    }
    if (!m_widget)
        return;
    // The widget may live on until the event loop deletes it, and must no longer call into this
    // node.
    m_widget->removeEventFilter(this);
    m_widget->disconnect(this);
    if (!m_widget->parent()) {
        delete m_widget;
        return;
    }
    // One of its own handlers may still be running. Hiding a focused widget would pass the focus on, as Tab does.
    if (QWidget* focused = m_widget->window()->focusWidget(); focused && m_widget->isAncestorOf(focused))
        focused->clearFocus();
    m_widget->hide();
    m_widget->deleteLater();
}

const Arrangement& Node::arrangementFor(QSizeF offer)
{
    offer = {normalized(offer.width()), normalized(offer.height())};
    for (const auto& [asked, answer] : m_answers) {
        if (asked == offer)
            return answer;
    }
    Arrangement answer = arrange(offer);
    if (m_answers.size() == answersKept)
        m_answers.erase(m_answers.begin());
    // The reference lasts only until this node stores another answer or is invalidated.
    return m_answers.emplace_back(offer, std::move(answer)).second;
}

void Node::place(QPointF origin, QSizeF offer)
{
    const Arrangement& arrangement = arrangementFor(offer);
    m_placedOffer = offer;
    m_frame = {origin, arrangement.extent.size};
    m_isPlaced = true;
    // A child that gets no slot below stays unplaced, and is neither painted nor shown.
    unplaceChildren();
    for (const auto& slot : arrangement.slots)
        slot.node->place(origin + slot.origin, slot.offer);
}

void Node::unplaceChildren()
{
    for (const auto& child : m_children) {
        // Groups get no slot of their own, as items() opens them, so they count as placed and pass
        // the reset on.
        child->m_isPlaced = child->isGroup();
        if (child->isGroup())
            child->unplaceChildren();
    }
}

void Node::paint(QPainter& painter)
{
    if (m_isPlaced && (!m_children.empty() || paintedArea().intersects(painter.clipBoundingRect())))
        draw(painter);
}

QRectF Node::paintedArea() const
{
    return m_frame + QMarginsF(4, 4, 4, 4);
}

void Node::draw(QPainter& painter)
{
    for (const auto& child : m_children)
        child->paint(painter);
}

bool Node::reveal(const QRectF& visible)
{
    bool built = false;
    for (const auto& child : m_children)
        built |= child->m_isPlaced && child->reveal(visible);
    return built;
}

void Node::mount(QWidget& parent, QPoint parentOrigin, bool visible, bool& restack)
{
    visible = visible && m_isPlaced;
    if (!m_widget) {
        restack |= std::exchange(m_hasNewOrder, false);
        for (const auto& child : m_children)
            child->mount(parent, parentOrigin, visible, restack);
    } else {
        // Siblings stack in the order of the tree, which is also the order in which Tab visits them.
        if (m_widget->parentWidget() != &parent) {
            // A new parent puts the widget on top, so the siblings after it have to be raised too.
            m_widget->setParent(&parent);
            restack = true;
        } else if (restack) {
            m_widget->raise();
        }
        // Frames are in host coordinates, but geometry is in the parent's: x 30 under a widget at
        // 10 becomes 20.
        const QRect area = m_frame.toRect();
        m_widget->setGeometry(area.translated(-parentOrigin));
        bool restackChildren = false;
        for (const auto& child : m_children)
            child->mount(*m_widget, area.topLeft(), visible, restackChildren);
        m_widget->setVisible(visible);
    }
    if (visible)
        didLayOut();
}

void Node::setChildren(Children children)
{
    // Done before the new parent is set, so that a child in both lists ends up with this node as
    // its parent.
    for (const auto& child : m_children)
        child->m_parent = nullptr;
    m_children = std::move(children);
    m_hasNewOrder = true;
    for (const auto& child : m_children)
        child->m_parent = this;
    invalidate();
}

std::vector<Node*> Node::items() const
{
    std::vector<Node*> items;
    for (const auto& child : m_children) {
        if (child->isGroup())
            std::ranges::copy(child->items(), std::back_inserter(items));
        else if (!child->isEmpty())
            items.push_back(child.get());
    }
    return items;
}

void Node::invalidate()
{
    m_answers.clear();
    if (m_parent)
        m_parent->invalidate();
    else if (m_host)
        m_host->requestLayout();
}

void Node::repaint()
{
    if (ViewHost* painter = host())
        painter->update(paintedArea().toAlignedRect());
}

ViewHost* Node::host() const
{
    return m_parent ? m_parent->host() : m_host;
}

void Node::attach(QWidget* widget)
{
    m_widget = widget;
}

void Node::intercept(std::function<bool(QEvent&)> handler)
{
    m_interceptors.push_back(std::move(handler));
    // Needs an attached widget. Installing the same filter again does not make it run twice.
    m_widget->installEventFilter(this);
}

bool Node::eventFilter(QObject*, QEvent* event)
{
    const QPointer<Node> alive(this);
    // Runs over a copy, since a handler may add another or destroy this node; once it is
    // destroyed, the event stops here.
    for (const auto& handler : std::vector(m_interceptors)) {
        if (handler(*event) || !alive)
            return true;
    }
    return false;
}

Wrapper::Wrapper(std::shared_ptr<Node> content)
    : Node({content})
    , m_content(content.get())
{
}

Arrangement Wrapper::arrange(QSizeF offer)
{
    return {m_content->measure(offer), {{m_content, offer, {}}}};
}

} // namespace tavelin
