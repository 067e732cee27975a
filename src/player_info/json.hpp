// The web front's answers read as JSON: player_info::J (a value tree), player_info::Reader (a
// small reader with a nesting limit that never reads past its bytes), and the game values built
// from the tree: an item, a worn item, a public profile, a showcase count, commendations.
// Nothing here touches the network or the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "items/item.hpp"

namespace player_info {

// One JSON value. Objects keep their members in document order, duplicates included; a
// lookup takes the first member of that key.
struct J {
    struct Null {
        friend bool operator==(Null, Null) = default;
    };
    struct Member;
    using Arr = std::vector<J>;
    using Obj = std::vector<Member>;
    std::variant<Null, bool, double, std::string, Arr, Obj> v;

    const std::string* str() const;
    const double* num() const;
    const bool* boolean() const;
    const Arr* arr() const;
    const Obj* obj() const;
    bool null() const;
    // The first member named `key`; null when this is no object or has no such member.
    const J* get(std::string_view key) const;
    friend bool operator==(const J&, const J&);
};
// One member of an object: its key and its value.
struct J::Member {
    std::string first;
    J second;
    Member(std::string key, J value) : first(std::move(key)), second(std::move(value)) {}
    friend bool operator==(const Member&, const Member&) = default;
};
// Defined once J and its members are complete (clang refuses them inside J).
inline const std::string* J::str() const { return std::get_if<std::string>(&v); }
inline const double* J::num() const { return std::get_if<double>(&v); }
inline const bool* J::boolean() const { return std::get_if<bool>(&v); }
inline const J::Arr* J::arr() const { return std::get_if<Arr>(&v); }
inline const J::Obj* J::obj() const { return std::get_if<Obj>(&v); }
inline bool J::null() const { return std::holds_alternative<Null>(v); }
inline bool operator==(const J& a, const J& b) { return a.v == b.v; }

inline constexpr std::size_t MAX_DEPTH = 32;

struct Reader {
    std::string_view text;
    std::size_t pos = 0;

    std::optional<J> value(std::size_t depth);
    std::optional<std::string> string();

private:
    void skip();
    std::optional<J> array(std::size_t depth);
    std::optional<J> object(std::size_t depth);
    std::optional<J> number();
    std::optional<J> literal(std::string_view word, J value);
};

// The whole body as one value with only white space around it.
std::optional<J> document(std::string_view body);

struct Worn {
    items::Item item;
    std::uint8_t slot = 0;  // equipment slot 0-11
    friend bool operator==(const Worn&, const Worn&) = default;
};

struct Public {
    std::vector<Worn> worn;
    std::optional<std::string> class_name;
    std::optional<std::uint32_t> level;
    std::optional<std::uint32_t> showcase;
    bool shows_equipment = false;
    bool shows_profile = false;
    bool shows_stall = false;
    bool takes_kudos = false;
    friend bool operator==(const Public&, const Public&) = default;
};

struct Kudos {
    std::vector<std::pair<std::string, std::uint32_t>> counts;
    std::vector<std::string> mine;
    bool loaded = false;
    bool busy = false;
    friend bool operator==(const Kudos&, const Kudos&) = default;
};

// The set names of the item kind's two tiers (empty for none); the item model's set tables
// by default.
using SetNames = std::pair<std::string, std::string>;
SetNames kind_sets(std::uint8_t group, std::uint16_t index);

std::optional<items::Item> item_of(const J& value);
// The same with the set names given, for tests.
std::optional<items::Item> item_of(const J& value, SetNames (*sets)(std::uint8_t, std::uint16_t));
std::optional<Worn> worn(const J& value);
std::optional<Public> sheet(std::uint16_t status, std::string_view body);
std::optional<std::uint32_t> stall_items(std::uint16_t status, std::string_view body);
// The counts and the hero's own kinds of a commendation answer.
std::optional<std::pair<decltype(Kudos::counts), decltype(Kudos::mine)>> kudos_of(std::string_view body);

// The twelve slot names, by slot number.
std::string_view slot_name(std::uint8_t slot);

}  // namespace player_info
