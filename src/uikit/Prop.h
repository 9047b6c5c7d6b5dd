// The three ways in which a view holds a value: it follows one, it follows and writes one, or it keeps its own.
#pragma once

#include "base/Callback.h"
#include "base/Observed.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

namespace tavelin {

/// A property of a view: a constant, an `Observed` that outlives the view, or a closure that reads observed values.
template <class T>
class Prop {
public:
    Prop() = default;

    explicit(false) Prop(T value)
        : m_value(std::move(value))
    {
    }

    template <class Value>
        requires(!std::invocable<Value> && std::convertible_to<Value, T>)
    explicit(false) Prop(Value value)
        : m_value(std::move(value))
    {
    }

    template <class Read>
        requires(
            !std::is_base_of_v<Prop, Read> && std::is_invocable_r_v<T, const Read&> && std::copy_constructible<Read>)
    explicit(false) Prop(Read read)
        : m_read(std::move(read))
    {
    }

    explicit(false) Prop(const Observed<T>& observed)
        : m_read([&observed] { return observed(); })
    {
    }

    T operator()() const { return m_read ? m_read() : m_value; }

    /// Applies the value now, and again after each change for as long as the owner lives.
    void bind(QObject* owner, Callback<const T&> apply) const
    {
        if (!m_read)
            return apply(m_value);
        observe(owner, [read = m_read, apply = std::move(apply)] {
            const T value = read();
            untracked([&] { apply(value); });
        });
    }

private:
    T m_value{};
    std::function<T()> m_read;
};

/// A view's own observed value, such as a draft or a hover flag. Copies share it, so closures capture it by value.
template <class T>
class ViewState {
public:
    explicit ViewState(T initial = {})
        : m_value(std::make_shared<Observed<T>>(std::move(initial)))
    {
    }

    const T& operator()() const { return (*m_value)(); }
    void set(T value) const { m_value->set(std::move(value)); }

private:
    std::shared_ptr<Observed<T>> m_value;
};

/// A value that a control shows and edits, but that belongs to someone else.
template <class T>
struct Bound {
    Bound(Prop<T> read, Callback<const T&> write)
        : get(std::move(read))
        , set(std::move(write))
    {
    }

    explicit(false) Bound(Observed<T>& observed)
        : Bound(observed, [&observed](const T& value) { observed.set(value); })
    {
    }

    explicit(false) Bound(ViewState<T> state)
        : Bound(state, [state](const T& value) { state.set(value); })
    {
    }

    Prop<T> get;
    Callback<const T&> set;
};

} // namespace tavelin
