// The message line's and the find field's systems.
#include "chatwin/line.hpp"

#include "engine/ecs/hierarchy.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "ui/text.hpp"
#include "vocab/chatwin/rules.hpp"

namespace chatwin {

using engine::input::KeyCode;

namespace {

// Serves the window's two text fields: it hands out the keyboard, limits the message line, passes
// the find text on and keeps the phone's nodes in step. The typed text lives in ui::Fields under
// PANE with LINE or FIND; tidy writes a shortened line back there, while find_watch copies the
// search into ChatWin. Requests come the other way through ChatWin, where enter counts down
// enter_hold and focus_line uses up want_focus. The pure functions at the top hold the rules these
// systems apply.
constexpr std::string_view PANE = "chat_win";
constexpr std::string_view LINE = "line";
constexpr std::string_view FIND = "find";

bool window_open(const std::optional<engine::ecs::Res<ui::Panes>>& panes) { return panes && (*panes)->is_open(PANE); }

// Does not look at the window itself; enter and focus_line call it only when the window is open.
void give_line(ui::Fields& fields) {
    fields.focus = ui::FieldKey{PANE, LINE};
    engine::log::info("chat: the window's line has the keyboard");
}

void set_visible(engine::ecs::Mut<Visibility>& v, bool shown) {
    v.set_if_neq(shown ? Visibility::Inherited : Visibility::Hidden);
}

// Compares first, so an unchanged text is not marked changed on every run.
void set_text(engine::ecs::Mut<engine::ui::Text>& t, std::string_view text) {
    if (t.read().text != text) t->text = std::string(text);
}

}  // namespace

// [SECTION] Pure parts

std::size_t line_budget(const Target& target) {
    // Wrapping an empty message leaves just the prefix, so its size is what the target costs. A
    // prefix of 8 bytes leaves 52; one of 61 gives 0, where the unsigned subtraction would wrap to
    // a huge number.
    const std::size_t prefix = outgoing(target, "").line.size();
    return prefix > WIRE_BYTES ? 0 : WIRE_BYTES - prefix;
}

// Drops one whole character a round. "aé" is 3 bytes; with a limit of 2, `end` steps over the
// continuation byte at 2 to the lead byte at 1, and "a" is kept although 2 bytes were allowed.
std::string kept_to(std::string_view text, std::size_t bytes) {
    std::size_t end = text.size();
    while (end > bytes) {
        // Back to the first byte of the last character: never half a character.
        do --end;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    return std::string(text.substr(0, end));
}

// A null pointer blocks nothing: it reads as nobody typing, or as a shut menu.
bool enter_free(const hud::Typing* typing, const menu::Menu* menu) {
    if (typing && (typing->chat || typing->field || typing->held)) return false;
    return !(menu && menu->game_open);
}

bool hotkey_free(const hud::Typing* typing, const menu::Menu* menu) {
    if (typing && (typing->chat || typing->field || typing->npc)) return false;
    return !(menu && menu->game_open);
}

std::string placeholder_text(const ChatWin& chat) {
    const Target t = chat.target();
    if (const std::string* p = t.partner()) return i18n::fill(i18n::tr("chatwin.whisper_to_p"), {{"p", *p}});
    return i18n::fill(i18n::tr("chatwin.message_k"), {{"k", t.caption()}});
}

// A text measured at 84.44 gives (84.44 + 5.56) * 16 / 9 = 160 and still fits a field 160 wide,
// since only a larger value overflows.
bool line_overflows(std::string_view text, float width) {
    return (ui::text_width(text, false) + 5.56f) * 16.0f / 9.0f > width;
}

// [SECTION] Keys and focus

void enter(KeysWorld k, std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::ResMut<ui::Fields> fields,
           engine::ecs::ResMut<ChatWin> chat) {
    // Counts down by one a run and ignores Enter meanwhile, so a hold of 2 skips two runs. Without
    // it the Enter that sent a line could give the line the keyboard again.
    if (chat.read().enter_hold > 0) {
        --chat->enter_hold;
        return;
    }
    if (!k.keys->just_pressed(KeyCode::Enter) && !k.keys->just_pressed(KeyCode::NumpadEnter)) return;
    if (!window_open(panes) || !enter_free(k.typing_ptr(), k.menu_ptr())) return;
    give_line(*fields);
}

void focus_line(engine::ecs::ResMut<ChatWin> chat, std::optional<engine::ecs::Res<ui::Panes>> panes,
                engine::ecs::ResMut<ui::Fields> fields, ui::FieldBoxes boxes) {
    if (!chat.read().want_focus) return;
    const bool open = window_open(panes);
    // A window opened late in the last frame is drawn only in this one: its line has no box
    // yet, and the toolkit would take a focus on it straight back.
    bool drawn = false;
    for (const ui::FieldBox& b : boxes) drawn = drawn || (b.window == PANE && b.field == LINE);
    if (open && !drawn) return;
    chat->want_focus = false;
    if (open) give_line(*fields);  // a request while the window is shut is dropped
}

void hotkey(KeysWorld k, engine::ecs::MessageWriter<social::Social> requests) {
    // There is no test for an open window, because the same request both opens and closes it.
    if (!k.keys->just_pressed(KeyCode::KeyY) || !hotkey_free(k.typing_ptr(), k.menu_ptr())) return;
    engine::log::info("chat: hotkey");
    requests.write(social::Social::Chat{});
}

// [SECTION] The line and the find text

void tidy(std::optional<engine::ecs::ResMut<ui::Fields>> fields, engine::ecs::ResMut<ChatWin> chat,
          std::optional<engine::ecs::Res<hud::Display>> display) {
    if (!fields) return;
    const bool phone = display && (*display)->touch_build;
    const std::string_view typed = (*fields).read().get(PANE, LINE);
    std::string text = phone ? plain_emoji(typed) : std::string(typed);
    // The budget follows the current target, so choosing one with a longer prefix can shorten a
    // line already typed. The cut comes after plain_emoji so that it measures the bytes that will
    // stay in the field.
    const std::size_t budget = line_budget(chat.read().target());
    text = kept_to(text, budget);
    if (text != (*fields).read().get(PANE, LINE)) {
        engine::log::info("chat: the line kept to the {} bytes the wire takes after its prefix ({} bytes now)", budget,
                          text.size());
        (*fields)->set(PANE, LINE, text);
    }
    if (phone && chat.read().line_bytes != text.size()) chat->line_bytes = static_cast<std::uint32_t>(text.size());
}

void find_watch(std::optional<engine::ecs::Res<ui::Fields>> fields, engine::ecs::ResMut<ChatWin> chat) {
    // With no fields the text reads as empty, which ends a search still held in the model.
    const std::string_view text = fields ? (*fields)->get(PANE, FIND) : std::string_view{};
    if (text == chat.read().find) return;
    // The mutable reference is taken only after the comparison, so an unchanged search leaves the
    // model unmarked.
    ChatWin& c = *chat;
    c.find = std::string(text);
    c.scroll = 0;
    c.unseen = 0;
    // Makes build_body draw the rows again; without it the old search's rows would stay on screen.
    c.rows_changed = true;
    engine::log::info("chat: search \"{}\"", c.find);
}

// [SECTION] Phone nodes

void placeholder(std::optional<engine::ecs::Res<ui::Fields>> fields, engine::ecs::Res<ChatWin> chat,
                 std::optional<engine::ecs::Res<hud::Display>> display, Placeholders nodes) {
    if (nodes.empty()) return;
    const bool empty = !fields || (*fields)->get(PANE, LINE).empty();
    const bool phone = display && (*display)->touch_build;
    // On the phone the placeholder also disappears while the line has the keyboard or post_state
    // is not 0. Elsewhere only typed text hides it.
    const bool waits = !phone || (!(fields && (*fields)->focused(PANE, LINE)) && chat->post_state == 0);
    const std::string text = placeholder_text(*chat);
    for (auto [vis, t] : nodes) {
        set_visible(vis, empty && waits);
        set_text(t, text);
    }
}

void search_row(engine::ecs::Res<ChatWin> chat, std::optional<engine::ecs::Res<ui::Fields>> fields,
                std::optional<engine::ecs::Res<hud::Display>> display, SearchNodes nodes) {
    if (!display || !(*display)->touch_build) return;
    const ChatWin& c = *chat;
    for (auto vis : nodes.parts) set_visible(vis, c.search_open);
    // Focus alone counts as typing, so the hint goes as soon as the field is entered, before the
    // first letter.
    const bool typed = !c.find.empty() || (fields && (*fields)->focused(PANE, FIND));
    std::string hint;
    if (c.search_all) hint = i18n::tr("chatwin.search_every_channel");
    else if (c.selected < c.tabs.size()) hint = i18n::fill(i18n::tr("chatwin.search_title"), {{"title", c.tabs[c.selected].title}});
    else hint = i18n::tr("chatwin.search");
    for (auto [vis, t] : nodes.hints) {
        set_visible(vis, c.search_open && !typed);
        set_text(t, hint);
    }
    const std::string_view scope = i18n::tr(c.search_all ? "chatwin.every_channel" : "chatwin.this_view");
    for (auto t : nodes.scopes) set_text(t, scope);
}

void line_end(std::optional<engine::ecs::Res<ui::Fields>> fields, LineFields boxes, FieldTextLayouts texts) {
    if (boxes.empty()) return;
    const std::string_view text = fields ? (*fields)->get(PANE, LINE) : std::string_view{};
    for (auto [field, node, children] : boxes) {
        const auto justify = line_overflows(text, field.width) ? engine::ui::JustifyContent::End
                                                               : engine::ui::JustifyContent::Start;
        if (node.read().justify_content != justify) node->justify_content = justify;
        for (engine::ecs::Entity child : children) {
            // Children without a text layout are skipped. The query also leaves out LineField
            // nodes, so the Node changed here is never the one the outer loop is holding.
            auto got = texts.try_get(child);
            if (!got) continue;
            auto& [layout, child_node] = *got;
            // The end can only be shown if the text stays on one row; wrapped, it would grow
            // downwards instead of running out at the start.
            if (layout.read().linebreak != engine::ui::LineBreak::NoWrap) layout->linebreak = engine::ui::LineBreak::NoWrap;
            if (child_node.read().flex_shrink != 0) child_node->flex_shrink = 0;  // the start may leave the box
        }
    }
}

}  // namespace chatwin
