// The player card's systems, in the order player_info::PlayerInfoPlugin chains them, and the
// actions they share with the developer switches.
#pragma once

#include <optional>
#include <string>

#include "cmdwin/cmdwin.hpp"
#include "combat/hovered.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "net/addr.hpp"
#include "net/net.hpp"
#include "player_info/player_info.hpp"
#include "trade/trade.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"

namespace player_info {

namespace ecs = engine::ecs;

using Log = std::optional<ecs::ResMut<chat::ChatLog>>;

// What the card's commands are decided with (defaults stand in for a missing resource).
struct Ctx {
    std::optional<ecs::Res<hud::Stats>> st;
    std::optional<ecs::Res<guild::Guild>> guild;
    std::optional<ecs::Res<party::Party>> party;
    std::optional<ecs::Res<trade::Store>> store;
    // The braces fill the members by position, so the parameters must stay in member order. Their
    // decltype types follow the members by themselves; a new member needs its place in both lists.
    static Ctx from_params(decltype(st) a, decltype(guild) b, decltype(party) c, decltype(store) d) { return {a, b, c, d}; }
    Facts facts() const;
    // The qualified name is needed: inside Ctx a plain commands would find this member, which
    // hides the free function. The facts are worked out anew on each call.
    std::vector<Entry> commands(const Card& card) const { return player_info::commands(card, facts()); }
};

// Who signs requests and which world they name.
struct Web {
    // The one member that isn't optional; last, world and menu need a test before use, as tag()
    // and offset() show.
    ecs::Res<Link> link;
    std::optional<ecs::Res<net::LastLogin>> last;
    std::optional<ecs::Res<net::World>> world;
    std::optional<ecs::Res<menu::Menu>> menu;  // the wiki share tag
    static Web from_params(ecs::Res<Link> l, decltype(last) a, decltype(world) w, decltype(menu) m) { return {l, a, w, m}; }
    // No menu resource and a menu without a tag look alike to the caller: both give nullopt.
    std::optional<std::string> tag() const { return menu ? (*menu)->wiki_tag : std::nullopt; }
    std::optional<std::pair<std::string, std::string>> account() const;
    // Without a World this gives 0, which a caller can't tell from a world whose offset is 0.
    std::uint16_t offset() const { return world ? (*world)->offset : 0; }
    void send(Pick pick, Op op, std::string name, std::string kind) const;
};

// Opens the card of a player.
void show(Card& card, ui::Panes& panes, std::uint16_t key, std::string name, std::string class_text,
          std::optional<std::string> guild, bool ours);
// One card button, pressed by the pointer or a developer switch.
void act(const Btn& btn, Card& card, ui::Panes& panes, chat::ChatLog* log, const Ctx& ctx,
         ecs::MessageWriter<cmdwin::Command>& commands, const Web& web);
// One picker choice.
void pick_kind(std::string_view kind, Card& card, ui::Panes& panes, const Web& web);
// One reply of a request thread.
void handle(Reply reply, Card& card, ui::Panes& panes, chat::ChatLog* log);

struct DevState {
    float reported_at = 0;
    std::uint8_t stage = 0;
    float press_at = 0;
    std::size_t next_kudos = 0;
    float kudos_at = 0;
};
struct Cam {
    ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform, ecs::With<player::OrbitCam>> cams;
    ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>> window;
    std::optional<ecs::Res<hud::Display>> display;
    static Cam from_params(decltype(cams) c, decltype(window) w, decltype(display) d) { return {c, w, d}; }
};
// The parameters cover what act needs (card, panes, log, ctx, commands, web), so a switch can take
// the same path as a pointer press.
void dev(ecs::Query<const actors::Actor, const engine::render::GlobalTransform> actors, Cam cam, ecs::ResMut<Card> card,
         ecs::ResMut<ui::Panes> panes, Log log, Ctx ctx, Web web, ecs::MessageWriter<cmdwin::Command> commands,
         ecs::Res<engine::time::Time<>> time, ecs::Local<DevState> state);

// The wiki look-up's click on a player (wiki::ShowCard) opens his card.
void look(ecs::MessageReader<wiki::ShowCard> asked, ecs::ResMut<Card> card, ecs::ResMut<ui::Panes> panes);

void ask(ecs::ResMut<Card> card, Web web);
void receive(Web web, ecs::ResMut<Card> card, ecs::ResMut<ui::Panes> panes, Log log);

// What card_window remembers between runs. A flag is enough for gear_window and pick_window, but
// the card's commands also depend on the resources in Ctx, which can change while Card and Panes
// stay the same.
struct Drawn {
    bool once = false;
    std::vector<Entry> commands;
};
void card_window(ui::Canvas canvas, ecs::ResMut<ui::Panes> panes, ecs::Res<Card> card, Ctx ctx, ecs::Local<Drawn> drawn);
using CardButtons = ecs::Query<const engine::ui::Interaction, const CardButton, ecs::Changed<engine::ui::Interaction>>;
// The Changed filter in CardButtons passes a button only after its Interaction was written, so a
// held button doesn't count as a new press on every run. Log may be empty, and act takes a
// pointer, where null can stand for that.
void card_press(CardButtons buttons, ecs::ResMut<Card> card, ecs::ResMut<ui::Panes> panes, Log log, Ctx ctx,
                ecs::MessageWriter<cmdwin::Command> commands, Web web);
// Rewrites just its own share of pictures, the entries whose source is GEAR; those of other
// windows stay.
void gear_window(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Card> card, ecs::ResMut<windows::Pictures> pictures,
                 ecs::Local<bool> once);
// Reads the card without changing it: a press opens the player's wiki profile, and does nothing
// when there is no chat log.
void gear_press(ecs::Query<const engine::ui::Interaction, const FullDetails, ecs::Changed<engine::ui::Interaction>> buttons,
                ecs::Res<Card> card, Web web, Log log);
void pick_window(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Card> card, ecs::Local<bool> once);
void pick_press(ecs::Query<const engine::ui::Interaction, const PickButton, ecs::Changed<engine::ui::Interaction>> buttons,
                ecs::ResMut<Card> card, ecs::ResMut<ui::Panes> panes, Web web);
void reset(ecs::ResMut<Card> card, std::optional<ecs::ResMut<windows::Pictures>> pictures);

}  // namespace player_info
