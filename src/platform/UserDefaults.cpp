#include "platform/UserDefaults.h"

#include "base/Json.h"
#include "base/Text.h"

namespace tavelin {
namespace {

template <class T>
std::optional<T> decoded(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return std::nullopt;
    const json::Decoded<T> value = json::decode<T>(*bytes);
    return value ? std::optional(*value) : std::nullopt;
}

} // namespace

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const std::optional<QByteArray> bytes = data(key);
    return bytes ? text::fromUtf8(*bytes) : std::nullopt;
}

bool UserDefaults::setString(const QString& key, const QString& text)
{
    return setData(key, text.toUtf8());
}

bool UserDefaults::boolean(const QString& key) const
{
    return decoded<bool>(data(key)).value_or(false);
}

bool UserDefaults::setBoolean(const QString& key, bool flag)
{
    return setData(key, json::encode(flag));
}

std::optional<Date> UserDefaults::date(const QString& key) const
{
    return decoded<Date>(data(key));
}

bool UserDefaults::setDate(const QString& key, Date date)
{
    return setData(key, json::encode(date));
}

} // namespace tavelin
