/*
 * Builds the history page from the view model: a header with the search field, the list or a
 * notice in its place, and a footer for export and clearing. Records pass through two memoized
 * steps, first the lower-cased copy of the history, then the flat lines for the current search
 * text and day. The search text and the moment of showing are view states created by the page and
 * shared with its parts. Copying, deleting and clearing go back through the model, whose history
 * items the steps read again.
 */
#include "pages/HistoryView.h"

#include "base/Scheduler.h"
#include "desktop/ShortcutLabels.h"
#include "model/KeyNames.h"
#include "model/L10n.h"
#include "pages/HistoryListing.h"
#include "pages/HistoryRow.h"
#include "pages/PageParts.h"
#include "panel/ControlPanelViewModel.h"
#include "platform/Clipboard.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/Indicators.h"
#include "uikit/LazyList.h"
#include "uikit/Memoized.h"

#include <variant>

namespace tavelin {
namespace {

using namespace DesignTokens;

// Its label also serves as the identity of the line, which works because dateGroups makes one
// group per label.
struct GroupTitle {
    QString label;
    QString sub;

    bool operator==(const GroupTitle&) const = default;
};

// Holds copies of what a row needs, not pointers into the searched history. Equality includes the
// group, so a record that passes from today to yesterday compares as changed although its own data
// is the same.
struct Record {
    QUuid id;
    QString group; ///< The form of the time changes with it.
    Date createdAt;
    QString appName;
    QString text;
    bool last = false;

