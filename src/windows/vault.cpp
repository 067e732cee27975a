// The vault's zen box, its server answers and the hero facts of the character frames.
//
// Index: [SECTION] Rules, [SECTION] Frames, [SECTION] The zen box, [SECTION] Systems
#include "windows/vault.hpp"

#include <charconv>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/net.hpp"
#include "npc/npc.hpp"
#include "tooltip/texts.hpp"
#include "vocab/online/online.hpp"
#include "windows/character.hpp"

namespace windows {

using namespace engine::ecs;

namespace {

constexpr std::uint8_t DEPOSIT = static_cast<std::uint8_t>(WinButton::Deposit);
constexpr std::uint8_t WITHDRAW = static_cast<std::uint8_t>(WinButton::Withdraw);
constexpr std::uint8_t NO_BOX = 255;
constexpr std::uint16_t HERO_KEY = 512;

std::uint16_t le16(std::span<const std::uint8_t> f, std::size_t at) { return std::uint16_t(f[at] | f[at + 1] << 8); }
std::uint32_t le32(std::span<const std::uint8_t> f, std::size_t at) {
    return std::uint32_t(f[at]) | std::uint32_t(f[at + 1]) << 8 | std::uint32_t(f[at + 2]) << 16 | std::uint32_t(f[at + 3]) << 24;
}
// The object key of two bytes, its top bit (the view flag) cleared.
bool names_hero(std::span<const std::uint8_t> f, std::size_t at) { return (std::uint16_t((f[at] & 0x7F) << 8 | f[at + 1])) == HERO_KEY; }

}  // namespace

// [SECTION] Rules

std::optional<std::uint32_t> zen_amount(std::string_view typed) {
    const auto a = typed.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return std::nullopt;
    typed = typed.substr(a, typed.find_last_not_of(" \t\r\n") - a + 1);
    if (typed.starts_with('+')) typed.remove_prefix(1);
    if (typed.empty() || typed.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, err] = std::from_chars(typed.data(), typed.data() + typed.size(), v);
    if (err != std::errc{} || end != typed.data() + typed.size() || v == 0) return std::nullopt;
    return v;
}

bool zen_allowed(std::uint8_t asking, std::uint32_t v, std::uint32_t carried, std::uint32_t kept) {
    if (asking == DEPOSIT) return carried >= v;
    return kept >= v && std::uint64_t(carried) + v <= MOST_CARRIED;
}

std::vector<std::uint8_t> zen_request(bool withdraw, std::uint32_t v) {
    return {0xC1, 8, 0x81, std::uint8_t(withdraw ? 1 : 0), std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
            std::uint8_t(v >> 24)};
}

void open_zen_box(WinButton which, Vault& vault, ui::Fields& fields, ui::Panes& panes, phone_app::Asks* keyboard) {
    vault.asking = static_cast<std::uint8_t>(which);
    fields.set(ZEN_PANE, ZEN_FIELD, "");
    fields.focus = ui::FieldKey{ZEN_PANE, ZEN_FIELD};
    if (keyboard) phone_app::raise_because(*keyboard, "a box asks for a number");
    panes.open(ZEN_PANE, {205, 100}, {230, 147});
}

bool forced_vault_ext() {
    const auto v = env::text("VORN_VAULT_EXT");
    return v && *v != "0";
}

// [SECTION] Frames

bool vault_frame(std::span<const std::uint8_t> f, Vault& vault, hud::Stats& stats) {
    if (f.size() < 4 || f[0] != 0xC1) return false;
    if (f[2] == 0x83) {
        engine::log::info("vault: protection {}", f[3]);
        vault.locked = f[3] == 1 || f[3] == 10 || f[3] == 11;
        return true;
    }
    if (f[2] != 0x81 || f.size() < 12) return false;
    const std::uint32_t kept = le32(f, 4), carried = le32(f, 8);
    engine::log::info("vault: zen {} (inventory {}), ok {}", kept, carried, f[3]);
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
        const std::size_t size = (f.size() - 8) / count;
        for (std::size_t i = 0; i < count; ++i)
            if (auto entry = list_classes(f, size, i)) classes.push_back(std::move(*entry));
    }
    hero.classes = std::move(classes);
    hero.vault_ext = (f.size() > 7 && f[7] != 0) || forced_ext;
    engine::log::info("windows: classes {}, vault {}", text::debug(hero.classes), hero.vault_ext ? "extended" : "normal");
}

void promotion(std::span<const std::uint8_t> f, Hero& hero, const hud::Stats& stats) {
    for (auto& [name, code] : hero.classes) {
        if (name != stats.name) continue;
        const std::uint8_t low = f[5] == 0xC9 ? 2 : code <= 11 ? 3 : 1;
        code = std::uint8_t((code & 0xFC) | low);
        engine::log::info("windows: {} is now class {}", text::debug(name), code);
        return;
    }
}

}  // namespace

