// The party list: one small card per member at the top of the screen, left of the open
// windows (under the phone keys in phone mode). party::list rebuilds the cards when what they
// show changes, party::place_list places and scales the list every frame, party::list_hover
// keeps the hovered card and, on phones, picks a tapped member for the support skills.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "phone_app/keys.hpp"
#include "party/systems.hpp"
#include "ui/text.hpp"
#include "vocab/hud/screen.hpp"
#include "vorn/files.hpp"
#include "ui/under.hpp"

namespace party {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;
using engine::render::Visibility;

namespace {

// Draws the party as a column of cards, laid out in units where a card is 77 by 23. list turns the
// party into Look values and rebuilds the whole tree when they differ from the ones last built;
// the new root stays undisplayed until place_list finds it a position and scale. Parts are sized
// in percent of their parent, so placing the root resizes them too, but not the fonts, which
// place_list sets itself. list_hover reads the cards' interaction states and relies on a card's
// index being the member's index in the party.
constexpr float CARD_W = 77, CARD_H = 23, PITCH = 24;
constexpr float FONT = 10;       // the names' font size at scale 1
constexpr std::uint32_t SHIELD_BUFF = 2;
constexpr float DELIVERED = 3;   // interface pictures come three times enlarged

Color name_colour(const Look& l) {
    // The combined case must come first, since either single test below would also match an away
    // leader.
    if (l.leader && l.away) return Color::linear8(128, 75, 11);
    if (l.leader) return Color::linear8(255, 148, 22);
    if (l.away) return Color::linear8(128, 128, 128);
    return Color::linear8(255, 255, 255);
}

eui::Node part_node(float x, float y, float w, float h, float across = CARD_W, float down = CARD_H) {
    return in_parent(x, y, w, h, across, down);
}
eui::Node part_node(const CardPart& p, float w) { return part_node(p.x, p.y, w, p.h); }

// The four pictures of one rebuild; a missing one is none.
struct Pictures {
    // An empty entry is not an error: card then draws a plain coloured shape, or an outline for
    // the back.
    std::optional<assets::Tex> back, flag, life, x;
};

Pictures load_pictures(assets::Loader& loader) {
    const auto dir = vorn::data_dir() / "Interface";
    auto one = [&](std::string_view name) { return loader.load(dir / name, false); };
    return {one(CARD_PARTS[C_BACK].picture), one(CARD_PARTS[C_FLAG].picture), one(CARD_PARTS[C_LIFE].picture),
            one(CARD_PARTS[C_X].picture)};
}

// The top-left w x h stored pixels of a picture.
eui::ImageNode picture(const assets::Tex& tex, float w, float h) {
    eui::ImageNode i;
    i.image = tex.image;
    // The crop is in stored pixels: a 77 x 23 part reads 231 x 69 of them. Because the crop
    // narrows with w just as the node does, a shorter life bar is cut off at the right rather than
    // squeezed.
    i.rect = eui::Rect{{0, 0}, {w * DELIVERED, h * DELIVERED}};
    i.image_mode = eui::NodeImageMode::stretch();
    return i;
}

void plate(Commands& c, Entity card, const CardPart& p) {
    c.spawn(part_node(p, p.w), eui::BackgroundColor{colour_of(p.colour)}, eui::FocusPolicy::Pass, ChildOf{card});
}

// Where a picture stands, or the plain shape drawn in its place.
void picture_or(Commands& c, Entity card, const CardPart& p, float w, const std::optional<assets::Tex>& tex) {
    if (tex) c.spawn(part_node(p, w), picture(*tex, w, p.h), eui::FocusPolicy::Pass, ChildOf{card});
    else c.spawn(part_node(p, w), eui::BackgroundColor{colour_of(p.colour)}, eui::FocusPolicy::Pass, ChildOf{card});
}

void outline(Commands& c, Entity card, const CardPart& p) {
    // The literals are the card's own 77 x 23, with the right and bottom lines one unit inside the
    // edge; they must follow CARD_W and CARD_H.
    const std::array<std::array<float, 4>, 4> lines = {{{0, 0, 77, 1}, {0, 22, 77, 1}, {0, 0, 1, 23}, {76, 0, 1, 23}}};
    for (const auto& [x, y, w, h] : lines)
        c.spawn(part_node(x, y, w, h), eui::BackgroundColor{colour_of(p.colour)}, eui::FocusPolicy::Pass, ChildOf{card});
}

void card(Commands& c, Entity root, std::size_t i, std::size_t n, const Look& l, const Pictures& pics, bool phone) {
    // The last card has no gap below it, hence the minus one. Card 1 of 3 sits in a list 71 units
    // high, so its top is 24/71, about 33.8 percent. place_list computes the same height for the
    // root, and the two must agree or the cards are stretched.
    const float h = PITCH * float(n) - 1;
    eui::Node node = part_node(0, PITCH * float(i), CARD_W, CARD_H, CARD_W, h);
    const Entity e = c.spawn(node, eui::Button{}, Card{i}, ChildOf{root}).id();
    plate(c, e, CARD_PARTS[C_DARK]);
    if (l.away) plate(c, e, CARD_PARTS[C_AWAY]);
    if (!l.away && l.shielded) plate(c, e, CARD_PARTS[C_SHIELD]);
    // An away member gets no hover plate, so pointing at that card sets ListHover but greys
    // nothing. The plate starts hidden and list_hover switches it.
    if (!l.away) {
        const CardPart& g = CARD_PARTS[C_GREY];
        c.spawn(part_node(g, g.w), eui::BackgroundColor{colour_of(g.colour)}, eui::FocusPolicy::Pass, CardGrey{i},
                Visibility::Hidden, ChildOf{e});
    }
    if (pics.back) picture_or(c, e, CARD_PARTS[C_BACK], CARD_PARTS[C_BACK].w, pics.back);
    else outline(c, e, CARD_PARTS[C_BACK]);
    if (l.leader) picture_or(c, e, CARD_PARTS[C_FLAG], CARD_PARTS[C_FLAG].w, pics.flag);
    const CardPart& name = CARD_PARTS[C_NAME];
    // The fit is worked out once here and kept in CardName, because place_list multiplies it by
    // the current scale each frame.
    const float fit = name_fit(l.name, l.leader);
    // A leader's name gets 48 units, the same limit name_fit uses; changing one without the other
    // makes the text overrun or shrink too far.
    c.spawn(part_node(name, l.leader ? 48.0f : name.w), eui::Text{l.name}, eui::TextFont{{}, FONT * fit, {}},
            eui::TextColor{name_colour(l)}, eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap}, CardName{fit},
            eui::FocusPolicy::Pass, ChildOf{e});
    // A share of 7 draws the left seven tenths of the life picture; at 0 no node is made, which
    // avoids an empty crop.
    if (l.share > 0) picture_or(c, e, CARD_PARTS[C_LIFE], float(l.share) / 10 * CARD_PARTS[C_LIFE].w, pics.life);
    if (l.kickable && !phone) {
        const CardPart& x = CARD_PARTS[C_X];
        // The button carries the member's party slot, not the card index, as the two need not be
        // equal.
        const Entity b = c.spawn(part_node(x, x.w), eui::Button{}, Kick{l.slot}, eui::FocusPolicy::Pass, ChildOf{e}).id();
        if (pics.x) c.entity(b).insert(picture(*pics.x, x.w, x.h));
        else c.entity(b).insert(eui::BackgroundColor{colour_of(x.colour)});
    }
}

// Loads the pictures once for the whole rebuild and shares them between the cards.
void spawn_list(Commands& c, assets::Loader& loader, const std::vector<Look>& now, bool phone) {
    const Pictures pics = load_pictures(loader);
    eui::Node root = eui::Node::absolute();
    root.display = eui::Display::None;  // until place_list places it
    const Entity e = c.spawn(root, List{}, ui::Part{LIST}, ui::UnderWindows{}, eui::GlobalZIndex{3}, eui::FocusPolicy::Pass).id();
    for (std::size_t i = 0; i < now.size(); ++i) card(c, e, i, now.size(), now[i], pics, phone);
}

// Position in window pixels and k, the pixels per list unit. Only desktop clears shown; the phone
// placement leaves it true.
struct Placement {
    float left = 0, top = 0, k = 1;
    bool shown = true;
};

Placement desktop(const engine::window::Window& w, const hud::Display& d, const windows::Open* open,
                  const ui::Panes* panes, std::size_t members, hud::CornerBottom corner) {
    const hud::Transform s = hud::scale(w, d);
    const float right = docked_right(open);
    std::vector<std::array<float, 4>> in_way;
    // The docked strip is given as a rectangle with its edges put in order by min and max, so it
    // stays valid whichever edge is further left.
    if (const std::optional<float> e = docked_left(open)) in_way.push_back({std::min(*e, right), 0, std::max(*e, right), 429});
    if (panes)
        for (const ui::Pane& p : panes->entries)
            if (p.id != "sidebar xp" && p.id != "sidebar target") in_way.push_back({p.rect.x0, p.rect.y0, p.rect.x1, p.rect.y1});
    const ListSpot at = list_spot(right, in_way, members, corner);
    // list_spot answers in interface units, so its spot is scaled here; its fit shrinks the cards
    // on top of the interface scale. The top is measured from the safe inset, the left from the
    // interface's own offset.
    return {s.x + s.scale * at.x0, safe::insets(d.safe, d.upright).top + at.y0 * s.scale, s.scale * at.fit, at.shown};
}

Placement phone(const engine::window::Window& w, const hud::Display& d, const windows::Open* open,
                const ui::Panes* panes, float h, hud::CornerBottom corner) {
    // The More key hangs under the corner column as it is drawn now, and the list under the key.
    const auto keys = phone_app::placed_keys(w, d, docked_left(open), panes, corner.y);
    // Without a corner scale for phones the general interface scale is used.
    const float k0 = hud::corner_phone(w, d).value_or(hud::scale(w, d).scale);
    const float top = keys[phone_app::MORE].y1 + 8;
    const float room = (keys[phone_app::CHAT].y0 - 8) - top;
    // Takes the smaller of the corner's scale and the one that fits between the two keys, but not
    // less than 0.5. Five members make h 119, so 95 pixels of room allow about 0.8; 40 would allow
    // 0.34 and gives 0.5.
    return {keys[phone_app::MORE].x0, top, std::max(std::min(k0, room / h), 0.5f)};
}

}  // namespace

