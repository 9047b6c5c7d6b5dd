/*
 * Links sources and bindings in both directions: a binding lists the sources it read, and each
 * source lists its readers. While an effect runs, runningBinding names its binding, so noteRead
 * knows whom to register. noteChange makes the readers post themselves an event, and the event
 * loop then calls run again. Whichever side is destroyed first removes itself from the other's
 * list, so neither is left with a dangling pointer.
 */
#include "base/Observed.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>
#include <memory>

namespace tavelin {
namespace {

// Guarded, because an effect may destroy its own owner and read on.
thread_local QPointer<Binding> runningBinding;

} // namespace

class Binding final : public QObject {
public:
    Binding(QObject* owner, std::function<void()> effect)
        : QObject(owner)
        , m_effect(std::make_shared<std::function<void()>>(std::move(effect)))
    {
    }

    ~Binding() override { forgetSources(); }

    void run()
    {
        // Cleared before the effect runs, so that a change made by the effect to something it has
        // read queues another run.
        m_stale = false;
        // Sources are gathered afresh on each run; one that was read only in a branch no longer
        // taken stops causing runs.
        forgetSources();
        const QScopedValueRollback<QPointer<Binding>> running(runningBinding, this);
        // This copy keeps the closure alive if the effect destroys the owner and with it this
        // binding. No member may be touched after the call.
        const auto effect = m_effect;
        (*effect)();
    }

    void dependOn(const ChangeSource& source)
    {
        if (std::ranges::find(m_sources, &source) != m_sources.end())
            return;
        m_sources.push_back(&source);
        source.m_readers.push_back(this);
    }

    void sourceDestroyed(const ChangeSource& source) { std::erase(m_sources, &source); }

    void invalidate()
    {
        if (!std::exchange(m_stale, true))
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }

protected:
    void customEvent(QEvent*) override { run(); }

private:
    void forgetSources()
    {
        for (const ChangeSource* source : std::exchange(m_sources, {}))
            std::erase(source->m_readers, this);
    }

    std::shared_ptr<std::function<void()>> m_effect;
    std::vector<const ChangeSource*> m_sources;
    bool m_stale = false;
};

ChangeSource::~ChangeSource()
{
    for (Binding* reader : m_readers)
        reader->sourceDestroyed(*this);
}

void ChangeSource::noteRead() const
{
    if (runningBinding)
        runningBinding->dependOn(*this);
}

void ChangeSource::noteChange()
{
    // Iterating is sound because invalidate only posts an event; running effects here would alter
    // m_readers during the loop.
    for (Binding* reader : m_readers)
        reader->invalidate();
}

void observe(QObject* owner, std::function<void()> effect)
{
    (new Binding(owner, std::move(effect)))->run();
}

void untracked(const std::function<void()>& function)
{
    const QScopedValueRollback<QPointer<Binding>> paused(runningBinding, nullptr);
    function();
}

} // namespace tavelin
