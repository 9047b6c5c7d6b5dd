/*
 * Moves the add panel between closed, open and submitted, and takes in terms handed over by the
 * dictionary model. A handed-over term replaces the current draft and opens the panel, but is not
 * added until it is submitted.
 */
#include "pages/DictionaryPageState.h"

#include "panel/PanelDictionary.h"

namespace tavelin {

DictionaryPageState::DictionaryPageState(PanelDictionary& dictionary)
    : m_dictionary(dictionary)
{
    // Only the handed-over draft is tracked. Taking the term reads and raises focusRequests, which
    // would make this observer depend on its own write if it were not untracked.
    observe(this, [this] {
        if (!m_dictionary.dictTermDraft().isEmpty())
            untracked([this] { takeHandedOverTerm(); });
    });
}

void DictionaryPageState::toggleNewTerm()
{
    if (showingAdd())
        collapseNewTerm();
    else
        expandNewTerm();
}

void DictionaryPageState::expandNewTerm()
{
    showingAdd.set(true);
    focusRequests.set(focusRequests() + 1);
}

void DictionaryPageState::collapseNewTerm()
{
    showingAdd.set(false);
    termDraft.set({});
}

void DictionaryPageState::submitNewTerm()
{
    const QString term = termDraft().trimmed();
    if (term.isEmpty())
        return;
    m_dictionary.addDictionaryEntry(term, {}, DictionaryEntrySource::manual);
    termDraft.set({});
    selectedFilter.set(SourceFilter::all);
    addedTerms.set(addedTerms() + 1);
}

void DictionaryPageState::takeHandedOverTerm()
{
    // Copy the term before the next line clears it.
    termDraft.set(m_dictionary.dictTermDraft());
    m_dictionary.dictTermDraft.set({});
    m_dictionary.dictReplacementDraft.set({});
    expandNewTerm();
}

} // namespace tavelin
