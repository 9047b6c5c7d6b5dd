// The numbers of AT-SPI's states and roles, as far as we use them.
#pragma once

#include <QtGlobal>

namespace tavelin {

struct AtSpiStates {
    enum State { active = 1, editable = 7, focused = 12, multiLine = 17, showing = 25, managesDescendants = 31 };

    quint64 bits = 0;

    constexpr bool has(State state) const { return (bits >> state) & 1; }
};

enum class AtSpiRole {
    checkBox = 7,
    comboBox = 11,
    dialog = 16,
    filler = 20,
    frame = 23,
    image = 27,
    label = 29,
    list = 31,
    listItem = 32,
    menu = 33,
    menuBar = 34,
    menuItem = 35,
    pageTabList = 38,
    panel = 39,
    passwordText = 40,
    pushButton = 43,
    radioButton = 44,
    scrollPane = 49,
    slider = 51,
    spinButton = 52,
    table = 55,
    tableCell = 56,
    terminal = 60,
    text = 61,
    toggleButton = 62,
    tree = 65,
    treeTable = 66,
    paragraph = 73,
    application = 75,
    entry = 79,
    documentFrame = 82,
    section = 85,
    link = 88,
    documentText = 94,
    documentWeb = 95,
    listBox = 98,
};

} // namespace tavelin
