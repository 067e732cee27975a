// The target bar at the top: the name, level and remembered life of the actor under the
// pointer or the hero's locked target. Other objects' life reaches the client only in some
// frames, so hud::health_memory keeps the last reported value per object id.
#include <array>
#include <cmath>

#include "engine/log/log.hpp"
#include "hud/play.hpp"
#include "i18n/i18n.hpp"
#include "monster_level/monster_level.hpp"
#include "vocab/safe/areas.hpp"
#include "worlds/worlds.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;
using engine::render::Visibility;

namespace {

constexpr std::array<Scheme, 2> SCHEMES{{
    {Color::linear8(30, 6, 4), Color::linear8(186, 64, 40), Color::linear8(40, 0, 0), Color::linear8(28, 0, 0),
     Color::linear8(150, 22, 12), Color::linear8(86, 0, 0), Color::linear8(255, 230, 200)},
    {Color::linear8(6, 12, 40), Color::linear8(90, 150, 255), Color::linear8(8, 16, 50), Color::linear8(4, 10, 36),
     Color::linear8(40, 110, 230), Color::linear8(16, 48, 130), Color::linear8(200, 220, 255)},
}};

// Maps with no target bar (the ones that are all one fortress event).
bool barless(std::uint16_t map) { return worlds::is_event_map(map); }

int percent(std::uint8_t life) { return (life * 100 + 125) / 250; }

float round_half_away(float v) { return std::round(v); }

template <class T>
void set(Mut<T>& m, const T& want) {
    if (!(m.read() == want)) *m = want;
}

// The size unit of the bar's parts.
float unit(const engine::window::Window& window, const Display& display) {
    const Transform s = scale(window, display);
    if (display.touch && phone_screen(window, display)) {
        const float left = safe::controls(display.safe, display.upright).left;
        const float a = s.x + s.scale * 220 - left - 6;
        return std::clamp(std::min(a / 207, (a - 48) / 171), 1.0f, 1.6f);
    }
    return s.scale;
}

// Left padding of the content in the upright phone layout; none elsewhere (centred).
std::optional<float> upright_padding(const engine::window::Window& window, const Display& display) {
    if (!display.upright || display.upright_tablet) return std::nullopt;
    const Transform s = scale(window, display);
    const float left = safe::controls(display.safe, display.upright).left;
    float k = s.scale, w = 207;
    if (auto c = corner_phone(window, display)) {
        k = *c;
        w = std::max(std::max(48 / *c, 18.0f) + 171, 207.0f);
    }
    return std::max(left + k * w + 8 - s.x, 0.0f);
}

void style_frame(Mut<eui::Node>& node, const Scheme& s, float u, Mut<eui::BackgroundColor>& back,
                 Mut<eui::BorderColor>& border) {
    const auto px = [](float v) { return eui::Val::px(std::max(round_half_away(v), 1.0f)); };
    eui::Node want = node.read();
    want.padding = eui::UiRect::axes(px(4 * u), px(2 * u));
    want.border = eui::UiRect::all(px(u));
    want.min_width = px(82 * u);
    set(node, want);
    if (back) set(back, eui::BackgroundColor{s.back});
    if (border) set(border, eui::BorderColor{s.top, s.right_bottom, s.right_bottom, s.left});
}

}  // namespace

const Scheme& scheme(bool blue) { return SCHEMES[blue ? 1 : 0]; }

// [SECTION] Life memory

void health_memory(MessageReader<online::NetEvent> events, MessageReader<world::MapSwitched> switched,
                   ResMut<TargetHealth> health) {
    if (!switched.read().empty()) health->life.clear();
    for (const online::NetEvent& ne : events.read()) {
        if (const auto* d = std::get_if<net::Event::Death>(&ne.event)) {
            if (d->victim) health->life.erase(*d->victim);
            continue;
        }
        const auto* raw = std::get_if<net::Event::Raw>(&ne.event);
        if (!raw) continue;
        if (const auto hit = other_hit(raw->frame)) {
            engine::log::info("hud: monster {} health {}% from a hit on it by someone else", hit->id, percent(hit->life));
            if (hit->life == 255) health->life.erase(hit->id);
            else health->life[hit->id] = hit->life;
            continue;
        }
        for (const Seen& s : creatures_seen(raw->frame)) {
            const auto it = health->life.find(s.id);
            if (it == health->life.end()) continue;
            if (s.fresh) {
                health->life.erase(it);
            } else if (it->second == 0) {
                // A 0 is its killing blow's, which can show after the death cleared it: sent
                // into view again, it lives, and its bar starts full.
                engine::log::info("hud: monster {} back in view after its death, its 0% forgotten", s.id);
                health->life.erase(it);
            } else {
                engine::log::info("hud: monster {} back in view, health {}% kept from its last hit", s.id,
                                  percent(it->second));
            }
        }
    }
}

// [SECTION] Target bar

