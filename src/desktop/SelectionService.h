// Reads where the user is: the frontmost application, its focused element and the selected text.
#pragma once

#include "base/Scheduler.h"
#include "model/FocusedTextContext.h"
#include "platform/DesktopPlatform.h"

#include <QPointF>

#include <expected>
#include <memory>

namespace tavelin {

class TurnQueue;
struct Target;

/// One reading of the focused element.
struct FocusReading {
    /// The application that the element belongs to.
    ActiveAppSnapshot app;
    /// For history and requests: nothing when there is no element, or the privacy gate withholds it.
    std::optional<FocusedTextContext> context;
    /// For the access decision: only the role and the domain, whatever the gate says. Nothing when there is no element.
    std::optional<FocusedTextContext> accessContext;
};

/// Main thread only. Completions are always queued.
class SelectionService {
public:
    struct ReadResult {
        QString text;
        int attempts = 0;
        QString method;

        bool operator==(const ReadResult&) const = default;
    };
    /// The error is a description for the user.
    using ReadOutcome = std::expected<ReadResult, QString>;

    /// A context holds only this many of the last characters of the text, and of the selection.
    static constexpr qsizetype contextTextLimit = 1000;

    SelectionService(Scheduler& scheduler, const DesktopPlatform& platform, TurnQueue& clipboardTurns);

    ActiveAppSnapshot activeAppSnapshot() const;

    /// Completes within 0.3 s, even when the application is frozen.
    void focusedTextContext(Callback<FocusReading> completion);

    /// The middle of the selection's lower edge, in Qt's global coordinates.
    void selectedTextBounds(Callback<std::optional<QPointF>> completion);

    /// Has the application copy its selection, and puts the user's clipboard back. A terminal is sent no key: its
    /// selection is read directly, as it is while the clipboard cannot be saved whole.
    void copySelectedText(int attempt, int maximumAttempts, Callback<ReadOutcome> completion);

private:
    struct Copy;

    void beginCopy(const std::shared_ptr<Copy>& copy, const Target& target);
    void readSelectionDirectly(const std::shared_ptr<Copy>& copy, const Target& target);
    void sendCopyKey(const std::shared_ptr<Copy>& copy);
    void collectCopy(const std::shared_ptr<Copy>& copy, const ClipboardText& found);
    void undoLateCopy(const std::shared_ptr<Copy>& copy);
    void finishCopy(const Copy& copy, const QString& selected = {}, const QString& method = {});

    Scheduler& m_scheduler;
    DesktopPlatform m_platform;
    TurnQueue& m_clipboardTurns;
    Cancellable m_copyTimer;
    Lifetime m_lifetime;
};

} // namespace tavelin
