// Strict JSON coding: a value of the wrong type fails the whole record, and unknown keys are ignored.
// Records take part through `jsonFields` (see JsonFields.h), anything else by specialising `Codec`.
#pragma once

#include "base/Date.h"
#include "base/Enum.h"
#include "base/JsonFields.h"

#include <QByteArray>
#include <QStringList>
#include <QUuid>
#include <nlohmann/json.hpp>

#include <expected>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tavelin::json {

using Value = nlohmann::ordered_json;

/// The error says what was wrong and under which key, but never quotes the input, which may be secret.
template <class T>
using Decoded = std::expected<T, QString>;

/// Thrown by a `Codec::read`; it does not get past `fromValue`.
struct Mismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// `static Value write(const T&)` and `static T read(const Value&)`.
template <class T>
struct Codec;

Decoded<Value> parse(QByteArrayView bytes);
QByteArray serialize(const Value& value);

template <class T>
Value toValue(const T& value)
{
    return Codec<T>::write(value);
}

// The border between exceptions and returned errors: a Mismatch thrown by a codec at any depth
// ends the whole read and arrives here as text.
template <class T>
Decoded<T> fromValue(const Value& value)
{
    try {
        return Codec<T>::read(value);
    } catch (const Mismatch& mismatch) {
        return std::unexpected(QString(mismatch.what()));
    }
}

template <class T>
QByteArray encode(const T& value)
{
    return serialize(toValue(value));
}

template <class T>
Decoded<T> decode(QByteArrayView bytes)
{
    const Decoded<Value> value = parse(bytes);
    if (!value)
        return std::unexpected(value.error());
    return fromValue<T>(*value);
}

/// Lenient reading: nothing unless `object` is an object whose `key` holds a `T`.
template <class T>
std::optional<T> member(const Value& object, const char* key)
{
    // On a value that is not an object, find returns end(), so arrays, strings and null need no
    // check of their own.
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    Decoded<T> decoded = fromValue<T>(*found);
    // A member of the wrong type is treated like an absent one, and its error is dropped.
    return decoded ? std::optional<T>(std::move(*decoded)) : std::nullopt;
}

/// Throws a `Mismatch` unless the condition holds.
void expect(bool condition, const char* expectation);

// Passes JSON through as it is, for members of arbitrary shape. It accepts null too, so even a
// required field of this type does not fail when its key is absent.
template <>
struct Codec<Value> {
    static Value write(const Value& value) { return value; }
    static Value read(const Value& value) { return value; }
};

// A full specialisation, which takes precedence over the integral one below that bool would also
// satisfy. Numbers are therefore refused here: 1 does not read as true.
template <>
struct Codec<bool> {
    static Value write(bool flag);
    static bool read(const Value& value);
};

template <>
struct Codec<QString> {
    static Value write(const QString& text);
    static QString read(const Value& value);
};

template <>
struct Codec<Date> {
    static Value write(Date date);
    static Date read(const Value& value);
};

template <>
struct Codec<QUuid> {
    static Value write(const QUuid& id);
    static QUuid read(const Value& value);
};

template <>
struct Codec<double> {
    static Value write(double number);
    static double read(const Value& value);
};

template <std::integral T>
struct Codec<T> {
    static Value write(T number) { return number; }

    static T read(const Value& value)
    {
        // Must come before the next test, because is_number_integer also holds for unsigned
        // values. Read as signed, 18446744073709551615 would become -1.
        if (value.is_number_unsigned())
            return narrowed(value.get<std::uint64_t>());
        if (value.is_number_integer())
            return narrowed(value.get<std::int64_t>());
        const double number = Codec<double>::read(value);
        // A floating-point number passes if it is whole: 1e3 reads as 1000, while 5.5 fails. The
        // bound comes before the cast because converting a double outside the 64-bit range is
        // undefined.
        expect(number == std::trunc(number) && std::abs(number) < 0x1p63, "an integer");
        return narrowed(static_cast<std::int64_t>(number));
    }

private:
    static T narrowed(std::integral auto number)
    {
        // Compares by value whatever the signedness, so for an 8-bit unsigned member both 300 and
        // -1 are refused instead of wrapping to 44 and 255.
        expect(std::in_range<T>(number), "an integer in range");
        return static_cast<T>(number);
    }
};

// An unknown name is a mismatch and fails the enclosing record, even for a defaulted field, since
// the default covers just an absent or null value.
template <NamedEnum E>
struct Codec<E> {
    static Value write(E value) { return toValue(rawValue(value)); }

