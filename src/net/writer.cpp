// The writer thread: the only writer of the socket once the login is done. Packets arrive
// plain on the packet channel, in order, and leave enciphered.
#include "engine/log/log.hpp"
#include "net/session.hpp"

namespace net {

void writer(PacketQueue packets, Socket sock, Modulus keys, std::shared_ptr<const Shared> line) {
    // Kept from packet to packet, with room made before the line is steady: the first
    // keep-alive should not be the one that allocates.
    Bytes body, wire;
    body.reserve(Shared::SPARE_ROOM);
    wire.reserve(2 * Shared::SPARE_ROOM);
    for (int i = 0; i < 2; ++i) {
        Bytes spare;
        spare.reserve(64);
        line->give_spare(std::move(spare));
    }
    while (auto p = packets.recv()) {
        if (p->empty()) {
            sock.shutdown_write();
            engine::log::info("net: our side of the game server line closed");
            return;
        }
        if (line->muted()) continue;
        encrypt_into(*p, keys, body, wire);
        line->give_spare(std::move(*p));
        // The reading side notices a broken line on its own.
        if (!sock.write_all(wire)) return;
    }
}

}  // namespace net
