// A small world for the test server (vorn-testserver and end-to-end tests): accounts and their
// characters kept in memory, the hero's steps echoed, two monsters and an NPC near the hero's
// start on map 0 that walk about, chat lines echoed to their speaker, and timed script frames.
//
//     auto accounts = std::make_shared<testserver::Accounts>("Ayla");
//     cfg.game = testserver::small_world(accounts, {.script = frames});
//
// Accounts have passwords: an account met for the first time is made with the password it
// logged in with (and starts with one character); after that a wrong password is refused at
// the login and at a delete. The accounts outlive one connection, so a tool serving client
// after client keeps them.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/script_file.hpp"
#include "support/server/test_server.hpp"

namespace testserver {

// [SECTION] The world's fixed layout

inline constexpr std::uint16_t WORLD_MAP = 0;
inline constexpr std::uint8_t WORLD_START_X = 130, WORLD_START_Y = 125;  // where the hero enters
inline constexpr std::uint16_t WORLD_HERO_ID = 0x0200;

// A monster or NPC of the world: its object id, its monster number and the tile it walks about.
struct Dweller {
    std::uint16_t id = 0;
    std::uint16_t number = 0;
    std::uint8_t x = 0, y = 0;
    std::string_view name;
};
inline constexpr std::array<Dweller, 3> WORLD_DWELLERS = {{
    {0x0101, 0, 133, 123, "Bull Fighter"},           // Monster/Monster01.bmd
    {0x0102, 1, 127, 128, "Hound"},                  // Monster/Monster02.bmd
    {0x0103, 251, 128, 121, "Hanzo The Blacksmith"},  // NPC/Smith01.bmd
}};
static_assert(WORLD_DWELLERS.size() == 3, "two monsters and an NPC");
// Each walk goes one corner on around a square of this side, from the dweller's tile.
inline constexpr std::uint8_t WORLD_ROUND = 2;
// The tile dweller `index` (of WORLD_DWELLERS) stands on after `walks` walks; the dwellers
// start at different corners of their squares.
std::array<std::uint8_t, 2> dweller_tile(std::size_t index, std::size_t walks);

// A Move-list entry the world answers: the warp request for `entry` puts the hero on map
// `map` at (x, y). Other entries go unanswered.
struct WarpSpot {
    std::uint16_t entry = 0;
    std::uint16_t map = 0;
    std::uint8_t x = 0, y = 0;
};
inline constexpr std::array<WarpSpot, 2> WORLD_WARPS = {{
    {2, 0, 125, 130},  // Dodiduze: the home map, a few tiles from the start
    {3, 3, 175, 110},  // Noria
}};
// The teleport (C3 1C 0F) that answers a warp to `spot`.
Bytes warped(const WarpSpot& spot);

// [SECTION] Accounts

inline constexpr std::size_t MAX_CHARACTERS = 5;

// Accounts and their characters; safe to share between servers and threads.
class Accounts {
public:
    // Every new account starts with one character `first` (level 1, first class).
    explicit Accounts(std::string first = "Ayla") : first_(std::move(first)) {}

    // Gives `account` the password `password` unless it has one; its characters are made at
    // its first use.
    void add(const std::string& account, const std::string& password);
    // True when `password` is the account's; an unknown account is made with it.
    [[nodiscard]] bool sign_in(const std::string& account, const std::string& password);
    // The account's characters, making the account on first use.
    std::vector<Char> list(const std::string& account);
    // Adds a level-1 character with the class byte of a list record; false when the name is
    // taken by anyone, is not 4 to 10 visible ASCII bytes, the class is unknown or the
    // account is full.
    [[nodiscard]] bool create(const std::string& account, const std::string& name, std::uint8_t class_byte);
    // False when the password is not the account's or no such character is listed.
    [[nodiscard]] bool remove(const std::string& account, const std::string& name, const std::string& password);
    [[nodiscard]] std::optional<Char> try_get(const std::string& account, const std::string& name);

private:
    std::vector<Char>& of(const std::string& account);  // lock held
    std::mutex lock_;
    std::string first_;
    std::map<std::string, std::vector<Char>> accounts_;
    std::map<std::string, std::string> passwords_;
};

// [SECTION] The world's script

struct WorldOptions {
    std::vector<TimedFrame> script;                            // sent after entering, at their times
    std::chrono::milliseconds appear_after{1000};              // dwellers come into view this long after entering
    std::chrono::milliseconds walk_every{2000};                // then each takes a walk this often
    std::chrono::milliseconds tick{50};                        // how often timed frames are looked at
};

// The game line of the small world: hello, then every request served until the client leaves
// (back to character select and in again as often as it likes).
Script small_world(std::shared_ptr<Accounts> accounts, WorldOptions options = {});

// Frames of the world, for tests: the dwellers coming into view, one walk.
Bytes dwellers_in_view(const std::vector<std::array<std::uint8_t, 2>>& tiles);
Bytes walk_frame(std::uint16_t id, std::array<std::uint8_t, 2> from, std::array<std::uint8_t, 2> to);

}  // namespace testserver
