// Permissions that are all granted until the test withdraws them.
#pragma once

#include "base/Scheduler.h"
#include "platform/SystemPermissions.h"

#include <set>
#include <vector>

namespace tavelin::test {

// Treats a permission as granted unless it is in `missing`. `request` notes what was asked,
// removes it from `missing` if `grantsRequests` is set, and only then reads the answer that it
// posts. With the flag off, a missing permission is therefore answered with false, and one already
// granted with true.
class FakeSystemPermissions final : public SystemPermissions {
public:
    explicit FakeSystemPermissions(Executor& home)
        : m_home(home)
    {
    }

    std::set<SystemPermission> missing;
    bool grantsRequests = false;
    std::vector<SystemPermission> requested;

    bool isGranted(SystemPermission permission) override { return !missing.contains(permission); }

    void request(SystemPermission permission, Callback<bool> completion) override
    {
        requested.push_back(permission);
        if (grantsRequests)
            missing.erase(permission);
        m_home.post([completion, granted = isGranted(permission)] { notify(completion, granted); });
    }

private:
    Executor& m_home;
};

} // namespace tavelin::test
