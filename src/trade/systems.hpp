// The trade plug-in's systems, in the order trade::TradePlugin registers them, with the
// components of its window nodes and the parameter groups they share. For the plug-in and the
// module's tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "social/social.hpp"
#include "trade/trade.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/hud/world_text.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/tooltip/context.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace trade {

namespace ecs = engine::ecs;

// [SECTION] Components

// A button of the trade, store, prompt or duel windows: 0 cancel, 1 zen, 2 accept, 3 store
// close, 4 open store, 5 close store, 6 prompt OK, 7 prompt Cancel, 8 duel yes, 9 duel no.
struct Btn {
    std::uint8_t n = 0;
};
struct MyAccept {};  // the hero's accept picture
struct Blink {};     // the blinking warning line
struct LockLine {};  // the hero's half: how long the accept stays locked (empty while free)
// A store sign over a player's head.
struct Title {
    ecs::Entity owner;
    std::optional<std::pair<std::uint16_t, std::string>> seller;  // none: the hero's own sign
    std::string title;
    std::string said;
    friend bool operator==(const Title&, const Title&) = default;
};
struct TitleLines {};  // the title and speech spans of a sign

// [SECTION] Shared parameters

inline constexpr std::string_view PROMPT = "trade_prompt";
inline constexpr std::string_view AMOUNT = "amount";
inline constexpr std::string_view WINDOW = "trade";
inline constexpr std::string_view TITLE_FIELD = "title";
inline constexpr std::string_view DUEL_BOX = "duel_box";

using Line = std::optional<ecs::Res<online::Server>>;
using Clock = std::optional<ecs::Res<engine::time::Time<>>>;
using MapRes = std::optional<ecs::Res<world::Map>>;
using Zen = std::optional<ecs::Res<tooltip::ZenStores>>;
using Log = std::optional<ecs::ResMut<chat::ChatLog>>;
using PrimaryWindow = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
using Mouse = std::optional<ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>>;

// The line when it is up; packets are dropped otherwise.
net::Net* line_of(const Line& line);
void send(const Line& line, Bytes packet);
using engine::time::now_of;
void say(Log& log, std::string text, Color colour);
// The store currency of the map: zen without a map or in zen mode, else by the map number.
tooltip::Currency currency(const MapRes& map, const Zen& zen);

// The trade module's own state, written only when it changes.
struct Core {
    ecs::ResMut<Trade> trade;
    ecs::ResMut<Store> store;
    ecs::ResMut<Duel> duel;
    ecs::ResMut<Prompt> prompt;
    ecs::ResMut<Ledger> ledger;
    static Core from_params(ecs::ResMut<Trade> t, ecs::ResMut<Store> s, ecs::ResMut<Duel> d, ecs::ResMut<Prompt> p,
                            ecs::ResMut<Ledger> l) {
        return {t, s, d, p, l};
    }
};
// The windows and boxes the module opens and closes.
struct Screen {
    ecs::ResMut<windows::Open> open;
    ecs::ResMut<ui::Panes> panes;
    ecs::ResMut<ui::Asks> asks;
    ecs::ResMut<ui::Fields> fields;
    static Screen from_params(ecs::ResMut<windows::Open> o, ecs::ResMut<ui::Panes> p, ecs::ResMut<ui::Asks> a,
                              ecs::ResMut<ui::Fields> f) {
        return {o, p, a, f};
    }
};
// The hero's side.
struct Hero {
    std::optional<ecs::ResMut<inventory::Inventory>> inv;
    std::optional<ecs::Res<hud::Stats>> stats;
    Clock clock;
    Line line;
    MapRes map;
    Zen zen;
    static Hero from_params(std::optional<ecs::ResMut<inventory::Inventory>> i, std::optional<ecs::Res<hud::Stats>> s,
                            Clock c, Line l, MapRes m, Zen z) {
        return {i, s, c, l, m, z};
    }
    Bag items() const;
    float now() const { return now_of(clock); }
};

