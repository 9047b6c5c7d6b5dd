// What this copy of the application is, and which deployment it talks to.
#pragma once

#include <QString>
#include <QUrl>

#include <map>
#include <optional>

namespace tavelin {

struct BuildValues {
    /// The hosted backend (sign-in, tables), the API host (functions, health) and the web site; no trailing slash.
    QString backendURL = "https://YOUR_PROJECT_REF.example.invalid";
    QString apiURL = "https://api.example.invalid";
    QString webURL = "https://www.example.invalid";
    QString publishableKey = "YOUR_SUPABASE_ANON_KEY";

    /// The text values of the information file, such as "CFBundleShortVersionString". A key that the file lacks, or
    /// holds as another type, is absent, and each reader falls back in its own way.
    std::map<QString, QString> information;

    QString executablePath;
    /// The `Tavelin.app` folder, or the program's own folder when it does not run from a bundle.
    QString bundlePath;

    std::optional<QString> info(const QString& key) const;

    /// The bundle's `Contents/Info.json`, or the compiled defaults when there is none, under the environment. The file
    /// and the environment name the four deployment values alike: `ORVEL_BACKEND_URL`, `ORVEL_API_URL`, `ORVEL_WEB_URL`
    /// and `ORVEL_PUBLISHABLE_KEY`. An address that is not trustworthy is logged and ignored.
    static BuildValues load(const QString& executablePath);
    /// The text values of a bundle's `Contents/Info.json`, read as `load` reads them; nothing when it has none.
    static std::optional<std::map<QString, QString>> informationOf(const QString& bundlePath);

    bool operator==(const BuildValues&) const = default;
};

/// The identifier of the released application: the compiled default of "CFBundleIdentifier", and its desktop file's
/// name.
inline constexpr auto releaseBundleIdentifier = "com.orvel.tavelin";

/// https or wss to any real host; http or ws only to this machine. Never a placeholder host.
bool isTrustworthyAddress(const QUrl& address);

} // namespace tavelin
