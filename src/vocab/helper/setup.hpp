// The hunting helper's settings as far as other modules change them: helper::Setup with the
// mana-potion threshold, and helper::set_mana_at, through which the options window sets it.
// The helper itself (its settings block, the server's copy, the helper tick) comes later.
#pragma once

#include <cstdint>

namespace helper {

// The settings record; only the fields other modules touch so far.
struct Config {
    std::uint8_t mana_at = 3;  // tenths of mana under which a mana potion is drunk, 0..10
};

// Resource: the settings and whether the server's copy has arrived (`settled`).
struct Setup {
    Config config;
    bool settled = false;  // the server sent its copy; until then changes stay here
};

// Sets the mana-potion threshold and logs it. The server keeps the helper's settings; until
// its copy has arrived (always so while the helper is not built) the change stays here.
void set_mana_at(Setup& setup, std::uint8_t value);

}  // namespace helper
