// A page of the web site that is previewed inside the control panel.
#pragma once

#include "platform/BuildValues.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace tavelin {

struct ExternalWebLink {
    QString id;
    QString title;
    QString detail;
    QUrl url;
    QString symbol;

    /// In the current interface language. Nothing when the web site's address is unusable.
    static std::optional<ExternalWebLink> terms(const BuildValues& build);
    static std::optional<ExternalWebLink> privacy(const BuildValues& build);
    static std::optional<ExternalWebLink> releaseNotes(const BuildValues& build);
    /// The notes of one particular version.
    static ExternalWebLink releaseNotesLink(const QUrl& url);

    /// The host, or the whole address when it has none.
    QString source() const;

    bool operator==(const ExternalWebLink&) const = default;
};

} // namespace tavelin
