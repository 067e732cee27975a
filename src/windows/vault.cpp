// The vault's zen box and the systems that apply its server answers and the hero facts of the
// character frames.
//
// Index: [SECTION] Rules, [SECTION] The zen box, [SECTION] Systems
// The frames' readers are in frames.cpp.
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
// Marks that no amount is being asked for. vault_prompt draws or closes the box by comparing
// Vault::asking with it.
constexpr std::uint8_t NO_BOX = 255;

}  // namespace

// [SECTION] Rules

std::optional<std::uint32_t> zen_amount(std::string_view typed) {
    // Outer white space and one leading plus are accepted, so " +250 " gives 250.
    const auto a = typed.find_first_not_of(" \t\r\n");
    if (a == std::string_view::npos) return std::nullopt;
    typed = typed.substr(a, typed.find_last_not_of(" \t\r\n") - a + 1);
    if (typed.starts_with('+')) typed.remove_prefix(1);
    // Checking each character refuses "-5", "1,000" and "++5" before any number is read.
    if (typed.empty() || typed.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint32_t v = 0;
    const auto [end, err] = std::from_chars(typed.data(), typed.data() + typed.size(), v);
    // An amount over 32 bits, such as 4294967296, makes from_chars report an error; 0 is refused
    // too, as there is nothing to move.
    if (err != std::errc{} || end != typed.data() + typed.size() || v == 0) return std::nullopt;
    return v;
}

bool zen_allowed(std::uint8_t asking, std::uint32_t v, std::uint32_t carried, std::uint32_t kept) {
    if (asking == DEPOSIT) return carried >= v;
    // Whatever is not a deposit is judged as a withdrawal. The sum is taken in 64 bits: 4000000000
    // plus 500000000 would wrap to 205032704 in 32 bits and pass a limit it exceeds.
    return kept >= v && std::uint64_t(carried) + v <= MOST_CARRIED;
}

std::vector<std::uint8_t> zen_request(bool withdraw, std::uint32_t v) {
    // The amount goes out lowest byte first: withdrawing 1000 gives C1 08 81 01 E8 03 00 00.
    return {0xC1, 8, 0x81, std::uint8_t(withdraw ? 1 : 0), std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
            std::uint8_t(v >> 24)};
}

void open_zen_box(WinButton which, Vault& vault, ui::Fields& fields, ui::Panes& panes, phone_app::Asks* keyboard) {
    // This value opens the box for vault_prompt, which draws it when the value changes. The field
    // is emptied so an earlier amount does not reappear.
    vault.asking = static_cast<std::uint8_t>(which);
    fields.set(ZEN_PANE, ZEN_FIELD, "");
    fields.focus = ui::FieldKey{ZEN_PANE, ZEN_FIELD};
    // The keyboard pointer may be null, in which case nothing is raised.
    if (keyboard) phone_app::raise_because(*keyboard, "a box asks for a number");
    panes.open(ZEN_PANE, {205, 100}, {230, 147});
}

bool forced_vault_ext() {
    const auto v = env::text("VORN_VAULT_EXT");
    // Unset or exactly "0" gives false; "1" gives true.
    return v && *v != "0";
}

// [SECTION] The zen box

namespace {

void close_box(ZenBox& b) {
    // Undoes what open_zen_box set up, including the focus, so that typing no longer goes to the
    // closed field.
    b.vault->asking = NO_BOX;
    b.panes->close(ZEN_PANE);
    b.fields->take(ZEN_PANE, ZEN_FIELD);
    b.fields->carets.erase(ui::FieldKey{ZEN_PANE, ZEN_FIELD});
    b.fields->focus.reset();
}

void submit(ZenBox& b) {
    const auto v = zen_amount(b.fields.read().get(ZEN_PANE, ZEN_FIELD));
    if (!v) return;  // the box stays for the player to mend the number
    // Copied now, because close_box resets the value.
    const std::uint8_t asking = b.vault.read().asking;
    // A refused amount tells the player and closes the box without sending anything.
    if (!zen_allowed(asking, *v, b.stats->zen, b.vault.read().zen)) {
        b.asks->tell(tooltip::gt(423));
        return close_box(b);
    }
    const bool withdraw = asking == WITHDRAW;
    engine::log::info("vault: {} {}", withdraw ? "withdraw" : "deposit", *v);
    // Neither purse nor vault is changed here; the new amounts come in through vault_packets.
    // Without a connection the box just closes.
    if (b.server && (*b.server)->line) (*b.server)->line->send(zen_request(withdraw, *v));
    close_box(b);
}

void draw_box(ui::Canvas& canvas, std::uint8_t asking) {
    ui::Paint p = canvas.paint(ZEN_PANE);
    // The pane's paint is requested before this return, so closing the box also goes through it
    // but draws nothing.
    if (asking == NO_BOX) return;
    p.z = 40;
    p.img("newui_msgbox_back.OZJ", {205, 102, 222, 137}, 0);
    p.img("newui_msgbox_top.OZT", {205, 100, 230, 67}, 1);
    p.img("newui_msgbox_middle.OZT", {205, 167, 230, 15}, 1);
    p.img("newui_msgbox_middle.OZT", {205, 182, 230, 15}, 1);
    p.img("newui_msgbox_bottom.OZT", {205, 197, 230, 50}, 1);
    const auto lines = npc::wrap(tooltip::gt(asking == DEPOSIT ? 420 : 421), 36);
    // At most two wrapped lines are drawn, at heights 130 and 146; further ones are dropped.
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) p.text(lines[i], {205, 130.0f + 16 * float(i), 230}, ui::WHITE, ui::CENTRE, 3);
    p.quad({260, 166, 120, 17}, engine::render::Color::linear(0, 0, 0, 200.0f / 255), 2);
    p.field(ZEN_FIELD, {264, 168, 112, 14}, 10, false, 3);
    // The ZenAnswer on each button is what vault_prompt reads when it is pressed.
    if (auto ok = p.picture_button("newui_button_ok.OZT", {235, 197, 54, 30}, 3)) p.entity(*ok).insert(ZenAnswer{true});
    if (auto cancel = p.picture_button("newui_button_cancel.OZT", {350, 197, 54, 30}, 3)) p.entity(*cancel).insert(ZenAnswer{false});
}

}  // namespace

