// One-way sync of the dictionary and the history to the backend's tables.
#pragma once

#include "backend/BackendEnvironment.h"
#include "backend/SessionRefreshing.h"
#include "base/JsonFields.h"
#include "model/DictationHistoryItem.h"
#include "model/DictionaryEntry.h"

#include <QStringList>
#include <QUuid>

#include <memory>

namespace tavelin {

class TableWriter;

/// Every operation returns at once and reports nothing. It does nothing while sync is off or nobody is signed in; a
/// change made while the session has run out is sent once the session refresher has renewed it.
class SyncService {
public:
    struct DictionaryPayload {
        QString id;
        QString term;
        QString replacement;
        QString note;
        DictionaryEntrySource source{};
        QStringList misrecognitions;

        static DictionaryPayload from(const DictionaryEntry& entry);

        static constexpr auto jsonFields()
        {
            using T = DictionaryPayload;
            return json::Fields{
                json::field("id", &T::id),
                json::field("term", &T::term),
                json::field("replacement", &T::replacement),
                json::field("note", &T::note),
                json::field("source", &T::source),
                json::field("misrecognitions", &T::misrecognitions),
            };
        }
    };

    SyncService(BackendEnvironment environment, SessionRefreshing& sessionRefresher);
    ~SyncService();

    void upsertDictionaryEntry(const DictionaryEntry& entry);
    void postUpsert(const DictionaryPayload& payload);
    void deleteDictionaryEntry(const DictionaryEntry& entry);

    void upsertHistoryItem(const DictationHistoryItem& item);
    void deleteHistoryItem(const QUuid& id);
    void deleteAllHistory();

private:
    std::unique_ptr<TableWriter> m_dictionary;
    std::unique_ptr<TableWriter> m_history;
};

} // namespace tavelin
