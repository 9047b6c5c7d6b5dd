/*
 * Shows Qt's file dialog for opening or saving and passes the chosen path to a callback. Both
 * public methods go through `present`, which sets up the language, the mode and the look, and
 * returns while the dialog is still open. The dialog owns itself and its translator, and both go
 * when it closes.
 */
#include "panel/WidgetFileDialogs.h"

#include "model/DesignTokens.h"
#include "model/L10n.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tavelin {
namespace {

/// Wide enough for a title that is a whole sentence.
constexpr QSize dialogSize(780, 480);

/// Qt's own dialog, with its questions, speaks the interface language for as long as the result lives.
std::unique_ptr<QTranslator> translateQt()
{
    // In English, or when the file does not load, the translator is returned empty and not
    // installed, so the caller can treat both cases alike. Destroying an installed one removes it
    // from the application.
    auto translator = std::make_unique<QTranslator>();
    if (!L10n::isEnglish() && translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator.get());
    return translator;
}

/// Has no effect on the desktop's own dialog.
void dress(QFileDialog& dialog)
{
    QPalette palette(DesignTokens::surface, DesignTokens::surfaceMuted);
    palette.setColor(QPalette::Highlight, DesignTokens::accent);
    palette.setColor(QPalette::HighlightedText, DesignTokens::onInk);
    dialog.setPalette(palette);
    dialog.setViewMode(QFileDialog::List);
    dialog.resize(dialogSize);
    // The button box may be absent, hence the check. An icon size of zero leaves the buttons with
    // text only.
    if (const auto* box = dialog.findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons())
            button->setIconSize({0, 0});
    }
}

class FileDialog final : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

private:
    // Each translator that comes or goes would put Qt's own word back on the confirming button.
    bool event(QEvent* event) override { return event->type() == QEvent::LanguageChange || QFileDialog::event(event); }
};

void present(QFileDialog::AcceptMode mode, const FileRequest& request, Callback<QString> completion)
{
    // Must come before the dialog is built: the dialog takes its words while it is constructed,
    // and `FileDialog` ignores later language changes.
    std::unique_ptr<QTranslator> translator = translateQt();
    auto* dialog =
        new FileDialog(QApplication::activeWindow(), request.title,
                       request.folder.isEmpty() ? QDir::homePath() : request.folder, request.namePatterns.join(' '));
    // From here on the dialog owns the translator, so its words last as long as the dialog does.
    translator.release()->setParent(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(mode);
    // Saving has to accept a name that does not exist yet; opening does not.
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // For a proposed "report.csv" the suffix is "csv", so a typed "notes" becomes "notes.csv". A
    // proposed name without a suffix adds nothing.
    dialog->setDefaultSuffix(QFileInfo(request.proposedName).suffix());
    dialog->selectFile(request.proposedName);
    if (!request.confirmText.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, request.confirmText);
    dress(*dialog);

    // Cancelling never calls the completion. The dialog is also the connection's context, so the
    // captured pointer cannot outlive it.
    QObject::connect(dialog, &QFileDialog::accepted, dialog, [dialog, completion = std::move(completion)] {
        if (const QStringList chosen = dialog->selectedFiles(); !chosen.isEmpty())
            notify(completion, chosen.first());
    });
    // Does not wait for the user. `request` may be gone by the time of the answer, which is why
    // the handler captures nothing from it.
    dialog->open();
}

} // namespace

void WidgetFileDialogs::chooseFileToOpen(const FileRequest& request, Callback<QString> completion)
{
    present(QFileDialog::AcceptOpen, request, std::move(completion));
}

void WidgetFileDialogs::chooseFileToSave(const FileRequest& request, Callback<QString> completion)
{
    // Nothing is written here. Qt asks before it accepts an existing file, so the caller receives
    // a path that the user has agreed to replace.
    present(QFileDialog::AcceptSave, request, std::move(completion));
}

} // namespace tavelin
