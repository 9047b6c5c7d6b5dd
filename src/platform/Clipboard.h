// A clipboard. Its content lives in the program that copied it and is fetched on demand, so everything that reads it
// completes later, on the main thread. Operations take effect in the order of the calls.
#pragma once

#include "base/Callback.h"
#include "platform/ProcessID.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavelin {

/// The content in one of its formats, exactly as its owner gave it.
struct ClipboardItem {
    QByteArray format;
    QByteArray bytes;
    QByteArray encoding;
    int unitBits = 8;

    bool operator==(const ClipboardItem&) const = default;
};

/// Differs after every change of the content, whoever made it.
using ChangeCount = qint64;

struct SavedClipboard {
    std::vector<ClipboardItem> items;
    ChangeCount changeCount = 0;
    /// False when the owner fell silent before it had handed over every format, took too long or gave too much in all,
    /// offered content of which nothing could be kept, or the content changed meanwhile: replacing the content now
    /// would lose what it still holds. A format that it refuses is not content, and leaves the save whole as long as
    /// another is kept.
    bool whole = true;
};

struct ClipboardText {
    QString text; ///< Empty when the clipboard holds none.
    ProcessID owner = unknownProcess;
    ChangeCount changeCount = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual void setText(const QString& text) = 0;
    /// Like `setText`, but only while the content is still as it was at `unchangedSince`: a copy made since would be
    /// lost under the text. The completion gets the new count, or nothing on failure; `onFetch` then hears of every
    /// program that takes the text, until the content changes.
    virtual void offerText(const QString& text, ChangeCount unchangedSince,
                           Callback<std::optional<ChangeCount>> completion, Callback<ProcessID> onFetch) = 0;
    virtual void readText(Callback<ClipboardText> completion) = 0;

    /// Every format that the owner hands over, and whether that is all that it holds. Completes within a few seconds
    /// whatever the owner does.
    virtual void save(Callback<SavedClipboard> completion) = 0;
    /// Does nothing when the content has changed since that count.
    virtual void restore(std::vector<ClipboardItem> items, ChangeCount unchangedSince) = 0;
};

} // namespace tavelin
