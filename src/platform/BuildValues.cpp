#include "platform/BuildValues.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>

namespace tavelin {
namespace {

constexpr Logger log{"BuildValues"};

std::map<QString, QString> compiledInformation()
{
    return {{"CFBundleIdentifier", releaseBundleIdentifier},
            {"CFBundleName", "Tavelin"},
            {"CFBundleDisplayName", "Tavelin"},
            {"CFBundleShortVersionString", TAVELIN_VERSION},
            {"CFBundleVersion", "1"},
            {"TavelinBuildChannel", "dev"}};
}

QString bundleOf(const QString& executablePath)
{
    const QString folder = QFileInfo(executablePath).absolutePath();
    const QString inner = "/Contents/bin";
    return folder.endsWith(inner) ? folder.chopped(inner.size()) : folder;
}

/// None when the bundle has no information file. One that cannot be read gives no values at all: the compiled ones
/// describe a copy run from its build folder, never a bundle.
std::optional<std::map<QString, QString>> readInformationFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    std::map<QString, QString> information;
    const auto bytes = readFile(path);
    const auto entries = bytes ? json::decode<std::map<QString, json::Value>>(*bytes)
                               : json::Decoded<std::map<QString, json::Value>>(std::unexpected(bytes.error()));
    if (!entries) {
        log("{} is ignored: {}", path, entries.error());
        return information;
    }
    for (const auto& [key, value] : *entries) {
        if (const auto text = json::fromValue<QString>(value))
            information[key] = *text;
    }
    return information;
}

std::optional<QString> setting(const BuildValues& values, const char* name)
{
    const QString fromEnvironment = qEnvironmentVariable(name).trimmed();
    return fromEnvironment.isEmpty() ? values.info(name) : fromEnvironment;
}

void overrideAddress(QString& address, const BuildValues& values, const char* name)
{
    QString given = setting(values, name).value_or(QString());
    while (given.endsWith(u'/'))
        given.chop(1);
    if (given.startsWith("http") && isTrustworthyAddress(QUrl(given)))
        address = given;
    else if (!given.isEmpty())
        log("{} is ignored: an address must be https, or http to this machine", name);
}

} // namespace

std::optional<QString> BuildValues::info(const QString& key) const
{
    const auto found = information.find(key);
    return found == information.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::map<QString, QString>> BuildValues::informationOf(const QString& bundlePath)
{
    return readInformationFile(bundlePath + "/Contents/Info.json");
}

BuildValues BuildValues::load(const QString& executablePath)
{
    BuildValues values{.executablePath = executablePath, .bundlePath = bundleOf(executablePath)};
    values.information = informationOf(values.bundlePath).value_or(compiledInformation());
    overrideAddress(values.backendURL, values, "ORVEL_BACKEND_URL");
    overrideAddress(values.apiURL, values, "ORVEL_API_URL");
    overrideAddress(values.webURL, values, "ORVEL_WEB_URL");
    values.publishableKey = setting(values, "ORVEL_PUBLISHABLE_KEY").value_or(values.publishableKey);
    return values;
}

bool isTrustworthyAddress(const QUrl& address)
{
    const QString host = address.host();
    if (!address.isValid() || host.isEmpty() || host.endsWith(".invalid"))
        return false;
    if (address.scheme() == "https" || address.scheme() == "wss")
        return true;
    return (address.scheme() == "http" || address.scheme() == "ws")
        && (host == "localhost" || QHostAddress(host).isLoopback());
}

} // namespace tavelin
