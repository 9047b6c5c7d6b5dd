// Ties a switch to one of the user's preferences.
#pragma once

#include "panel/PreferenceSettings.h"
#include "uikit/Prop.h"

namespace tavelin {

/// Shows the stored flag, not the last click: a change that the setter refuses leaves the switch where it was.
inline Bound<bool> preferenceSwitch(PreferenceSettings& settings, bool UserPreferences::*flag,
                                    void (PreferenceSettings::*setter)(bool))
{
    return {[&settings, flag] { return settings.preferences().*flag; }, std::bind_front(setter, &settings)};
}

} // namespace tavelin
