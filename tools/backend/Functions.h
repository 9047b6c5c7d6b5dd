// The functions under "/functions/v1/": recognition, language-model work and the quota.
#pragma once

#include "base/Callback.h"
#include "base/Scheduler.h"
#include "base/SerialQueue.h"
#include "tools/backend/AudioUpload.h"
#include "tools/backend/LanguageModel.h"
#include "tools/backend/Recognizer.h"
#include "tools/backend/UsageLedger.h"

#include <QObject>

namespace tavelin::server {

class Functions {
public:
    /// Replies come on `home`, the listening thread.
    Functions(Executor& home, Recognizer& recognizer, LanguageModel& languageModel, UsageLedger& usage,
              bool acceptsOgg);

    void call(const QString& name, const Caller& caller, const Request& request, const Reply& reply);

private:
    /// Reads and decodes a recording away from the listening thread, which a large one would hold for seconds.
    void readUpload(LLMAction action, const Caller& caller, const Request& request, const Reply& reply);
    void recognizeSpeech(const Caller& caller, AudioUpload upload, const Reply& reply);
    void recognizeAndProcess(const Caller& caller, AudioUpload upload, const Reply& reply);
    /// These two answer a refusal or a failure themselves.
    void recognize(const Caller& caller, AudioUpload upload, const Reply& reply, Callback<QString> next);
    void process(const Caller& caller, const LLMRequest& request, const Reply& reply, Callback<LLMResponse> next);

    Executor& m_home;
    Recognizer& m_recognizer;
    LanguageModel& m_languageModel;
    UsageLedger& m_usage;
    bool m_acceptsOgg;
    QObject m_transcriptions;
    Lifetime m_lifetime;
    /// Last, so that it finishes its work while everything that the work's completions use is still there.
    SerialQueue m_decoding{"audio-decoding"};
};

} // namespace tavelin::server