bool hero_frame(std::span<const std::uint8_t> f, Hero& hero, const hud::Stats& stats, bool forced_ext) {
    if (f.size() < 3 || (f[0] != 0xC1 && f[0] != 0xC3)) return false;
    if (f[2] == 0xA3) {
        if (f.size() < 7 || !names_hero(f, 3) || (f[5] != 0xC9 && f[5] != 0xCC)) return false;
        promotion(f, hero, stats);
        return true;
    }
    if (f[2] != 0xF3 || f.size() < 4) return false;
    switch (f[3]) {
        case 0x00: character_list(f, hero, forced_ext); return true;
        case 0x03: {
            if (f.size() < 82) return false;
            hero.pk = f[72];
            hero.fruits = {le16(f, 74), le16(f, 76), le16(f, 78), le16(f, 80)};
            std::uint64_t next = 0;
            for (std::size_t i = 16; i < 24; ++i) next = next << 8 | f[i];
            engine::log::info("windows: hero state {} fruits {}, next exp {}", hero.pk, text::debug(hero.fruits), next);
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

// [SECTION] The zen box

namespace {

void close_box(ZenBox& b) {
    b.vault->asking = NO_BOX;
    b.panes->close(ZEN_PANE);
    b.fields->take(ZEN_PANE, ZEN_FIELD);
    b.fields->carets.erase(ui::FieldKey{ZEN_PANE, ZEN_FIELD});
    b.fields->focus.reset();
}

void submit(ZenBox& b) {
    const auto v = zen_amount(b.fields.read().get(ZEN_PANE, ZEN_FIELD));
    if (!v) return;  // the box stays for the player to mend the number
    const std::uint8_t asking = b.vault.read().asking;
    if (!zen_allowed(asking, *v, b.stats->zen, b.vault.read().zen)) {
        b.asks->tell(tooltip::gt(423));
        return close_box(b);
    }
    const bool withdraw = asking == WITHDRAW;
    engine::log::info("vault: {} {}", withdraw ? "withdraw" : "deposit", *v);
    if (b.server && (*b.server)->line) (*b.server)->line->send(zen_request(withdraw, *v));
    close_box(b);
}

void draw_box(ui::Canvas& canvas, std::uint8_t asking) {
    ui::Paint p = canvas.paint(ZEN_PANE);
    if (asking == NO_BOX) return;
    p.z = 40;
    p.img("newui_msgbox_back.OZJ", {205, 102, 222, 137}, 0);
    p.img("newui_msgbox_top.OZT", {205, 100, 230, 67}, 1);
    p.img("newui_msgbox_middle.OZT", {205, 167, 230, 15}, 1);
    p.img("newui_msgbox_middle.OZT", {205, 182, 230, 15}, 1);
    p.img("newui_msgbox_bottom.OZT", {205, 197, 230, 50}, 1);
    const auto lines = npc::wrap(tooltip::gt(asking == DEPOSIT ? 420 : 421), 36);
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) p.text(lines[i], {205, 130.0f + 16 * float(i), 230}, ui::WHITE, ui::CENTRE, 3);
    p.quad({260, 166, 120, 17}, engine::render::Color::linear(0, 0, 0, 200.0f / 255), 2);
    p.field(ZEN_FIELD, {264, 168, 112, 14}, 10, false, 3);
    if (auto ok = p.picture_button("newui_button_ok.OZT", {235, 197, 54, 30}, 3)) p.entity(*ok).insert(ZenAnswer{true});
    if (auto cancel = p.picture_button("newui_button_cancel.OZT", {350, 197, 54, 30}, 3)) p.entity(*cancel).insert(ZenAnswer{false});
}

}  // namespace

// [SECTION] Systems

void vault_prompt(ui::Canvas canvas, ZenBox box, MessageReader<ui::Submit> submits, ZenPresses presses,
                  Local<std::optional<std::uint8_t>> drawn) {
    bool ok = false, cancel = false;
    for (const ui::Submit& s : submits.read()) ok = ok || (s.window == ZEN_PANE && s.field == ZEN_FIELD);
    for (auto [state, answer] : presses)
        if (state == engine::ui::Interaction::Pressed) (answer.ok ? ok : cancel) = true;
    const bool up = box.vault.read().asking != NO_BOX;
    const Open& open = *box.open;
    const bool vault_open = open.shop && open.shop->name == "vault";
    if (up && (!box.panes.read().is_open(ZEN_PANE) || !vault_open)) cancel = true;
    if (up && ok) submit(box);
    if (up && cancel && box.vault.read().asking != NO_BOX) close_box(box);
    const std::uint8_t asking = box.vault.read().asking;
    if (drawn->value_or(NO_BOX) == asking) return;
    *drawn = asking;
    draw_box(canvas, asking);
}

void vault_packets(MessageReader<online::NetEvent> events, ResMut<Vault> vault, ResMut<Open> open, ResMut<hud::Stats> stats) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw || raw->frame.size() < 4 || raw->frame[0] != 0xC1 || (raw->frame[2] != 0x83 && raw->frame[2] != 0x81)) continue;
        Vault v = vault.read();
        hud::Stats s = stats.read();
        if (!vault_frame(raw->frame, v, s)) continue;
        if (v.locked != vault.read().locked) open.set_changed();  // the lock button's picture follows
        vault.set_if_neq(v);
        if (s.zen != stats.read().zen) stats->zen = s.zen;
    }
}

void hero_packets(MessageReader<online::NetEvent> events, ResMut<Hero> hero, Res<hud::Stats> stats) {
    std::optional<bool> forced;
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw || raw->frame.size() < 4) continue;
        const std::uint8_t head = raw->frame[2];
        if (head != 0xF3 && head != 0xA3) continue;
        if (!forced) forced = forced_vault_ext();
        Hero h = hero.read();
        if (hero_frame(raw->frame, h, *stats, *forced)) hero.set_if_neq(std::move(h));
    }
}

}  // namespace windows
