// One term of the personal dictionary, in its correct written form.
#pragma once

#include "base/Date.h"
#include "base/Enum.h"
#include "base/JsonFields.h"
#include "model/CreationTime.h"

#include <QString>
#include <QStringList>
#include <QUuid>

namespace tavelin {

enum class DictionaryEntrySource { manual, automatic, imported };
constexpr auto rawValues(DictionaryEntrySource)
{
    return std::array{"manual", "automatic", "imported"};
}

struct DictionaryEntry {
    QUuid id = QUuid::createUuid();
    QString term;
    QString replacement; ///< Only older versions wrote one; it is always empty here.
    QString note;
    DictionaryEntrySource source = DictionaryEntrySource::manual;
    Date createdAt = undated;
    QStringList misrecognitions; ///< Forms in which the recogniser has produced the term.

    /// The spelling by which entries are shown and compared.
    QString key() const;
    /// Turns an old pair of a misheard form and its correction into one term, the correction.
    void normalize();

    bool operator==(const DictionaryEntry&) const = default;

    static constexpr auto jsonFields()
    {
        using T = DictionaryEntry;
        return json::Fields{
            json::defaulted("id", &T::id),
            json::field("term", &T::term),
            json::defaulted("replacement", &T::replacement),
            json::defaulted("note", &T::note),
            json::defaulted("source", &T::source),
            json::defaulted("createdAt", &T::createdAt),
            json::defaulted("misrecognitions", &T::misrecognitions),
        };
    }
};

} // namespace tavelin