    static E read(const Value& value)
    {
        const std::optional<E> known = fromRawValue<E>(Codec<QString>::read(value));
        expect(known.has_value(), "a known name");
        return *known;
    }
};

// Empty is coded as null. A record then leaves the key out, but a list or map writes the null, so
// a list keeps its length and positions.
template <class T>
struct Codec<std::optional<T>> {
    static Value write(const std::optional<T>& value) { return value ? toValue(*value) : Value(); }

    static std::optional<T> read(const Value& value)
    {
        // Null has to be caught before the inner codec sees it, which would usually report a
        // mismatch.
        if (value.is_null())
            return std::nullopt;
        return Codec<T>::read(value);
    }
};

// All or nothing: the first element that does not fit throws, and the elements read so far are
// discarded. The message does not say which element it was.
template <class List>
    requires std::same_as<List, std::vector<typename List::value_type>> || std::same_as<List, QStringList>
struct Codec<List> {
    static Value write(const List& list)
    {
        Value array = Value::array();
        for (const auto& element : list)
            array.push_back(toValue(element));
        return array;
    }

    static List read(const Value& value)
    {
        expect(value.is_array(), "an array");
        List list;
        for (const Value& element : value)
            list.push_back(Codec<typename List::value_type>::read(element));
        return list;
    }
};

template <class T>
struct Codec<std::map<QString, T>> {
    static Value write(const std::map<QString, T>& map)
    {
        Value object = Value::object();
        // Members come out in the map's key order. An element that codes to null keeps its key,
        // unlike a record's member.
        for (const auto& [key, element] : map)
            object[key.toStdString()] = toValue(element);
        return object;
    }

    static std::map<QString, T> read(const Value& value)
    {
        expect(value.is_object(), "an object");
        std::map<QString, T> map;
        for (const auto& item : value.items())
            map.emplace(QString::fromStdString(item.key()), Codec<T>::read(item.value()));
        return map;
    }
};

template <class Record>
    requires requires
    {
        Record::jsonFields();
    }
// Codes any type with a static jsonFields(), visiting the fields in the order listed there, which
// is also the order of the keys written.
struct Codec<Record> {
    static Value write(const Record& record)
    {
        Value object = Value::object();
        // An ordered object copies its members, deeply, whenever it has to grow.
        object.get_ref<Value::object_t&>().reserve(Record::jsonFields().count);
        Record::jsonFields().forEach([&](const auto& field) { writeField(object, field.key, record.*field.member); });
        return object;
    }

    static Record read(const Value& value)
    {
        expect(value.is_object(), "an object");
        // The braces matter: members without an initialiser of their own start as zero or empty,
        // and a defaulted field that is absent keeps what is set here.
        Record record{};
        Record::jsonFields().forEach([&](const auto& field) { readField(value, field, record.*field.member); });
        // A second pass, so that a deriving function sees the members read from JSON wherever they
        // stand in the list. Among derived fields the order does count: one that uses another must
        // be listed after it. normalize comes last and sees the finished record.
        Record::jsonFields().forEach([&](const auto& field) { deriveField(value, field, record); });
        if constexpr (requires { record.normalize(); })
            record.normalize();
        return record;
    }

private:
    template <class Member>
    static void writeField(Value& object, const char* key, const Member& member)
    {
        // Leaving null out loses nothing for an optional, because readField treats an absent key
        // and null alike.
        if (Value written = toValue(member); !written.is_null())
            object[key] = std::move(written);
    }

    template <class Owner, class Member>
    static void readField(const Value& object, const Field<Owner, Member>& field, Member& member)
    {
        // Stands in for an absent key, so both cases take one path: a required optional reads as
        // empty, while a required string fails with "name: expected a string". It is static
        // because it is only ever read.
        static const Value null;
        const auto found = object.find(field.key);
        const Value& value = found == object.end() ? null : *found;
        if (value.is_null() && !field.required)
            return;
        try {
            member = Codec<Member>::read(value);
        } catch (const Mismatch& mismatch) {
            // Each enclosing record puts its own key in front, so the message grows into a path,
            // such as "owner: name: expected a string".
            throw Mismatch(field.key + std::string(": ") + mismatch.what());
        }
    }

    template <class Owner, class Member>
    static void deriveField(const Value& object, const Field<Owner, Member>& field, Record& record)
    {
        if (!field.derive)
            return;
        // The same test by which readField skipped the field. A value that is present wins, even
        // if it differs from what would be derived.
        if (const auto found = object.find(field.key); found == object.end() || found->is_null())
            record.*field.member = (record.*field.derive)();
    }
};

} // namespace tavelin::json