// [SECTION] Looks

Color colour_of(const std::array<std::uint8_t, 4>& c) { return Color::linear8(c[0], c[1], c[2], c[3]); }

// Compares through read() and returns before any write when nothing differs, so a node that stays
// put is not marked changed each frame. It also turns display on, which is how a hidden list or
// bar comes back.
void place_node(Mut<eui::Node>& node, float left, float top, float width, float height) {
    const auto px = eui::Val::px;
    const eui::Node& n = node.read();
    if (n.display == eui::Display::Flex && n.left == px(left) && n.top == px(top) && n.width == px(width) &&
        n.height == px(height))
        return;
    node->display = eui::Display::Flex;
    node->left = px(left);
    node->top = px(top);
    node->width = px(width);
    node->height = px(height);
}

// Turns units into percentages of a parent measuring across by down: x 19.25 in a 77 wide card
// becomes 25 percent. Both sizes must be non-zero.
eui::Node in_parent(float x, float y, float w, float h, float across, float down) {
    eui::Node n = eui::Node::absolute();
    n.left = eui::Val::percent(x / across * 100);
    n.top = eui::Val::percent(y / down * 100);
    n.width = eui::Val::percent(w / across * 100);
    n.height = eui::Val::percent(h / down * 100);
    return n;
}

bool phone_mode(const std::optional<Res<hud::Display>>& display) {
    // The environment switch counts only while there is no display resource; once there is one,
    // its touch_build decides alone.
    return display ? (*display)->touch_build : env::present("VORN_PHONE");
}

