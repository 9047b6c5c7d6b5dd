// User defaults in memory.
#pragma once

#include "platform/UserDefaults.h"

#include <map>

namespace tavelin::test {

// Backs the interface with one ordered map that a test may fill or inspect directly. While
// isReadOnly is set, setData, remove and rename leave the map alone and reads go on working.
class FakeUserDefaults final : public UserDefaults {
public:
    std::map<QString, QByteArray> values;
    int writes = 0;
    bool isReadOnly = false;

    bool contains(const QString& key) const override { return values.contains(key); }

    std::optional<QByteArray> data(const QString& key) const override
    {
        return contains(key) ? std::optional(values.at(key)) : std::nullopt;
    }

    bool setData(const QString& key, const QByteArray& bytes) override
    {
        if (isReadOnly)
            return false;
        // Counts successful setData calls only, also when the bytes are the same as before; remove
        // and rename do not count.
        ++writes;
        values[key] = bytes;
        return true;
    }

    bool remove(const QString& key) override
    {
        if (!isReadOnly)
            values.erase(key);
        // Removing a key that was not there succeeds, even when read-only.
        return !contains(key);
    }

    bool rename(const QString& key, const QString& newKey) override
    {
        if (isReadOnly || !contains(key) || contains(newKey))
            return false;
        values[newKey] = values.extract(key).mapped();
        return true;
    }
};

} // namespace tavelin::test
