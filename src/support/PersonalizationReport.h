// What the tone profiles cover, in counts and names, without anything that was learned. Chinese in both languages.
#pragma once

#include "base/Date.h"
#include "model/AppToneProfile.h"
#include "model/ChipTone.h"
#include "support/SettingsOverviewItem.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace tavelin {

struct PersonalizationReportRow {
    QString id;
    QString category;
    QString summary;
    ChipTone tone = ChipTone::neutral;

    bool operator==(const PersonalizationReportRow&) const = default;
};

struct PersonalizationReportPreview {
    QUuid id = QUuid::createUuid();
    QString title;
    QString detail;
    QString generatedAt;
    QString statusText;
    ChipTone statusTone = ChipTone::neutral;
    std::vector<SettingsOverviewItem> overviewItems;
    std::vector<PersonalizationReportRow> rows;
    QString privacyTitle;
    QString privacyMessage;
    QString report; ///< The text to copy.

    bool operator==(const PersonalizationReportPreview&) const = default;
};

PersonalizationReportPreview makePersonalizationReportPreview(const std::vector<AppToneProfile>& profiles,
                                                              bool personalizationEnabled, Date now);

} // namespace tavelin
