/*
 * Arranges views along one axis in two stages: first it settles what length to offer each view,
 * then it measures them with those offers and places them one after another. Sharing out needs
 * several measurements of a view, at no length, at unlimited length and at its natural length, to
 * learn how far it can give way. A negative length in an offer leaves that length to the view.
 */
#include "uikit/StackLayout.h"

#include <algorithm>
#include <span>

namespace tavelin {
namespace {

using Items = std::vector<Node*>;

/// Lets one algorithm serve both axes: `along` is the direction of the stack, `across` the other.
struct Axis {
    bool isHorizontal;

    double along(QSizeF size) const { return isHorizontal ? size.width() : size.height(); }
    double across(QSizeF size) const { return isHorizontal ? size.height() : size.width(); }
    QSizeF size(double along, double across) const
    {
        return isHorizontal ? QSizeF(along, across) : QSizeF(across, along);
    }

    Extent measure(Node& item, double along, double across) const
    {
        // A spacer grows with the offer but has no breadth, so it never makes the stack broader. A
        // negative offer leaves it at its minimum.
        if (const auto minimum = item.spacerLength())
            return {size(std::max(*minimum, along), 0)};
        return item.measure(size(along, across));
    }

    double length(Node& item, double offer, double across) const { return along(measure(item, offer, across).size); }
};

struct Claim {
    std::size_t index;
    double priority;
    double least;
    double ideal;
    double flexibility;

    // Caps flexibility well below `unbounded`, so that views that stretch without limit tie in the
    // sort despite different minimums, and shareFor can recognise them.
    static constexpr double endless = unbounded / 100;
};

/// Makes up for the rounding of sums when a stack is offered exactly its natural length.
constexpr double slack = 1e-6;

// Expects `later` to hold the claims still to be served, in sorted order, so none has a higher
// priority; whatever is not lower counts as a peer. With 100 remaining, a text whose one peer has
// an ideal of 30 and a least of 10 gets 70 rather than the equal share of 50, and the peer still
// has its 30.
double shareFor(const Claim& claim, std::span<const Claim> later, double remaining)
{
    double forLower = 0;
    double leastOfPeers = 0;
    double idealOfPeers = 0;
    int sharers = 1;
    for (const Claim& other : later) {
        if (other.priority < claim.priority) {
            forLower += other.least;
        } else {
            leastOfPeers += other.least;
            idealOfPeers += other.ideal;
            ++sharers;
        }
    }
    // Lower priorities are held to their least length: with 100 remaining and 20 needed below, 80
    // are left to the peers.
    remaining -= forLower;
    double share = remaining / sharers;
    // Text should not wrap while its neighbours have room to spare; views that stretch stay equal, though.
    if (claim.flexibility < Claim::endless)
        share = std::max(share, remaining - idealOfPeers + slack);
    // The peers keep at least their minimum. The floor of 0 matters because a negative offer would
    // mean the natural length.
    return std::max(0.0, std::min(share, remaining - leastOfPeers + slack));
}

std::vector<double> shareOut(Axis axis, const Items& items, double length, double across)
{
    std::vector<double> offers(items.size(), natural);
    std::vector<Claim> claims;
    for (std::size_t index = 0; index < items.size(); ++index) {
        Node& item = *items[index];
        // A view that is no longer at unlimited length than at none is rigid: it keeps the natural
        // offer, and its length is taken off before the others share.
        const double least = axis.length(item, 0, across);
        const double flexibility = std::min(axis.length(item, unbounded, across) - least, Claim::endless);
        if (flexibility > 0)
            claims.push_back({index, item.priority(), least, axis.length(item, natural, across), flexibility});
        else
            length -= axis.length(item, natural, across);
    }
    // Negating the priority puts the highest first. The sort is stable, so equal claims are served
    // in the order in which they appear.
    std::ranges::stable_sort(claims, {},
                             [](const Claim& claim) { return std::pair(-claim.priority, claim.flexibility); });
    for (std::size_t served = 0; served < claims.size(); ++served) {
        const std::size_t index = claims[served].index;
        offers[index] = shareFor(claims[served], std::span(claims).subspan(served + 1), length);
        // Subtracts what the view really takes, not what it was offered, so the unused part passes
        // to the later claims.
        length -= axis.length(*items[index], offers[index], across);
    }
    return offers;
}

} // namespace

Arrangement StackLayout::arrange(const Items& items, QSizeF offer) const
{
    if (items.empty())
        return {};
    const Axis direction{axis == Qt::Horizontal};
    const double along = direction.along(offer);
    double across = direction.across(offer);
    const double gaps = spacing * double(items.size() - 1);
    // Sharing needs at least two views and a finite, positive length. Otherwise each view gets the
    // stack's own offer, so an open length stays open.
    const std::vector<double> offers = items.size() > 1 && along > 0 && along < unbounded
        ? shareOut(direction, items, along - gaps, across)
        : std::vector(items.size(), along);

    std::vector<Extent> extents(items.size());
    const auto measureAll = [&] {
        double broadest = 0;
        for (std::size_t index = 0; index < items.size(); ++index) {
            extents[index] = direction.measure(*items[index], offers[index], across);
            broadest = std::max(broadest, direction.across(extents[index].size));
        }
        return broadest;
    };
    double breadth = measureAll();
    if (across < 0) { // Views that stretch then match the broadest one.
        across = breadth;
        // Measured again because a view may take another size once its breadth is fixed.
        breadth = measureAll();
    }

    const auto baselineOf = [](const Extent& extent) { return extent.baseline.value_or(extent.size.height()); };
    const bool onBaseline = direction.isHorizontal && align == Align::baseline;
    // A view without a baseline stands on its bottom edge. The deepest baseline sets the line that
    // the others are moved down to.
    const double baseline = baselineOf(std::ranges::max(extents, {}, baselineOf));

    Arrangement arrangement;
    double position = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        const QSizeF size = extents[index].size;
        QPointF origin = alignedOrigin(size, direction.size(direction.along(size), breadth), align);
        if (onBaseline) {
            origin.setY(baseline - baselineOf(extents[index]));
            // The move may need more breadth: with baselines of 12 and 20 the first view moves
            // down by 8, and if it is 16 high, it ends at 24.
            breadth = std::max(breadth, origin.y() + size.height());
        }
        (direction.isHorizontal ? origin.rx() : origin.ry()) = position;
        // Hands on the offer that was measured rather than the resulting size, so the view settles
        // in the same way when it is placed.
        arrangement.add(*items[index], direction.size(offers[index], across), origin);
        position += direction.along(size) + spacing;
    }
    // The loop added one spacing too many, after the last view.
    arrangement.extent.size = direction.size(position - spacing, breadth);
    return arrangement;
}

} // namespace tavelin
