// Path finding on the 256 x 256 tile grid: an A* over (tile, direction of arrival) with a turn
// surcharge, bounded by a box around the start and an expansion budget. When the goal cannot
// be reached the path leads to the tile that came closest, so clicks on walls still walk.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace player {

// A tile of the grid, (x, y).
struct Tile {
    std::int32_t x = 0, y = 0;
    bool operator==(const Tile&) const = default;
};

struct TileHash {
    std::size_t operator()(const Tile& t) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t(std::uint32_t(t.x)) << 32) | std::uint32_t(t.y));
    }
};

// Tile offsets of the eight directions, in the order the neighbours are tried.
inline constexpr std::int32_t DIR_X[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
inline constexpr std::int32_t DIR_Y[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// A tile is walkable when its attribute byte (index x + 256 y) is 0 or 1; off the grid or
// past the array it is not.
bool walkable(const std::vector<std::uint8_t>& attr, std::int32_t x, std::int32_t y);

// The search with its buffers kept between calls: after the first search no further memory
// is taken (the result vector included). Tiles off the grid are never entered, whatever the
// test says.
class PathFinder {
public:
    using Test = bool (*)(const void* ctx, std::int32_t x, std::int32_t y);

    PathFinder();

    // Finds the path from start to goal; the result (first step first, the start left out) is
    // valid until the next search. Empty: no step.
    const std::vector<Tile>& search(Tile start, Tile goal, Test test, const void* ctx);

    template <class F>
    const std::vector<Tile>& search(Tile start, Tile goal, const F& allowed) {
        return search(start, goal, [](const void* c, std::int32_t x, std::int32_t y) {
            return (*static_cast<const F*>(c))(x, y);
        }, &allowed);
    }

    // Expansions of the last search (for the benchmarks and tests).
    std::uint64_t expansions() const { return expansions_; }

private:
    // One search state's slot: valid in the search whose generation it carries.
    struct Slot {
        std::uint32_t stamp, cost, from;
    };
    // A heap entry packed as f, g, x, y, dir from the high bits down, so one integer compare
    // orders entries as (f, g, x, y, dir). Only the start can lie off the grid; it is alone on
    // the heap when popped, so its packed tile is never compared.
    __extension__ typedef unsigned __int128 Key;
    std::vector<Slot> slots_;
    // Per tile: the generation in which its test was asked, and the answer (bit 31), so each
    // tile's rules run once per search however many states reach it.
    std::vector<std::uint32_t> asked_;
    std::vector<Key> heap_;
    std::vector<Tile> result_;
    std::uint32_t generation_ = 0;
    std::uint64_t expansions_ = 0;

    struct Search;
    static Key pack(std::uint32_t f, std::uint32_t g, std::int32_t x, std::int32_t y, std::uint8_t dir);
    // The next search's stamp; on wrapping, every slot and answer is cleared.
    std::uint32_t next_generation();
    // Whether the tile may be walked (its test runs once per search).
    bool open(const Search& q, std::int32_t x, std::int32_t y);
    // Pushes the neighbours of state `s` at (x, y), reached at cost `g` moving in `dir`.
    void expand(const Search& q, std::uint32_t s, std::uint32_t g, std::int32_t x, std::int32_t y, std::uint8_t dir);
    // The path from the start state to state `s`, into result_.
    void walk_back(std::uint32_t s, std::uint32_t start_state);
};

// The search with a caller's walkability test (the developer runs pass the attribute rule).
std::deque<Tile> find_path(std::int32_t start_x, std::int32_t start_y, std::int32_t goal_x, std::int32_t goal_y,
                           const std::function<bool(std::int32_t, std::int32_t)>& test);

}  // namespace player
