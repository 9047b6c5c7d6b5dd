#include "engine/EditObserver.h"

#include "backend/SyncService.h"
#include "base/Text.h"
#include "desktop/DesktopServices.h"
#include "engine/EngineCore.h"
#include "model/DictationHistoryItem.h"
#include "model/OrvelLocalStore.h"

namespace tavelin {
namespace {

constexpr Seconds firstReadDelay = 0.35s;
constexpr Seconds nextReadDelay = 0.75s;
constexpr int maximumReads = 3;

bool isSameApplication(const ActiveAppSnapshot& a, const ActiveAppSnapshot& b)
{
    return a.bundleIdentifier == b.bundleIdentifier && (a.bundleIdentifier || a.name == b.name);
}

} // namespace

EditObserver::EditObserver(EngineCore& core)
    : m_core(core)
{
}

void EditObserver::scheduleEditObservation(const Insertion& insertion, int attempt)
{
    const auto read = [this, insertion, attempt] {
        m_core.desktop.selection.focusedTextContext(
            m_lifetime.guard(std::bind_front(&EditObserver::observePostInsertEdits, this, insertion, attempt)));
    };
    m_core.scheduler.after(attempt == 1 ? firstReadDelay : nextReadDelay, m_lifetime.guard(read)).detach();
}

void EditObserver::observePostInsertEdits(const Insertion& insertion, int attempt, const FocusReading& reading)
{
    // The user has moved on; what they write elsewhere must not reach this item, nor the backend.
    if (!isSameApplication(reading.app, insertion.app))
        return record(insertion, attempt, std::nullopt);

    const std::optional<QString> editedText = reading.context ? text::nonBlank(reading.context->text) : std::nullopt;
    if (!editedText && attempt < maximumReads)
        return scheduleEditObservation(insertion, attempt + 1);

    if (editedText && *editedText != insertion.text) {
        for (const DictionaryEntry& entry : m_core.store.learnFromUserEdit(insertion.text, *editedText))
            m_core.syncService.upsertDictionaryEntry(entry);
    }
    record(insertion, attempt, editedText);
}

void EditObserver::record(const Insertion& insertion, int attempt, const std::optional<QString>& editedText)
{
    const bool found = m_core.history.update(insertion.itemID, [&](DictationHistoryItem& item) {
        item.editedText = editedText;
        item.editedTextStatus =
            editedText ? EditedTextExtractionStatus::extracted : EditedTextExtractionStatus::unavailable;
        item.editedTextAttempts = attempt;
    });
    if (found)
        m_core.publisher.reportState();
}

} // namespace tavelin
