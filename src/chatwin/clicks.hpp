// chatwin::clicks: the one system that answers the chat window's hits (the acts Opacity to
// Close), a right-click on a speaker's name (its whisper thread), and a click anywhere else
// while the speaker menu is open (it closes). One act is carried out per frame, before the
// window is redrawn, so its effect shows in the same frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "chatwin/act.hpp"
#include "chatwin/files.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "social/social.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/display.hpp"

namespace chatwin {

// Everything an act may read or change, and what it asks of others.
struct ClickCtx {
    ChatWin& chat;
    chat::ChatLog& log;
    Place& place;
    const ui::Panes* panes = nullptr;
    hud::Display* display = nullptr;
    float now = 0;
    // The server id of the player in view of that name (ASCII case ignored), none if nobody.
    std::function<std::optional<std::uint16_t>(std::string_view)> player_in_view;
    std::vector<social::Social> social{};  // requests to write
    bool submit = false;                   // write ui::Submit for the message line
};

// Carries out one act.
void carry(const Act& act, ClickCtx& ctx);
// The act of a frame's presses: the first that is not Catch (Catch when they all are).
const Act* chosen(const std::vector<Act>& pressed);
// The next of the seven postable channels, General after Lfp (and after anything beyond).
Chan next_postable(Chan c);

using Interaction = engine::ui::Interaction;
using ChangedHits = engine::ecs::Query<const Interaction, const Hit, engine::ecs::Changed<Interaction>>;
using AllHits = engine::ecs::Query<const Interaction, const Hit>;
using MouseButtons = engine::input::ButtonInput<engine::input::MouseButton>;
using InView = engine::ecs::Query<const actors::Actor>;

struct ClickWorld {
    engine::ecs::ResMut<chat::ChatLog> log;
    engine::ecs::ResMut<Place> place;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::ResMut<hud::Display>> display;
    std::optional<engine::ecs::Res<engine::time::Time<>>> clock;
    InView actors;
    static ClickWorld from_params(engine::ecs::ResMut<chat::ChatLog> log, engine::ecs::ResMut<Place> place,
                                  std::optional<engine::ecs::Res<ui::Panes>> panes,
                                  std::optional<engine::ecs::ResMut<hud::Display>> display,
                                  std::optional<engine::ecs::Res<engine::time::Time<>>> clock, InView actors) {
        return {log, place, panes, display, clock, actors};
    }
};
struct ClickOut {
    engine::ecs::MessageWriter<social::Social> social;
    engine::ecs::MessageWriter<ui::Submit> submit;
    static ClickOut from_params(engine::ecs::MessageWriter<social::Social> social,
                                engine::ecs::MessageWriter<ui::Submit> submit) {
        return {social, submit};
    }
};
void clicks(ChangedHits changed, AllHits all, engine::ecs::ResMut<MouseButtons> mouse, engine::ecs::ResMut<ChatWin> chat,
            ClickWorld w, ClickOut out);

}  // namespace chatwin
