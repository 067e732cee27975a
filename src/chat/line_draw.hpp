// What the chat input line shows: its background, the name box and the message box with the
// text from the first visible letter, their colours and blinking caret bars; and the phone
// rule that closes the line when the on-screen keyboard goes down.
#pragma once

#include <optional>
#include <string_view>

#include "chat/chat.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "chat/pictures.hpp"

namespace chat {

inline constexpr float BLINK = 0.53f;  // seconds on, then off

// [SECTION] Components

// A node of the line, hidden while the line is closed.
struct InputPart {};
struct MsgBox {};
struct IdBox {};
struct IdOff {};
// The phone close button.
struct CloseLine {};
// The text node of a box (true: the name box).
struct BoxText {
    bool name = false;
};
// The caret bar of a box (true: the name box).
struct BoxCaret {
    bool name = false;
};

// Width in virtual pixels of letters [from, to) of a text, from the Helvetica advances at size 10.
float line_width(std::string_view text, std::size_t from, std::size_t to);

// The text colours of the two boxes.
inline constexpr Colour MSG_COLOUR = Colour::linear(1.0f, 1.0f, 230.0f / 255.0f, 210.0f / 255.0f);
inline constexpr Colour NAME_ON = Colour::linear(1.0f, 200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f);
inline constexpr Colour NAME_OFF = Colour::linear(1.0f, 1.0f, 1.0f, 100.0f / 255.0f);

// Whether a caret bar shows at `now` after an edit at `edited`.
bool caret_on(float now, float edited);

// Phone close rules: the reason the line closes this frame, if any.
struct PhoneKeys {
    bool own_was_up = false;
    bool system_was_up = false;
};
std::optional<std::string_view> close_reason(PhoneKeys& kept, bool phone, bool open, bool x_pressed, bool own_up,
                                             float system_height);

// [SECTION] Systems

// Start-up: the line's background, its two boxes with their texts and caret bars, the veil.
void setup_line(engine::ecs::Commands commands);

struct LastEdit {
    bool name = false;
    std::string text;
    std::size_t at = 0;
    float when = 0;
    std::size_t logged_first = 0;  // the message box's first visible letter as last logged
};
// A button slot of the line, 0 to 9.
struct ChatBtn {
    std::uint64_t slot = 0;
};
// Whether a slot's picture is lit (fully opaque): its channel, switch or the frame.
bool slot_lit(std::uint64_t slot, const Chat& chat, const ChatLog& log);
using LineNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Has<IdOff>,
                                     engine::ecs::Opt<const ChatBtn>, engine::ecs::Opt<engine::ecs::Mut<engine::ui::ImageNode>>,
                                     engine::ecs::Opt<const PictureTried>, engine::ecs::Opt<const engine::ui::Interaction>,
                                     engine::ecs::With<InputPart>>;
using BoxTexts = engine::ecs::Query<const BoxText, engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextColor>>;
using BoxCarets = engine::ecs::Query<const BoxCaret, engine::ecs::Mut<engine::ui::Node>,
                                     engine::ecs::Mut<engine::ui::BackgroundColor>, engine::ecs::Without<InputPart>>;
// The box under a virtual point of the chat view: true the name box (only while `whisper` is
// on), false the message box, edges included; none outside both.
std::optional<bool> box_at(glm::vec2 at, bool whisper);
// Update, before draw_input: a left click on a box of the open line gives it the keyboard and
// puts its caret at the nearest letter boundary.
void place_caret(std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse,
                 engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
                 std::optional<engine::ecs::Res<hud::Display>> display, std::optional<engine::ecs::Res<hud::Typing>> typing,
                 engine::ecs::ResMut<Chat> chat);
void draw_input(engine::ecs::ResMut<Chat> chat, std::optional<engine::ecs::Res<ChatLog>> log,
                std::optional<engine::ecs::Res<hud::Typing>> typing,
                std::optional<engine::ecs::Res<engine::time::Time<>>> clock, LineNodes parts, BoxTexts texts,
                BoxCarets carets, engine::ecs::Local<LastEdit> last);

}  // namespace chat

namespace chat {
// Phone mode: the line closes when its keyboard goes down (the draft is kept).
using CloseButtons = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, const engine::ui::Interaction,
                                        engine::ecs::Opt<engine::ecs::Mut<engine::ui::ImageNode>>,
                                        engine::ecs::Opt<const PictureTried>, engine::ecs::With<CloseLine>>;
void close_line(engine::ecs::ResMut<Chat> chat, engine::ecs::ResMut<ChatLog> log,
                std::optional<engine::ecs::ResMut<hud::Typing>> typing, engine::ecs::Res<hud::Display> display,
                CloseButtons buttons, engine::ecs::Local<PhoneKeys> kept);
}  // namespace chat

namespace chat {
// The tip box above the buttons and its text child.
struct BtnTip {};
struct BtnTipText {};
// Where the tip of `slot` stands for a tip text of `letters` letters: 5 a letter and 6 more
// wide, centred 10 right of the slot's left edge, never left of the screen.
hud::Virt tip_rect(std::uint64_t slot, std::size_t letters);

// A slot acts in the frame its interaction becomes Pressed, only while the line is open.
using ButtonNodes = engine::ecs::Query<const ChatBtn, const engine::ui::Interaction,
                                       engine::ecs::Changed<engine::ui::Interaction>>;
// The slots as they are now, and the tip's box and text.
struct ButtonTip {
    engine::ecs::Query<const ChatBtn, const engine::ui::Interaction> slots;
    engine::ecs::Query<engine::ecs::Mut<hud::Virt>, engine::ecs::Mut<engine::ui::Node>, engine::ecs::With<BtnTip>> boxes;
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<BtnTipText>> texts;
    static ButtonTip from_params(decltype(slots) slots, decltype(boxes) boxes, decltype(texts) texts) {
        return {slots, boxes, texts};
    }
};
// Presses of the open line's slots, and the tip of the slot under the pointer (slots 8 and 9
// only while the frame is open, never slot 3; none while the line is closed).
void buttons(engine::ecs::ResMut<Chat> chat, engine::ecs::ResMut<ChatLog> log,
             std::optional<engine::ecs::Res<hud::Typing>> typing, ButtonNodes nodes, ButtonTip tip);
}  // namespace chat