    bool operator==(const Record&) const = default;
};

/// The list is flat, so that titles and records alike are built only when they come into view.
using Line = std::variant<GroupTitle, Record>;

// The two alternatives keep their types, so a title can never be taken for a record.
std::variant<QString, QUuid> identityOf(const Line& line)
{
    if (const auto* title = std::get_if<GroupTitle>(&line))
        return title->label;
    return std::get<Record>(line).id;
}

std::vector<Line> linesOf(const HistorySelection& items, Date now)
{
    std::vector<Line> lines;
    for (const DateGroup& group : dateGroups(items, now)) {
        lines.emplace_back(GroupTitle{group.label, group.sub});
        // The last record is told by comparing pointers with the end of its group. A group is
        // created together with its first record, so there is always an end to compare with.
        for (const DictationHistoryItem* item : group.items) {
            lines.emplace_back(Record{item->id, group.label, item->createdAt, item->targetAppName, displayText(*item),
                                      item == group.items.back()});
        }
    }
    return lines;
}

View titleRow(const GroupTitle& title)
{
    const Row row{
        8,
        Align::baseline,
        Text(title.label, {14, QFont::Medium}).tracking(-0.1),
        Text(title.sub, footnote, textTertiary),
    };
    return row.padding({.top = 22, .bottom = 8});
}

View makeRow(ControlPanelViewModel& model, const Record& record)
{
    // The callbacks own copies of the text and the id, because the record reference need not live
    // as long as the row. What is copied is the full text, although HistoryRow shows only the
    // opening of a long one.
    return HistoryRow({
        .time = rowTimeText(record.createdAt, model.services.scheduler.now()),
        .appName = record.appName,
        .text = record.text,
        .last = record.last,
        .onCopy = [&model, text = record.text] { model.services.clipboard.setText(text); },
        .onDelete = [&model, id = record.id] { model.history.deleteHistoryItem(id); },
    });
}

View recordList(ControlPanelViewModel& model, const Prop<std::vector<Line>>& lines,
                const ViewState<QString>& searchText)
{
    // Only an estimate: rows differ in height, as a text takes one to three lines.
    constexpr double typicalRowHeight = 62;
    return LazyList({.estimatedHeight = typicalRowHeight, .barOutset = scrollBarOutset, .subject = searchText}, lines,
                    identityOf, [&model](const Line& line) {
                        const auto* title = std::get_if<GroupTitle>(&line);
                        return title ? titleRow(*title) : makeRow(model, std::get<Record>(line));
                    });
}

View illustration()
{
    const auto bar = [](double width) { return Rectangle(textTertiary, 0.6).frame(width, 1.2); };
    return Column{3, Align::leading, bar(11), bar(11), bar(7)}.frame(32, 32).background(fillSubtle, 8);
}

View emptyState(const ShortcutSettings& shortcuts)
{
    // A closure, so the shortcut is looked up when the spans are made and the hint can name the
    // one now chosen.
    const auto hint = [&shortcuts] {
        return std::vector<TextSpan>{
            {L10n::text("把光标放到任意输入框，轻点 ", "Put your cursor in any text field, tap ")},
            {withPlatformKeyNames(handsFreeShortcutLabel(shortcuts.globalShortcutChoices().handsFree)),
             monospaced(11.5, QFont::DemiBold), textPrimary},
            {L10n::text(" 说一句话，\n再轻点这里会出现你的第一条记录。",
                        " and say something.\nTap it again, and your first record will appear here.")},
        };
    };
    const Column words{
        10,
        Align::leading,
        illustration().padding({.bottom = 4}),
        Text(L10n::text("还没有任何记录。", "No records yet."), {14.5}),
        Text::spans(hint, caption, textTertiary).lineSpacing(3),
    };
    return words.padding(0, placeholderMargin).frame({.maxWidth = 380, .align = Align::leading});
}

View pageBody(ControlPanelViewModel& model, const ViewState<QString>& searchText, const ViewState<Date>& shownAt)
{
    // Kept apart from the lines below, so that a keystroke needs a new search but no new
    // lower-casing. The model's items are read here, which ties this step to the history itself.
    const auto history = memoized([&model] { return std::make_shared<SearchableHistory>(model.history.items()); });
    // The selection points into the history held by the first step. linesOf copies out what it
    // needs before it returns, so no such pointer stays in the lines.
    const auto lines = memoized([&model, history, searchText, shownAt] {
        shownAt(); // Read to be followed: days may pass while the window is closed.
        return linesOf(history()->filteredHistory(searchText()), model.services.scheduler.now());
    });
    // Looks at the stored items as well as the lines, since no lines can mean either an empty
    // history or a search without a match.
    const auto read = [&model, lines] { return listPageBody(model.history.items(), lines()); };
    // Keyed by the kind of body alone. The list receives the lines as a live property, so typing
    // can change them while the kind stays the same.
    return Keyed(read, [&model, lines, searchText](ListPageBody shown) {
        if (shown == ListPageBody::empty)
            return emptyState(model.shortcuts);
        if (shown == ListPageBody::noMatch)
            return NoMatchNotice(L10n::text("没有匹配的记录。", "No matching records."));
        return recordList(model, lines, searchText);
    });
}

View footer(ControlPanelViewModel& model)
{
    // Shared by the link that raises it and the confirmation that shows on it. Clearing happens in
    // onConfirm only; the link itself deletes nothing.
    const ViewState<bool> clearConfirmationPresented;
    // The count and the export take the whole history, whatever the search field holds. The export
    // goes to the clipboard.
    const Row links{
        16,
        TotalCount([&model] { return model.history.items().size(); }),
        Spacer(),
        QuietLink({.text = L10n::localizedPhrase("导出"),
                   .action = [&model] { model.services.clipboard.setText(exportText(model.history.items())); }}),
        QuietLink({.text = L10n::localizedPhrase("清空…"),
                   .destructive = true,
                   .action = [=] { clearConfirmationPresented.set(true); }}),
    };
    const Confirmation question{
        .title = L10n::text("清空全部历史?", "Clear all history?"),
        .message = L10n::text("这将永久删除本机所有听写记录，无法恢复。",
                              "This permanently deletes all local dictation records and cannot be undone."),
        .confirmLabel = L10n::localizedPhrase("清空"),
        .cancelLabel = L10n::localizedString("common.cancel"),
        .onConfirm = [&model] { model.history.clearHistory(); },
    };
    return Column{Hairline(), links.padding(0, 10)}.confirmation(clearConfirmationPresented, question);
}

} // namespace

View HistoryView(ControlPanelViewModel& model)
{
    const ViewState<QString> searchText;
    const ViewState<Date> shownAt;
    // Both conditions are needed for the synced wording: with syncing switched on but nobody
    // signed in, the subtitle still says that nothing is uploaded.
    const auto subtitle = [&model] {
        const bool isSynced = model.settings.preferences().syncEnabled && model.state().authState.isSignedIn();
        return historySubtitle(model.history.items().size(), isSynced);
    };
    const Column page{
        Align::leading,
        ListPageHeader({.title = L10n::localizedPhrase("历史"),
                        .subtitle = subtitle,
                        .searchPlaceholder = L10n::localizedPhrase("搜索"),
                        .searchText = searchText}),
        pageBody(model, searchText, shownAt),
        footer(model),
    };
    // Sets the moment that the lines follow. Without it, a page shown again the next day could
    // keep yesterday's records under today's title.
    return page.fillWidth(Align::topLeading).padding(listPageInsets).onAppear([&model, shownAt] {
        shownAt.set(model.services.scheduler.now());
    });
}

} // namespace tavelin
