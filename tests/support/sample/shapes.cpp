// The sample's figure kit: silhouettes built from a few boxes each (a four-legged hound, a
// horned bull, a spider, a robed priestess, a knight with a lance), drawn in the tones of
// their side (monsters warm, townsfolk cool) and sized in the world's units, so that a player
// tells them apart at a glance.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// A box of a silhouette, in a space where the figure stands 100 high facing +y, and its tone.
struct Piece {
    // Corners run x0, y0, z0, x1, y1, z1 with the low corner first; z 0 is the ground, x runs to
    // the figure's right, and shaped() later scales the lot into world units.
    Box b;
    Tone tone;
};
constexpr Tone M = Tone::Main, D = Tone::Dark, L = Tone::Light, S = Tone::Skin;

// The ears reach z 100, so top() gives 100 and the numbers read as percent of the final height.
// Paired parts mirror each other in x; the tail runs back towards -y.
constexpr Piece HOUND[] = {
    {{-14, -40, 42, 14, 26, 72}, M},  {{-16, 18, 38, 16, 38, 78}, M},   {{-11, 32, 66, 11, 56, 92}, M},
    {{-7, 54, 68, 7, 78, 82}, D},     {{-11, 36, 90, -5, 44, 100}, D}, {{5, 36, 90, 11, 44, 100}, D},
    {{-14, -36, 0, -6, -26, 46}, D},  {{6, -36, 0, 14, -26, 46}, D},   {{-14, 20, 0, -6, 30, 46}, D},
    {{6, 20, 0, 14, 30, 46}, D},      {{-3, -64, 60, 3, -40, 68}, D},  {{-3, -70, 66, 3, -62, 84}, D},
    {{-9, 56, 84, -5, 58, 88}, L},    {{5, 56, 84, 9, 58, 88}, L},
};
constexpr Piece BULL[] = {
    {{-24, -45, 38, 24, 34, 84}, M},  {{-20, 4, 70, 20, 34, 92}, M},     {{-14, 34, 46, 14, 60, 80}, M},
    {{-11, 58, 46, 11, 68, 62}, L},   {{-32, 42, 76, -14, 50, 84}, L},   {{14, 42, 76, 32, 50, 84}, L},
    {{-34, 42, 84, -27, 50, 100}, L}, {{27, 42, 84, 34, 50, 100}, L},    {{-22, -40, 0, -10, -28, 40}, D},
    {{10, -40, 0, 22, -28, 40}, D},   {{-22, 20, 0, -10, 32, 40}, D},    {{10, 20, 0, 22, 32, 40}, D},
    {{-3, -52, 56, 3, -45, 84}, D},   {{-10, 60, 70, -6, 61, 74}, S},    {{6, 60, 70, 10, 61, 74}, S},
};
// The highest box ends at z 70, not 100, so top() returns 70 and the spider is stretched to fill
// its height: at height 140 the factor is 2 and the legs, 60 out to each side, reach 120.
constexpr Piece SPIDER[] = {
    {{-20, -26, 30, 20, 16, 62}, M},  {{-13, 14, 26, 13, 34, 50}, D},   {{-8, 33, 40, -3, 35, 46}, L},
    {{3, 33, 40, 8, 35, 46}, L},      {{-50, -20, 44, -18, -15, 50}, D}, {{-56, -20, 0, -50, -15, 50}, D},
    {{-50, -8, 44, -18, -3, 50}, D},  {{-60, -8, 0, -54, -3, 50}, D},   {{-50, 4, 44, -18, 9, 50}, D},
    {{-60, 4, 0, -54, 9, 50}, D},     {{-50, 16, 44, -18, 21, 50}, D},  {{-56, 16, 0, -50, 21, 50}, D},
    {{18, -20, 44, 50, -15, 50}, D},  {{50, -20, 0, 56, -15, 50}, D},   {{18, -8, 44, 50, -3, 50}, D},
    {{54, -8, 0, 60, -3, 50}, D},     {{18, 4, 44, 50, 9, 50}, D},      {{54, 4, 0, 60, 9, 50}, D},
    {{18, 16, 44, 50, 21, 50}, D},    {{50, 16, 0, 56, 21, 50}, D},     {{-14, -30, 60, 14, 6, 70}, L},
};
constexpr Piece DRAGON[] = {
    {{-14, -24, 38, 14, 18, 66}, M},  {{-7, 14, 58, 7, 28, 84}, M},     {{-10, 22, 80, 10, 48, 96}, M},
    {{-8, 46, 80, 8, 56, 88}, L},     {{-70, -14, 62, -14, 12, 66}, D}, {{14, -14, 62, 70, 12, 66}, D},
    {{-70, -14, 66, -62, 8, 90}, D},  {{62, -14, 66, 70, 8, 90}, D},    {{-4, -62, 42, 4, -22, 52}, D},
    {{-12, -6, 0, -5, 4, 40}, D},     {{5, -6, 0, 12, 4, 40}, D},       {{-6, 26, 96, -2, 32, 100}, L},
    {{2, 26, 96, 6, 32, 100}, L},
};
// The feelers carry the height to 100 while the body stops at 56, so a larva of height 100 has a
// body just 56 high. Lowering the feelers would make the whole body grow.
constexpr Piece LARVA[] = {
    {{-16, -56, 0, 16, -30, 40}, M}, {{-22, -30, 0, 22, 0, 56}, M},  {{-20, 0, 0, 20, 28, 52}, M},
    {{-15, 28, 0, 15, 50, 42}, D},   {{-10, 50, 18, -4, 52, 26}, L}, {{4, 50, 18, 10, 52, 26}, L},
    {{-10, 40, 42, -6, 44, 100}, D}, {{6, 40, 42, 10, 44, 100}, D},  {{-24, -28, 54, 24, -24, 58}, L},
    {{-22, 2, 50, 22, 6, 54}, L},
};
// The four upright parts are stacked without gaps: 0 to 8, 8 to 84, 84 to 92 and 92 to 100. Change
// one end and its neighbour has to follow.
constexpr Piece MACHINE[] = {
    {{-30, -30, 0, 30, 30, 8}, D},   {{-12, -12, 8, 12, 12, 84}, M}, {{-26, -26, 84, 26, 26, 92}, D},
    {{-16, -16, 92, 16, 16, 100}, L}, {{-24, -3, 30, 24, 3, 36}, L},  {{-3, -24, 50, 3, 24, 56}, L},
};
constexpr Piece STATUE[] = {
    {{-34, -34, 0, 34, 34, 16}, D}, {{-18, -30, 16, 18, 20, 56}, M},  {{-14, 16, 40, 14, 40, 74}, M},
    {{-8, 38, 46, 8, 56, 60}, M},   {{-13, 18, 72, -7, 24, 100}, D}, {{7, 18, 72, 13, 24, 100}, D},
    {{-4, -44, 16, 4, -28, 30}, M},
};
constexpr Piece LEVER[] = {
    {{-40, -30, 0, 40, 30, 30}, D}, {{-6, -6, 30, 6, 6, 100}, M}, {{-14, -14, 88, 14, 14, 100}, L},
};
constexpr Piece CATAPULT[] = {
    {{-40, -50, 10, 40, 50, 24}, D}, {{-46, -44, 0, -36, -24, 20}, L}, {{36, -44, 0, 46, -24, 20}, L},
    {{-46, 24, 0, -36, 44, 20}, L},  {{36, 24, 0, 46, 44, 20}, L},     {{-8, -40, 24, 8, 30, 34}, M},
    {{-8, 22, 24, 8, 32, 100}, M},   {{-16, 14, 88, 16, 40, 100}, D},
};
// The light bars run from y -8 to 8 and the door from -6 to 6, so they stand out by 2 on both
// faces and show from either side.
constexpr Piece GATE[] = {
    {{-90, -10, 0, -60, 10, 100}, D}, {{60, -10, 0, 90, 10, 100}, D}, {{-60, -6, 0, 60, 6, 80}, M},
    {{-90, -12, 86, 90, 12, 100}, D}, {{-40, -8, 10, -34, 8, 76}, L}, {{34, -8, 10, 40, 8, 76}, L},
};
constexpr Piece CRYSTAL[] = {
    {{-30, -30, 0, 30, 30, 14}, D}, {{-18, -18, 14, 18, 18, 70}, M}, {{-10, -10, 70, 10, 10, 100}, L},
};

