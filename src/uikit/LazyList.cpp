#include "uikit/LazyList.h"

#include "uikit/Node.h"
#include "uikit/ScrollView.h"
#include "uikit/Shapes.h"
#include "uikit/ViewHost.h"

#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace tavelin {
namespace {

/// How far beyond the visible part an element gets its view, and how far it keeps it.
constexpr double buildReach = 40;
constexpr double keepReach = 400;

class LazyListNode final : public Node {
public:
    explicit LazyListNode(const LazyListOptions& options)
        : m_estimatedHeight(options.estimatedHeight)
        , m_columns(std::size_t(options.columns))
        , m_columnSpacing(options.columnSpacing)
    {
        onChange(this, options.subject, [this](const QString&) {
            m_returnsToTop = true;
            invalidate();
        });
    }

    void setElements(const std::vector<detail::LazyListPast>& pasts, detail::LazyListBuilder build)
    {
        const std::vector<Cell> before = std::exchange(m_cells, {});
        for (const auto& past : pasts) {
            m_cells.push_back(past.index ? before[*past.index] : Cell{.height = m_estimatedHeight});
            if (!past.isUnchanged)
                m_cells.back().node = nullptr;
        }
        m_build = std::move(build);
        adoptBuiltCells();
    }

private:
    struct Cell {
        std::shared_ptr<Node> node;
        /// As it last was on screen, or the estimate.
        double height = 0;
        /// Set while it is visible in a list that is scrolled: how far below the upper edge it begins.
        std::optional<double> screenTop;
    };

    double cellWidth(double listWidth) const
    {
        return std::max(0.0, (listWidth + m_columnSpacing) / double(m_columns) - m_columnSpacing);
    }

    /// Of each row, and then the bottom of the last one.
    std::vector<double> rowTops(double listWidth) const
    {
        std::vector<double> tops{0};
        for (std::size_t index = 0; index < m_cells.size(); ++index) {
            if (index % m_columns == 0)
                tops.push_back(tops.back());
            const Cell& cell = m_cells[index];
            const double height =
                cell.node ? cell.node->measure({cellWidth(listWidth), natural}).size.height() : cell.height;
            tops.back() = std::max(tops.back(), tops[index / m_columns] + height);
        }
        return tops;
    }

    Arrangement arrange(QSizeF offer) override
    {
        const double width = cellWidth(offer.width());
        const std::vector<double> tops = rowTops(offer.width());
        Arrangement arrangement{{{std::max(offer.width(), 0.0), tops.back()}}};
        for (std::size_t index = 0; index < m_cells.size(); ++index) {
            const QPointF origin(double(index % m_columns) * (width + m_columnSpacing), tops[index / m_columns]);
            if (m_cells[index].node)
                arrangement.add(*m_cells[index].node, {width, natural}, origin);
        }
        return arrangement;
    }

    bool reveal(const QRectF&) override
    {
        auto* area = qobject_cast<QScrollArea*>(host()->parentWidget()->parentWidget());
        if (area->isWindow()) // Not in its place yet, so its size means nothing.
            return false;
        const std::vector<double> tops = rowTops(frame().width());
        QScrollBar& bar = *area->verticalScrollBar();
        restoreScrollPosition(bar, tops);
        if (!updateCells(tops, bar.value(), area->height()))
            return false;
        // A jump to the end was meant for the true end, not for the estimated one.
        m_staysAtEnd = bar.value() > 0 && bar.value() == bar.maximum();
        adoptBuiltCells();
        return true;
    }

    void restoreScrollPosition(QScrollBar& bar, const std::vector<double>& tops)
    {
        const bool hasChanged = std::exchange(m_hasChanged, false);
        const bool staysAtEnd = std::exchange(m_staysAtEnd, false);
        const auto anchor = std::ranges::find_if(m_cells, [](const Cell& cell) { return cell.screenTop.has_value(); });
        if (std::exchange(m_returnsToTop, false))
            bar.setValue(0);
        else if (staysAtEnd)
            bar.setValue(bar.maximum());
        else if (hasChanged && anchor != m_cells.end())
            bar.setValue(qRound(tops[std::size_t(anchor - m_cells.begin()) / m_columns] - *anchor->screenTop));
    }

    /// True when a view was built or dropped.
    bool updateCells(const std::vector<double>& tops, double scrolled, double screenHeight)
    {
        bool changed = false;
        for (std::size_t index = 0; index < m_cells.size(); ++index) {
            Cell& cell = m_cells[index];
            const double top = tops[index / m_columns] - scrolled;
            const double bottom = tops[index / m_columns + 1] - scrolled;
            const double distance = std::max(-bottom, top - screenHeight);
            cell.screenTop = scrolled > 0 && distance < 0 ? std::optional(top) : std::nullopt;
            if (cell.node)
                cell.height = cell.node->frame().height();
            if (cell.node ? distance > keepReach : distance < buildReach) {
                cell.node = cell.node ? nullptr : m_build(index).singleNode();
                changed = true;
            }
        }
        return changed;
    }

    void adoptBuiltCells()
    {
        Children built;
        for (const Cell& cell : m_cells) {
            if (cell.node)
                built.push_back(cell.node);
        }
        m_hasChanged = true;
        setChildren(std::move(built));
    }

    double m_estimatedHeight;
    std::size_t m_columns;
    double m_columnSpacing;
    std::vector<Cell> m_cells;
    detail::LazyListBuilder m_build;
    bool m_hasChanged = false;
    bool m_returnsToTop = false;
    bool m_staysAtEnd = false;
};

} // namespace

detail::LazyListHandle detail::makeLazyList(const LazyListOptions& options)
{
    const auto node = std::make_shared<LazyListNode>(options);
    const View scrolling =
        ScrollView(View(node).padding({.trailing = options.barOutset})).padding({.trailing = -options.barOutset});
    // Laid over an empty picture, it is never asked for its natural size, so a change inside leaves the page alone.
    return {Rectangle(QBrush()).overlay(scrolling), std::bind_front(&LazyListNode::setElements, node.get())};
}

} // namespace tavelin
