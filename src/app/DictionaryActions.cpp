/*
 * Takes a term from a small dialog or from the text selected in another application, normalises it
 * and checks its length. A term that fits goes straight into the dictionary, with a status
 * message. One that is too long is cut, placed in the dictionary page's draft and left for the
 * user to confirm there. An empty one adds nothing and yields just a message.
 */
#include "app/DictionaryActions.h"

#include "app/Alert.h"
#include "app/AppWindows.h"
#include "base/Format.h"
#include "base/Text.h"
#include "desktop/SelectionService.h"
#include "model/DictionaryCSV.h"
#include "model/L10n.h"
#include "panel/ControlPanelViewModel.h"
#include "uikit/Builder.h"
#include "uikit/Fields.h"

namespace tavelin {
namespace {

constexpr int copyAttempts = 3;

QString addedToDictionaryText(const QString& term)
{
    return format(L10n::text("已添加到词典：{}", "Added to dictionary: {}"), term);
}

} // namespace

// simplified() trims the ends and turns each inner run of white space, line breaks included, into
// one space, so a name selected across two lines becomes a single-line term.
QString normalizedDictionaryTerm(const QString& text)
{
    return text.simplified();
}

// Expects a normalised term, since blanks alone would not count as empty. The 80 in the texts is
// written out and has to change together with longestTerm.
std::optional<QString> dictionaryTermValidationMessage(const QString& term)
{
    if (term.isEmpty())
        return L10n::text("请输入词条", "Enter a term");
    if (text::length(term) > longestTerm) {
        return L10n::text("词条最多 80 个字符，请在词典页确认后添加",
                          "Terms can be up to 80 characters. Confirm it on the Dictionary page.");
    }
    return std::nullopt;
}

DictionaryActions::DictionaryActions(ControlPanelViewModel& model, AppWindows& windows)
    : m_model(model)
    , m_windows(windows)
{
}

DictionaryActions::~DictionaryActions() = default;

void DictionaryActions::openQuickDictionaryAdd()
{
    // The field and onConfirm are given the same state, so the term is read when the user
    // confirms, not when the dialog is made.
    const ViewState<QString> typed;
    m_dialog = std::make_unique<Alert>(AlertFields{
        .message = L10n::text("添加到个人词典", "Add to Personal Dictionary"),
        .informativeText = L10n::text(
            "输入正确人名、产品名、缩写或专有词，后续听写会优先使用这个写法。",
            "Enter the correct name, product, acronym, or domain term. Future dictation will prefer this spelling."),
        .accessory = OrvelTextField(L10n::text("例如 林晓岚", "For example, Acme Labs"), typed).width(280),
        .confirmTitle = L10n::text("添加", "Add"),
        .cancelTitle = L10n::localizedString("common.cancel"),
        .onConfirm = [this, typed] { addTypedTerm(typed()); },
    });
}

void DictionaryActions::addSelectionToDictionary()
{
    m_model.services.selection.copySelectedText(
        1, copyAttempts, m_lifetime.guard([this](const SelectionService::ReadOutcome& selection) {
            if (selection)
                addSelectedTextToDictionary(selection->text);
            else
                showPage("没有读到选中文本，请在词典页手动添加");
        }));
}

void DictionaryActions::addTypedTerm(const QString& typed)
{
    const QString term = normalizedDictionaryTerm(typed);
    // The two objections part ways below: an empty term has nothing to hand over, so just the
    // message is set, while a long one goes to the page.
    const auto objection = dictionaryTermValidationMessage(term);
    if (!objection)
        addDictionaryTerm(term);
    else if (term.isEmpty())
        m_model.statusMessage.set(*objection);
    else
        handOverToPage(term, *objection);
}

void DictionaryActions::addSelectedTextToDictionary(const QString& selected)
{
    const QString term = normalizedDictionaryTerm(selected);
    if (term.isEmpty())
        showPage("选中文本为空，请在词典页手动添加");
    else if (text::length(term) <= longestTerm)
        addDictionaryTerm(term);
    else
        handOverToPage(term, "选中文本较长，请在词典页确认后添加");
}

void DictionaryActions::addDictionaryTerm(const QString& term)
{
    m_model.dictionary.addDictionaryEntry(term, {}, DictionaryEntrySource::manual);
    m_model.statusMessage.set(addedToDictionaryText(term));
}

void DictionaryActions::handOverToPage(const QString& longTerm, const QString& status)
{
    m_model.dictionary.dictTermDraft.set(text::prefix(longTerm, longestTerm));
    // Cleared so that a replacement left from earlier is not paired with this term.
    m_model.dictionary.dictReplacementDraft.set({});
    showPage(status);
}

void DictionaryActions::showPage(const QString& status)
{
    m_windows.showControlPanel(PanelPage::dictionary);
    m_model.statusMessage.set(status);
}

} // namespace tavelin
