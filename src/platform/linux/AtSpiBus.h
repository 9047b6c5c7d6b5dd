// Calls on the accessibility bus, all under one deadline. It is plain D-Bus because the client library goes on waiting
// for a frozen application. For one worker thread: the calls block.
#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

class QDBusPendingCall;

namespace tavelin {

/// An accessible object of some application.
struct AtSpiNode {
    QString service;
    QString path;

    bool operator==(const AtSpiNode&) const = default;
};

/// The answer to a call. Make many calls before reading any, and they share one round trip.
class AtSpiReply {
public:
    AtSpiReply() = default;
    explicit AtSpiReply(const QDBusPendingCall& call);

    /// Each of these waits, and gives nothing when the call failed or the deadline passed.
    QVariantList values() const;
    std::optional<int> number() const;
    std::optional<QString> text() const;
    std::optional<AtSpiNode> node() const;
    std::vector<AtSpiNode> nodes() const;
    quint64 stateBits() const;

private:
    QVariant first() const;

    std::shared_ptr<QDBusPendingCall> m_call;
};

class AtSpiBus {
public:
    AtSpiBus();
    AtSpiBus(const AtSpiBus&) = delete;
    AtSpiBus& operator=(const AtSpiBus&) = delete;
    ~AtSpiBus();

    /// Begins a piece of work, connecting if need be. False when the bus does not answer.
    bool begin(QDeadlineTimer deadline);
    QDeadlineTimer deadline() const { return m_deadline; }

    /// Qt and Chromium expose nothing unless the desktop's accessibility switch was on when they started.
    void switchOn() const;

    /// The interface is named without its "org.a11y.atspi." prefix.
    AtSpiReply call(const AtSpiNode& node, const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) const;
    AtSpiReply property(const AtSpiNode& node, const QString& interface, const QString& name) const;
    AtSpiReply processOf(const AtSpiNode& node) const;
    /// Has the application search below the node itself, which fails for toolkits that cannot.
    AtSpiReply firstDescendantWith(const AtSpiNode& node, int state) const;

private:
    QString m_connectionName;
    QDeadlineTimer m_deadline;
};

} // namespace tavelin