// [SECTION] Systems

void vault_prompt(ui::Canvas canvas, ZenBox box, MessageReader<ui::Submit> submits, ZenPresses presses,
                  Local<std::optional<std::uint8_t>> drawn) {
    bool ok = false, cancel = false;
    // The loop runs through all messages even after a match, so none is left to confirm a box
    // opened later.
    for (const ui::Submit& s : submits.read()) ok = ok || (s.window == ZEN_PANE && s.field == ZEN_FIELD);
    for (auto [state, answer] : presses)
        if (state == engine::ui::Interaction::Pressed) (answer.ok ? ok : cancel) = true;
    const bool up = box.vault.read().asking != NO_BOX;
    const Open& open = *box.open;
    const bool vault_open = open.shop && open.shop->name == "vault";
    // A pane closed by other means, or leaving the vault, counts as cancelling; otherwise asking
    // would stay set with no box to answer.
    if (up && (!box.panes.read().is_open(ZEN_PANE) || !vault_open)) cancel = true;
    if (up && ok) submit(box);
    // Asking is read again because submit may have closed the box already.
    if (up && cancel && box.vault.read().asking != NO_BOX) close_box(box);
    const std::uint8_t asking = box.vault.read().asking;
    // An empty memory counts as no box, so nothing is drawn before the first opening. A change
    // from deposit to withdraw redraws as well.
    if (drawn->value_or(NO_BOX) == asking) return;
    *drawn = asking;
    draw_box(canvas, asking);
}

void vault_packets(MessageReader<online::NetEvent> events, ResMut<Vault> vault, ResMut<Open> open, ResMut<hud::Stats> stats) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        // The size test comes first, as the bytes at 0 and 2 are read after it.
        if (!raw || raw->frame.size() < 4 || raw->frame[0] != 0xC1 || (raw->frame[2] != 0x83 && raw->frame[2] != 0x81)) continue;
        // The frame is applied to copies, so a frame that vault_frame turns down leaves both
        // resources untouched.
        Vault v = vault.read();
        hud::Stats s = stats.read();
        if (!vault_frame(raw->frame, v, s)) continue;
        // This comparison must precede set_if_neq, which overwrites the old lock state.
        if (v.locked != vault.read().locked) open.set_changed();  // the lock button's picture follows
        vault.set_if_neq(v);
        // Of the copied stats only the zen is taken over.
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
        // The environment is read at most once per run, and only when a matching frame has come
        // in.
        if (!forced) forced = forced_vault_ext();
        Hero h = hero.read();
        if (hero_frame(raw->frame, h, *stats, *forced)) hero.set_if_neq(std::move(h));
    }
}

}  // namespace windows