// The companion window is of this kind.
bool shop_is(const windows::Open& open, std::string_view kind);
// Closes the companion window when it is of `kind`, as the game windows do.
void close_shop(windows::Open& open, ui::Panes& panes, std::string_view kind);

// [SECTION] Packets (packets.cpp)

void store_mode(ecs::MessageReader<online::NetEvent> events, std::optional<ecs::ResMut<tooltip::ZenStores>> zen);
void ledger(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Ledger> ledger, std::optional<ecs::Res<inventory::Inventory>> inv,
            ecs::Res<windows::Open> open, Clock clock);
void packets(ecs::MessageReader<online::NetEvent> events, Core core, Screen screen, Hero hero, Log log);

// [SECTION] Requests and boxes (requests.cpp)

void show_prompt(Prompt& prompt, ui::Panes& panes, ui::Fields& fields, Ask ask);
void duel_answer(const Line& line, bool accept, std::uint16_t key, std::string_view name);
void social(ecs::MessageReader<social::Social> requests, Core core, Screen screen, Hero hero, Log log,
            ecs::Query<const actors::Actor> actors);
void answers(ecs::MessageReader<ui::Answer> answered, Core core, Screen screen, Hero hero);
void prompt_esc(std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys, ecs::Res<Prompt> prompt,
                ecs::ResMut<ui::Panes> panes);
void draw_prompt(ui::Canvas canvas, ecs::ResMut<Prompt> prompt, ecs::ResMut<ui::Fields> fields, Mouse mouse, MapRes map, Zen zen,
                 std::optional<ecs::ResMut<phone_app::Asks>> phone);
void draw_duel(ui::Canvas canvas, ecs::Res<Duel> duel);

// [SECTION] Trade window (window.cpp)

void closed(Core core, Screen screen, Hero hero);
using Buttons = ecs::Query<const engine::ui::Interaction, const Btn, ecs::Changed<engine::ui::Interaction>>;
void buttons(Buttons pressed, Core core, Screen screen, Hero hero, Log log, ecs::MessageWriter<ui::Submit> submit);
void submits(ecs::MessageReader<ui::Submit> submitted, Core core, Screen screen, Hero hero);
struct Drawn {
    std::string kind;
    windows::Rect rect;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};
void draw(ui::Canvas canvas, ecs::Res<windows::Open> open, ecs::Res<Trade> trade, ecs::Res<Store> store,
          std::optional<ecs::Res<hud::Stats>> stats, MapRes map, Zen zen, ecs::Local<std::optional<Drawn>> drawn);
using AcceptPics = ecs::Query<ecs::Mut<engine::ui::ImageNode>, ecs::With<MyAccept>>;
using BlinkTexts = ecs::Query<ecs::Mut<engine::ui::TextColor>, ecs::With<Blink>>;
using LockTexts = ecs::Query<ecs::Mut<engine::ui::Text>, ecs::With<LockLine>>;
// Every frame: the accept picture red while locked, the lock's seconds in the window, the blink.
void tint(Clock clock, ecs::Res<Trade> trade, AcceptPics pictures, BlinkTexts texts, LockTexts locks);
void uncheck_first(Mouse mouse, PrimaryWindow window, std::optional<ecs::Res<hud::Display>> display,
                   ecs::Res<windows::Open> open, ecs::Res<ui::Asks> asks, ecs::ResMut<Trade> trade, Clock clock, Line line);

// [SECTION] Personal store (store.cpp)

void open_store(const Line& line, Store& store, windows::Open& open, const ui::Fields& fields);
void send_price(const Line& line, std::uint8_t slot, std::uint32_t price);
void take_back(windows::Open& open, inventory::Inventory* inv, Store& store, const Line& line, std::uint8_t slot);
void buy_clicks(Mouse mouse, PrimaryWindow window, std::optional<ecs::Res<hud::Display>> display, ecs::Res<windows::Open> open,
                ecs::Res<Store> store, ecs::ResMut<ui::Asks> asks, MapRes map, Zen zen);
