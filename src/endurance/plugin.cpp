// The worn-gear warning's plug-in: its build step, then the start-up that loads the pictures
// and spawns the pieces and the tooltip, and the frame system that lets them follow the worn
// gear and the pointer (the tooltip and the wiki look-up's entry).
#include "endurance/plugin.hpp"

#include <fmt/format.h>

#include "assets/loader.hpp"
#include "endurance/endurance.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "items/item_info/info.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/windows/on_top.hpp"
#include "vorn/files.hpp"

namespace endurance {

namespace {

using namespace engine::ecs;
using engine::render::Visibility;

// Builds a fixed set of hidden nodes once and refills them every frame from a freshly computed
// icon list. Each frame of play, update computes the list, hands it to show for the pieces, then
// maps the pointer to virtual coordinates for the wiki entry and the tooltip. Piece, picture and
// tint nodes are tied to an icon by its index in the list, not by worn slot. Between frames only
// the last summary and the last logged tooltip slot are remembered, and both serve the log alone.
// Leaving play runs hide, because update no longer runs to clear the nodes.
struct Images;

// The twelve pieces with their picture and tint children.
struct Pieces {
    Query<const Piece, Mut<hud::Virt>, Mut<Visibility>> pieces;
    Query<const PieceImage, Mut<engine::ui::ImageNode>> pictures;
    Query<const PieceTint, Mut<engine::ui::BackgroundColor>> tints;
    static Pieces from_params(Query<const Piece, Mut<hud::Virt>, Mut<Visibility>> pieces,
                              Query<const PieceImage, Mut<engine::ui::ImageNode>> pictures,
                              Query<const PieceTint, Mut<engine::ui::BackgroundColor>> tints) {
        return {pieces, pictures, tints};
    }
};

// The pointer's window and the tooltip's nodes.
struct Pointer {
    Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows;
    // Without this resource a default Display is used for the mapping.
    std::optional<Res<hud::Display>> display;
    Query<Mut<engine::ui::Node>, Mut<Visibility>, Opt<const engine::ui::ComputedNode>, With<Tip>> box;
    Query<Mut<engine::ui::Text>, Mut<engine::ui::TextColor>, Mut<engine::ui::TextFont>, With<TipText>> text;
    // While this is absent the tooltip keeps the font it already has.
    std::optional<Res<hud::BoldFont>> bold;
    std::optional<ResMut<wiki::Under>> wiki;
    static Pointer from_params(Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows,
                               std::optional<Res<hud::Display>> display,
                               Query<Mut<engine::ui::Node>, Mut<Visibility>, Opt<const engine::ui::ComputedNode>, With<Tip>> box,
                               Query<Mut<engine::ui::Text>, Mut<engine::ui::TextColor>, Mut<engine::ui::TextFont>, With<TipText>> text,
                               std::optional<Res<hud::BoldFont>> bold, std::optional<ResMut<wiki::Under>> wiki) {
        return {windows, display, box, text, bold, wiki};
    }
};

void load(assets::Loader loader, Commands commands);
void spawn(Commands commands);
// What the warning stands beside: the worn gear and the docked windows (a trade docks as the
// shop named "trade").
struct Gear {
    // Without an inventory, update returns before it touches a node.
    std::optional<Res<inventory::Inventory>> inv;
    // Without this resource the warning uses the full virtual width and no trade is assumed.
    std::optional<Res<windows::Open>> open;
    static Gear from_params(std::optional<Res<inventory::Inventory>> inv, std::optional<Res<windows::Open>> open) {
        return {inv, open};
    }
};

void update(Gear gear, std::optional<Res<Images>> images, Local<std::string> last,
            Local<std::optional<std::uint8_t>> tipped, Pieces pieces, Pointer pointer);
void hide(Query<const Piece, Mut<Visibility>> pieces, Query<Mut<Visibility>, With<Tip>> box,
          std::optional<ResMut<wiki::Under>> wiki);

}  // namespace

void EndurancePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // An entry table that already exists is kept, as it may hold entries under other names.
    if (!app.world().has_resource<wiki::Under>()) app.init_resource<wiki::Under>();
    app.add_systems(Startup, systems(load, spawn));
    // The nodes exist from start-up on but stay hidden until this system first shows them.
    app.add_systems(Update, systems(update).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), hide);
}

