// User defaults on disk: one private file per key, replaced atomically. Each file is read once and then remembered.
#pragma once

#include "platform/Folders.h"
#include "platform/UserDefaults.h"

#include <QHash>

namespace tavelin {

class FileUserDefaults final : public UserDefaults {
public:
    explicit FileUserDefaults(const Folders& folders);

    bool contains(const QString& key) const override;
    std::optional<QByteArray> data(const QString& key) const override;
    bool setData(const QString& key, const QByteArray& bytes) override;
    bool remove(const QString& key) override;
    bool rename(const QString& key, const QString& newKey) override;

    QString filePath(const QString& key) const;

private:
    QString m_folder;
    mutable QHash<QString, std::optional<QByteArray>> m_known;
};

} // namespace tavelin