// [SECTION] Standing figures

// A figure on two legs (or in a robe) with a torso, arms and a head, and what it wears and holds.
void humanoid(const Build& b, std::vector<Piece>& out) {
    // Bulk widens the body in x and mostly in depth, but no height and not the head: at 1.5 the
    // torso is 42 wide instead of 28 while the head stays 16.
    const float w = b.bulk;  // how broad: 1 a townsman
    if (b.robe) {
        // The skirt's upper box ends at 48, above the torso's start at 46, so robe and torso
        // overlap and leave no slit.
        out.push_back({{-17 * w, -13 * w, 0, 17 * w, 13 * w, 22}, M});
        out.push_back({{-15 * w, -11 * w, 22, 15 * w, 11 * w, 48}, M});
    } else {
        out.push_back({{-11 * w, -5 * w, 0, -3 * w, 5 * w, 46}, D});
        out.push_back({{3 * w, -5 * w, 0, 11 * w, 5 * w, 46}, D});
        out.push_back({{-12 * w, -6 * w, 0, -2 * w, 8 * w, 6}, D});
        out.push_back({{2 * w, -6 * w, 0, 12 * w, 8 * w, 6}, D});
    }
    out.push_back({{-14 * w, -8 * w, 46, 14 * w, 8 * w, 78}, M});
    // One unit (times bulk) larger than the torso on its four sides, so that it shows instead of
    // lying inside; from 44 to 50 it also hides the joint with the legs or robe.
    out.push_back({{-15 * w, -9 * w, 44, 15 * w, 9 * w, 50}, D});  // the belt
    // The arms start at 14 * w, exactly the torso's side, so they stay attached at any bulk. The
    // hands below take over at z 52, where the sleeves end.
    out.push_back({{-21 * w, -5, 52, -14 * w, 5, 78}, M});
    out.push_back({{14 * w, -5, 52, 21 * w, 5, 78}, M});
    out.push_back({{-21 * w, -5, 45, -14 * w, 5, 52}, S});
    out.push_back({{14 * w, -5, 45, 21 * w, 5, 52}, S});
    // Fixed in size, which lets the headgear below use plain numbers. The face is the plane y 8,
    // and the eyes are thin boxes just in front of it.
    out.push_back({{-8, -8, 79, 8, 8, 95}, S});
    out.push_back({{-6, 8, 86, -3, 9, 89}, D});  // the eyes
    out.push_back({{3, 8, 86, 6, 9, 89}, D});
    switch (b.head) {
        case Head::Hair: out.push_back({{-9, -9, 91, 9, 7, 100}, D}); break;
        // The front stops at y 6, short of the face at y 8, so the face and eyes stay visible
        // under the hood.
        case Head::Hood: out.push_back({{-10, -10, 84, 10, 6, 100}, M}); break;
        case Head::Helm:
            // Reaches y 10, past the eyes' front at 9, so the helm closes over them.
            out.push_back({{-10, -10, 84, 10, 10, 100}, L});
            out.push_back({{-2, -10, 100, 2, 6, 110}, D});  // the crest
            break;
        case Head::Pointed:
            // Three narrowing steps up to z 120. As top() counts a humanoid as 100 high, the hat
            // comes on top of the height: at height 170 its tip is at 204.
            out.push_back({{-13, -13, 94, 13, 13, 100}, M});
            out.push_back({{-7, -7, 100, 7, 7, 110}, M});
            out.push_back({{-3, -3, 110, 3, 3, 120}, M});
            break;
        case Head::Crown:
            out.push_back({{-9, -9, 91, 9, 7, 96}, L});
            out.push_back({{-9, -9, 96, -5, 9, 102}, L});
            out.push_back({{5, -9, 96, 9, 9, 102}, L});
            break;
        case Head::Horns:
            out.push_back({{-14, -2, 90, -8, 4, 104}, L});
            out.push_back({{8, -2, 90, 14, 4, 104}, L});
            break;
        case Head::Ears:
            out.push_back({{-16, -2, 84, -8, 2, 92}, S});
            out.push_back({{8, -2, 84, 16, 2, 92}, S});
            break;
        case Head::Bare: break;
    }
    if (b.beard) out.push_back({{-6, 7, 76, 6, 11, 86}, L});
    // Ends at 10 * w, in front of the belt's 9 * w, so the apron covers the belt.
    if (b.apron) out.push_back({{-13 * w, 8 * w, 18, 13 * w, 10 * w, 74}, L});
    if (b.cape) out.push_back({{-15 * w, -12 * w, 20, 15 * w, -9 * w, 80}, D});
    if (b.wings) {
        out.push_back({{-44, -14, 50, -15, -11, 98}, L});
        out.push_back({{15, -14, 50, 44, -11, 98}, L});
    }
    if (b.shield) out.push_back({{-26 * w, -2, 42, -22 * w, 18, 76}, L});
    // This span lies inside the right arm's 14 * w to 21 * w, so whatever is held stays in the
    // hand at any bulk: 15 to 20 for a townsman, 30 to 40 at bulk 2.
    const float hx0 = 15 * w, hx1 = 20 * w;  // the right hand's reach
    switch (b.held) {
        case Held::Lance:
            out.push_back({{hx0, 4, 0, hx1, 9, 118}, D});
            out.push_back({{hx0 - 2, 2, 118, hx1 + 2, 11, 130}, L});
            out.push_back({{hx0 - 4, 0, 100, hx1 + 4, 13, 104}, L});  // the pennon's bar
            break;
        case Held::Hammer:
            out.push_back({{hx0, 4, 30, hx1, 8, 62}, D});
            out.push_back({{hx0 - 5, 0, 58, hx1 + 5, 12, 70}, L});
            break;
        case Held::Staff:
            out.push_back({{hx0, 4, 0, hx1, 8, 104}, D});
            out.push_back({{hx0 - 3, 1, 102, hx1 + 3, 11, 112}, L});
            break;
        case Held::Club:
            out.push_back({{hx0, 4, 20, hx1 + 4, 14, 70}, D});
            break;
        case Held::Sword:
            out.push_back({{hx0, 3, 46, hx1, 8, 52}, D});
            out.push_back({{hx0 + 1, 4, 52, hx1 - 1, 7, 100}, L});
            break;
        case Held::Key:
            out.push_back({{hx0, 4, 30, hx1, 7, 52}, L});
            out.push_back({{hx0 - 3, 3, 24, hx1 + 3, 8, 32}, L});
            break;
        case Held::Bag: out.push_back({{hx0 - 2, -4, 24, hx1 + 6, 8, 44}, D}); break;
        // The pot stands on the ground before the figure and does not use the hand's reach, so it
        // keeps its size and place at any bulk.
        case Held::Pot: out.push_back({{-16, 14, 0, 16, 40, 30}, D}); break;
        case Held::Nothing: break;
    }
}

