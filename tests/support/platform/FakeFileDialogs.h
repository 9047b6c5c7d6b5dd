// File dialogs that stay open until the test chooses a file.
#pragma once

#include "platform/FileDialogs.h"

#include <vector>

namespace tavelin::test {

class FakeFileDialogs final : public FileDialogs {
public:
    std::vector<FileRequest> requests;

    /// Confirms the latest dialog.
    void choose(const QString& path) { notify(std::exchange(m_completion, nullptr), path); }

    void chooseFileToOpen(const FileRequest& request, Callback<QString> completion) override
    {
        requests.push_back(request);
        m_completion = std::move(completion);
    }

    void chooseFileToSave(const FileRequest& request, Callback<QString> completion) override
    {
        chooseFileToOpen(request, std::move(completion));
    }

private:
    Callback<QString> m_completion;
};

} // namespace tavelin::test
