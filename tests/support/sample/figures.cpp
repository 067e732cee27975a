// The sample's figures: the shared player skeleton with its idle, walk and attack actions, the bare
// body parts of the five classes (helm, armour, trousers, gloves, boots as boxes), the Imp that
// floats by the hero, the create panel's faces, box models for a few monsters (among them those
// whose attacks have a look of their own) and the town's NPCs, and the ball the developer server
// kicks.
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
constexpr std::size_t HEAD_BONE = 20;
constexpr std::size_t RIGHT_HAND = 33, LEFT_HAND = 42;
constexpr float HAND_HEIGHT = 93;  // the gloves' middle
// The back bone, where the wings and slung weapons hang, stands between the shoulder blades, far
// enough behind the armour's back (+y: the figure faces -y) that the wings, a little turned by
// their cell pose, keep clear of it. Unturned, it lets the wings stand upright across the back
// and the slinging table lay a weapon diagonally over it.
constexpr std::size_t BACK_BONE = 47, IMP_BONE = 34;
constexpr glm::vec3 BACK{0, 36, 120};
// The Imp hangs 20 further out along the bone's x: over the right shoulder, beside the helm.
constexpr glm::vec3 IMP_SHOULDER{45, 0, 165};
constexpr std::int16_t CREATURE_BONES = 2;
constexpr std::int16_t CREATURE_ACTIONS = 20;  // stop, walk, attacks, shock, die and the rest

Rgb tint(Rgb c, int k) {
    auto f = [&](std::uint8_t v) { return std::uint8_t(std::clamp(int(v) + k, 0, 255)); };
    return {f(c.r), f(c.g), f(c.b)};
}

// The plain attacks (38 to 60, the bows' among them) and the big swords' and staffs' (145 to
// 149) swing.
bool swings(std::size_t action) { return (action >= 38 && action <= 60) || (action >= 145 && action <= 149); }

