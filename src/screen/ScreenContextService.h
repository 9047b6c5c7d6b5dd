// From a region of a captured screen to the lines of text in it. Nothing here keeps state or needs the main thread.
#pragma once

#include "platform/ScreenCapture.h"
#include "platform/TextRecognizer.h"
#include "screen/OCRBlock.h"

#include <optional>

namespace tavelin::ScreenContextService {

/// A rectangle of the desktop as seen from the top left of one screen, clipped to that screen.
QRectF displayLocalRect(const QRectF& region, const QRectF& screenFrame);

/// The region at the screen's own resolution; nothing when it lies off the screen, or the screen could not be read.
std::optional<QImage> captureRegion(const QRectF& region, const CapturedScreen& screen);

QSize fittedPixelSize(QSize size, int longestSide);
QImage downscaleForRecognition(const QImage& image);

/// Blocks. The lines come in the recogniser's order; its failure is logged, and gives none.
std::vector<RecognizedLine> recognizeLines(TextRecognizer& recognizer, const QImage& image);

} // namespace tavelin::ScreenContextService
