/*
 * Builds a dictionary cell as a row with a source marker, the spelling, an optional note and the
 * label of its source. One hover state drives the background wash, the separator and the delete
 * button, so they change together. The delete callback goes both to that button and to the wrapper
 * around the whole cell.
 */
#include "pages/DictCell.h"

#include "model/L10n.h"
#include "pages/PageParts.h"
#include "uikit/Builder.h"

namespace tavelin {
namespace {

using namespace DesignTokens;

QString sourceLabel(DictionaryEntrySource source)
{
    switch (source) {
    case DictionaryEntrySource::manual: return L10n::text("手动", "Manual");
    case DictionaryEntrySource::automatic: return L10n::text("自动", "Auto");
    case DictionaryEntrySource::imported: return L10n::text("导入", "Imported");
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can still
    // warn when a new source is not handled.
    return {};
}

View sourceMarker(DictionaryEntrySource source)
{
    // Both shapes take the same side, so that spellings line up whatever their source.
    constexpr double side = 7;
    return source == DictionaryEntrySource::automatic ? Circle(accentBright, side)
                                                      : Rectangle(outline, 2).frame(side, side);
}

View deleteButton(const Callback<>& onDelete)
{
    const QString title = "删除词条"; // The same in both interface languages.
    return Button(Symbol("trash", {11, QFont::DemiBold}, danger), onDelete).tooltip(title).accessibleName(title);
}

} // namespace

View DictCell(const DictionaryEntry& entry, const Callback<>& onCopy, const Callback<>& onDelete)
{
    // The handler at the end sets this through its own copy, so copies have to share one state.
    const ViewState<bool> hovering;
    const Row origin{
        8,
        Text(sourceLabel(entry.source), {11}, textTertiary).tracking(0.3),
        If(hovering, [onDelete] { return deleteButton(onDelete); }),
    };
    const Row content{
        10,
        sourceMarker(entry.source),
        Text(entry.key(), bodyEmphasis).lineLimit(1).priority(1),
        entry.note.isEmpty() ? View() : Text(entry.note, caption, textTertiary).lineLimit(1),
        Spacer(8),
        origin.fixedSize(),
    };
    const Column whole{
        content.padding(dictCellInset, 11).background(hoverWash(hovering, fillSubtle), 7),
        RowSeparator(hovering),
    };
    return withCopyAndDelete(whole.onHover([hovering](bool isInside) { hovering.set(isInside); }), onCopy, onDelete);
}

} // namespace tavelin
