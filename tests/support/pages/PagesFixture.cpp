/*
 * Puts real pages into the panel window and feeds them through the store and the view model. Data
 * goes into the store first, and the model is told afterwards, so that what follows the model
 * finds the new data already there.
 */
#include "support/pages/PagesFixture.h"

#include "base/Files.h"
#include "base/Format.h"
#include "pages/DictionaryView.h"
#include "pages/HelpView.h"
#include "pages/HistoryView.h"
#include "pages/HomeView.h"
#include "support/pages/FullData.h"
#include "uikit/ScrollView.h"

namespace tavelin::test {

QWidget& PagesFixture::showPage(PanelPage page, QSize size)
{
    const auto makePage = [this](PanelPage selected) {
        switch (selected) {
        case PanelPage::home: return HomeView(model);
        case PanelPage::history: return HistoryView(model);
        case PanelPage::dictionary: return DictionaryView(model);
        case PanelPage::settings: return ScrollView(HelpView(model).padding(40, 32));
        // Leaves the switch and reaches the empty `View` below.
        case PanelPage::account: break;
        }
        return View();
    };
    return showPanel(makePage, page, size);
}

void PagesFixture::storeFullData()
{
    // A failed `ASSERT_TRUE` returns from this function, so the later steps, including the
    // refresh, are then skipped.
    ASSERT_TRUE(store.saveHistory(fullHistory(scheduler.now())));
    ASSERT_TRUE(store.saveDictionary(fullDictionary(scheduler.now())));
    usage.record(123'456, 30'000);
    model.refreshOnShow();
}

void PagesFixture::finishDictation(const QString& text)
{
    store.addHistoryItem({.rawText = text, .createdAt = scheduler.now()});
    // A copy of the current state, in which only the recording state changes.
    OrvelUIState state = model.state();
    state.recordingState = OrvelRecordingState::ResultInserted{};
    notify(model.services.dictation.onStateChange, state);
    settle();
}

QString PagesFixture::fileWith(const QByteArray& bytes)
{
    // Every call uses the same name, so a second call targets the same path.
    QString path = root.filePath("terms.csv");
    EXPECT_TRUE(writePrivateFile(path, bytes));
    return path;
}

} // namespace tavelin::test