// The fixed shapes are copied from their tables and ignore bulk, head, clothes and held things;
// those fields count for Outline::Humanoid alone.
std::vector<Piece> pieces(const Build& b) {
    std::vector<Piece> out;
    const auto take = [&](std::span<const Piece> p) { out.assign(p.begin(), p.end()); };
    // There is no default: an outline without a case here leaves the list empty, and shaped() then
    // returns no meshes.
    switch (b.shape) {
        case Outline::Hound: take(HOUND); break;
        case Outline::Bull: take(BULL); break;
        case Outline::Spider: take(SPIDER); break;
        case Outline::Dragon: take(DRAGON); break;
        case Outline::Larva: take(LARVA); break;
        case Outline::Machine: take(MACHINE); break;
        case Outline::Statue: take(STATUE); break;
        case Outline::Lever: take(LEVER); break;
        case Outline::Catapult: take(CATAPULT); break;
        case Outline::Gate: take(GATE); break;
        case Outline::Crystal: take(CRYSTAL); break;
        case Outline::Humanoid: humanoid(b, out); break;
    }
    return out;
}

// The highest point of the pieces: a figure's height is measured to it (a standing figure's
// to the top of his head, whatever he holds or wears on it).
float top(const Build& b, std::span<const Piece> pieces) {
    // Measuring a lance (130) or a hat would shrink its bearer. With 100 fixed, a knight of height
    // 200 keeps that size and his lance ends at 260.
    if (b.shape == Outline::Humanoid) return 100;
    // Starting from 1 keeps the divisor in shaped() above zero even for an empty list.
    float z = 1;
    for (const Piece& p : pieces) z = std::max(z, p.b.z1);
    return z;
}

