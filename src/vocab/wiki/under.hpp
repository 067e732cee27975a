// What each pointer source has under the pointer, for the wiki look-up: wiki::Under, one entry
// per source (the HUD's tips, the worn-gear warning, the game windows, the party), the latest
// last, wiki::Thing, the page an entry names, and wiki::Lookup, whether the look-up mode is on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "vocab/hud/screen.hpp"

namespace wiki {

// A wiki page: a skill's, an item kind's, a guide page given by its file name, or a player's.
struct Thing {
    struct Skill {
        std::uint16_t number = 0;
        friend bool operator==(const Skill&, const Skill&) = default;
    };
    struct Item {
        std::uint8_t group = 0;
        std::uint16_t index = 0;
        friend bool operator==(const Item&, const Item&) = default;
    };
    struct Guide {
        std::string page;  // "guide-zen.html", with an optional "#anchor"
        friend bool operator==(const Guide&, const Guide&) = default;
    };
    // A player's wiki profile and showcase, by "realm:name" and "realm/name".
    struct Profile {
        std::string text;
        friend bool operator==(const Profile&, const Profile&) = default;
    };
    struct Stall {
        std::string text;
        friend bool operator==(const Stall&, const Stall&) = default;
    };
    std::variant<Skill, Item, Guide, Profile, Stall> what;
    friend bool operator==(const Thing&, const Thing&) = default;
};

// One source's report: the page, a short label and the rectangle it covers (virtual pixels).
struct Entry {
    Thing thing;
    std::string label;
    hud::Virt rect;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Resource: the look-up mode is armed (a click then opens the page under the pointer). The
// wiki's plug-in, which arms it, is still a stand-in; sources report only while it is armed.
struct Lookup {
    bool armed = false;
    friend bool operator==(const Lookup&, const Lookup&) = default;
};

// Resource: the entries by source name, the latest last.
struct Under {
    std::vector<std::pair<std::string, Entry>> entries;

    // Records `entry` for `source` (an unchanged entry keeps its place, a changed one moves
    // last), or with nothing forgets the source.
    void set(std::string_view source, std::optional<Entry> entry);
    // The entry of `source`; null while it has none.
    const Entry* try_get(std::string_view source) const;
};

}  // namespace wiki
