// Regular expressions in ICU syntax. A `Regex` is immutable and may be shared between threads.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tavelin {

struct RegexMatch {
    qsizetype start = 0; ///< In UTF-16 units, as `QString` counts.
    qsizetype end = 0;
    QStringList groups; ///< The whole match first; a group that took no part is empty.
};

class Regex {
public:
    enum class Case { sensitive, insensitive };

    /// Patterns are our own, so a malformed one is a programming error and throws. Put outside text through `escaped`.
    explicit Regex(const QString& pattern, Case sensitivity = Case::sensitive);

    static QString escaped(QStringView literal);

    bool isFoundIn(QStringView text) const;
    std::optional<RegexMatch> firstMatch(QStringView text) const;
    std::vector<RegexMatch> matches(QStringView text) const;
    /// In the replacement, "$1" stands for a group and a backslash quotes the next character.
    QString replaceAll(QStringView text, const QString& replacement) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> m_compiled;
};

} // namespace tavelin
