// How the backend was asked to run.
#pragma once

#include "tools/backend/RemoteEngine.h"
#include "tools/backend/ScreeningServer.h"
#include "tools/backend/UsageLedger.h"

namespace tavelin::server {

struct Options {
    quint16 port = 0;
    QString dataFolder;
    /// Where a packaged release is looked for; empty for none.
    QString releasesFolder;
    Allowances allowances;
    Seconds tokenLifetime{};
    /// How long a refresh token that was used already gives back the session that it made.
    Seconds refreshReuseWindow{};
    Deadlines deadlines;
    bool acceptsOgg = true;
    std::optional<RemoteEngine> recognizer;
    std::optional<RemoteEngine> languageModel;

    /// Exits after "--help" or an unknown option; throws `std::runtime_error` for a wrong value.
    static Options parse(const QStringList& arguments);
};

} // namespace tavelin::server
