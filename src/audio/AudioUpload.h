// One recording on its way to a speech function: encoded on the worker, sent, and sent again as WAV if Ogg is refused.
#pragma once

#include "audio/RecognitionError.h"
#include "audio/RecognitionServices.h"
#include "audio/SharedSamples.h"
#include "audio/UploadForm.h"

#include <expected>
#include <stop_token>

namespace tavelin {

/// It starts when it is made, and destroying it cancels it.
class AudioUpload {
public:
    /// Of a successful status.
    struct Answer {
        QByteArray body;
        int elapsedMilliseconds = 0;
        qint64 payloadBytes = 0;
    };
    using Result = std::expected<Answer, RecognitionError>;

    /// Neither callback runs within the constructor.
    AudioUpload(RecognitionServices& services, UploadForm form, SharedSamples samples, Callback<> onOggRejected,
                Callback<Result> completion);
    ~AudioUpload();

private:
    bool shouldUseOgg() const;
    void encode();
    void send(HttpRequest request, AudioFormat format);
    void handleRefusal(const HttpResponse& response, AudioFormat format);
    void finish(Result result);

    RecognitionServices& m_services;
    UploadForm m_form;
    SharedSamples m_samples;
    Callback<> m_onOggRejected;
    Callback<Result> m_completion;
    std::stop_source m_encoding;
    Cancellable m_transfer;
    Lifetime m_lifetime;
};

} // namespace tavelin
