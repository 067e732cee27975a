// The game-master mark of the small world (marks_world.hpp).
#include "support/server/marks_world.hpp"

namespace testserver {

Bytes object_buff_frame(std::uint16_t id, std::uint8_t buff, bool on) {
    return frame(net::C1, {0x07, std::uint8_t(on ? 1 : 0), std::uint8_t(id >> 8), std::uint8_t(id), buff});
}

}  // namespace testserver
