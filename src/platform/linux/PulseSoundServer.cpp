/*
 * Offers inputs, recording, playback and output volumes over one `PulseConnection`. Server
 * callbacks run on the connection's thread with its lock held, and share `m_owedVolumes` and
 * `m_playbacks` with the public methods, which take that lock. The list of inputs crosses over
 * differently: it is gathered in `m_listing` and then posted to the scheduler, where `m_inputs`
 * and `m_isReady` are set. Each new connection subscribes to changes, sends the volumes still owed
 * and lists the inputs.
 */
#include "platform/linux/PulseSoundServer.h"

#include "base/Numbers.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace tavelin {
namespace {

/// The words that stored recordings use for the buses; any other bus keeps its name.
QString transportTypeText(const QString& bus)
{
    if (bus == "pci" || bus == "isa")
        return "bltn";
    return bus == "bluetooth" ? "blue" : bus;
}

SoundInput describe(const pa_source_info& source, const QString& defaultID)
{
    // A property that the device lacks is null, which becomes an empty string.
    const auto property = [&](const char* key) { return QString(pa_proplist_gets(source.proplist, key)); };
    // The vendor and product join as in "046d:0825"; without a product the whole identifier stays
    // empty, so no half of one is stored.
    const QString productID = property(PA_PROP_DEVICE_PRODUCT_ID);
    return {
        .id = source.name,
        .name = source.description ? source.description : source.name,
        .modelID = property(PA_PROP_DEVICE_PRODUCT_NAME),
        .modelUID = productID.isEmpty() ? QString() : property(PA_PROP_DEVICE_VENDOR_ID) + ":" + productID,
        .manufacturer = property(PA_PROP_DEVICE_VENDOR_NAME),
        .transportType = transportTypeText(property(PA_PROP_DEVICE_BUS)),
        .sampleRate = static_cast<int>(source.sample_spec.rate),
        .channelCount = source.sample_spec.channels,
        .isDefault = defaultID == source.name,
    };
}

OutputVolume volumeOf(const pa_sink_info& sink)
{
    OutputVolume volume{sink.name};
    // `PA_VOLUME_NORM`, 65536, is full volume and becomes 1.0, so 32768 becomes 0.5. An amplified
    // channel lies above 1.
    for (const pa_volume_t channel : std::span(sink.volume.values, sink.volume.channels))
        volume.channels.push_back(static_cast<double>(channel) / PA_VOLUME_NORM);
    return volume;
}

pa_operation* sendVolume(pa_context* context, const OutputVolume& volume, pa_context_success_cb_t onAnswer = nullptr,
                         void* argument = nullptr)
{
    pa_cvolume levels{};
    // Channels beyond the library's fixed array are left out. With no channels at all the library
    // refuses the request, and the operation is null.
    levels.channels = static_cast<std::uint8_t>(std::min<std::size_t>(volume.channels.size(), PA_CHANNELS_MAX));
    for (std::size_t index = 0; index < levels.channels; ++index)
        levels.values[index] = clampedCast<pa_volume_t>(std::round(volume.channels[index] * PA_VOLUME_NORM));
    const QByteArray sink = volume.outputID.toUtf8();
    return pa_context_set_sink_volume_by_name(context, sink.constData(), &levels, onAnswer, argument);
}

} // namespace

// A loss or a failed attempt publishes an empty list. That also counts as an answer, so tasks
// waiting for readiness are released when there is no server.
PulseSoundServer::PulseSoundServer(Scheduler& scheduler)
    : m_scheduler(scheduler)
    , m_connection([this](pa_context* context) { handleConnected(context); }, [this] { publishInputs({}); })
{
}

PulseSoundServer::~PulseSoundServer()
{
    // Playbacks are closed under the lock, as their streams belong to the connection. The lock
    // ends with this body, before the members are destroyed: the connection could not stop its
    // loop while it was held.
    const std::scoped_lock lock(m_connection);
    m_playbacks.clear();
}

void PulseSoundServer::whenReady(Task task)
{
    // Even when ready, the task is posted and not run inside this call.
    if (m_isReady)
        m_scheduler.post(std::move(task));
    else
        m_waitingForReady.push_back(std::move(task));
}

std::expected<Cancellable, SoundError> PulseSoundServer::record(RecordingRequest request)
{
    // The end of a recording may be reported on the connection's thread, so it is posted to the
    // scheduler before the caller hears of it. The guard ties that report to `lifetime`, which the
    // returned handle owns.
    auto lifetime = std::make_unique<Lifetime>();
    const auto onEnded =
        lifetime->guard([callback = std::move(request.onEnded)](const SoundError& error) { notify(callback, error); });
    request.onEnded = [this, onEnded](const SoundError& error) { m_scheduler.post(std::bind_front(onEnded, error)); };

    const std::scoped_lock lock(m_connection);
    auto opened = PulseRecording::open(m_connection.context(), std::move(request));
    if (!opened)
        return std::unexpected(opened.error());
    return Cancellable([this, recording = std::move(*opened), lifetime = std::move(lifetime)]() mutable {
        // Revoking comes first, so an end that is already queued does not reach a caller who has
        // cancelled.
        lifetime->revoke();
        const std::scoped_lock closingLock(m_connection);
        // Closing the recording here keeps it under the lock; left to the destruction of the
        // lambda, it would happen after the lock was released.
        recording.reset();
    });
}

