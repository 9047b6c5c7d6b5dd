// The keyboard of an X11 desktop: watched through XInput 2, reserved by passive grabs, pressed through XTest.
#pragma once

#include "base/Scheduler.h"
#include "platform/Keyboard.h"

#include <memory>

namespace tavelin {

class X11Keyboard final : public Keyboard {
public:
    explicit X11Keyboard(Executor& home);
    ~X11Keyboard() override;

    /// Whether `startListening` would succeed. Logs, once, why not.
    bool canListen();

    bool startListening(Callback<KeyboardEvent> listener) override;
    void stopListening() override;
    void reserve(std::vector<KeyChord> chords) override;
    void send(KeyChord chord, Callback<bool> completion) override;

private:
    class Worker;

    /// Made on first use; null while there is no display with the extensions that we need.
    Worker* worker();

    Executor& m_home;
    std::unique_ptr<Worker> m_worker;
    bool m_loggedObstacle = false;
    Lifetime m_listening;
};

} // namespace tavelin
