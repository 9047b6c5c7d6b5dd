// The engine's fixture, with the result panel within reach.
#pragma once

#include "screen/SelectedTextPanelController.h"
#include "screen/SelectedTextPanelModel.h"
#include "support/engine/EngineFixture.h"

#include <stdexcept>

namespace tavelin::test {

struct ResultPanelFixture : EngineFixture {
    ResultPanelFixture()
    {
        prefer([](UserPreferences& preferences) { preferences.targetLanguage = "英文"; });
    }

    bool isPanelVisible() { return controller->selectedTextPanel().isVisible(); }

    /// Throws while the panel is closed.
    SelectedTextPanelModel& panel()
    {
        if (!isPanelVisible())
            throw std::runtime_error("the panel is closed");
        return *controller->selectedTextPanel().currentModel();
    }

    QStringList enabledActions()
    {
        QStringList labels;
        for (const SelectedTextPanelAction& action : panel().actions()) {
            if (!action.disabled)
                labels.append(action.label);
        }
        return labels;
    }

    void press(const QString& label)
    {
        const auto& actions = panel().actions();
        const auto action = std::ranges::find(actions, label, &SelectedTextPanelAction::label);
        ASSERT_TRUE(action != actions.end() && !action->disabled) << label;
        notify(action->handler);
    }

    /// The panel first waits for the focus to return.
    void finishReplacement() { scheduler.advance(2 * FakeDesktop::pasteOrCopyTime); }

    void actOn(const QString& selection, SelectedTextAction action = SelectedTextAction::translate)
    {
        desktop.select(selection);
        controller->startSelectedTextAction(action);
        scheduler.advance(FakeDesktop::pasteOrCopyTime);
    }
};

} // namespace tavelin::test
