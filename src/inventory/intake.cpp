// Inventory tracking from server events. Every event is applied to a copy that is checked whole
// before it replaces the inventory; see inventory/intake.hpp.
#include "inventory/intake.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log/log.hpp"

namespace inventory {

namespace {

using Bytes = std::vector<std::uint8_t>;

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

// Every item is placed before the first check, because overlaps only show once the neighbours are
// in the map. A slot out of range drops the whole list; a slot named twice keeps the last record
// that decodes.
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
    inv.items = std::move(next.items);
    return true;
}

bool put(Inventory& inv, std::uint8_t slot, const Bytes& record, std::string_view what) {
    auto item = checked(slot, record, what);
    if (!item) return false;
    // The check needs the new item in place, so it runs on a copy, and a failure returns with inv
    // untouched. An item already at the slot is replaced.
    Inventory next = inv;
    next.items[slot] = *item;
    if (!sound(next, {slot}, what)) return false;
    inv.items = std::move(next.items);
    return true;
}

bool moved(Inventory& inv, const net::Event::ItemMoved& e) {
    // An answer without an item is a refusal: the oldest pending move is forgotten and the items
    // stay where they are.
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
        // Pending moves older than the one matching the answered item are dropped. With 12, 20, 30
        // pending and an answer equal to the item at 20, 12 goes here, 20 is taken off below
        // together with its item, and 30 keeps waiting. Without a match the oldest entry counts as
        // answered.
        const auto hit = std::find_if(next.pending.begin(), next.pending.end(), [&](const auto& p) {
            if (!p) return false;
            const auto it = next.items.find(*p);
            return it != next.items.end() && it->second == *item;
        });
        if (hit != next.pending.end()) next.pending.erase(next.pending.begin(), hit);
    }
    if (!next.pending.empty()) {
        // The source is emptied before the item is placed, so an item shifted by one cell does not
        // overlap its own old position.
        if (const auto source = next.pending.front()) next.items.erase(*source);
        next.pending.pop_front();
    }
    if (item && e.a == 0) {
        next.items[e.b] = *item;
        if (!sound(next, {e.b}, "move answer")) return false;
    }
    // The whole copy moves over, not just the items, because pending has changed too.
    inv = std::move(next);
    return true;
}

bool bags(Inventory& inv, const Bytes& f) {
    std::uint8_t n = 0;
    // A forced count replaces the frame's value but still waits for a matching frame, whose first
    // four bytes are then enough.
    if (const auto forced = fake_extensions()) {
        if (f.size() < 4 || f[2] != 0xF3 || f[3] != 0x03) return true;
        n = *forced;
    } else {
        // The count is read from f[88], hence the 89 bytes; the size test comes first so that no
        // index runs past a short frame. Other frames return true, as nothing was dropped.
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
        // Uses find rather than [], so an empty slot does not gain a default item.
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

// Keep this in step with apply: track calls apply only when this is true, so an event handled
// there but left out here never arrives. Raw frames are narrowed by the same two bytes that bags
// tests.
bool concerns(const net::Event& event) {
    using E = net::Event;
    if (auto* e = std::get_if<E::Raw>(&event)) return e->frame.size() >= 4 && e->frame[2] == 0xF3 && e->frame[3] == 0x03;
    return std::holds_alternative<E::Inventory>(event) || std::holds_alternative<E::ItemAdded>(event) ||
           std::holds_alternative<E::ItemChanged>(event) || std::holds_alternative<E::SlotValue>(event) ||
           std::holds_alternative<E::SlotCleared>(event) || std::holds_alternative<E::PickUp>(event) ||
           std::holds_alternative<E::ItemMoved>(event);
}

std::optional<float> pvp_lock_of(std::span<const std::uint8_t> f) {
    if (f.size() < 6 || f[0] != 0xC1 || f[2] != 0x7A || f[3] != 0) return std::nullopt;
    // The low byte comes first: 0x88 0x13 is 0x1388, or 5000 ms, which gives 5.0 s.
    return float(unsigned(f[4]) | unsigned(f[5]) << 8) / 1000.0f;
}

}  // namespace inventory
