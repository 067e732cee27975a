// The sample's figures and items read as what they are: townsfolk stand about as tall as the
// hero (a lance or a hat may rise above them) and monsters, with what they hold, no taller than
// twice that, once the client's scale of each is applied;
// monsters wear warm tones and townsfolk cool ones; every item the sample carries, turned by its
// kind's cell pose, fills its cells (neither a line nor a speck).
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "items/item_display/poses.hpp"
#include "items/kinds.hpp"
#include "monsters/look.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "vocab/player/outfit.hpp"
#include "vocab/player/stance.hpp"
#include "vorn/bmd.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr float HERO = 186;  // the sample hero's height: his helm's top

std::optional<vorn::Bmd> bmd(const fs::path& path) {
    auto bytes = vorn::read(path);
    if (!bytes) return std::nullopt;
    return vorn::Bmd::parse(*bytes);
}

struct Extent {
    glm::vec3 lo{1e9f}, hi{-1e9f};
    void add(glm::vec3 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
    glm::vec3 size() const { return hi - lo; }
};

Extent extent(const vorn::Bmd& m, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    Extent e;
    for (const vorn::BmdMesh& mesh : m.meshes)
        for (const vorn::BmdVertex& v : mesh.vertices) e.add(turn * v.position);
    return e;
}

class SampleLooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new support::TempDir("vorn-sample-looks");
        ASSERT_TRUE(sample::write(dir_->path()));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static fs::path data() { return dir_->path() / "Data"; }
    // The mean colour of a model's first texture (its body's), from the file beside it.
    static std::optional<glm::vec3> body_colour(const fs::path& model_file, const vorn::Bmd& m) {
        if (m.meshes.empty()) return std::nullopt;
        fs::path tex = model_file.parent_path() / fs::path(m.meshes.front().texture).replace_extension(".OZJ");
        const auto bytes = vorn::read(tex);
        if (!bytes) return std::nullopt;
        const auto pic = vorn::decode_ozj(*bytes);
        if (!pic || pic->rgba.empty()) return std::nullopt;
        glm::vec3 sum{0};
        for (std::size_t i = 0; i + 3 < pic->rgba.size(); i += 4) sum += glm::vec3(pic->rgba[i], pic->rgba[i + 1], pic->rgba[i + 2]);
        return sum / float(pic->rgba.size() / 4);
    }

private:
    static inline support::TempDir* dir_ = nullptr;
};

TEST_F(SampleLooks, TownsfolkStandAsTallAsTheHeroAndMonstersAtMostTwiceAsTall) {
    struct Case {
        std::span<const std::uint16_t> numbers;
        float lowest, highest;
    };
    const Case cases[] = {{sample::NPCS, 0.7f * HERO, 1.4f * HERO}, {sample::MONSTERS, 0.3f * HERO, 2.0f * HERO}};
    for (const Case& c : cases)
        for (const std::uint16_t k : c.numbers) {
            const auto look = monsters::look(k);
            if (!look || look->model.empty() || look->model.starts_with("Player/")) continue;
            const auto m = bmd(data() / std::string(look->model));
            ASSERT_TRUE(m) << look->model;
            const float tall = extent(*m).size().z * look->scale;
            EXPECT_GE(tall, c.lowest) << look->name << " (" << k << ")";
            EXPECT_LE(tall, c.highest) << look->name << " (" << k << ")";
        }
}

TEST_F(SampleLooks, MonstersWearWarmTonesAndTownsfolkCoolOnes) {
    struct Case {
        std::span<const std::uint16_t> numbers;
        bool warm;
    };
    for (const Case& c : {Case{sample::MONSTERS, true}, Case{sample::NPCS, false}})
        for (const std::uint16_t k : c.numbers) {
            const auto look = monsters::look(k);
            if (!look || look->model.empty() || look->model.starts_with("Player/")) continue;
            const fs::path file = data() / std::string(look->model);
            const auto m = bmd(file);
            ASSERT_TRUE(m) << look->model;
            const auto rgb = body_colour(file, *m);
            ASSERT_TRUE(rgb) << look->model << " has no picture of its body";
            EXPECT_EQ(rgb->r > rgb->b, c.warm) << look->name << " (" << k << "): " << rgb->r << "," << rgb->g << "," << rgb->b;
        }
}

