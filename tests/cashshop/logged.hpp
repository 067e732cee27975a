// The log lines of cashshop that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::cashshop {

// Every request, labelled, whether or not the line was up to take it.
inline constexpr support::Logged SENT{"cashshop: sent {}"};
// The catalogue fetch failed: the reason, escaped.
inline constexpr support::Logged NO_CATALOG{"cashshop: no catalog: {}"};
inline constexpr support::Logged CATALOG{"cashshop: catalog of {} products, first purchase {}% off"};
// A catalogue past its bound: the rest of its lines are dropped, said once.
inline constexpr support::Logged CATALOG_FULL{"cashshop: catalog holds more than {} products; the rest are dropped"};
// VORN_CATALOG outside a developer run is never read.
inline constexpr support::Logged CATALOG_NOT_DEV{"cashshop: VORN_CATALOG is read only in a developer run"};
inline constexpr support::Logged CATALOG_NOT_FILE{"cashshop: VORN_CATALOG {} is not a regular file"};
inline constexpr support::Logged CATALOG_TOO_LARGE{"cashshop: VORN_CATALOG {} is larger than"};
// Every developer purchase says what it spends.
inline constexpr support::Logged DEV_BUYS{"cashshop: VORN_SHOP buys {} for {}"};
inline constexpr support::Logged DEV_USES{"cashshop: VORN_SHOP uses {} from bag slot {}"};
inline constexpr support::Logged NO_SHOP_HERE{"cashshop: no shop here (another window {}, dead {}, safe zone {})"};
inline constexpr support::Logged OPEN{"cashshop: open"};
inline constexpr support::Logged REFUSED{"cashshop: refused"};
inline constexpr support::Logged POINTS{"cashshop: points Kessa Gold {} Zovido Vezivu {}"};
inline constexpr support::Logged BUY_RESULT{"cashshop: buy result {}: {}"};
inline constexpr support::Logged TAKE_RESULT{"cashshop: take result {}: {}"};
inline constexpr support::Logged STORED{"cashshop: stored item {} is {} (product {} price {})"};

// The window's clicks.
inline constexpr support::Logged BUY_BOX{"cashshop: buy box for {}"};
// What a buy box (package, confirm) shows it charges, and for what.
inline constexpr support::Logged BOX_ASKS{"cashshop: the {} box asks {} for {}"};
inline constexpr support::Logged BOX_OK{"cashshop: box {} answered OK"};
inline constexpr support::Logged BOX_CANCELLED{"cashshop: box {} cancelled"};
inline constexpr support::Logged PAGE{"cashshop: page {} of {}"};
inline constexpr support::Logged PICKED{"cashshop: picked {} ({})"};
inline constexpr support::Logged CATEGORY{"cashshop: category {}"};
inline constexpr support::Logged LIST_FROM{"cashshop: list from line {}"};
inline constexpr support::Logged CHOICES_FROM{"cashshop: choices from {}"};
inline constexpr support::Logged CARD{"cashshop: painted card {} for {}/{}"};
}  // namespace logged::cashshop
