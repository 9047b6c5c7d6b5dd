#include "account/StatBand.h"

#include "account/AccountParts.h"
#include "account/AccountUsage.h"
#include "base/Scheduler.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

struct StatCellFields {
    ValueAndUnit figure;
    QString label;
    bool divider = false;
    bool flame = false;
};

View StatCell(const StatCellFields& fields)
{
    const Row figure{
        3,
        Align::baseline,
        fields.flame ? Symbol("flame.fill", {12}, gold) : View(),
        Text(fields.figure.value, monospaced(20, QFont::Medium)),
        fields.figure.unit.isEmpty() ? View() : Text(fields.figure.unit, {12}, textTertiary),
    };
    const Column cell{4, figure, Text(fields.label, {11}, textTertiary)};
    return dividedCell(cell.fillWidth(Align::center).padding(4, 0), fields.divider);
}

View cells(const ControlPanelViewModel& model)
{
    const int streak = model.services.usage.currentStreak(model.services.scheduler.now());
    return Row{
        StatCell({
            .figure = {QString::number(streak), L10n::text("天", "d")},
            .label = L10n::text("连续使用", "Streak"),
            .flame = true,
        }),
        StatCell({
            .figure = {QString::number(model.weeklyUsageSummary().sessions), L10n::text("次", "")},
            .label = L10n::text("本周听写", "This week"),
            .divider = true,
        }),
        StatCell({
            .figure = characterCountText(model.usageSummary().characters),
            .label = L10n::text("本月产出", "This month"),
            .divider = true,
        }),
    };
}

} // namespace

View StatBand(const ControlPanelViewModel& model)
{
    return Dynamic([&model] { return cells(model); }).padding(8, 16).card(surface, border, 12, 0.5);
}

} // namespace tavelin
