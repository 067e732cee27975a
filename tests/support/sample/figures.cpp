// The sample's figures: the shared player skeleton with its idle, walk and attack actions, the bare
// body parts of the five classes (helm, armour, trousers, gloves, boots as boxes), the
// create panel's faces, box models for a few monsters and the town's NPCs, and the ball the
// developer server kicks.
#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "assets/monster_shine.hpp"
#include "monsters/look.hpp"
#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

constexpr std::int16_t PLAYER_BONES = 48;     // the hands, the back and the imp hang on bones up to 47
constexpr std::int16_t PLAYER_ACTIONS = 200;  // every stance, attack and gesture the rules pick
constexpr std::int16_t CREATURE_BONES = 2;
constexpr std::int16_t CREATURE_ACTIONS = 20;  // stop, walk, attacks, shock, die and the rest

Rgb tint(Rgb c, int k) {
    auto f = [&](std::uint8_t v) { return std::uint8_t(std::clamp(int(v) + k, 0, 255)); };
    return {f(c.r), f(c.g), f(c.b)};
}

// The plain attacks (38 to 60, the bows' among them) and the big swords' and staffs' (145 to
// 149) swing: the whole figure leans forward and twists from the feet and back, over seven keys.
void swing_attacks(tf::Model& m) {
    constexpr std::int16_t KEYS = 7;
    for (std::size_t a = 0; a < m.actions.size(); ++a) {
        if (!((a >= 38 && a <= 60) || (a >= 145 && a <= 149))) continue;
        m.actions[a] = {KEYS, false};
        for (std::size_t b = 0; b < m.bones.size(); ++b) {
            auto& keys = m.bones[b].keys[a];
            keys.assign(std::size_t(KEYS), tf::Key{});
            if (b != 0) continue;
            for (std::int16_t k = 0; k < KEYS; ++k) {
                const float s = std::sin(3.14159265f * float(k) / float(KEYS - 1));
                keys[std::size_t(k)].angles = {0.45f * s, 0.0f, 0.6f * s};
            }
        }
    }
}

void player(Sink& out) {
    // The skeleton's own mesh stays small: only the monsters drawn by it show it.
    const Box bones_box[] = {{-30, -20, 0, 30, 20, 170}};
    tf::Model skeleton = rigged("player", {boxes(bones_box, "sample_bones.jpg")}, PLAYER_BONES, PLAYER_ACTIONS);
    swing_attacks(skeleton);
    out.put("Data/Player/player.bmd", tf::bmd10(skeleton));
    out.put("Data/Player/sample_bones.OZJ", tf::ozj(speckled(16, {210, 205, 190}, 21)));

    struct Part {
        const char* name;
        std::vector<Box> boxes;
        int light;  // added to the class colour
    };
    const Part parts[] = {
        {"Helm", {{-16, -16, 150, 16, 16, 186}}, 30},
        {"Armor", {{-36, -22, 92, 36, 22, 152}, {-52, -14, 100, -36, 14, 148}, {36, -14, 100, 52, 14, 148}}, 0},
        {"Pant", {{-30, -18, 22, -3, 18, 94}, {3, -18, 22, 30, 18, 94}}, -40},
        {"Glove", {{-56, -12, 84, -38, 12, 102}, {38, -12, 84, 56, 12, 102}}, 40},
        {"Boot", {{-32, -22, 0, -2, 24, 24}, {2, -22, 0, 32, 24, 24}}, -70},
    };
    // The five classes share the blue armour; their helms and gloves differ in shade.
    for (std::uint32_t c = 1; c <= 5; ++c) {
        for (const Part& p : parts) {
            const std::string texture = fmt::format("sample_{}{:02}", p.name, c);
            const Rgb colour = std::string_view(p.name) == "Armor" ? HERO : tint(HERO, p.light + int(c) * 8);
            out.put(fmt::format("Data/Player/{}.OZJ", texture), tf::ozj(speckled(16, colour, c)));
            const std::string name = fmt::format("{}Class{:02}", p.name, c);
            out.put(fmt::format("Data/Player/{}.bmd", name),
                    tf::bmd10(rigged(name, {boxes(p.boxes, texture + ".jpg")}, 1, 1, 0.0f)));
        }
        // The create panel's face preview.
        const Box head[] = {{-40, -40, -40, 40, 40, 40}};
        const std::string face = fmt::format("NewFace{:02}", c);
        out.put(fmt::format("Data/Logo/{}.bmd", face), tf::bmd10(rigged(face, {boxes(head, "sample_face.jpg")}, 1, 2)));
    }
    out.put("Data/Logo/sample_face.OZJ", tf::ozj(speckled(16, {225, 185, 150}, 31)));
}

