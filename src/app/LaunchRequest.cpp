#include "app/LaunchRequest.h"

#include "base/Enum.h"
#include "base/Format.h"

namespace tavelin {
namespace {

/// A launch carries one or two, and each one taken costs the main thread a callback and a line of the log. Any program
/// of the user's can hand over as many as a message holds.
constexpr std::size_t mostAddresses = 4;

QString usage()
{
    QStringList names;
    for (const DockAction action : allCases<DockAction>())
        names += rawValue(action);
    return format("usage: tavelin [--action=NAME] [tavelin://ADDRESS...]\nNAME is one of: {}", names.join(", "));
}

} // namespace

std::expected<LaunchRequest, QString> LaunchRequest::parse(const QStringList& arguments)
{
    LaunchRequest request;
    for (const QString& argument : arguments) {
        const auto action = fromRawValue<DockAction>(argument.section('=', 1));
        if (action && argument.startsWith("--action="))
            request.action = action;
        else if (!argument.startsWith("tavelin:", Qt::CaseInsensitive))
            return std::unexpected(usage());
        else if (request.addresses.size() < mostAddresses)
            request.addresses.emplace_back(argument);
    }
    return request;
}

} // namespace tavelin
