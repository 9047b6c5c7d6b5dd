// The ways a term gets into the dictionary from outside the control panel: a small dialog, or the selected text.
#pragma once

#include "base/Callback.h"

#include <QString>

#include <memory>
#include <optional>

namespace tavelin {

class Alert;
class AppWindows;
class ControlPanelViewModel;

/// Its words, with one space between them.
QString normalizedDictionaryTerm(const QString& text);
/// Nothing when the normalised term is valid.
std::optional<QString> dictionaryTermValidationMessage(const QString& term);

class DictionaryActions {
public:
    DictionaryActions(ControlPanelViewModel& model, AppWindows& windows);
    ~DictionaryActions();

    void openQuickDictionaryAdd();
    /// Reads the selection of the focused application.
    void addSelectionToDictionary();

private:
    void addTypedTerm(const QString& typed);
    void addSelectedTextToDictionary(const QString& selected);
    void addDictionaryTerm(const QString& term);
    void handOverToPage(const QString& longTerm, const QString& status);
    void showPage(const QString& status);

    ControlPanelViewModel& m_model;
    AppWindows& m_windows;
    std::unique_ptr<Alert> m_dialog;
    Lifetime m_lifetime;
};

} // namespace tavelin
