// The modifiers of `View` that change size and position.
#include "uikit/Node.h"
#include "uikit/View.h"

#include <QWidget>

#include <algorithm>

namespace tavelin {
namespace {

// A wrapper whose layout is a function of the content and the offer. The rule is kept as long as
// the node and called again for later offers, so it must capture its values by copy.
class LayoutWrapper final : public Wrapper {
public:
    using Rule = std::function<Arrangement(Node& content, QSizeF offer)>;

    LayoutWrapper(std::shared_ptr<Node> content, Rule rule)
        : Wrapper(std::move(content))
        , m_rule(std::move(rule))
    {
    }

private:
    Arrangement arrange(QSizeF offer) override { return m_rule(*content(), offer); }

    Rule m_rule;
};

View laidOut(const View& content, LayoutWrapper::Rule rule)
{
    return View(std::make_shared<LayoutWrapper>(content.singleNode(), std::move(rule)));
}

// An arrangement of the given size with the content as its one slot. The offer has to be the one
// the content was measured with, or it may be placed at another size than was reckoned with.
Arrangement holding(Node& content, QSizeF offer, QSizeF size, QPointF origin)
{
    Arrangement arrangement{{size}};
    arrangement.add(content, offer, origin);
    return arrangement;
}

// A negative offer means natural and must stay so. Any other stops at zero: 10 reduced by 16 gives
// 0, since -6 would be read as natural.
double reduced(double offer, double by)
{
    return offer < 0 ? natural : std::max(0.0, offer - by);
}

/// The limits of a frame along one axis.
struct Span {
    double min;
    std::optional<double> max;

    // The minimum is applied last and wins over a smaller maximum. Without a maximum only the
    // minimum counts.
    double limited(double length) const { return std::max(min, std::min(length, max.value_or(length))); }
    // What the content is offered. A natural offer is passed on as natural, except in a frame of
    // fixed length, where both limits are equal and the content is offered that length.
    double offerFor(double offer) const { return offer >= 0 || max == min ? limited(offer) : natural; }
    // With a maximum the frame grows to the offer, without one it keeps to the content. Content of
    // 80 offered 300 takes 200 with a maximum of 200, and 80 with none. A natural offer is
    // negative, so the content's length wins.
    double lengthFor(double offer, double content) const { return limited(max ? std::max(content, offer) : content); }
};

class PriorityWrapper final : public Wrapper {
public:
    PriorityWrapper(std::shared_ptr<Node> content, double priority)
        : Wrapper(std::move(content))
        , m_priority(priority)
    {
    }

    double priority() const override { return m_priority; }

private:
    double m_priority;
};

/// Content with a second view behind or above it, which is offered the content's size and does not add to it.
class DecoratedWrapper final : public Wrapper {
public:
    enum class Side { behind, above };

    DecoratedWrapper(const std::shared_ptr<Node>& content, const std::shared_ptr<Node>& decoration, Side side,
                     Align align)
        : Wrapper(content)
        , m_decoration(*decoration)
        , m_align(align)
    {
        // The order of the children is all that tells behind from above. This list also keeps the
        // decoration alive, which m_decoration only refers to.
        setChildren(side == Side::behind ? Children{decoration, content} : Children{content, decoration});
    }

private:
    Arrangement arrange(QSizeF offer) override
    {
        Arrangement arrangement = Wrapper::arrange(offer);
        const QSizeF size = arrangement.extent.size;
        // The size reported stays that of the content, so a larger decoration sticks out without
        // pushing the neighbours. Centred on content of 100 by 40, one of 20 by 20 sits at (40,
        // 10).
        if (!m_decoration.isEmpty()) {
            const QPointF origin = alignedOrigin(m_decoration.measure(size).size, size, m_align);
            arrangement.slots.push_back({&m_decoration, size, origin});
        }
        return arrangement;
    }

    Node& m_decoration;
    Align m_align;
};

class SizeReporter final : public Wrapper {
public:
    SizeReporter(std::shared_ptr<Node> content, Callback<QSizeF> handler)
        : Wrapper(std::move(content))
        , m_handler(std::move(handler))
    {
    }

private:
    void didLayOut() override
    {
        // A default QSizeF is (-1, -1), so even a first frame of 0 by 0 is reported. The new size
        // is stored before the handler runs, so a layout caused by the handler does not report it
        // again.
        if (std::exchange(m_reported, frame().size()) != frame().size())
            notify(m_handler, frame().size());
    }

