/*
 * Works out an item's status from its other fields, and copies the insertion target into the item.
 */
#include "model/DictationHistoryItem.h"

namespace tavelin {

DictationHistoryStatus DictationHistoryItem::derivedStatus() const
{
    using Status = DictationHistoryStatus;
    // The first match wins, so a reverted item stays reverted whatever its error or insertion
    // says. `cancelled` is never the result.
    if (revertedToRaw)
        return Status::reverted;
    // An empty message counts as no error.
    if (errorMessage && !errorMessage->isEmpty())
        return processingSource == DictationProcessingSource::fallback ? Status::fallback : Status::failed;
    return inserted ? Status::inserted : Status::generated;
}

void DictationHistoryItem::setTarget(const ActiveAppSnapshot& app, const std::optional<FocusedTextContext>& context)
{
    targetAppName = app.name;
    targetAppBundleIdentifier = app.bundleIdentifier;
    targetWindowTitle = app.windowTitle;

    // Without a context, a default-built one overwrites the eleven fields below, so nothing of an
    // earlier target remains.
    const FocusedTextContext focused = context.value_or(FocusedTextContext{});
    targetTextBefore = focused.text;
    targetSelectedText = focused.selectedText;
    targetTextCharacterCount = focused.characterCount;
    targetHTMLBefore = focused.html;
    targetHTMLCharacterCount = focused.htmlCharacterCount;
    targetElementRole = focused.elementRole;
    targetElementTitle = focused.elementTitle;
    targetElementEditable = focused.elementEditable;
    targetDocumentTitle = focused.documentTitle;
    targetDocumentDomain = focused.documentDomain;
    targetDocumentURL = focused.documentURL;
}

} // namespace tavelin
