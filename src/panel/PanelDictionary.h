// The personal dictionary as the control panel shows it. Each change is stored, then handed to the sync service.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "model/DictionaryEntry.h"
#include "panel/PanelServices.h"

#include <optional>
#include <vector>

namespace tavelin {

struct FileFailure {
    QString title;
    QString message;

    bool operator==(const FileFailure&) const = default;
};

class PanelDictionary {
public:
    explicit PanelDictionary(const PanelServices& services);

    /// Newest first.
    Observed<std::vector<DictionaryEntry>> entries;
    /// A term on its way to the dictionary page, for the user to confirm there.
    Observed<QString> dictTermDraft;
    Observed<QString> dictReplacementDraft;
    /// Why an import was refused or an export failed. The root view shows it in an alert, and then clears it.
    Observed<std::optional<FileFailure>> fileFailure;

    void reload();

    /// Replaces any entry of the same spelling, ignoring case.
    void addDictionaryEntry(const QString& term, const QString& note, DictionaryEntrySource source);
    void deleteDictionaryEntry(const DictionaryEntry& entry);

    /// Asks for a file, and goes on with `readDictionaryCSV`, which adds all of its rows or none.
    void importDictionaryCSV();
    void readDictionaryCSV(const QString& path);
    /// Asks for a file, unless the dictionary is empty, and goes on with `writeDictionaryCSV`.
    void exportDictionaryCSV();
    void writeDictionaryCSV(const QString& path);

private:
    PanelServices m_services;
    Lifetime m_lifetime;
};

} // namespace tavelin
