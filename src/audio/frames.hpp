// The raw server frames the sounds listen to, each decoded into what it asks of them: a
// firecracker's bang, ground drops that should sound as they appear, bleeding starting or
// ending, rain, a purchase, a castle event's loops, a changed item. Pure: bytes in, a record
// out; audio/server.cpp plays it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace audio {

struct FrameSound {
    struct Firecracker {   // C1 F3 40: the tile it bursts on
        std::uint8_t x = 0, y = 0;
    };
    struct Drops {         // C2 20, C1 2F: drops new to the ground (15-bit ids)
        std::vector<std::uint16_t> ids;
    };
    struct Bleeding {      // C1 07 (starts or ends), C1 1B (ends)
        std::uint16_t id = 0;
        bool on = false;
    };
    struct Rain {          // C1 0F, 4 bytes
        bool on = false;
    };
    struct Bought {        // C1 32: a purchase, or a 4-byte FF answer that is one only after a shop's answer
        bool after_shop = false;
    };
    struct EventLoops {    // C1 9B: the castle event's loop, or none when it ends
        std::optional<std::string_view> loop;
    };
    struct ItemChanged {   // C1 F3 14: the sound of the change
        std::string_view sound;
    };
};
using FrameSoundVariant =
    std::variant<FrameSound::Firecracker, FrameSound::Drops, FrameSound::Bleeding, FrameSound::Rain,
                 FrameSound::Bought, FrameSound::EventLoops, FrameSound::ItemChanged>;

// What a raw frame asks of the sounds; none for the frames they do not listen to.
std::optional<FrameSoundVariant> frame_sound(std::span<const std::uint8_t> frame);

}  // namespace audio
