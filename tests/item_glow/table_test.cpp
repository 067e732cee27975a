// The whole glow table at once: every (group, index) that answers something other than the
// default record, as one digest that was worked out from the design table.
#include <gtest/gtest.h>

#include <string>

#include "item_glow/glow.hpp"
#include "support/digest/digest.hpp"

namespace {

using item_glow::Level;
using item_glow::Meshes;

std::string meshes(const Meshes& m) {
    std::string s;
    switch (m.kind) {
    case Meshes::Kind::All: return "All";
    case Meshes::Kind::Except: return "Except:" + std::to_string(m.except);
    case Meshes::Kind::Only: s = "Only:"; support::put_field(s, m.only); return s;
    }
    return "?";
}

std::string level(const Level& l) {
    std::string s;
    switch (l.kind) {
    case Level::Kind::ItemLevel: return "ItemLevel";
    case Level::Kind::Fixed: return "Fixed:" + std::to_string(l.fixed);
    case Level::Kind::ByLevel: s = "ByLevel:"; support::put_field(s, l.table); return s;
    }
    return "?";
}

// Every column of a row, in the order of the record.
std::string columns(const item_glow::Glow& g) {
    std::string s;
    auto field = [&](const auto& v) {
        if (!s.empty()) s += '|';
        support::put_field(s, v);
    };
    field(g.key), field(g.alt_key), field(g.bare_meshes), field(meshes(g.level_meshes)),
        field(meshes(g.chrome_meshes)), field(g.level_colour), field(g.chrome_colour), field(g.ancient_colour),
        field(level(g.shine_level)), field(g.excellent_mesh), field(g.alone_excellent_mesh), field(g.white_chrome),
        field(g.excellent);
    return s;
}

TEST(GlowTable, EveryRowMatchesTheDesignTable) {
    const std::string plain = columns(item_glow::Glow{});
    support::TableDigest d;
    for (unsigned group = 0; group < 16; ++group)
        for (unsigned index = 0; index < 4096; ++index) {  // item numbers are 12 bits
            const std::string row = columns(item_glow::glow(std::uint8_t(group), std::uint16_t(index)));
            if (row != plain) d.row(std::to_string(group) + "/" + std::to_string(index), row);
        }
    EXPECT_EQ(d.rows(), 648u);
    EXPECT_TRUE(d.check("d1c4b60536f81efe"));
}

}  // namespace
