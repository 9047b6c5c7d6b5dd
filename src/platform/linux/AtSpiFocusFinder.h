// Finds the object that has the keyboard focus in an application. AT-SPI cannot be asked for it, so it is searched.
#pragma once

#include "platform/ProcessID.h"
#include "platform/linux/AtSpiBus.h"

#include <set>

namespace tavelin {

class AtSpiFocusFinder {
public:
    explicit AtSpiFocusFinder(const AtSpiBus& bus);

    std::optional<AtSpiNode> find(ProcessID process, const QString& windowTitle);

private:
    std::vector<AtSpiNode> applicationsOf(ProcessID process) const;
    std::vector<AtSpiNode> preferActive(std::vector<AtSpiNode> windows) const;
    std::vector<AtSpiNode> preferTitled(std::vector<AtSpiNode> windows, const QString& title) const;
    std::optional<AtSpiNode> searchChromium(std::vector<AtSpiNode> windows, const QString& title) const;
    std::optional<AtSpiNode> search(std::vector<AtSpiNode> level) const;
    bool isFocusedField(const AtSpiNode& node) const;
    bool isEmptyPage(const AtSpiNode& node) const;

    const AtSpiBus& m_bus;
    /// The focus is usually where it was the last time.
    ProcessID m_lastProcess = unknownProcess;
    std::optional<AtSpiNode> m_lastFound;
    std::set<ProcessID> m_knownBrowsers;
};

} // namespace tavelin
