// The control panel with its home, history and dictionary pages, and data to fill them with.
#pragma once

#include "support/panel/PanelFixture.h"
#include "support/uikit/Views.h"

namespace tavelin::test {

struct PagesFixture : PanelFixture {
    /// The help pane stands in for the settings page; the account page is blank.
    QWidget& showPage(PanelPage page, QSize size = {980, 680});

    /// As much as the store keeps, some of it very long (`fullHistory`, `fullDictionary`).
    void storeFullData();
    /// Stores a record, and tells the panel as the engine would.
    void finishDictation(const QString& text);
    /// Writes a file, and gives its path.
    QString fileWith(const QByteArray& bytes);
};

} // namespace tavelin::test
