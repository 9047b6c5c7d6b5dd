// A figure of the usage statistics. Its two parts are set in different type.
#pragma once

#include <QString>

namespace tavelin {

struct ValueAndUnit {
    QString value;
    QString unit;

    bool operator==(const ValueAndUnit&) const = default;
};

} // namespace tavelin
