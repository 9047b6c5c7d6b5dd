#include "platform/linux/RouteMonitor.h"

#include "base/Log.h"

#include <arpa/inet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tavelin {
namespace {

constexpr Logger log{"RouteMonitor"};

int subscribeToRouteChanges()
{
    const int netlink = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    // The IPv4 routes of a link or an address that goes away are dropped without a message of their own.
    const sockaddr_nl groups{.nl_family = AF_NETLINK,
                             .nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV4_RULE
                                 | RTMGRP_IPV6_IFADDR | RTMGRP_IPV6_ROUTE};
    if (netlink >= 0 && bind(netlink, reinterpret_cast<const sockaddr*>(&groups), sizeof groups) == 0)
        return netlink;

    log("Cannot watch the network, so it counts as reachable: {}", qt_error_string(errno));
    if (netlink >= 0)
        close(netlink);
    return -1;
}

void discardMessages(int netlink)
{
    while (recv(netlink, nullptr, 0, 0) >= 0 || errno == ENOBUFS) {}
}

/// Connecting a datagram socket only looks up the route, with every policy rule of a VPN taken into account.
template <class Address>
bool hasRoute(int family, const Address& destination)
{
    const int probe = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    const bool routed = connect(probe, reinterpret_cast<const sockaddr*>(&destination), sizeof destination) == 0;
    close(probe);
    return routed;
}

/// The addresses are reserved for documentation, so it takes a default route to reach them.
bool hasRouteToTheInternet()
{
    constexpr in_port_t anyPort = 443;
    sockaddr_in ipv4{.sin_family = AF_INET, .sin_port = htons(anyPort)};
    inet_pton(AF_INET, "203.0.113.1", &ipv4.sin_addr);
    sockaddr_in6 ipv6{.sin6_family = AF_INET6, .sin6_port = htons(anyPort)};
    inet_pton(AF_INET6, "2001:db8::1", &ipv6.sin6_addr);
    return hasRoute(AF_INET, ipv4) || hasRoute(AF_INET6, ipv6);
}

} // namespace

RouteMonitor::RouteMonitor()
    : m_netlink(subscribeToRouteChanges())
{
    if (m_netlink < 0)
        return;
    QObject::connect(&m_notifier, &QSocketNotifier::activated, &m_notifier, [this] {
        discardMessages(m_netlink);
        report();
    });
    m_notifier.setSocket(m_netlink);
    m_notifier.setEnabled(true);
    QMetaObject::invokeMethod(
        &m_notifier, [this] { report(); }, Qt::QueuedConnection);
}

RouteMonitor::~RouteMonitor()
{
    m_notifier.setEnabled(false);
    if (m_netlink >= 0)
        close(m_netlink);
}

void RouteMonitor::report() const
{
    notify(onStatusChange, hasRouteToTheInternet());
}

} // namespace tavelin
