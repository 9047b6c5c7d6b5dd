// The account page in the real control panel, and the real onboarding window, both in English to begin with.
#pragma once

#include "account/AccountView.h"
#include "account/OnboardingWindowController.h"
#include "support/panel/PanelFixture.h"
#include "support/uikit/Views.h"

namespace tavelin::test {

// Holds canned server replies and shows the two views that use them. A test shows a view and then
// calls answer() with the end of the request's path. Both steps let the interface settle before
// they return, so the result can be inspected at once.
struct AccountFixture : PanelFixture {
    static constexpr auto grant =
        R"({"access_token":"a","refresh_token":"r","token_type":"bearer","user":{"id":"1","email":"ada@example.com"}})";
    static constexpr auto unconfirmedUser = R"({"user":{"id":"1","email":"ada@example.com"}})";

    // Empty until showWizard(). Calling that again destroys the former controller before the next
    // is built.
    std::optional<OnboardingWindowController> wizard;

    AccountFixture() { useLanguage(L10n::AppLocale::enUS); }

    QWidget& showAccountPage(QSize size = {980, 680})
    {
        // Any page but the account page gets an empty View, so AccountView is the only page with
        // content here.
        return showPanel([this](PanelPage page) { return page == PanelPage::account ? AccountView(model) : View(); },
                         PanelPage::account, size);
    }

    QWidget& showWizard()
    {
        wizard.emplace(OnboardingServices{scheduler, build, store, auth, profile, desktop.services.permissions,
                                          desktop.workspace});
        wizard->show();
        settle();
        return wizard->window();
    }

    void answer(const QString& pathEnd, int status, const QByteArray& body)
    {
        request(pathEnd).answer(status, body);
        settle();
    }

    static QuotaStatus sampleQuota()
    {
        return {.resetAt = ManualScheduler::start, .asr = {750, 36'000}, .ai = QuotaBucket{123'456, 500'000}};
    }
};

/// Whether a pixel of the widget has that colour, give or take what smoothing does to thin strokes.
inline bool showsColor(QWidget& widget, const QColor& color)
{
    // Bounds the sum of the three channel differences, not each one: 4 + 4 + 3 = 11 still matches,
    // 4 + 4 + 4 = 12 does not.
    constexpr int tolerance = 12;
    const QImage image = picture(*widget.window(), 2);
    // The picture has two pixels to each unit of the window, so position and size are both
    // doubled: a 100×40 widget at (10, 20) is searched as 200×80 from (20, 40).
    const QRect area(widget.mapTo(widget.window(), QPoint()) * 2, widget.size() * 2);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green())
                    + std::abs(pixel.blue() - color.blue())
                < tolerance)
                return true;
        }
    }
    return false;
}

} // namespace tavelin::test
