/*
 * Reads the accessibility tree of another process over D-Bus. The session bus gives the address of
 * the accessibility bus, whose registry lists the applications; the one whose service belongs to
 * the process is walked from the top down. Every query walks the tree anew, so the waiting methods
 * simply repeat it until the answer fits. Clicking takes its place from the same walk and then
 * uses the real pointer.
 */
#include "support/app/AppScreen.h"

#include "support/common/Testing.h"
#include "support/platform_linux/DesktopTools.h"
#include "support/platform_linux/Pointer.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>

#include <algorithm>
#include <optional>

namespace tavelin::test {
namespace {

constexpr auto accessible = "org.a11y.atspi.Accessible";
constexpr auto properties = "org.freedesktop.DBus.Properties";
// A bit of the first of the 32-bit words in which the states arrive.
constexpr uint showingState = 1U << 25;

/// Null when the call has failed, as it does for an element that has just gone.
QVariant answerTo(QDBusPendingCall call)
{
    call.waitForFinished();
    return call.isError() ? QVariant() : call.reply().arguments().value(0);
}

// The reply to a property's Get wraps the value in a variant of its own. A failed call ends as an
// invalid value, which callers read as an empty name or as 0 children.
QVariant propertyIn(const QDBusPendingCall& call)
{
    return answerTo(call).value<QDBusVariant>().variant();
}

struct Node {
    QDBusConnection bus;
    QString service;
    QString path;

    // Sends the question without waiting; the wait comes in answerTo(), so several can be under
    // way at once.
    QDBusPendingCall ask(const QString& interface, const QString& method, const QVariantList& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
        message.setArguments(arguments);
        return bus.asyncCall(message);
    }

    std::vector<Node> children() const
    {
        std::vector<Node> found;
        const QVariant answer = answerTo(ask(accessible, "GetChildren"));
        if (!answer.isValid())
            return found;
        const auto list = answer.value<QDBusArgument>();
        // The answer is an array of pairs, service and object path. A child keeps the service it
        // came with, which need not be its parent's: below the registry each application has its
        // own.
        for (list.beginArray(); !list.atEnd();) {
            QString childService;
            QDBusObjectPath childPath;
            list.beginStructure();
            list >> childService >> childPath;
            list.endStructure();
            found.push_back({bus, childService, childPath.path()});
        }
        return found;
    }
};

Node accessibilityLauncher()
{
    return {QDBusConnection::sessionBus(), "org.a11y.Bus", "/org/a11y/bus"};
}

// Questions go out together, since a message may stand for only a few seconds and each round trip takes its time.
void collect(const Node& parent, std::vector<AppScreen::Element>& elements)
{
    struct Inquiry {
        Node node;
        QDBusPendingCall states;
        QDBusPendingCall name;
        QDBusPendingCall childCount;
    };
    std::vector<Inquiry> inquiries;
    for (const Node& node : parent.children()) {
        inquiries.push_back({node, node.ask(accessible, "GetState"), node.ask(properties, "Get", {accessible, "Name"}),
                             node.ask(properties, "Get", {accessible, "ChildCount"})});
    }

    for (const Inquiry& inquiry : inquiries) {
        // A hidden element is left out with all that is below it. One that has gone gives no
        // states, hence 0, and is treated as hidden.
        if ((qdbus_cast<QList<uint>>(answerTo(inquiry.states)).value(0) & showingState) == 0)
            continue;
        if (const QString name = propertyIn(inquiry.name).toString(); !name.isEmpty()) {
            const QDBusPendingCall role = inquiry.node.ask(accessible, "GetRoleName");
            // 0 asks for screen coordinates, which the pointer needs. It must be unsigned, as the
            // D-Bus type of an argument follows its C++ type.
            const QDBusPendingCall frame = inquiry.node.ask("org.a11y.atspi.Component", "GetExtents", {0U});
            elements.push_back({answerTo(role).toString(), name, qdbus_cast<QRect>(answerTo(frame))});
        }
        // Elements without a name are not listed, but their children are still visited.
        if (propertyIn(inquiry.childCount).toInt() > 0)
            collect(inquiry.node, elements);
    }
}

} // namespace

void switchOnAccessibility()
{
    // Set expects a variant, so the value is wrapped; a bare boolean would have the wrong
    // signature. Waiting for the answer makes sure the switch is on before a program is started.
    answerTo(accessibilityLauncher().ask(properties, "Set",
                                         {"org.a11y.Status", "IsEnabled", QVariant::fromValue(QDBusVariant(true))}));
}

AppScreen::AppScreen(ProcessID process)
    : m_process(process)
{
}

std::vector<AppScreen::Element> AppScreen::elements() const
{
    // The connection has a fixed name, so repeated calls share one instead of opening another at
    // each poll.
    const QDBusConnection bus = QDBusConnection::connectToBus(
        answerTo(accessibilityLauncher().ask("org.a11y.Bus", "GetAddress")).toString(), "screen");
    const Node desktop{bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    std::vector<Element> found;
    for (const Node& application : desktop.children()) {
        if (bus.interface()->servicePid(application.service).value() == m_process)
            collect(application, found);
    }
    return found;
}

QStringList AppScreen::texts() const
{
    QStringList names;
    for (const Element& element : elements())
        names += element.name;
    return names;
}

bool AppScreen::shows(const QString& text) const
{
    // A part of a name is enough, in the same case: "Sign" is found in "Sign in".
    return waitUntil([&] { return !texts().filter(text).isEmpty(); });
}

bool AppScreen::stopsShowing(const QString& text) const
{
    // Also true when the process shows nothing at all, or has ended.
    return waitUntil([&] { return texts().filter(text).isEmpty(); });
}

void AppScreen::click(const QString& name) const
{
    std::optional<QRect> place;
    // A window that is still being placed would move away from under the pointer.
    const auto hasComeToRest = [&] {
        std::vector<Element> named = elements();
        std::erase_if(named, [&](const Element& element) { return element.name != name; });
        // A label may bear the same name as its field or button. Moving labels to the back picks
        // the control, and a label only when there is nothing else; the order is otherwise kept.
        std::ranges::stable_partition(named, [](const Element& element) { return element.role != "label"; });
        // Two polls in a row must find the same frame. With x at 10, 14 and 14, the first has
        // nothing to compare with, the second differs and the third passes. A poll that finds
        // nothing starts the comparison over.
        const std::optional<QRect> before =
            std::exchange(place, named.empty() ? std::nullopt : std::optional(named.front().frame));
        return place && place == before;
    };
    ASSERT_TRUE(waitUntil(hasComeToRest)) << name << " is not among: " << texts().join(" | ");
    clickAt(place.value_or(QRect()));
}

void AppScreen::typeInto(const QString& fieldName, const QString& text) const
{
    // The click gives the field the keyboard focus, on which the typing relies. The "--" ends
    // xdotool's options, so a text that begins with a hyphen is typed too.
    click(fieldName);
    runTool("xdotool", {"type", "--", text});
}

} // namespace tavelin::test
