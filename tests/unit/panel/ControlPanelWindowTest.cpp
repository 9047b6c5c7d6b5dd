/*
 * Checks the window around the pages: sidebar, banners, link preview and failure notices.
 * WindowFixture fills it with simple pages, so that the texts and fields found belong to the
 * window itself or to a known page. Tests change the state through model and controller, click in
 * the window and compare its texts and pictures with the fixture's desktop and network. The
 * gallery at the end renders the same window in both languages, each picture building on the state
 * the one before it left.
 */
#include "base/Files.h"
#include "base/Format.h"
#include "panel/ControlPanelWindowController.h"
#include "support/panel/PanelFixture.h"
#include "support/uikit/Gallery.h"
#include "uikit/Builder.h"
#include "uikit/Fields.h"

#include <QTextBrowser>

namespace tavelin::test {
namespace {

using testing::Contains;
using testing::Not;

// Holds a script so that the preview can be seen to leave its content out: the expected plain text
// goes from the heading straight to the paragraph.
constexpr auto termsPage = "<h1>Terms</h1><script>alert(1)</script><p>Be kind. 请友善。<a href='more'>More</a></p>"
                           "<ul><li>One rule</li><li>Another rule</li></ul>";

// The text names the page shown. The draft is state of the view, so it lasts as long as the page
// and starts empty when the page is built anew.
View pageWithAField(PanelPage page)
{
    const ViewState<QString> draft;
    return Column{12, Align::leading, Text(format("page {}", rawValue(page))),
                  MinimalTextField({.placeholder = "draft", .text = draft}).width(200)}
        .padding(32);
}

// Not a test class itself, so that the gallery can create one for each language as a local
// variable. The window is made in a member initializer, when the panel services of the base are
// ready.
struct WindowFixture : PanelFixture {
    QWidget& window = showPanel(pageWithAField);

    void setCloudStatus(const OrvelModelStatus& cloud)
    {
        controller->updateState([&](OrvelUIState& published) { published.modelStatus = cloud; });
        settle();
    }

