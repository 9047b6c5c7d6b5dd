// An installer whose staging ends when, and as, the test says.
#pragma once

#include "update/AppUpdating.h"

#include <deque>
#include <vector>

namespace tavelin::test {

// Readiness and apply answer at once from the fields that the test sets; staging is only queued,
// and moves on when the test calls the stored callbacks.
struct FakeAppUpdating final : AppUpdating {
    struct Staging {
        UpdateManifest manifest;
        Callback<double> progress;
        Callback<StagingResult> finish;
    };

    UpdateInstallReadiness readiness;
    // A deque, so a reference to one staging stays valid when another is appended.
    std::deque<Staging> stagings;
    std::vector<StagedUpdate> applied;
    std::expected<void, UpdateError> applyResult;

    void evaluateReadiness(Callback<UpdateInstallReadiness> completion) override { completion(readiness); }

    void stage(const UpdateManifest& manifest, Callback<double> onProgress, Callback<StagingResult> completion) override
    {
        stagings.push_back({manifest, std::move(onProgress), std::move(completion)});
    }

    std::expected<void, UpdateError> apply(const StagedUpdate& staged, const QString&) override
    {
        // Recorded even when applyResult holds an error. Left unset, applyResult means success.
        applied.push_back(staged);
        return applyResult;
    }
};

} // namespace tavelin::test
