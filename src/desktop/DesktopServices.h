// The services of the desktop integration, made once and wired to each other.
#pragma once

#include "desktop/PermissionService.h"
#include "desktop/SelectionService.h"
#include "desktop/TextInserter.h"
#include "desktop/TurnQueue.h"
#include "platform/DesktopPlatform.h"

namespace tavelin {

struct DesktopServices {
    DesktopServices(Scheduler& scheduler, const DesktopPlatform& system)
        : platform(system)
        , selection(scheduler, system, clipboardTurns)
        , inserter(scheduler, system, clipboardTurns)
        , permissions(scheduler, system.permissions, system.workspace)
    {
    }

    DesktopPlatform platform;
    TurnQueue clipboardTurns;
    SelectionService selection;
    TextInserter inserter;
    PermissionService permissions;
};

} // namespace tavelin
