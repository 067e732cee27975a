// The fortress event's HUD systems in chain order, for the plug-in and the module's tests, with
// the pure steps they paint from: voveved_hud::panel (the status panel, panel.cpp),
// voveved_hud::notices (the mission notices, notices.cpp) and voveved_hud::result (the result
// banner, rank board and hero list, result.cpp). They only read voveved::Voveved.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/voveved/voveved.hpp"
#include "vocab/world/map.hpp"

namespace voveved_hud {

namespace ecs = engine::ecs;
using Clock = std::optional<ecs::Res<engine::time::Time<>>>;
using MapRes = std::optional<ecs::Res<world::Map>>;

inline constexpr std::string_view PANEL = "cw_panel", NOTICES = "cw_notices", RESULT = "cw_result";
inline constexpr engine::render::Color ORANGE = engine::render::Color::linear8(255, 148, 21);

// [SECTION] Status panel (panel.cpp)

// Minutes and seconds the panel counts down; none outside the battle (state 4) or before any
// time report. The seconds left of the reported minute follow the report's repeats.
std::optional<std::pair<std::uint32_t, std::uint32_t>> time_pair(const voveved::Voveved& v, float now);
// What the panel shows, as one text; empty when it is not shown (off map 34, state not 3 or 4).
std::string panel_key(const voveved::Voveved& v, std::uint16_t map, float now);
// The picture of an altar byte (high nibble its state, low nibble its contracts); none draws
// nothing for the altar.
std::optional<std::string_view> altar_picture(std::uint8_t altar);
// One time digit: its left edge at y 402 and the digit 0 to 9.
struct Digit {
    float x = 0;
    std::uint8_t d = 0;
    bool operator==(const Digit&) const = default;
};
// The digits of the countdown, minutes then seconds, each shown as two digits at least.
std::vector<Digit> time_digits(std::uint32_t minutes, std::uint32_t seconds);
// The shield bar's rectangle and crop for a shield percent above 0.
struct Bar {
    ui::Box rect;
    ui::Rect crop;
};
Bar shield_bar(std::int32_t shield);

void panel(ui::Canvas canvas, ecs::Res<voveved::Voveved> v, MapRes map, Clock clock, ecs::Local<std::string> painted);

// [SECTION] Mission notices (notices.cpp)

// The notice page (0 to 3) at an app second: a new one every 10 seconds.
std::uint32_t notice_page(float now);
// The four lines of a page, "%%" shown as "%".
std::vector<std::string> notice_lines(std::uint32_t page);
// The width of a line's black backing: 4 plus the line's width in the bold font.
float backing_width(std::string_view line);

void notices(ui::Canvas canvas, ecs::Res<voveved::Voveved> v, MapRes map, Clock clock,
             ecs::Local<std::optional<std::uint32_t>> page);

// [SECTION] Result banner, rank board and hero list (result.cpp)

// Marker of the banner's picture, moved and faded every frame without repainting.
struct Banner {};

// Where the banner's left edge stands and how opaque it is.
struct BannerAt {
    float x = 0;
    float a = 0;
    bool operator==(const BannerAt&) const = default;
};
// The banner at an app second; none when hidden (no result, off map 34, or slid out).
std::optional<BannerAt> banner_at(const voveved::Voveved& v, std::uint16_t map, float now);
// The hero list box: a line and its colour per paragraph.
ui::Ask heroes_box(const voveved::Voveved& v);

// What the result system painted last and the result time whose hero list it opened.
struct ResultSeen {
    std::string key;
    std::optional<float> listed_at;
};

using Banners = ecs::Query<ecs::Mut<hud::Virt>, ecs::Mut<engine::ui::ImageNode>, ecs::With<Banner>>;
void result(ui::Canvas canvas, ecs::Res<voveved::Voveved> v, MapRes map, Clock clock, ecs::ResMut<ui::Asks> asks,
            Banners banners, ecs::Local<ResultSeen> seen);

}  // namespace voveved_hud
