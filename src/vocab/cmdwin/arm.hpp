// What the fan menu needs of the command window: its commands, the message that arms one and
// the armed command. The command window answers Arm and keeps Armed.
#pragma once

#include <cstdint>
#include <optional>

namespace cmdwin {

enum class Cmd : std::uint8_t {
    Trade = 0, Buy = 1, Party = 2, Whisper = 3, Guild = 4, Alliance = 5, Rival = 6,
    RivalOff = 7, Friend = 8, Follow = 9, Duel = 10, Join = 11, Soccer = 12,
};

// Message: arm this command; the next tap on a player aims it.
struct Arm {
    Cmd cmd = Cmd::Trade;
};

// Resource: the armed command, or none.
struct Armed {
    struct Command {
        Cmd cmd = Cmd::Trade;
        bool fan = false;  // armed from the fan menu
        friend bool operator==(const Command&, const Command&) = default;
    };
    std::optional<Command> armed;
    friend bool operator==(const Armed&, const Armed&) = default;
};

}  // namespace cmdwin
