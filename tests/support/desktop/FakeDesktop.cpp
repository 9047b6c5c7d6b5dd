#include "support/desktop/FakeDesktop.h"

#include "base/Text.h"

namespace tavelin::test {

FakeDesktop::FakeDesktop(Scheduler& scheduler)
    : keyboard(scheduler)
    , accessibility(scheduler)
    , clipboard(scheduler)
    , primarySelection(scheduler)
    , permissions(scheduler)
    , services(scheduler, {keyboard, accessibility, clipboard, primarySelection, workspace, permissions, outsideClicks})
{
    bringToFront("Editor", "org.example.Editor", "Notes");
    accessibility.element = FocusedElement{.role = "AXTextArea", .editable = true, .value = ""};
    keyboard.onSent = [this](KeyChord chord) { receive(chord); };
}

void FakeDesktop::bringToFront(const QString& name, std::optional<QString> bundleIdentifier,
                               std::optional<QString> windowTitle)
{
    workspace.frontmost = RunningApplication{{std::move(bundleIdentifier), name}, appProcess, std::move(windowTitle)};
}

void FakeDesktop::select(const QString& text)
{
    const QString value = field().value.value_or("");
    field().value = value.contains(text) ? value : value + text;
    field().selectedText = text;
    field().hasSelection = true;
    if (field().textBeforeCaret)
        field().textBeforeCaret =
            text::suffix(field().value->first(field().value->lastIndexOf(text)), graphemesBeforeCaret);
}

void FakeDesktop::takePaste(FakeClipboard& source)
{
    const QString text = source.fetch(workspace.frontmost ? workspace.frontmost->process : unknownProcess);
    if (pasteResponse == PasteResponse::reject)
        return;
    pasted << text;
    if (!accessibility.element || !field().value)
        return;
    QString& value = *field().value;
    const QString selected = std::exchange(field().selectedText, std::nullopt).value_or("");
    field().hasSelection = false;
    const qsizetype start = value.lastIndexOf(selected);
    value.replace(start, selected.size(), text);
    if (field().textBeforeCaret)
        field().textBeforeCaret = text::suffix(value.first(start + text.size()), graphemesBeforeCaret);
}

void FakeDesktop::receive(KeyChord chord)
{
    const bool isPaste = chord.key == Qt::Key_V || chord.key == Qt::Key_Insert;
    if (isPaste && pasteResponse != PasteResponse::ignore)
        takePaste(chord.key == Qt::Key_V ? clipboard : primarySelection);
    else if (chord.key == Qt::Key_C && accessibility.element && field().selectedText)
        clipboard.copy(*field().selectedText, appProcess);
    else if (chord.key == Qt::Key_Z)
        ++undoCount;
}

} // namespace tavelin::test
