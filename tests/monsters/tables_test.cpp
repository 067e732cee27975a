// The monster tables at once, through their lookups: looks, action speeds, held weapons, hand
// and head bones, NPC gear, shine, wings zones and levels, each as a row count and a digest
// worked out from the design tables.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "monster_level/monster_level.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"
#include "assets/monster_shine.hpp"
#include "monsters/speeds.hpp"
#include "monsters/worn_gear.hpp"
#include "support/digest/digest.hpp"
#include "support/digest/over_name.hpp"
#include "wings_zones/wings_zones.hpp"

namespace {

// HeldItem{9, 3, 9} becomes "3/9/9". An empty hand stays an empty optional, so the digest receives
// an absent field and not a made-up text.
std::optional<std::string> held(const std::optional<monsters::HeldItem>& h) {
    if (!h) return std::nullopt;
    return std::to_string(h->group) + "/" + std::to_string(h->index) + "/" + std::to_string(h->level);
}

// Worn pieces as "group/index/level"; a piece with its flag fields set shows them.
std::vector<std::optional<std::string>> worn(const net::WornSet& set) {
    std::vector<std::optional<std::string>> out;
    for (const auto& w : set) {
        if (!w) {
            // An empty slot still takes its place in the list; skipping it would shift the later
            // pieces and hide which slot they are worn in.
            out.emplace_back();
            continue;
        }
        std::string s = std::to_string(w->group) + "/" + std::to_string(w->index) + "/" + std::to_string(w->level);
        // The suffix appears when either field is set: extra 4 alone adds "/4", and the flag alone
        // adds "/0f".
        if (w->extra || w->flag) s += "/" + std::to_string(w->extra) + (w->flag ? "f" : "");
        out.push_back(s);
    }
    return out;
}

// Each number with a look becomes one row, in ascending order. The digest covers the fields as
// written, so changing a column, its order or the "(run time)" text changes the expected value
// even if the looks stay the same.
TEST(MonsterTables, LooksMatchTheDesignTable) {
    support::TableDigest d;
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        const auto l = monsters::look(std::uint16_t(n));
        if (!l) continue;
        // The clerk's and the colossus' bodies (and the clerk's scale) depend on the data folder.
        const bool run_time = n == 706 || n == 708;
        // The scale stays empty for 708, whose candidate bodies differ in scale. 706 keeps its
        // scale in the row, since just its body depends on the files.
        std::optional<float> scale;
        if (n != 708) scale = l->scale;
        d.row(n, l->name, run_time ? std::string_view("(run time)") : l->model, l->parts, scale);
    }
    EXPECT_EQ(d.rows(), 381u);
    EXPECT_TRUE(d.check("fff13cf115f0a58c"));
}

// Only models whose speeds differ from the default set become rows. The three named models are
// added without that test, so 62 of the 65 rows come from the numbered ones.
TEST(MonsterTables, SpeedsMatchTheDesignTable) {
    auto text = [](const monsters::Speeds& s) {
        std::string t;
        support::put_field(t, s);
        return t;
    };
    const std::string plain = text(monsters::DEFAULT_SPEEDS);
    support::TableDigest d;
    for (unsigned nn = 0; nn < 1000; ++nn) {
        // Numbers below ten are padded to two digits as in the model files: 4 gives
        // "Monster04.bmd" and 114 gives "Monster114.bmd".
        const std::string model = "Monster/Monster" + std::string(nn < 10 ? "0" : "") + std::to_string(nn) + ".bmd";
        const std::string s = text(monsters::speeds(model));
        if (s != plain) d.row(nn, s);
    }
    // These files carry no number, so the loop above cannot reach them.
    for (const char* named : {"YetiKing", "SandGolem", "GlacierGiant"})
        d.row(named, text(monsters::speeds(std::string("Monster/") + named + ".bmd")));
    EXPECT_EQ(d.rows(), 65u);
    EXPECT_TRUE(d.check("bed72245feb0ae5b"));
}

// A number that holds nothing compares equal to an empty Held and is left out, so the count of 122
// is the count of armed monsters.
TEST(MonsterTables, HeldWeaponsMatchTheDesignTable) {
    support::TableDigest d;
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        const auto h = monsters::weapons(std::uint16_t(n));
        if (h != monsters::Held{}) d.row(n, held(h.main), held(h.off), h.excellent);
    }
    EXPECT_EQ(d.rows(), 122u);
    EXPECT_TRUE(d.check("530ebf140785ff60"));
}

// Hand bones always have an answer, so the fallback pair {33, 42} is filtered out to leave the
// listed models. Head bones are optional and need no such filter.
TEST(MonsterTables, BonesMatchTheDesignTables) {
    auto model = [](unsigned nn) { return "Monster/Monster" + std::string(nn < 10 ? "0" : "") + std::to_string(nn) + ".bmd"; };
    support::TableDigest hands;
    for (unsigned nn = 0; nn < 100; ++nn)
        if (auto b = monsters::link_bones(model(nn)); b != std::pair<std::uint32_t, std::uint32_t>{33, 42})
            hands.row(nn, b.first, b.second);
    EXPECT_EQ(hands.rows(), 39u);
    EXPECT_TRUE(hands.check("1300e9ce0675519b"));

    support::TableDigest heads;
    // The player body has no model number, so it is put in by name ahead of the loop; the other 43
    // rows are numbered models.
    heads.row("Player/player.bmd", monsters::head_bone("Player/player.bmd"));
    for (unsigned nn = 0; nn < 100; ++nn)
        if (auto b = monsters::head_bone(model(nn))) heads.row(nn, *b);
    EXPECT_EQ(heads.rows(), 44u);
    EXPECT_TRUE(heads.check("5ee2b2c4a6964738"));
}

