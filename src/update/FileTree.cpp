/*
 * Lists a folder's files or resets their modes, both through walk, which hands each entry's
 * relative path and type to a visitor. The type comes from symlink_status, so a link is seen as a
 * link and not as its target. The first error from the visitor or the file system ends the walk.
 */
#include "update/FileTree.h"

#include "base/Format.h"

#include <QFile>

#include <filesystem>

namespace tavelin {
namespace {

namespace fs = std::filesystem;

/// Visits a folder before it enters it, and stops at the first error. QDirIterator would pass over an unreadable folder
/// in silence.
template <class Visit>
std::expected<void, QString> walk(const QString& folder, Visit visit)
{
    const fs::path root(folder.toStdString());
    try {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            // With the root /a/b, the entry /a/b/c/d gives c/d.
            const QString path = QString::fromStdString(entry.path().lexically_relative(root).string());
            if (auto visited = visit(path, entry.symlink_status()); !visited)
                return visited;
        }
    } catch (const fs::filesystem_error& error) {
        return std::unexpected(QString::fromStdString(error.code().message()));
    }
    return {};
}

} // namespace

std::expected<QStringList, QString> plainFilesBelow(const QString& folder)
{
    QStringList files;
    const auto collect = [&](const QString& path, const fs::file_status& status) -> std::expected<void, QString> {
        if (fs::is_regular_file(status))
            files.append(path);
        else if (!fs::is_directory(status))
            return std::unexpected(format("{} is a link or a special file", path));
        return {};
    };
    if (const auto walked = walk(folder, collect); !walked)
        return std::unexpected(walked.error());
    // The file system gives no fixed order, and bundle signatures compare these lists element by
    // element.
    files.sort();
    return files;
}

std::expected<void, QString> resetModesBelow(const QString& folder)
{
    return walk(folder, [&](const QString& path, const fs::file_status& status) -> std::expected<void, QString> {
        // Setting a mode through a link would change its target, perhaps outside the folder.
        if (fs::is_symlink(status))
            return {};
        // A file with 0640 gets 0644, one with 0700 gets 0755. A folder gets 0755 before the walk
        // enters it, so one that arrived unreadable can still be listed.
        const bool executes =
            fs::is_directory(status) || (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (QFile entry(folder + '/' + path); !entry.setPermissions(executes ? executableMode : readableMode))
            return std::unexpected(format("{}: {}", path, entry.errorString()));
        return {};
    });
}

} // namespace tavelin
