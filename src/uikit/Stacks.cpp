/*
 * Defines the views that hold other views, and the constructors of View itself. Most containers
 * are one node type around a rule, a function that turns the children and an offered size into
 * positions and an extent; rows and columns take theirs from StackLayout, the others bring a
 * lambda. A negative length in an offer leaves that length open, and the rules treat it
 * separately. Groups stand apart: they arrange nothing, because their children are laid out by
 * whatever holds the group.
 */
#include "uikit/Stacks.h"

#include "base/Variant.h"
#include "uikit/Node.h"
#include "uikit/StackLayout.h"

#include <algorithm>

namespace tavelin {
namespace {

using Items = std::vector<Node*>;

Node::Children nodesOf(const Views& views)
{
    Node::Children nodes;
    for (const View& view : views)
        nodes.push_back(view.node());
    return nodes;
}

class ContainerNode final : public Node {
public:
    using Rule = std::function<Arrangement(const Items&, QSizeF offer)>;

    ContainerNode(const Views& children, Rule rule)
        : Node(nodesOf(children))
        , m_rule(std::move(rule))
    {
    }

private:
    // The list is fetched for each arrangement, since the children of a group can be replaced; a
    // rule should not keep the pointers.
    Arrangement arrange(QSizeF offer) override { return m_rule(items(), offer); }

    Rule m_rule;
};

View container(const Views& children, ContainerNode::Rule rule)
{
    return View(std::make_shared<ContainerNode>(children, std::move(rule)));
}

struct StackContents {
    double spacing = 0;
    Align align = Align::center;
    Views children;

    explicit StackContents(StackParts parts)
    {
        // Parts may come in any order, though the views keep theirs. If a spacing or an alignment
        // is given twice, the last one counts. Whole numbers reach the first branch by conversion
        // to double.
        for (const auto& part : parts) {
            match(
                part, [&](double length) { spacing = length; }, [&](Align where) { align = where; },
                [&](const View& child) { children.push_back(child); });
        }
    }
};

View stack(Qt::Orientation axis, const StackContents& contents)
{
    const StackLayout layout{axis, contents.spacing, contents.align};
    // The rule holds its own copy of the layout, as the local one ends with this call.
    return container(contents.children, std::bind_front(&StackLayout::arrange, layout));
}

View layers(const StackContents& contents)
{
    return container(contents.children, [align = contents.align](const Items& items, QSizeF offer) {
        Arrangement arrangement;
        QSizeF& size = arrangement.extent.size;
        for (Node* item : items)
            size = size.expandedTo(item->measure(offer).size);
        // An open length is settled to the largest layer, so that layers that stretch match it. A
        // rectangle behind a text of 80 by 20 measures 0 by 0 in the first pass and 80 by 20 in
        // the second.
        const QSizeF settled(offer.width() < 0 ? size.width() : offer.width(),
                             offer.height() < 0 ? size.height() : offer.height());
        // Layers are aligned within the common size from the first pass, not within the offer,
        // which may be larger.
        for (Node* item : items)
            arrangement.add(*item, settled, alignedOrigin(item->measure(settled).size, size, align));
        return arrangement;
    });
}

class GroupNode final : public Node {
public:
    using Node::Node;
    bool isGroup() const override { return true; }

private:
    Arrangement arrange(QSizeF) override { return {}; }
};

/// Gives a group the frame that modifiers need, and is empty while the group is.
class GroupFrame final : public Node {
public:
    using Node::Node;
    bool isEmpty() const override { return items().empty(); }

private:
    Arrangement arrange(QSizeF offer) override
    {
        return StackLayout{Qt::Vertical, 0, Align::leading}.arrange(items(), offer);
    }
};

class SpacerNode final : public Node {
public:
    explicit SpacerNode(double minimumLength)
        : m_minimumLength(minimumLength)
    {
    }

    // The lowest priority makes a stack serve spacers after the views with ordinary priorities.
    double priority() const override { return -unbounded; }
    std::optional<double> spacerLength() const override { return m_minimumLength; }

private:
    // Stacks measure a spacer through spacerLength. In other containers it takes the whole offer,
    // and the minimum plays no part.
    Arrangement arrange(QSizeF offer) override { return {{offer.expandedTo({0, 0})}}; }

