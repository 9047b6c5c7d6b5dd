#include "app/LaunchRequest.h"

#include "base/Enum.h"
#include "base/Format.h"

namespace tavelin {
namespace {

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
        else if (argument.startsWith("tavelin:", Qt::CaseInsensitive))
            request.addresses.emplace_back(argument);
        else
            return std::unexpected(usage());
    }
    return request;
}

} // namespace tavelin
