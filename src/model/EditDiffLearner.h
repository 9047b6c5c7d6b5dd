// Finds the short corrections that the user made by hand to an inserted text.
#pragma once

#include <QString>

#include <vector>

namespace tavelin::EditDiffLearner {

struct ReplacementPair {
    QString wrong;
    QString correct;

    /// Names the correction, also in the stored log of sightings.
    QString key() const { return wrong + "→" + correct; }

    bool operator==(const ReplacementPair&) const = default;
};

/// At most three, in text order; none when the text is long or was rewritten rather than corrected.
std::vector<ReplacementPair> learnReplacementPairs(const QString& inserted, const QString& edited);

} // namespace tavelin::EditDiffLearner
