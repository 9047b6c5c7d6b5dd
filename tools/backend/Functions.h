// The functions under "/functions/v1/": recognition, language-model work and the quota.
#pragma once

#include "tools/backend/AudioUpload.h"
#include "tools/backend/LanguageModel.h"
#include "tools/backend/Recognizer.h"
#include "tools/backend/UsageLedger.h"

#include <QObject>

namespace tavelin::server {

class Functions {
public:
    Functions(Recognizer& recognizer, LanguageModel& languageModel, UsageLedger& usage, bool acceptsOgg);

    void call(const QString& name, const Caller& caller, const Request& request, const Reply& reply);

private:
    void recognizeSpeech(const Caller& caller, AudioUpload upload, const Reply& reply);
    void recognizeAndProcess(const Caller& caller, AudioUpload upload, const Reply& reply);
    /// These two answer a refusal or a failure themselves.
    void recognize(const Caller& caller, AudioUpload upload, const Reply& reply, Callback<QString> next);
    void process(const Caller& caller, const LLMRequest& request, const Reply& reply, Callback<LLMResponse> next);

    Recognizer& m_recognizer;
    LanguageModel& m_languageModel;
    UsageLedger& m_usage;
    bool m_acceptsOgg;
    QObject m_transcriptions;
};

} // namespace tavelin::server
