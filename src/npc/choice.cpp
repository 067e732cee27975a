// The question box: drawn from npc::Choice whenever it changes, answered by a click on a
// numbered button, a number key or closing, each answer leaving as one npc::Chosen.
#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "npc/systems.hpp"
#include "tooltip/texts.hpp"

namespace npc {

namespace log = engine::log;

namespace {

// The same id names the painted layer and the pane, so choice_clicks can tell from the pane set
// whether the box that draw_choice opened is still up.
constexpr std::string_view PANE = "choice";

std::string opt(std::optional<std::size_t> v) { return v ? fmt::format("Some({})", *v) : "None"; }

// Empties the choice before the answer goes out, so a box is answered once. The caller must have
// checked that a box is open: the optional is dereferenced unchecked.
void take(Choice& choice, std::optional<std::size_t> answer, MessageWriter<Chosen>& chosen) {
    Choice::Box box = std::move(*choice.box);
    choice.box.reset();
    log::info("npc: {} chose {}", box.key, opt(answer));
    chosen.write({answer, std::move(box.key), box.code});
}

}  // namespace

void draw_choice(ui::Canvas canvas, Res<Choice> choice, std::optional<ResMut<ui::Panes>> panes) {
    if (!choice.is_changed()) return;
    ui::Paint p = canvas.paint(PANE);
    if (!choice->box) {
        if (panes) (*panes)->close(PANE);
        return;
    }
    const Choice::Box& box = *choice->box;
    const BoxLayout l = layout(box.rows);
    std::vector<std::string> labels;
    for (const Row& r : box.rows)
        if (r.type == Row::Type::Button) labels.push_back(r.text);
    // One width for all buttons, from the whole set of labels; a width of 128 puts them at x 205 +
    // 51 = 256.
    const float h = button_width(labels);
    const float f = l.height;
    if (panes) (*panes)->open(PANE, ui::Box{205, 60, 230, f});
    log::info("npc: choice box {} at {},{}, h {}, buttons {} wide, lines balanced, gap under the last button {}px",
              box.key, 205, 60, f, h, (f + 20) - (l.content + l.first));
    (void)p.img("newui_msgbox_back.OZJ", {205, 62, 222, f - 10}, 40);
    (void)p.img("newui_msgbox_top.OZT", {205, 60, 230, 67}, 41);
    // The top piece ends at 60 + 67 = 127. Middle pieces of 15 stack from there and the bottom
    // piece follows: with 4 of them it starts at 187.
    for (int i = 0; i < l.middles; ++i) (void)p.img("newui_msgbox_middle.OZT", {205, 127 + 15 * float(i), 230, 15}, 41);
    (void)p.img("newui_msgbox_bottom.OZT", {205, 127 + 15 * float(l.middles), 230, 50}, 41);
    const Entity title = p.bold(box.title, {205, 72, 230}, engine::render::Color::linear(1, 128.0f / 255.0f, 0, 1),
                                ui::CENTRE, 42);
    // A title wider than 126 is shrunk to fit: a width of 168 gets the scale 0.75.
    if (const float w = title_width(box.title); w > 126) p.entity(title).insert(hud::FontScale{126 / w});
    // Counts buttons, not rows: after two text rows the first button still answers 0, the index
    // the asker gave it in its own list.
    std::size_t answer = 0;
    for (std::size_t i = 0; i < box.rows.size(); ++i) {
        const Row& r = box.rows[i];
        const float y = l.first + l.offsets[i];
        if (r.type == Row::Type::Text) {
            p.text(r.text, {205, y, 230}, r.colour, ui::CENTRE, 42);
        } else if (auto b = p.text_button(r.text, {205 + std::round((230 - h) / 2), y + 2, h}, 42)) {
            p.entity(*b).insert(ChoiceButton{answer});
            ++answer;
        } else {
            // A button that could not be made still uses up its index, or the later ones would
            // answer for the wrong entry.
            ++answer;
        }
    }
    if (auto close = p.text_button(tooltip::gt(388), {288, f + 20, 64}, 42)) p.entity(*close).insert(ChoiceButton{});
}

void choice_clicks(ChoiceButtons buttons, ResMut<Choice> choice, std::optional<Res<ui::Panes>> panes,
                   std::optional<ResMut<ui::Asks>> asks, MessageWriter<Chosen> chosen) {
    // Looks through read() so that the choice is not marked changed, which would redraw the box
    // and keep the next test true.
    if (!choice.read().box) return;
    // A box just asked for may not have its pane yet; without the change test it would be taken
    // for one already closed.
    if ((panes && (*panes)->is_open(PANE)) || choice.is_changed()) {
        for (auto [button, interaction] : buttons) {
            if (interaction != engine::ui::Interaction::Pressed) continue;
            if (asks) (*asks)->swallow = true;
            take(*choice, button.answer, chosen);
            // The box is gone after one answer, so a second press in the same run must not reach
            // take().
            return;
        }
        return;
    }
    // The pane was closed by other means than a button here, which counts as closing the box.
    take(*choice, std::nullopt, chosen);
}

std::optional<std::uint8_t> digit(Keys& keys, const hud::Typing* typing) {
    // While the player types, digits belong to the text.
    if (typing && (typing->chat || typing->field)) return std::nullopt;
    if (keys.get_just_pressed().empty()) return std::nullopt;
    using engine::input::KeyCode;
    static constexpr std::array<KeyCode, 9> DIGITS = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3,
                                                      KeyCode::Digit4, KeyCode::Digit5, KeyCode::Digit6,
                                                      KeyCode::Digit7, KeyCode::Digit8, KeyCode::Digit9};
    // With several digits pressed at once the lowest wins, and only that press is consumed.
    for (std::size_t i = 0; i < DIGITS.size(); ++i) {
        if (!keys.just_pressed(DIGITS[i])) continue;
        (void)keys.clear_just_pressed(DIGITS[i]);
        log::info("npc: key {} picks choice {}", i + 1, i + 1);
        return std::uint8_t(i + 1);
    }
    return std::nullopt;
}

void choice_keys(std::optional<ResMut<Keys>> keys, std::optional<Res<hud::Typing>> typing, ResMut<Choice> choice,
                 MessageWriter<Chosen> chosen) {
    if (!keys || !choice.read().box) return;
    const std::size_t count = choice.read().box->buttons();
    const auto n = digit(**keys, typing ? &**typing : nullptr);
    if (!n || *n > count) return;  // a number that names no button is swallowed
    // Keys count from 1 and answers from 0: key 3 sends 2.
    take(*choice, std::size_t(*n - 1), chosen);
}

}  // namespace npc
