/*
 * Shows the help pane: a heading, a search field, the matching topics and a bar of links. The
 * search field writes a state that the topic list reads, so typing filters the rows without any
 * call between the two. Pressing the release notes row opens an external link through the model,
 * which is captured by reference and must outlive the view.
 */
#include "pages/HelpView.h"

#include "model/L10n.h"
#include "pages/HelpItem.h"
#include "pages/PageParts.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Fields.h"
#include "uikit/Indicators.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

// The last row goes without a hairline, so the caller has to say which one that is within the
// filtered list.
View topicRow(ControlPanelViewModel& model, const HelpItem& item, bool isLast)
{
    const auto label = [&](const ButtonState& state) -> View {
        const Row content{
            16,
            Column{3, Align::leading, Text(item.title), Text(item.hint, footnote, textTertiary)},
            Spacer(),
            Text("→", {12}, withOpacity(textTertiary, 0.6)).fixedSize(),
        };
        return Column{
            content.padding(8, 14).background(hoverWash(state.hovering, inkTint(0.04)), 8),
            isLast ? View() : Hairline(),
        };
    };
    // The id is copied because a press comes long after the list that held the item may have been
    // replaced.
    const auto open = [&model, id = item.id] {
        // Topics are told apart by id, since titles change with the language. A press on any other
        // row does nothing.
        if (id == releaseNotesTopic)
            model.links.presentExternalLink(ExternalWebLink::releaseNotes(model.services.build));
    };
    return Button(label, open).accessibleName(item.title);
}

View topicList(ControlPanelViewModel& model, const ViewState<QString>& searchText)
{
    const auto rows = [&model](const std::vector<HelpItem>& items) {
        // The last row is found by address, not by value, which relies on Each passing the
        // elements of this very vector.
        return Each(items, [&](const HelpItem& item) { return topicRow(model, item, &item == &items.back()); });
    };
    // The rows are keyed by the filtered items, which compare by id, title and hint. Another
    // letter that leaves the same topics gives an equal key.
    return Column{Keyed([searchText] { return filteredHelpItems(searchText()); }, rows)};
}

View bottomBar(ControlPanelViewModel& model)
{
    const Row links{
        16,
        Spacer(),
        QuietLink({.text = L10n::text("导出诊断包", "Export diagnostics"),
                   .action = [&model] { model.copyDiagnosticsReport(); }}),
        QuietLink({.text = L10n::text("联系我们", "Contact us"), .action = [&model] { model.sendFeedback(); }}),
    };
    return Column{Hairline(), links.padding({.top = 12})};
}

} // namespace

View HelpView(ControlPanelViewModel& model)
{
    // The field and the list must be given this same state, or typing would not reach the filter.
    const ViewState<QString> searchText;
    const Column page{
        20,
        Align::leading,
        Column{
            6,
            Align::leading,
            Text(L10n::localizedPhrase("帮助"), {17, QFont::Medium}),
            Text(L10n::text("常见问题 · 排障 · 更新日志", "FAQ · Troubleshooting · Release notes"), {12}, textTertiary),
        },
        MinimalSearchField(L10n::text("搜索:怎么、为什么、不能…", "Search: how, why, not working..."), searchText),
        topicList(model, searchText),
        bottomBar(model),
    };
    return page.fillWidth(Align::topLeading);
}

} // namespace tavelin
