// The writer thread: the only writer of the socket once the login is done. Packets arrive
// plain on the packet channel, in order, and leave enciphered.
#include "engine/log/log.hpp"
#include "net/session.hpp"

namespace net {

void writer(PacketQueue packets, Socket sock, Modulus keys, std::shared_ptr<const Shared> line) {
    while (auto p = packets.recv()) {
        if (p->empty()) {
            sock.shutdown_write();
            engine::log::info("net: our side of the game server line closed");
            return;
        }
        if (line->muted()) continue;
        Bytes wire = encrypt(std::move(*p), keys);
        // The reading side notices a broken line on its own.
        if (!sock.write_all(wire)) return;
    }
}

}  // namespace net