    // The browser exists only once the preview has been laid out, which is why the window settles
    // before the lookup.
    QTextBrowser& previewTerms()
    {
        model.links.presentExternalLink(ExternalWebLink::terms(build));
        settle();
        return *window.findChild<QTextBrowser*>();
    }
};

struct ControlPanelWindowTest : testing::Test, WindowFixture {};

TEST_F(ControlPanelWindowTest, TheSidebarLeadsEverywhereAndShowsThePlan)
{
    // Home comes after other pages, so its text cannot be left over from the start. About has no
    // page of its own: it leads to the settings page, with its pane checked after the loop.
    for (const auto& [button, page] : {std::pair{"历史", "page history"},
                                       {"词典", "page dictionary"},
                                       {"账户", "page account"},
                                       {"设置", "page settings"},
                                       {"主页", "page home"},
                                       {"关于", "page settings"}}) {
        click(window, button);
        EXPECT_THAT(visibleTexts(window), Contains(page));
    }
    EXPECT_EQ(model.selectedSettingsPane(), SettingsPane::about);

    EXPECT_THAT(visibleTexts(window), Contains("GUEST"));
    signInAs(AccountPlan::free);
    EXPECT_THAT(visibleTexts(window), Contains("FREE"));
    signInAs(AccountPlan::pro);
    EXPECT_THAT(visibleTexts(window), Contains("PRO"));
}

TEST_F(ControlPanelWindowTest, OnlyTheMostUrgentBannerShowsAndOffersItsRemedy)
{
    // Three reasons for a banner hold at once. Being offline comes before the failed model, which
    // comes before the update; the test removes them in that order and sees the next one appear.
    findUpdate("1.5.0");
    setCloudStatus(OrvelModelStatus::Failed{"503"});
    setOnline(false);
    EXPECT_FALSE(findButton(window, "导出诊断包") || findButton(window, "更新"));
    click(window, "打开网络设置");
    EXPECT_THAT(desktop.workspace.openedPanes, Contains(SystemSettingsPane::network));

    setOnline(true);
    EXPECT_THAT(visibleTexts(window), Contains("本地语音模型异常：503。可导出诊断包并重新下载。"));
    click(window, "导出诊断包");
    EXPECT_EQ(desktop.clipboard.text(), model.diagnosticsReportText());

    setCloudStatus(OrvelModelStatus::Ready{});
    EXPECT_THAT(visibleTexts(window), Contains("Tavelin 1.5.0 可用 · 修复与新增见更新说明。"));
    click(window, "更新");
    // The first click starts staging, and the button is gone while that runs. When it has finished
    // the button returns, and only the second click applies the update.
    EXPECT_FALSE(findButton(window, "更新"));
    updater.stagings.at(0).finish(StagedUpdate{.version = "1.5.0"});
    click(window, "更新");
    EXPECT_EQ(updater.applied.size(), 1);
}

TEST_F(ControlPanelWindowTest, TheEnginesStatusIsKeptWhereNoViewShowsIt)
{
    // Nothing has been dictated yet, so copying fails with a status message. The model keeps it,
    // although the window does not show it.
    controller->copyLastResult();
    settle();
    EXPECT_EQ(model.statusMessage(), "没有可复制的结果");
    EXPECT_THAT(visibleTexts(window), Not(Contains(model.statusMessage())));
}

TEST_F(ControlPanelWindowTest, APageKeepsItsStateUntilThePageOrTheLanguageChanges)
{
    // Looks the field up on each call, because a page that is built anew has a new field.
    const auto draft = [this] { return findField(window, "draft")->text(); };
    typeInto(window, "draft", "abc");
    // Neither the banner that appears now nor closing and reopening the window may rebuild the
    // page, or the draft would be lost.
    setOnline(false);
    window.close();
    windowController->show();
    EXPECT_EQ(draft(), "abc");

    click(window, "历史");
    click(window, "主页");
    EXPECT_EQ(draft(), "");

    typeInto(window, "draft", "abc");
    // A new language rebuilds the page and the sidebar, so the draft is gone and the buttons carry
    // English names.
    useLanguage(L10n::AppLocale::enUS);
    EXPECT_EQ(draft(), "");
    EXPECT_TRUE(findButton(window, "Dictionary") && findButton(window, "Open Network Settings"));
}

TEST_F(ControlPanelWindowTest, TheLinkPreviewActsOnItsOwnLinkAndOutlastsAChangeOfLanguage)
{
    const QUrl terms("https://www.tavelin.test/terms");
    QTextBrowser& page = previewTerms();
    EXPECT_THAT(visibleTexts(window), testing::IsSupersetOf({"来自 www.tavelin.test", "正在加载网页..."}));
    request("/terms").answer(200, termsPage);
    EXPECT_THAT(visibleTexts(window), Not(Contains("正在加载网页...")));
    EXPECT_TRUE(page.toPlainText().startsWith("Terms\nBe kind. 请友善。More"));

    // The relative link is resolved against the page, which leads to a request for /more. When it
    // fails, the reason replaces the text of the page.
    Q_EMIT page.anchorClicked(QUrl("more"));
    request("/more").fail();
    EXPECT_EQ(page.toPlainText(), "no route to host");

    useLanguage(L10n::AppLocale::enUS);
    // Copying and opening use the address the preview was opened with, not the one followed inside
    // it.
    click(window, "Copy Link");
    click(window, "Open in New Window");
    EXPECT_EQ(desktop.clipboard.text(), terms.toString());
    EXPECT_THAT(desktop.workspace.opened, testing::ElementsAre(terms));

    // Going back loads the first page again. Its request is left pending, so that closing the
    // preview can be seen to cancel it.
    page.backward();
    EXPECT_NE(urlSession.pending("/terms"), nullptr);
    click(window, "Close");
    EXPECT_FALSE(model.links.externalWebLink() || findButton(window, "Close"));
    EXPECT_EQ(urlSession.pending("/terms"), nullptr);
}

TEST_F(ControlPanelWindowTest, APreviewedPageReachesNoLocalFile)
{
    const QString secret = root.filePath("secret.png");
    QImage red(40, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(secret));
    QTextBrowser& page = previewTerms();
    // Samples one point of the rendered page. The last expectation finds it red, which proves that
    // the point lies within the image and gives the earlier negative result its meaning.
    const auto showsRed = [&] {
        const QImage shown = picture(page);
        return shown.pixelColor(48, 48) == Qt::red;
    };

    // The first image names the local file by its scheme, the second by its bare path. Neither may
    // show the file from disk.
    request("/terms").answer(200, format("<img src='file://{}'><img src='{}'>", secret, secret).toUtf8());
    EXPECT_FALSE(showsRed());
    // A click on a link to a local file must not hand it to the desktop either.
    Q_EMIT page.anchorClicked(QUrl::fromLocalFile(secret));
    EXPECT_TRUE(desktop.workspace.opened.empty());

    // The bare path counts as one on the web site.
    auto& fetch = request("secret.png");
    EXPECT_EQ(fetch.request.url.host(), "www.tavelin.test");
    // The image appears once its bytes arrive as an answer from the web site, so the preview does
    // show images that it fetches.
    fetch.answer(200, readFile(secret).value());
    EXPECT_TRUE(showsRed());
}

TEST_F(ControlPanelWindowTest, AFileFailureShowsUntilItIsAcknowledged)
{
    // The folder in this path was never created, so the export fails. The notice then stays until
    // its button is clicked.
    model.dictionary.writeDictionaryCSV(root.filePath("vanished/out.csv"));
    EXPECT_THAT(visibleTexts(window), Contains("无法导出词典"));
    click(window, "好");
    EXPECT_THAT(visibleTexts(window), Not(Contains("无法导出词典")));
}

TEST(Gallery, ControlPanel)
{
    // Each language gets a panel of its own, so nothing set for the pictures of one carries over
    // to the other.
    inBothLanguages([] {
        WindowFixture panel;
        panel.findUpdate("1.5.0");
        addToGallery(panel.window, "panel-update");

        panel.signInAs(AccountPlan::pro);
        panel.setOnline(false);
        click(panel.window, titleOf(SettingsPane::about));
        panel.window.resize(panel.window.minimumSize());
        addToGallery(panel.window, "panel-offline-small");

        panel.previewTerms();
        addToGallery(panel.window, "panel-link-loading-small");
        panel.window.resize(980, 680);
        panel.request("/terms").answer(200, termsPage);
        addToGallery(panel.window, "panel-link");

        // Closes the preview and goes online again; being offline would otherwise outrank the
        // failed model in the banner.
        panel.model.links.externalWebLink.set(std::nullopt);
        panel.setOnline(true);
        panel.setCloudStatus(OrvelModelStatus::Failed{});
        panel.model.dictionary.readDictionaryCSV("/missing/terms.csv");
        addToGallery(panel.window, "panel-file-failure");
    });
}

} // namespace
} // namespace tavelin::test
