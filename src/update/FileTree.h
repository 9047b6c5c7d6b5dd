// Walks a folder that came from outside, where a link or a device could lead anywhere.
#pragma once

#include <QFileDevice>
#include <QStringList>

#include <expected>

namespace tavelin {

/// 0644 and 0755. One installed copy may serve every user of the machine, but only its owner changes it.
inline constexpr QFileDevice::Permissions readableMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
inline constexpr QFileDevice::Permissions executableMode =
    readableMode | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

/// The relative paths of all files below the folder, hidden ones included, sorted. Anything that is neither a file
/// nor a readable folder is an error that names it.
std::expected<QStringList, QString> plainFilesBelow(const QString& folder);

/// Gives every file and folder below it one of the two modes above, by its owner's execute bit. Links are not followed.
std::expected<void, QString> resetModesBelow(const QString& folder);

} // namespace tavelin
