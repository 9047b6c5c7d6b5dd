/*
 * Builds both sidebar buttons on one shared plate, whose fill and edge follow the active flag and
 * the pointer. The public functions differ in their content, corner radius and hover strength, and
 * leave the rest to platedButton.
 */
#include "uikit/SidebarItems.h"

#include "uikit/Builder.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

struct Plate {
    double radius;
    double hoverOpacity;
};

View platedButton(const View& content, Plate plate, const Prop<bool>& isActive, Callback<> action)
{
    const auto label = [&](const ButtonState& state) {
        const auto fill = [=] {
            // Being active wins over hovering. At rest the opacity is 0, so the plate is there but
            // unseen.
            return isActive() ? surface : withOpacity(surface, state.hovering() ? plate.hoverOpacity : 0);
        };
        return content.card(
            fill, [=] { return isActive() ? fillSelected : QColor(Qt::transparent); }, plate.radius);
    };
    return Button(label, std::move(action), {.radius = plate.radius});
}

} // namespace

View SidebarNavItem(Prop<QString> title, Prop<QString> systemImage, Prop<bool> isActive, Callback<> action)
{
    const auto color = [isActive] { return isActive() ? textPrimary : textSecondary; };
    const auto font = [isActive] { return FontToken{13, isActive() ? QFont::Medium : QFont::Normal}; };
    // The spacer takes the remaining width, which keeps the title at the left and stretches the
    // plate across the sidebar.
    const View row = Row{10, Symbol(std::move(systemImage), {13}, color).frame(15, 15),
                         Text(std::move(title), font, color), Spacer()};
    return platedButton(row.padding(10, 8), {9, 0.6}, isActive, std::move(action));
}

View SidebarIconButton(Prop<QString> systemImage, Prop<QString> accessibilityLabel, Prop<bool> isActive,
                       Callback<> action)
{
    // The symbol keeps one colour; only the plate shows the active state.
    const View symbol = Symbol(std::move(systemImage), {14}, textSecondary).frame(30, 30);
    return platedButton(symbol, {8, 0.7}, isActive, std::move(action))
        .accessibleName(accessibilityLabel)
        .tooltip(accessibilityLabel);
}

} // namespace tavelin