// What the window shows of an item: its model turned by its pose, one model unit 137.5 pixels
// at the pose's scale, against its cells of 20.
TEST_F(SampleLooks, EveryItemFillsItsCellsFacingTheViewer) {
    for (const sample::ItemKind& k : sample::ITEMS) {
        if (k.group >= 7 && k.group <= 11) continue;  // worn pieces are posed on the body
        const auto kind = items::item(k.group, k.index);
        ASSERT_TRUE(kind) << int(k.group) << "/" << k.index;
        const auto m = bmd(data() / std::string(kind->model));
        ASSERT_TRUE(m) << kind->model;
        const item_display::Pose p = item_display::display(k.group, k.index);
        const glm::quat turn = glm::angleAxis(glm::radians(p.rot_z), glm::vec3(0, 0, 1)) *
                               glm::angleAxis(glm::radians(p.rot_y), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(p.rot_x), glm::vec3(1, 0, 0));
        const Extent e = extent(*m, turn);
        const glm::vec3 shown = e.size() * p.scale * 137.5f;
        const float w = 20.0f * float(kind->width), h = 20.0f * float(kind->height);
        const float fit = std::min(w / shown.x, h / shown.y);
        EXPECT_GT(fit, 0.8f) << kind->model << ": " << shown.x << " x " << shown.y << " in " << w << " x " << h;
        EXPECT_LT(fit, 1.25f) << kind->model << ": " << shown.x << " x " << shown.y << " in " << w << " x " << h;
        EXPECT_GT(std::min(shown.x / w, shown.y / h), 0.3f) << kind->model << " is no line across its cells";
        // Placed by its origin on the anchor, its middle comes near the cells' middle (y up).
        const glm::vec2 middle = glm::vec2((e.lo + e.hi) * 0.5f) * p.scale * 137.5f;
        EXPECT_NEAR(middle.x, (0.5f - p.anchor_x) * w, 0.15f * w) << kind->model;
        EXPECT_NEAR(middle.y, (p.anchor_y - 0.5f) * h, 0.15f * h) << kind->model;
    }
}

// A swing's blur runs along the held blade, 20 to 120 units out along the hand bone's -y: the
// hands must stand in the gloves and the blade sweep through the air there, or the blur lies
// flat under the hero's feet.
TEST_F(SampleLooks, TheHandsHoldTheBladeInTheGlovesAndSweepItThroughTheAir) {
    const auto m = bmd(data() / "Player" / "player.bmd");
    ASSERT_TRUE(m);
    struct Case {
        std::size_t bone, action;
        float side;  // the right hand on +x, the left on -x
    };
    const Case cases[] = {{33, 39, 1}, {42, 41, -1}};
    for (const Case& c : cases) {
        ASSERT_LT(c.bone, m->bones.size());
        const auto at = [&](float frame, float out) {
            return glm::vec3(m->pose_bent(std::nullopt, c.action, std::nullopt, {}, frame)[c.bone] * glm::vec4(0, out, 0, 1));
        };
        const glm::vec3 hand = at(0, 0);
        EXPECT_GT(hand.x * c.side, 30) << "bone " << c.bone;
        EXPECT_GT(hand.z, 0.4f * HERO) << "bone " << c.bone;
        EXPECT_LT(hand.z, 0.7f * HERO) << "bone " << c.bone;
        for (const float frame : {3.0f, 4.0f, 5.0f})
            for (const float out : {-20.0f, -120.0f})
                EXPECT_GT(at(frame, out).z, 0.1f * HERO) << "bone " << c.bone << " frame " << frame << " at " << out;
        EXPECT_GT(glm::distance(at(3, -120), at(5, -120)), 40) << "the blade's tip sweeps, bone " << c.bone;
    }
}

