// Inventory tracking from server events and the potion rules.
// Every event is applied to a copy that is checked whole before it replaces the inventory.
#include "inventory/track.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "items/names.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "items/seasons/seasons.hpp"

namespace inventory {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string shown(const items::Item& item) { return items::display(item).first; }

// A decoded item with its slot in range, or nothing (logged).
std::optional<items::Item> checked(std::uint8_t slot, const Bytes& record, std::string_view what) {
    if (slot >= STORE_END) {
        engine::log::warn("inventory: {} for slot {} dropped, no such slot", what, slot);
        return std::nullopt;
    }
    auto item = items::decode(record);
    if (!item) engine::log::info("inventory: {} for slot {} dropped, the item record does not decode", what, slot);
    return item;
}

// Whether every item of `next` touched at `slots` lies soundly; logs the first that does not.
bool sound(const Inventory& next, std::initializer_list<std::uint8_t> slots, std::string_view what) {
    for (std::uint8_t s : slots)
        if (!next.sound_at(s)) {
            engine::log::warn("inventory: {} dropped, the item at slot {} would leave its bag or overlap another", what, s);
            return false;
        }
    return true;
}

bool list(Inventory& inv, const net::Event::Inventory& e) {
    Inventory next = inv;
    next.items.clear();
    for (const auto& [slot, record] : e.items) {
        if (slot >= STORE_END) {
            engine::log::warn("inventory: inventory list dropped, slot {} out of range", slot);
            return false;
        }
        if (auto item = items::decode(record)) next.items[slot] = *item;
    }
    for (const auto& [slot, item] : next.items)
        if (!sound(next, {slot}, "inventory list")) return false;
    std::string text;
    for (const auto& [slot, item] : next.items) {
        if (!text.empty()) text += ", ";
        text += std::to_string(slot) + ":" + shown(item);
    }
    engine::log::info("inventory: {}", text);
    inv.items = std::move(next.items);
    return true;
}

bool put(Inventory& inv, std::uint8_t slot, const Bytes& record, std::string_view what) {
    auto item = checked(slot, record, what);
    if (!item) return false;
    Inventory next = inv;
    next.items[slot] = *item;
    if (!sound(next, {slot}, what)) return false;
    engine::log::info("inventory: slot {} gets {}", slot, shown(*item));
    inv.items = std::move(next.items);
    return true;
}

bool moved(Inventory& inv, const net::Event::ItemMoved& e) {
    if (!e.item) {
        engine::log::info("item move refused");
        if (!inv.pending.empty()) inv.pending.pop_front();
        return true;
    }
    engine::log::info("item moved to {}/{}", e.a, e.b);
    const auto item = items::decode(*e.item);
    if (e.a == 0 && e.b >= STORE_END) {
        engine::log::warn("inventory: move answer dropped, slot {} out of range", e.b);
        return false;
    }
    Inventory next = inv;
    if (item) {
        const auto hit = std::find_if(next.pending.begin(), next.pending.end(), [&](const auto& p) {
            if (!p) return false;
            const auto it = next.items.find(*p);
            return it != next.items.end() && it->second == *item;
        });
        if (hit != next.pending.end()) next.pending.erase(next.pending.begin(), hit);
    }
    if (!next.pending.empty()) {
        if (const auto source = next.pending.front()) next.items.erase(*source);
        next.pending.pop_front();
    }
    if (item && e.a == 0) {
        next.items[e.b] = *item;
        if (!sound(next, {e.b}, "move answer")) return false;
    }
    inv = std::move(next);
    return true;
}

bool bags(Inventory& inv, const Bytes& f) {
    std::uint8_t n = 0;
    if (const auto forced = fake_extensions()) {
        if (f.size() < 4 || f[2] != 0xF3 || f[3] != 0x03) return true;
        n = *forced;
    } else {
        if (f.size() < 89 || (f[0] != 0xC1 && f[0] != 0xC3) || f[2] != 0xF3 || f[3] != 0x03) return true;
        n = std::min<std::uint8_t>(f[88], MAX_EXTENSIONS);
    }
    if (n != inv.extensions) engine::log::info("inventory: {} bag extension{}", n, n == 1 ? "" : "s");
    inv.extensions = n;
    return true;
}

}  // namespace

