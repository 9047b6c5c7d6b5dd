#include "app/Alert.h"

#include "uikit/AlertText.h"
#include "uikit/Builder.h"
#include "uikit/Buttons.h"
#include "uikit/TavelinMark.h"

#include <QKeyEvent>
#include <QScreen>

namespace tavelin {

using namespace DesignTokens;

Alert::Alert(const AlertFields& fields)
    : m_onConfirm(fields.onConfirm)
{
    setWindowFlag(Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(fields.message);
    setContent(content(fields));
    setFixedSize(fittingSize());
    move(screen()->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void Alert::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        confirm();
    else if (event->key() == Qt::Key_Escape)
        close();
    else
        ViewHost::keyPressEvent(event);
}

View Alert::content(const AlertFields& fields)
{
    Views buttons;
    if (fields.cancelTitle) {
        buttons.push_back(PillButton(
            {.title = *fields.cancelTitle, .kind = PillButtonKind::secondary, .fullWidth = true, .action = [this] {
                 close();
             }}));
    }
    buttons.push_back(PillButton({.title = fields.confirmTitle, .fullWidth = true, .action = [this] { confirm(); }}));

    Views parts{
        TavelinMark::Logo(48),
        AlertText(fields.message, fields.informativeText),
    };
    if (fields.accessory)
        parts.push_back(fields.accessory->onSubmit([this] { confirm(); }).focused());
    parts.push_back(Row{8, Group(buttons)});
    return Column{16, Group(parts)}.padding(20).width(320).background(surface);
}

void Alert::confirm()
{
    if (isVisible() && close())
        notify(m_onConfirm);
}

} // namespace tavelin
