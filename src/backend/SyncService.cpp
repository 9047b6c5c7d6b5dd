/*
 * Turns dictionary entries and history items into JSON rows and hands them to a TableWriter, which
 * does the queueing, sending and retrying. Each table has a writer of its own, so a write that
 * waits or fails in one does not hold up the other.
 */
#include "backend/SyncService.h"

#include "backend/TableWriter.h"
#include "base/Json.h"
#include "base/Regex.h"
#include "base/Uuid.h"

namespace tavelin {
namespace {

/// "targetHTMLBefore" gives "target_html_before".
std::string columnName(const char* key)
{
    // Both alternatives match between letters and consume none. In "targetHTMLBefore" the first
    // matches between "t" and "H", the second between "L" and "B", where a run of capitals meets
    // the next word.
    static const Regex wordBoundary("(?<=[a-z])(?=[A-Z])|(?<=[A-Z])(?=[A-Z][a-z])");
    return wordBoundary.replaceAll(QString(key), "_").toLower().toStdString();
}

/// One column for each field; nested records keep their own keys. An absent value is sent as null, because an upsert
/// leaves alone the columns that it does not name.
QByteArray historyRow(const DictationHistoryItem& item)
{
    json::Value row = json::Value::object();
    DictationHistoryItem::jsonFields().forEach(
        [&](const auto& field) { row[columnName(field.key)] = json::toValue(item.*field.member); });
    // Set after the loop, so that this UTC text with milliseconds wins if the loop has written the
    // column too.
    row["created_at"] = json::toValue(formatIso8601(item.createdAt, TimePrecision::milliseconds));
    return json::serialize(row);
}

} // namespace

SyncService::DictionaryPayload SyncService::DictionaryPayload::from(const DictionaryEntry& entry)
{
    return {.id = uuidText(entry.id),
            .term = entry.key(),
            .note = entry.note,
            .source = entry.source,
            .misrecognitions = entry.misrecognitions};
}

SyncService::SyncService(BackendEnvironment environment, SessionRefreshing& sessionRefresher)
    : m_dictionary(std::make_unique<TableWriter>(environment, sessionRefresher, "personal_dictionary"))
    , m_history(std::make_unique<TableWriter>(environment, sessionRefresher, "dictation_history"))
{
}

// Defined here because unique_ptr needs the complete TableWriter to delete it, and the header only
// declares that class.
SyncService::~SyncService() = default;

void SyncService::upsertDictionaryEntry(const DictionaryEntry& entry)
{
    postUpsert(DictionaryPayload::from(entry));
}

void SyncService::postUpsert(const DictionaryPayload& payload)
{
    // The id goes along separately as well, since the writer matches later writes and retries by
    // it without reading the JSON.
    m_dictionary->upsert(payload.id, json::encode(payload));
}

void SyncService::deleteDictionaryEntry(const DictionaryEntry& entry)
{
    m_dictionary->remove(uuidText(entry.id));
}

void SyncService::upsertHistoryItem(const DictationHistoryItem& item)
{
    m_history->upsert(uuidText(item.id), historyRow(item));
}

void SyncService::deleteHistoryItem(const QUuid& id)
{
    m_history->remove(uuidText(id));
}

void SyncService::deleteAllHistory()
{
    m_history->removeAll();
}

} // namespace tavelin
