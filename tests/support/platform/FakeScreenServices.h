// A screen and a recogniser that give what the test put into them.
#pragma once

#include "platform/ScreenCapture.h"
#include "platform/TextRecognizer.h"

namespace tavelin::test {

inline CapturedScreen blankScreen(const QRect& frame = {0, 0, 800, 600}, double scale = 1)
{
    QImage image(frame.size() * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return {frame, frame, scale, image};
}

class FakeScreenCapture final : public ScreenCapture {
public:
    std::vector<CapturedScreen> screens{blankScreen()};

    std::vector<CapturedScreen> captureScreens() override { return screens; }
};

class FakeTextRecognizer final : public TextRecognizer {
public:
    /// Set it before the recognition starts: it is read on a worker.
    std::expected<std::vector<TextObservation>, QString> result;

    std::expected<std::vector<TextObservation>, QString> recognize(const QImage&) override { return result; }
};

} // namespace tavelin::test
