// Reads the field back after an insertion, records what it holds, and learns from what the user corrected.
#pragma once

#include "base/Callback.h"
#include "model/FocusedTextContext.h"

#include <QUuid>

namespace tavelin {

struct EngineCore;
struct FocusReading;

class EditObserver {
public:
    struct Insertion {
        QUuid itemID;
        QString text;
        ActiveAppSnapshot app;
    };

    explicit EditObserver(EngineCore& core);

    void scheduleEditObservation(const Insertion& insertion, int attempt = 1);

private:
    void observePostInsertEdits(const Insertion& insertion, int attempt, const FocusReading& reading);
    void record(const Insertion& insertion, int attempt, const std::optional<QString>& editedText);

    EngineCore& m_core;
    Lifetime m_lifetime;
};

} // namespace tavelin
