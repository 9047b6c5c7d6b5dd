// Small values kept between runs, each under a key. Main thread only.
#pragma once

#include "base/Date.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavelin {

/// A change says whether it was made; one that was not leaves the old value in place.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    /// True also for a value that `data` cannot read.
    virtual bool contains(const QString& key) const = 0;
    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual bool setData(const QString& key, const QByteArray& bytes) = 0;
    /// Removing an absent key succeeds.
    virtual bool remove(const QString& key) = 0;
    /// Moves a value, readable or not, to a key that is free.
    virtual bool rename(const QString& key, const QString& newKey) = 0;

    /// Texts are kept as UTF-8, flags and dates as JSON. Anything else under the key reads as absent, or false.
    std::optional<QString> string(const QString& key) const;
    bool setString(const QString& key, const QString& text);
    bool boolean(const QString& key) const;
    bool setBoolean(const QString& key, bool flag);
    std::optional<Date> date(const QString& key) const;
    bool setDate(const QString& key, Date date);
};

} // namespace tavelin