    double m_minimumLength;
};

} // namespace

// A default view is an empty group rather than a null node, so it can stand among children and
// adds none.
View::View()
    : m_node(std::make_shared<GroupNode>())
{
}

View::View(std::shared_ptr<Node> node)
    : m_node(std::move(node))
{
}

std::shared_ptr<Node> View::singleNode() const
{
    // A group has no area of its own, so it is wrapped in a column without spacing. Each call
    // makes a new frame, while other nodes are returned as they are.
    return m_node->isGroup() ? std::make_shared<GroupFrame>(Node::Children{m_node}) : m_node;
}

Row::Row(StackParts parts)
    : View(stack(Qt::Horizontal, StackContents(parts)))
{
}

Column::Column(StackParts parts)
    : View(stack(Qt::Vertical, StackContents(parts)))
{
}

Layers::Layers(StackParts parts)
    : View(layers(StackContents(parts)))
{
}

View Spacer(double minimumLength)
{
    return View(std::make_shared<SpacerNode>(minimumLength));
}

View Grid(int columns, double columnSpacing, double rowSpacing, const Views& children)
{
    return container(children, [=](const Items& items, QSizeF offer) {
        const double gaps = columnSpacing * (columns - 1);
        // There must be at least one column, since this divides by the number. An offer of 320
        // with three columns and gaps of 10 gives cells of 100. For an open width the result is 0,
        // and the widest natural width replaces it below.
        double cellWidth = std::max(0.0, (offer.width() - gaps) / columns);
        if (offer.width() < 0) {
            for (Node* item : items)
                cellWidth = std::max(cellWidth, item->measure({natural, natural}).size.width());
        }
        Arrangement arrangement;
        double top = 0;
        double bottom = 0;
        for (int index = 0; Node * item : items) {
            const int column = index++ % columns;
            // The index has already moved on, so 1 means the very first cell, which has no row
            // above it. Other rows start below the tallest cell so far.
            if (column == 0 && index > 1)
                top = bottom + rowSpacing;
            arrangement.add(*item, {cellWidth, natural}, {column * (cellWidth + columnSpacing), top});
            bottom = std::max(bottom, top + item->measure({cellWidth, natural}).size.height());
        }
        arrangement.extent.size = {cellWidth * columns + gaps, bottom};
        return arrangement;
    });
}

View Flow(double spacing, double lineSpacing, const Views& children)
{
    return container(children, [=](const Items& items, QSizeF offer) {
        const double width = offer.width() < 0 ? unbounded : offer.width();
        Arrangement arrangement;
        QSizeF& size = arrangement.extent.size;
        QPointF pen;
        for (Node* item : items) {
            const bool fitsALine = item->measure({natural, natural}).size.width() <= width;
            // A view wider than a whole line is offered the line's width, so that it can wrap; the
            // others keep their natural width.
            const QSizeF itemOffer(fitsALine ? natural : width, natural);
            const QSizeF taken = item->measure(itemOffer).size;
            // The first view of a line never breaks, or an oversized one would leave an empty line
            // above it. With a width of 100 and a spacing of 8, a view of 40 after one of 60 would
            // end at 108, so it moves down.
            if (pen.x() > 0 && pen.x() + taken.width() > width)
                pen = {0, size.height() + lineSpacing};
            arrangement.add(*item, itemOffer, pen);
            size = size.expandedTo({pen.x() + taken.width(), pen.y() + taken.height()});
            pen.rx() += taken.width() + spacing;
        }
        return arrangement;
    });
}

View FirstThatFits(const Views& alternatives)
{
    return container(alternatives, [](const Items& items, QSizeF offer) -> Arrangement {
        for (Node* item : items) {
            // The last alternative is taken without a test, and an open width accepts the first.
            // Only the chosen view enters the arrangement.
            if (item == items.back() || offer.width() < 0
                || item->measure({natural, offer.height()}).size.width() <= offer.width())
                return {item->measure(offer), {{item, offer, {}}}};
        }
        // Reached only when there are no alternatives.
        return {};
    });
}

View Group(const Views& children)
{
    return View(std::make_shared<GroupNode>(nodesOf(children)));
}

void setGroupChildren(Node& group, const Views& children)
{
    group.setChildren(nodesOf(children));
}

} // namespace tavelin
