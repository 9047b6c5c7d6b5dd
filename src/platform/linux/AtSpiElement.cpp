#include "platform/linux/AtSpiElement.h"

#include "base/Text.h"
#include "platform/linux/AtSpiVocabulary.h"

namespace tavelin {

namespace {

/// Stands in a text for each child object, such as a paragraph or a link.
constexpr QChar embeddedObject = QChar::ObjectReplacementCharacter;

std::optional<AtSpiRole> roleOf(const AtSpiBus& bus, const AtSpiNode& node)
{
    return bus.call(node, "Accessible", "GetRole").number().transform([](int role) { return AtSpiRole{role}; });
}

const char* roleName(AtSpiRole role, AtSpiStates states)
{
    using enum AtSpiRole;
    const bool editable = states.has(AtSpiStates::editable);
    switch (role) {
    case passwordText: return secureTextFieldRole;
    case text:
    case entry: return states.has(AtSpiStates::multiLine) ? "AXTextArea" : "AXTextField";
    case spinButton: return "AXTextField";
    case terminal:
    case documentText: return "AXTextArea";
    case comboBox: return "AXComboBox";
    case documentFrame:
    case documentWeb: return editable ? "AXTextArea" : "AXWebArea";
    case filler:
    case panel:
    case paragraph:
    case section: return editable ? "AXTextArea" : "AXGroup";
    case label: return "AXStaticText";
    case image: return "AXImage";
    case link: return "AXLink";
    case pushButton:
    case toggleButton: return "AXButton";
    case checkBox: return "AXCheckBox";
    case radioButton: return "AXRadioButton";
    case slider: return "AXSlider";
    case list:
    case listBox: return "AXList";
    case listItem: return "AXRow";
    case table: return "AXTable";
    case tableCell: return "AXCell";
    case tree:
    case treeTable: return "AXOutline";
    case pageTabList: return "AXTabGroup";
    case scrollPane: return "AXScrollArea";
    case menu: return "AXMenu";
    case menuBar: return "AXMenuBar";
    case menuItem: return "AXMenuItem";
    case dialog:
    case frame: return "AXWindow";
    case application: return "AXApplication";
    }
    return "AXUnknown";
}

// The nearest page with a host: the frame of a rich-text editor has no address of its own.
void readDocument(const AtSpiBus& bus, const AtSpiNode& start, FocusedElement& element)
{
    for (std::optional node = start; node;) {
        const AtSpiReply parent = bus.property(*node, "Accessible", "Parent");
        const std::optional<AtSpiRole> role = roleOf(bus, *node);
        if (!role || role == AtSpiRole::frame || role == AtSpiRole::application)
            return;
        if (role == AtSpiRole::documentWeb) {
            const auto attribute = [&](const char* name) {
                return text::nonBlank(bus.call(*node, "Document", "GetAttributeValue", {name}).text());
            };
            element.documentTitle = text::nonBlank(bus.property(*node, "Accessible", "Name").text());
            element.documentURL = attribute("URI").or_else([&] { return attribute("DocURL"); });
            if (element.documentURL && element.documentURL->startsWith("http"))
                return;
        }
        node = parent.node();
    }
}

std::optional<QString> ownText(const AtSpiBus& bus, const AtSpiNode& node)
{
    return bus.property(node, "Text", "CharacterCount").number().and_then([&](int count) {
        return bus.call(node, "Text", "GetText", {0, count}).text();
    });
}

/// With the text of each embedded object in its place, a block on a line of its own.
std::optional<QString> wholeText(const AtSpiBus& bus, const AtSpiNode& node)
{
    const std::optional<QString> own = ownText(bus, node);
    if (!own)
        return std::nullopt;
    const QStringList pieces = own->split(embeddedObject);
    QString whole = pieces.first();
    for (int index = 0; index + 1 < pieces.size(); ++index) {
        const auto child = bus.call(node, "Hypertext", "GetLink", {index}).node().and_then([&](const AtSpiNode& link) {
            return bus.call(link, "Hyperlink", "GetObject", {0}).node();
        });
        const std::optional<AtSpiRole> role = child ? roleOf(bus, *child) : std::nullopt;
        if (role && role != AtSpiRole::passwordText) {
            if (role != AtSpiRole::link && !whole.isEmpty() && !whole.endsWith('\n'))
                whole += '\n';
            whole += wholeText(bus, *child).value_or("");
        }
        whole += pieces[index + 1];
    }
    // A part of the text would pass for an edit.
    return pieces.size() > 1 && bus.deadline().hasExpired() ? std::nullopt : std::optional(whole);
}

/// Gives where the selection starts, if there is one.
std::optional<int> readSelection(const AtSpiBus& bus, const AtSpiNode& node, FocusedElement& element)
{
    if (bus.call(node, "Text", "GetNSelections").number().value_or(0) < 1)
        return std::nullopt;
    const QVariantList range = bus.call(node, "Text", "GetSelection", {0}).values();
    const auto [start, end] = std::minmax({range.value(0).toInt(), range.value(1).toInt()});
    if (start == end)
        return std::nullopt;
    element.hasSelection = true;

    // The offsets do not say how much of an embedded object is selected.
    const std::optional<QString> selected = bus.call(node, "Text", "GetText", {start, end}).text();
    if (selected && !selected->contains(embeddedObject))
        element.selectedText = selected;

    constexpr uint onScreen = 0;
    const QVariantList box = bus.call(node, "Text", "GetRangeExtents", {start, end, onScreen}).values();
    if (box.size() == 4)
        element.selectionBounds = QRect(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
    return start;
}

/// Enough characters for the last graphemes before the caret, with the marks that they may carry.
constexpr int charactersBeforeCaret = 8 * graphemesBeforeCaret;

// Read when the paste starts: the caret has moved since the field's whole text was read for the recording.
void readBeforeCaret(const AtSpiBus& bus, const AtSpiNode& node, std::optional<int> selectionStart,
                     FocusedElement& element)
{
    const std::optional<int> caret =
        selectionStart ? selectionStart : bus.property(node, "Text", "CaretOffset").number();
    if (!caret || *caret < 0)
        return;
    const std::optional<QString> before =
        bus.call(node, "Text", "GetText", {std::max(0, *caret - charactersBeforeCaret), *caret}).text();
    element.textBeforeCaret =
        before.transform([](const QString& text) { return text::suffix(text, graphemesBeforeCaret); });
}

} // namespace

std::optional<FocusedElement> describeElement(const AtSpiBus& bus, const AtSpiNode& node)
{
    const AtSpiReply stateReply = bus.call(node, "Accessible", "GetState");
    const AtSpiReply name = bus.property(node, "Accessible", "Name");
    const AtSpiReply description = bus.property(node, "Accessible", "Description");
    const std::optional<AtSpiRole> role = roleOf(bus, node);
    if (!role)
        return std::nullopt;

    const AtSpiStates states{stateReply.stateBits()};
    const bool isTerminal = role == AtSpiRole::terminal;
    FocusedElement element{
        .role = roleName(*role, states),
        .title = text::nonBlank(name.text()).or_else([&] { return text::nonBlank(description.text()); }),
        .editable = states.has(AtSpiStates::editable) || isTerminal,
        .isTerminal = isTerminal,
    };
    // Before the text, so that a deadline can never leave us with the text but without the site that forbids it.
    readDocument(bus, node, element);
    if (role == AtSpiRole::passwordText)
        return element;

    readBeforeCaret(bus, node, readSelection(bus, node, element), element);
    const bool isContainer = element.role == "AXWebArea" || element.role == "AXGroup";
    if (!isContainer)
        element.value = wholeText(bus, node);
    return element;
}

} // namespace tavelin
