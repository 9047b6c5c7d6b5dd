#include "platform/linux/X11Keymap.h"

#include <algorithm>
#include <string_view>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace tavelin {

namespace {

constexpr KeySym realFn = 0x100811D0; // XF86Fn

// The first key of each modifier is the one that we press ourselves.
constexpr std::pair<KeySym, Modifiers> modifierKeys[] = {
    {XK_Shift_L, Modifier::shift},
    {XK_Shift_R, Modifier::shift},
    {XK_Control_L, Modifier::control},
    {XK_Control_R, Modifier::fn},
    {realFn, Modifier::fn},
    {XK_Alt_L, Modifier::option | Modifier::leftOption},
    {XK_Alt_R, Modifier::option | Modifier::rightOption},
    {XK_ISO_Level3_Shift, Modifier::option | Modifier::rightOption},
    {XK_Super_L, Modifier::command},
    {XK_Super_R, Modifier::command},
};

constexpr std::pair<Qt::Key, KeySym> namedKeys[] = {
    {Qt::Key_Escape, XK_Escape}, {Qt::Key_Tab, XK_Tab},        {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Return, XK_Return}, {Qt::Key_Enter, XK_KP_Enter}, {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Delete, XK_Delete}, {Qt::Key_Pause, XK_Pause},    {Qt::Key_Print, XK_Print},
    {Qt::Key_Home, XK_Home},     {Qt::Key_End, XK_End},        {Qt::Key_PageUp, XK_Prior},
    {Qt::Key_PageDown, XK_Next}, {Qt::Key_Left, XK_Left},      {Qt::Key_Right, XK_Right},
    {Qt::Key_Up, XK_Up},         {Qt::Key_Down, XK_Down},      {Qt::Key_Menu, XK_Menu},
};

std::optional<KeySym> symbolOf(Qt::Key key)
{
    if (key <= Qt::Key_ydiaeresis)
        return QChar::toLower(static_cast<char32_t>(key));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + (key - Qt::Key_F1);
    const auto named = std::ranges::find(namedKeys, key, &std::pair<Qt::Key, KeySym>::first);
    return named != std::end(namedKeys) ? std::optional(named->second) : std::nullopt;
}

std::optional<X11Keymap::Code> placeOnUsKeyboard(KeySym symbol)
{
    constexpr std::pair<std::size_t, std::string_view> rows[] = {
        {24, "qwertyuiop[]"}, {38, "asdfghjkl;'`"}, {51, "\\zxcvbnm,./"}};
    for (const auto& [firstCode, row] : rows) {
        if (const auto column = row.find(static_cast<char>(symbol)); symbol <= XK_asciitilde && column != row.npos)
            return static_cast<X11Keymap::Code>(firstCode + column);
    }
    return std::nullopt;
}

} // namespace

X11Keymap::X11Keymap(const X11Connection& connection)
{
    XkbDescPtr map = XkbGetMap(connection.display(), XkbAllClientInfoMask, XkbUseCoreKbd);
    if (!map)
        return;
    for (int code = map->min_key_code; code <= map->max_key_code; ++code) {
        Key& key = m_keys[code];
        key.state = map->map->modmap[code];
        for (int layout = 0; layout < std::min<int>(XkbKeyNumGroups(map, code), layoutCount); ++layout) {
            for (int level = 0; level < std::min<int>(XkbKeyGroupWidth(map, code, layout), shifted + 1); ++level)
                key.symbols[layout][level] = XkbKeySymEntry(map, code, level, layout);
        }
    }
    XkbFreeKeyboard(map, 0, True);
}

std::optional<X11Keymap::Code> X11Keymap::codeOf(Qt::Key key, std::size_t layout) const
{
    const std::optional<KeySym> symbol = symbolOf(key);
    if (!symbol)
        return std::nullopt;
    if (const std::optional<Code> code = find(*symbol, plain, layout))
        return code;
    return hasLatinLetters() ? find(*symbol, shifted, layout) : placeOnUsKeyboard(*symbol);
}

std::optional<X11Keymap::Code> X11Keymap::codeOf(Modifier modifier) const
{
    for (const auto& [symbol, modifiers] : modifierKeys) {
        if (const std::optional<Code> code = find(symbol); code && modifiers.testFlag(modifier))
            return code;
    }
    return std::nullopt;
}

bool X11Keymap::hasLatinLetters() const
{
    return find(XK_v).has_value();
}

Modifiers X11Keymap::modifiersOf(Code code) const
{
    for (const auto& [symbol, modifiers] : modifierKeys) {
        if (symbol == m_keys[code].symbols[0][plain])
            return modifiers;
    }
    return {};
}

bool X11Keymap::isEscape(Code code) const
{
    return m_keys[code].symbols[0][plain] == XK_Escape;
}

std::vector<unsigned> X11Keymap::statesOf(Modifiers modifiers) const
{
    const auto stateIf = [&](Modifier modifier, unsigned state) { return modifiers.testFlag(modifier) ? state : 0; };
    const unsigned withoutFn = stateIf(Modifier::shift, ShiftMask) | stateIf(Modifier::control, ControlMask)
        | stateIf(Modifier::option, stateOf(XK_Alt_L)) | stateIf(Modifier::command, stateOf(XK_Super_L));

    std::vector<unsigned> states;
    const unsigned numLock = stateOf(XK_Num_Lock);
    for (const unsigned locks : {0U, unsigned{LockMask}, numLock, LockMask | numLock}) {
        states.push_back(withoutFn | stateIf(Modifier::fn, ControlMask) | locks);
        // A real Fn key leaves no trace in the state.
        if (modifiers.testFlag(Modifier::fn) && find(realFn))
            states.push_back(withoutFn | locks);
    }
    return states;
}

std::optional<X11Keymap::Code> X11Keymap::find(Symbol symbol, Level level, std::size_t firstLayout) const
{
    for (std::size_t step = 0; step < layoutCount; ++step) {
        const std::size_t layout = (firstLayout + step) % layoutCount;
        const auto found =
            std::ranges::find(m_keys, symbol, [&](const Key& key) { return key.symbols[layout][level]; });
        if (found != m_keys.end())
            return static_cast<Code>(found - m_keys.begin());
    }
    return std::nullopt;
}

unsigned X11Keymap::stateOf(Symbol symbol) const
{
    const std::optional<Code> code = find(symbol);
    return code ? m_keys[*code].state : 0;
}

} // namespace tavelin
