// Finds the terms of a dictation that are worth learning: product names, acronyms and dotted names.
#pragma once

#include <QString>
#include <QStringList>

namespace tavelin {

/// The matched texts, in order. A malformed pattern matches nothing.
QStringList regexMatches(const QString& pattern, const QString& text);

bool isLearnCandidate(const QString& term);

/// At most `limit` terms, no two of which differ only in case.
QStringList extractLearnCandidates(const QString& text, int limit);

} // namespace tavelin
