// What the site publishes under /releases: the release that scripts/package made, else the version of the build that
// this backend belongs to, so that the program's check for updates tells it how things stand on this computer.
#pragma once

#include "tools/backend/Exchange.h"

#include <QDateTime>

#include <optional>

namespace tavelin::server {

class Releases {
public:
    /// `folder` is where scripts/package puts a release; empty when there is none to look for.
    Releases(QString folder, QString buildVersion);

    /// For "/releases" and the files below it; nothing for any other path.
    std::optional<Response> answer(const QString& path) const;

private:
    struct Packaged {
        QByteArray manifest;
        QString version;
        QString archiveName;
    };

    /// Read anew for each request, since a release may be packaged while the backend runs. Nothing when no release was
    /// packaged; the reason when the one there cannot be offered.
    std::expected<std::optional<Packaged>, QString> packaged() const;
    std::optional<Packaged> offered() const;
    Response page() const;
    Response manifest() const;
    Response archive(const QString& name) const;

    /// The archive as last read, with what told its file apart then.
    struct Read {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        QByteArray bytes;
    };

    /// One copy for every answer that is being sent: each connection that reads its answer slowly would otherwise
    /// hold an archive of its own, and thousands of them gigabytes. Read again once the file has changed.
    std::expected<QByteArray, QString> archiveBytes(const QString& path) const;

    QString m_folder;
    QString m_buildVersion;
    mutable Read m_archive;
};

} // namespace tavelin::server
