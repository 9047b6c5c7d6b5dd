// Values that views follow. A binding runs once, remembers which observed values it read, and runs again after
// one of them changes:
//
//     observe(label, [=, &model] { label->setText(model.title()); });
//
// Re-runs are queued and coalesced, so a handler that changes ten values causes one update, and never loses its
// own widget in the middle of the call. Main thread only.
#pragma once

#include <QObject>

#include <concepts>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavelin {

class Binding;

/// Something bindings can depend on. `Observed` is the usual form; use this for a value that is kept elsewhere.
class ChangeSource {
public:
    ChangeSource() = default;
    ChangeSource(const ChangeSource&) = delete;
    ChangeSource& operator=(const ChangeSource&) = delete;
    ~ChangeSource();

    /// Makes the running binding, if any, depend on this.
    void noteRead() const;
    void noteChange();

private:
    friend class Binding;
    mutable std::vector<Binding*> m_readers;
};

/// When an assignment tells the dependants. `always` is for the rare refresh whose dependants are to hear of every
/// attempt, though it may have changed nothing.
enum class Notify { onChange, always };

template <class T>
class Observed {
public:
    Observed() = default;
    explicit(false) Observed(T initial)
        : m_value(std::move(initial))
    {
    }

    const T& operator()() const
    {
        m_source.noteRead();
        return m_value;
    }

    /// Notifies only on change, unless told otherwise. A value that cannot be compared always counts as changed.
    void set(T value, Notify when = Notify::onChange)
    {
        if constexpr (std::equality_comparable<T>) {
            if (when == Notify::onChange && m_value == value)
                return;
        }
        m_value = std::move(value);
        m_source.noteChange();
    }

    /// Edits a copy, then sets it.
    void update(std::invocable<T&> auto edit, Notify when = Notify::onChange)
    {
        T edited = m_value;
        edit(edited);
        set(std::move(edited), when);
    }

private:
    T m_value{};
    ChangeSource m_source;
};

/// Runs the effect now, and again whenever something it read has changed, for as long as the owner lives.
void observe(QObject* owner, std::function<void()> effect);

/// Runs the function without making the running binding depend on what it reads.
void untracked(const std::function<void()>& function);

/// Calls `react(value)` whenever `read()` gives a different value than before, but not at the start.
template <class Read, class React>
void onChange(QObject* owner, Read read, React react)
{
    using Value = std::remove_cvref_t<std::invoke_result_t<Read&>>;
    observe(owner, [read, react, last = std::optional<Value>()]() mutable {
        const Value value = read();
        const bool changed = last && *last != value;
        last.emplace(value);
        if (changed)
            untracked([&] { react(value); });
    });
}

} // namespace tavelin