float docked_right(const windows::Open* open) { return open ? open->right() : 640.0f; }

std::optional<float> docked_left(const windows::Open* open) { return open ? open->left_edge() : std::nullopt; }

// Makes one Look per member in party order, holding what a card shows, so that comparing two lists
// tells whether a rebuild is needed.
std::vector<Look> looks(const Party& party, std::string_view hero, const Query<const actors::Actor>& in_view,
                        const effects::Buffs* buffs) {
    std::vector<Look> out;
    const bool hero_leads = party.led_by(hero);
    for (std::size_t i = 0; i < party.members.size(); ++i) {
        const Member& m = party.members[i];
        Look l;
        l.name = m.name;
        l.leader = i == 0;
        const bool own = m.name == hero;
        std::optional<std::uint16_t> id;
        // The hero is looked up under HERO_KEY without a search in view, so the own card never
        // shows as away.
        if (own) id = HERO_KEY;
        else if (const actors::Actor* a = living_player(in_view, m.name)) id = a->id;
        l.away = !id;
        l.shielded = id && buffs && buffs->has(*id, SHIELD_BUFF);
        // A leading hero gets the control on each card, other heroes only on their own.
        l.kickable = hero_leads || own;
        l.slot = m.slot;
        // Capped at ten so that the life picture is never drawn wider than its full width.
        l.share = std::min<std::uint8_t>(m.share, 10);
        out.push_back(std::move(l));
    }
    return out;
}