    Callback<QSizeF> m_handler;
    QSizeF m_reported;
};

class EmbeddedNode final : public Node {
public:
    explicit EmbeddedNode(QWidget* widget) { attach(widget); }

private:
    Arrangement arrange(QSizeF offer) override
    {
        if (!widget())
            return {};
        const QSizePolicy policy = widget()->sizePolicy();
        // A natural offer or a Fixed policy gives the hint; any other policy takes the whole
        // offer. With a hint of 80 and an offer of 200, Fixed takes 80 and Preferred takes 200.
        const auto length = [](double offered, int hint, QSizePolicy::Policy rule) {
            return offered < 0 || rule == QSizePolicy::Fixed ? hint : offered;
        };
        const QSize hint = widget()->sizeHint();
        QSizeF size(length(offer.width(), hint.width(), policy.horizontalPolicy()),
                    length(offer.height(), hint.height(), policy.verticalPolicy()));
        // The width must be settled first, since the height of wrapped text depends on it.
        if (widget()->hasHeightForWidth() && offer.height() < 0)
            size.setHeight(widget()->heightForWidth(qRound(size.width())));
        // The minimum comes last, so it wins where the two limits disagree.
        return {{size.boundedTo(widget()->maximumSize()).expandedTo(widget()->minimumSize())}};
    }
};

} // namespace

View Embedded(QWidget* widget)
{
    return View(std::make_shared<EmbeddedNode>(widget));
}

View View::padding(double all) const
{
    return padding(all, all);
}

View View::padding(double horizontal, double vertical) const
{
    return padding({vertical, horizontal, vertical, horizontal});
}

View View::padding(Insets insets) const
{
    return laidOut(*this, [insets](Node& content, QSizeF offer) {
        const QSizeF extra(insets.leading + insets.trailing, insets.top + insets.bottom);
        // With 8 on either side, an offer of 200 becomes 184, and content that takes 50 makes 66
        // in all. When the offer is smaller than the padding the content is offered 0, and the
        // result is larger than the offer.
        const QSizeF inner(reduced(offer.width(), extra.width()), reduced(offer.height(), extra.height()));
        return holding(content, inner, content.measure(inner).size + extra, {insets.leading, insets.top});
    });
}

View View::frame(FrameLimits limits) const
{
    return laidOut(*this, [limits](Node& content, QSizeF offer) {
        const Span across{limits.minWidth, limits.maxWidth};
        const Span down{limits.minHeight, limits.maxHeight};
        // Text 500 wide under a maximum of 300, with a natural offer, is measured naturally first,
        // then offered 300, so it wraps and grows taller.
        QSizeF inner(across.offerFor(offer.width()), down.offerFor(offer.height()));
        // A natural length outside the limits is asked again at the limit: text then wraps, a row stretches.
        if (const double width = content.measure(inner).size.width();
            inner.width() < 0 && across.limited(width) != width)
            inner.setWidth(across.limited(width));
        // Asked only after the width is final, because a narrower width can change the height.
        if (const double height = content.measure(inner).size.height();
            inner.height() < 0 && down.limited(height) != height)
            inner.setHeight(down.limited(height));
        // Measured once more, as either length may have changed. If the content is still larger
        // than the frame, it is aligned all the same and sticks out.
        const QSizeF taken = content.measure(inner).size;
        const QSizeF size(across.lengthFor(offer.width(), taken.width()),
                          down.lengthFor(offer.height(), taken.height()));
        return holding(content, inner, size, alignedOrigin(taken, size, limits.align));
    });
}

View View::frame(double width, double height, Align align) const
{
    return frame({width, width, height, height, align});
}

View View::width(double width, Align align) const
{
    return frame({.minWidth = width, .maxWidth = width, .align = align});
}

View View::height(double height, Align align) const
{
    return frame({.minHeight = height, .maxHeight = height, .align = align});
}

View View::fillWidth(Align align) const
{
    // Takes the whole width on offer. Under a natural offer there is nothing to fill, and the
    // content's own width is kept.
    return frame({.maxWidth = unbounded, .align = align});
}

View View::fillHeight(Align align) const
{
    return frame({.maxHeight = unbounded, .align = align});
}

View View::fill(Align align) const
{
    return frame({.maxWidth = unbounded, .maxHeight = unbounded, .align = align});
}

View View::fixedSize(Qt::Orientations axes) const
{
    return laidOut(*this, [axes](Node& content, QSizeF offer) {
        // The offer is dropped along these axes, so the content may end up larger than the room
        // there is.
        const QSizeF inner(axes & Qt::Horizontal ? natural : offer.width(),
                           axes & Qt::Vertical ? natural : offer.height());
        return holding(content, inner, content.measure(inner).size, {});
    });
}

View View::offset(double x, double y) const
{
    return laidOut(*this, [x, y](Node& content, QSizeF offer) {
        // Only the origin of the slot moves. The extent is the content's own, so neighbours stay
        // put and may be overlapped.
        return Arrangement{content.measure(offer), {{&content, offer, {x, y}}}};
    });
}

View View::priority(double priority) const
{
    return View(std::make_shared<PriorityWrapper>(singleNode(), priority));
}

View View::background(const View& behind, Align align) const
{
    return View(
        std::make_shared<DecoratedWrapper>(singleNode(), behind.singleNode(), DecoratedWrapper::Side::behind, align));
}

View View::overlay(const View& above, Align align) const
{
    return View(
        std::make_shared<DecoratedWrapper>(singleNode(), above.singleNode(), DecoratedWrapper::Side::above, align));
}

View View::onSize(Callback<QSizeF> handler) const
{
    return View(std::make_shared<SizeReporter>(singleNode(), std::move(handler)));
}

} // namespace tavelin
