// helper::set_mana_at.
#include "vocab/helper/setup.hpp"

#include "engine/log/log.hpp"

namespace helper {

void set_mana_at(Setup& setup, std::uint8_t value) {
    setup.config.mana_at = value;
    engine::log::info("helper: mana potion level {}0%{}", value,
                      setup.settled ? "" : " (here only: the server's settings not in yet)");
}

}  // namespace helper
