/*
 * Changes the dictionary in the local store, tells the sync service, and reloads `entries` from
 * the store, so the list shown is what was really stored. Import and export each run in two steps:
 * a file dialog, then a method that takes the chosen path. Failures of either end up in
 * `fileFailure`, with a title and a message that names the file.
 */
#include "panel/PanelDictionary.h"

#include "backend/SyncService.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "model/DictionaryCSV.h"
#include "model/L10n.h"
#include "model/OrvelLocalStore.h"
#include "platform/FileDialogs.h"

#include <QFileInfo>

namespace tavelin {
namespace {

/// Some hundred times what the capacity lets in. Parsing a larger file would hold up the whole application for
/// seconds, or minutes, only to refuse it.
constexpr int largestImportMegabytes = 8;
// 8,388,608 bytes. A file of exactly this size is still read.
constexpr qint64 largestImport = qint64{largestImportMegabytes} * 1024 * 1024;

// Goes from the cheapest check to the dearest: kind, size, reading, decoding, and last the store.
// Each failure returns a message ready to show, and nothing reaches the store unless all earlier
// steps succeed.
std::expected<std::vector<DictionaryEntry>, QString> importFile(OrvelLocalStore& store, const QString& path)
{
    const QFileInfo file(path);
    // A missing file passes this check and the next, as its size is 0, so that `readFile` can
    // report the actual reason.
    const QString name = file.fileName();
    // Opening a pipe or a device would wait for a writer that may never come.
    if (file.exists() && !file.isFile()) {
        return std::unexpected(
            format(L10n::text("无法读取 {}：不是普通文件", "Could not read {}: not a regular file"), name));
    }
    if (file.size() > largestImport) {
        return std::unexpected(
            format(L10n::text("{} 超过 {} MB，不像是词典文件。", "{} is over {} MB, too large for a dictionary file."),
                   name, largestImportMegabytes));
    }
    const auto bytes = readFile(path);
    if (!bytes)
        return std::unexpected(format(L10n::text("无法读取 {}：{}", "Could not read {}: {}"), name, bytes.error()));
    // Refuses the file as a whole rather than importing terms with damaged characters.
    const auto csv = text::fromUtf8(*bytes);
    if (!csv) {
        return std::unexpected(format(L10n::text("{} 不是 UTF-8 文本，请另存为 UTF-8 后重试。",
                                                 "{} is not UTF-8 text. Save it as UTF-8 and try again."),
                                      name));
    }
    return store.importDictionaryCSV(*csv, name);
}

} // namespace

PanelDictionary::PanelDictionary(const PanelServices& services)
    : m_services(services)
{
    reload();
}

void PanelDictionary::reload()
{
    entries.set(m_services.store.loadDictionary());
}

void PanelDictionary::addDictionaryEntry(const QString& term, const QString& note, DictionaryEntrySource source)
{
    // Sends the entry that the store returned, not the arguments. If the store returns none,
    // nothing is synced.
    if (const auto added = m_services.store.addDictionaryEntry(term, {}, note, source))
        m_services.sync.upsertDictionaryEntry(*added);
    reload();
}

void PanelDictionary::deleteDictionaryEntry(const DictionaryEntry& entry)
{
    // The reverse of adding: the sync service gets the entry before the store removes it.
    m_services.sync.deleteDictionaryEntry(entry);
    m_services.store.deleteDictionaryEntry(entry.id);
    reload();
}

void PanelDictionary::importDictionaryCSV()
{
    // The path arrives through a callback, which is tied to `m_lifetime` because it uses this
    // object.
    m_services.fileDialogs.chooseFileToOpen(
        {.title = L10n::text("选择 CSV:每行一个正确词条;旧两列会优先使用第二列",
                             "Choose a CSV: one correct term per row; old two-column files prefer the second column."),
         .namePatterns = {"*.csv", "*.txt"}},
        m_lifetime.guard([this](const QString& path) { readDictionaryCSV(path); }));
}

void PanelDictionary::readDictionaryCSV(const QString& path)
{
    const auto imported = importFile(m_services.store, path);
    // The list is left as it was, since a refused import adds no rows.
    if (!imported) {
        fileFailure.set(FileFailure{L10n::text("无法导入词典", "Could Not Import Dictionary"), imported.error()});
        return;
    }
    // Syncs only the entries the import returned, not the whole dictionary.
    for (const DictionaryEntry& entry : *imported)
        m_services.sync.upsertDictionaryEntry(entry);
    reload();
}

void PanelDictionary::exportDictionaryCSV()
{
    // Asks the store rather than `entries`, which is only as recent as the last reload.
    if (m_services.store.loadDictionary().empty())
        return;
    m_services.fileDialogs.chooseFileToSave(
        {.title = L10n::text("导出词典 CSV", "Export Dictionary CSV"),
         .confirmText = L10n::text("导出", "Export"),
         .proposedName = "Tavelin-Dictionary.csv",
         .namePatterns = {"*.csv"}},
        m_lifetime.guard([this](const QString& path) { writeDictionaryCSV(path); }));
}

void PanelDictionary::writeDictionaryCSV(const QString& path)
{
    // Loads the dictionary again, so changes made while the dialog was open are in the file.
    const QByteArray csv = makeDictionaryCSV(m_services.store.loadDictionary()).toUtf8();
    const auto written = replaceFile(path, csv);
    if (written)
        return;
    // Shows only the file's name, without its folder, along with the reason for the failure.
    fileFailure.set(FileFailure{
        L10n::text("无法导出词典", "Could Not Export Dictionary"),
        format(L10n::text("无法写入 {}：{}", "Could not write {}: {}"), QFileInfo(path).fileName(), written.error())});
}

} // namespace tavelin
