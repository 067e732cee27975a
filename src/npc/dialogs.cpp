// The server's NPC answers (talk answer, Rena report, soldier dialog), the Lahap bundling flow
// through the question boxes, and the soldier and Rena side panes with their answers.
#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "items/names.hpp"
#include "net/net.hpp"
#include "npc/frames.hpp"
#include "npc/systems.hpp"
#include "tooltip/texts.hpp"
#include "vorn/files.hpp"

namespace npc {

namespace log = engine::log;
using engine::render::Color;
using tooltip::gt;

namespace {

constexpr std::string_view SOLDIER = "soldier";
constexpr std::string_view RENA = "rena";
constexpr std::uint8_t RENA_GROUP = 14, RENA_INDEX = 21;

// Null stands both for a missing server resource and for a line that is down; send() drops the
// packet then.
net::Net* line_of(const Server& server) { return server && (*server)->line ? &(*server)->get() : nullptr; }

void send(net::Net* line, Bytes packet) {
    if (line) line->send(std::move(packet));
}

const Color RED = Color::linear8(255, 80, 80);

// The button order is a contract with offer(): answer 0 bundles jewels, answer 1 disbands.
void ask_lahap(Choice& choice, std::vector<std::string> lines, engine::render::Color colour) {
    choice.ask("lahap", 0, "Lahap", std::move(lines), {gt(1801), gt(1800)}, colour);
}

// Names a kind through a bare item built from the table; `kind` must be below JEWEL_KINDS.
std::string jewel_name(std::size_t kind) {
    items::Item i;
    i.group = JEWELS[kind].group;
    i.number = JEWELS[kind].index;
    return items::name(i);
}

// Counts occupied bag slots, each match adding one; items outside BAG_FIRST to BAG_LAST are left
// out.
std::size_t bag_renas(const inventory::Inventory& inv) {
    std::size_t n = 0;
    for (const auto& [slot, i] : inv.items)
        n += slot >= BAG_FIRST && slot <= BAG_LAST && i.group == RENA_GROUP && i.number == RENA_INDEX;
    return n;
}

// Clears the flag itself, so the next run of dialogs() finds no Lahap talk left to tidy up.
void end_lahap(Talk& talk, windows::Open& open, net::Net* line) {
    talk.lahap = false;
    end_talk(open, line);
}

// The first box's choice: the jewels in the bag to bundle, or the bundles to disband.
void offer(std::size_t i, Talk& talk, Choice& choice, const inventory::Inventory& inv) {
    std::vector<std::string> buttons;
    if (i == 0) {
        // The kinds are kept in button order, since the answer is only an index. With kinds 2 and
        // 5 in the bag, answer 1 means kind 5, even if the bag has changed by then.
        talk.jewels = jewel_kinds(inv);
        for (std::size_t k : talk.jewels) buttons.push_back(fmt::format("{} ({})", jewel_name(k), jewels_in_bag(inv, k)));
        choice.ask("lahap jewel", 0, gt(1801), {gt(1804), gt(1805)}, std::move(buttons));
        return;
    }
    // Kept for the same reason as the jewels, but as bag slots.
    talk.bundles = bundle_slots(inv);
    for (std::uint8_t slot : talk.bundles) {
        const items::Item& b = inv.items.at(slot);
        // The item level holds the bundle size: level 0 is 10 jewels, level 2 is 30.
        buttons.push_back(fmt::format("{} x{}", items::name(b), 10 * std::uint32_t(b.level) + 10));
    }
    choice.ask("lahap disband", 0, gt(1800), {tooltip::fmt(1814, 1'000'000)}, std::move(buttons));
}

// The bundle sizes the bag's jewels of kind `k` allow, with their prices.
void offer_sizes(std::size_t k, Choice& choice, const inventory::Inventory& inv) {
    std::vector<std::string> buttons;
    // 25 jewels offer 10 for 500'000 and 20 for 1'000'000. The price must agree with
    // combine_price(), which combine() checks with the button's index.
    for (std::uint32_t s : sizes_for(jewels_in_bag(inv, k))) buttons.push_back(tooltip::fmt(1808, s, s / 10 * 500'000));
    std::vector<std::string> lines;
    // With too few jewels the box has a red notice and no numbered button, so closing it is the
    // only answer left.
    if (buttons.empty()) lines.push_back(gt(1817));
    // The kind travels in the box's code and comes back in Chosen, so Talk need not hold it.
    choice.ask("lahap size", std::uint32_t(k), jewel_name(k), std::move(lines), std::move(buttons), RED);
}

// `size` is the index of the size, not the number of jewels: 1 stands for 20 and costs 1'000'000.
// Too little zen sends nothing and brings back the first box with a red line, so the talk goes on.
void combine(const Chosen& c, std::size_t size, Choice& choice, std::uint32_t zen, net::Net* line) {
    if (zen < combine_price(size)) {
        ask_lahap(choice, {gt(1811)}, RED);
        return;
    }
    log::info("lahap: combine type {} x{}", c.code, 10 * size + 10);
    send(line, combine_packet(std::uint8_t(c.code), std::uint8_t(size)));
}

// Disbands the bundle in `slot` when one of a known kind is still there.
void disband(std::uint8_t slot, const inventory::Inventory& inv, net::Net* line) {
    // Looked up afresh, because the bag may have changed since the list was offered: the slot can
    // be empty or hold something else, and then nothing is sent.
    const auto it = inv.items.find(slot);
    if (it == inv.items.end() || it->second.group != 12) return;
    const auto kind = bundle_kind(it->second.number);
    if (!kind) return;
    log::info("lahap: disband slot {}", slot);
    // Kind and level come from the item as it lies there now, not from the button that was
    // clicked.
    send(line, disband_packet(*kind, it->second.level, slot));
}

// One answer of a Lahap box; a closed box or an answer beyond the offer ends the talk.
void lahap_answer(const Chosen& c, windows::Open& open, Talk& talk, Choice& choice,
                  const inventory::Inventory& inv, std::uint32_t zen, net::Net* line) {
    // Closing any of the four boxes ends the whole talk; there is no step back.
    if (!c.choice) return end_lahap(talk, open, line);
    const std::size_t i = *c.choice;
    // The key tells which step was answered: "lahap" leads to "lahap jewel" and then "lahap size",
    // or to "lahap disband". The keys are compared whole, as all of them start with "lahap".
    if (c.key == "lahap") {
        offer(i, talk, choice, inv);
    } else if (c.key == "lahap jewel") {
        // The index is checked against the list kept by offer(), not against the present bag.
        if (i < talk.jewels.size()) return offer_sizes(talk.jewels[i], choice, inv);
        log::warn("npc: lahap jewel answer {} beyond the {} offered, the talk ends", i, talk.jewels.size());
        end_lahap(talk, open, line);
    } else if (c.key == "lahap size") {
        // Three sizes exist, so the index ends at 2; the code is checked as well, since it goes
        // into the packet as the jewel kind.
        if (i <= 2 && c.code < JEWEL_KINDS) return combine(c, i, choice, zen, line);
        log::warn("npc: lahap size answer {} for kind {} out of range, the talk ends", i, c.code);
        end_lahap(talk, open, line);
    } else if (c.key == "lahap disband") {
        if (i < talk.bundles.size()) return disband(talk.bundles[i], inv, line);
        log::warn("npc: lahap disband answer {} beyond the {} offered, the talk ends", i, talk.bundles.size());
        end_lahap(talk, open, line);
    }
}

}  // namespace

// Turns what the server sends into talk state, panes and boxes. The answers to them are handled
// later, by dialogs() and dialog_clicks().
void replies(MessageReader<online::NetEvent> events, ResMut<windows::Open> open, ResMut<Talk> talk,
             ResMut<Choice> choice, std::optional<ResMut<ui::Panes>> panes, Server server) {
    for (const online::NetEvent& e : events.read()) {
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) {
            // Raw frames of other kinds decode to none and fall through both tests.
            const auto got = npc_frame(raw->frame);
            if (const auto* rena = got ? std::get_if<RenaReport>(&*got) : nullptr) {
                log::info("npc: rena {}/{} (result {})", rena->count, rena->number, rena->result);
                // Stored even while the pane is open: the write marks the talk changed, which
                // makes draw_dialogs() show the new count. The pane itself is opened only when it
                // is not up yet.
                talk->rena = std::pair{rena->count, rena->number};
                if (panes && !(*panes)->is_open(RENA)) (*panes)->side(RENA);
            } else if (const auto* soldier = got ? std::get_if<SoldierDialog>(&*got) : nullptr) {
                log::info("npc: dialog {}", soldier->number);
                talk->soldier = true;
                // A refusal left from an earlier talk must not show under the new dialog.
                talk->reply.reset();
                if (panes) (*panes)->side(SOLDIER);
            }
        } else if (const auto* w = std::get_if<net::Event::WindowOpened>(&e.event)) {
            log::info("npc: window {}", w->byte);
            switch (answer_of(w->byte)) {
            case Answer::Elsewhere: break;
            case Answer::Lahap:
                // Lets dialogs() know that a Lahap box may have to be taken down when the talk
                // ends some other way.
                talk->lahap = true;
                ask_lahap(*choice, {gt(1803), gt(1802)}, engine::render::WHITE);
                break;
            case Answer::Unknown:
                // With no window to show, the player would have nothing to close, so the talk is
                // ended from here.
                log::warn("npc: no window of kind {} in this client, the talk ends", w->byte);
                end_talk(*open, line_of(server));
                break;
            }
        }
    }
}

// Keeps panes, boxes and talk in step in both directions: a talk that is over takes its panes and
// Lahap box down, and a pane that was closed ends its talk.
void dialogs(MessageReader<Chosen> chosen, ResMut<windows::Open> open, ResMut<Talk> talk, ResMut<Choice> choice,
             std::optional<ResMut<ui::Panes>> panes, Carried carried, Server server) {
    net::Net* line = line_of(server);
    // The side panes' life cycle.
    if (!open.read().npc) {
        // Tested first so that the talk is written, and so marked changed, only when there is
        // something to clear.
        if (talk.read().soldier || talk.read().rena) {
            if (panes) {
                (*panes)->close(SOLDIER);
                (*panes)->close(RENA);
            }
            talk->soldier = false;
            talk->rena.reset();
        }
    }
    // Read, not written: a pane set marked changed every frame would repaint the panes every frame.
    const auto is_open = [&](std::string_view id) { return panes && (*panes).read().is_open(id); };
    // replies() sets the flag and opens the pane together, so a flag without its pane means the
    // pane was closed, by the player or by dialog_clicks() after asking for the buff.
    if (open.read().npc && talk.read().soldier && !is_open(SOLDIER)) {
        // Cleared at once, so the closing is sent one time only.
        talk->soldier = false;
        end_talk(*open, line);
    }
    if (open.read().npc && talk.read().rena && !is_open(RENA)) {
        // Rena's window has its own closing packet in place of end_talk(), so the talk target and
        // kind are cleared by hand below.
        talk->rena.reset();
        log::info("npc: rena window closed (C1 97)");
        send(line, {0xC1, 0x03, 0x97});
        open->npc.reset();
        open->npc_kind.reset();
    }
    // Lahap.
    if (!open.read().npc) {
        // Reading moves the reader past them; left unread, they could be taken for answers in the
        // next talk.
        for (const Chosen& c : chosen.read()) (void)c;  // answers of a talk that is over
        if (talk.read().lahap) {
            talk->lahap = false;
            // Only Lahap's box is dropped. A box of another asker stays open, and no Chosen is
            // sent for the dropped one.
            if (choice.read().box && choice.read().box->key.starts_with("lahap")) choice->box.reset();
        }
        return;
    }
    // Stands in until there is an inventory: the offers come out empty. Missing stats count as 0
    // zen, which refuses every combine.
    const inventory::Inventory none;
    const std::uint32_t zen = carried.stats ? (*carried.stats)->zen : 0;
    for (const Chosen& c : chosen.read()) {
        // Other askers use the same message; their answers are not for this reader to act on.
        if (!c.key.starts_with("lahap")) continue;
        lahap_answer(c, *open, *talk, *choice, carried.inv ? **carried.inv : none, zen, line);
        // The answer may have ended the talk, and later ones must not act on it.
        if (!open.read().npc) break;
    }
}

namespace {

// The soldier's introduction, its pieces cut at ';' and wrapped.
void draw_intro(ui::Paint& p, std::string_view intro, float x) {
    // `y` runs on through all pieces, 15 for each wrapped line, so a long piece pushes the next
    // one down.
    float y = 50;
    std::size_t start = 0;
    while (true) {
        // "Hello;Go" gives "Hello" from 0 to 5, then "Go" from 6. The last piece finds no ';' and
        // ends the loop after it is drawn.
        const std::size_t end = intro.find(';', start);
        const std::string_view piece = intro.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const auto& l : wrap(piece, 32)) {
            p.text(l, {x + 12, y, 166}, ui::WHITE, ui::LEFT, 6);
            y += 15;
        }
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

// The numbered answers that ask for the buff (action 902), each a button; the height below them.
float draw_answers(ui::Paint& p, const Dialogue& d, float x, float y) {
    // Numbers only the answers shown: if the first of three has another action, the remaining two
    // are 1 and 2.
    std::size_t n = 0;
    for (const auto& [text, action] : d.answers) {
        if (action != 902) continue;
        const auto lines = wrap(fmt::format("{}. {}", ++n, text), 32);
        // An invisible quad under the whole wrapped text takes the pointer, so all lines of an
        // answer act as one button; hilite() colours it.
        const Entity row = p.quad({x + 11, y, 168, 15 * float(lines.size())}, Color::linear8(0, 0, 0, 0), 6);
        p.entity(row).insert(DialogButton{0}).insert(Hilite{}).insert(engine::ui::Button{});
        for (std::size_t i = 0; i < lines.size(); ++i)
            p.text(lines[i], {x + 13, y + 4 + 15 * float(i), 160}, Color::linear8(255, 230, 210), ui::LEFT, 7);
        y += 15 * float(lines.size());
    }
    return y;
}

void draw_soldier(ui::Paint& p, float x, const std::string& npc_name, const Talk& talk,
                  std::optional<tables::Data>& loaded) {
    p.frame_on({x, 0, 190, 429}, npc_name);
    // Read at the first drawing and kept by the caller. A result with missing files is kept too,
    // so the disk is not tried again.
    if (!loaded) loaded = tables::read_data_folder();
    const Dialogue d = tables::look_up(*loaded, SOLDIER_DIALOGUE);
    draw_intro(p, d.intro, x);
    (void)p.img("newui_myquest_Line.OZT", {x + 1, 181, 188, 21}, 6);
    // The reply hangs from the end of the answers: one answer of two lines ends at 203 + 30 = 233,
    // and the reply starts at 243.
    const float y = draw_answers(p, d, x, 203);
    if (talk.reply) {
        const auto lines = wrap(*talk.reply, 32);
        for (std::size_t i = 0; i < lines.size(); ++i)
            p.text(lines[i], {x + 13, y + 10 + 15 * float(i), 160}, Color::linear8(100, 150, 255), ui::LEFT, 7);
    }
    // Carries the pane's id to close; dialogs() then sees the pane gone and ends the talk.
    if (auto close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 7))
        p.entity(*close).insert(ui::Close{SOLDIER}).insert(ui::Clicks{});
}

// Shows two counts from different sources: the renas in the bag, counted here, and those handed
// in, as the server last reported them.
void draw_rena(ui::Paint& p, float x, const std::string& npc_name, std::uint32_t handed_in,
               const std::optional<Res<inventory::Inventory>>& inv) {
    const auto gold = Color::linear8(250, 223, 71), violet = Color::linear8(214, 71, 250);
    p.frame_on({x, 0, 190, 429}, "");
    p.text(npc_name, {x, 15, 190}, ui::WHITE, ui::CENTRE, 6);
    for (std::uint32_t i = 0; i < 3; ++i) p.text(gt(700 + i), {x, 100 + 15 * float(i), 190}, ui::WHITE, ui::CENTRE, 6);
    p.text(gt(245), {x + 20, 180, 170}, gold, ui::LEFT, 6);
    p.text(fmt::format("    X    {}", inv ? bag_renas(**inv) : 0), {x + 5, 202, 190}, ui::WHITE, ui::CENTRE, 6);
    p.text(gt(246), {x + 20, 225, 170}, gold, ui::LEFT, 6);
    p.text(fmt::format("    X    {}", handed_in), {x + 5, 245, 190}, ui::WHITE, ui::CENTRE, 6);
    // The 1 is what dialog_clicks() takes as the order to register a Rena.
    if (auto b = p.text_button(gt(243), {x + 45, 285, 108}, 7)) p.entity(*b).insert(DialogButton{1});
    p.text(gt(703), {x, 350, 190}, violet, ui::CENTRE, 6);
    p.text(gt(704), {x, 365, 190}, violet, ui::CENTRE, 6);
    if (auto close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 7))
        p.entity(*close).insert(ui::Close{RENA}).insert(ui::Clicks{});
}

}  // namespace

void draw_dialogs(ui::Canvas canvas, std::optional<Res<ui::Panes>> panes, Res<Talk> talk,
                  std::optional<Res<inventory::Inventory>> inv, Res<windows::Open> open,
                  engine::ecs::Local<std::optional<tables::Data>> loaded) {
    // Repaints only after a change of panes, talk or inventory; the inventory counts because
    // Rena's pane shows how many renas the bag holds.
    if (!(panes && (*panes).is_changed()) && !talk.is_changed() && !(inv && (*inv).is_changed())) return;
    const std::string npc_name = open->npc ? open->npc->name : std::string{};
    {
        ui::Paint p = canvas.paint(SOLDIER);
        if (const auto rect = panes ? (*panes)->rect(SOLDIER) : std::nullopt)
            draw_soldier(p, rect->x0, npc_name, *talk, *loaded);
    }
    ui::Paint p = canvas.paint(RENA);
    const auto rect = panes ? (*panes)->rect(RENA) : std::nullopt;
    // The pane can be open without a report, and the report is dereferenced right after this.
    if (!rect || !talk->rena) return;
    draw_rena(p, rect->x0, npc_name, talk->rena->first, inv);
}

void dialog_clicks(DialogButtons buttons, ResMut<Talk> talk, std::optional<ResMut<ui::Panes>> panes,
                   std::optional<Res<inventory::Inventory>> inv, std::optional<Res<hud::Stats>> stats, Server server) {
    // Clicks and the key answer go into one list, so both pass the same level check and send the
    // same packet.
    std::vector<std::uint8_t> presses;
    for (auto [button, interaction] : buttons)
        if (interaction == engine::ui::Interaction::Pressed) presses.push_back(button.which);
    if (talk.read().key_answer) {
        // Taken out before it is handled, so one key press answers once.
        talk->key_answer.reset();
        presses.push_back(0);
    }
    for (const std::uint8_t which : presses) {
        if (which == 0) {
            // Without stats the level is 0 and the buff is refused. Levels 20 and 100 both still
            // get it; 19 and 101 do not.
            const std::uint16_t level = stats ? (*stats)->level : 0;
            if (level < 20 || level > 100) {
                // Writing the reply marks the talk changed, which gets it drawn under the answers.
                talk->reply = level < 20 ? tooltip::fmt(1123, 20) : std::string(i18n::tr("npc.you_re_strong_enough_on"));
                log::info("npc: the Elf Soldier refuses level {} ({}), no F6 31", level, *talk->reply);
                continue;
            }
            log::info("npc: F6 31 (the Elf Soldier's buff)");
            send(line_of(server), {0xC1, 0x04, 0xF6, 0x31});
            // Closing the pane is enough to finish: dialogs() notices it and ends the talk.
            if (panes) (*panes)->close(SOLDIER);
        } else if (which == 1 && inv) {
            for (const auto& [slot, i] : (*inv)->items) {
                if (slot < BAG_FIRST || slot > BAG_LAST || i.group != RENA_GROUP || i.number != RENA_INDEX || i.level != 0)
                    continue;
                log::info("npc: registering the Rena in slot {}", slot);
                // The second byte is the packet's length, 5 here, and must follow any change to
                // the bytes. Slot 20 goes out as 0x14 at the end.
                send(line_of(server), {0xC1, 0x05, 0x95, 0x00, slot});
                // One Rena for each press, even when the bag holds more.
                break;
            }
        }
    }
}

// The idle colour is the same clear one draw_answers() starts with; hovering and pressing share
// the other.
void hilite(HiliteNodes nodes) {
    for (auto [bg, interaction] : nodes)
        bg->color =
            interaction == engine::ui::Interaction::None ? Color::linear8(0, 0, 0, 0) : Color::linear8(128, 179, 77, 128);
}

// Only notes the answer, for dialog_clicks() to carry out. The press is consumed only when the
// soldier's pane is open and nobody is typing.
void answer_keys(std::optional<ResMut<Keys>> keys, std::optional<Res<hud::Typing>> typing, ResMut<Talk> talk,
                 std::optional<Res<ui::Panes>> panes) {
    if (!keys || !talk.read().soldier || !(panes && (*panes)->is_open(SOLDIER))) return;
    if (typing && ((*typing)->chat || (*typing)->field)) return;
    if (!(*keys)->just_pressed(engine::input::KeyCode::Digit1)) return;
    (void)(*keys)->clear_just_pressed(engine::input::KeyCode::Digit1);
    talk->key_answer = 0;
}

namespace tables {

// The two files are read independently: dialogues without words still give answers, but with empty
// texts.
Data read_data_folder() {
    Data data;
    const auto local = vorn::data_dir() / "Local";
    if (auto bytes = vorn::read(local / "NPCDialogue.bmd")) read_dialogues(data, *bytes);
    if (auto bytes = vorn::read(local / "Eng" / "QuestWords_eng.bmd")) read_words(data, *bytes);
    return data;
}

}  // namespace tables

}  // namespace npc
