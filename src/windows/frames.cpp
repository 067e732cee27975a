// The game windows' readers of server frames: the vault's answers, the hero facts of the
// character frames (class list, state, fruit counters, murderer level, promotion), the fruit
// results and the NPC store's prices. Pure: the systems that feed them are in vault.cpp,
// character.cpp and npc_window.cpp.
#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "net/ids.hpp"
#include "tooltip/texts.hpp"
#include "windows/character.hpp"
#include "windows/vault.hpp"
#include "windows/windows.hpp"

namespace windows {

namespace {

// Decodes server frames by their first byte, opcode and length, and copies the values into the
// vault, hero, stats or shop the caller passes in. The readers that return false or none for a
// frame leave that state untouched, and a store-price frame that is too short is logged and
// ignored. A promotion only changes an entry of the class list, so the character list has to be
// read before it.
constexpr std::uint16_t HERO_KEY = 512;
// Kinds and levels whose price a store keeps: a store-price frame can list 65,535 records of
// any kind, frame after frame.
constexpr std::size_t MOST_PRICES = 4096;
// Global texts of the stats by stat index (strength, agility, vitality, energy, command).
constexpr std::uint32_t STAT_TEXT[] = {166, 167, 169, 168, 1900};

std::uint16_t le16(std::span<const std::uint8_t> f, std::size_t at) { return bytes::le<std::uint16_t>(f, at).value_or(0); }
std::uint32_t le32(std::span<const std::uint8_t> f, std::size_t at) {
    return bytes::le<std::uint32_t>(f, at).value_or(0);
}
// The object key of two bytes, its top bit (the view flag) cleared.
bool names_hero(std::span<const std::uint8_t> f, std::size_t at) { return net::id_be(f, at) == HERO_KEY; }

}  // namespace

// [SECTION] Vault and hero

bool vault_frame(std::span<const std::uint8_t> f, Vault& vault, hud::Stats& stats) {
    if (f.size() < 4 || f[0] != 0xC1) return false;
    if (f[2] == 0x83) {
        engine::log::info("vault: protection {}", f[3]);
        // The flag is assigned from the test, so any other answer code unlocks the vault.
        vault.locked = f[3] == 1 || f[3] == 10 || f[3] == 11;
        return true;
    }
    if (f[2] != 0x81 || f.size() < 12) return false;
    const std::uint32_t kept = le32(f, 4), carried = le32(f, 8);
    engine::log::info("vault: zen {} (inventory {}), ok {}", kept, carried, f[3]);
    // A zero result still counts as a handled frame, but its amounts are not taken over.
    if (f[3] != 0) {
        vault.zen = kept;
        stats.zen = carried;
    }
    return true;
}

namespace {

void character_list(std::span<const std::uint8_t> f, Hero& hero, bool forced_ext) {
    const std::size_t count = f.size() >= 7 ? f[6] : 0;
    std::vector<std::pair<std::string, std::uint8_t>> classes;
    if (count > 0 && f.size() > 8) {
        // The entry size is derived from the frame's length: two entries in 76 bytes are (76 - 8)
        // / 2 = 34 bytes each. The count is tested first so that it cannot divide by zero, and
        // entries list_classes refuses are skipped.
        const std::size_t size = (f.size() - 8) / count;
        for (std::size_t i = 0; i < count; ++i)
            if (auto entry = list_classes(f, size, i)) classes.push_back(std::move(*entry));
    }
    hero.classes = std::move(classes);
    hero.vault_ext = (f.size() > 7 && f[7] != 0) || forced_ext;
    engine::log::debug("windows: classes {}, vault {}", text::debug(hero.classes), hero.vault_ext ? "extended" : "normal");
}

void promotion(std::span<const std::uint8_t> f, Hero& hero, const hud::Stats& stats) {
    for (auto& [name, code] : hero.classes) {
        if (name != stats.name) continue;
        // Only the two low bits change, and the rest of the code is kept. Code 5 with 0xC9 becomes
        // 4 | 2 = 6; with 0xCC, code 6 becomes 7 and code 12 becomes 13.
        const std::uint8_t low = f[5] == 0xC9 ? 2 : code <= 11 ? 3 : 1;
        code = std::uint8_t((code & 0xFC) | low);
        engine::log::debug("windows: {} is now class {}", text::debug(name), code);
        return;
    }
}

}  // namespace

bool hero_frame(std::span<const std::uint8_t> f, Hero& hero, const hud::Stats& stats, bool forced_ext) {
    if (f.size() < 3 || (f[0] != 0xC1 && f[0] != 0xC3)) return false;
    if (f[2] == 0xA3) {
        // Frames about any character other than the hero are turned down here.
        if (f.size() < 7 || !names_hero(f, 3) || (f[5] != 0xC9 && f[5] != 0xCC)) return false;
        promotion(f, hero, stats);
        return true;
    }
    if (f[2] != 0xF3 || f.size() < 4) return false;
    switch (f[3]) {
        case 0x00: character_list(f, hero, forced_ext); return true;
        case 0x03: {
            // The last fruit counter takes bytes 80 and 81, which makes 82 the shortest usable
            // length.
            if (f.size() < 82) return false;
            hero.pk = f[72];
            hero.fruits = {le16(f, 74), le16(f, 76), le16(f, 78), le16(f, 80)};
            std::uint64_t next = 0;
            // These eight bytes are big-endian, unlike the fruit counters, and the value goes only
            // into the log.
            for (std::size_t i = 16; i < 24; ++i) next = next << 8 | f[i];
            engine::log::debug("windows: hero state {} fruits {}, next exp {}", hero.pk, text::debug(hero.fruits), next);
            return true;
        }
        case 0x05:
            if (f.size() < 32) return false;
            hero.fruits = {le16(f, 24), le16(f, 26), le16(f, 28), le16(f, 30)};
            return true;
        case 0x08:
            if (f.size() < 7 || !names_hero(f, 4)) return false;
            hero.pk = f[6];
            return true;
        default: return false;
    }
}

std::optional<std::pair<std::string, std::uint8_t>> list_classes(std::span<const std::uint8_t> frame, std::size_t size,
                                                                 std::size_t index) {
    // The class byte at offset 15 is the last one read below, so a shorter entry cannot be
    // decoded.
    if (size < 16) return std::nullopt;
    const std::size_t start = 8 + index * size;
    if (start + size > frame.size()) return std::nullopt;
    const auto entry = frame.subspan(start, size);
    const auto name_bytes = entry.subspan(1, 10);
    // A name that fills all ten bytes has no closing zero; the search then stops at the end of the
    // field.
    const auto end = std::find(name_bytes.begin(), name_bytes.end(), std::uint8_t{0});
    std::string name = text::lossy(name_bytes.first(std::size_t(end - name_bytes.begin())));
    // In 34-byte entries the class sits in the upper five bits, so 0x30 gives 6; other sizes use
    // the whole byte.
    const std::uint8_t code = size == 34 ? std::uint8_t(entry[15] >> 3) : entry[15];
    return std::pair{std::move(name), code};
}

// [SECTION] Fruits

std::optional<std::string> fruit_result(std::span<const std::uint8_t> f, hud::Stats& stats, Hero& hero) {
    if (f.size() <= 6 || f[0] != 0xC1 || f[2] != 0x2C) return std::nullopt;
    const std::uint8_t r = f[3], k = f[6];
    const std::uint16_t n = std::uint16_t(f[4] | f[5] << 8);
    // Fruit kinds 0-3 are energy, vitality, agility, strength; above 3 command.
    const std::size_t stat = k > 3 ? hud::Stats::COMMAND : std::size_t(3 - k);
    const std::string name(text::trim(tooltip::gt(STAT_TEXT[stat])));
    // Sums are made in 32 bits and then capped, so 65530 + 10 gives 65535 and does not wrap to 4.
    auto capped = [](std::uint32_t v) { return std::uint16_t(std::min<std::uint32_t>(v, 65535)); };
    std::string message;
    switch (r) {
        case 0:
            message = fmt::format("{} +{}", name, n);
            // Adding raises the stat and fruit counter 0; the free points change only when a fruit
            // takes points away.
            stats.stats[stat] = capped(stats.stats[stat] + std::uint32_t(n));
            hero.fruits[0] = capped(hero.fruits[0] + std::uint32_t(n));
            break;
        case 2: message = i18n::tr("windows.stat_can_t_go_higher"); break;
        case 3:
        case 6:
            message = fmt::format("{} -{}", name, n);
            // The comparison keeps the unsigned stat from wrapping: 20 less 30 gives 0.
            stats.stats[stat] = std::uint16_t(stats.stats[stat] > n ? stats.stats[stat] - n : 0);
            hero.fruits[2] = capped(hero.fruits[2] + std::uint32_t(n));
            stats.points = capped(stats.points + std::uint32_t(n));
            break;
        case 5:
        case 8: message = i18n::tr("windows.stat_can_t_go_lower"); break;
        case 16: message = "Take off all your items first."; break;
        case 33:
        case 37: message = i18n::tr("windows.no_fruit_points_left"); break;
        case 38: message = tooltip::gt(1912); break;
        default: message = i18n::tr("windows.the_fruit_failed"); break;
    }
    engine::log::info("fruit: result {} {} {}: {}", r, n, name, text::debug(message));
    return message;
}

// [SECTION] Store prices

std::optional<std::vector<PriceRecord>> price_records(std::span<const std::uint8_t> f) {
    if (f.size() < 6) return std::nullopt;
    const std::size_t count = std::size_t(f[4]) | std::size_t(f[5]) << 8;
    // The whole frame is refused when its records do not fit, before anything is reserved, so the
    // memory taken is bounded by the bytes received. Two records need 6 + 2 * 9 = 24 bytes; extra
    // bytes at the end are ignored.
    if (f.size() < 6 + count * 9) return std::nullopt;
    std::vector<PriceRecord> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto r = f.subspan(6 + i * 9, 9);
        out.push_back({r[0], r[1], std::uint16_t(r[2] | r[3] << 8), r[4],
                       std::uint32_t(r[5]) | std::uint32_t(r[6]) << 8 | std::uint32_t(r[7]) << 16 | std::uint32_t(r[8]) << 24});
    }
    return out;
}

