/*
 * Checks the rules that decide where text may be captured and where dictation may run. The first
 * tests cover how roles and addresses are interpreted, and the later ones cover the decisions
 * built on apps, sites and fields. Domains and app names are expected to match without regard to
 * case. The cases come in near pairs, so that a rule is shown both to apply and to stop at its
 * border.
 */
#include "model/DictationAccessList.h"
#include "model/FocusedTextRules.h"
#include "support/common/Testing.h"

namespace tavelin::test {

namespace {

using MaybeText = std::optional<QString>;
using enum DictationAccessDecision;

ActiveAppSnapshot app(const QString& bundleIdentifier)
{
    return {.bundleIdentifier = bundleIdentifier};
}

FocusedTextContext page(const QString& domain)
{
    return {.documentDomain = domain};
}

} // namespace

TEST(FocusedTextRules, InfersEditabilityFromTheRoleOnlyWhenTheElementIsSilent)
{
    // The element's own answer wins over its role. Without one, text fields count as editable and
    // a web area does not, while other roles stay undecided, which nullopt keeps apart from false.
    EXPECT_EQ(inferElementEditable("AXTextArea", false), false);
    EXPECT_EQ(inferElementEditable("AXTextFieldGroup", {}), true);
    EXPECT_EQ(inferElementEditable("AXWebArea", {}), false);
    EXPECT_EQ(inferElementEditable("AXButton", {}), std::nullopt);
    EXPECT_EQ(inferElementEditable({}, {}), std::nullopt);
}

TEST(FocusedTextRules, FindsTheHostOfAnAddress)
{
    const std::tuple<const char*, MaybeText, MaybeText> cases[] = {
        {"https://me@WWW.Example.com:8080/a b", "example.com", "www.example.com"},
        {"http://www.www.example.com", "www.example.com", "www.www.example.com"},
        {"Example.com/path", std::nullopt, "example.com"},
        {"  ", std::nullopt, std::nullopt},
    };
    for (const auto& [address, domain, host] : cases) {
        EXPECT_EQ(documentDomain(address), domain) << address;
        EXPECT_EQ(normalizedHost(address), host) << address;
    }
}

TEST(FocusedTextRules, KeepsOutOfPrivatePlaces)
{
    EXPECT_FALSE(mayCaptureFocusedText("Com.Bitwarden.Desktop", {}, {}));
    EXPECT_FALSE(mayCaptureFocusedText("KeePassXC", {}, {}));
    EXPECT_FALSE(mayCaptureFocusedText({}, "Enter the Verification Code", {}));
    EXPECT_FALSE(mayCaptureFocusedText({}, {}, {.elementTitle = "输入密码"}));
    EXPECT_FALSE(mayCaptureFocusedText({}, {}, page("vault.bitwarden.com")));
    EXPECT_FALSE(mayCaptureFocusedText({}, {}, {.documentURL = "https://www.PayPal.com/signin"}));

    // Captured text is not searched for private words, unlike the titles above.
    EXPECT_TRUE(mayCaptureFocusedText("editor", "Notes", {.text = "password"}));
    // A longer name that ends in a listed domain is a different site, and words in the path do not
    // count.
    EXPECT_TRUE(mayCaptureFocusedText({}, {}, {.documentURL = "https://notpaypal.com/password"}));
}

TEST(DictationAccessList, ReducesATypedSiteToItsDomain)
{
    // A typed site needs no scheme, and a leading slash is forgiven. What remains must contain a
    // dot and no spaces, so "localhost" is refused.
    const std::pair<const char*, MaybeText> cases[] = {
        {"  HTTPS://www.Example.COM:443/path ", "example.com"},
        {"/example.com/a", "example.com"},
        {"www.www.example.com", "www.example.com"},
        {"localhost", std::nullopt},
        {"exa mple.com", std::nullopt},
        {"https://", std::nullopt},
    };
    for (const auto& [input, domain] : cases)
        EXPECT_EQ(DictationAccessList::normalizedDomain(input), domain) << input;
}

TEST(DictationAccessList, ABlockListRefusesListedAppsAndSites)
{
    DictationAccessList list = DictationAccessList::defaultAccessList();
    list.domains = {"Bank.example"};
    // This entry comes from the default list, which is a block list.
    EXPECT_EQ(list.evaluateAccess(app("org.keepassxc.KeePassXC"), {}), blockedByList);
    EXPECT_EQ(list.evaluateAccess(app("browser"), page("bank.example")), blockedByList);
    // A listed domain covers its subdomains, but the match must begin at a dot: my.BANK.example is
    // blocked and mybank.example is not.
    EXPECT_EQ(list.evaluateAccess({}, page("my.BANK.example")), blockedByList);
    EXPECT_EQ(list.evaluateAccess(app("browser"), page("mybank.example")), allowed);
    // With neither app nor site known, a block list has nothing to match and lets the dictation
    // through.
    EXPECT_EQ(list.evaluateAccess(ActiveAppSnapshot{}, FocusedTextContext{}), allowed);
}

TEST(DictationAccessList, AnAllowListAdmitsOnlyWhatItListsAndNeverAPasswordField)
{
    DictationAccessList list{.mode = DictationAccessList::Mode::allowlist};
    // An allow list with no entries admits everything. The first entry, even a site, makes it
    // refuse an app that is not listed.
    EXPECT_EQ(list.evaluateAccess(app("editor"), {}), allowed);

    list.domains = {"mail.example"};
    EXPECT_EQ(list.evaluateAccess(app("editor"), {}), blockedByList);
    EXPECT_EQ(list.evaluateAccess(app("browser"), page("mail.example")), allowed);

    list.apps = {{.bundleID = "Editor"}};
    const FocusedTextContext passwordField{.elementRole = "axSECUREtextfield"};
    // The editor is listed by now, so this refusal comes from the field alone. Switching
    // blockSecureFields off leaves the list to decide.
    EXPECT_EQ(list.evaluateAccess(app("editor"), passwordField), blockedSecureField);
    list.blockSecureFields = false;
    EXPECT_EQ(list.evaluateAccess(app("editor"), passwordField), allowed);
}

} // namespace tavelin::test
