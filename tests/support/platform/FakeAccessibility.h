// Reports whatever element the test has focused.
#pragma once

#include "base/Scheduler.h"
#include "platform/Accessibility.h"

namespace tavelin::test {

class FakeAccessibility final : public Accessibility {
public:
    explicit FakeAccessibility(Scheduler& scheduler)
        : m_scheduler(scheduler)
    {
    }

    std::optional<FocusedElement> element;
    bool frozen = false; ///< A read takes its whole limit, and finds nothing.

    void readFocusedElement(ProcessID, const QString&, Seconds limit,
                            Callback<std::optional<FocusedElement>> completion) override
    {
        if (frozen)
            m_scheduler.after(limit, [completion] { completion(std::nullopt); }).detach();
        else
            m_scheduler.post([completion, found = element] { completion(found); });
    }

private:
    Scheduler& m_scheduler;
};

} // namespace tavelin::test
