// Monster look table: how each monster number is drawn - display name, body model, further
// models on the same skeleton and a uniform scale. The market clerk (708) and the glacier
// colossus (706) choose their model at run time from the data folders (vorn).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace monsters {

struct Look {
    std::string_view name;                    // display name; static text
    std::string_view model;                   // body model under the game-data folder, exact case
    std::span<const std::string_view> parts;  // drawn on the body's skeleton, in order; mostly empty
    float scale = 1.0f;                       // uniform scale, event-set bonus included
};

// The look of a monster number; none for numbers without a row (callers use their own
// default). Allocates nothing; 706 and 708 touch the file system (see below).
std::optional<Look> look(std::uint16_t number);

// Look of 708, the market clerk: VORN_CLERK_LOOK is read once ("supplier", "trader",
// "senior"); otherwise "NPC/MarketClerk.bmd" when it exists in the data or overlay folder,
// tested on every call, else the senior's model.
Look clerk_look();

// Body of 706: "Monster/GlacierGiant.bmd" when the data or overlay folder had it at the
// first call, else "Monster/GlacierColossus.bmd". Decided once per run.
std::string_view glacier_model();

// Extra scale of the event-map monster sets (0.05 or 0.1), 0 for every other number.
float scale_bonus(std::uint16_t number);

namespace internal {
// The clerk's look from the environment value (none when unset) and whether the market
// clerk's own model is present. Pure; clerk_look() feeds it.
Look clerk_from(std::optional<std::string_view> pick, bool have_clerk_model);
std::string_view glacier_from(bool have_giant);
// Scale of a number's row before any run-time choice (0 for 708); none without a row.
std::optional<float> table_scale(std::uint16_t number);
}  // namespace internal

}  // namespace monsters
