// The small world's chat-room server: the game server grants a room with a friend (a ticket
// and a room number, FriendsPlay's answer to the room request), the client logs into it over a
// connection of its own, hears the member list, and every line it says comes back to the room
// with the friend's answer; a friend invited into the room joins it.
//
//     auto rooms = testserver::RoomServer::start(0, false).value();   // any free port
//     options.rooms = rooms;  // the client dials port 55980 + its world offset
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "net/socket.hpp"
#include "support/server/test_server.hpp"

namespace testserver {

// What a friend in a room answers to every line the hero says.
inline constexpr std::string_view ROOM_REPLY = "see you at the gate";
// The ticket of the first room granted; each later grant takes the next number.
inline constexpr std::uint32_t FIRST_TICKET = 4711;

class RoomServer {
public:
    // Listens on loopback `port` (0: any free one); `kessa` is the key family of the game line.
    static std::expected<std::shared_ptr<RoomServer>, std::string> start(std::uint16_t port, bool kessa);
    ~RoomServer();
    std::uint16_t port() const { return port_; }

    struct Grant {
        std::uint16_t number = 0;
        std::uint32_t ticket = 0;
    };
    // A room of `hero` with `with`, who waits in it; the hero's ticket into it.
    Grant grant(std::string_view hero, std::string_view with);
    // `name` joins room `number`; false when there is no such room.
    bool invite(std::uint16_t number, std::string_view name);
    // Every line said in the rooms so far, as "name: text".
    std::vector<std::string> said() const;

    // The frames the room server sends.
    static Bytes members_frame(const std::vector<std::pair<std::uint8_t, std::string>>& members);
    static Bytes joined_frame(std::uint8_t index, std::string_view name, bool left);
    static Bytes said_frame(std::uint8_t index, std::string_view text);

    struct Room {
        std::string hero;
        std::uint32_t ticket = 0;
        std::vector<std::pair<std::uint8_t, std::string>> members;
        std::vector<int> sockets;  // fds of the connections logged in
    };

private:
    RoomServer() = default;
    void accept_loop();
    void serve(net::Socket sock);
    void to_room(Room& room, const Bytes& frame);  // lock held

    net::Listener listener_;
    std::uint16_t port_ = 0;
    bool kessa_ = false;
    std::atomic<bool> stopping_{false};
    mutable std::mutex lock_;
    std::map<std::uint16_t, Room> rooms_;
    std::map<int, std::shared_ptr<net::Socket>> open_;
    std::vector<std::string> said_;
    std::uint16_t next_room_ = 1;
    std::uint32_t next_ticket_ = FIRST_TICKET;
    std::thread accepting_;
    std::vector<std::thread> serving_;
};

}  // namespace testserver
