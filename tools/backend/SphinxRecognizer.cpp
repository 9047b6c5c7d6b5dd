/*
 * Decodes utterances with PocketSphinx on one to six workers, each with its own decoder and serial
 * queue. Jobs wait in m_waiting until startWaitingJobs finds an idle worker, and each completion
 * frees its worker and looks for the next job. Neither m_waiting nor isBusy has a lock, so
 * recognize and the completions must run on the same thread.
 */
#include "tools/backend/SphinxRecognizer.h"

#include "base/SerialQueue.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>

namespace tavelin::server {

// The decoder is used only by work posted to this worker's queue, so it needs no lock of its own.
class SphinxRecognizer::Worker {
public:
    /// Takes about a quarter of a second and 100 MB, so a worker loads only once it is needed.
    bool load()
    {
        static std::mutex oneAtATime; // The library's start-up touches globals.
        // Checked before the lock, so that a loaded worker does not wait while another one loads.
        if (m_decoder)
            return true;
        const std::scoped_lock lock(oneAtATime);
        const std::string model = POCKETSPHINX_MODELS "/en-us/";
        cmd_ln_t* configuration =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", (model + "en-us").c_str(), "-lm",
                        (model + "en-us.lm.bin").c_str(), "-dict", (model + "cmudict-en-us.dict").c_str(), nullptr);
        m_decoder.reset(ps_init(configuration));
        // Drops only this function's reference; the decoder keeps its own.
        cmd_ln_free_r(configuration);
        return m_decoder != nullptr;
    }

    /// The whole utterance at once: normalising over all of it makes far fewer errors than feeding it in pieces.
    Recognition decode(const Pcm& utterance)
    {
        if (!load())
            return std::unexpected(QString("PocketSphinx could not load its English model (pocketsphinx-en-us)."));
        ps_decoder_t* decoder = m_decoder.get();
        if (ps_start_stream(decoder) < 0 || ps_start_utt(decoder) < 0
            || ps_process_raw(decoder, utterance.data(), utterance.size(), FALSE, TRUE) < 0
            || ps_end_utt(decoder) < 0) {
            // A decoder that failed midway may have an utterance open, so it is dropped and the
            // next decode loads a new one.
            m_decoder.reset();
            return std::unexpected(QString("PocketSphinx could not decode the audio."));
        }
        // The hypothesis is null when nothing was recognised, which gives an empty string and
        // still counts as success.
        return QString::fromUtf8(ps_get_hyp(decoder, nullptr));
    }

private:
    std::unique_ptr<ps_decoder_t, decltype(&ps_free)> m_decoder{nullptr, &ps_free};

public:
    bool isBusy = false;
    SerialQueue queue{"pocketsphinx"};
};

// The core count may be reported as 0, which the clamp raises to 1; 16 cores give 6 workers.
SphinxRecognizer::SphinxRecognizer(Scheduler& scheduler)
    : m_scheduler(scheduler)
    , m_workers(std::clamp(std::thread::hardware_concurrency(), 1U, 6U))
{
    err_set_logfp(nullptr);
    std::ranges::generate(m_workers, [] { return std::make_unique<Worker>(); });
    // Loaded ahead so that the first utterance need not wait for it. If this fails, decode tries
    // again.
    m_workers.front()->queue.post([&first = *m_workers.front()] { first.load(); });
}

SphinxRecognizer::~SphinxRecognizer() = default;

void SphinxRecognizer::recognize(Pcm utterance, const QString&, Callback<Recognition> completion)
{
    m_waiting.push_back({std::move(utterance), std::move(completion)});
    startWaitingJobs();
}

void SphinxRecognizer::startWaitingJobs()
{
    for (const std::unique_ptr<Worker>& candidate : m_workers) {
        if (candidate->isBusy || m_waiting.empty())
            continue;
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        Worker& worker = *candidate;
        worker.isBusy = true;
        runInBackground(
            worker.queue, m_scheduler,
            [&worker, utterance = std::move(job.utterance)] { return worker.decode(utterance); },
            m_lifetime.guard([this, &worker, completion = std::move(job.completion)](const Recognition& words) {
                // Freed before the completion is called, so the next job starts without waiting
                // for what the caller does with the words.
                worker.isBusy = false;
                startWaitingJobs();
                completion(words);
            }));
    }
}

} // namespace tavelin::server
