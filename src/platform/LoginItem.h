// The entry that makes the desktop start this application when the user logs in.
#pragma once

#include <QString>

#include <expected>

namespace tavelin {

class LoginItem {
public:
    virtual ~LoginItem() = default;

    /// Adds or removes the entry; repeating either is harmless. The error is the system's description of the cause.
    virtual std::expected<void, QString> registerLoginItem(bool enabled) = 0;
};

} // namespace tavelin