// Both tone arrays and TONE_NAMES are indexed by the Tone value, main, dark, light, skin. A
// further tone needs an entry in each of them and in the loop of shaped().
constexpr std::array<Rgb, 4> MONSTER_TONES{MONSTER, {140, 60, 30}, {235, 215, 170}, {225, 120, 60}};
constexpr std::array<Rgb, 4> NPC_TONES{NPC, {40, 60, 90}, {215, 225, 235}, {225, 185, 150}};
constexpr std::array<std::string_view, 4> TONE_NAMES{"", "_dark", "_light", "_skin"};

}  // namespace

std::string tone_texture(Side side, Tone tone) {
    // The one name outside the pattern: townsfolk's skin is "sample_npc_face.jpg", while a
    // monster's is "sample_monster_skin.jpg". Models and picture files both take their names from
    // here, so they agree.
    if (side == Side::Npc && tone == Tone::Skin) return "sample_npc_face.jpg";
    return fmt::format("sample_{}{}.jpg", side == Side::Monster ? "monster" : "npc", TONE_NAMES[std::size_t(tone)]);
}

std::vector<tf::Mesh> shaped(const Build& b, float height, Side side) {
    const std::vector<Piece> all = pieces(b);
    // One factor for the three axes keeps the proportions. A spider of height 210 gets 210 / 70 =
    // 3, so its leg boxes from z 44 to 50 end up at 132 to 150.
    const float k = height / top(b, all);
    std::vector<tf::Mesh> meshes;
    // A mesh is given one texture, so the boxes are gathered by tone, and this list sets the order
    // of the meshes.
    for (const Tone tone : {Tone::Main, Tone::Dark, Tone::Light, Tone::Skin}) {
        std::vector<Box> boxes_of;
        for (const Piece& p : all)
            if (p.tone == tone) boxes_of.push_back({p.b.x0 * k, p.b.y0 * k, p.b.z0 * k, p.b.x1 * k, p.b.y1 * k, p.b.z1 * k});
        // Tones the figure does not use give no mesh: the statue has main and dark boxes alone and
        // comes out as two meshes, so a mesh's index does not tell its tone.
        if (!boxes_of.empty()) meshes.push_back(boxes(boxes_of, tone_texture(side, tone)));
    }
    return meshes;
}

void tone_textures(Sink& out, const std::string& folder) {
    // Models name a .jpg while the data folder holds .OZJ, so only the extension is swapped:
    // "sample_npc_dark.jpg" becomes "sample_npc_dark.OZJ" in the given folder.
    const auto file = [&](Side side, std::size_t t) {
        return fmt::format("Data/{}/{}", folder, std::filesystem::path(tone_texture(side, Tone(t))).replace_extension(".OZJ").string());
    };
    // Writes eight pictures, four tones for two sides, whether or not a model in the folder uses
    // them.
    for (std::size_t t = 0; t < TONE_NAMES.size(); ++t) {
        out.put(file(Side::Monster, t), tf::ozj(speckled(16, MONSTER_TONES[t], 41 + std::uint32_t(t))));
        out.put(file(Side::Npc, t), tf::ozj(speckled(16, NPC_TONES[t], 51 + std::uint32_t(t))));
    }
}

}  // namespace sample::internal
