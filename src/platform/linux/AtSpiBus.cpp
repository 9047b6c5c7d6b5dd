#include "platform/linux/AtSpiBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QUuid>

namespace tavelin {

namespace {

constexpr auto interfacePrefix = "org.a11y.atspi.";
constexpr auto propertiesInterface = "org.freedesktop.DBus.Properties";

AtSpiNode launcher()
{
    return {"org.a11y.Bus", "/org/a11y/bus"};
}

AtSpiReply callOn(const QDBusConnection& connection, QDeadlineTimer deadline, const AtSpiNode& node,
                  const QString& interface, const QString& method, const QVariantList& arguments = {})
{
    const auto remaining = static_cast<int>(deadline.remainingTime());
    if (remaining <= 0)
        return {};
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(arguments);
    return AtSpiReply(connection.asyncCall(message, remaining));
}

/// Applications are not trusted to answer in the right shape.
std::optional<QDBusArgument> withSignature(const QVariant& value, const char* signature)
{
    const auto argument = value.value<QDBusArgument>();
    if (value.metaType() != QMetaType::fromType<QDBusArgument>() || argument.currentSignature() != signature)
        return std::nullopt;
    return argument;
}

std::optional<AtSpiNode> readNode(const QDBusArgument& argument)
{
    QString service;
    QDBusObjectPath path;
    argument.beginStructure();
    argument >> service >> path;
    argument.endStructure();
    if (service.isEmpty() || path.path() == "/org/a11y/atspi/null")
        return std::nullopt;
    return AtSpiNode{service, path.path()};
}

QDBusArgument ruleMatching(int state)
{
    constexpr int matchAll = 1;
    QList<int> stateWords(2);
    stateWords[state / 32] = 1 << (state % 32);

    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusArgument rule;
    rule.beginStructure();
    rule << stateWords << matchAll;
    rule << QMap<QString, QString>() << matchAll; // attributes
    rule << QList<int>(4) << matchAll; // roles
    rule << QStringList() << matchAll; // interfaces
    rule << false; // not inverted
    rule.endStructure();
    return rule;
}

} // namespace

AtSpiReply::AtSpiReply(const QDBusPendingCall& call)
    : m_call(std::make_shared<QDBusPendingCall>(call))
{
}

QVariantList AtSpiReply::values() const
{
    if (!m_call)
        return {};
    m_call->waitForFinished();
    return m_call->isError() ? QVariantList() : m_call->reply().arguments();
}

QVariant AtSpiReply::first() const
{
    const QVariant value = values().value(0);
    return value.metaType() == QMetaType::fromType<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

std::optional<int> AtSpiReply::number() const
{
    bool isNumber = false;
    const int value = first().toInt(&isNumber);
    return isNumber ? std::optional(value) : std::nullopt;
}

std::optional<QString> AtSpiReply::text() const
{
    const QVariant value = first();
    return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
}

std::optional<AtSpiNode> AtSpiReply::node() const
{
    return withSignature(first(), "(so)").and_then(readNode);
}

std::vector<AtSpiNode> AtSpiReply::nodes() const
{
    std::vector<AtSpiNode> found;
    if (const std::optional<QDBusArgument> list = withSignature(first(), "a(so)")) {
        for (list->beginArray(); !list->atEnd();) {
            if (std::optional<AtSpiNode> node = readNode(*list))
                found.push_back(std::move(*node));
        }
        list->endArray();
    }
    return found;
}

quint64 AtSpiReply::stateBits() const
{
    QList<uint> words;
    if (const std::optional<QDBusArgument> list = withSignature(first(), "au"))
        *list >> words;
    return words.value(0) | (quint64{words.value(1)} << 32);
}

AtSpiBus::AtSpiBus()
    : m_connectionName(QUuid::createUuid().toString())
{
}

AtSpiBus::~AtSpiBus()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool AtSpiBus::begin(QDeadlineTimer deadline)
{
    m_deadline = deadline;
    if (QDBusConnection(m_connectionName).isConnected())
        return true;
    QDBusConnection::disconnectFromBus(m_connectionName);

    QString address = qEnvironmentVariable("AT_SPI_BUS_ADDRESS");
    if (address.isEmpty()) {
        const AtSpiReply reply =
            callOn(QDBusConnection::sessionBus(), deadline, launcher(), "org.a11y.Bus", "GetAddress");
        address = reply.text().value_or("");
    }
    return !address.isEmpty() && QDBusConnection::connectToBus(address, m_connectionName).isConnected();
}

void AtSpiBus::switchOn() const
{
    const QVariantList arguments{"org.a11y.Status", "IsEnabled", QVariant::fromValue(QDBusVariant(true))};
    callOn(QDBusConnection::sessionBus(), m_deadline, launcher(), propertiesInterface, "Set", arguments).values();
}

AtSpiReply AtSpiBus::call(const AtSpiNode& node, const QString& interface, const QString& method,
                          const QVariantList& arguments) const
{
    return callOn(QDBusConnection(m_connectionName), m_deadline, node, interfacePrefix + interface, method, arguments);
}

AtSpiReply AtSpiBus::property(const AtSpiNode& node, const QString& interface, const QString& name) const
{
    const QString fullName = interfacePrefix + interface;
    return callOn(QDBusConnection(m_connectionName), m_deadline, node, propertiesInterface, "Get", {fullName, name});
}

AtSpiReply AtSpiBus::processOf(const AtSpiNode& node) const
{
    return callOn(QDBusConnection(m_connectionName), m_deadline, {"org.freedesktop.DBus", "/org/freedesktop/DBus"},
                  "org.freedesktop.DBus", "GetConnectionUnixProcessID", {node.service});
}

AtSpiReply AtSpiBus::firstDescendantWith(const AtSpiNode& node, int state) const
{
    constexpr uint inDocumentOrder = 1;
    constexpr int count = 1;
    constexpr bool deep = true;
    return call(node, "Collection", "GetMatches",
                {QVariant::fromValue(ruleMatching(state)), inDocumentOrder, count, deep});
}

} // namespace tavelin
