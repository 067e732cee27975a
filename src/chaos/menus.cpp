// The NPCs of the chaos machine: the NPC window the server names turned into the chaos box or
// a question box (the goblin, the pet trainer, Zodivo, Vevozeza, Vozedidi), the answers of
// those boxes, the pet recovery and the mix confirmation.
#include <fmt/format.h>

#include "chaos/systems.hpp"
#include "engine/log/log.hpp"
#include "items/item_info/price.hpp"
#include "items/seasons/seasons.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"

namespace chaos {

using namespace engine::ecs;
using tooltip::gt;

namespace {

// These keys go out with each box and come back with its answer, which is how menus() picks out
// its own from the shared messages.
constexpr std::string_view GOBLIN = "chaos menu", TRAINER = "trainer menu", ZODIVO = "zodivo menu";
constexpr std::string_view RECOVER = "trainer recover", VEVOZEZA = "vevozeza";
constexpr float BOX_WIDTH = 196;

// Breaks the text to the box width and adds one row for each piece.
void text_row(npc::Choice::Box& box, std::string_view text) {
    for (auto& piece : ui::balanced(text, BOX_WIDTH, false)) box.rows.push_back({npc::Row::Type::Text, std::move(piece)});
}
void choice_row(npc::Choice::Box& box, std::string text) { box.rows.push_back({npc::Row::Type::Button, std::move(text)}); }

bool shown_item(std::uint16_t index) { return seasons::on(seasons::item(13, index)); }

// The order of the choices matters: chosen() uses the number of the picked one as the mix group,
// so the first is group 0 and the second group 1. The third appears only if there are recipes for
// group 2.
npc::Choice::Box goblin_box() {
    npc::Choice::Box box{std::string(GOBLIN), 0, gt(734), {}};
    text_row(box, gt(872));
    text_row(box, gt(873));
    text_row(box, item_line(gt(1680), shown_item(37), shown_item(51), shown_item(53)));
    choice_row(box, gt(735));
    text_row(box, gt(870));
    text_row(box, gt(871));
    choice_row(box, gt(736));
    if (has_group(recipes(), 2)) {
        text_row(box, gt(2194));
        choice_row(box, gt(2193));
    }
    return box;
}

// The same three choices under a different line of text, so picking one of the first two can swap
// the text and keep the talk going.
npc::Choice::Box zodivo_box(std::uint32_t line) {
    npc::Choice::Box box{std::string(ZODIVO), 0, gt(2206), {}};
    text_row(box, gt(line));
    for (std::uint32_t id : {2201u, 2202u, 2203u}) choice_row(box, gt(id));
    return box;
}

// The NPC box closes with its bag, and the talk ends.
void leave(windows::Open& open, Mix& mix, const Line& line) {
    mix.open = false;
    open.shop.reset();
    open.inventory = false;
    open.held.reset();
    open.waiting.reset();
    open.mixing = false;
    npc::end_talk(open, line_of(line));
}

// The pet in the pet slot (8), else the one in the right hand (1): a horn of group 13 index 4 or 5.
std::optional<std::pair<std::uint8_t, items::Item>> pet(const inventory::Inventory* inv) {
    if (!inv) return std::nullopt;
    for (std::uint8_t slot : {std::uint8_t(8), std::uint8_t(1)}) {
        const auto it = inv->items.find(slot);
        if (it != inv->items.end() && it->second.group == 13 && (it->second.number == 4 || it->second.number == 5))
            return std::pair{slot, it->second};
    }
    return std::nullopt;
}

// Acts on a pick by the key of its box. A pick without a choice means the box was closed, and the
// whole talk is wound up through leave().
void chosen(const npc::Chosen& c, windows::Open& open, Mix& mix, npc::Choice& choice, ui::Asks& asks,
            const inventory::Inventory* inv, const Line& line) {
    if (c.key != GOBLIN && c.key != TRAINER && c.key != ZODIVO) return;
    if (!c.choice) return leave(open, mix, line);
    const std::size_t k = *c.choice;
    if (c.key == GOBLIN) {
        // open_mix() already docked the box when the goblin's window came, so only the group is
        // set here instead of calling show() again.
        mix.open = true;
        // Capped before the cast, since 256 would wrap round to group 0.
        mix.group = std::uint8_t(std::min<std::size_t>(k, 255));
        engine::log::info("mix: window type {}", k);
    } else if (c.key == TRAINER) {
        if (k == 1) return show(open, mix, 4);
        if (k != 0) return;
        // The slot goes along as the question's code, so the answer knows which pet to mend
        // without searching again.
        if (const auto found = pet(inv)) {
            const std::int64_t cost = item_info::repair_cost(found->second, false);
            asks.ask(RECOVER, found->first, gt(1554) + "\n" + tooltip::fmt(238, cost));
        } else {
            asks.tell(tooltip::fmt(238, 0));
            // There is no question whose answer could end the talk later, so it ends here.
            npc::end_talk(open, line_of(line));
        }
    } else if (k == 0 || k == 1) {
        choice.box = zodivo_box(k == 0 ? 2198 : 2199);
    } else {
        show(open, mix, 7);
    }
}

// Carries out the yes or no to the questions put by chosen(), open_mix() and mix_button().
void answered(const ui::Answer& a, windows::Open& open, Mix& mix, const Line& line, Sounds& sfx) {
    if (a.id == RECOVER) {
        if (a.yes) {
            engine::log::info("mix: mending the pet in slot {}", a.code);
            send(line, recovery_request(std::uint8_t(a.code)));
            open.swing = true;
        }
        // The talk ends on yes and no alike; only the yes sends the request first.
        npc::end_talk(open, line_of(line));
    } else if (a.id == VEVOZEZA) {
        // A yes keeps the talk going, because the box for group 5 now depends on it.
        if (a.yes) show(open, mix, 5);
        else npc::end_talk(open, line_of(line));
    } else if (a.id == MIX_ASK) {
        sound(sfx, "iButtonClick.wav", a.yes ? "mix confirmed" : "mix declined");
        const auto list = recipes();
        // Declining returns before anything changes, so the box keeps its items and the button
        // works again at once. The index is checked against the list before it is used.
        if (!a.yes || a.code >= list.size()) return;
        const Recipe& r = list[a.code];
        std::string name;
        for (const auto& l : recipe_name(r, false, 0)) name += (name.empty() ? "" : " ") + l;
        engine::log::info("mix: request {} ({})", r.kind, name);
        send(line, mix_request(r.kind));
        // busy blocks further presses in mix_button() and, together with the sparkle time, makes
        // packets() hold the server's answers. Without it a quick result would show before the
        // sparkles are over.
        mix.busy = true;
        open.mixing = true;
        mix.sparkle = 2.0f;
        mix.failed = false;
    }
}

}  // namespace

// Keeps only the wanted names of a list of three: "a, b, c" without the feather becomes "a, c",
// and with none wanted the result is empty. A text that does not split into exactly three parts at
// ", " is returned whole.
std::string item_line(std::string_view text, bool horn, bool feather, bool crest) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(", ", at);
        parts.emplace_back(text.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at));
        if (comma == std::string_view::npos) break;
        at = comma + 2;
    }
    if (parts.size() != 3) return std::string(text);
    const bool kept[] = {horn, feather, crest};
    std::string out;
    for (std::size_t i = 0; i < 3; ++i)
        if (kept[i]) out += (out.empty() ? "" : ", ") + parts[i];
    return out;
}

