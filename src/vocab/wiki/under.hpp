// What each pointer source has under the pointer, for the wiki look-up: wiki::Under, one entry
// per source (the HUD's tips, the worn-gear warning, the game windows, the party), the latest
// last, wiki::Thing, the page an entry names, wiki::Lookup, whether the look-up mode is on,
// and the markers of the buttons that open the wiki or arm the mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "items/item.hpp"
#include "vocab/hud/screen.hpp"

namespace wiki {

// A wiki page: what it is about. Compared field by field; texts byte by byte.
struct Thing {
    struct Item {  // an item kind
        std::uint8_t group = 0;
        std::uint16_t index = 0;
        friend bool operator==(const Item&, const Item&) = default;
    };
    struct ItemLevel {  // an item kind at a nonzero upgrade level
        std::uint8_t group = 0;
        std::uint16_t index = 0;
        std::uint8_t level = 0;
        friend bool operator==(const ItemLevel&, const ItemLevel&) = default;
    };
    struct ItemOf {  // one item with all its options
        items::Item item;
        friend bool operator==(const ItemOf&, const ItemOf&) = default;
    };
    struct Monster {  // a monster or NPC kind
        std::uint16_t kind = 0;
        friend bool operator==(const Monster&, const Monster&) = default;
    };
    struct Skill {
        std::uint16_t number = 0;
        friend bool operator==(const Skill&, const Skill&) = default;
    };
    struct Guide {
        std::string page;  // "guide-zen.html", with an optional "#anchor"
        friend bool operator==(const Guide&, const Guide&) = default;
    };
    struct Map {
        std::uint16_t map = 0;
        friend bool operator==(const Map&, const Map&) = default;
    };
    struct Player {  // a player in view, by the server's object id
        std::uint16_t key = 0;
        friend bool operator==(const Player&, const Player&) = default;
    };
    struct Profile {  // a player's web profile key
        std::string who;
        friend bool operator==(const Profile&, const Profile&) = default;
    };
    struct Stall {  // the showcase of that profile; the key with every ':' written '/'
        std::string who;
        friend bool operator==(const Stall&, const Stall&) = default;
    };
    struct Letter {
        std::string from, at;  // the sender's name, the sending time
        friend bool operator==(const Letter&, const Letter&) = default;
    };
    struct Market {  // the market's front page, or one item kind's market page
        std::optional<std::pair<std::uint8_t, std::uint16_t>> kind;
        friend bool operator==(const Market&, const Market&) = default;
    };
    struct Home {
        friend bool operator==(const Home&, const Home&) = default;
    };
    std::variant<Item, ItemLevel, ItemOf, Monster, Skill, Guide, Map, Player, Profile, Stall, Letter, Market, Home> what;
    friend bool operator==(const Thing&, const Thing&) = default;
};

// The debug form for log lines: the variant's name and its fields, texts quoted ("Home" alone).
std::string debug(const Thing& thing);

// The thing of an item: the gold-shop guide for a kind the active content does not know (with
// `check_season`), else ItemOf while it has an option query, else ItemLevel or Item.
Thing item_thing(const items::Item& item, bool check_season);
// The item's options as the wiki's query ("lvl=7&luck=1"); empty for kinds without one.
std::string item_query(const items::Item& item);
// The kind is known and its content season is on.
bool item_has_page(std::uint8_t group, std::uint16_t index);

// One source's report: the page, a short label and the rectangle it covers (virtual pixels).
struct Entry {
    Thing thing;
    std::string label;
    hud::Virt rect;  // compared as numbers: -0 equals 0, NaN never equal
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Resource: the look-up mode is armed (a click then opens the page under the pointer).
struct Lookup {
    bool armed = false;
    friend bool operator==(const Lookup&, const Lookup&) = default;
};

// Message: a look-up click on a player asks for its player card (answered by the card's module).
struct ShowCard {
    std::uint16_t key = 0;
    std::string name;
    std::string class_name;
    std::optional<std::string> guild;
    bool is_self = false;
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

// Markers on buttons other windows build: a press opens the wiki's front page / flips the mode.
struct WikiButton {};
struct LookUpButton {};

}  // namespace wiki
