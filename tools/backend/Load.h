// What a listener's connections hold together, and the order in which they give up their places.
#pragma once

#include <QtGlobal>

#include <list>
#include <map>

namespace tavelin::server {

class Ticket;

/// Bounds three things that all the connections share: the places, of which streams and bodies in progress take all
/// but a few; the bodies being received, in all; and what the streams hold of frames that are not whole yet, in all.
struct Load {
    int connections = 0;
    qint64 bodyBytes = 0;
    qint64 unfinishedFrameBytes = 0;
    /// The connections that were turned away, kept only so that their clients can read why, and those still
    /// sending their heads; in each, the one that has waited longest first. Then the streams and the bodies being
    /// received, the one that has passed nothing for longest first. None holds a request that arrived whole, and
    /// they make room in this order.
    std::list<Ticket*> turnedAway;
    std::list<Ticket*> heads;
    /// Those that have passed nothing since they began, whoever began first, come before the others: one that
    /// has only just begun has not passed nothing for longest.
    std::list<Ticket*> silentSinceBegun;
    std::list<Ticket*> inProgress;
    std::size_t mostInProgress = 1;
    /// The bodies being received that count towards the bodies in all, the one that has passed nothing for longest
    /// first.
    std::list<Ticket*> countedBodies;
    /// The streams by their clients, so that each stream, once opened on its own socket, finds its place.
    std::map<quint64, Ticket*> streams;
};

} // namespace tavelin::server
