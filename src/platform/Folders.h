// Where the user's files belong on this system.
#pragma once

#include <QString>

namespace tavelin {

struct Folders {
    QString home;
    QString configuration; ///< Shared by all applications; the user defaults are in "Tavelin" below it.
    QString applicationSupport; ///< Shared by all applications; ours is "Tavelin" below it.
    QString temporary;

    static Folders ofCurrentUser();
    /// All of them below one folder.
    static Folders below(const QString& root);
};

} // namespace tavelin