// Log text such as "Hero 10 leader, Partner1 3 away"; names pass through shown so that control
// bytes do not reach the log raw.
std::string cards_text(std::span<const Look> looks) {
    std::vector<std::string> cards;
    for (const Look& l : looks)
        cards.push_back(fmt::format("{} {}{}{}{}", shown(l.name), l.share, l.leader ? " leader" : "", l.away ? " away" : "",
                                    l.shielded ? " shielded" : ""));
    return fmt::format("{}", fmt::join(cards, ", "));
}

float name_fit(std::string_view name, bool leader) {
    const float width = ui::text_width(name, false);
    // An empty name measures zero and would divide by it.
    if (width <= 0) return 1;
    // Shrinks but never enlarges: a leader's name 60 units wide gets 48/60 = 0.8, a short one
    // stays at 1.
    return std::min((leader ? 48.0f : 58.0f) / width, 1.0f);
}

// [SECTION] Systems

void list(Commands commands, assets::Loader loader, ListWorld w, ListRoots roots, Local<std::vector<Look>> built) {
    const effects::Buffs* buffs = w.buffs ? &**w.buffs : nullptr;
    std::vector<Look> now = looks(*w.party, hero_name(w.stats), w.in_view, buffs);
    // Equal looks are not enough to skip: if the root has gone while members remain, the cards are
    // built again.
    if (now == *built && (!roots.empty() || now.empty())) return;
    for (Entity e : roots) commands.entity(e).despawn();
    if (now.empty()) engine::log::info("party: list hidden");
    else engine::log::info("party: list {} cards [{}]", now.size(), cards_text(now));
    if (!now.empty()) spawn_list(commands, loader, now, phone_mode(w.display));
    *built = std::move(now);
}

