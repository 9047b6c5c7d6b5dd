// The actions by which a user reaches the people behind the application. Each request is a template, copied for the
// user to paste into the web site's feedback page.
#pragma once

#include <QString>

namespace tavelin {

class AppWindows;
class ControlPanelViewModel;

class SupportActions {
public:
    SupportActions(ControlPanelViewModel& model, AppWindows& windows);

    void openFeedback() const;
    void contactSupport();
    /// Sends a user who is signed out to the account page instead.
    void requestTeamMembers();
    void requestMobileAppInterest();
    void remindMobileAppLater();
    void dismissMobileAppPrompt();
    void copyDiagnosticsReport();

private:
    void submit(const QString& request, const QString& status);

    ControlPanelViewModel& m_model;
    AppWindows& m_windows;
};

} // namespace tavelin
