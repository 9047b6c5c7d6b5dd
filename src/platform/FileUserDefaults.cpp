#include "platform/FileUserDefaults.h"

#include "base/Files.h"
#include "base/Log.h"

#include <QFile>

namespace tavelin {
namespace {

constexpr Logger log{"UserDefaults"};

} // namespace

FileUserDefaults::FileUserDefaults(const Folders& folders)
    : m_folder(folders.configuration + "/Tavelin")
{
}

QString FileUserDefaults::filePath(const QString& key) const
{
    return m_folder + '/' + key;
}

bool FileUserDefaults::contains(const QString& key) const
{
    return QFile::exists(filePath(key));
}

std::optional<QByteArray> FileUserDefaults::data(const QString& key) const
{
    if (const auto known = m_known.constFind(key); known != m_known.cend())
        return *known;
    if (!contains(key))
        return m_known[key] = std::nullopt;
    const auto bytes = readFile(filePath(key));
    if (!bytes) {
        // Not remembered, because the cause may pass.
        log("cannot read {}: {}", key, bytes.error());
        return std::nullopt;
    }
    return m_known[key] = *bytes;
}

bool FileUserDefaults::setData(const QString& key, const QByteArray& bytes)
{
    if (m_known.value(key) == bytes && contains(key))
        return true;
    if (const auto written = writePrivateFile(filePath(key), bytes); !written) {
        log("cannot write {}: {}", key, written.error());
        return false;
    }
    m_known[key] = bytes;
    return true;
}

bool FileUserDefaults::remove(const QString& key)
{
    m_known.remove(key);
    QFile file(filePath(key));
    if (!file.exists() || file.remove())
        return true;
    log("cannot remove {}: {}", key, file.errorString());
    return false;
}

bool FileUserDefaults::rename(const QString& key, const QString& newKey)
{
    m_known.remove(key);
    m_known.remove(newKey);
    QFile file(filePath(key));
    if (file.rename(filePath(newKey)))
        return true;
    log("cannot rename {}: {}", key, file.errorString());
    return false;
}

} // namespace tavelin
