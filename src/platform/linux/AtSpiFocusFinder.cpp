#include "platform/linux/AtSpiFocusFinder.h"

#include "platform/linux/AtSpiVocabulary.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace tavelin {

namespace {

using enum AtSpiStates::State;

/// Beyond this it is a list of data rather than a form, and asking for every entry would stall the application.
constexpr int mostChildren = 300;

constexpr std::chrono::milliseconds pagePollInterval{15};
/// Kept back for describing whatever was found.
constexpr std::chrono::milliseconds timeToRead{50};

struct Visit {
    AtSpiNode node;
    AtSpiReply states;
    AtSpiReply role;
    AtSpiReply childCount;
};

void append(std::vector<AtSpiNode>& nodes, const std::vector<AtSpiNode>& more)
{
    nodes.insert(nodes.end(), more.begin(), more.end());
}

} // namespace

AtSpiFocusFinder::AtSpiFocusFinder(const AtSpiBus& bus)
    : m_bus(bus)
{
}

std::optional<AtSpiNode> AtSpiFocusFinder::find(ProcessID process, const QString& windowTitle)
{
    if (std::exchange(m_lastProcess, process) == process && m_lastFound && isFocusedField(*m_lastFound))
        return m_lastFound;
    m_lastFound.reset();

    std::vector<AtSpiNode> windows;
    bool isChromium = false;
    for (const AtSpiNode& application : applicationsOf(process)) {
        const AtSpiReply toolkit = m_bus.property(application, "Application", "ToolkitName");
        append(windows, m_bus.call(application, "Accessible", "GetChildren").nodes());
        isChromium = isChromium || toolkit.text() == "Chromium";
    }
    if (!isChromium) {
        m_lastFound = search(preferActive(std::move(windows)));
        return m_lastFound;
    }

    // Asked for the first time, it shows an empty page while it builds the real one, which may be a password form.
    const bool isFirstTime = m_knownBrowsers.insert(process).second;
    std::optional<AtSpiNode> found = searchChromium(windows, windowTitle);
    while (isFirstTime && (!found || isEmptyPage(*found)) && m_bus.deadline().remainingTimeAsDuration() > timeToRead) {
        std::this_thread::sleep_for(pagePollInterval);
        found = searchChromium(windows, windowTitle);
    }
    return found;
}

bool AtSpiFocusFinder::isEmptyPage(const AtSpiNode& node) const
{
    const AtSpiReply childCount = m_bus.property(node, "Accessible", "ChildCount");
    return m_bus.call(node, "Accessible", "GetRole").number() == std::to_underlying(AtSpiRole::documentWeb)
        && childCount.number() == 0;
}

bool AtSpiFocusFinder::isFocusedField(const AtSpiNode& node) const
{
    const AtSpiStates states{m_bus.call(node, "Accessible", "GetState").stateBits()};
    return states.has(focused) && states.has(editable);
}

// Only the bus is asked whose each application is, so a frozen bystander costs nothing.
std::vector<AtSpiNode> AtSpiFocusFinder::applicationsOf(ProcessID process) const
{
    const AtSpiNode registry{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    std::vector<std::pair<AtSpiNode, AtSpiReply>> owners;
    for (const AtSpiNode& application : m_bus.call(registry, "Accessible", "GetChildren").nodes())
        owners.emplace_back(application, m_bus.processOf(application));

    std::vector<AtSpiNode> applications;
    for (const auto& [application, owner] : owners) {
        if (owner.number() == process)
            applications.push_back(application);
    }
    return applications;
}

std::vector<AtSpiNode> AtSpiFocusFinder::preferActive(std::vector<AtSpiNode> windows) const
{
    const auto found = std::ranges::find_if(windows, [this](const AtSpiNode& window) {
        return AtSpiStates{m_bus.call(window, "Accessible", "GetState").stateBits()}.has(active);
    });
    return found != windows.end() ? std::vector{*found} : windows;
}

// A name may say more than the title does after the page's own part, such as that the page is playing sound.
std::vector<AtSpiNode> AtSpiFocusFinder::preferTitled(std::vector<AtSpiNode> windows, const QString& title) const
{
    std::vector<std::pair<AtSpiNode, AtSpiReply>> names;
    for (const AtSpiNode& window : windows)
        names.emplace_back(window, m_bus.property(window, "Accessible", "Name"));

    for (const QString& start : {title, title.section(" - ", 0, -2)}) {
        std::vector<AtSpiNode> matching;
        for (const auto& [window, name] : names) {
            if (!start.isEmpty() && name.text().value_or("").startsWith(start))
                matching.push_back(window);
        }
        if (!matching.empty())
            return matching;
    }
    return windows;
}

// Here every page has a focused object, also in a hidden tab or while the address bar has the keyboard, and a window
// goes on calling itself active. So no answer is remembered, the window is known by its title, and the first focused
// object counts, since the browser's own controls come before the page.
std::optional<AtSpiNode> AtSpiFocusFinder::searchChromium(std::vector<AtSpiNode> windows, const QString& title) const
{
    for (const AtSpiNode& window : preferActive(preferTitled(std::move(windows), title))) {
        // It takes these two calls as the sign that somebody is listening, and only then exposes its pages.
        m_bus.call(window, "Accessible", "GetAttributes");
        m_bus.call(window, "Accessible", "GetRelationSet");
        if (const std::vector<AtSpiNode> nodes = m_bus.firstDescendantWith(window, focused).nodes(); !nodes.empty())
            return nodes.front();
    }
    return std::nullopt;
}

// Level by level, so that each takes two round trips. Containers may claim the focus too: the first focused field
// wins, and failing that the deepest focused object.
std::optional<AtSpiNode> AtSpiFocusFinder::search(std::vector<AtSpiNode> level) const
{
    std::optional<AtSpiNode> deepest;
    while (!level.empty()) {
        std::vector<Visit> visits;
        for (const AtSpiNode& node : std::exchange(level, {})) {
            visits.push_back({node, m_bus.call(node, "Accessible", "GetState"),
                              m_bus.call(node, "Accessible", "GetRole"),
                              m_bus.property(node, "Accessible", "ChildCount")});
        }

        std::vector<AtSpiReply> nextLevel;
        for (const Visit& visit : visits) {
            const AtSpiStates states{visit.states.stateBits()};
            const auto role = static_cast<AtSpiRole>(visit.role.number().value_or(0));
            const int childCount = visit.childCount.number().value_or(0);
            if (states.has(focused) && states.has(editable))
                return visit.node;
            if (states.has(focused))
                deepest = visit.node;
            if (childCount == 0 || !states.has(showing) || states.has(managesDescendants) || role == AtSpiRole::menuBar)
                continue;

            // A page may have thousands of objects, which the browser searches far faster than we could.
            if (role == AtSpiRole::documentWeb) {
                const AtSpiReply matches = m_bus.firstDescendantWith(visit.node, focused);
                if (const std::vector<AtSpiNode> nodes = matches.nodes(); !nodes.empty())
                    return nodes.front();
                if (!matches.values().isEmpty())
                    continue;
            }
            if (childCount <= mostChildren)
                nextLevel.push_back(m_bus.call(visit.node, "Accessible", "GetChildren"));
        }
        for (const AtSpiReply& children : nextLevel)
            append(level, children.nodes());
    }
    return deepest;
}

} // namespace tavelin