namespace {

using namespace engine::ecs;
using engine::render::Visibility;
using engine::ui::Val;

// Resource: the ten pictures by name; a picture that cannot be read keeps an empty handle.
struct Images {
    // The names are views of the literals in NAMES, which live as long as the program, so the list
    // need not own them.
    std::vector<std::pair<std::string_view, engine::asset::Handle<engine::render::Image>>> list;
};

// The spelling must match PICTURES in endurance.cpp, because show pairs a picture with its image
// by comparing these names.
constexpr std::string_view NAMES[] = {"weapon", "shield", "cap", "upper", "lower", "gloves", "boots", "wing", "necklace", "ring"};
static_assert(std::size(NAMES) == 10);

void load(assets::Loader loader, Commands commands) {
    Images images;
    for (std::string_view n : NAMES) {
        const std::string name = fmt::format("newui_durable_{}.OZT", n);
        const auto tex = loader.load(vorn::data_dir() / "Interface" / name, false);
        if (!tex) engine::log::warn("endurance: picture Interface/{} cannot be read, its warning shows the tint alone", name);
        // A failed picture still gets its row. Without it show would find no match and the node
        // would keep the image of whichever icon it held before.
        images.list.emplace_back(n, tex ? tex->image : engine::asset::Handle<engine::render::Image>{});
    }
    commands.insert_resource(std::move(images));
}

void spawn(Commands commands) {
    // Twelve is more than enough: slots 0 to 7, slot 9 and one picture for both rings make at most
    // ten icons at a time.
    for (std::uint8_t i = 0; i < 12; ++i) {
        const Entity piece =
            commands.spawn(engine::ui::Node::absolute(), hud::Virt{}, hud::HudPart{}, Visibility::Hidden, Piece{i}).id();
        engine::ui::Node full = engine::ui::Node::absolute();
        // The children are sized in percent of the piece, so they follow when its virtual
        // rectangle is set.
        full.width = full.height = Val::percent(100);
        commands.spawn(full, engine::ui::ImageNode{}, PieceImage{i}, ChildOf{piece});
        // Each piece carries all three tint shapes from the start, and showing a warning only
        // recolours them. Kind 1 covers the left 50 percent and kind 2 starts at 50 percent, so
        // both halves can carry different colours.
        for (std::uint8_t kind = 0; kind < 3; ++kind) {
            engine::ui::Node t = engine::ui::Node::absolute();
            t.height = Val::percent(100);
            t.width = Val::percent(kind == 0 ? 100 : 50);
            t.left = Val::percent(kind == 2 ? 50 : 0);
            commands.spawn(t, engine::ui::BackgroundColor{engine::render::NONE}, PieceTint{i, kind}, ChildOf{piece});
        }
    }
    engine::ui::Node box = engine::ui::Node::absolute();
    box.padding.left = box.padding.right = Val::px(2);
    const Entity tip = commands
                           .spawn(box, engine::ui::BackgroundColor{engine::render::Color::srgb(0, 0, 0, 128 / 255.0f)},
                                  Tip{}, hud::HudPart{}, windows::OnTop{}, engine::ui::GlobalZIndex{41}, Visibility::Hidden)
                           .id();
    engine::ui::TextLayout one_line;
    // The text must stay on one line, because the box is placed by its measured width and a
    // wrapped line would change that width.
    one_line.linebreak = engine::ui::LineBreak::NoWrap;
    // Text, colour, font and size here are placeholders until show_tip fills them in on the first
    // hover.
    commands.spawn(engine::ui::Node{}, engine::ui::Text{}, engine::ui::TextFont{{}, 10, {}}, one_line,
                   engine::ui::TextColor{engine::render::WHITE}, TipText{}, ChildOf{tip});
}

engine::render::Color colour_of(std::uint32_t argb) {
    // Each shift picks one byte: 0x80FF8000 gives red 1, green about 0.5, blue 0 and alpha about
    // 0.5. Alpha is the top byte but goes last in the call.
    auto c = [argb](int shift) { return float((argb >> shift) & 0xFF) / 255.0f; };
    return engine::render::Color::srgb(c(16), c(8), c(0), c(24));
}

// Writes only on a difference, so a frame in which nothing changed does not write to the
// component.
template <class T>
void set(Mut<T>& at, const T& value) {
    if (!(*at == value)) *at = value;
}

// The pictures follow the icons of this frame.
void show(const std::vector<Icon>& now, const Images* images, Pieces& p) {
    for (auto [piece, virt, vis] : p.pieces) {
        // Piece i shows icon i. Pieces past the end of the list are hidden, and their children
        // need no clearing of the image.
        if (piece.index >= now.size()) {
            set(vis, Visibility::Hidden);
            continue;
        }
        const auto [x, y] = now[piece.index].position;
        set(virt, hud::Virt{x, y, x + 23, y + 23});
        set(vis, Visibility::Visible);
    }
    for (auto [pic, node] : p.pictures) {
        // Without loaded images the picture node is left alone and the tints still show.
        if (pic.piece >= now.size() || !images) continue;
        for (const auto& [name, handle] : images->list)
            if (name == now[pic.piece].picture && node->image != handle) node->image = handle;
    }
    for (auto [tint, bg] : p.tints) {
        // Starting from no colour clears a tint whose kind the icon no longer has. A picture with
        // both rings colours kinds 1 and 2 and leaves kind 0 clear.
        engine::ui::BackgroundColor want{engine::render::NONE};
        if (tint.piece < now.size())
            for (const Tint& t : now[tint.piece].tints)
                if (t.kind == tint.kind) want.color = colour_of(t.colour);
        set(bg, want);
    }
}

// The pointer on the virtual screen: through the main bar's mapping in the bar rows, else the
// screen's, above the bar only.
std::optional<glm::vec2> virtual_pointer(const engine::window::Window& w, const hud::Display& display) {
    const auto at = w.cursor_position();
    if (!at) return std::nullopt;
    // The bar's mapping is tried first and its result is taken only in the bar's own rows.
    const glm::vec2 bar = hud::bar_scale(w, display).to_virtual(*at);
    if (bar.y >= hud::BAR_TOP) return bar;
    const glm::vec2 screen = hud::scale(w, display).to_virtual(*at);
    // A point that reaches the bar rows only through the screen's mapping belongs to neither area
    // and counts as no pointer.
    if (screen.y >= hud::BAR_TOP) return std::nullopt;
    return screen;
}

void register_wiki(const std::vector<Icon>& now, std::optional<glm::vec2> at, Pointer& p) {
    if (!p.wiki) return;
    // This uses the whole square, so the entry also stands over the bare half of a ring picture,
    // where no tooltip opens.
    const auto i = at ? icon_at(now, at->x, at->y) : std::nullopt;
    if (!i) {
        // The entry is removed only if present, so frames without a hovered picture write nothing
        // to the shared table.
        if ((*p.wiki).read().try_get("endurance")) (*p.wiki)->set("endurance", std::nullopt);
        return;
    }
    const auto [x, y] = now[*i].position;
    wiki::Entry entry{{wiki::Thing::Guide{std::string(WIKI_PAGE)}}, "Worn gear", {x, y, x + 23, y + 23}};
    const wiki::Entry* had = (*p.wiki).read().try_get("endurance");
    // An equal entry is left in place, and a new one is written when the pointer moves to another
    // picture or the picture itself moves.
    if (!had || !(*had == entry)) (*p.wiki)->set("endurance", std::move(entry));
}

void hide_tip(Pointer& p) {
    for (auto [node, vis, computed] : p.box) set(vis, Visibility::Hidden);
}

// The tooltip over the hovered slot's item, kept left of the game area's right edge.
void show_tip(const items::Item& item, glm::vec2 at, float edge, const engine::window::Window& w, Pointer& p,
              std::optional<std::uint8_t>& tipped, std::uint8_t slot) {
    const auto [text, green] = tip(item);
    const hud::Transform screen = hud::scale(w, p.display ? **p.display : hud::Display{});
    for (auto [t, colour, font] : p.text) {
        // Reading goes through read() and writing through the arrow, so the text is written only
        // when it differs.
        if (t.read().text != text) t->text = text;
        set(colour, engine::ui::TextColor{engine::render::Color::srgb(1, green / 255.0f, 0)});
        engine::ui::TextFont want = font.read();
        // The size is 10 virtual pixels brought to window pixels, and is set anew each frame so
        // that it follows a resized window.
        want.font_size = 10 * screen.scale;
        if (p.bold) want.font = (*p.bold)->font;
        set(font, want);
    }
    // Logs once per hovered slot, not once per frame. When the hover ends update resets the value,
    // so coming back to the same slot logs again.
    if (tipped != slot) {
        engine::log::info("endurance: tooltip {}", text);
        tipped = slot;
    }
    for (auto [node, vis, computed] : p.box) {
        // The box's own width is known from the last layout; a new text settles in a frame.
        const float width = computed ? computed->size.x : 0;
        // The measured width is in window pixels while the placement rule works in virtual ones. A
        // box 120 wide at scale 2 counts as 60, so with the pointer at 620 and an edge of 640 its
        // centre becomes 610.
        const auto [cx, top] = tip_place(at.x, at.y, width / screen.scale, edge);
        const glm::vec2 corner = screen.to_window({cx, top});
        // The mapped point is the box's top centre, so half the window width is taken off to get
        // the left side.
        const Val left = Val::px(corner.x - width / 2), y = Val::px(corner.y);
        if (node.read().left != left) node->left = left;
        if (node.read().top != y) node->top = y;
        set(vis, Visibility::Visible);
    }
}

void update(Gear gear, std::optional<Res<Images>> images, Local<std::string> last,
            Local<std::optional<std::uint8_t>> tipped, Pieces pieces, Pointer pointer) {
    auto& inv = gear.inv;
    if (!inv) return;
    // The game area's right edge: left of the windows docked at the right, if any.
    const float EDGE = gear.open ? (*gear.open)->left_edge().value_or((*gear.open)->right()) : hud::VIRTUAL_WIDTH;
    // An open trade hides the warning.
    const bool trading = gear.open && (*gear.open)->shop && (*gear.open)->shop->name == "trade";
    // An empty list is enough to hide everything during a trade: show hides the pieces, the wiki
    // entry is removed and no slot can be hovered.
    const std::vector<Icon> now = trading ? std::vector<Icon>{} : icons(**inv, EDGE);
    show(now, images ? &**images : nullptr, pieces);
    const std::string text = summary(now);
    // The summary stands for the whole list, so a log line appears when a slot or its colour
    // changes, not at each lost point. An emptied list is remembered without a line, so the same
    // warning is logged again when it returns.
    if (text != *last) {
        *last = text;
        if (!text.empty()) engine::log::debug("endurance: worn gear at or below half: {}", text);
    }

    const engine::window::Window* window = nullptr;
    for (const engine::window::Window& w : pointer.windows) window = &w;
    // A position exists only with a window, and a slot only with a position, so the dereferences
    // in the final call rest on the slot test below.
    const auto at = window ? virtual_pointer(*window, pointer.display ? **pointer.display : hud::Display{}) : std::nullopt;
    register_wiki(now, at, pointer);
    const auto slot = at ? hovered(now, at->x, at->y) : std::nullopt;
    const auto item = slot ? (*inv)->items.find(*slot) : (*inv)->items.end();
    if (!slot || item == (*inv)->items.end()) {
        // Every frame without a hovered item ends here, which also covers a pointer outside both
        // mapped areas.
        tipped->reset();
        hide_tip(pointer);
        return;
    }
    show_tip(item->second, *at, EDGE, *window, pointer, *tipped, *slot);
}

void hide(Query<const Piece, Mut<Visibility>> pieces, Query<Mut<Visibility>, With<Tip>> box,
          std::optional<ResMut<wiki::Under>> wiki) {
    for (auto [piece, vis] : pieces) set(vis, Visibility::Hidden);
    for (auto vis : box) set(vis, Visibility::Hidden);
    // The wiki entry has to go too, or the look-up would still find a picture that is no longer on
    // screen.
    if (wiki && (*wiki).read().try_get("endurance")) (*wiki)->set("endurance", std::nullopt);
}

}  // namespace

}  // namespace endurance
