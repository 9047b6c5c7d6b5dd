// The texts behind `L10n::localizedString` and `L10n::englishPhrase`.
#pragma once

#include <QHash>
#include <QString>

namespace tavelin::L10n {

struct KeyedText {
    QString chinese;
    QString english;
};

const QHash<QString, KeyedText>& keyedTable();

/// From a Chinese phrase to its English form.
const QHash<QString, QString>& phraseTable();

} // namespace tavelin::L10n
