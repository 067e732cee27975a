// quest::draw paints the quest talk pane "quest npc": the NPC's and the quest's names, the
// page with its replies and, by the quest's state, the acts' progress with the proceed button
// or the zen the quest asks; quest::picture keeps the pane's item pictures in
// windows::Pictures. Painted again only when the panes, the quests or the bag change.
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "items/names.hpp"
#include "monsters/look.hpp"
#include "npc/npc.hpp"
#include "quest/systems.hpp"
#include "tooltip/texts.hpp"
#include "vocab/sidebar/sidebar.hpp"

namespace quest {

using namespace engine::ecs;
using engine::render::Color;

namespace {

constexpr float WIDTH = 190;
constexpr std::size_t WRAP = 38, MAX_LINES = 7;
constexpr Color NPC_NAME = Color::linear8(150, 255, 240);
constexpr Color QUEST_NAME = Color::linear8(200, 220, 255);
constexpr Color PAGE_TEXT = Color::linear8(255, 230, 210);
constexpr Color REPLY = Color::linear8(223, 191, 103);
constexpr Color DONE = Color::linear8(255, 204, 26);
constexpr Color NOT_DONE = Color::linear8(255, 51, 26);
constexpr Color ZEN_LABEL = Color::linear8(255, 220, 150);
constexpr Color GREYED = Color::linear8(102, 102, 102);

// One reply row of the talk. Without a ReplyButton it is drawn as plain text and gets no button
// components.
struct Label {
    std::string text;
    std::optional<ReplyButton> reply;
};

// Apostrophes turn into spaces before the trim, so a name wrapped in them loses both the marks and
// the padding. One inside the name leaves a space.
std::string trimmed_name(std::string name) {
    std::ranges::replace(name, '\'', ' ');
    return std::string(text::trim(name));
}

// Empty lines are skipped and do not count towards the seven; text beyond the seventh line is
// dropped.
std::vector<std::string> page_lines(const Page& page) {
    std::vector<std::string> out;
    for (std::string& l : npc::wrap(page.text, WRAP))
        if (!l.empty() && out.size() < MAX_LINES) out.push_back(std::move(l));
    return out;
}

std::vector<Label> labels(const Page& page) {
    std::vector<Label> out;
    for (std::size_t k = 0; k < page.replies.size(); ++k) {
        // The number is part of the wrapped text, and only the first wrapped line is kept, so each
        // reply takes exactly one row.
        const auto lines = npc::wrap(fmt::format("{}) {}", k + 1, page.replies[k].text), WRAP);
        out.push_back({lines.empty() ? std::string{} : lines.front(), ReplyButton{page.replies[k].link, page.replies[k].code}});
    }
    // A page without replies still shows one numbered line, but with no ReplyButton it cannot be
    // picked by a click.
    if (out.empty()) out.push_back({"1) " + tooltip::gt(609), std::nullopt});
    return out;
}

void talk_text(ui::Paint& p, float x, const Page& page, bool active) {
    const auto lines = page_lines(page);
    const auto replies = labels(page);
    // Centres the rows: each one more moves the start up by 9, half the row height of 18. Three
    // lines and two replies start at (7 - 5) * 9 + 66 = 84. The count is made signed because more
    // than seven rows give a negative offset: nine rows start at 48.
    const float y0 = float(7 - std::int32_t(lines.size() + replies.size())) * 9 + 66;
    for (std::size_t i = 0; i < lines.size(); ++i) p.text(lines[i], {x, y0 + 18 * float(i), WIDTH}, PAGE_TEXT, ui::CENTRE, 7);
    // For an active quest the replies follow the text directly, at 84 + 54 = 138 in that example,
    // since the acts' rows fill the space from 244 down. Otherwise that space is free and the
    // replies start at 250.
    const float top = active ? y0 + 18 * float(lines.size()) : 250;
    for (std::size_t k = 0; k < replies.size(); ++k) {
        const Entity e = p.bold(replies[k].text, {x, top + 18 * float(k), WIDTH}, REPLY, ui::CENTRE, 8);
        // The marker carries the reply's link and code on the node itself, so a click can be
        // handled without looking the page up again.
        if (replies[k].reply)
            p.entity(e).insert(*replies[k].reply).insert(engine::ui::Button{}).insert(Pressed::None).insert(ui::Clicks{});
    }
}

// Falls back to the number when the look is unknown or has no name.
std::string monster_name(std::uint16_t id) {
    const auto look = monsters::look(id);
    return look && !look->name.empty() ? std::string(look->name) : std::to_string(id);
}

// The acts' rows, the proceed button; returns the wanted item pictures.
std::vector<windows::Pictures::Entry> progress(ui::Paint& p, float x, std::uint8_t q, const Quest& quest, const Quests& qs,
                                               std::uint8_t class_index, const inventory::Inventory* inv) {
    std::vector<windows::Pictures::Entry> wanted;
    (void)p.img("newui_myquest_Line.OZT", {x + 1, 325, 188, 21}, 6);
    // Collects whether every row is done; the proceed button below depends on it.
    bool all = true;
    const auto acts = acts_for(quest, class_index);
    for (std::size_t k = 0; k < acts.size(); ++k) {
        const Act& a = acts[k];
        // Rows are 32 apart: 244, 276, 308. The separator image is at 325.
        const float y = 244 + 32 * float(k);
        bool done = false;
        // Kind 2 asks for kills and is measured against the server's list, where a missing monster
        // counts as 0. Other kinds ask for items, counted in the bag.
        if (a.kind == 2) {
            std::uint32_t have = 0;
            for (const auto& [kind, n] : qs.kills)
                if (kind == a.id) have = n;
            done = have >= a.count;
            p.text(fmt::format("{} x {}/{}", monster_name(a.id), have, a.count), {x + 50, y, 130}, done ? DONE : NOT_DONE,
                   ui::LEFT, 7);
        } else {
            items::Item item;
            item.group = a.group;
            item.number = a.id;
            item.level = a.level;
            done = carried(inv, a) >= a.count;
            p.text(fmt::format("{} x {}", items::name(item), a.count), {x + 60, y, 130}, done ? DONE : NOT_DONE, ui::LEFT, 7);
            // The picture is not painted here. Its place, 20 by 27 to the left of the text, goes
            // back to draw, which hands it to picture.
            wanted.push_back({item, TALK, windows::Rect{x + 30, y - 9, x + 50, y + 18}});
        }
        all = all && done;
    }
    const auto button = p.text_button(tooltip::gt(699), {x + 41, 355, 108}, 8);
    if (button) {
        // The marker that names the quest is attached only when every act is done and the talk did
        // not start from a refusal. In the other cases the button is greyed and carries no marker.
        if (all && !qs.refused) p.entity(*button).insert(ProceedButton{q});
        else p.tint(*button, GREYED);
    }
    return wanted;
}

// Each limit belongs to the higher band: 99,999 keeps the label's colour, 100,000 is green,
// 1,000,000 orange and 10,000,000 red.
Color zen_colour(std::uint32_t zen) {
    if (zen < 100'000) return ZEN_LABEL;
    if (zen < 1'000'000) return Color::linear8(0, 201, 24);
    if (zen < 10'000'000) return Color::linear8(255, 150, 0);
    return Color::linear8(255, 0, 0);
}

void asks_zen(ui::Paint& p, float x, const Quest& quest) {
    (void)p.img("newui_item_money2.OZT", {x + 11, 361, 170, 24}, 6);
    p.bold(tooltip::gt(936), {x + 20, 368, 60}, ZEN_LABEL, ui::LEFT, 7);
    p.bold(grouped(quest.zen), {x + 70, 368, 100}, zen_colour(quest.zen), ui::RIGHT, 7);
}

}  // namespace

std::string grouped(std::uint32_t zen) {
    return sidebar::thousands(zen);
}

// Entries of other sources keep their order and the talk's own are appended after them, so an
// unchanged wish compares equal and returns early. An empty `wanted` removes the talk's pictures.
void picture(windows::Pictures& pictures, std::span<const windows::Pictures::Entry> wanted) {
    std::vector<windows::Pictures::Entry> next;
    for (const auto& e : pictures.entries)
        if (e.source != TALK) next.push_back(e);
    for (const auto& e : wanted) next.push_back({e.item, TALK, e.rect});
    if (next == pictures.entries) return;
    engine::log::info("quest: {} wanted item pictures", next.size());
    pictures.entries = std::move(next);
}

void draw(ui::Canvas canvas, Res<ui::Panes> panes, Res<Quests> qs, Maybe<inventory::Inventory> inv, Maybe<windows::Open> open,
          Maybe<hud::Stats> stats, Maybe<windows::Hero> hero, MaybeMut<windows::Pictures> pictures) {
    // Returning here also leaves the item pictures from the last painting in place.
    if (!panes.is_changed() && !qs.is_changed() && !(inv && inv->is_changed())) return;
    ui::Paint p = canvas.paint(TALK);
    // Stays empty when the pane is closed or no talk runs, and the picture call at the end then
    // clears the talk's pictures.
    std::vector<windows::Pictures::Entry> wanted;
    const auto rect = panes->rect(TALK);
    if (rect && qs->talk) {
        const float x = rect->x0;
        const std::uint8_t q = qs->quest;
        const auto& list = quests();
        // A quest number beyond the table paints as a blank quest.
        const Quest quest = q < list.size() ? list[q] : Quest{};
        const std::uint8_t s = qs->state(q);
        p.frame_on({x, 0, WIDTH, 429}, "");
        const std::string npc = open && (*open)->npc ? (*open)->npc->name : std::string{};
        p.text(npc, {x, 16, WIDTH}, NPC_NAME, ui::CENTRE, 7);
        p.text(trimmed_name(quest.name), {x, 29, WIDTH}, QUEST_NAME, ui::CENTRE, 7);
        // -1 stands for a page not chosen yet.
        talk_text(p, x, page(qs->page.value_or(-1)), s == ACTIVE);
        (void)p.img("newui_myquest_Line.OZT", {x + 1, 220, 188, 21}, 6);
        // Derived the same way as Run::class_index in the packet code; the two must agree, or the
        // pane would list other acts than the refusal picked the quest by.
        const std::uint8_t c = std::uint8_t(class_code(stats ? &stats->get() : nullptr, hero ? &hero->get() : nullptr) >> 2);
        // An active quest shows its acts, an undefined or inactive one its price, a complete one
        // neither.
        if (s == ACTIVE) wanted = progress(p, x, q, quest, *qs, c, inv ? &inv->get() : nullptr);
        else if (s != COMPLETE) asks_zen(p, x, quest);
        if (auto close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 8))
            p.entity(*close).insert(ui::Close{TALK}).insert(ui::Clicks{});
    }
    if (pictures) {
        // Works on the entries without marking them changed, then marks them only if they differ
        // from the copy. Otherwise each repaint would look like a change to whatever watches the
        // pictures.
        windows::Pictures& pics = pictures->bypass_change_detection();
        const auto before = pics.entries;
        picture(pics, wanted);
        if (before != pics.entries) pictures->set_changed();
    }
}

}  // namespace quest
