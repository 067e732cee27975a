// The world map window's tree (mapview::build): what it shows is gathered every frame and the
// whole tree is built again only when that changed. The tree, in drawing order: the dark map
// area with the turned picture and the range overlay, a picture per NPC, gate, party member,
// listed player and the hero, the frame, the close button, the party's pings and pins, the
// legend and the hidden hover label. Placement each frame is mapview::follow's (follow.cpp).
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numbers>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "mapview/picture.hpp"
#include "mapview/systems.hpp"
#include "ui/paint.hpp"
#include "ui/ui.hpp"
#include "vocab/windows/on_top.hpp"
#include "vorn/files.hpp"

namespace mapview {

namespace {

namespace eui = engine::ui;
using engine::render::Color;
using engine::ecs::ChildOf;

constexpr std::int32_t ROOT_Z = 39;  // above every other window
constexpr float LABEL_HEIGHT = 11;
constexpr float LABEL_SCALE = 0.9f;  // font size 9 of the virtual 10

// Pin pictures by kind (Npc, Gate, Member, Listed, Hero): the Interface file and its side.
struct PinLook {
    std::string_view file;
    float size;
};
// Indexed by the value of a pin's kind in pin_pictures, so the rows must stand in the order of the
// kinds.
constexpr std::array<PinLook, 5> PIN_LOOKS{{
    {"mini_map_ui_npc.OZT", 15},     // Npc
    {"mini_map_ui_portal.OZT", 30},  // Gate
    {"mini_map_ui_party.OZT", 12},   // Member
    {"mini_map_ui_party.OZT", 12},   // Listed
    {"mini_map_ui_cha.OZT", 12},     // Hero
}};
// Shared must come right after the five kinds with a picture, as its marks are drawn as circles. A
// new kind placed before it stops the build here until it has a row above.
static_assert(PIN_LOOKS.size() == PinKind::Shared);
// Sizes of shared marks. Their circles are spawned with an empty box, and the size travels in the
// Pin.
constexpr float PING_SIZE = 14, PIN_SIZE = 12;

constexpr std::string_view LINE = "mini_map_ui_line.OZJ";
constexpr std::string_view CORNER = "mini_map_ui_corner.OZT";
constexpr std::string_view CANCEL = "mini_map_ui_cancel.OZT";
constexpr ui::Rect CLOSE_FRAME{0, 0, 108, 87};  // the first of the close picture's two frames

// The number of keys here and in DESKTOP_HELP sets the legend's height, so a line can be added by
// changing the array and its length alone.
constexpr std::array<std::string_view, 5> TOUCH_HELP{
    "mapview.tap_ping", "mapview.hold_pin_remove", "mapview.pinch_zoom", "mapview.drag_move",
    "mapview.pinch_all_the_way_out",
};
constexpr std::array<std::string_view, 6> DESKTOP_HELP{
    "mapview.ctrl_click_ping", "mapview.shift_click_pin_remove", "mapview.right_click_pin_remove",
    "mapview.wheel_zoom",      "mapview.drag_move",              "mapview.double_click_reset",
};

Color srgb_bytes(const pings::Rgb& c, int alpha = 255) { return Color::linear8(c.r, c.g, c.b, alpha); }
const Color WHITE = Color::linear8(255, 255, 255);
const Color KEY_TEXT = Color::linear8(200, 200, 200);
const Color HELP_TEXT = Color::linear8(230, 220, 190);
// Colours the legend's sample ping and pin, apart from the party colours of the marks on the map.
constexpr pings::Rgb GOLD{255, 205, 50};

// Both sides hold corners, not a corner and a size.
hud::Virt virt_of(const ui::Rect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

// [SECTION] Gathering

std::vector<std::string> party_names(const Sources& s) {
    // Same order as the names layout_into takes from the party, whose index picks the colour of a
    // legend row.
    std::vector<std::string> out;
    if (s.party)
        for (const party::Member& m : (*s.party)->members) out.push_back(m.name);
    return out;
}

void layout_into(const Sources& s, std::string_view hero, Layout& l) {
    // `l` still holds the values of an earlier frame, so every field is set again here, also when
    // there is no window.
    l.names.clear();
    if (s.party)
        for (const party::Member& m : (*s.party)->members) l.names.push_back(m.name);
    // Without a party, or with an empty one, the legend has the hero's row alone; its name is
    // empty while there are no stats.
    if (l.names.empty()) l.names.emplace_back(hero);
    const hud::Display display = s.display ? **s.display : hud::Display{};
    l.touch_help = false;
    l.close.reset();
    l.factor = 1;
    if (const engine::window::Window* w = window_of(s.windows)) {
        const float h = layout_height(w->width(), w->height(), display.upright, display.upright_tablet);
        // A touch display gets the large close square only when the layout is lower than 460: at
        // 430 it does, at 480 the small button of the frame stays. The touch help also shows on a
        // higher layout once Touched is on.
        const bool touch_close = display.touch && h < 460;
        l.touch_help = touch_close || (s.touched && (*s.touched)->on);
        if (touch_close) l.close = close_of(*w, display);
        // Borders and paddings are turned into pixels when the tree is built. Keeping the factor
        // in Layout makes a change of scale count as a difference, which rebuilds them.
        l.factor = hud::scale(*w, display).scale;
    }
    l.fortress = s.map->number == 34 && s.fortress && (*s.fortress)->state != 0;
}

// What the window shows now, into `out`: its lists keep their room, so a frame with the
// window shut or unchanged allocates nothing.
void gather(const Sources& s, bool open, Shown& out) {
    // Cleared also when the window is shut, since `out` is reused and old entries would otherwise
    // stay in the comparison.
    out.dots.clear();
    out.members.clear();
    out.shared.clear();
    out.listed.clear();
    const MiniMap& mini = *s.minimap;
    const std::uint16_t map = s.map->number;
    // A view into the stats' own string, used only within this call.
    const std::string_view hero = s.stats ? std::string_view((*s.stats)->name) : std::string_view{};
    // Actors stand in for NPC marks only while the map has a generated picture and no served list.
    // Once a list is there the dots stay empty, so no NPC is drawn twice.
    if (open && mini.generated && !mini.served) {
        for (const actors::Actor& a : s.actors)
            // A guild war's target and a monster the fortress hides give no dot away.
            if (a.kind && !a.dead && !a.war_target && !a.hidden) out.dots.push_back({a.id, a.tile.x, a.tile.y});
        // Shown is compared element by element, so the same actors in another query order would
        // look like a change and rebuild the tree. Sorting by id rules that out.
        std::ranges::stable_sort(out.dots, {}, &Dot::id);
    }
    // The hero is left out because entries adds a Hero pin of its own.
    if (open && s.party)
        for (const party::Member& m : (*s.party)->members)
            if (std::uint16_t(m.map) == map && m.name != hero) out.members.push_back(m.name);
    if (open && s.marks) out.shared = (*s.marks)->shown(map, s.clock->elapsed_secs(), party_names(s), hero);
    layout_into(s, hero, out.layout);
    // The list counts only while it is of the current map, and a player already shown as a party
    // member gets no second pin. The flags are packed as listed_tint reads them: an AI player who
    // is grey gives 1 + 4 = 5.
    if (open && s.gm && (*s.gm)->map == map)
        for (const gm_map::Listed& p : (*s.gm)->players)
            if (std::ranges::find(out.members, p.name) == out.members.end())
                out.listed.emplace_back(p.name, std::uint8_t(p.ai + 2 * p.orange + 4 * p.grey));
}

// [SECTION] Building

// One pin before its picture is spawned.
struct Entry {
    PinKind kind;
    std::string name;
    // In tiles. Members, listed players and the hero keep 0, 0 here, as their places are not part
    // of what the tree is built from.
    glm::vec2 pos{0};
    // Degrees; pin_pictures turns the picture by the negative of it.
    float turn = 0;
};

std::vector<Entry> entries(const Shown& shown, const Sources& s) {
    // The order of this list is the drawing order of the pins, so the hero, added last, lies over
    // the others.
    std::vector<Entry> out;
    const MiniMap& mini = *s.minimap;
    // A served list replaces the picture's own marks altogether; the two are never mixed.
    for (const Mark& m : mini.served ? *mini.served : mini.marks)
        out.push_back({PinKind::of(m.gate ? PinKind::Gate : PinKind::Npc), m.name, {m.x, m.y}, m.angle});
    for (const Dot& d : shown.dots) {
        std::string name;
        // A Dot carries no name, so it is looked up by id among the actors, and stays empty if
        // none matches. The half added below puts the pin at the middle of its tile: tile 120
        // becomes 120.5.
        for (const actors::Actor& a : s.actors)
            if (a.id == d.id) name = a.name;
        out.push_back({PinKind::of(PinKind::Npc), std::move(name), {float(d.x) + 0.5f, float(d.y) + 0.5f}, 0});
    }
    // During the fortress event only the NPC on its keep's tile stays on the map.
    if (shown.layout.fortress)
        std::erase_if(out, [](const Entry& e) {
            // Positions lie at tile centres, so floor gives the tile back: 228.5, 48.5 is tile
            // 228, 48. Gates are kept, and members and the hero are added only after this filter.
            return e.kind.kind == PinKind::Npc && !(std::floor(e.pos.x) == 228 && std::floor(e.pos.y) == 48);
        });
    for (const std::string& m : shown.members) out.push_back({PinKind::of(PinKind::Member), m, {0, 0}, 0});
    for (const auto& [name, flags] : shown.listed) out.push_back({PinKind::of(PinKind::Listed), name, {0, 0}, 0});
    out.push_back({PinKind::of(PinKind::Hero), s.stats ? (*s.stats)->name : std::string(), {0, 0}, 0});
    return out;
}

// Spawns the nodes of one build below the root.
struct Builder {
    // References to the parameters of the running system, so a Builder must not outlive the build
    // call.
    Commands& commands;
    assets::Loader& loader;
    Entity root;
    float factor = 1;  // window pixels per virtual unit, for borders and paddings
    // Pins waiting for their entity. spawn_tree inserts them at the end, when the pictures and the
    // shared circles are all collected.
    std::vector<std::pair<Entity, Pin>> pinned;

    // With a factor of 2 a border of 3 units becomes 6 pixels. Boxes given as hud::Virt stay in
    // virtual units and must not pass through here.
    eui::Val px(float units) const { return eui::Val::px(units * factor); }

    // An Interface picture over `box`, flipped and turned by `turn` degrees about its centre;
    // `cut` is a part of the picture in stored pixels. None when it cannot be loaded.
    std::optional<Entity> picture(std::string_view file, bool flip_x, bool flip_y, ui::Box box, float turn,
                                  std::optional<ui::Rect> cut = std::nullopt, float* per_pixel = nullptr) {
        const auto tex = loader.load(vorn::data_dir() / "Interface" / std::string(file), false);
        if (!tex) return std::nullopt;
        const engine::render::Image* image = loader.images.try_get(tex->image);
        // Pixels of the loaded image per stored pixel. An image 256 wide for a stored width of 128
        // gives 2, and a cut of 108 by 87 becomes 216 by 174. It is 1 when the image is not there
        // or the stored width is 0.
        const float k = image && tex->width ? float(image->width) / float(tex->width) : 1.0f;
        // Handed out so that the caller can keep the factor for later cuts of the same picture, as
        // close_button does in MapCloseArt.
        if (per_pixel) *per_pixel = k;
        eui::ImageNode node;
        node.image = tex->image;
        node.flip_x = flip_x;
        node.flip_y = flip_y;
        node.image_mode = eui::NodeImageMode::stretch();
        if (cut) node.rect = eui::Rect{{cut->x0 * k, cut->y0 * k}, {cut->x1 * k, cut->y1 * k}};
        eui::UiTransform turned;
        // Degrees to radians.
        turned.rotation = turn * std::numbers::pi_v<float> / 180.0f;
        return commands.spawn(eui::Node::absolute(), virt_of(box.rect()), std::move(node), turned, ChildOf{root}).id();
    }

    // A text line of the legend: font size 9 in `colour`, 11 high, cut at its width.
    Entity label(Entity parent, std::string text, Color colour, float x, float y, float w) {
        eui::Node n = eui::Node::absolute();
        // With NoWrap below, a long name is cut at the label's right edge instead of running into
        // the next column or line.
        n.overflow = eui::Overflow::clip();
        return commands
            .spawn(n, hud::Virt{x, y, x + w, y + LABEL_HEIGHT}, eui::Text{std::move(text)},
                   eui::TextFont{{}, 9, eui::LineHeight::relative(1.0f)}, eui::TextColor{colour},
                   eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap}, hud::FontScale{LABEL_SCALE},
                   ChildOf{parent})
            .id();
    }

    // A round node; `border` units wide in `edge`, filled with `fill`.
    Entity circle(const ui::Rect& r, float border, Color edge, Color fill) {
        // An empty `r` is allowed: shared_marks passes one and leaves the size to the Pin.
        eui::Node n = eui::Node::absolute();
        n.border = eui::UiRect::all(px(border));
        return commands
            .spawn(n, virt_of(r), eui::BorderRadius::max(), eui::BorderColor::all(edge), eui::BackgroundColor{fill},
                   hud::FontScale{LABEL_SCALE}, ChildOf{root})
            .id();
    }

    // A one-line text just right of its parent's box, on a dark band.
    void beside(Entity parent, std::string text, Color colour, int band, std::optional<MarkText> mark) {
        eui::Node n = eui::Node::absolute();
        // Placed relative to the parent, so the text moves along with its pin and needs no
        // placement of its own.
        n.left = eui::Val::percent(100);
        n.top = eui::ZERO;
        n.padding.left = n.padding.right = px(2);
        auto e = commands.spawn(n, eui::Text{std::move(text)}, eui::TextFont{{}, 9, eui::LineHeight::relative(1.0f)},
                                eui::TextColor{colour}, eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap},
                                eui::BackgroundColor{Color::linear8(0, 0, 0, band)}, ChildOf{parent});
        // MarkText is what the Texts query of follow finds a text by; without it the text stays as
        // spawned.
        if (mark) e.insert(std::move(*mark));
    }
};

Entity spawn_root(Commands& commands) {
    // Everything else hangs below this node by ChildOf, since the root is the only entity that
    // build despawns. Its MapRoot is also how build knows that a tree stands.
    eui::Node n = eui::Node::absolute();
    n.left = n.top = eui::ZERO;
    n.width = n.height = eui::Val::percent(100);
    return commands.spawn(n, eui::GlobalZIndex{ROOT_Z}, windows::OnTop{}, ui::Part{PANE}, MapRoot{}).id();
}

void map_area(Builder& b, const MiniMap& mini) {
    eui::Node n = eui::Node::absolute();
    // The picture may be larger than the area or moved within it, so whatever passes the edge is
    // cut.
    n.overflow = eui::Overflow::clip();
    const Entity area = b.commands
                            .spawn(n, hud::Virt{0, 0, AREA_WIDTH, AREA_HEIGHT},
                                   eui::BackgroundColor{Color::linear8(0, 0, 0, 217)}, ChildOf{b.root})
                            .id();
    // Spawned without a place or size; MapQuad makes it one of the nodes that follow handles.
    const auto quad = [&](ImageHandle image) {
        eui::ImageNode node;
        node.image = image;
        node.image_mode = eui::NodeImageMode::stretch();
        b.commands.spawn(eui::Node::absolute(), std::move(node), MapQuad{}, ChildOf{area});
    };
    quad(mini.picture);
    // Spawned after the picture to lie over it, and only when there is an overlay.
    if (mini.roam_key) quad(mini.roam);
}

void pin_pictures(Builder& b, std::vector<Entry> list) {
    for (Entry& e : list) {
        // entries makes only the kinds below Shared, so the index stays within the table.
        const PinLook& look = PIN_LOOKS[e.kind.kind];
        const auto node = b.picture(look.file, false, false, {}, -e.turn);
        if (!node) continue;  // a pin without a picture is neither shown nor hovered
        b.pinned.emplace_back(*node, Pin{std::move(e.kind), std::move(e.name), e.pos, look.size});
    }
}

void frame(Builder& b) {
    // The upper pieces are flipped copies of the lower ones. The lower line ends at 424 + 6 = 430,
    // where the corners end too (395 + 35). The corners are spawned after all lines so that they
    // cover the ends.
    for (int i = 0; i <= 24; ++i) {
        const float x = 35 * float(i);
        (void)b.picture(LINE, false, true, {x, 0, 35, 6}, 0);
        (void)b.picture(LINE, false, false, {x, 424, 35, 6}, 0);
    }
    for (int i = 0; i <= 13; ++i) {
        // A piece is turned about its centre, so its box is given as if it lay flat. At x -14.5
        // and 35 wide the centre is 3, and the turned piece covers x 0 to 6; on the right 619.5
        // gives the centre 637 and x 634 to 640. The -3 puts the centres at multiples of 32, so
        // pieces 35 long overlap by 3.
        const float y = 32 * float(i) - 3;
        (void)b.picture(LINE, false, false, {-14.5f, y, 35, 6}, 90);
        (void)b.picture(LINE, false, false, {619.5f, y, 35, 6}, -90);
    }
    (void)b.picture(CORNER, false, false, {0, 0, 35, 35}, 0);
    (void)b.picture(CORNER, true, false, {605, 0, 35, 35}, 0);
    (void)b.picture(CORNER, false, true, {0, 395, 35, 35}, 0);
    (void)b.picture(CORNER, true, true, {605, 395, 35, 35}, 0);
}

void close_button(Builder& b, const std::optional<ui::Rect>& touch_close) {
    float k = 1;
    if (!touch_close) {
        // Here the picture is itself the button, so one that cannot be loaded leaves no close
        // button in the frame.
        const auto art = b.picture(CANCEL, false, false, {613, 3, 30, 25}, 0, CLOSE_FRAME, &k);
        if (art)
            b.commands.entity(*art)
                .insert(eui::Button{})
                .insert(ui::Close{PANE})
                .insert(ui::Clicks{})
                .insert(MapClose{})
                .insert(MapCloseArt{k});
        return;
    }
    const ui::Rect& r = *touch_close;
    const float s = r.width();
    const glm::vec2 mid{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
    // The picture is larger than the square that takes the press and keeps the 30 by 25 shape of
    // the small button. A square of 50 gets a picture 70 wide and about 58 high around the same
    // middle.
    const float w = 1.4f * s, h = 1.4f * s * 25 / 30;
    if (const auto art = b.picture(CANCEL, false, false, {mid.x - w / 2, mid.y - h / 2, w, h}, 0, CLOSE_FRAME, &k))
        b.commands.entity(*art).insert(MapCloseArt{k});
    // A node of its own without a picture, spawned over the art, so the square can be pressed even
    // when the picture did not load. MapClose sits here while MapCloseArt sits on the picture.
    b.commands.spawn(eui::Node::absolute(), virt_of(r), eui::Button{}, ui::Close{PANE}, ui::Clicks{}, MapClose{},
                     ChildOf{b.root});
    engine::log::info("mapview: close button {:.0f} px across", s * b.factor);
}

void shared_marks(Builder& b, const Shown& shown) {
    for (const auto& [mark, slot] : shown.shared) {
        const Color c = srgb_bytes(pings::party_colour(slot));
        PinKind kind = PinKind::shared(mark.who, mark.at, mark.pin);
        const float size = mark.pin ? PIN_SIZE : PING_SIZE;
        Entity e;
        // A pin is a filled circle with a white rim and a text beside it; a ping is a hollow ring
        // in the party colour without a text.
        if (mark.pin) {
            e = b.circle({}, 2, WHITE, c);
            // The text starts empty and carries the owner's name in MarkText, by which it is found
            // and filled.
            b.beside(e, "", c, 160, MarkText{mark.who, false});
        } else {
            e = b.circle({}, 3, c, engine::render::NONE);
        }
        b.pinned.emplace_back(e, Pin{std::move(kind), mark.who,
                                     {float(mark.x) + 0.5f, float(mark.y) + 0.5f}, size});
    }
    if (!shown.shared.empty()) engine::log::info("mapview: {} party marks drawn", shown.shared.size());
}

// The tint of a listed player by its flags (AI 1, orange 2, grey 4).
Color listed_tint(std::uint8_t flags) {
    // The first match wins, so grey hides orange and orange hides AI: flags 6 are tinted as grey,
    // flags 3 as orange.
    if (flags & 4) return Color::linear8(150, 150, 150, 150);
    if (flags & 2) return Color::linear8(255, 140, 40);
    if (flags & 1) return Color::linear8(170, 190, 200);
    return Color::linear8(255, 220, 90);
}

void gm_label(Builder& b, Entity e, const std::string& name, const Shown& shown) {
    // The Pin holds no flags, so they are found again by name; a name that is not listed keeps 0
    // and the plain tint.
    std::uint8_t flags = 0;
    for (const auto& [n, f] : shown.listed)
        if (n == name) flags = f;
    const Color tint = listed_tint(flags);
    // The picture was spawned through the same command queue and is not in the world yet, so its
    // colour is set by a later command. The entity and the tint are captured by value because this
    // function has returned by then, and a missing picture is skipped.
    b.commands.queue([e, tint](engine::ecs::World& w) {
        if (auto image = w.try_get_mut<eui::ImageNode>(e)) (*image)->color = tint;
    });
    b.commands.entity(e).insert(hud::FontScale{LABEL_SCALE});
    // The AI mark stays in the text even when grey or orange has taken the tint.
    b.beside(e, (flags & 1) ? fmt::format("{} (AI)", name) : name, tint, 140, std::nullopt);
}

void legend(Builder& b, const Shown& shown, const pings::Marks* marks) {
    const auto& help = shown.layout.touch_help ? std::span<const std::string_view>(TOUCH_HELP)
                                               : std::span<const std::string_view>(DESKTOP_HELP);
    const auto& names = shown.layout.names;
    // Must follow the rows laid out below. With one name and the six desktop lines it is 11 * 9 +
    // 26 = 125: y goes from 15 to 26 after the name, 30 after the gap, 96 after the help and 100
    // after the second gap, so the last row ends at 111 within the panel.
    const float bottom = 11 * float(help.size() + names.size() + 2) + 26;
    eui::Node panel = eui::Node::absolute();
    panel.border = eui::UiRect::all(b.px(1));
    b.commands.spawn(panel, hud::Virt{12, 12, 148, bottom}, eui::BackgroundColor{Color::linear8(0, 0, 0, 205)},
                     eui::BorderColor::all(Color::linear8(140, 118, 76)), ChildOf{b.root});
    float y = 15;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Color c = srgb_bytes(pings::party_colour(i));
        // A white rim tells that `mine` finds something for this name; without marks the rim has
        // the row's own colour.
        const bool pinned = marks && marks->mine(names[i]);
        b.circle({17, y + 2, 24, y + 9}, 1, pinned ? WHITE : c, c);
        b.label(b.root, names[i], c, 28, y, 70);
        // Spawned empty; the flag in its MarkText sets it apart from the texts beside pins, which
        // carry the same name with false.
        const Entity distance = b.label(b.root, "", KEY_TEXT, 96, y, 46);
        b.commands.entity(distance).insert(MarkText{names[i], true});
        y += 11;
    }
    y += 4;
    for (std::string_view key : help) {
        // Translated when the tree is built, so the text stays as it is until the next build.
        b.label(b.root, std::string(i18n::tr(key)), HELP_TEXT, 17, y, 128);
        y += 11;
    }
    y += 4;
    const Color gold = srgb_bytes(GOLD);
    // The samples use the shapes of shared_marks, a hollow ring for a ping and a white-rimmed disc
    // for a pin, and the pictures of PIN_LOOKS, so a changed look must be changed here only for
    // the circles.
    b.circle({17, y + 1, 26, y + 10}, 2, gold, engine::render::NONE);
    b.label(b.root, std::string(i18n::tr("mapview.ping")), KEY_TEXT, 28, y, 26);
    b.circle({52, y + 1, 61, y + 10}, 1, WHITE, gold);
    b.label(b.root, std::string(i18n::tr("mapview.pin")), KEY_TEXT, 63, y, 18);
    (void)b.picture(PIN_LOOKS[PinKind::Npc].file, false, false, {82, y, 10, 10}, 0);
    b.label(b.root, "NPC", KEY_TEXT, 93, y, 22);
    (void)b.picture(PIN_LOOKS[PinKind::Gate].file, false, false, {113, y, 10, 10}, 0);
    b.label(b.root, std::string(i18n::tr("mapview.gate")), KEY_TEXT, 124, y, 22);
}

void hover_label(Builder& b) {
    eui::Node n = eui::Node::absolute();
    // Hidden and without width until hover gives it a text and a box.
    n.display = eui::Display::None;
    const Entity box = b.commands
                           .spawn(n, hud::Virt{0, 0, 0, 12}, eui::BackgroundColor{Color::linear8(0, 0, 0, 180)},
                                  hud::FontScale{LABEL_SCALE}, MapLabel{}, ChildOf{b.root})
                           .id();
    eui::Node text;
    // As wide as the box, so the text stays centred at any width. It must remain a child of the
    // box, because hover's query reaches the text through Children.
    text.width = eui::Val::percent(100);
    b.commands.spawn(text, eui::Text{}, eui::TextFont{{}, 9, eui::LineHeight::relative(1.0f)}, eui::TextColor{WHITE},
                     eui::TextLayout{eui::Justify::Center, eui::LineBreak::NoWrap}, ChildOf{box});
}

void spawn_tree(Commands& commands, assets::Loader& loader, const Shown& shown, const Sources& s) {
    // The order of the calls below is the drawing order, so moving one changes what covers what.
    Builder b{commands, loader, spawn_root(commands), shown.layout.factor, {}};
    map_area(b, *s.minimap);
    pin_pictures(b, entries(shown, s));
    frame(b);
    close_button(b, shown.layout.close);
    shared_marks(b, shown);
    if (!shown.listed.empty())
        engine::log::info("mapview: GM sees {} players on map {}", shown.listed.size(), s.map->number);
    for (auto& [e, pin] : b.pinned) {
        // Runs before the insert, which moves the pin and its name away.
        if (pin.kind.kind == PinKind::Listed) gm_label(b, e, pin.name, shown);
        commands.entity(e).insert(std::move(pin)).insert(engine::render::Visibility::Inherited);
    }
    legend(b, shown, s.marks ? &**s.marks : nullptr);
    // Last, so that the name under the pointer is covered by nothing else of the map.
    hover_label(b);
}

}  // namespace

