// Reads the focused element over AT-SPI. It works on a thread of its own: the application may be frozen, or be this
// one, whose main thread has to answer.
#pragma once

#include "base/SerialQueue.h"
#include "platform/Accessibility.h"
#include "platform/linux/AtSpiFocusFinder.h"

namespace tavelin {

class AtSpiAccessibility final : public Accessibility {
public:
    explicit AtSpiAccessibility(Scheduler& scheduler);

    /// The first read also turns the desktop's accessibility switch on, without which a password field in a browser
    /// would go unrecognised.
    void readFocusedElement(ProcessID process, const QString& windowTitle, Seconds limit,
                            Callback<std::optional<FocusedElement>> completion) override;

    /// Both complete on the main thread with whether the bus answers.
    void probe(Callback<bool> completion);
    void switchOn(Callback<bool> completion);

private:
    std::optional<FocusedElement> read(ProcessID process, const QString& windowTitle, QDeadlineTimer deadline);

    Scheduler& m_scheduler;
    bool m_switchedOn = false;
    AtSpiBus m_bus;
    AtSpiFocusFinder m_finder{m_bus};
    SerialQueue m_queue{"com.orvel.accessibility"};
};

} // namespace tavelin