void open_mix(MessageReader<online::NetEvent> events, ResMut<windows::Open> open, ResMut<Mix> mix, ResMut<npc::Choice> choice,
              ResMut<ui::Asks> asks, Stats stats, Line line) {
    for (const online::NetEvent& e : events.read()) {
        const auto* w = std::get_if<net::Event::WindowOpened>(&e.event);
        if (!w) continue;
        switch (w->byte) {
            case 3:
                // The box is docked for group 0 first; the goblin's choice then moves it to the
                // chosen group.
                show(*open, *mix, 0);
                choice->box = goblin_box();
                break;
            case 7: {
                npc::Choice::Box box{std::string(TRAINER), 0, gt(1227), {}};
                text_row(box, gt(1202));
                text_row(box, tooltip::fmt(1203, stats ? (*stats)->name : std::string()));
                choice_row(box, gt(1204));
                choice_row(box, gt(1205));
                choice->box = std::move(box);
                break;
            }
            case 17: choice->box = zodivo_box(2200); break;
            case 18: asks->ask(VEVOZEZA, 0, gt(2063) + "\n" + gt(2224)); break;
            case 19:
                // Without recipes for group 6 there is no box to show, so the talk is ended
                // instead of being left open with no window.
                if (has_group(recipes(), 6)) {
                    show(*open, *mix, 6);
                } else {
                    engine::log::info("mix: Vozedidi's restore not in mix.bmd, no window");
                    npc::end_talk(*open, line_of(line));
                }
                break;
            default: break;
        }
    }
}

// Picks are handled before answers. Messages with other keys are skipped, and a missing inventory
// is passed on as null, which pet() treats as having no pet.
void menus(MessageReader<npc::Chosen> picks, MessageReader<ui::Answer> answers, ResMut<windows::Open> open, ResMut<Mix> mix,
           ResMut<npc::Choice> choice, ResMut<ui::Asks> asks, std::optional<Res<inventory::Inventory>> inv, Line line, Sounds sfx) {
    for (const npc::Chosen& c : picks.read())
        if (c.key == GOBLIN || c.key == TRAINER || c.key == ZODIVO) chosen(c, *open, *mix, *choice, *asks, inv ? &**inv : nullptr, line);
    for (const ui::Answer& a : answers.read())
        if (a.id == RECOVER || a.id == VEVOZEZA || a.id == MIX_ASK) answered(a, *open, *mix, line, sfx);
}

}  // namespace chaos
