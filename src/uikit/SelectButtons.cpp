/*
 * Makes two buttons that open a dropdown, one showing the current choice and the other key caps.
 * Both hand their label to one helper, which builds the menu items anew at each click and records
 * in `isOpen` whether the list is up. The first button eases that flag into a number from 0 to 1
 * that turns its chevron and colours its outline; the second does not read it. Both announce their
 * current value.
 */
#include "uikit/SelectButtons.h"

#include "uikit/AccessibleState.h"
#include "uikit/Builder.h"
#include "uikit/Node.h"
#include "uikit/OrvelDropdown.h"

#include <QPainter>

#include <cmath>

namespace tavelin {
namespace {

using namespace DesignTokens;

constexpr double fieldRadius = 8;

View dropdownButton(const std::function<View(ButtonState)>& label, MenuBuilder buildItems, ViewState<bool> isOpen)
{
    // The click handler needs the button's widget, which exists only once the button has been made
    // with that handler. The shared slot is therefore filled in afterwards.
    const auto anchor = std::make_shared<QWidget*>();
    const auto open = [anchor, buildItems = std::move(buildItems), isOpen] {
        // show() closes an earlier list before it returns, so a callback that sets the flag to
        // false runs before the result is stored. A list that did not open leaves it false.
        isOpen.set(OrvelDropdown::show(buildItems(), **anchor, [isOpen] { isOpen.set(false); }));
    };
    View button = Button(label, open, {.radius = fieldRadius});
    *anchor = button.node()->widget();
    return button;
}

View turningChevron(const Prop<double>& openness)
{
    const auto paint = [openness](QPainter& painter, QRectF box) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF center = snapped(painter, box).center();
        // Moves the centre to the origin and back, so that the chevron turns on the spot: 90
        // degrees at 0.5, and pointing up at 1.
        painter.translate(center);
        painter.rotate(180 * openness());
        painter.translate(-center);
        paintSymbol(painter, "chevron.down", center, {8, QFont::DemiBold}, textSecondary);
    };
    return Canvas(paint).frame(17, 17).background(inkTint(0.07), 5);
}

View selectOutline(const Prop<double>& openness)
{
    return Canvas([openness](QPainter& painter, QRectF field) {
        constexpr double ring = 3;
        const double open = openness();
        field = snapped(painter, field);
        strokeRounded(painter, field, fieldRadius, mixed(border, accent, open), std::lerp(0.5, 1.0, open));
        // strokeRounded() paints inwards, so the area grown by 3 gives a halo that ends at the
        // field's edge. Half open, its opacity is 0.09 and the inner line is 0.75 wide.
        strokeRounded(painter, field.adjusted(-ring, -ring, ring, ring), fieldRadius + ring,
                      withOpacity(accent, 0.18 * open), ring);
    });
}

} // namespace

View OrvelSelectButton(OrvelSelectButtonFields fields)
{
    const ViewState<bool> isOpen;
    const Prop<double> openness = eased([isOpen] { return isOpen() ? 1.0 : 0.0; }, 0.12s);
    const auto label = [&](const ButtonState& state) {
        const View choice = Text(fields.currentLabel, caption)
                                .lineLimit(1)
                                .frame({.maxWidth = fields.maxWidth, .align = Align::leading});
        return Row{8, choice, fields.trailingBadge, turningChevron(openness)}
            .fixedSize(Qt::Horizontal)
            .padding({5, 11, 5, 5})
            .background([=] { return state.hovering() && !isOpen() ? srgb(246, 246, 245) : surface; }, fieldRadius)
            .overlay(selectOutline(openness));
    };
    return announcingValue(dropdownButton(label, fields.buildItems, isOpen), fields.currentLabel);
}

View ShortcutKeycapButton(ShortcutKeycapButtonFields fields)
{
    // The closure outlives this call, so it holds `fields` by value.
    const View keycaps = Keyed(fields.keys, [fields](const QStringList& keys) -> View {
        if (keys.isEmpty())
            return Text(fields.disabledLabel, caption, textTertiary);
        return Each(keys, [&](const QString& key) { return Keycap(key, fields.size); });
    });
    // The symbols are square, and a chevron fills only half the height of its square.
    const auto chevron = [](const char* name) { return Symbol(name, {6.5, QFont::DemiBold}, textSecondary).height(4); };
    const View chevrons =
        Column{2, chevron("chevron.up"), chevron("chevron.down")}.frame(18, 18).background(inkTint(0.08), 4);
    const auto label = [&](const ButtonState& state) {
        return Row{6, keycaps, chevrons}
            .fixedSize()
            .padding({4, 9, 4, 5})
            .background([state] { return srgb(241, 241, 239, state.hovering() ? 1 : 0); }, fieldRadius);
    };
    // Keys "Ctrl" and "K" are announced as "Ctrl + K", and an empty list as the disabled label.
    const auto combination = [fields] {
        return fields.keys().isEmpty() ? fields.disabledLabel() : fields.keys().join(" + ");
    };
    return announcingValue(dropdownButton(label, fields.buildItems, ViewState<bool>()), combination);
}

} // namespace tavelin