struct HeldTouch {
    std::uint64_t id = 0;
    float since = 0;
    glm::vec2 at{0};
};
void reprice(Mouse mouse, std::optional<ecs::Res<engine::input::Touches>> touches, Clock clock,
             ecs::Local<std::optional<HeldTouch>> held, PrimaryWindow window, std::optional<ecs::Res<hud::Display>> display,
             ecs::Res<windows::Open> open, ecs::ResMut<Store> store, ecs::Res<ui::Asks> asks, ecs::Res<Prompt> prompt);
void sync_store(ecs::ResMut<windows::Open> open, ecs::ResMut<Store> store, std::optional<ecs::Res<inventory::Inventory>> inv);
void ask_price(Core core, Screen screen);
void town_currency(MapRes map, Zen zen, ecs::Local<std::optional<std::uint16_t>> seen, Log log);

// [SECTION] Store titles (titles.cpp)

using Signs = ecs::Query<ecs::Entity, const Title, const engine::ui::Interaction, ecs::Mut<engine::ui::TextColor>,
                         ecs::Mut<engine::ui::BackgroundColor>, ecs::Mut<engine::ui::TextFont>, ecs::Opt<const ecs::Children>>;
using SignSpans = ecs::Query<ecs::Mut<engine::ui::TextColor>, ecs::Mut<engine::ui::TextFont>, ecs::Opt<const TitleLines>,
                             ecs::With<engine::ui::TextSpan>>;
using SignClicks = ecs::Query<const engine::ui::Interaction, const Title, ecs::Changed<engine::ui::Interaction>>;
using Balloons = ecs::Query<const chat::Balloon, ecs::Mut<engine::render::Visibility>>;
using InView = ecs::Query<ecs::Entity, const actors::Actor, ecs::Opt<const actors::LabelHeight>>;
using HeroEntity = ecs::Query<ecs::Entity, ecs::With<player::Player>>;
// Who should carry a sign: the stores, the players in view and the hero, and their speech.
struct TitleSources {
    ecs::Res<Store> store;
    InView actors;
    HeroEntity hero;
    std::optional<ecs::Res<hud::Stats>> stats;
    Clock clock;
    Balloons balloons;
    static TitleSources from_params(ecs::Res<Store> store, InView actors, HeroEntity hero,
                                    std::optional<ecs::Res<hud::Stats>> stats, Clock clock, Balloons balloons) {
        return {store, actors, hero, stats, clock, balloons};
    }
};
// The signs themselves, their clicks and what a click asks for.
struct TitleSigns {
    ecs::Commands commands;
    std::optional<ecs::Res<hud::BoldFont>> bold;
    Signs signs;
    SignSpans spans;
    SignClicks clicks;
    ecs::MessageWriter<social::Social> social;
    static TitleSigns from_params(ecs::Commands commands, std::optional<ecs::Res<hud::BoldFont>> bold, Signs signs,
                                  SignSpans spans, SignClicks clicks, ecs::MessageWriter<social::Social> social) {
        return {commands, bold, signs, spans, clicks, social};
    }
};
void titles(TitleSources in, TitleSigns out);
using Stacked = ecs::Query<const engine::ui::Node, const engine::ui::ComputedNode, ecs::Mut<hud::WorldText>, ecs::With<Title>>;
void stack_titles(PrimaryWindow window, std::optional<ecs::Res<hud::Display>> display, Stacked signs);

// A sign's box for stacking: left x, width, height, and the lift above its base.
struct SignBox {
    float x = 0, w = 0, h = 0, base = 0, lift = 0;
    float top() const { return base + lift; }
};
// Pushes overlapping boxes apart, in list order (the later comparisons see moved boxes).
void stack(std::vector<SignBox>& boxes);

}  // namespace trade
