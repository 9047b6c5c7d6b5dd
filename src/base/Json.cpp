/*
 * Turns bytes into JSON values and back, and codes the plain types that records are built from.
 * Parsing measures the nesting first and returns its failures as errors, whereas the codecs throw
 * a Mismatch through expect, which fromValue turns into an error. Dates and UUIDs are read through
 * the number and string codecs, so they share those type checks.
 */
#include "base/Json.h"

#include "base/Format.h"
#include "base/Uuid.h"

namespace tavelin::json {
namespace {

/// Copying and writing a value recurse, so unbounded nesting would let any sender overflow the stack.
bool nestsTooDeeply(QByteArrayView bytes)
{
    constexpr int maximumDepth = 128;
    int depth = 0;
    bool inString = false;
    for (qsizetype index = 0; index < bytes.size() && depth <= maximumDepth; ++index) {
        const char byte = bytes[index];
        // Brackets inside strings do not count, so {"a":"[["} has depth 1. Within a string a
        // backslash skips the byte after it; otherwise the quote in "a\"[" would seem to end the
        // string and the bracket would be counted.
        if (byte == '"')
            inString = !inString;
        else if (inString)
            index += byte == '\\' ? 1 : 0;
        else if (byte == '[' || byte == '{')
            ++depth;
        else if (byte == ']' || byte == '}')
            --depth;
    }
    return depth > maximumDepth;
}

} // namespace

Decoded<Value> parse(QByteArrayView bytes)
{
    if (nestsTooDeeply(bytes))
        return std::unexpected(QString("JSON nested too deeply"));
    try {
        return Value::parse(bytes.begin(), bytes.end());
    } catch (const Value::parse_error& error) {
        return std::unexpected(format("malformed JSON at byte {}", error.byte));
    } catch (const Value::out_of_range&) {
        return std::unexpected(QString("a JSON number out of range"));
    }
}

QByteArray serialize(const Value& value)
{
    // Invalid UTF-8 in a string becomes the replacement character; the library's default handler
    // would throw instead. The indent of -1 keeps everything on one line.
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Value::error_handler_t::replace));
}

void expect(bool condition, const char* expectation)
{
    if (!condition)
        throw Mismatch(std::string("expected ") + expectation);
}

Value Codec<bool>::write(bool flag)
{
    return flag;
}

bool Codec<bool>::read(const Value& value)
{
    expect(value.is_boolean(), "true or false");
    return value.get<bool>();
}

Value Codec<QString>::write(const QString& text)
{
    return text.toStdString();
}

QString Codec<QString>::read(const Value& value)
{
    expect(value.is_string(), "a string");
    return QString::fromStdString(value.get_ref<const std::string&>());
}

Value Codec<Date>::write(Date date)
{
    return toValue(date.sinceReference.count());
}

Date Codec<Date>::read(const Value& value)
{
    return {Seconds(Codec<double>::read(value))};
}

Value Codec<QUuid>::write(const QUuid& id)
{
    return toValue(uuidText(id));
}

QUuid Codec<QUuid>::read(const Value& value)
{
    const std::optional<QUuid> id = parseUuid(Codec<QString>::read(value));
    expect(id.has_value(), "a UUID");
    return *id;
}

Value Codec<double>::write(double number)
{
    // JSON has no infinity or not-a-number, and a null in their place would make the whole list unreadable.
    if (!std::isfinite(number))
        return 0;
    // Whole numbers are written as integers, 3.0 as 3, and 2.5 stays as it is. Below 2^53 a double
    // holds integers exactly, so the cast loses nothing; larger ones stay floating-point.
    if (number == std::trunc(number) && std::abs(number) < 0x1p53)
        return static_cast<std::int64_t>(number);
    return number;
}

double Codec<double>::read(const Value& value)
{
    expect(value.is_number(), "a number");
    return value.get<double>();
}

} // namespace tavelin::json