void store_prices(Shop& shop, std::span<const std::uint8_t> f) {
    const auto records = price_records(f);
    if (!records) {
        engine::log::warn("windows: a store-price frame of {} bytes is too short for its records, ignored", f.size());
        return;
    }
    Grid* wares = shop.grid(-1);
    std::size_t dropped = 0;
    for (const PriceRecord& r : *records) {
        const auto key = std::tuple{r.group, r.number, r.level};
        const auto it = shop.prices.find(key);
        // At the limit only new kinds are turned away, while known ones can still get a lower
        // price. A dropped record leaves its cell's price untouched as well.
        if (it == shop.prices.end() && shop.prices.size() >= MOST_PRICES) {
            ++dropped;
            continue;
        }
        // A kind keeps the lowest price seen, while a cell keeps the price of its own record: 500
        // and 300 for one kind leave 300 in shop.prices, with 500 and 300 in their cells. Cell 255
        // marks a record without a cell.
        shop.prices[key] = it == shop.prices.end() ? r.price : std::min(it->second, r.price);
        if (r.cell != 255 && wares) wares->prices[r.cell] = r.price;
    }
    engine::log::info("windows: {} store prices from the server ({} kinds capped)", records->size(), shop.prices.size());
    if (dropped)
        engine::log::warn("windows: the store knows the prices of {} kinds already; {} more are not kept", MOST_PRICES,
                          dropped);
}

}  // namespace windows
