#include "platform/linux/SecretServiceKeychain.h"

#include "base/Format.h"

#include <libsecret/secret.h>

#include <atomic>
#include <future>
#include <memory>

namespace tavelin {
namespace {

template <auto release>
struct Releaser {
    void operator()(auto* pointer) const { release(pointer); }
};

template <class T, auto release = g_object_unref>
using Owned = std::unique_ptr<T, Releaser<release>>;

void releaseItems(GList* items)
{
    g_list_free_full(items, g_object_unref);
}

/// Waits for libsecret's asynchronous calls on this thread, away from the main thread's event loop.
///
/// A call that takes too long is abandoned, and leaks, rather than cancelled. Cancelling dismisses the password prompt,
/// which crashes GNOME Keyring 42, and libsecret 0.20 never completes a call whose service died during a prompt.
class CallLoop {
public:
    CallLoop() { g_main_context_push_thread_default(m_context.get()); }

    ~CallLoop()
    {
        m_result.reset();
        while (!m_isAbandoned && g_main_context_iteration(m_context.get(), false)) {}
        g_main_context_pop_thread_default(m_context.get());
    }

    /// From any thread.
    void abandon()
    {
        m_isAbandoned = true;
        g_main_context_wakeup(m_context.get());
    }

    bool isAbandoned() const { return m_isAbandoned; }

    /// The result, valid until the next call, or null once abandoned.
    GAsyncResult* await(auto start, auto... arguments)
    {
        m_result.reset();
        if (!m_isAbandoned)
            start(arguments..., nullptr, &CallLoop::keepResult, this);
        while (!m_result && !m_isAbandoned)
            g_main_context_iteration(m_context.get(), true);
        return m_result.get();
    }

private:
    static void keepResult(GObject*, GAsyncResult* result, gpointer loop)
    {
        static_cast<CallLoop*>(loop)->m_result.reset(g_object_ref(result));
    }

    Owned<GMainContext, g_main_context_unref> m_context{g_main_context_new()};
    Owned<GAsyncResult> m_result;
    std::atomic<bool> m_isAbandoned = false;
};

/// One blocking operation on one item. Each connects anew, so a service that starts late or restarts is found.
class ItemAccess {
public:
    ItemAccess(const KeychainItem& item, CallLoop& loop)
        : m_label(format("Tavelin ({})", item.account).toUtf8())
        , m_loop(loop)
    {
        g_hash_table_insert(m_attributes.get(), g_strdup("service"), g_strdup(qUtf8Printable(item.service)));
        g_hash_table_insert(m_attributes.get(), g_strdup("account"), g_strdup(qUtf8Printable(item.account)));
    }

    ~ItemAccess() { g_clear_error(&m_error); }

    KeychainLookup read()
    {
        if (!findUnlocked())
            return failure();
        if (!m_items)
            return std::nullopt;
        if (!call(secret_item_load_secret, secret_item_load_secret_finish, firstItem()))
            return failure();
        const Owned<SecretValue, secret_value_unref> value(secret_item_get_secret(firstItem()));
        gsize size = 0;
        const char* bytes = secret_value_get(value.get(), &size);
        return QByteArray(bytes, static_cast<qsizetype>(size));
    }

    KeychainStatus write(const QByteArray& secret)
    {
        if (!findUnlocked())
            return failure();
        const Owned<SecretValue, secret_value_unref> value(
            secret_value_new(secret.data(), secret.size(), "text/plain"));
        // An existing item is changed where it is, which need not be the default collection.
        const bool isWritten = m_items
            ? call(secret_item_set_secret, secret_item_set_secret_finish, firstItem(), value.get())
            : call(secret_service_store, secret_service_store_finish, m_service.get(), nullptr, m_attributes.get(),
                   SECRET_COLLECTION_DEFAULT, m_label.data(), value.get());
        return isWritten ? KeychainStatus() : failure();
    }

