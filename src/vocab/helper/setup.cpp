// The settings block: Config::save and Config::load over the 257-byte layout the server keeps,
// the exclusive option groups, the cost rate, the save request and the options window's mana
// threshold.
#include "vocab/helper/setup.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/net.hpp"

namespace helper {

namespace {

// The same size is written out in the return type of Config::save and in the frame length in
// send_save; all three must change together.
constexpr std::size_t BLOCK = 257;
// Name i starts at byte 65 + 15 i, so the second is at 80. Twelve slots end exactly at byte 245,
// where the older rows begin.
constexpr std::size_t NAMES_AT = 65, NAME_SLOT = 15;
// Byte 245 holds the older rows and bytes 246 to 248 the newer ones; bit 0 of byte 249 tells load
// which to read.
constexpr std::size_t OLD_ROWS = 245, ROWS_AT = 246, NEW_ROWS_MARK = 249;
constexpr std::uint16_t OLD_SKILL = 66, SKILL_NOW = 60;
constexpr std::uint16_t HEAL = 26;

bool bit(std::uint8_t b, int n) { return (b >> n) & 1; }
// The inverse of bit(): a byte with only bit n set, or 0.
std::uint8_t put(bool on, int n) { return std::uint8_t(on ? 1 << n : 0); }

// Low byte first, as Reader::u16 reads it back: 0x0123 is stored as 23 01.
void put_u16(std::array<std::uint8_t, BLOCK>& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// Reads of a block that may end early: what is missing reads as 0.
struct Reader {
    std::span<const std::uint8_t> b;
    std::uint8_t u8(std::size_t at) const { return at < b.size() ? b[at] : 0; }
    std::uint16_t u16(std::size_t at) const { return bytes::le<std::uint16_t>(b, at).value_or(0); }
    // A stored 66 is read as 60. Only the three skill slots go through this; buffs and party buffs
    // are read as they stand.
    std::uint16_t skill(std::size_t at) const {
        const std::uint16_t s = u16(at);
        return s == OLD_SKILL ? SKILL_NOW : s;
    }
};

// The rows of the older layout: one byte for weapons, armour and wings together.
void old_rows(Config& c, std::uint8_t b) {
    const std::uint8_t level = b & 0x0F;
    // Level 0 or a clear bit 6 means the older layout picks nothing by row, so the rows stay as
    // load reset them.
    if (level == 0 || !bit(b, 6)) return;
    // Bit 4 asks for a skill and is kept for weapons alone: when it is set, the armour and wings
    // rows below stay off. A byte of 0x47 turns on all three rows at +7, 0x57 only weapons at +7
    // with skill.
    c.gear[0] = Gear{true, bit(b, 4), bit(b, 5), false, level};
    for (std::size_t r : {1u, 2u})
        if (!bit(b, 4)) c.gear[r] = Gear{true, false, bit(b, 5), false, level};
}

void new_rows(Config& c, const Reader& r) {
    // Two levels share the first byte: 0x95 gives weapons +5 and armour +9. The second byte holds
    // the wings level in its low half and the four on switches in bits 4 to 7. The layout has no
    // level, skill or luck for the fourth row, so these keep their reset values.
    const std::uint8_t levels = r.u8(ROWS_AT), more = r.u8(ROWS_AT + 1), flags = r.u8(ROWS_AT + 2);
    c.gear[0].level = levels & 0x0F;
    c.gear[1].level = levels >> 4;
    c.gear[2].level = more & 0x0F;
    for (int i = 0; i < 4; ++i) c.gear[std::size_t(i)].on = bit(more, 4 + i);
    c.gear[0].skill = bit(flags, 0);
    c.gear[0].luck = bit(flags, 1);
    c.gear[0].option = bit(flags, 2);
    c.gear[1].luck = bit(flags, 3);
    c.gear[1].option = bit(flags, 4);
    c.gear[2].luck = bit(flags, 5);
    c.gear[2].option = bit(flags, 6);
    c.gear[3].option = bit(flags, 7);
}

void read_names(Config& c, const Reader& r) {
    for (std::size_t i = 0; i < MOST_NAMES; ++i) {
        const std::size_t at = NAMES_AT + NAME_SLOT * i;
        std::vector<std::uint8_t> raw;
        // A name ends at a zero byte, at the end of its slot or at the end of a short block, so a
        // name filling all 15 bytes needs no terminator.
        for (std::size_t k = at; k < at + NAME_SLOT && k < r.b.size() && r.b[k] != 0; ++k) raw.push_back(r.b[k]);
        // Empty slots are skipped, so names behind a gap move up and a later save writes them
        // without it.
        if (!raw.empty()) c.names.push_back(text::lossy(raw));
    }
}

void read_flags(Config& c, const Reader& r) {
    const std::uint8_t b1 = r.u8(1), b25 = r.u8(25), b26 = r.u8(26), b27 = r.u8(27), b36 = r.u8(36);
    c.jewel = bit(b1, 3), c.set = bit(b1, 4), c.exc = bit(b1, 5), c.zen = bit(b1, 6), c.extra = bit(b1, 7);
    c.potion = bit(b25, 0), c.heal = bit(b25, 1), c.home = bit(b25, 4), c.combo = bit(b25, 5), c.spare = bit(b25, 6);
    c.party_heal = bit(b25, 7);
    c.party_buff = bit(b26, 0), c.raven = bit(b26, 1), c.recast_early = bit(b26, 2);
    c.delay[1] = bit(b26, 3), c.cond[1] = bit(b26, 4), c.cond_attacked[1] = bit(b26, 5), c.near[1] = bit(b26, 6);
    c.delay[2] = bit(b27, 0), c.cond[2] = bit(b27, 1), c.cond_attacked[2] = bit(b27, 2);
    c.near[2] = (b27 >> 3) & 3;
    c.repair = bit(b27, 5), c.pick_all = bit(b27, 6);
    // A block from before the "pick all" pair knew nothing of these choices.
    if (!bit(b27, 6) && !bit(b27, 7)) c.jewel = c.set = c.zen = c.exc = c.extra = false;
    // save writes swing twice, as bit 3 of byte 29 and inverted as bit 2 of byte 36; both must
    // agree for it to be on.
    c.swing = bit(r.u8(29), 3) && !bit(b36, 2);
    // buff_summon is stored inverted, so a block too short to hold byte 36 reads as on.
    c.ee = bit(b36, 0), c.roam = bit(b36, 1), c.buff_summon = !bit(b36, 3), c.auto_summon = bit(b36, 4);
    c.follow = bit(b36, 5), c.gather = bit(b36, 6);
}

// Out-of-range numbers are pulled into range here, and for some fields a 0 stands for "not set"
// and gives a default: pick range 1, roam size 2, stack 5, mana level 3.
void read_numbers(Config& c, const Reader& r) {
    const std::uint8_t ranges = r.u8(2);
    c.hunt_range = std::min<std::uint8_t>(ranges & 0x0F, 6);
    c.pick_range = (ranges >> 4) == 0 ? 1 : std::min<std::uint8_t>(ranges >> 4, 8);
    c.home_after = r.u16(3);
    c.skills = {r.skill(5), r.skill(7), r.skill(11)};
    // The first skill has no interval in the block, so its entry is always 0 after loading.
    c.every = {0, r.u16(9), r.u16(13)};
    c.recast_every = r.u16(15);
    c.buffs = {r.u16(17), r.u16(19), r.u16(21)};
    c.potion_at = r.u8(23) & 0x0F;
    c.heal_at = r.u8(23) >> 4;
    c.party_heal_at = r.u8(24) & 0x0F;
    c.raven_mode = std::min<std::uint8_t>(r.u8(28), 3);
    c.party_buffs = {r.u16(30), r.u16(32), r.u16(34)};
    c.summon = r.u8(37);
    c.roam_size = r.u8(38) == 0 ? 2 : std::min<std::uint8_t>(r.u8(38), 5);
    c.stack = r.u8(39) == 0 ? 5 : std::clamp<std::uint8_t>(r.u8(39), 2, 8);
    // The level is stored one higher, which leaves 0 free for "not set": a stored 1 means level 0,
    // 5 means 4, and 11 or more gives 10.
    c.mana_at = r.u8(40) == 0 ? 3 : std::min<std::uint8_t>(std::uint8_t(r.u8(40) - 1), 10);
}

constexpr std::string_view MOVES[] = {"roam", "return home", "follow party leader", "gather"};

// The index follows the order of MOVES. It returns a reference so that exclusive can clear the
// flag through it.
bool& move_flag(Config& c, std::size_t i) {
    switch (i) {
        case 0: return c.roam;
        case 1: return c.home;
        case 2: return c.follow;
        default: return c.gather;
    }
}

}  // namespace

std::string_view block_name(std::string_view name) { return text::cut_bytes(name, NAME_BYTES); }

std::array<std::uint8_t, 257> Config::save(bool area_basic) const {
    // Bytes that are not written below stay 0. That includes byte 245, which the older layout
    // reads as no rows.
    std::array<std::uint8_t, BLOCK> b{};
    b[1] = std::uint8_t(put(jewel, 3) | put(set, 4) | put(exc, 5) | put(zen, 6) | put(extra, 7));
    // Two numbers of four bits each: a hunt range of 6 and a pick range of 8 give 0x86.
    b[2] = std::uint8_t((hunt_range & 0x0F) | (pick_range & 0x0F) << 4);
    put_u16(b, 3, home_after);
    put_u16(b, 5, skills[0]);
    put_u16(b, 7, skills[1]);
    // Each interval follows its own skill, so the second and third skills lie at 7 and 11 with
    // their intervals at 9 and 13.
    put_u16(b, 9, every[1]);
    put_u16(b, 11, skills[2]);
    put_u16(b, 13, every[2]);
    put_u16(b, 15, recast_every);
    for (std::size_t i = 0; i < 3; ++i) put_u16(b, 17 + 2 * i, buffs[i]);
    b[23] = std::uint8_t((potion_at & 0x0F) | (heal_at & 0x0F) << 4);
    b[24] = std::uint8_t((party_heal_at & 0x0F) | (heal_at & 0x0F) << 4);
    b[25] = std::uint8_t(put(potion, 0) | put(heal, 1) | put(home, 4) | put(combo, 5) | put(spare, 6) | put(party_heal, 7));
    b[26] = std::uint8_t(put(party_buff, 0) | put(raven, 1) | put(recast_early, 2) | put(delay[1], 3) | put(cond[1], 4) |
                         put(cond_attacked[1], 5) | put(near[1] & 1, 6));
    // Exactly one bit of the "pick all" pair is set in a saved block. load takes both clear as an
    // older block and switches the pick-up choices off, so the second bit must not be dropped.
    b[27] = std::uint8_t(put(delay[2], 0) | put(cond[2], 1) | put(cond_attacked[2], 2) | (near[2] & 3) << 3 |
                         put(repair, 5) | put(pick_all, 6) | put(!pick_all, 7));
    b[28] = std::min<std::uint8_t>(raven_mode, 3);
    b[29] = put(swing, 3);
    for (std::size_t i = 0; i < 3; ++i) put_u16(b, 30 + 2 * i, party_buffs[i]);
    // gather is only stored when area_basic is set; otherwise it comes back off at the next load.
    b[36] = std::uint8_t(put(ee, 0) | put(roam, 1) | put(!swing, 2) | put(!buff_summon, 3) | put(auto_summon, 4) |
                         put(follow, 5) | put(gather && area_basic, 6));
    b[37] = std::uint8_t(summon);
    b[38] = roam_size;
    b[39] = stack;
    b[40] = std::uint8_t(std::min<std::uint8_t>(mana_at, 10) + 1);
    for (std::size_t i = 0; i < std::min(names.size(), MOST_NAMES); ++i) {
        const std::string_view n = block_name(names[i]);
        // The block starts out zeroed, so the bytes after a shorter name end it for read_names.
        std::copy(n.begin(), n.end(), b.begin() + std::ptrdiff_t(NAMES_AT + NAME_SLOT * i));
    }
    // Levels are capped at 15 because a larger one would spill into the neighbouring four bits.
    b[ROWS_AT] = std::uint8_t(std::min<std::uint8_t>(gear[0].level, 15) | std::min<std::uint8_t>(gear[1].level, 15) << 4);
    b[ROWS_AT + 1] = std::uint8_t(std::min<std::uint8_t>(gear[2].level, 15) | put(gear[0].on, 4) | put(gear[1].on, 5) |
                                  put(gear[2].on, 6) | put(gear[3].on, 7));
    b[ROWS_AT + 2] = std::uint8_t(put(gear[0].skill, 0) | put(gear[0].luck, 1) | put(gear[0].option, 2) | put(gear[1].luck, 3) |
                                  put(gear[1].option, 4) | put(gear[2].luck, 5) | put(gear[2].option, 6) |
                                  put(gear[3].option, 7));
    // Without this mark load would ignore the three bytes above and read the older rows at 245.
    b[NEW_ROWS_MARK] = 1;
    return b;
}

// Builds the configuration from a block of any length, since missing bytes read as 0. The order
// matters: the fields are read first, then conflicting options are cleared.
Config Config::load(std::span<const std::uint8_t> block) {
    const Reader r{block};
    Config c;
    // Starting values must not show through where the block says nothing: names are appended,
    // old_rows may set no row, and the first slot of delay, cond, cond_attacked and near is not
    // stored at all.
    c.names.clear();
    c.gear = {};
    c.delay = c.cond = c.cond_attacked = {};
    c.near = {};
    read_flags(c, r);
    read_numbers(c, r);
    read_names(c, r);
    if (block.size() > NEW_ROWS_MARK && bit(block[NEW_ROWS_MARK], 0)) new_rows(c, r);
    else if (block.size() > OLD_ROWS) old_rows(c, block[OLD_ROWS]);
    // The order sets who wins when a block has several moves on: gather, then follow, then roam,
    // and return home only when alone. For slots 1 and 2 delay wins over condition.
    for (Excl e : {Excl{3, 0}, Excl{2, 0}, Excl{0, 0}, Excl{4, 1}, Excl{4, 2}}) (void)exclusive(c, e);
    // Heal is no buff: a buff slot holding it becomes the heal switch.
    if (auto it = std::ranges::find(c.buffs, HEAL); it != c.buffs.end()) {
        *it = 0;
        c.heal = true;
    }
    engine::log::info(
        "helper: settings from the server: hunt {} pick {} skills {} every {} buffs {} heal {} at {}0% party buffs {} {} "
        "ee {} heal party {} at {}0%, {}",
        c.hunt_range, c.pick_range, text::debug(c.skills), text::debug(c.every), text::debug(c.buffs), c.heal, c.heal_at,
        c.party_buff, text::debug(c.party_buffs), c.ee, c.party_heal, c.party_heal_at, rows_line(c));
    return c;
}

// The cost as a percentage-raised base: 200 per roam size step, 200 for gathering with area_basic,
// else 100, plus 25 percent for each extra in use. Roaming at size 2 with a second skill and
// repair gives 400 * (2 * 25 + 100) / 100 = 600. Roam is tested first, so it sets the base even if
// gather is on.
std::uint32_t Config::rate(bool area_basic) const {
    const std::uint32_t base = roam ? std::uint32_t(roam_size) * 200 : (gather && area_basic) ? 200 : 100;
    const std::uint32_t extras = std::uint32_t(skills[1] != 0) + (skills[2] != 0) + pick_all + extra + repair + party_heal +
                                 party_buff + combo + auto_summon;
    return base * (extras * 25 + 100) / 100;
}

void send_save(net::Net* line, Setup& setup) {
    const auto block = setup.config.save(setup.area_basic);
    // The second and third bytes are the length of the whole frame, high byte first: 0x0105 = 261,
    // the 4 bytes here plus the block's 257.
    std::vector<std::uint8_t> frame{0xC2, 0x01, 0x05, 0xAE};
    frame.insert(frame.end(), block.begin(), block.end());
    setup.sent = true;
    // The size is taken before the send, because the frame is moved away there and the log line
    // still needs it.
    const std::size_t n = frame.size();
    if (line) line->send(std::move(frame));
    engine::log::info("helper: settings saved (C2 AE, {} bytes)", n);
}

void set_mana_at(Setup& setup, net::Net* line, std::uint8_t value) {
    setup.config.mana_at = value;
    // Until the server's settings are in, the new level is only kept here; a save now would send
    // the whole block, not just this value.
    if (setup.settled) send_save(line, setup);
    engine::log::info("helper: mana potion level {}0%{}", value,
                      setup.settled ? "" : " (here only: the server's settings not in yet)");
}

// Call it after switching an option on: it turns off the options that exclude it and returns a
// line for the player or log, such as "follow party leader on, roam off". It returns none when the
// option itself is off or nothing had to give way. Kinds 0 to 3 are the moves in the order of
// MOVES, 4 is the delay and 5 the condition of the given skill slot.
std::optional<std::string> exclusive(Config& c, Excl option) {
    std::string_view own;
    std::vector<std::string_view> off;
    if (option.kind <= 3) {
        if (!move_flag(c, option.kind)) return std::nullopt;
        own = MOVES[option.kind];
        for (std::size_t i = 0; i < 4; ++i)
            if (i != option.kind && move_flag(c, i)) move_flag(c, i) = false, off.push_back(MOVES[i]);
    } else {
        // Only slots 0..2 exist; callers pass no other.
        if (option.slot > 2 || option.kind > 5) return std::nullopt;
        const std::size_t s = option.slot;
        const bool delay = option.kind == 4;
        // References, so that clearing other below changes the configuration itself.
        bool& mine = delay ? c.delay[s] : c.cond[s];
        bool& other = delay ? c.cond[s] : c.delay[s];
        if (!mine) return std::nullopt;
        own = delay ? "delay" : "condition";
        if (other) other = false, off.push_back(delay ? "condition" : "delay");
    }
    if (off.empty()) return std::nullopt;
    return fmt::format("{} on, {} off", own, fmt::join(off, ", "));
}

}  // namespace helper
