// The name tags over actors: which show (hovered, a few special monsters, players unless a
// balloon or a store sign covers them), their name and colours, the Gold Member crown, sizes by
// the UI scale, and the tag kept centred on its name row. Components are written only on change.
#include <algorithm>
#include <cmath>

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

std::string shown_name(std::string_view raw) { return text::lossy(raw); }

namespace {


template <class T>
void put(Mut<T>& m, const T& v) {
    if (!(m.read() == v)) *m = v;
}

void put_font_size(Mut<engine::ui::TextFont>& f, float size) {
    if (f.read().font_size != size) f->font_size = size;
}

// What every tag of the frame shares.
struct TagFrame {
    bool zeruz = false;
    float scale = 1.0f;  // the UI scale
    std::optional<Entity> hovered;
    bool names_on = true;
    const guild::Guild* guild = nullptr;
    const trade::Store* store = nullptr;  // none: no store title shows
};

using States = ByEntity<TagState>;  // by tag root

// Sorts a list by entity for find(); its entities are distinct.
template <class V>
void sort_by_entity(ByEntity<V>& list) {
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

template <class V>
const V* find(const ByEntity<V>& list, Entity e) {
    const auto it = std::lower_bound(list.begin(), list.end(), e, [](const auto& p, Entity k) { return p.first < k; });
    return it != list.end() && it->first == e ? &it->second : nullptr;
}

// Zeruz Ozedar hides the hovered actor's name; the change of hover is logged once.
void note_hover(const TagFrame& fr, TagNodes& nodes, TagMemory& memory) {
    if (!fr.zeruz) {
        memory.hovered.reset();
        return;
    }
    if (fr.hovered && fr.hovered != memory.hovered) {
        auto a = nodes.actors.try_get(*fr.hovered);
        log::info("actors: name box hidden in Zeruz Ozedar while hovered ({})", a ? std::get<0>(*a).id : 0);
    }
    memory.hovered = fr.hovered;
}

// The facts of one tag over `actor`, and its state when the actor is still there.
TagFacts tag_facts(const TagFrame& fr, TagNodes& nodes, Entity actor, const std::vector<Entity>& speaking,
                   TagState& st) {
    TagFacts f;
    f.zeruz = fr.zeruz;
    f.names_on = fr.names_on;
    auto found = nodes.actors.try_get(actor);
    if (!found) {
        f.gone = true;
        return f;
    }
    const auto& [a, gilded] = *found;
    st.actor = &a;
    st.gilded = gilded;
    f.player = !a.kind;  // monsters and NPCs carry a number, players none
    f.dead = a.dead;
    f.speaking = std::binary_search(speaking.begin(), speaking.end(), actor);
    f.special = special_tag(a);
    f.hovered = fr.hovered == actor && !fr.zeruz;
    // A seller's store sign carries his name: his tag gives way to it, hovered or not. A dead
    // seller has no sign (trade::titles), so nothing covers his tag then.
    f.store = f.player && !a.dead && fr.store && fr.store->show_titles && fr.store->titles.contains(a.id);
    if (fr.guild) {
        const guild::Plate plate = fr.guild->plate_colors(a.id);
        st.text = plate.text;
        st.back = plate.back;
        if (f.player)
            if (const std::optional<guild::Tags> t = fr.guild->tag_lines(a.id)) st.lines = {t->guild, t->alliance};
    }
    return f;
}

// Shows or hides every tag; the states of those whose actor is there.
void show_tags(const TagFrame& fr, TagNodes& nodes, TagMemory& memory) {
    std::optional<Entity>& told = memory.told;
    if (told != fr.hovered) told.reset();
    std::vector<Entity>& speaking = memory.speaking;
    speaking.clear();
    for (const chat::Balloon& b : nodes.balloons) speaking.push_back(b.speaker);
    std::sort(speaking.begin(), speaking.end());
    States& states = memory.states;
    states.clear();
    for (auto [tag, place, vis] : nodes.tags) {
        const auto* anchor = std::get_if<hud::WorldText::Entity>(&place.read().anchor);
        if (!anchor) continue;
        TagState st;
        const TagFacts f = tag_facts(fr, nodes, anchor->entity, speaking, st);
        const Visibility v = tag_visible(f) ? Visibility::Inherited : Visibility::Hidden;
        const bool changed = vis.read() != v;
        if (changed) *vis = v;
        // Told when the tag turns while hovered, and once a hover when it was already shown as
        // the hover began (its spawn may have shown it).
        const bool hovered = f.hovered || (fr.hovered == anchor->entity && !f.gone);
        if (hovered && (changed || (told != anchor->entity && v == Visibility::Inherited))) {
            told = anchor->entity;
            log::info("actors: name box {} while hovered ({})",
                      f.speaking ? "hidden, a balloon speaks"
                      : f.store  ? "hidden, a store title shows"
                      : v == Visibility::Hidden ? "hidden"
                                                : "shown",
                      st.actor ? st.actor->id : 0);
        }
        if (st.actor) states.emplace_back(tag, std::move(st));
    }
    sort_by_entity(states);
}

// The name rows: their colour and padding; which tag each belongs to and every tag's row width.
void fill_rows(const TagFrame& fr, TagNodes& nodes, TagMemory& memory) {
    memory.row_tag.clear();
    memory.row_width.clear();
    const float s = fr.scale;
    for (auto [row, back, node, computed, parent] : nodes.rows) {
        memory.row_width.emplace_back(parent.parent, computed ? computed->size.x : 0.0f);
        const TagState* st = find(memory.states, parent.parent);
        if (!st) continue;
        memory.row_tag.emplace_back(row, parent.parent);
        put(back, engine::ui::BackgroundColor{st->back});
        engine::ui::Node n = node.read();
        n.padding = {engine::ui::Val::px(s), engine::ui::Val::px(3 * s), engine::ui::Val::px(0), engine::ui::Val::px(0)};
        put(node, n);
    }
    sort_by_entity(memory.row_tag);
    sort_by_entity(memory.row_width);
}

// The two guild lines over the name: shown when known, sized by the UI scale.
void fill_lines(const TagFrame& fr, TagNodes& nodes, const States& states) {
    const float s = fr.scale;
    for (auto [node, text, color, font, back, line, parent] : nodes.lines) {
        const TagState* st = find(states, parent.parent);
        if (!st) continue;
        const auto& l = st->lines[line.line < 2 ? line.line : 1];
        const auto display = l ? engine::ui::Display::Flex : engine::ui::Display::None;
        engine::ui::Node n = node.read();
        if (n.display != display && l) log::info("actors: name plate of {} gets the line '{}'", st->actor->id, *l);
        n.display = display;
        n.padding = {engine::ui::Val::px(s), engine::ui::Val::px(0), engine::ui::Val::px(0), engine::ui::Val::px(0)};
        put(node, n);
        if (l && text.read().text != *l) text->text = *l;
        put(color, engine::ui::TextColor{st->text});
        put(back, engine::ui::BackgroundColor{st->back});
        put_font_size(font, 10 * s);
    }
}

// The name itself; players in their name colour (murderers and the like).
void fill_names(const TagFrame& fr, const TagInputs& in, TagNodes& nodes, const TagMemory& memory) {
    for (auto [text, color, font, parent] : nodes.names) {
        const Entity* t = find(memory.row_tag, parent.parent);
        if (!t) continue;
        const Actor& a = *find(memory.states, *t)->actor;
        // Valid names are compared as they are: a name is made anew only when it changes.
        const bool same = text::is_utf8(a.name) ? text.read().text == a.name : text.read().text == shown_name(a.name);
        if (!same) {
            const std::string name = shown_name(a.name);
            log::debug("actors: name plate of {} reads '{}'", a.id, name);
            text->text = name;
        }
        if (!a.kind && a.look) {
            std::optional<Color> c = in.colors ? (*in.colors)->try_get(a.name) : std::nullopt;
            put(color, engine::ui::TextColor{c.value_or(PLAYER_NAME)});
        }
        put_font_size(font, 10 * fr.scale);
    }
}

// The Gold Member crown beside the name.
void fill_badges(const TagInputs& in, TagNodes& nodes, const TagMemory& memory) {
    for (auto [node, image, parent] : nodes.badges) {
        const Entity* t = find(memory.row_tag, parent.parent);
        if (!t) continue;
        const TagState& st = *find(memory.states, *t);
        const auto display = st.gilded ? engine::ui::Display::Flex : engine::ui::Display::None;
        if (node.read().display != display) {
            node->display = display;
            log::info("actors: Gold Member crown {} on {}'s name plate", st.gilded ? "shown" : "gone", st.actor->id);
        }
        if (st.gilded && in.crown && !(image.read().image == (*in.crown)->image)) image->image = (*in.crown)->image;
    }
}

// A tag wider than its name row (a long guild line) stays centred on the row.
void centre_tags(const TagFrame& fr, TagNodes& nodes, const TagMemory& memory) {
    for (auto [tag, place, computed] : nodes.offsets) {
        const float* w = find(memory.row_width, tag);
        if (!w || !computed) continue;
        const float offset = -0.5f * std::max(0.0f, computed->size.x - *w) / fr.scale;
        if (std::abs(place.read().offset.x - offset) > 0.001f) place->offset.x = offset;
    }
}

}  // namespace

void name_tags(TagInputs in, TagNodes nodes, Local<TagMemory> memory) {
    TagFrame fr;
    fr.zeruz = worlds::is_event_map(in.map ? (*in.map)->number : 0);
    fr.scale = in.window ? hud::scale(**in.window, in.display ? **in.display : hud::Display{}).scale : 1.0f;
    fr.hovered = in.hovered ? (*in.hovered)->actor : std::nullopt;
    fr.names_on = !in.menu || (*in.menu)->show_player_names;
    fr.guild = in.guild ? &**in.guild : nullptr;
    fr.store = in.store ? &**in.store : nullptr;
    note_hover(fr, nodes, *memory);
    show_tags(fr, nodes, *memory);
    fill_rows(fr, nodes, *memory);
    fill_lines(fr, nodes, memory->states);
    fill_names(fr, in, nodes, *memory);
    fill_badges(in, nodes, *memory);
    centre_tags(fr, nodes, *memory);
}

}  // namespace actors