// A swing: the whole figure leans forward and twists from the feet and back, over seven keys.
void swing_attacks(tf::Model& m) {
    constexpr std::int16_t KEYS = 7;
    for (std::size_t a = 0; a < m.actions.size(); ++a) {
        if (!swings(a)) continue;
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

// A hand bone stands in its glove (the right hand on +x, as the townsfolk hold theirs; the
// figure faces -y), turned so that what it holds points its blade (the bone's -y) forward and
// up. In a swing the hand slashes the blade level from the right side across the front, so the
// blade, and its blur, sweep through the air before the figure, where the camera above sees them.
void hands(tf::Model& m, std::size_t bone, float x) {
    constexpr float REST = -0.785398f;               // turn about x: the blade forward and up
    constexpr float FROM = 1.5f, TO = -1.0f;         // turns about z over a swing's keys
    for (std::size_t a = 0; a < m.bones[bone].keys.size(); ++a) {
        auto& keys = m.bones[bone].keys[a];
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const float t = keys.size() > 1 ? float(k) / float(keys.size() - 1) : 0.0f;
            const glm::vec3 turn = swings(a) ? glm::vec3(0, 0, FROM + (TO - FROM) * t) : glm::vec3(REST, 0, 0);
            keys[k] = {{x, 0, HAND_HEIGHT}, turn};
        }
    }
}

// The Imp, the pet that floats by its owner's right shoulder: a little red devil with violet
// bat wings, about a fifth of the hero's height, facing the way its owner faces (-y), hung
// from its middle. Its one action beats the wings (bones 1 and 2, hinged on its back) while
// the body bobs, so it is seen to fly. Red and violet read against the grass and the road and
// stay clear of the hero's pale wings.
void imp(Sink& out) {
    constexpr std::int16_t BONES = 3, KEYS = 8;
    constexpr float BEAT = 0.6f, BOB = 3.0f;         // the wings' swing (radians), the body's rise
    constexpr glm::vec3 HINGE{5, 5, 2};               // the right wing's root; the left's mirrors it
    const Box body[] = {{-6, -5, -10, 6, 5, 4},   {-6, -6, 4, 6, 6, 15},      // trunk, head
                        {-9, -3, -6, -6, 3, 2},   {6, -3, -6, 9, 3, 2},        // arms
                        {-5, -3, -17, -1, 2, -10}, {1, -3, -17, 5, 2, -10}};   // legs
    const Box dark[] = {{-6, -2, 15, -3, 1, 20}, {3, -2, 15, 6, 1, 20},       // horns
                        {-1.5f, 5, -12, 1.5f, 14, -9}};                       // tail
    const Box eyes[] = {{-4, -6.5f, 9, -1.5f, -5.5f, 12}, {1.5f, -6.5f, 9, 4, -5.5f, 12}};
    const Box right[] = {{0, -0.8f, -10, 20, 0.8f, 6}, {0, -1.2f, 6, 26, 1.2f, 10}};
    const Box left[] = {{-20, -0.8f, -10, 0, 0.8f, 6}, {-26, -1.2f, 6, 0, 1.2f, 10}};
    tf::Model m = rigged("Helper02", {boxes(body, "sample_imp.jpg"), boxes(dark, "sample_imp_wing.jpg"),
                                      boxes(eyes, "sample_imp_eye.jpg"), boxes(right, "sample_imp_wing.jpg", 1),
                                      boxes(left, "sample_imp_wing.jpg", 2)},
                         BONES, 1);
    m.actions[0] = {KEYS, false};
    for (tf::Bone& b : m.bones) b.keys[0].resize(std::size_t(KEYS));
    for (std::int16_t k = 0; k < KEYS; ++k) {
        const float s = std::sin(2 * 3.14159265f * float(k) / float(KEYS));
        const auto key = std::size_t(k);
        // The body rises as the wings beat down; about y a turn lifts the left wing and lowers the right.
        m.bones[0].keys[0][key] = {{0, 0, -BOB * s}, {0, 0, 0}};
        m.bones[1].keys[0][key] = {HINGE, {0, -BEAT * s, 0}};
        m.bones[2].keys[0][key] = {{-HINGE.x, HINGE.y, HINGE.z}, {0, BEAT * s, 0}};
    }
    out.put("Data/Player/Helper02.bmd", tf::bmd10(m));
    out.put("Data/Player/sample_imp.OZJ", tf::ozj(speckled(16, {190, 40, 50}, 61)));
    out.put("Data/Player/sample_imp_wing.OZJ", tf::ozj(speckled(16, {120, 50, 170}, 62)));
    out.put("Data/Player/sample_imp_eye.OZJ", tf::ozj(speckled(16, {245, 215, 40}, 63)));
}

void player(Sink& out) {
    // The skeleton's own mesh stays small: only the monsters drawn by it show it.
    const Box bones_box[] = {{-30, -20, 0, 30, 20, 170}};
    tf::Model skeleton = rigged("player", {boxes(bones_box, "sample_bones.jpg")}, PLAYER_BONES, PLAYER_ACTIONS);
    swing_attacks(skeleton);
    // The head bone stands at the helm with its x axis up, as in the game's figures, so what
    // hangs over the head (the game master's mark, the helm's glow, the set's eyes) shows there
    // and not at the feet.
    for (auto& keys : skeleton.bones[HEAD_BONE].keys)
        for (tf::Key& k : keys) k = {{0, 0, 150}, {0, -1.5707964f, 0}};
    hands(skeleton, RIGHT_HAND, 47);
    hands(skeleton, LEFT_HAND, -47);
    stand_bone(skeleton, BACK_BONE, BACK);
    stand_bone(skeleton, IMP_BONE, IMP_SHOULDER);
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
    imp(out);
}

// What each creature and townsman of the sample looks like, and how tall he stands in the
// world (the hero stands 186 high; a boss may be twice that).
struct Kind {
    std::uint16_t number;
    Build build;
    float height;
};
constexpr Kind KINDS[] = {
    {0, {.shape = Outline::Bull}, 150},                                                      // Bull Fighter
    {1, {.shape = Outline::Hound}, 105},                                                     // Hound
    {2, {.shape = Outline::Dragon}, 120},                                                    // Budge Dragon
    {3, {.shape = Outline::Spider}, 70},                                                     // Spider
    {6, {.head = Head::Hood, .held = Held::Staff, .robe = true}, 195},                     // Lich
    {7, {.head = Head::Horns, .held = Held::Club, .bulk = 1.6f}, 330},                     // Giant
    {12, {.shape = Outline::Larva}, 60},                                                     // Larva
    {19, {.head = Head::Horns, .held = Held::Club, .bulk = 1.3f}, 200},                    // Yeti
    {25, {.head = Head::Hood, .held = Held::Staff, .robe = true}, 190},                    // Vud Ovuva
    {26, {.head = Head::Ears, .held = Held::Sword, .bulk = 0.9f}, 125},                    // Goblin
    {63, {.head = Head::Helm, .held = Held::Lance, .bulk = 1.2f, .cape = true, .shield = true}, 270},  // Death Beam Knight
    {223, {.head = Head::Crown, .held = Held::Staff, .robe = true, .cape = true, .beard = true}, 190},  // Senior
    {224, {.head = Head::Helm, .held = Held::Lance, .shield = true}, 195},                 // Guardsman
    {233, {.robe = true, .wings = true}, 185},                                             // Messenger of Archangel
    {235, {.head = Head::Hood, .held = Held::Staff, .robe = true}, 180},                   // Sevina the Priestess
    {238, {.head = Head::Ears, .held = Held::Pot, .bulk = 0.9f}, 140},                     // Devaz Ododov, the goblin
    {240, {.head = Head::Bare, .held = Held::Key, .bulk = 1.15f, .beard = true}, 180},     // Baz The Vault Keeper
    {241, {.held = Held::Sword, .cape = true}, 190},                                       // Guild Master
    {242, {.head = Head::Ears, .held = Held::Staff, .robe = true}, 180},                   // Elf Lala
    {243, {.head = Head::Ears, .held = Held::Hammer, .apron = true}, 180},                 // Eo the Craftsman
    {244, {.held = Held::Bag, .robe = true}, 175},                                         // Caren the Barmaid
    {251, {.head = Head::Bare, .held = Held::Hammer, .bulk = 1.25f, .apron = true, .beard = true}, 190},  // Hanzo
    {253, {.held = Held::Bag, .robe = true}, 165},                                         // Potion Girl Amy
    {254, {.head = Head::Pointed, .held = Held::Staff, .robe = true, .beard = true}, 190}, // Pasi The Mage
    {255, {.held = Held::Pot, .robe = true}, 175},                                         // Lumen the Barmaid
    {708, {.held = Held::Bag, .cape = true}, 185},                                         // Market Clerk
    {219, {.shape = Outline::Lever}, 150},                                                   // Castle Gate Switch
    {220, {.head = Head::Helm, .held = Held::Lance, .shield = true}, 200},                 // the castle's Guard
    {221, {.shape = Outline::Catapult}, 180},                                                // Slingshot Attack
    {277, {.shape = Outline::Gate}, 300},                                                    // Castle Gate
    {278, {.shape = Outline::Crystal}, 180},                                                 // Life Stone
    // Monsters whose attacks have a look of their own, brought into view by a run's frames.
    {35, {.head = Head::Horns, .held = Held::Club, .bulk = 1.3f}, 260},                     // Death Gorgon
    {38, {.head = Head::Horns, .held = Held::Sword, .bulk = 1.5f, .wings = true}, 300},      // Balrog
    {45, {.shape = Outline::Dragon}, 200},                                                   // Bahamut
    {49, {.shape = Outline::Dragon}, 260},                                                   // Hydra
    {57, {.shape = Outline::Machine}, 150},                                                  // Iron Wheel
    {70, {.head = Head::Crown, .held = Held::Staff, .robe = true, .wings = true}, 220},     // Queen Rainer
    {72, {.head = Head::Helm, .held = Held::Sword, .cape = true}, 220},                     // Phantom Knight
    {73, {.shape = Outline::Dragon}, 180},                                                   // Drakan
    {87, {.head = Head::Horns, .held = Held::Club, .bulk = 1.6f}, 300},                     // Giant Ogre
    {144, {.head = Head::Helm, .held = Held::Lance, .wings = true}, 210},                   // Death Angel
    {145, {.head = Head::Helm, .held = Held::Sword, .bulk = 1.2f, .shield = true}, 210},    // Death Centurion
    {147, {.head = Head::Helm, .held = Held::Club, .bulk = 1.4f, .shield = true}, 220},     // Aegis
    {149, {.head = Head::Hood, .held = Held::Staff, .robe = true}, 200},                    // Necron
    {163, {.head = Head::Hood, .held = Held::Staff, .robe = true, .cape = true}, 200},      // Zeruz Ozedar
    {53, {.head = Head::Helm, .held = Held::Hammer, .bulk = 1.6f}, 320},                    // Golden Titan
    {54, {.head = Head::Helm, .held = Held::Lance, .shield = true}, 200},                   // Golden Soldier
    {58, {.head = Head::Horns, .held = Held::Sword, .bulk = 1.3f}, 260},                    // Tantallos
    {66, {.head = Head::Crown, .held = Held::Sword, .cape = true}, 230},                    // Cursed King
    {69, {.head = Head::Pointed, .held = Held::Staff, .robe = true}, 220},                  // Zudodazi
    {71, {.shape = Outline::Spider}, 120},                                                   // Mega Crust
    {89, {.head = Head::Bare, .held = Held::Staff, .robe = true}, 200},                     // Magic Skeleton
};
// The attackers above, apart from the sample's own monsters (the Dark Phoenix, with its cloth,
// is ambience.cpp's).
constexpr std::uint16_t ATTACKERS[] = {35, 38, 45, 49, 53, 54, 57, 58, 66, 69, 70, 71, 72, 73, 87, 89, 144, 145, 147, 149, 163};

// Monsters whose skills show otherwise than a player's: 19 throws snowballs, 25 sends three waves.
constexpr std::uint16_t SKILL_CASTERS[] = {19, 25};

const Kind* kind_of(std::uint16_t number) {
    const auto it = std::ranges::find(KINDS, number, &Kind::number);
    return it == std::end(KINDS) ? nullptr : &*it;
}

// The figure of monster number `k` as the client draws it (its look's scale taken back out of
// the height). Some monsters have one mesh hidden by the client's rule; for them a small spare
// piece inside the trunk takes that place, so the body stays among the meshes that are drawn.
std::optional<tf::Model> creature(std::uint16_t k, const std::string& file, Side side) {
    const Kind* kind = kind_of(k);
    const auto look = monsters::look(k);
    if (!kind || !look) return std::nullopt;
    const float height = kind->height / std::max(look->scale, 0.1f);
    std::vector<tf::Mesh> meshes = shaped(kind->build, height, side);
    const auto* shine = assets::monster_shine_settings(k);
    if (const auto hidden = shine ? shine->hidden_mesh : std::nullopt; hidden && *hidden <= meshes.size()) {
        const float s = height / 100;
        const Box spare[] = {{-4 * s, -4 * s, 50 * s, 4 * s, 4 * s, 58 * s}};
        meshes.insert(meshes.begin() + *hidden, boxes(spare, tone_texture(side, Tone::Main)));
    }
    return rigged(file, std::move(meshes), CREATURE_BONES, CREATURE_ACTIONS);
}

void put_creature(Sink& out, std::uint16_t k, const std::string& file) {
    const Side side = k >= 200 && k != 277 ? Side::Npc : Side::Monster;
    if (const auto model = creature(k, file, side)) out.put("Data/" + file, tf::bmd10(*model));
}

void creatures(Sink& out) {
    for (std::uint16_t k : MONSTERS) {
        const auto look = monsters::look(k);
        if (!look || !look->model.starts_with("Monster/")) continue;
        put_creature(out, k, std::string(look->model));
        for (std::string_view part : look->parts) put_creature(out, k, std::string(part));
    }
    for (std::uint16_t k : NPCS) {
        const auto look = monsters::look(k);
        if (!look || !look->model.starts_with("NPC/")) continue;
        put_creature(out, k, std::string(look->model));
    }
    for (std::uint16_t k : CASTLE_FIGURES)
        if (const auto look = monsters::look(k)) put_creature(out, k, std::string(look->model));
    for (std::uint16_t k : ATTACKERS)
        if (const auto look = monsters::look(k)) put_creature(out, k, std::string(look->model));
    // Not in the world, but a script may bring them into view: their casts look different.
    for (std::uint16_t k : SKILL_CASTERS)
        if (const auto look = monsters::look(k)) put_creature(out, k, std::string(look->model));
    tone_textures(out, "Monster");
    tone_textures(out, "NPC");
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
