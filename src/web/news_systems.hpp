// The news chain's systems, in the order web::WebPlugin runs them (after web::receive): the
// fetch, the icon and window (view, clicks, keys, panes, wheel, drag, draw, blink) and the
// clean-up on leaving a screen. For the plug-in and the module's tests.
#pragma once

#include <optional>
#include <string_view>

#include "engine/app/state.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "ui/ui.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "web/news.hpp"
#include "web/web.hpp"

namespace net {
struct LastLogin;
}

namespace web {

namespace ecs = engine::ecs;

// Window ids of the icon, its badge and the window (with the icon's tooltip).
inline constexpr std::string_view ICON_ID = "news_icon";
inline constexpr std::string_view BADGE_ID = "news_badge";
inline constexpr std::string_view WINDOW_ID = "news";

// [SECTION] Markers
struct Icon {};       // the news icon's button
struct NewsTip {};    // the two nodes of the icon's tooltip
struct CloseNews {};  // the window's close controls

// [SECTION] Fetching

struct FetchMemo {
    std::optional<float> at;                 // engine seconds of the last fetch
    std::uint32_t seen = 0;                  // the mark sent with it
    std::optional<login::Screen> screen;     // the screen it was made on
};
// Whether to fetch now: the first time, 60 s after the last, when the mark or the screen changed.
bool fetch_due(const FetchMemo& memo, float now, std::uint32_t seen, login::Screen screen);

// The account the read mark goes with: the account the game server let into the world in this
// run, so never a name from a file or the environment, and none before a login succeeded.
std::optional<std::string> news_account(login::Screen screen, const net::LastLogin* last);

// Starts the background job: "/seen" with the account and mark (when there is an account),
// then "/news". Its answers come back as Reply::Seen and Reply::News.
void start_fetch(const Web& web, std::optional<std::string> account, std::uint32_t seen);

using Screen = ecs::Res<engine::app::State<login::Screen>>;
using Clock = std::optional<ecs::Res<engine::time::Time<>>>;

void fetch(ecs::Res<Web> web, ecs::Res<News> news, Screen screen, Clock clock,
           std::optional<ecs::Res<net::LastLogin>> last, ecs::Local<FetchMemo> memo);

// [SECTION] Icon and window

using PrimaryWindow = std::optional<ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>>;
using Displayed = std::optional<ecs::Res<hud::Display>>;

// Safe area and the compact layout, written only when they change.
void view(ecs::ResMut<News> news, PrimaryWindow window, Displayed display);

using Presses = ecs::Query<const engine::ui::Interaction, ecs::Opt<const Icon>, ecs::Opt<const CloseNews>,
                           ecs::Changed<engine::ui::Interaction>>;
void clicks(Presses presses, ecs::ResMut<News> news, Screen screen, std::optional<ecs::ResMut<menu::Menu>> menu);
// The login screen: Escape closes the window.
void keys(std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keyboard, ecs::ResMut<News> news);
// The game: the menu's request opens the window; it keeps its pane, and closes with it.
void panes(std::optional<ecs::ResMut<menu::Menu>> menu, std::optional<ecs::ResMut<ui::Panes>> panes,
           ecs::ResMut<News> news);
void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, ecs::MessageReader<ui::ScrollTo> scrolls,
           PrimaryWindow window, Displayed display, std::optional<ecs::Res<ui::Panes>> panes, ecs::ResMut<News> news);

struct DragMemo {
    std::optional<glm::vec2> offset;  // pointer minus the corner at the grab
};
void drag(std::optional<ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse, PrimaryWindow window,
          Displayed display, ecs::ResMut<News> news, ecs::Local<DragMemo> memo);

struct DrawMemo {
    std::optional<std::array<float, 3>> safe;  // the safe area the icon was drawn for
    bool icon = false;                          // the icon is drawn
    bool shop_open = false;                     // the cash shop covered the screen
};
void draw(ui::Canvas canvas, ecs::Res<News> news, Screen screen, PrimaryWindow window, Displayed display,
          std::optional<ecs::Res<ui::Panes>> panes, ecs::Local<DrawMemo> memo);

using IconLooks = ecs::Query<const engine::ui::Interaction, ecs::Mut<engine::ui::ImageNode>, ecs::With<Icon>>;
using TipNodes = ecs::Query<ecs::Mut<engine::render::Visibility>, ecs::With<NewsTip>>;
void blink(ecs::Res<News> news, Clock clock, IconLooks icons, TipNodes tips);

using NewsNodes = ecs::Query<ecs::Entity, const ui::Part>;
// On leaving the login screen or the game: the three windows' nodes go, the window closes.
void leave(ecs::Commands commands, NewsNodes nodes, ecs::ResMut<News> news);

// [SECTION] Pure parts of the systems

// The icon is shown: on the login screen once a list came; in the game while anything is
// unread and the screen is not compact.
// `shop_open`: the full-screen cash shop is open, and the icon would lie over it.
bool icon_shown(const News& news, login::Screen screen, bool shop_open = false);
// The icon is lit at `now`: flashing (first half of each second, 6 s from the start), else
// while hovered or pressed or anything is unread.
bool icon_lit(const News& news, float now, bool pointed);
// The tooltip shows while the icon is pointed at, or for 8 s after the flash started.
bool tip_shown(const News& news, float now, bool pointed);

}  // namespace web
