// The Move list's rules: sort positions, the road, the stage in use, the list of a stage, the
// look-up of typed names and the web front's stages.
#include "vocab/menu/warps.hpp"

#include <algorithm>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "items/seasons/seasons.hpp"
#include "vocab/login/worlds.hpp"

namespace menu {
namespace {

// Sort positions by entry id (0 sorts first).
constexpr std::pair<std::uint16_t, std::uint32_t> ORDER[] = {
    {0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 7},   {5, 8},   {6, 9},   {7, 10},  {8, 12},  {9, 13},
    {10, 14}, {11, 15}, {12, 16}, {13, 17}, {14, 19}, {15, 20}, {16, 21}, {17, 22}, {18, 23}, {19, 24},
    {20, 25}, {21, 26}, {22, 27}, {23, 28}, {24, 29}, {25, 30}, {26, 35}, {27, 31}, {28, 32}, {29, 33},
    {30, 34}, {31, 4},  {32, 5},  {33, 36}, {34, 37}, {42, 38}, {43, 6},  {52, 11}, {53, 18},
};
// Positions matter only relative to each other. Ids 31, 32 and 43 hold 4, 5 and 6, so those season
// entries sort between Noria at 3 and Devias at 7.
static_assert(std::size(ORDER) == 39, "0 and the 38 ids the order names");

// The old names players still type, with the entry each stands for.
constexpr std::pair<std::string_view, std::uint16_t> ALIASES[] = {
    {"Daredor_ruin1", 28}, {"Daredor_ruin2", 29}, {"Daredor_Remain", 30}, {"Elbeland", 31},
    {"Elbeland2", 32},     {"Elbeland3", 43},     {"Promised Land", 53},
};
static_assert(std::size(ALIASES) == 7);

std::string stage_tag(const Road& road, StageKey key) {
    return key && *key < road.tags.size() ? std::string(road.tags[*key]) : std::string("all");
}

}  // namespace

// [SECTION] Entries

std::uint32_t order(std::uint16_t id) {
    for (auto [key, at] : ORDER)
        if (key == id) return at;
    // Ids 37, 44 and 48 are not in the table and get 137, 144 and 148, which puts them after its
    // highest position, 38.
    return std::uint32_t(id) + 100;
}

// [SECTION] The road

Road Road::parse(std::string_view text) {
    Road road;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A line feed at the very end leaves an empty rest and ends the loop, so it adds no stage;
        // an empty line in the middle still adds one with an empty tag.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t stage = road.tags.size();
        bool first = true;
        while (true) {
            const std::size_t tab = line.find('\t');
            const std::string_view field = line.substr(0, tab);
            // The tag is stored even when empty, so that a line's number stays its index in tags;
            // the names after it carry that same index. Revavo, on the third line, gets stage 2.
            if (first) road.tags.push_back(field);
            else if (!field.empty()) road.names.emplace_back(field, stage);
            first = false;
            // This test must come before the prefix is removed: npos + 1 wraps to 0, the line
            // would never shrink and the loop would not end.
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
    }
    return road;
}

std::optional<std::size_t> Road::stage(std::string_view tag) const {
    for (std::size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == tag) return i;
    return std::nullopt;
}

std::optional<std::size_t> Road::stage_of_name(std::string_view name) const {
    for (auto [n, at] : names)
        if (n == name) return at;
    return std::nullopt;
}

// [SECTION] Lists

StageKey world_step(const Road& road, const std::optional<std::string>& stage_env, std::uint16_t world_offset,
                    std::span<const std::pair<std::string, std::string>> worlds) {
    if (stage_env) return road.stage(*stage_env);
    std::string_view key;
    if (world_offset == 0) key = "500x";
    else if (world_offset == 1000) key = "1x";
    else return std::nullopt;
    // The first pair with the wanted name decides, even when the road lacks its tag.
    for (const auto& [name, tag] : worlds)
        if (name == key) return road.stage(tag);
    return std::nullopt;
}

std::vector<Warp> list_at(const Road& road, StageKey key, bool season3) {
    std::vector<Warp> out;
    // The empty case is split off because 0 - 1 would wrap. The built-in road has 15 tags, so its
    // last stage is 14.
    const std::size_t last = road.tags.empty() ? 0 : road.tags.size() - 1;
    auto keep = [&](const Warp& w) {
        if (!key) return true;
        // Names are compared exactly here, without norm. At stage 2 Revavo (2) stays and Derori
        // (3) goes; Elveland, which the road lacks, waits for stage 14.
        if (auto at = road.stage_of_name(w.name)) return *at <= *key;
        return *key == last;
    };
    for (const Warp& w : WARPS)
        if (keep(w)) out.push_back(w);
    if (season3)
        for (const Warp& w : SEASON3_WARPS)
            if (keep(w)) out.push_back(w);
    std::ranges::stable_sort(out, {}, [](const Warp& w) { return order(w.id); });
    return out;
}

std::string norm(std::string_view name) {
    std::string out;
    for (char c : text::to_lower(name))
        if (c != ' ' && c != '_') out.push_back(c);
    return out;
}

// Each pass covers the whole list before a looser one starts, so a full name is not lost to an
// earlier entry that merely begins with it.
std::optional<Warp> find(std::span<const Warp> list, std::string_view name) {
    const std::string k = norm(name);
    for (const Warp& w : list)
        if (norm(w.name) == k) return w;
    // An alias whose entry is not in the list does not end the search; the prefix pass still runs.
    for (auto [alias, id] : ALIASES) {
        if (norm(alias) != k) continue;
        for (const Warp& w : list)
            if (w.id == id) return w;
    }
    // The length is that of the normalised name, so spaces and underscores do not count. Without
    // the minimum an empty name would match the first entry. In a sorted full list "dar" finds
    // DaredorRuins1.
    if (text::char_count(k) >= 3)
        for (const Warp& w : list)
            if (norm(w.name).starts_with(k)) return w;
    return std::nullopt;
}

Moves::Moves() : Moves(env::text("VORN_STAGE"), seasons::on(3)) {}

// The road's views point into ROAD_TEXT, a constant with static storage, so they stay valid
// however long this object lives.
Moves::Moves(std::optional<std::string> stage, bool season)
    : road(Road::parse(ROAD_TEXT)), stage_env(std::move(stage)), season3(season) {}

const std::vector<Warp>& Moves::at(StageKey key) {
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::vector<Warp> rows = list_at(road, key, season3);
    engine::log::info("menu: Move list at world {}: {} rows", stage_tag(road, key), rows.size());
    // Adding to a std::map does not move its other elements, so references handed out earlier stay
    // valid. Changing road or season3 later would not refresh lists already kept.
    return cache.emplace(key, std::move(rows)).first->second;
}

bool set_worlds(login::FrontWorlds& stored, std::vector<std::pair<std::string, std::string>> worlds) {
    // The order of the pairs counts: the same pairs rearranged are a change.
    if (worlds == stored.lines) return false;
    std::string shown;
    for (const auto& [name, tag] : worlds) {
        if (!shown.empty()) shown += ", ";
        shown += text::debug(name) + ' ' + text::debug(tag);
    }
    engine::log::info("menu: the front's stages: {}", shown.empty() ? "none (every land open)" : shown);
    stored.lines = std::move(worlds);
    return true;
}

}  // namespace menu
