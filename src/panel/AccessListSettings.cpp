/*
 * Keeps an observed copy of the stored access list and edits it by way of the store. Each edit
 * here goes through updateDictationAccessList, which loads, alters, saves and loads again. The
 * adding methods first trim or normalize their input, and leave the store alone if nothing usable
 * remains.
 */
#include "panel/AccessListSettings.h"

#include "base/Text.h"
#include "model/OrvelLocalStore.h"
#include "platform/FileDialogs.h"

#include <algorithm>

namespace tavelin {

AccessListSettings::AccessListSettings(const PanelServices& services)
    : m_services(services)
{
    reload();
}

void AccessListSettings::reload()
{
    dictationAccessList.set(m_services.store.loadAccessList());
}

void AccessListSettings::updateDictationAccessList(const Callback<DictationAccessList&>& change)
{
    // Starts from the stored list and not from the observed copy, so that a change made elsewhere
    // since the last reload is not overwritten.
    DictationAccessList list = m_services.store.loadAccessList();
    // Runs before this method returns, which is why callers may capture their arguments by
    // reference.
    change(list);
    m_services.store.saveAccessList(list);
    // Shows what the engine will obey: an application must not look blocked when the save has failed.
    reload();
}

void AccessListSettings::setDictationAccessMode(DictationAccessList::Mode mode)
{
    updateDictationAccessList([=](DictationAccessList& list) { list.mode = mode; });
}

void AccessListSettings::setBlockSecureFields(bool blocked)
{
    updateDictationAccessList([=](DictationAccessList& list) { list.blockSecureFields = blocked; });
}

std::vector<ApplicationChoice> AccessListSettings::runningApplicationChoices() const
{
    // Qualified, since the plain name would find this method and not the free function.
    return tavelin::runningApplicationChoices(m_services.workspace);
}

void AccessListSettings::addAccessAppRule(const QString& bundleID, const QString& displayName)
{
    const QString identifier = bundleID.trimmed();
    if (identifier.isEmpty())
        return;
    updateDictationAccessList([&](DictationAccessList& list) {
        // With "com.example.App" listed, "com.example.app" adds nothing, and the existing rule
        // keeps its display name.
        const bool listed = std::ranges::any_of(list.apps, [&](const DictationAccessRule& rule) {
            return text::equalsIgnoringCase(rule.bundleID, identifier);
        });
        if (!listed)
            list.apps.push_back({.bundleID = identifier, .displayName = displayName});
    });
}

void AccessListSettings::chooseAccessApplication()
{
    const ApplicationFiles files = m_services.workspace.applicationFiles();
    const auto add = [this](const QString& path) {
        // A path that yields no application choice adds nothing.
        if (const auto choice = applicationChoiceAt(m_services.workspace, path))
            addAccessAppRule(choice->bundleIdentifier, choice->displayName);
    };
    m_services.fileDialogs.chooseFileToOpen({.folder = files.folder, .namePatterns = {files.namePattern}},
                                            m_lifetime.guard(add));
}

void AccessListSettings::removeAccessAppRule(QUuid id)
{
    updateDictationAccessList([=](DictationAccessList& list) {
        std::erase_if(list.apps, [=](const DictationAccessRule& rule) { return rule.id == id; });
    });
}

void AccessListSettings::addAccessDomain()
{
    const auto domain = DictationAccessList::normalizedDomain(accessDomainDraft());
    if (!domain)
        return;
    updateDictationAccessList([&](DictationAccessList& list) {
        // A domain that is listed already is not added twice, yet the draft is still emptied
        // below.
        if (!list.domains.contains(*domain))
            list.domains.append(*domain);
    });
    accessDomainDraft.set({});
}

void AccessListSettings::removeAccessDomain(const QString& domain)
{
    // Compares the exact text, so it needs the domain in its stored form.
    updateDictationAccessList([&](DictationAccessList& list) { list.domains.removeAll(domain); });
}

} // namespace tavelin
