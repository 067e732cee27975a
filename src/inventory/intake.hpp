// The inventory kept in step with the server: each typed event applied to the hero's items,
// and the PvP healing lock read from its raw frame. Server input is checked whole before it
// touches the inventory: an event that does not fit is logged and dropped, never half-applied.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "net/event.hpp"
#include "vocab/inventory/inventory.hpp"

namespace inventory {

// Applies one server event to the inventory. False when the event was dropped (logged); the
// items taken are named in the log by the caller (inventory/plugin.cpp), which has the names.
bool apply(Inventory& inventory, const net::Event& event);
// Whether apply can change the inventory on this event (every other event leaves it as it is).
bool concerns(const net::Event& event);

// The PvP healing lock in seconds from a raw frame (C1 7A 00, length in ms at bytes 4-5).
std::optional<float> pvp_lock_of(std::span<const std::uint8_t> frame);

}  // namespace inventory
