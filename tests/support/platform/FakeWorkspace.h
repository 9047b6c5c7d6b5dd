// Applications that the test makes up, and a record of what was opened.
#pragma once

#include "platform/Workspace.h"

#include <map>

namespace tavelin::test {

// Answers from public fields that the test fills, and records requests in others without starting
// anything. The two sides meet in activate, which makes an entry of running the frontmost one. The
// test has to keep running and frontmost consistent when it sets them itself.
class FakeWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontmost;
    std::vector<RunningApplication> running;
    std::map<QString, Application> installed; ///< By path.
    // The result of open, openSettings and launch. These record the request either way, so a test
    // can also see an attempt that failed.
    bool canStartPrograms = true;

    bool areOthersHidden = false;
    std::vector<QUrl> opened;
    std::vector<SystemSettingsPane> openedPanes;
    std::vector<QStringList> launched; ///< Each a program and its arguments.

    std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
    std::vector<RunningApplication> runningApplications() override { return running; }

    bool activate(const QString& bundleIdentifier) override
    {
        // The first entry with the identifier wins if several share it. Without a match, frontmost
        // stays as it was.
        for (const RunningApplication& candidate : running) {
            if (candidate.application.bundleIdentifier == bundleIdentifier) {
                frontmost = candidate;
                return true;
            }
        }
        return false;
    }

    void hideOtherApplications() override { areOthersHidden = true; }
    void unhideAllApplications() override { areOthersHidden = false; }

    ApplicationFiles applicationFiles() override { return {"/applications", "*.desktop"}; }

    std::optional<Application> applicationAt(const QString& path) override
    {
        return installed.contains(path) ? std::optional(installed.at(path)) : std::nullopt;
    }

    bool open(const QUrl& address) override
    {
        opened.push_back(address);
        return canStartPrograms;
    }

    bool openSettings(SystemSettingsPane pane) override
    {
        openedPanes.push_back(pane);
        return canStartPrograms;
    }

    bool launch(const QString& program, const QStringList& arguments) override
    {
        // The program comes first: "a" with the arguments "b" and "c" is recorded as {"a", "b",
        // "c"}.
        launched.push_back(QStringList{program} + arguments);
        return canStartPrograms;
    }
};

} // namespace tavelin::test
