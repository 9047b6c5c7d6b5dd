// Screenshot translation, from the shortcut to the translated panel: the user drags a region, its text is recognised
// on this machine, and the blocks of it are translated in the cloud. One screenshot at a time.
#pragma once

#include "base/SerialQueue.h"
#include "engine/BlockTranslator.h"
#include "engine/PanelDriver.h"
#include "engine/TextTask.h"
#include "screen/ScreenSelectionOverlay.h"

namespace tavelin {

class ScreenshotTranslation {
public:
    ScreenshotTranslation(EngineCore& core, PanelDriver& panel);

    void start();
    /// From the end of the selection until the outcome has been shown.
    bool isInFlight() const { return m_phase == Phase::inFlight; }

private:
    enum class Phase { idle, clearingScreen, inFlight };
    using Ticket = PanelDriver::Ticket;

    struct Capture {
        QRectF region;
        QSizeF visibleSize; ///< Of its screen.
        QImage image;
    };

    bool ensureScreenAccess();
    void beginSelection();
    void captureAndRecognizeRegion(const ScreenSelection& selection);
    void abandon(const QString& message, const QString& status);
    void translateScreenshotBlocks(const Capture& capture, std::vector<OCRBlock> blocks);
    Ticket presentPanel(const Capture& capture, const std::vector<OCRBlock>& blocks, const TextTask& task);

    void finish(const TextTask& task, Ticket ticket, const BlockTranslator::Outcome& outcome);
    void reportQuotaExceeded(Ticket ticket, const OrvelServerError::QuotaExceeded& refusal);
    void reportFailure(Ticket ticket, const QString& message);
    void publishError(const QString& message);

    EngineCore& m_core;
    PanelDriver& m_panel;
    Phase m_phase = Phase::idle;
    ScreenSelectionOverlay m_overlay;
    Cancellable m_screenClearing;
    std::optional<BlockTranslator> m_translator;
    SerialQueue m_recognitionQueue{"com.orvel.text-recognition"};
    Lifetime m_lifetime;
};

} // namespace tavelin
