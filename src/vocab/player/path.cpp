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

// One search's fixed terms.
struct PathFinder::Search {
    Tile start, goal;
    Test test;
    const void* ctx;
    std::uint32_t gen;
    std::int64_t box;  // the search stays within this many tiles of the start (Chebyshev)
};

namespace {

// The octile distance to the goal in hundredths of a straight step.
std::uint32_t estimate(Tile goal, std::int32_t x, std::int32_t y) {
    const std::int64_t ax = labs64(std::int64_t(goal.x) - x), ay = labs64(std::int64_t(goal.y) - y);
    const std::int64_t v = 100 * std::max(ax, ay) + 41 * std::min(ax, ay);
    return std::uint32_t(std::min<std::int64_t>(v, 0x7fffffff));
}

}  // namespace

PathFinder::Key PathFinder::pack(std::uint32_t f, std::uint32_t g, std::int32_t x, std::int32_t y, std::uint8_t dir) {
    return (Key(f) << 96) | (Key(g) << 64) | (Key(std::uint32_t(x) & 0xFFFF) << 24) |
           (Key(std::uint32_t(y) & 0xFFFF) << 8) | dir;
}

std::uint32_t PathFinder::next_generation() {
    if (++generation_ == 0x80000000u) {  // wrapped: every old stamp must read as unset
        for (Slot& sl : slots_) sl.stamp = 0;
        std::fill(asked_.begin(), asked_.end(), 0);
        generation_ = 1;
    }
    return generation_;
}

// The inner loop's steps stay inlined: as calls they cost the search about a tenth.
[[gnu::always_inline]] inline bool PathFinder::open(const Search& q, std::int32_t x, std::int32_t y) {
    std::uint32_t& asked = asked_[std::size_t(y) * GRID + std::size_t(x)];
    if ((asked & 0x7FFFFFFFu) != q.gen) asked = q.gen | (q.test(q.ctx, x, y) ? 0x80000000u : 0u);
    return asked & 0x80000000u;
}

[[gnu::always_inline]] inline void PathFinder::expand(const Search& q, std::uint32_t s, std::uint32_t g,
                                                     std::int32_t x, std::int32_t y, std::uint8_t dir) {
    for (std::uint8_t i = 0; i < 8; ++i) {
        const std::int32_t nx = x + DIR_X[i], ny = y + DIR_Y[i];
        if (std::max(labs64(std::int64_t(nx) - q.start.x), labs64(std::int64_t(ny) - q.start.y)) > q.box) continue;
        if (!on_grid(nx, ny) || !open(q, nx, ny)) continue;
        // A diagonal step costs 141, a change of direction 30 more.
        const std::uint32_t step = (DIR_X[i] != 0 && DIR_Y[i] != 0 ? 141u : 100u) + (dir != NO_DIR && i != dir ? 30u : 0u);
        const std::uint32_t ng = g + step;
        Slot& slot = slots_[state_of(nx, ny, i)];
        if (slot.stamp == q.gen && slot.cost <= ng) continue;
        slot = {q.gen, ng, s};
        heap_push(heap_, pack(ng + estimate(q.goal, nx, ny), ng, nx, ny, i));
    }
}

void PathFinder::walk_back(std::uint32_t s, std::uint32_t start_state) {
    while (s != start_state) {
        const std::uint32_t tile = s / 9;
        result_.push_back({std::int32_t(tile % GRID), std::int32_t(tile / GRID)});
        s = slots_[s].from;
    }
    std::reverse(result_.begin(), result_.end());
}

const std::vector<Tile>& PathFinder::search(Tile start, Tile goal, Test test, const void* ctx) {
    result_.clear();
    heap_.clear();
    expansions_ = 0;
    const std::int64_t d = std::max(labs64(std::int64_t(goal.x) - start.x), labs64(std::int64_t(goal.y) - start.y));
    const std::int64_t box = std::max<std::int64_t>(d + 16, 32);
    const std::uint64_t budget = std::max<std::uint64_t>(20000, 4 * std::uint64_t(box) * std::uint64_t(box));
    const Search q{start, goal, test, ctx, next_generation(), box};

    const std::uint32_t start_state = state_of(start.x, start.y, NO_DIR);
    slots_[start_state] = {q.gen, 0, 0};
    heap_.push_back(pack(estimate(goal, start.x, start.y), 0, start.x, start.y, NO_DIR));
    // The state nearest the goal so far: the path ends there when the goal cannot be reached.
    std::uint32_t best = start_state;
    std::uint32_t best_h = estimate(goal, start.x, start.y);
    while (!heap_.empty()) {
        const Key k = heap_pop(heap_);
        const std::uint32_t g = std::uint32_t(k >> 64);
        std::int32_t x = std::int32_t((k >> 24) & 0xFFFF), y = std::int32_t((k >> 8) & 0xFFFF);
        const std::uint8_t dir = std::uint8_t(k & 0xFF);
        if (dir == NO_DIR) x = start.x, y = start.y;  // the start, maybe off the grid
        const std::uint32_t s = state_of(x, y, dir);
        if (slots_[s].cost < g) continue;  // stale
        const std::uint32_t he = estimate(goal, x, y);
        if (he < best_h) best = s, best_h = he;
        if ((x == goal.x && y == goal.y) || expansions_ >= budget) break;
        ++expansions_;
        expand(q, s, g, x, y, dir);
    }
    walk_back(best, start_state);
    return result_;
}

std::deque<Tile> find_path(std::int32_t start_x, std::int32_t start_y, std::int32_t goal_x, std::int32_t goal_y,
                           const std::function<bool(std::int32_t, std::int32_t)>& test) {
    thread_local PathFinder finder;
    const auto& r = finder.search({start_x, start_y}, {goal_x, goal_y}, test);
    return {r.begin(), r.end()};
}

}  // namespace player
