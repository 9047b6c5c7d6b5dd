// The private desktop's real sound server, and a capture that keeps what it hears.
#pragma once

#include "audio/AudioCapture.h"
#include "base/EventLoopScheduler.h"
#include "platform/linux/PulseSoundServer.h"
#include "support/audio/Speech.h"
#include "support/common/Programs.h"
#include "support/common/Testing.h"

#include <mutex>

namespace tavelin::test {

// Connects each test to the running sound server and gathers captured samples in one buffer. The
// handler from keepSamples() appends to it while heard() hands out copies, both under the mutex.
// The buffer is declared before the capture and so outlives it, and the capture is destroyed
// before the server that it was built on.
class SoundFixture : public testing::Test {
    std::mutex m_mutex;
    std::vector<float> m_heard;

protected:
    EventLoopScheduler eventLoop;
    PulseSoundServer server{eventLoop};
    AudioCapture capture{server};

    void SetUp() override
    {
        bool isReady = false;
        server.whenReady([&] { isReady = true; });
        ASSERT_TRUE(waitUntil([&] { return isReady; }));
    }

    static QString pactl(const QString& command)
    {
        return QString::fromUtf8(runProgram("pactl", command.split(' '))).trimmed();
    }

    AudioCapture::SampleHandler keepSamples()
    {
        const std::scoped_lock lock(m_mutex);
        // Emptied as the handler is made, so the samples of an earlier recording cannot count for
        // the next one.
        m_heard.clear();
        return [this](std::span<const float> samples) {
            const std::scoped_lock appendLock(m_mutex);
            m_heard.insert(m_heard.end(), samples.begin(), samples.end());
        };
    }

    std::vector<float> heard()
    {
        const std::scoped_lock lock(m_mutex);
        return m_heard;
    }

    /// Waits for a further fifth of a second to come in.
    [[nodiscard]] bool hearsMore()
    {
        // The goal is relative to what has already come in, so older samples cannot meet it.
        const std::size_t goal = heard().size() + AudioCapture::sampleRate / 5;
        return waitUntil([&] { return heard().size() >= goal; });
    }

    [[nodiscard]] bool startsHearing() { return capture.start(keepSamples()) && hearsMore(); }
};

} // namespace tavelin::test