namespace {

// What the bar shows of its target this frame.
struct BarLook {
    std::string text;  // the name, with the level of a monster
    float pct = 100;   // the remembered life, percent; full when unknown
    float u = 1;       // the size unit
    bool blue = false; // a summon's colours
};

// The actor under the pointer, else the hero's locked target.
std::optional<Entity> target_of(const TargetIn& in) {
    if (in.hovered && (*in.hovered)->actor) return (*in.hovered)->actor;
    std::optional<Entity> target;
    if (in.ids)
        for (const player::Player& p : in.hero)
            if (p.attack) target = (*in.ids)->try_get(*p.attack);
    return target;
}

std::optional<std::uint8_t> life_of(const TargetHealth& health, std::uint16_t id) {
    const auto it = health.life.find(id);
    return it == health.life.end() ? std::nullopt : std::optional(it->second);
}

bool boss_kind(const actors::Actor& a) { return a.kind && (*a.kind == 700 || *a.kind == 701); }

// The level shows for monsters that fight for no one and for the boss kinds.
std::optional<std::uint32_t> shown_level(const actors::Actor& a) {
    if (!a.kind || (a.owner && !boss_kind(a))) return std::nullopt;
    if (auto row = monster_level::row(*a.kind)) return std::uint32_t(row->level);
    return std::nullopt;
}

// Centred, or from the left past the controls in the upright phone layout.
void place_content(Mut<eui::Node>& node, TargetIn& in) {
    const std::optional<float> pad = upright_padding(*in.window, *in.display);
    const eui::JustifyContent justify = pad ? eui::JustifyContent::Start : eui::JustifyContent::Center;
    const eui::Val left_pad = pad ? eui::Val::px(*pad) : eui::ZERO;
    if (node.read().justify_content == justify && node.read().padding.left == left_pad) return;
    node->justify_content = justify;
    node->padding.left = left_pad;
}

void fill_life(Mut<eui::Node>& node, Mut<eui::MaterialNode>& material, float pct,
               engine::asset::Handle<engine::ui::UiMaterial> fill) {
    const eui::Val width = eui::Val::percent(pct);
    if (node.read().width != width) node->width = width;
    if (material && material.read().material != fill) material->material = fill;
}

void write_name(Mut<eui::Text>& txt, Mut<eui::TextColor>& colour, Mut<eui::TextFont>& font,
                Mut<eui::TextShadow>& shadow, const BarLook& look, const Scheme& s) {
    if (txt) set(txt, eui::Text{look.text});
    if (colour) set(colour, eui::TextColor{s.text});
    if (font && font.read().font_size != 10 * look.u) font->font_size = 10 * look.u;
    const float off = std::max(round_half_away(0.75f * look.u), 1.0f);
    if (shadow && shadow.read().offset != glm::vec2(off, off)) shadow->offset = glm::vec2(off, off);
}

// The frame, life fill and text under a bar; a frame's own children are styled too.
void style_parts(const Children& children, const TargetParts& parts, const TargetIn& in, const BarLook& look) {
    const Scheme& s = scheme(look.blue);
    std::vector<Entity> all(children.begin(), children.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto got = parts.try_get(all[i]);
        if (!got) continue;
        auto [part, pnode, back, border, txt, colour, font, shadow, material] = *got;
        if (part.kind == 0) {
            style_frame(pnode, s, look.u, back, border);
            if (auto grand = in.children.try_get(all[i])) all.insert(all.end(), grand->begin(), grand->end());
        } else if (part.kind == 1) {
            fill_life(pnode, material, look.pct, look.blue ? in.fills->blue : in.fills->red);
        } else if (part.kind == 2) {
            write_name(txt, colour, font, shadow, look, s);
        }
    }
}

}  // namespace

void target_name(TargetIn in, TargetBars bars, TargetParts parts, Local<Shown> shown) {
    const std::optional<Entity> target = target_of(in);
    const actors::Actor* actor = target ? in.actors.try_get(*target) : nullptr;
    const bool on_map = !in.map || !barless((*in.map)->number);
    const bool any = actor && on_map && actor->fighter;

    for (auto [node, children] : bars) {
        const eui::Display display = any ? eui::Display::Flex : eui::Display::None;
        if (node.read().display != display) node->display = display;
        if (!any) continue;
        place_content(node, in);
        const std::optional<std::uint8_t> life = life_of(*in.health, actor->id);
        const std::optional<std::uint32_t> level = shown_level(*actor);
        BarLook look;
        look.text = level ? i18n::fill(i18n::tr("hud.name_lv_lv"), {{"name", actor->name}, {"lv", *level}}) : actor->name;
        look.pct = life ? float(*life) / 250.0f * 100.0f : 100.0f;
        look.u = unit(*in.window, *in.display);
        look.blue = actor->owner && !boss_kind(*actor);
        if (!shown->any || shown->entity != target || shown->life != life || shown->level != level) {
            engine::log::info("hud: target bar {} {}{}", actor->name,
                              life ? fmt::format("{}%", percent(*life)) : std::string("unknown"),
                              level ? i18n::fill(i18n::tr("hud.lv_lv"), {{"lv", *level}}) : std::string());
            *shown = {target, life, level, true};
        }
        style_parts(children, parts, in, look);
    }
}

}  // namespace hud
