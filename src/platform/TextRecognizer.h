// Finds the lines of text in a picture, on this machine.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <expected>
#include <vector>

namespace tavelin {

struct TextObservation {
    QString text;
    /// In the picture's pixels. As high as the row of type, whether or not its letters reach that far.
    QRectF bounds;
};

class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    /// Blocks, so call it on a worker. The error is the cause, for the log; a picture without text is no error.
    virtual std::expected<std::vector<TextObservation>, QString> recognize(const QImage& picture) = 0;
};

} // namespace tavelin