    KeychainStatus remove()
    {
        if (!findUnlocked())
            return failure();
        for (GList* link = m_items.get(); link; link = link->next) {
            if (!call(secret_item_delete, secret_item_delete_finish, SECRET_ITEM(link->data)))
                return failure();
        }
        return {};
    }

private:
    template <class Result, class Object>
    Result call(auto start, Result (*finish)(Object*, GAsyncResult*, GError**), Object* object, auto... arguments)
    {
        GAsyncResult* result = m_loop.await(start, object, arguments...);
        return result ? finish(object, result, &m_error) : Result{};
    }

    /// libsecret's own look-up would report an item that stayed locked as absent.
    bool findUnlocked()
    {
        if (auto* opened = m_loop.await(secret_service_open, SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION))
            m_service.reset(secret_service_open_finish(opened, &m_error));
        if (!m_service)
            return false;
        const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK);
        m_items.reset(call(secret_service_search, secret_service_search_finish, m_service.get(), nullptr,
                           m_attributes.get(), flags));
        return !m_error && !m_loop.isAbandoned() && (!m_items || !secret_item_get_locked(firstItem()));
    }

    SecretItem* firstItem() const { return SECRET_ITEM(m_items->data); }

    std::unexpected<QString> failure() const
    {
        if (m_loop.isAbandoned())
            return std::unexpected<QString>("the keyring did not answer in time");
        // A dismissed password prompt fails without an error.
        return std::unexpected<QString>(m_error ? m_error->message : "the keyring is locked");
    }

    QByteArray m_label;
    CallLoop& m_loop;
    Owned<GHashTable, g_hash_table_unref> m_attributes{g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)};
    Owned<SecretService> m_service;
    Owned<GList, releaseItems> m_items;
    GError* m_error = nullptr;
};

} // namespace

SecretServiceKeychain::SecretServiceKeychain(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

SecretServiceKeychain::~SecretServiceKeychain()
{
    // A session refreshed just before quitting is the only one that the backend still accepts.
    constexpr auto grace = 1s;
    std::promise<void> drained;
    const std::future<void> whenDrained = drained.get_future();
    m_worker.post([drained = std::move(drained)]() mutable { drained.set_value(); });
    whenDrained.wait_for(grace);
    m_closing.request_stop();
}

template <class Result, class Work>
void SecretServiceKeychain::perform(const KeychainItem& item, Work work, Callback<Result> completion)
{
    std::stop_source overdue;
    Cancellable deadline = m_scheduler.after(patience, [overdue]() mutable { overdue.request_stop(); });
    const auto blockingWork = [item, work, overdue = overdue.get_token(), closing = m_closing.get_token()] {
        CallLoop loop;
        const auto abandon = [&] { loop.abandon(); };
        const std::stop_callback whenOverdue(overdue, abandon);
        const std::stop_callback whenClosing(closing, abandon);
        ItemAccess access(item, loop);
        return work(access);
    };
    auto finish = [completion = std::move(completion), deadline = std::move(deadline)](Result result) mutable {
        deadline.cancel();
        notify(completion, std::move(result));
    };
    runInBackground(m_worker, m_scheduler, blockingWork, m_lifetime.guard(std::move(finish)));
}

void SecretServiceKeychain::read(const KeychainItem& item, Callback<KeychainLookup> completion)
{
    const auto work = [](ItemAccess& access) { return access.read(); };
    perform(item, work, std::move(completion));
}

void SecretServiceKeychain::write(const KeychainItem& item, const QByteArray& secret,
                                  Callback<KeychainStatus> completion)
{
    const auto work = [secret](ItemAccess& access) { return access.write(secret); };
    perform(item, work, std::move(completion));
}

void SecretServiceKeychain::remove(const KeychainItem& item, Callback<KeychainStatus> completion)
{
    const auto work = [](ItemAccess& access) { return access.remove(); };
    perform(item, work, std::move(completion));
}

} // namespace tavelin
