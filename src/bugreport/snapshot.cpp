// The report's text snapshot: fifteen titled sections of what the game shows at the moment of
// the report (place, session, device, character, options, items, buffs, pointer, who is near,
// open windows, chat, unanswered clicks) and the window's three summary lines.
#include "bugreport/bugreport.hpp"
#include "bugreport/snap.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "items/item.hpp"
#include "items/names.hpp"
#include "net/ids.hpp"
#include "server_host/server_host.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/freeze/record.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/rtt.hpp"
#include "vocab/wiki/class.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

#include <fmt/core.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>

namespace bugreport {

namespace {

constexpr std::array<std::string_view, 12> SLOT_NAMES = {
    "right hand", "left hand", "helm", "armor", "pants", "gloves",  // 0-5
    "boots",      "wings",     "pet",  "pendant", "ring 1", "ring 2",  // 6-11
};
static_assert(SLOT_NAMES.size() == 12);


std::string on_off(bool b) { return b ? "on" : "off"; }

std::string some(std::optional<std::uint16_t> v) { return v ? fmt::format("Some({})", *v) : "None"; }

std::string some_tile(const std::optional<player::Tile>& t) {
    return t ? fmt::format("Some(Tile({}, {}))", t->x, t->y) : "None";
}

// {:.0}: the nearest whole number, halves to even.
std::string whole(double v) { return fmt::format("{:.0f}", std::nearbyint(v)); }

std::int64_t chebyshev(const actors::Actor& a, std::int32_t x, std::int32_t y) {
    return std::max(std::abs(std::int64_t(a.tile.x) - x), std::abs(std::int64_t(a.tile.y) - y));
}

const actors::Actor* by_id(const std::vector<const actors::Actor*>& all, std::uint16_t id) {
    for (const actors::Actor* a : all)
        if (a->id == id) return a;
    return nullptr;
}

void items_in(const inventory::Inventory* inv, std::uint32_t from, std::uint32_t to, std::vector<std::string>& out) {
    if (!inv) return;
    for (const auto& [slot, item] : inv->items)
        if (slot >= from && slot <= to) out.push_back(item_line(slot, item));
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(sep) : std::string()) + parts[i];
    return out;
}

}  // namespace

// [SECTION] Small texts

std::string clock_text(std::uint64_t unix_secs) {
    const std::uint64_t day = unix_secs % 86400;
    return fmt::format("{:02}:{:02}:{:02}", day / 3600, day / 60 % 60, day % 60);
}

std::string age_text(std::uint64_t now, std::uint64_t t) {
    const std::uint64_t a = t > now ? 0 : now - t;
    if (a < 60) return fmt::format("{} s", a);
    if (a < 3600) return fmt::format("{} min", a / 60);
    return fmt::format("{} h {:02} min", a / 3600, a % 3600 / 60);
}

std::string session_time(std::uint64_t now, std::uint64_t t) {
    return fmt::format("{} ({} before the report)", utc_date(t), age_text(now, t));
}

