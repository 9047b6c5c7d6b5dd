// What the search field of a page asks for.
#pragma once

#include <QString>

namespace tavelin {

/// Ignores letter case and the white space around the search text, and nothing else. A blank one finds everything.
class SearchQuery {
public:
    explicit SearchQuery(const QString& searchText)
        : m_query(searchText.trimmed().toLower())
    {
    }

    template <class... Texts>
    bool isFoundIn(const Texts&... texts) const
    {
        return m_query.isEmpty() || (texts.toLower().contains(m_query) || ...);
    }

    /// For a text that is searched often enough to be kept in lower case.
    bool isFoundInLowerCased(const QString& text) const { return text.contains(m_query); }

private:
    QString m_query;
};

} // namespace tavelin