// [SECTION] System

void build(Commands commands, assets::Loader loader, Query<Entity, With<MapRoot>> roots, Sources sources,
           Local<Kept> kept) {
    // While the minimap still holds another world than the current map's, the window counts as
    // shut, so the new map's marks are never drawn over the old picture.
    const bool open = sources.panes->is_open(PANE) && sources.minimap->world == world_folder(*sources.map);
    gather(sources, open, kept->next);
    const bool rooted = !roots.empty();
    // The picture, the overlay and the served marks are not part of Shown, so a change of the
    // minimap has to be asked for separately. A window that was just opened or shut differs in
    // `rooted` and passes as well.
    if (rooted == open && !sources.minimap.is_changed() && kept->next == kept->shown) return;
    // Swapped rather than copied: `shown` becomes this frame's state, and the older one goes to
    // `next`, where gather clears and refills its lists. From here on only `shown` is valid for
    // this frame.
    std::swap(kept->shown, kept->next);
    // The old tree's removal is queued ahead of the new tree's nodes.
    for (Entity e : roots) commands.entity(e).despawn();
    if (!open) return;
    // Logged on opening only, not at each rebuild of an open window.
    if (!rooted) engine::log::info("mapview: map drawn over the windows");
    spawn_tree(commands, loader, kept->shown, sources);
}

}  // namespace mapview
