// What the user has typed and chosen on the dictionary page. It lives only as long as the page is shown.
#pragma once

#include "base/Observed.h"
#include "pages/SourceFilter.h"

#include <QObject>
#include <QString>

namespace tavelin {

class PanelDictionary;

class DictionaryPageState : public QObject {
public:
    /// Takes over each term that is left in `dictTermDraft`, now or later.
    explicit DictionaryPageState(PanelDictionary& dictionary);

    Observed<QString> termDraft;
    Observed<QString> searchText;
    Observed<SourceFilter> selectedFilter{SourceFilter::all};
    Observed<bool> showingAdd;
    /// Rises each time the add field is to take the keyboard.
    Observed<int> focusRequests;
    /// Rises with each term added here, which the list then has to show.
    Observed<int> addedTerms;

    void toggleNewTerm();
    void expandNewTerm();
    /// Discards the draft.
    void collapseNewTerm();
    /// Leaves the panel open for the next term. A blank draft adds nothing.
    void submitNewTerm();

private:
    void takeHandedOverTerm();

    PanelDictionary& m_dictionary;
};

} // namespace tavelin
