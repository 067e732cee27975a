// Monster look lookup over the generated rows (look_table.cpp): the gate names, the event-set
// scale bonus and the two looks that depend on the data folders.
#include "monsters/look.hpp"

#include <array>
#include <string>

#include "engine/base/env.hpp"
#include "monsters/data_files.hpp"
#include "monsters/look_rows.hpp"

namespace monsters {

namespace {

constexpr std::array<std::string_view, 7> GATE_NAMES = {
    "Gate to Dizizi 1", "Gate to Dizizi 2", "Gate to Dizizi 3", "Gate to Dizizi 4",
    "Gate to Dizizi 5", "Gate to Dizizi 6", "Gate to Dizizi 7",
};

constexpr std::uint16_t CLERK = 708;
constexpr std::uint16_t GLACIER = 706;
constexpr std::uint16_t FIRST_GATE = 152;
constexpr std::uint16_t LAST_GATE = 158;

}  // namespace

// Both ends of a range count: 99 gets 0.05 and 119 gets 0.1, while 100 to 110 and 131 to 137 get
// nothing. look() and table_scale() add the result to the row's scale.
float scale_bonus(std::uint16_t n) {
    if ((n >= 90 && n <= 99) || (n >= 111 && n <= 118)) return 0.05f;
    if ((n >= 119 && n <= 130) || (n >= 138 && n <= 143)) return 0.1f;
    return 0.0f;
}

namespace internal {

Look clerk_from(std::optional<std::string_view> pick, bool have_clerk_model) {
    const Look base{"Market Clerk", {}, {}, 1.0f};
    auto with = [&](std::string_view model, float scale) {
        Look l = base;
        l.model = model;
        l.scale = scale;
        return l;
    };
    // An empty optional equals none of these strings, so an unset or unknown value falls through
    // to the model test; a recognised value wins even when the market clerk's own model is
    // present.
    if (pick == "supplier") return with("NPC/npcpharmercy1.bmd", 1.0f);
    if (pick == "trader") return with("NPC/DeviasTrader01.bmd", 0.9f);
    if (pick == "senior") return with("NPC/NpcSenatus.bmd", 1.1f);
    if (have_clerk_model) return with("NPC/MarketClerk.bmd", 1.0f);
    return with("NPC/NpcSenatus.bmd", 1.1f);
}

std::string_view glacier_from(bool have_giant) {
    return have_giant ? "Monster/GlacierGiant.bmd" : "Monster/GlacierColossus.bmd";
}

std::optional<float> table_scale(std::uint16_t number) {
    const LookRow* row = look_row(number);
    if (!row) return std::nullopt;
    return row->scale + scale_bonus(number);
}

}  // namespace internal

Look clerk_look() {
    // Read once: a later change of the environment must not change the clerk mid-run.
    static const std::optional<std::string> PICK = env::raw("VORN_CLERK_LOOK");
    return internal::clerk_from(PICK ? std::optional<std::string_view>(*PICK) : std::nullopt,
                                internal::data_file_exists("NPC/MarketClerk.bmd"));
}

std::string_view glacier_model() {
    static const bool HAVE = internal::data_file_exists("Monster/GlacierGiant.bmd");
    return internal::glacier_from(HAVE);
}

std::optional<Look> look(std::uint16_t number) {
    // 708 has to leave here: its row holds an empty model and scale 0, which would otherwise be
    // returned as they stand.
    if (number == CLERK) return clerk_look();
    const internal::LookRow* row = internal::look_row(number);
    if (!row) return std::nullopt;
    // The views in the result point at static text and tables, so a Look can be copied and kept.
    Look l{row->name, row->model, internal::look_parts(number), row->scale + scale_bonus(number)};
    // The row's name lacks its digit: 152 takes entry 0, which ends in 1, and 158 takes entry 6,
    // the last one, so both bounds must fit the array.
    if (number >= FIRST_GATE && number <= LAST_GATE) l.name = GATE_NAMES[number - FIRST_GATE];
    if (number == GLACIER) l.model = glacier_model();
    return l;
}

}  // namespace monsters