// A hero with a staff and a shield slung, wings and the Imp. What hangs on the back bone must lie
// behind the armour's back (y 22 up) across the body's width, between the shoulders and off the
// ground, the wings spread out past the sleeves; the Imp floats beside the helm, out past the
// right sleeve. With the bones at the root all of it lies at the hero's feet.
TEST_F(SampleLooks, TheWingsAndSlungGearHangOnTheBackAndTheImpByTheShoulder) {
    const auto m = bmd(data() / "Player" / "player.bmd");
    ASSERT_TRUE(m);
    net::WornSet look{};
    look[player::RIGHT] = net::Worn{.index = 0, .group = 5};
    look[player::LEFT] = net::Worn{.index = 0, .group = 6};
    look[player::WINGS] = net::Worn{.index = 0, .group = 12};
    look[player::PET] = net::Worn{.index = 1, .group = 13};
    const auto loads = [&](const std::string& path) { return fs::exists(data() / path); };
    struct Case {
        std::size_t slot;
        float lowest, highest;  // bounds of the part's height
        float wide;             // the least width across x
    };
    const Case cases[] = {
        {player::WINGS, 0.3f * HERO, 0.9f * HERO, 2 * 52.0f},
        {player::RIGHT, 0.2f * HERO, 0.8f * HERO, 0},
        {player::LEFT, 0.2f * HERO, 0.7f * HERO, 0},
    };
    const auto plan = player::dress_plan(loads, 1, 1, look, true);
    const auto part = [&](std::size_t slot) {
        return std::ranges::find_if(plan, [&](const player::PartPlan& p) { return p.slot == slot; });
    };
    // In the body's own frame (bone 0), which leans and twists in a swing.
    for (const auto& [action, frame] : {std::pair{1u, 0.0f}, std::pair{38u, 3.0f}}) {
        const auto pose = m->pose_bent(std::nullopt, action, std::nullopt, {}, frame);
        ASSERT_LT(player::BACK_BONE, pose.size());
        const auto placed = [&](const player::PartPlan& p) {
            return glm::inverse(pose[0]) * pose[*p.bone] * glm::translate(glm::mat4(1.0f), p.translation) *
                   glm::mat4_cast(p.rotation);
        };
        for (const Case& c : cases) {
            const auto p = part(c.slot);
            ASSERT_NE(p, plan.end()) << "slot " << c.slot;
            EXPECT_EQ(p->bone, player::BACK_BONE) << p->path;
            const auto model = bmd(data() / p->path);
            ASSERT_TRUE(model) << p->path;
            Extent e;
            float front = 1e9f;  // the nearest to the figure's front within the body's width
            const glm::mat4 at = placed(*p);
            for (const vorn::BmdMesh& mesh : model->meshes)
                for (const vorn::BmdVertex& v : mesh.vertices) {
                    const glm::vec3 q = at * glm::vec4(v.position, 1);
                    e.add(q);
                    if (std::abs(q.x) <= 52) front = std::min(front, q.y);
                }
            EXPECT_GT(front, 22) << p->path << " behind the back, action " << action;
            EXPECT_GT(e.lo.z, c.lowest) << p->path << " off the ground, action " << action;
            EXPECT_GT(e.hi.z, c.highest) << p->path << " up the back, action " << action;
            EXPECT_GT(e.size().x, c.wide) << p->path << " spread, action " << action;
        }
        const auto imp = part(player::PET);
        ASSERT_NE(imp, plan.end());
        const glm::vec3 by = placed(*imp) * glm::vec4(0, 0, 0, 1);
        EXPECT_GT(by.x, 56) << "the Imp out past the right sleeve, action " << action;
        EXPECT_GT(by.z, 0.8f * HERO) << "the Imp by the helm, action " << action;
    }
}

}  // namespace
