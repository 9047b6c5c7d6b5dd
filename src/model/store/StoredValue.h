// One JSON value in the user defaults. It is decoded again only when its bytes have changed, and bytes that cannot be
// decoded are set aside rather than overwritten.
#pragma once

#include "base/Callback.h"
#include "base/Json.h"
#include "model/store/SetAside.h"
#include "platform/UserDefaults.h"

namespace tavelin {

template <class T>
class StoredValue {
public:
    /// `tidy` is applied to whatever is decoded or saved, so that memory and disk agree.
    StoredValue(UserDefaults& defaults, QString key, T fallback = {}, Callback<T&> tidy = {})
        : m_defaults(defaults)
        , m_key(std::move(key))
        , m_fallback(std::move(fallback))
        , m_tidy(std::move(tidy))
    {
    }

    /// Nothing when absent or unreadable. The reference holds until the next change.
    const std::optional<T>& stored() const
    {
        std::optional<QByteArray> bytes = m_defaults.data(m_key);
        if (bytes != m_bytes) {
            m_value = bytes ? decoded(*bytes) : std::nullopt;
            m_bytes = std::move(bytes);
        }
        return m_value;
    }

    const T& get() const
    {
        const std::optional<T>& value = stored();
        return value ? *value : m_fallback;
    }

    bool save(T value) { return save(std::move(value), json::encode<T>); }

    bool save(T value, std::invocable<const T&> auto&& encode)
    {
        if (!stored() && m_defaults.contains(m_key) && !setAside(m_defaults, m_key))
            return false;
        notify(m_tidy, value);
        const QByteArray bytes = encode(value);
        if (!m_defaults.setData(m_key, bytes))
            return false;
        m_bytes = bytes;
        m_value = std::move(value);
        return true;
    }

    /// Leaves nothing behind, not even what was set aside.
    bool erase() { return m_defaults.remove(m_key) && removeSetAside(m_defaults, m_key); }

private:
    std::optional<T> decoded(const QByteArray& bytes) const
    {
        json::Decoded<T> value = json::decode<T>(bytes);
        if (!value)
            return std::nullopt;
        notify(m_tidy, *value);
        return std::move(*value);
    }

    UserDefaults& m_defaults;
    QString m_key;
    T m_fallback;
    Callback<T&> m_tidy;
    mutable std::optional<QByteArray> m_bytes;
    mutable std::optional<T> m_value;
};

} // namespace tavelin