// A four-legged beast of `size` units in one texture: trunk, head and legs as three meshes.
// Some monsters have one mesh hidden by the client's rule; for them a small spare piece inside
// the trunk takes that place, so the trunk stays among the meshes that are drawn.
tf::Model beast(const std::string& name, const std::string& texture, float size, std::optional<std::uint8_t> hidden) {
    const float s = size / 200.0f;
    const Box trunk[] = {{-50 * s, -90 * s, 60 * s, 50 * s, 90 * s, 140 * s}};
    const Box head[] = {{-35 * s, 90 * s, 100 * s, 35 * s, 150 * s, 170 * s}};
    const Box legs[] = {
        {-45 * s, -80 * s, 0, -20 * s, -55 * s, 60 * s},
        {20 * s, -80 * s, 0, 45 * s, -55 * s, 60 * s},
        {-45 * s, 55 * s, 0, -20 * s, 80 * s, 60 * s},
        {20 * s, 55 * s, 0, 45 * s, 80 * s, 60 * s},
    };
    const Box spare[] = {{-10 * s, -10 * s, 90 * s, 10 * s, 10 * s, 110 * s}};
    std::vector<tf::Mesh> meshes{boxes(trunk, texture), boxes(head, texture), boxes(legs, texture)};
    if (hidden && *hidden <= meshes.size())
        meshes.insert(meshes.begin() + *hidden, boxes(spare, texture));
    return rigged(name, std::move(meshes), CREATURE_BONES, CREATURE_ACTIONS);
}

// An upright figure in a long coat with a head and arms, in two textures, as three meshes.
tf::Model townsman(const std::string& name) {
    const Box coat[] = {{-40, -25, 0, 40, 25, 150}};
    const Box arms[] = {{-55, -15, 95, -40, 15, 145}, {40, -15, 95, 55, 15, 145}};
    const Box head[] = {{-18, -18, 150, 18, 18, 188}};
    return rigged(name,
                  {boxes(coat, "sample_npc.jpg"), boxes(arms, "sample_npc.jpg"), boxes(head, "sample_npc_face.jpg")},
                  CREATURE_BONES, CREATURE_ACTIONS);
}

void creatures(Sink& out) {
    for (std::uint16_t k : MONSTERS) {
        const auto look = monsters::look(k);
        if (!look || !look->model.starts_with("Monster/")) continue;
        const std::string file(look->model);
        // Small monsters are drawn small: their boxes grow so each still stands out.
        const float size = 220.0f / std::max(look->scale, 0.4f);
        const auto* shine = assets::monster_shine_settings(k);
        const auto hidden = shine ? shine->hidden_mesh : std::nullopt;
        out.put("Data/" + file, tf::bmd10(beast(file, "sample_monster.jpg", size, hidden)));
        for (std::string_view part : look->parts)
            out.put("Data/" + std::string(part), tf::bmd10(beast(std::string(part), "sample_monster.jpg", size, hidden)));
    }
    out.put("Data/Monster/sample_monster.OZJ", tf::ozj(speckled(16, MONSTER, 41)));
    for (std::uint16_t k : NPCS) {
        const auto look = monsters::look(k);
        if (!look || !look->model.starts_with("NPC/")) continue;
        out.put("Data/" + std::string(look->model), tf::bmd10(townsman(std::string(look->model))));
    }
    for (std::uint16_t k : CASTLE_FIGURES)
        if (const auto look = monsters::look(k)) {
            const std::string file(look->model);
            out.put("Data/" + file, tf::bmd10(file.starts_with("NPC/") ? townsman(file) : beast(file, "sample_monster.jpg", 220, {})));
        }
    out.put("Data/NPC/sample_npc.OZJ", tf::ozj(speckled(16, NPC, 51)));
    out.put("Data/NPC/sample_npc_face.OZJ", tf::ozj(speckled(16, {225, 185, 150}, 52)));
    ball(out);
}

}  // namespace

void ball(Sink& out) {
    const Box block[] = {{-14, -14, 0, 14, 14, 28}};
    out.put("Data/Skill/Ball01.bmd", tf::bmd10(rigged("Ball01", {boxes(block, "sample_ball.jpg")}, CREATURE_BONES,
                                                      CREATURE_ACTIONS, 0.0f)));
    out.put("Data/Skill/sample_ball.OZJ", tf::ozj(speckled(16, {235, 235, 235}, 53)));
}

void figures(Sink& out) {
    player(out);
    creatures(out);
    crowd(out);
}

}  // namespace sample::internal