void place_list(PrimaryWindow windows, std::optional<Res<hud::Display>> display, std::optional<Res<windows::Open>> open,
                std::optional<Res<ui::Panes>> panes, Res<Party> party, std::optional<Res<hud::CornerBottom>> corner,
                ListNodes nodes, Local<std::optional<Placed>> logged) {
    auto root = nodes.roots.try_single();
    auto window = windows.try_single();
    if (!root || !window) return;
    const hud::Display d = display ? **display : hud::Display{};
    const windows::Open* o = open ? &**open : nullptr;
    const ui::Panes* p = panes ? &**panes : nullptr;
    // Counting at least one member keeps the height from becoming -1 for an empty party.
    const float h = PITCH * float(std::max<std::size_t>(party->count(), 1)) - 1;
    const bool on_phone = phone_mode(display);
    const hud::CornerBottom foot = corner ? **corner : hud::CornerBottom{};
    const Placement at = on_phone ? phone(*window, d, o, p, h, foot) : desktop(*window, d, o, p, party->count(), foot);
    if (!at.shown) {
        if (root->read().display != eui::Display::None) (*root)->display = eui::Display::None;
        // The otherwise unused value with its last field true stands for hidden, so the log line
        // is written once per hiding and not every frame.
        if (*logged == Placed{0, 0, 0, true}) return;
        *logged = Placed{0, 0, 0, true};
        engine::log::info("party: list hidden, a window covers its place");
        return;
    }
    // Whole pixels for the corner only; the scale stays exact, so sizes may be fractional.
    const float left = std::round(at.left), top = std::round(at.top);
    place_node(*root, left, top, CARD_W * at.k, h * at.k);
    // Font sizes do not follow the percentages: at k 1.5 a name with fit 0.8 needs 10 * 1.5 * 0.8
    // = 12.
    for (auto [name, font] : nodes.names)
        if (const float size = FONT * at.k * name.fit; font.read().font_size != size) font->font_size = size;
    // The scale is compared in hundredths, so smaller changes are applied above but not logged.
    const Placed now{int(left), int(top), int(std::round(100 * at.k))};
    if (*logged == now) return;
    *logged = now;
    engine::log::info("party: list at {},{} px, {:.2f} px a unit{}", now.left, now.top, at.k, on_phone ? ", under the keys" : "");
}

void list_hover(CardStates cards, GreyPlates plates, ResMut<ListHover> hover, HoverWorld w, MessageWriter<SupportPick> picks) {
    const std::vector<Member>& members = w.party->members;
    if (phone_mode(w.display)) {
        for (auto [c, state] : cards) {
            // A held card stays Pressed over several frames; requiring a change as well makes one
            // tap give one pick.
            if (!state.is_changed() || *state != eui::Interaction::Pressed) continue;
            // The cards may be older than the party, so the index is checked before use. A tap on
            // the hero's own card picks nobody.
            if (c.index >= members.size() || members[c.index].name == hero_name(w.stats)) break;
            if (const actors::Actor* a = living_player(w.in_view, members[c.index].name)) {
                picks.write(SupportPick{a->id, engine::time::now_of(w.clock)});
                engine::log::info("party: card {} tapped, {} ({}) picked for the support skills", c.index,
                                  shown(a->name), a->id);
            }
            break;
        }
    }
    std::optional<std::size_t> over;
    // Pressed counts as hovered, otherwise the highlight would drop out during a click.
    for (auto [c, state] : cards)
        if (*state == eui::Interaction::Hovered || *state == eui::Interaction::Pressed) {
            over = c.index;
            break;
        }
    // Written only when the index differs, so that ListHover is not marked changed while the
    // pointer rests on a card.
    if (over && hover.read().index != over) {
        hover->index = over;
        if (*over < members.size()) engine::log::info("party: list hover {}", shown(members[*over].name));
    } else if (!over && hover.read().index) {
        hover->index.reset();
    }
    for (auto [g, vis] : plates) {
        // With no card hovered over is empty and equals no index, so this hides every plate.
        const Visibility want = g.index == over ? Visibility::Inherited : Visibility::Hidden;
        if (vis.read() != want) *vis = want;
    }
}

}  // namespace party