bool apply(Inventory& inv, const net::Event& event) {
    using E = net::Event;
    if (auto* e = std::get_if<E::Inventory>(&event)) return list(inv, *e);
    if (auto* e = std::get_if<E::ItemAdded>(&event)) return put(inv, e->slot, e->item, "added item");
    if (auto* e = std::get_if<E::ItemChanged>(&event)) return put(inv, e->byte, e->item, "placed item");
    if (auto* e = std::get_if<E::SlotValue>(&event)) {
        // slot in the low byte, the new durability in the high byte
        const std::uint8_t slot = std::uint8_t(e->value & 0xFF), value = std::uint8_t(e->value >> 8);
        engine::log::info("inventory: slot {} now holds {}", slot, value);
        if (auto it = inv.items.find(slot); it != inv.items.end()) it->second.durability = value;
        return true;
    }
    if (auto* e = std::get_if<E::SlotCleared>(&event)) {
        inv.items.erase(e->byte);
        return true;
    }
    if (auto* e = std::get_if<E::PickUp>(&event)) {
        if (e->accepted) inv.items.erase(e->byte);
        return true;
    }
    if (auto* e = std::get_if<E::ItemMoved>(&event)) return moved(inv, *e);
    if (auto* e = std::get_if<E::Raw>(&event)) return bags(inv, e->frame);
    return true;
}

// [SECTION] Potions

bool Drinks::allow(Drinks& d, const Inventory& inv, std::uint8_t slot, const hud::Stats& stats, float min_gap) {
    const auto it = inv.items.find(slot);
    if (it == inv.items.end()) return true;
    auto below = [](std::uint32_t now, std::uint32_t max) { return max == 0 || now < max; };
    if (is_healing(it->second)) {
        if (d.pvp_left > 0 || d.mana.since < 0.5f || d.heal.pending || !below(stats.life, stats.max_life) ||
            d.heal.since < min_gap)
            return false;
        d.heal = {stats.life, 0};
        return true;
    }
    if (is_mana(it->second)) {
        if (d.heal.since < 0.5f || d.mana.pending || !below(stats.mana, stats.max_mana) || d.mana.since < min_gap)
            return false;
        d.mana = {stats.mana, 0};
        return true;
    }
    return true;
}

void Drinks::tick(float dt, const hud::Stats& stats) {
    pvp_left = std::max(pvp_left - dt, 0.0f);
    auto age = [dt](DrinkMark& m, std::uint32_t now) {
        m.since += dt;
        if (m.pending && (m.since > 4.0f || *m.pending != now)) m.pending.reset();
    };
    age(heal, stats.life);
    age(mana, stats.mana);
}

std::optional<float> pvp_lock_of(std::span<const std::uint8_t> f) {
    if (f.size() < 6 || f[0] != 0xC1 || f[2] != 0x7A || f[3] != 0) return std::nullopt;
    return float(unsigned(f[4]) | unsigned(f[5]) << 8) / 1000.0f;
}

std::optional<float> cool_bar_top(const Inventory& inv, const Drinks& d, std::uint8_t key) {
    const float frac = d.pvp_total > 0 ? d.pvp_left / d.pvp_total : 0.0f;
    const Found f = inv.quick(key);
    if (!f.found || frac <= 0) return std::nullopt;
    const auto it = inv.items.find(f.slot);
    if (it == inv.items.end() || !is_healing(it->second)) return std::nullopt;
    return 443.0f + 20.0f * (1.0f - frac);
}

std::vector<std::uint8_t> fired_boxes(std::optional<std::uint8_t> key, bool right_click,
                                      std::optional<std::pair<float, float>> pointer) {
    std::vector<std::uint8_t> out;
    const bool right = right_click && pointer.has_value();
    const bool in_row = right && pointer->second >= 445 && pointer->second < 465;
    for (std::uint8_t j = 0; j < 4; ++j) {
        const bool in_span = right && pointer->first >= 10 + 38.0f * j && pointer->first <= 30 + 38.0f * j;
        if ((in_span && (in_row || key == j)) || (key == j && !in_span)) out.push_back(j);
    }
    return out;
}

bool quick_settable(const items::Item& item) {
    const auto n = item.number;
    const bool listed = n <= 10 || n == 20 || (n >= 35 && n <= 40) || (n >= 46 && n <= 50);
    return item.group == 14 && listed && seasons::on(seasons::item(item.group, n));
}

void reset_character(Inventory& inv, Drinks& drinks) {
    inv.quick_kinds = {};
    inv.extensions = 0;
    drinks = Drinks{};
}

}  // namespace inventory
