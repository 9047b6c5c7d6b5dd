/*
 * Lays out the dictionary page around one DictionaryPageState, which the finished view keeps
 * alive. The toolbar, the search field and the add panel write to that state. The body derives the
 * filtered entries from it and from the model, then shows a grid, an empty state or a notice that
 * nothing matches. Changes to the entries go through the model's dictionary, whose entries the
 * page reads back. The model is captured by reference throughout and must outlive the page.
 */
#include "pages/DictionaryView.h"

#include "base/Format.h"
#include "model/L10n.h"
#include "pages/DictCell.h"
#include "pages/DictionaryPageState.h"
#include "pages/PageParts.h"
#include "panel/ControlPanelViewModel.h"
#include "platform/Clipboard.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"
#include "uikit/LazyList.h"
#include "uikit/Memoized.h"

namespace tavelin {
namespace {

using namespace DesignTokens;
using Entries = std::vector<DictionaryEntry>;

constexpr auto plusGlyph = "＋";
// Shared by the headings and the grid, so that each heading stands above its column.
constexpr double columnSpacing = 32;

QString newTermTitle()
{
    return L10n::text("新建词条", "New term");
}

View importLink(PanelDictionary& dictionary)
{
    return QuietLink(
        {.text = L10n::text("导入 CSV", "Import CSV"), .action = [&dictionary] { dictionary.importDictionaryCSV(); }});
}

// The automatic filter carries a dot in the same accent colour as the marker of an automatic
// entry, which ties the chip to its cells.
View filterChip(DictionaryPageState& state, SourceFilter filter)
{
    // Colour and fill call this when they are evaluated, not when the chip is built, so a chip can
    // follow a selection made on another one.
    const auto isSelected = [&state, filter] { return state.selectedFilter() == filter; };
    const Row label{
        6,
        filter == SourceFilter::automatic ? Circle(accentBright, 5) : View(),
        Text(titleOf(filter), {12}, [=] { return isSelected() ? onInk : textSecondary; }),
    };
    const Prop<QBrush> fill = [=] { return isSelected() ? ink : fillSubtle; };
    return Button(label.padding(12, 5).background(fill, capsuleRadius),
                  [&state, filter] { state.selectedFilter.set(filter); }, {.radius = capsuleRadius});
}

View newTermButton(DictionaryPageState& state)
{
    // Colour and tooltip read showingAdd afresh, because the panel can also be opened or closed
    // from elsewhere: by a handed-over term, by Escape or from the empty state.
    const auto color = [&state] { return state.showingAdd() ? textPrimary : textSecondary; };
    const auto tooltip = [&state] {
        return state.showingAdd() ? L10n::text("收起新建", "Collapse new term") : newTermTitle();
    };
    const Row label{4, Text(plusGlyph, {13}, color), Text(newTermTitle(), caption, color)};
    return Button(label, [&state] { state.toggleNewTerm(); }).tooltip(tooltip).accessibleName(tooltip);
}

View toolbar(DictionaryPageState& state)
{
    const Row row{
        7,
        Each(allCases<SourceFilter>(), [&state](SourceFilter filter) { return filterChip(state, filter); }),
        Spacer(8),
        newTermButton(state),
    };
    return row.padding({.bottom = 16});
}

View addPanel(DictionaryPageState& state)
{
    // A field takes the keyboard when it appears, so each request gets a new one; the draft lives in the state.
    const auto field = [&state](int) {
        return TextField(L10n::text("添加正确人名或专有名词…", "Add a correct name or domain term..."), state.termDraft)
            .focused();
    };
    // The key is the request count. When it goes from 1 to 2 the field is replaced and takes the
    // keyboard again, even if the panel was already open.
    const Row row{
        10,
        Text(plusGlyph, {15}, onInk).frame(22, 22).background(ink, 7),
        Keyed([&state] { return state.focusRequests(); }, field),
        Spacer(),
        Text(L10n::text("回车保存", "Press Return to save"), footnote, textTertiary).fixedSize(),
    };
    // Return submits and leaves the panel open for another term, while Escape closes it and drops
    // the draft.
    return row.padding(14, 11)
        .card(surface, border, 10)
        .onSubmit([&state] { state.submitNewTerm(); })
        .onEscape([&state] { state.collapseNewTerm(); })
        .padding({.bottom = 16});
}

View columnHeadings()
{
    const auto heading = [] {
        return MonoEyebrow(L10n::text("词条 · 备注", "TERM · NOTE")).padding({.leading = dictCellInset}).fillWidth();
    };
    return Row{columnSpacing, heading(), heading()}.padding({.bottom = 8});
}

View grid(ControlPanelViewModel& model, const DictionaryPageState& state, const Prop<Entries>& entries)
{
    // The subject names what the list is showing. Adding a term raises its first number, say from
    // 2 to 3, so the subject changes even when the filter and the search text stay as they were.
    const auto subject = [&state] {
        return format("{} {} {}", state.addedTerms(), rawValue(state.selectedFilter()), state.searchText());
    };
    const auto cell = [&model](const DictionaryEntry& entry) {
        // Both actions hold their own copy of the entry, so they do not depend on the filtered
        // vector, which may be replaced while the cell is on screen.
        const auto copy = [&model, entry] { model.services.clipboard.setText(entry.key()); };
        return DictCell(entry, copy, [&model, entry] { model.dictionary.deleteDictionaryEntry(entry); });
    };
    // The two columns match the two headings in columnHeadings, so change both together.
    return LazyList({.estimatedHeight = dictCellHeight,
                     .columns = 2,
                     .columnSpacing = columnSpacing,
                     .barOutset = scrollBarOutset,
                     .subject = subject},
                    entries, &DictionaryEntry::id, cell);
}

View emptyState(PanelDictionary& dictionary, DictionaryPageState& state)
{
    const QString hint = L10n::text("添加正确人名、项目名或缩写后，AI 会优先使用这些写法。",
                                    "Add correct names, project names, or acronyms so AI can prefer those spellings.");
    // This expands rather than toggles: if the panel is already open, another press asks for the
    // keyboard again instead of closing it and losing the draft.
    const Row actions{
        10,
        InkButton({.title = newTermTitle(), .action = [&state] { state.expandNewTerm(); }}),
        importLink(dictionary),
    };
    const Column words{
        12,
        Align::leading,
        Text(L10n::text("词典还是空的。", "The dictionary is still empty."), {14.5}),
        Text(hint, caption, textTertiary).lineSpacing(3),
        actions.padding({.top = 4}),
    };
    return words.padding(0, placeholderMargin).frame({.maxWidth = 400, .align = Align::leading});
}

View pageBody(ControlPanelViewModel& model, DictionaryPageState& state)
{
    // The same memoized result feeds the choice of body and the grid, so the two cannot disagree
    // about what matches.
    const Prop<Entries> entries = memoized([&model, &state] {
        return filteredEntries(model.dictionary.entries(), state.selectedFilter(), state.searchText());
    });
    // Both lists are needed to tell an empty dictionary from a search without hits: 0 of 0 entries
    // calls for the invitation to add some, 0 of 40 for the notice.
    const auto read = [&model, entries] { return listPageBody(model.dictionary.entries(), entries()); };
    // The key is the kind of body and not the entries. Narrowing a search from 12 hits to 5
    // therefore leaves the grid in place, and its entries change through the property.
    return Keyed(read, [&model, &state, entries](ListPageBody shown) {
        if (shown == ListPageBody::empty)
            return emptyState(model.dictionary, state);
        if (shown == ListPageBody::noMatch)
            return NoMatchNotice(L10n::text("没有匹配的词条。", "No matching terms."));
        return Group({columnHeadings(), grid(model, state, entries)});
    });
}

View footer(PanelDictionary& dictionary)
{
    // The count covers the whole dictionary, whatever the filter and the search leave visible
    // above.
    const Row row{
        16,
        TotalCount([&dictionary] { return dictionary.entries().size(); }),
        Text("·", footnote, outline),
        Text(L10n::text("识别时优先匹配", "Preferred during recognition"), footnote, textTertiary),
        Spacer(),
        importLink(dictionary),
        QuietLink(
            {.text = L10n::localizedPhrase("导出"), .action = [&dictionary] { dictionary.exportDictionaryCSV(); }}),
    };
    return Column{Hairline(), row.padding({.top = 10})};
}

} // namespace

View DictionaryView(ControlPanelViewModel& model)
{
    // The views below capture this state by reference. Handing the shared pointer to keeping ties
    // its life to the page; without that, the state would be gone when this function returns.
    const auto kept = std::make_shared<DictionaryPageState>(model.dictionary);
    DictionaryPageState& state = *kept;
    // The toolbar is hidden while the dictionary is empty, but the add panel has a condition of
    // its own, so the first term can still be entered from the empty state or from a handed-over
    // draft.
    const Column page{
        Align::leading,
        ListPageHeader({
            .title = L10n::localizedPhrase("词典"),
            .subtitle =
                L10n::text("正确人名 · 项目名 · 缩写 · AI 优先使用", "Names · projects · acronyms · preferred by AI"),
            .searchPlaceholder = L10n::text("搜索词条", "Search terms"),
            .searchText = state.searchText,
        }),
        If([&model] { return !model.dictionary.entries().empty(); }, [&state] { return toolbar(state); }),
        If(state.showingAdd, [&state] { return addPanel(state); }),
        pageBody(model, state),
        Spacer(),
        footer(model.dictionary),
    };
    return page.fillWidth(Align::topLeading).padding(listPageInsets).keeping(kept);
}

} // namespace tavelin
