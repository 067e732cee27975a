// The name tags over actors: which show (hovered, a few special monsters, players unless a
// balloon or store title covers them), their name and colours, the Gold Member crown, sizes by
// the UI scale, and the tag kept centred on its name row. Components are written only on change.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "actors/tags.hpp"
#include "vocab/chat/chat.hpp"
#include "combat/hovered.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "gold_look/gold_look.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/world/map.hpp"
#include "vocab/hud/screen.hpp"
#include "worlds/worlds.hpp"

namespace actors {

namespace log = engine::log;
using namespace engine::ecs;
using engine::render::Color;
using engine::render::Visibility;

bool special_tag(const Actor& a) { return a.kind && *a.kind >= 152 && *a.kind <= 158; }

bool tag_visible(const TagFacts& f) {
    if (f.gone || f.zeruz || !f.names_on || !f.player) return (f.special || f.hovered) && !f.store && !f.speaking;
    return !f.store && !f.speaking && (f.hovered || f.special || !f.dead);
}

std::string shown_name(std::string_view raw) { return text::lossy(text::cut_bytes(raw, NAME_BYTES)); }

namespace {

const Color PLAYER_NAME = Color::linear(200 / 255.0f, 220 / 255.0f, 1.0f);
const Color PLATE_TEXT = engine::render::WHITE;
const Color PLATE_BACK = Color::linear(20 / 255.0f, 50 / 255.0f, 80 / 255.0f);

template <class T>
void put(Mut<T>& m, const T& v) {
    if (!(m.read() == v)) *m = v;
}

void put_font_size(Mut<engine::ui::TextFont>& f, float size) {
    if (f.read().font_size != size) f->font_size = size;
}

struct TagState {
    const Actor* actor = nullptr;
    bool gilded = false;
    Color text = PLATE_TEXT, back = PLATE_BACK;
    std::array<std::optional<std::string>, 2> lines;
};

}  // namespace

void name_tags(TagInputs in, TagNodes nodes, Local<TagMemory> memory) {
    const std::uint16_t map = in.map ? (*in.map)->number : 0;
    const bool zeruz = worlds::is_event_map(map);
    const float s = in.window ? hud::scale(**in.window, in.display ? **in.display : hud::Display{}).scale : 1.0f;
    const std::optional<Entity> hovered = in.hovered ? (*in.hovered)->actor : std::nullopt;
    const bool names_on = !in.menu || (*in.menu)->show_player_names;

    if (zeruz) {
        if (hovered && hovered != memory->hovered) {
            auto a = nodes.actors.try_get(*hovered);
            log::info("actors: name box hidden in Zeruz Ozedar while hovered ({})", a ? std::get<0>(*a).id : 0);
        }
        memory->hovered = hovered;
    } else {
        memory->hovered.reset();
    }

    std::unordered_map<Entity, const chat::Balloon*> speaking;
    for (const chat::Balloon& b : nodes.balloons) speaking[b.speaker] = &b;

    std::unordered_map<Entity, TagState> states;  // by tag root
    for (auto [tag, place, vis] : nodes.tags) {
        const auto* anchor = std::get_if<hud::WorldText::Entity>(&place.read().anchor);
        if (!anchor) continue;
        TagFacts f;
        f.zeruz = zeruz;
        f.names_on = names_on;
        TagState st;
        auto found = nodes.actors.try_get(anchor->entity);
        if (!found) {
            f.gone = true;
        } else {
            const auto& [a, gilded] = *found;
            st.actor = &a;
            st.gilded = gilded;
            f.player = !a.kind;  // monsters and NPCs carry a number, players none
            f.dead = a.dead;
            f.speaking = speaking.contains(anchor->entity);
            f.special = special_tag(a);
            f.hovered = hovered == anchor->entity && !zeruz;
            // Personal-store titles are not shown yet, so no tag gives way to one.
            f.store = false;
            if (f.player) st.lines = {};  // no guild is known for anyone yet
        }
        const bool visible = tag_visible(f);
        const Visibility v = visible ? Visibility::Inherited : Visibility::Hidden;
        if (vis.read() != v) {
            *vis = v;
            if (f.hovered || (hovered == anchor->entity && !f.gone))
                log::info("actors: name box {} while hovered ({})",
                          f.speaking ? "hidden, a balloon speaks" : f.store ? "hidden, a store title shows" : "shown",
                          st.actor ? st.actor->id : 0);
        }
        if (st.actor) states.emplace(tag, std::move(st));
    }

    std::unordered_map<Entity, Entity> row_tag;  // name row -> tag root
    std::unordered_map<Entity, float> row_width;  // by tag root
    for (auto [row, back, node, computed, parent] : nodes.rows) {
        row_width[parent.parent] = computed ? computed->size.x : 0.0f;
        auto st = states.find(parent.parent);
        if (st == states.end()) continue;
        row_tag[row] = parent.parent;
        put(back, engine::ui::BackgroundColor{st->second.back});
        engine::ui::Node n = node.read();
        n.padding = {engine::ui::Val::px(s), engine::ui::Val::px(3 * s), engine::ui::Val::px(0), engine::ui::Val::px(0)};
        put(node, n);
    }

    for (auto [node, text, color, font, back, line, parent] : nodes.lines) {
        auto st = states.find(parent.parent);
        if (st == states.end()) continue;
        const auto& l = st->second.lines[line.line < 2 ? line.line : 1];
        const auto display = l ? engine::ui::Display::Flex : engine::ui::Display::None;
        engine::ui::Node n = node.read();
        if (n.display != display && l) log::info("actors: name plate of {} gets the line '{}'", st->second.actor->id, *l);
        n.display = display;
        n.padding = {engine::ui::Val::px(s), engine::ui::Val::px(0), engine::ui::Val::px(0), engine::ui::Val::px(0)};
        put(node, n);
        if (l && text.read().text != *l) text->text = *l;
        put(color, engine::ui::TextColor{st->second.text});
        put(back, engine::ui::BackgroundColor{st->second.back});
        put_font_size(font, 10 * s);
    }

    for (auto [text, color, font, parent] : nodes.names) {
        auto t = row_tag.find(parent.parent);
        if (t == row_tag.end()) continue;
        const TagState& st = states.at(t->second);
        const Actor& a = *st.actor;
        const std::string name = shown_name(a.name);
        if (text.read().text != name) {
            log::info("actors: name plate of {} reads '{}'", a.id, name);
            text->text = name;
        }
        if (!a.kind && a.look) {
            std::optional<Color> c = in.colors ? (*in.colors)->try_get(a.name) : std::nullopt;
            put(color, engine::ui::TextColor{c.value_or(PLAYER_NAME)});
        }
        put_font_size(font, 10 * s);
    }

    for (auto [node, image, parent] : nodes.badges) {
        auto t = row_tag.find(parent.parent);
        if (t == row_tag.end()) continue;
        const TagState& st = states.at(t->second);
        const auto display = st.gilded ? engine::ui::Display::Flex : engine::ui::Display::None;
        if (node.read().display != display) {
            node->display = display;
            log::info("actors: Gold Member crown {} on {}'s name plate", st.gilded ? "shown" : "gone", st.actor->id);
        }
        if (st.gilded && in.crown && !(image.read().image == (*in.crown)->image)) image->image = (*in.crown)->image;
    }

    for (auto [tag, place, computed] : nodes.offsets) {
        auto w = row_width.find(tag);
        if (w == row_width.end() || !computed) continue;
        const float offset = -0.5f * std::max(0.0f, computed->size.x - w->second) / s;
        if (std::abs(place.read().offset.x - offset) > 0.001f) place->offset.x = offset;
    }
}

}  // namespace actors