std::uint8_t facing_of(float z_turn) {
    float degrees = std::fmod(z_turn * 57.29578f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    const float f = std::floor((degrees + 22.5f) / 45.0f + 1.0f);
    const auto capped = static_cast<std::uint32_t>(std::clamp(f, 0.0f, 255.0f));
    return static_cast<std::uint8_t>(capped & 7);
}

std::string slot_name(std::uint8_t slot) {
    if (slot < SLOT_NAMES.size()) return std::string(SLOT_NAMES[slot]);
    if (slot <= 203) return fmt::format("bag {}", slot);
    return fmt::format("store {}", slot);
}

std::string item_line(std::uint8_t slot, const items::Item& item) {
    std::vector<std::string> a{fmt::format("{}/{}", item.group, item.number)};
    if (item.skill) a.emplace_back("skill");
    if (item.luck) a.emplace_back("luck");
    if (item.option != 0) a.push_back(fmt::format("option {}", item.option));
    if (const unsigned ex = item.excellent & 0x3f; ex != 0) a.push_back(fmt::format("excellent {:06b}", ex));
    if (item.ancient != 0) a.push_back(fmt::format("ancient set {} +{}", item.ancient, item.ancient_bonus));
    a.push_back(fmt::format("dur {}", item.durability));
    return fmt::format("{}: {} ({})", slot_name(slot), items::title(item).first, join(a, ", "));
}

std::string actor_line(const actors::Actor& a) {
    // Players come without a monster number; of the rest, those that fight are monsters.
    const std::string_view word = !a.kind ? "player" : a.fighter ? "monster" : "npc";
    return fmt::format("{} {} (id {}{}) at {},{}{}", word, a.name, a.id, a.kind ? fmt::format(", type {}", *a.kind) : "",
                       a.tile.x, a.tile.y, a.dead ? ", dead" : "");
}

std::vector<const actors::Actor*> nearby(std::vector<const actors::Actor*> all, std::int32_t x, std::int32_t y) {
    std::erase_if(all, [&](const actors::Actor* a) { return chebyshev(*a, x, y) > 10; });
    std::ranges::stable_sort(all, [&](const actors::Actor* l, const actors::Actor* r) {
        const auto dl = chebyshev(*l, x, y), dr = chebyshev(*r, x, y);
        return dl != dr ? dl < dr : l->id < r->id;
    });
    return all;
}

// [SECTION] Locale and time zone

std::string locale_of(std::string_view v) {
    std::string s(v.substr(0, v.find_first_of(".@")));
    std::ranges::replace(s, '_', '-');
    return s;
}

std::string zone_of(std::string_view link) {
    constexpr std::string_view MARK = "zoneinfo/";
    const auto at = link.find(MARK);
    if (at == std::string_view::npos) return {};
    std::string_view rest = link.substr(at + MARK.size());
    return std::string(rest.substr(0, rest.find(MARK)));
}

std::pair<std::string, std::string> place() {
    std::string zone;
    if (auto tz = env::text("TZ"); tz && tz->find('/') != std::string::npos && !tz->starts_with('/')) {
        zone = *tz;
    } else {
        for (const char* link : {"/etc/localtime", "/var/db/timezone/localtime"}) {
            std::error_code ec;
            const auto target = std::filesystem::read_symlink(link, ec);
            if (ec) continue;
            zone = zone_of(text::lossy(target.string()));
            break;
        }
    }
    std::string locale;
    for (const char* name : {"LC_ALL", "LANG"}) {
        auto v = env::text(name);
        if (v && v->size() >= 2 && *v != "POSIX") {
            locale = locale_of(*v);
            break;
        }
    }
    // The system's preferred locale beyond these is LC_MESSAGES on this platform.
    if (locale.empty())
        if (auto v = env::text("LC_MESSAGES"); v && v->size() >= 2 && *v != "POSIX" && *v != "C") locale = locale_of(*v);
    return {locale, zone};
}

std::optional<std::uint64_t> peak_bytes() {
    rusage u{};
    if (::getrusage(RUSAGE_SELF, &u) != 0) return std::nullopt;
    return std::uint64_t(u.ru_maxrss) * 1024;  // KiB on Linux
}

// [SECTION] Session

std::vector<std::string> session_lines(std::uint64_t now, const Sess& s, std::optional<std::array<std::uint32_t, 3>> rtt) {
    std::vector<std::string> out;
    if (s.started_at != 0) out.push_back(fmt::format("Game started: {}", session_time(now, s.started_at)));
    out.push_back(s.logged_in_at ? fmt::format("Logged in: {}", session_time(now, *s.logged_in_at)) : "Logged in: (not now)");
    if (s.in_world_at) out.push_back(fmt::format("In the world since: {}", session_time(now, *s.in_world_at)));
    out.push_back(fmt::format("This run: {} login(s), {} world entr{} (character switches and reconnects count)", s.logins,
                              s.world_entries, s.world_entries == 1 ? "y" : "ies"));
    if (rtt)
        out.push_back(fmt::format("Network: step echo median {} ms, p95 {} ms, {} stall(s)", (*rtt)[0], (*rtt)[1], (*rtt)[2]));
    return out;
}

// [SECTION] Gathering

namespace {

// The pointer on the 640 x 480 screen, through the bar's mapping in its rows.
std::optional<glm::vec2> virtual_pointer(const engine::window::Window& w, const hud::Display& d) {
    const auto p = w.physical_cursor_position();
    if (!p || p->x < 0 || p->y < 0 || p->x >= float(w.physical_width()) || p->y >= float(w.physical_height()))
        return std::nullopt;
    const glm::vec2 logical = *p / w.scale_factor();
    const hud::Transform bar = hud::bar_scale(w, d);
    const float by = (logical.y - bar.y) / bar.scale;
    if (by >= 429) return glm::vec2{(logical.x - bar.x) / bar.scale, by};
    const hud::Transform s = hud::scale(w, d);
    const float y = (logical.y - s.y) / s.scale;
    if (y < 429) return glm::vec2{(logical.x - s.x) / s.scale, y};
    return std::nullopt;
}

constexpr std::string_view UNLESS_CARRIED = ", its tooltip shows unless an item is carried";

// The item under the point in the first docked grid of an NPC's window that has one there.
std::optional<std::string> docked_item_line(const windows::Open& open, glm::vec2 v) {
    if (!open.npc || !open.shop) return std::nullopt;
    const windows::Docks docks = windows::docks(open);
    for (const windows::Grid& g : open.shop->grids) {
        const std::optional<windows::Place> place = docks.grid(g);
        const std::optional<std::uint8_t> cell = place ? g.item_at(*place, v) : std::nullopt;
        if (!cell) continue;
        const auto it = g.items.find(*cell);
        if (it == g.items.end()) return std::nullopt;
        return fmt::format("Item under the pointer in the docked window (grid {}, cell {}): {} ({}/{}){}", g.kind, *cell,
                           items::title(it->second).first, it->second.group, it->second.number, UNLESS_CARRIED);
    }
    return std::nullopt;
}

std::vector<std::string> pointer_lines(const SnapIn& in) {
    std::vector<std::string> out;
    const player::Player* hero = in.hero;
    if (in.hovered) out.push_back(fmt::format("Hovered: {}", actor_line(*in.hovered)));
    if (hero && hero->attack) {
        const actors::Actor* a = by_id(in.actors, *hero->attack);
        out.push_back(fmt::format("Target: {}", a ? actor_line(*a) : fmt::format("id {} (not in view)", *hero->attack)));
    }
    if (hero && hero->talk) {
        const actors::Actor* a = by_id(in.actors, *hero->talk);
        out.push_back(fmt::format("Talking to: {}", a ? actor_line(*a) : fmt::format("id {}", *hero->talk)));
    }
    if (!in.window || !in.display) return out;
    const auto v = virtual_pointer(*in.window, *in.display);
    if (!v) return out;
    const bool covered = in.panes && in.panes->covers(*v);
    out.push_back(fmt::format("Pointer at {},{} of VORN's 640x480 screen{}", whole(v->x), whole(v->y),
                              covered ? " (over a feature window)" : ""));
    if (in.open && in.inventory && v->y < 429) {
        const windows::Docks docks = windows::docks(*in.open);
        if (docks.inv && windows::inv_zone(docks, *v))
            if (auto slot = windows::item_at(*in.inventory, docks, *v); slot && *slot >= 12 && *slot <= 203)
                if (auto it = in.inventory->items.find(*slot); it != in.inventory->items.end())
                    out.push_back(fmt::format("Item under the pointer: {}{}", item_line(*slot, it->second), UNLESS_CARRIED));
    }
    if (in.open)
        if (auto line = docked_item_line(*in.open, *v)) out.push_back(std::move(*line));
    return out;
}

std::vector<std::string> window_lines(const SnapIn& in) {
    std::vector<std::string> out;
    if (in.panes)
        for (std::string_view id : in.panes->ids())
            if (id != "bugreport") out.emplace_back(id);
    if (in.open) {
        if (in.open->inventory) out.emplace_back("inventory");
        if (in.open->character) out.emplace_back("character");
    }
    if (in.menu) {
        if (in.menu->game_open) out.emplace_back("system menu");
        if (in.menu->options_open) out.emplace_back("options");
        if (in.menu->move_open) out.emplace_back("move list");
        if (in.menu->bar_menu) out.emplace_back("menu list");
    }
    if (in.open && in.open->npc) {
        const std::string shop = in.open->shop ? in.open->shop->name : std::string();
        out.push_back(fmt::format("{} ({}), NPC window kind {}", shop, in.open->npc->name, in.open->talk_window));
    }
    return out;
}

std::vector<std::string> device_section(const SnapIn& in) {
    std::vector<std::string> out;
    const Device d = device();
    out.push_back(fmt::format("System: {}", join(device_lines(fmt::format("{} {}", d.os, d.os_version),
                                                                    fmt::format("{} {}", d.vendor, d.model), d.arch),
                                                       ", ")));
    const std::string g = gpu();
    out.push_back(fmt::format("Graphics: {}", g.empty() ? "not named yet" : g));
    if (const engine::window::Window* w = in.window) {
        const float f = w->scale_factor();
        out.push_back(fmt::format("Screen: {}x{} pixels at scale {}, window {}x{}", w->physical_width(), w->physical_height(),
                                  text::shortest(f), text::shortest(float(w->physical_width()) / f),
                                  text::shortest(float(w->physical_height()) / f)));
    }
    out.push_back(fmt::format("{} fps over the last second", whole(in.fps)));
    if (auto peak = peak_bytes()) out.push_back(fmt::format("Memory: {} MB at most so far", whole(double(*peak) / 1e6)));
    const auto [locale, zone] = place();
    out.push_back(fmt::format("Locale {}, time zone {}", locale, zone));
    return out;
}

}  // namespace

namespace {

// What several sections say of the hero: his numbers, class code, tile and place.
struct HeroFacts {
    hud::Stats stats;
    std::uint8_t code = 0;
    std::int32_t tx = 0, ty = 0;
    std::uint16_t map_number = 0;
    std::string map_name;
};

HeroFacts hero_facts(const SnapIn& in) {
    HeroFacts f;
    if (in.stats) f.stats = *in.stats;
    f.code = in.hero_list ? windows::class_code(f.stats, in.hero_list->classes)
                          : static_cast<std::uint8_t>((f.stats.class_ > 0 ? f.stats.class_ - 1 : 0) * 4);
    if (in.hero) f.tx = in.hero->tile.x, f.ty = in.hero->tile.y;
    f.map_number = in.map ? in.map->number : 0;
    f.map_name = in.map ? std::string(in.map->info.name) : std::string();
    return f;
}

std::vector<std::string> when_lines(const SnapIn& in, const HeroFacts& f, const std::string& time_text) {
    const player::Player* hero = in.hero;
    std::uint8_t facing = 0;
    if (hero && in.hero_rotation) {
        const glm::quat q = *in.hero_rotation;
        facing = facing_of(std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
    }
    std::vector<std::string> when;
    when.push_back(fmt::format("Time: {}", time_text));
    when.push_back(fmt::format("Build: build {} ({}), commit {}", BUILD, VERSION, commit()));
    when.push_back(fmt::format("Server: {}", text::lossy(unshifted_server_host())));
    when.push_back(fmt::format("Map: {} {}, tile {},{}, facing {}", f.map_number, f.map_name, f.tx, f.ty, facing));
    if (hero)
        when.push_back(fmt::format("Hero: {}{} steps queued, goal {}, attacking {}, talking to {}", hero->dead ? "dead, " : "",
                                   hero->path.size(), some_tile(hero->goal), some(hero->attack), some(hero->talk)));
    return when;
}

std::vector<std::string> character_lines(const SnapIn& in, const HeroFacts& f, const std::string& account) {
    const hud::Stats& st = f.stats;
    std::vector<std::string> ch;
    ch.push_back(fmt::format("Account: {}", account));
    ch.push_back(fmt::format("Name: {}, {} (class {}), level {}, {} points free", st.name, wiki::class_name(f.code), f.code,
                             st.level, st.points));
    ch.push_back(fmt::format("Strength {}, Agility {}, Vitality {}, Energy {}, Command {}", st.stats[0], st.stats[1],
                             st.stats[2], st.stats[3], st.stats[4]));
    ch.push_back(fmt::format("HP {}/{}, MP {}/{}, AG {}/{}, zen {}, exp {}", st.life, st.max_life, st.mana, st.max_mana,
                             st.ag, st.max_ag, st.zen, st.experience));
    ch.push_back(fmt::format("Attack speed {}, magic speed {}, PK state {}", st.attack_speed, st.magic_speed,
                             in.hero_list ? in.hero_list->pk : 3));
    return ch;
}

std::vector<std::string> option_lines(const SnapIn& in) {
    std::vector<std::string> opt;
    if (const menu::Menu* m = in.menu) {
        opt.push_back(fmt::format("Enhanced effects {}, wheel zoom {}, auto attack {}, master {}%, effects {}%, music {}%, area {}%",
                                  on_off(m->enhanced_effects), on_off(m->wheel_zoom), on_off(m->auto_attack), m->master,
                                  m->effects, m->music, m->area));
        opt.push_back(fmt::format("Frame rate {}, 3D resolution {}%",
                                  m->fps != 0 ? fmt::format("capped at {}", m->fps) : std::string("uncapped"), m->scale));
    }
    opt.push_back(fmt::format("VORN_CONTENT: {}", env::raw("VORN_CONTENT").value_or("(none: Seasons 0-2 only)")));
    return opt;
}

std::vector<std::string> buff_lines(const SnapIn& in) {
    std::vector<std::string> buffs;
    if (in.buffs)
        if (auto it = in.buffs->lists.find(net::HERO_ID); it != in.buffs->lists.end())
            for (std::uint8_t b : it->second) buffs.push_back(fmt::format("buff {}", b));
    return buffs;
}

std::optional<std::array<std::uint32_t, 3>> rtt_of(const SnapIn& in) {
    if (in.rtt)
        if (auto sum = in.rtt->summary()) return std::array<std::uint32_t, 3>{sum->median, sum->p95, sum->stalls};
    return std::nullopt;
}

}  // namespace

Snapshot gather(const SnapIn& in, std::uint64_t now) {
    const HeroFacts f = hero_facts(in);
    const Sess sess = session_record();
    std::string account_text = sess.account;
    if (account_text.empty()) account_text = env::raw("VORN_USER").value_or("(not known)");
    const std::string time_text = utc_date(now);

    Snapshot s;
    s.hero = f.stats.name;
    s.at = now;
    auto add = [&](std::string_view title) -> std::vector<std::string>& {
        s.sections.push_back({std::string(title), {}});
        return s.sections.back().lines;
    };
    add("When and where") = when_lines(in, f, time_text);
    add("Session") = session_lines(now, sess, rtt_of(in));
    add("Device") = device_section(in);
    add("Character") = character_lines(in, f, account_text);
    add("Options") = option_lines(in);
    items_in(in.inventory, 0, 11, add("Equipment"));
    items_in(in.inventory, 12, 75, add("Bag"));
    items_in(in.inventory, 76, 203, add("Bag extensions (Magic Backpack)"));
    items_in(in.inventory, 204, 254, add("Personal store"));
    add("Buffs") = buff_lines(in);
    add("Pointed at") = pointer_lines(in);
    auto& near = add("Nearby (10 tiles)");
    for (const actors::Actor* a : nearby(in.actors, f.tx, f.ty)) near.push_back(actor_line(*a));
    add("Open windows") = window_lines(in);
    auto& chat_lines = add("Chat and system lines");
    if (in.chat)
        for (const std::string& l : in.chat->tail(30)) chat_lines.push_back(scrub(l));
    add("Freezes (a click nothing answered, freeze)") = freeze::recent();

    s.summary = {fmt::format("{} ({}) at {},{}", f.map_name, f.map_number, f.tx, f.ty),
                 fmt::format("{}, {} {}", f.stats.name, wiki::class_name(f.code), f.stats.level), time_text};
    return s;
}

Snapshot Snap::gather(std::uint64_t now) {
    SnapIn in;
    if (stats) in.stats = &**stats;
    if (hero_list) in.hero_list = &**hero_list;
    if (map) in.map = &**map;
    for (auto [p, t] : hero) {
        in.hero = &p;
        in.hero_rotation = t.rotation;
        break;
    }
    if (menu) in.menu = &**menu;
    for (const engine::window::Window& w : window) {
        in.window = &w;
        break;
    }
    if (display) in.display = &**display;
    if (fps) in.fps = (*fps)->value;
    if (inventory) in.inventory = &**inventory;
    if (buffs) in.buffs = &**buffs;
    // The null entity is never alive, so it matches no actor.
    const engine::ecs::Entity under = hovered ? (*hovered)->actor.value_or(engine::ecs::Entity::null()) : engine::ecs::Entity::null();
    for (auto [e, a] : actors) {
        in.actors.push_back(&a);
        if (under == e) in.hovered = &a;
    }
    if (panes) in.panes = &**panes;
    if (open) in.open = &**open;
    if (chat) in.chat = &**chat;
    if (rtt) in.rtt = &**rtt;
    return bugreport::gather(in, now);
}

}  // namespace bugreport
