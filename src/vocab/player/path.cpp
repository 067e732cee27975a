// The tile-grid search. States are (tile, arrival direction) stored densely: 9 slots per grid
// tile plus one for a start off the grid; a generation stamp spares clearing them per search.
#include "vocab/player/path.hpp"

#include <algorithm>
#include <cstdlib>

namespace player {

namespace {

constexpr std::int32_t GRID = 256;
constexpr std::uint32_t STATES = GRID * GRID * 9 + 1;
constexpr std::uint32_t OFF_GRID_START = STATES - 1;
constexpr std::uint8_t NO_DIR = 8;

bool on_grid(std::int32_t x, std::int32_t y) { return x >= 0 && y >= 0 && x < GRID && y < GRID; }

std::uint32_t state_of(std::int32_t x, std::int32_t y, std::uint8_t dir) {
    if (!on_grid(x, y)) return OFF_GRID_START;  // only the start can be off the grid
    return (std::uint32_t(y) * GRID + std::uint32_t(x)) * 9 + dir;
}

std::int64_t labs64(std::int64_t v) { return v < 0 ? -v : v; }

// A 4-ary min-heap over packed keys: shallower than a binary one, its children share a line.
template <class K>
void heap_push(std::vector<K>& h, K k) {
    std::size_t i = h.size();
    h.push_back(k);
    while (i > 0) {
        const std::size_t p = (i - 1) / 4;
        if (!(k < h[p])) break;
        h[i] = h[p];
        i = p;
    }
    h[i] = k;
}

template <class K>
K heap_pop(std::vector<K>& h) {
    const K top = h.front();
    const K last = h.back();
    h.pop_back();
    const std::size_t n = h.size();
    if (n == 0) return top;
    std::size_t i = 0;
    for (;;) {
        const std::size_t c = 4 * i + 1;
        if (c >= n) break;
        std::size_t m = c;
        const std::size_t end = std::min(c + 4, n);
        for (std::size_t j = c + 1; j < end; ++j)
            if (h[j] < h[m]) m = j;
        if (!(h[m] < last)) break;
        h[i] = h[m];
        i = m;
    }
    h[i] = last;
    return top;
}

}  // namespace

bool walkable(const std::vector<std::uint8_t>& attr, std::int32_t x, std::int32_t y) {
    if (!on_grid(x, y)) return false;
    const std::size_t i = std::size_t(x) + 256 * std::size_t(y);
    return i < attr.size() && attr[i] <= 1;
}

PathFinder::PathFinder() : slots_(STATES, Slot{0, 0, 0}), asked_(GRID * GRID, 0) {
    heap_.reserve(4096);
    result_.reserve(512);
}

const std::vector<Tile>& PathFinder::search(Tile start, Tile goal, Test test, const void* ctx) {
    result_.clear();
    heap_.clear();
    expansions_ = 0;
    if (++generation_ == 0x80000000u) {  // wrapped: every old stamp must read as unset
        for (Slot& sl : slots_) sl.stamp = 0;
        std::fill(asked_.begin(), asked_.end(), 0);
        generation_ = 1;
    }
    const std::uint32_t gen = generation_;

    const std::int64_t d = std::max(labs64(std::int64_t(goal.x) - start.x), labs64(std::int64_t(goal.y) - start.y));
    const std::int64_t box = std::max<std::int64_t>(d + 16, 32);
    const std::uint64_t budget = std::max<std::uint64_t>(20000, 4 * std::uint64_t(box) * std::uint64_t(box));
    const auto h = [&](std::int32_t x, std::int32_t y) -> std::uint32_t {
        const std::int64_t ax = labs64(std::int64_t(goal.x) - x), ay = labs64(std::int64_t(goal.y) - y);
        const std::int64_t v = 100 * std::max(ax, ay) + 41 * std::min(ax, ay);
        return std::uint32_t(std::min<std::int64_t>(v, 0x7fffffff));
    };
    const auto pack = [](std::uint32_t f, std::uint32_t g, std::int32_t x, std::int32_t y, std::uint8_t dir) {
        return (Key(f) << 96) | (Key(g) << 64) | (Key(std::uint32_t(x) & 0xFFFF) << 24) |
               (Key(std::uint32_t(y) & 0xFFFF) << 8) | dir;
    };

    const std::uint32_t start_state = state_of(start.x, start.y, NO_DIR);
    slots_[start_state] = {gen, 0, 0};
    heap_.push_back(pack(h(start.x, start.y), 0, start.x, start.y, NO_DIR));
    Tile best_tile = start;
    std::uint8_t best_dir = NO_DIR;
    std::uint32_t best_h = h(start.x, start.y);

    while (!heap_.empty()) {
        const Key k = heap_pop(heap_);
        struct {
            std::uint32_t g;
            std::int32_t x, y;
            std::uint8_t dir;
        } e{std::uint32_t(k >> 64), std::int32_t((k >> 24) & 0xFFFF), std::int32_t((k >> 8) & 0xFFFF),
            std::uint8_t(k & 0xFF)};
        if (e.dir == NO_DIR) e.x = start.x, e.y = start.y;  // the start, maybe off the grid
        const std::uint32_t s = state_of(e.x, e.y, e.dir);
        if (slots_[s].cost < e.g) continue;  // stale
        const std::uint32_t he = h(e.x, e.y);
        if (he < best_h) best_tile = {e.x, e.y}, best_dir = e.dir, best_h = he;
        if ((e.x == goal.x && e.y == goal.y) || expansions_ >= budget) break;
        ++expansions_;
        for (std::uint8_t i = 0; i < 8; ++i) {
            const std::int32_t nx = e.x + DIR_X[i], ny = e.y + DIR_Y[i];
            if (std::max(labs64(std::int64_t(nx) - start.x), labs64(std::int64_t(ny) - start.y)) > box) continue;
            if (!on_grid(nx, ny)) continue;
            std::uint32_t& asked = asked_[std::size_t(ny) * GRID + std::size_t(nx)];
            if ((asked & 0x7FFFFFFFu) != gen) asked = gen | (test(ctx, nx, ny) ? 0x80000000u : 0u);
            if (!(asked & 0x80000000u)) continue;
            const std::uint32_t step = (DIR_X[i] != 0 && DIR_Y[i] != 0 ? 141u : 100u) +
                                       (e.dir != NO_DIR && i != e.dir ? 30u : 0u);
            const std::uint32_t g = e.g + step;
            const std::uint32_t n = state_of(nx, ny, i);
            Slot& slot = slots_[n];
            if (slot.stamp == gen && slot.cost <= g) continue;
            slot = {gen, g, s};
            heap_push(heap_, pack(g + h(nx, ny), g, nx, ny, i));
        }
    }

    // Walk back from the best state to the start state.
    std::uint32_t s = state_of(best_tile.x, best_tile.y, best_dir);
    while (s != start_state) {
        const std::uint32_t tile = s / 9;
        result_.push_back({std::int32_t(tile % GRID), std::int32_t(tile / GRID)});
        s = slots_[s].from;
    }
    std::reverse(result_.begin(), result_.end());
    return result_;
}

std::deque<Tile> find_path(std::int32_t start_x, std::int32_t start_y, std::int32_t goal_x, std::int32_t goal_y,
                           const std::function<bool(std::int32_t, std::int32_t)>& test) {
    thread_local PathFinder finder;
    const auto& r = finder.search({start_x, start_y}, {goal_x, goal_y}, test);
    return {r.begin(), r.end()};
}

}  // namespace player
