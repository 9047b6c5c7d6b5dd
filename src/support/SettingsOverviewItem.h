// A one-line summary of a setting, and the two that open the personalization report.
#pragma once

#include "model/AppToneProfile.h"
#include "model/ChipTone.h"

#include <QString>

#include <vector>

namespace tavelin {

struct SettingsOverviewItem {
    QString id;
    QString title;
    QString value;
    QString detail;
    QString symbol;
    ChipTone tone = ChipTone::neutral;

    bool operator==(const SettingsOverviewItem&) const = default;
};

/// Whether personalization is on, and how many profiles have an instruction.
std::vector<SettingsOverviewItem> makePersonalizationOverviewItems(const std::vector<AppToneProfile>& profiles,
                                                                   bool personalizationEnabled);

} // namespace tavelin
