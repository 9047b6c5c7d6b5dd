// The application, Edit and Window menus. There is no menu bar to hold them: their shortcuts work in each of our
// windows, and F10 opens them.
#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPointer>

#include <memory>
#include <vector>

namespace tavelin {

class MenuActions;
class Workspace;

class MainMenu {
public:
    MainMenu(MenuActions& actions, Workspace& workspace);

    void attachTo(QWidget& window);
    /// In the current interface language. Does nothing until there is a window.
    void buildMainMenu();

private:
    void addApplicationMenu();
    void addEditMenu();
    void addWindowMenu();
    QAction* addHelpItem(QMenu& menu, const QString& shortcut = {});
    void open();
    void hide();
    void unhide();

    MenuActions& m_actions;
    Workspace& m_workspace;
    std::vector<QPointer<QWidget>> m_windows;
    std::unique_ptr<QMenu> m_menu;
    /// The items whose keys a window answers; text fields answer those of the Edit menu themselves.
    QList<QAction*> m_shortcuts;
    /// These two stand in both the application menu and the Window menu.
    QAction* m_homeItem = nullptr;
    QAction* m_releaseNotesItem = nullptr;
};

} // namespace tavelin
