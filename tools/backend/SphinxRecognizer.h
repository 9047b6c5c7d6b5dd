// English recognition on this machine, by PocketSphinx.
#pragma once

#include "base/Scheduler.h"
#include "tools/backend/Recognizer.h"

#include <deque>
#include <memory>

namespace tavelin::server {

/// Decodes several utterances side by side, so that a long upload is answered within the client's time-out.
class SphinxRecognizer final : public Recognizer {
public:
    explicit SphinxRecognizer(Scheduler& scheduler);
    ~SphinxRecognizer() override;

    QString name() const override { return "pocketsphinx"; }
    void recognize(Pcm utterance, const QString& hints, Callback<Recognition> completion) override;

private:
    class Worker;

    struct Job {
        Pcm utterance;
        Callback<Recognition> completion;
    };

    void startWaitingJobs();

    Scheduler& m_scheduler;
    std::deque<Job> m_waiting;
    std::vector<std::unique_ptr<Worker>> m_workers;
    Lifetime m_lifetime;
};

} // namespace tavelin::server
