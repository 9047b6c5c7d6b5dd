#include "platform/linux/AtSpiAccessibility.h"

#include "platform/linux/AtSpiElement.h"

#include <QGuiApplication>
#include <QScreen>

namespace tavelin {

namespace {

/// The session may have to start the bus first.
constexpr auto probeLimit = 2s;
/// Left for the worker to hand in what it has read by its deadline.
constexpr Seconds handInTime = 20ms;

// Qt scales each screen about its own top left corner.
QRect toLogical(const QRect& native)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QPoint origin = screen->geometry().topLeft();
        const qreal ratio = screen->devicePixelRatio();
        if (QRect(origin, screen->size() * ratio).contains(native.center()))
            return {origin + (native.topLeft() - origin) / ratio, native.size() / ratio};
    }
    return native;
}

} // namespace

AtSpiAccessibility::AtSpiAccessibility(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void AtSpiAccessibility::readFocusedElement(ProcessID process, const QString& windowTitle, Seconds limit,
                                            Callback<std::optional<FocusedElement>> completion)
{
    // The worker keeps to the deadline, except while it connects to a bus that is stuck; the timer covers that.
    const auto finish = [pending = std::make_shared<decltype(completion)>(std::move(completion))](
                            std::optional<FocusedElement> element) {
        if (element)
            element->selectionBounds = element->selectionBounds.transform(toLogical);
        notify(std::exchange(*pending, nullptr), std::move(element));
    };
    m_scheduler.after(limit, [finish] { finish(std::nullopt); }).detach();

    const QDeadlineTimer deadline(wholeMilliseconds(limit - handInTime), Qt::PreciseTimer);
    runInBackground(
        m_queue, m_scheduler, [this, process, windowTitle, deadline] { return read(process, windowTitle, deadline); },
        finish);
    if (!m_switchedOn)
        switchOn(nullptr);
}

std::optional<FocusedElement> AtSpiAccessibility::read(ProcessID process, const QString& windowTitle,
                                                       QDeadlineTimer deadline)
{
    if (process == unknownProcess || !m_bus.begin(deadline))
        return std::nullopt;
    return m_finder.find(process, windowTitle).and_then([this](const AtSpiNode& node) {
        return describeElement(m_bus, node);
    });
}

void AtSpiAccessibility::probe(Callback<bool> completion)
{
    runInBackground(
        m_queue, m_scheduler, [this] { return m_bus.begin(QDeadlineTimer(probeLimit)); },
        [completion = std::move(completion)](bool answers) { notify(completion, answers); });
}

void AtSpiAccessibility::switchOn(Callback<bool> completion)
{
    m_switchedOn = true;
    m_queue.post([this] {
        m_bus.begin(QDeadlineTimer(probeLimit));
        m_bus.switchOn();
    });
    probe(std::move(completion));
}

} // namespace tavelin
