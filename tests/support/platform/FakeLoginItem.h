// A login item that is a flag.
#pragma once

#include "platform/LoginItem.h"

namespace tavelin::test {

struct FakeLoginItem final : LoginItem {
    bool isRegistered = false;
    bool refusesChanges = false;

    std::expected<void, QString> registerLoginItem(bool enabled) override
    {
        if (refusesChanges)
            return std::unexpected("Read-only file system");
        isRegistered = enabled;
        return {};
    }
};

} // namespace tavelin::test
