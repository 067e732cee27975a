// phone_app::press: a phone keyboard's Return and Back reach the game as the named keys, and
// the phone keys press Escape, Enter (or close the chat window) and the fan menu.
#include "phone_app/press.hpp"

#include <array>

#include "engine/log/log.hpp"
#include "phone_app/key.hpp"
#include "phone_app/keys.hpp"

namespace phone_app {

using namespace engine::ecs;
using engine::input::ButtonState;
using InKey = engine::input::Key;
using engine::input::KeyCode;

namespace {

constexpr std::array<std::string_view, 3> NAMES{"Esc", "Chat", "More"};
constexpr std::string_view CHAT_PANE = "chat_win";

bool is_return_char(const InKey& k) { return k.is_char("\n") || k.is_char("\r"); }

}  // namespace

std::string_view key_name(std::size_t index) { return index < NAMES.size() ? NAMES[index] : "?"; }

std::vector<KeyEdge> fix_returns(std::span<const engine::input::KeyboardInput> messages) {
    std::vector<KeyEdge> out;
    for (const engine::input::KeyboardInput& m : messages) {
        const bool chars = m.logical_key.kind == InKey::Kind::Character;
        if (m.key_code == KeyCode::BrowserBack) out.emplace_back(KeyCode::Escape, m.state);
        else if ((m.key_code == KeyCode::Enter || m.key_code == KeyCode::NumpadEnter) && chars)
            out.emplace_back(KeyCode::Enter, m.state);
        else if (m.key_code == KeyCode::Tab && chars) out.emplace_back(KeyCode::Tab, m.state);
        else if (m.key_code != KeyCode::Enter && m.key_code != KeyCode::NumpadEnter && is_return_char(m.logical_key))
            out.emplace_back(KeyCode::Enter, m.state);
    }
    return out;
}

KeyAct act(std::size_t index, bool pressed, bool chat_window, bool box_waits) {
    const ButtonState state = pressed ? ButtonState::Pressed : ButtonState::Released;
    switch (index) {
        case ESC: return {KeyEdge{KeyCode::Escape, state}};
        case CHAT:
            if (chat_window) return {std::nullopt, false, pressed};
            // Its Enter would be the box's yes: a tap meant for the chat never answers a box.
            if (box_waits) return {};
            return {KeyEdge{KeyCode::Enter, state}};
        case MORE: return {std::nullopt, pressed};
        default: return {};
    }
}

void press(ChangedKeys keys, PrimaryEntity window, PressIo io, ResMut<Board> board) {
    Entity win = Entity::null();
    for (Entity e : window) win = e;
    std::vector<engine::input::KeyboardInput> seen;
    for (const engine::input::KeyboardInput& m : io.keys.read()) seen.push_back(m);
    for (auto [code, state] : fix_returns(seen))
        io.keys.write(key(code, "", state == ButtonState::Released, win));

    for (auto [k, interaction] : keys) {
        const bool pressed = interaction == engine::ui::Interaction::Pressed;
        if (pressed == k.read().held) continue;
        k->held = pressed;
        const std::size_t index = k.read().index;
        if (pressed) engine::log::info("phone: key {}", key_name(index));
        // The kept upright chat view is closed by its own button, not by the Chat key.
        const bool kept = io.display && (*io.display)->stay;
        const bool chat_window = io.panes && (*io.panes).read().is_open(CHAT_PANE) && !kept;
        const bool box_waits = io.asks && !(*io.asks)->queue.empty() && !(*io.asks)->queue.front().arrived;
        if (pressed && index == CHAT && box_waits && !chat_window)
            engine::log::info("phone: the Chat key leaves the message box alone (Esc declines it)");
        const KeyAct a = act(index, pressed, chat_window, box_waits);
        if (a.close_chat) {
            engine::log::info("phone: the Chat key closes the chat");
            (*io.panes)->close(CHAT_PANE);
            if (io.fields) (*io.fields)->focus.reset();
            // The release of this press is not a tap on the game.
            board->stay = true;
        }
        if (a.key) io.keys.write(key(a.key->first, "", a.key->second == ButtonState::Released, win));
        if (a.fan) io.fan.write({false});
    }
}

}  // namespace phone_app
