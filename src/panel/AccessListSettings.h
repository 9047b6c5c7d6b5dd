// Edits the list of applications and web sites in which dictation may, or may not, run. The engine reads the stored
// list at the start of each dictation.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"
#include "desktop/Applications.h"
#include "model/DictationAccessList.h"
#include "panel/PanelServices.h"

#include <vector>

namespace tavelin {

class AccessListSettings {
public:
    explicit AccessListSettings(const PanelServices& services);

    Observed<DictationAccessList> dictationAccessList;
    Observed<QString> accessDomainDraft;

    void reload();
    void updateDictationAccessList(const Callback<DictationAccessList&>& change);

    void setDictationAccessMode(DictationAccessList::Mode mode);
    void setBlockSecureFields(bool blocked);

    std::vector<ApplicationChoice> runningApplicationChoices() const;
    /// Adds nothing for a blank identifier, or one that is listed in any letter case.
    void addAccessAppRule(const QString& bundleID, const QString& displayName);
    /// Lets the user pick an installed application's file, and adds it.
    void chooseAccessApplication();
    void removeAccessAppRule(QUuid id);

    /// Adds the draft and empties it; a draft that is no domain stays as it was typed.
    void addAccessDomain();
    void removeAccessDomain(const QString& domain);

private:
    PanelServices m_services;
    Lifetime m_lifetime;
};

} // namespace tavelin
