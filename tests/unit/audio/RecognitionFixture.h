// The services of the recognition pipelines, with a network that the test plays.
#pragma once

#include "audio/RecognitionServices.h"
#include "audio/SpeechRecognitionPipeline.h"
#include "support/common/FakeURLSession.h"
#include "support/model/StoreFixture.h"
#include "support/platform/FakeWebSocketSession.h"

namespace tavelin::test {

struct RecognitionFixture : testing::Test, StoreFixture {
    BuildValues build{.backendURL = "https://backend.tavelin.app",
                      .apiURL = "https://api.tavelin.app",
                      .publishableKey = "public-key"};
    FakeURLSession http;
    FakeWebSocketSession sockets;
    RecognitionServices services{store, build, scheduler, http, sockets};

    std::vector<RecognitionResult> results;

    Callback<RecognitionResult> collect()
    {
        return [this](RecognitionResult result) { results.push_back(std::move(result)); };
    }

    /// Each completion so far: its texts joined by "|", or "error: " and the description.
    QStringList outcomes()
    {
        settle();
        QStringList texts;
        for (const RecognitionResult& result : results)
            texts.append(result ? result->join('|') : "error: " + errorDescription(result.error()));
        return texts;
    }
};

} // namespace tavelin::test
