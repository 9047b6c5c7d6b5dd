/*
 * Builds one popup menu that serves all attached windows. F10 opens it over the active window, and
 * the actions gathered in m_shortcuts are added to the windows themselves, so that their keys work
 * while the menu is closed. Attaching a window builds the whole menu anew. The application menu
 * must be built before the window menu, which shows two of its actions again.
 */
#include "app/MainMenu.h"

#include "app/MenuActions.h"
#include "app/MenuItems.h"
#include "model/L10n.h"
#include "platform/Workspace.h"

#include <QApplication>
#include <QKeyEvent>

namespace tavelin {
namespace {

void addEditItem(QMenu& menu, const QString& title, const QString& shortcut)
{
    // Repeats the key press in the focused control, which then does its own undo or copy: "Ctrl+Z"
    // becomes the key Z with the Ctrl modifier. Without focus nothing is sent.
    const auto pressInFocusedControl = [keys = QKeySequence(shortcut)[0]] {
        QKeyEvent press(QEvent::KeyPress, keys.key(), keys.keyboardModifiers());
        if (QWidget* focused = QApplication::focusWidget())
            QApplication::sendEvent(focused, &press);
    };
    addItem(menu, title, shortcut, pressInFocusedControl);
}

void toggleStateOfActiveWindow(Qt::WindowState state)
{
    // The exclusive or flips one flag and keeps the rest: minimising a maximised window leaves it
    // maximised for its return.
    if (QWidget* window = QApplication::activeWindow())
        window->setWindowState(window->windowState() ^ state);
}

} // namespace

MainMenu::MainMenu(MenuActions& actions, Workspace& workspace)
    : m_actions(actions)
    , m_workspace(workspace)
{
}

void MainMenu::attachTo(QWidget& window)
{
    m_windows.emplace_back(&window);
    buildMainMenu();
}

void MainMenu::buildMainMenu()
{
    // Entries of destroyed windows have turned null; they go first, so that the loop below can use
    // each pointer unchecked.
    std::erase(m_windows, nullptr);
    if (m_windows.empty())
        return;

    // Replacing the old menu deletes its child actions, and Qt takes a deleted action off the
    // windows, so the old F10 does not linger beside the new one.
    m_menu = std::make_unique<QMenu>();
    auto* opener = new QAction(m_menu.get());
    opener->setShortcut(Qt::Key_F10);
    QObject::connect(opener, &QAction::triggered, opener, [this] { open(); });
    // Assigned rather than appended, which drops the pointers to the former menu's actions.
    m_shortcuts = {opener};

    addApplicationMenu();
    addEditMenu();
    addWindowMenu();
    for (QWidget* window : m_windows)
        window->addActions(m_shortcuts);
}

void MainMenu::addApplicationMenu()
{
    QMenu& menu = *m_menu->addMenu("Tavelin");
    addItem(menu, L10n::text("关于 Tavelin", "About Tavelin"), [this] { m_actions.showAbout(); });
    menu.addSeparator();
    m_homeItem = addItem(menu, L10n::text("打开主页", "Open Home"), "Ctrl+0", [this] { m_actions.showControlPanel(); });
    addItem(menu, L10n::text("设置...", "Settings..."), "Ctrl+,", [this] { m_actions.showSettings(); });
    addItem(menu, L10n::text("检查更新", "Check for Updates"), [this] { m_actions.checkForUpdates(); });
    addHelpItem(menu, "Ctrl+?");
    m_releaseNotesItem =
        addItem(menu, L10n::text("发布说明", "Release Notes"), [this] { m_actions.showReleaseNotes(); });
    menu.addSeparator();
    addItem(menu, L10n::text("隐藏 Tavelin", "Hide Tavelin"), "Ctrl+H", [this] { hide(); });
    addItem(menu, L10n::text("隐藏其他", "Hide Others"), "Ctrl+Alt+H", [this] { m_workspace.hideOtherApplications(); });
    addItem(menu, L10n::text("全部显示", "Show All"), [this] { m_workspace.unhideAllApplications(); });
    menu.addSeparator();
    addItem(menu, L10n::text("退出 Tavelin", "Quit Tavelin"), "Ctrl+Q", [this] { m_actions.quit(); });
    m_shortcuts += menu.actions();
}

void MainMenu::addEditMenu()
{
    QMenu& menu = *m_menu->addMenu(L10n::text("编辑", "Edit"));
    // The edit items stay out of m_shortcuts: typed keys reach the focused control without the
    // menu's help.
    addEditItem(menu, L10n::text("撤销", "Undo"), "Ctrl+Z");
    addEditItem(menu, L10n::text("重做", "Redo"), "Ctrl+Shift+Z");
    menu.addSeparator();
    addEditItem(menu, L10n::text("剪切", "Cut"), "Ctrl+X");
    addEditItem(menu, L10n::text("复制", "Copy"), "Ctrl+C");
    addEditItem(menu, L10n::text("粘贴", "Paste"), "Ctrl+V");
    addEditItem(menu, L10n::text("全选", "Select All"), "Ctrl+A");
}

void MainMenu::addWindowMenu()
{
    QMenu& menu = *m_menu->addMenu(L10n::text("窗口", "Window"));
    menu.addAction(m_homeItem);
    addHelpItem(menu);
    menu.addAction(m_releaseNotesItem);
    menu.addSeparator();
    // The one action added to the list here: the home and release notes items came in with the
    // application menu.
    m_shortcuts += addItem(menu, L10n::text("最小化", "Minimize"), "Ctrl+M",
                           [] { toggleStateOfActiveWindow(Qt::WindowMinimized); });
    addItem(menu, L10n::text("缩放", "Zoom"), [] { toggleStateOfActiveWindow(Qt::WindowMaximized); });
    menu.addSeparator();
    addItem(menu, L10n::text("全部置于前面", "Bring All to Front"), [this] { unhide(); });
}

QAction* MainMenu::addHelpItem(QMenu& menu, const QString& shortcut)
{
    return addItem(menu, L10n::text("帮助中心", "Help Center"), shortcut, [this] { m_actions.showHelp(); });
}

void MainMenu::open()
{
    if (const QWidget* window = QApplication::activeWindow())
        m_menu->popup(window->geometry().topLeft());
}

/// Minimised rather than withdrawn, so that the windows can be had back on a desktop without a tray.
void MainMenu::hide()
{
    for (QWidget* window : m_windows) {
        // showMinimized() would bring a closed window back, so hidden ones are passed over.
        if (window && window->isVisible())
            window->showMinimized();
    }
}

void MainMenu::unhide()
{
    for (QWidget* window : m_windows) {
        // Qt counts a minimised window as visible, so this lets in those that hide() put away and
        // leaves out closed ones. Clearing just the minimised flag keeps a maximised window
        // maximised.
        if (window && window->isVisible()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
            window->raise();
        }
    }
}

} // namespace tavelin