Cancellable PulseSoundServer::play(Sound sound)
{
    const std::scoped_lock lock(m_connection);
    // Numbers are not reused, so `remove` can be called both by the playback and by the handle:
    // the second call finds nothing to erase, and an old handle cannot touch a newer playback.
    const quint64 number = ++m_playbacksMade;
    const auto remove = [this, number] { m_playbacks.erase(number); };
    // The lock is still held from opening the stream, so the connection's thread cannot call
    // `remove` before the playback is stored.
    if (auto playback = PulsePlayback::open(m_connection.context(), std::move(sound), remove))
        m_playbacks.emplace(number, std::move(playback));
    return Cancellable([this, remove] {
        const std::scoped_lock closingLock(m_connection);
        remove();
    });
}

std::optional<OutputVolume> PulseSoundServer::defaultOutputVolume()
{
    std::optional<OutputVolume> volume;
    // The answer comes as one call with the sink and another with null, which must not overwrite
    // the result. It stays empty when there is no connection or no answer before the deadline.
    m_connection.perform([&](pa_context* context) {
        return pa_context_get_sink_info_by_name(
            context, "@DEFAULT_SINK@",
            [](pa_context*, const pa_sink_info* sink, int, void* result) {
                if (sink)
                    *static_cast<std::optional<OutputVolume>*>(result) = volumeOf(*sink);
            },
            &volume);
    });
    return volume;
}

void PulseSoundServer::setOutputVolume(const OutputVolume& volume)
{
    {
        const std::scoped_lock lock(m_connection);
        // The volume is noted as owed before it is sent, so it survives a missing connection, a
        // refusal or a missed deadline. A newer volume for the same output replaces the older one.
        // The lock is released again before `perform`, which could not get its answer otherwise.
        m_owedVolumes[volume.outputID] = volume;
    }
    bool isTaken = false;
    const auto noteAnswer = [](pa_context*, int success, void* result) { *static_cast<bool*>(result) = success != 0; };
    m_connection.perform([&](pa_context* context) { return sendVolume(context, volume, noteAnswer, &isTaken); });

    const std::scoped_lock lock(m_connection);
    // Only a confirmed success settles the debt; otherwise `sendOwedVolumes` tries again on the
    // next connection or when an output appears.
    if (isTaken)
        m_owedVolumes.erase(volume.outputID);
}

void PulseSoundServer::handleConnected(pa_context* context)
{
    pa_context_set_subscribe_callback(
        context,
        [](pa_context* changed, pa_subscription_event_type_t event, std::uint32_t, void* self) {
            auto& server = *static_cast<PulseSoundServer*>(self);
            // The facility and the type share one number and are masked apart. Both `SINK` and
            // `NEW` are zero, so they can be compared but not tested as bits. Changes to sources
            // or to the server, such as another default, list the inputs again; of the sinks only
            // a new one matters.
            if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK)
                server.listInputs(changed);
            else if ((event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_NEW)
                server.sendOwedVolumes(changed);
        },
        this);
    const auto events = static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE
                                                            | PA_SUBSCRIPTION_MASK_SERVER);
    // Subscribing goes out before the listing, so a change that comes during the listing leads to
    // another one.
    detachOperation(pa_context_subscribe(context, events, nullptr, nullptr));
    sendOwedVolumes(context);
    listInputs(context);
}

/// The server remembers a lowered volume over its own restart, and while the output is away, as that of a headset is
/// when its microphone opens. Having missed its restoring, the output would come back mute.
void PulseSoundServer::sendOwedVolumes(pa_context* context)
{
    const auto settle = [](pa_context* answering, const pa_sink_info* sink, int, void* self) {
        if (!sink)
            return;
        // Extracting removes the entry as the volume is sent, so it goes out once. Outputs that
        // are not in the list keep their entry until they appear.
        if (const auto owed = static_cast<PulseSoundServer*>(self)->m_owedVolumes.extract(sink->name))
            detachOperation(sendVolume(answering, owed.mapped()));
    };
    if (!m_owedVolumes.empty())
        detachOperation(pa_context_get_sink_info_list(context, settle, this));
}

/// The server answers in order, so the default is known before the list comes, and two listings never mix.
void PulseSoundServer::listInputs(pa_context* context)
{
    const auto noteDefault = [](pa_context*, const pa_server_info* info, void* self) {
        static_cast<PulseSoundServer*>(self)->m_defaultInputID = info ? info->default_source_name : "";
    };
    const auto noteSource = [](pa_context*, const pa_source_info* source, int, void* self) {
        auto& server = *static_cast<PulseSoundServer*>(self);
        // A null source ends the list. The exchange hands over what was gathered and leaves
        // `m_listing` empty for the next round.
        if (!source)
            server.publishInputs(std::exchange(server.m_listing, {}));
        else if (source->monitor_of_sink == PA_INVALID_INDEX)
            server.m_listing.push_back(describe(*source, server.m_defaultInputID));
    };
    detachOperation(pa_context_get_server_info(context, noteDefault, this));
    detachOperation(pa_context_get_source_info_list(context, noteSource, this));
}

void PulseSoundServer::publishInputs(std::vector<SoundInput> inputs)
{
    // This is called on the connection's thread, so the state is changed in a task on the
    // scheduler. The inputs are set before the waiting tasks are posted, so those find the list
    // filled in.
    m_scheduler.post(m_lifetime.guard([this, inputs = std::move(inputs)] {
        m_inputs.set(inputs);
        m_isReady = true;
        // Emptying the queue first means that later listings do not post the same tasks again.
        for (Task& task : std::exchange(m_waitingForReady, {}))
            m_scheduler.post(std::move(task));
    }));
}

} // namespace tavelin