// One pass fills two separate digests. The lookups are asked independently, so a number found in
// both would give a row in each.
TEST(MonsterTables, NpcGearAndArchersMatchTheDesignTables) {
    support::TableDigest npcs, archers;
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        if (auto g = monsters::npc_gear(std::uint16_t(n))) npcs.row(n, g->scale, worn(g->worn), g->ignores_safe_zone);
        if (auto a = monsters::archer(std::uint16_t(n))) archers.row(n, worn(*a));
    }
    EXPECT_EQ(npcs.rows(), 6u);
    EXPECT_TRUE(npcs.check("9add4443ed90bc99"));
    EXPECT_EQ(archers.rows(), 6u);
    EXPECT_TRUE(archers.check("0a4397f7907b0acb"));
}

// A mesh field: the every-mesh marks (254, or -2 in the texture list) as "every".
std::string mesh_field(int mesh) { return mesh == assets::EVERY_MESH || mesh == -2 ? "every" : std::to_string(mesh); }

// Each number with shine settings becomes one row of text fields. Optional settings stay absent
// instead of turning into zero, so "not set" and "set to 0" give different digests.
TEST(MonsterTables, ShineMatchesTheDesignTable) {
    support::TableDigest d;
    for (unsigned n = 0; n <= 0xFFFF; ++n) {
        // A null pointer means the number has no shine.
        const assets::MonsterShine* s = assets::monster_shine_settings(std::uint16_t(n));
        if (!s) continue;
        // Mesh 0 is a valid mesh, so an unset one is passed on as an empty optional; a set one may
        // come out as "every".
        auto opt_mesh = [](const std::optional<std::uint8_t>& m) {
            return m ? std::optional(mesh_field(*m)) : std::nullopt;
        };
        std::optional<std::string> pulse, scroll;
        // emplace() creates an empty string inside the optional and returns it for put_field to
        // append to. Without a pulse the optional stays empty.
        if (s->pulse) support::put_field(pulse.emplace(), std::array{s->pulse->depth, s->pulse->base});
        if (s->scroll) {
            // The scroll mesh is written as a plain number, as are the own-light meshes below;
            // they do not go through mesh_field.
            scroll = std::to_string(s->scroll->mesh) + ",";
            support::put_field(*scroll, std::array{s->scroll->speed_u, s->scroll->speed_v});
        }
        std::vector<std::string> own, textures, bodies, script;
        for (const auto& o : s->own_light) support::put_field(own.emplace_back(std::to_string(o.mesh) + ":"), o.colour);
        for (const auto& t : s->textures) textures.push_back(mesh_field(t.mesh) + ":" + std::string(t.path));
        // One writer serves two layouts. A body gives over name, texture, colour, mesh; a script
        // pass gives mesh, texture, colour. The digest depends on these orders.
        auto layer = [](const assets::Layer& l, bool kind) {
            std::string b = kind ? support::over_name(l.over) + "/" : "";
            if (!kind) support::put_field(b, l.mesh), b += "/";
            support::put_field(b, l.texture);
            b += "/";
            support::put_field(b, l.colour);
            if (kind) b += "/", support::put_field(b, l.mesh);
            return b;
        };
        for (const auto& b : s->bodies) bodies.push_back(layer(b, true));
        if (s->script)
            for (const auto& p : s->script->passes) script.push_back(layer(p.layer, false));
        // flat and statue_look are joined into one field, so the digest does not tell which of the
        // two is set.
        d.row(n, opt_mesh(s->blend_mesh), s->blend_light, pulse, s->pulse_rate, s->flicker, s->rising, s->tint, scroll,
              opt_mesh(s->hidden_mesh), own, textures, bodies, s->flat || s->statue_look, s->glow_level, script);
    }
    EXPECT_EQ(d.rows(), 162u);
    EXPECT_TRUE(d.check("1f87e4a0b7ac88ff"));
}

// This walks the spans themselves and not a lookup. The key is a running number from 1, so
// reordering the spans changes the digest even when the zones are the same.
TEST(MonsterTables, WingsZonesMatchTheDesignTable) {
    support::TableDigest d;
    std::size_t row = 0;
    for (const auto& s : wings_zones::internal::spans()) d.row(++row, s.map, s.x_from, s.x_to, s.y_from, s.y_to);
    EXPECT_EQ(d.rows(), 64u);
    EXPECT_TRUE(d.check("2c8d715dbe4db3e2"));
}

// An entry without figures still counts as a row, with level and life both absent. The lookup
// gives the same empty result for such an entry as for an unlisted number, so only the entries can
// tell the two apart.
TEST(MonsterTables, LevelsMatchTheDesignTable) {
    support::TableDigest d;
    for (const auto& e : monster_level::internal::entries()) {
        // The lookup answers exactly what the table holds.
        EXPECT_EQ(monster_level::row(e.number), e.row) << e.number;
        d.row(e.number, e.row ? std::optional(e.row->level) : std::nullopt, e.row ? std::optional(e.row->life) : std::nullopt);
    }
    EXPECT_EQ(d.rows(), 352u);
    EXPECT_TRUE(d.check("0dd2cbf91a8362c2"));
}

}  // namespace
