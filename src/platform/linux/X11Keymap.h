// The keyboard layouts as they are at one moment: which key bears which letter, and which keys are modifiers.
#pragma once

#include "platform/Keyboard.h"
#include "platform/linux/X11Connection.h"

#include <array>

namespace tavelin {

class X11Keymap {
public:
    using Code = unsigned char;
    static constexpr std::size_t codeCount = 256;

    X11Keymap() = default;
    explicit X11Keymap(const X11Connection& connection);

    /// Looks in the given layout first. When none has Latin letters, gives the key at that place of a US keyboard.
    std::optional<Code> codeOf(Qt::Key key, std::size_t layout = 0) const;
    std::optional<Code> codeOf(Modifier modifier) const;
    bool hasLatinLetters() const;

    /// What the key contributes while it is held; nothing for an ordinary key.
    Modifiers modifiersOf(Code code) const;
    bool isEscape(Code code) const;

    /// The server's modifier states that the chord can arrive with, whichever locks are on.
    std::vector<unsigned> statesOf(Modifiers modifiers) const;

private:
    using Symbol = unsigned long;
    static constexpr std::size_t layoutCount = 4;
    enum Level { plain, shifted };

    struct Key {
        std::array<std::array<Symbol, 2>, layoutCount> symbols{};
        unsigned state = 0;
    };

    std::optional<Code> find(Symbol symbol, Level level = plain, std::size_t firstLayout = 0) const;
    unsigned stateOf(Symbol symbol) const;

    std::array<Key, codeCount> m_keys{};
};

} // namespace tavelin
