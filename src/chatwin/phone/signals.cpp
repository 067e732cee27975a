// The whisper banner and the unread dot of the phone chat.
#include "chatwin/phone/signals.hpp"

#include <algorithm>
#include <cmath>

#include "chatwin/draw.hpp"
#include "chatwin/systems.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "phone_app/phone_app.hpp"
#include "ui/paint.hpp"
#include "ui/under.hpp"
#include "vocab/chatwin/rules.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/windows/on_top.hpp"

namespace chatwin {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Visibility;

namespace {

// The two rows of 15 px text and the padding of 10 above and below have to fit in CARD_HIGH, so a
// larger font needs a higher card. CARD_MOST only takes effect on windows wider than 404 px.
constexpr float CARD_MOST = 380, CARD_HIGH = 64;
constexpr Rgb CARD_BORDER{150, 116, 56};

// Compares before writing, so running it every frame does not touch a visibility that already
// fits.
void set_visible(Mut<Visibility>& v, bool shown) { v.set_if_neq(shown ? Visibility::Inherited : Visibility::Hidden); }

// Raises `changed` but never lowers it, so one flag can serve several calls in a row. Callers work
// on a copy of the node and write it back only when the flag is up, which spares a layout change
// on frames where nothing moved.
void set_px(eui::Val& at, float v, bool& changed) {
    if (at == eui::Val::px(v)) return;
    at = eui::Val::px(v);
    changed = true;
}

// The order is left, right, top, bottom, not the clockwise order of CSS.
eui::UiRect sides(float l, float r, float t, float b) {
    eui::UiRect s;
    s.left = eui::Val::px(l), s.right = eui::Val::px(r), s.top = eui::Val::px(t), s.bottom = eui::Val::px(b);
    return s;
}

// Without the bold font resource a bold text gets the default handle, the same as a plain one.
eui::TextFont font(std::optional<Res<hud::BoldFont>>& bold, bool use_bold, float size) {
    return eui::TextFont{use_bold && bold ? (*bold)->font : engine::asset::Handle<engine::asset::Font>{}, size, {}};
}

// Builds the card hidden and with empty texts; banner() fills, places and shows it on a later run.
// The first row holds the name and the tag side by side, and the message stands below them.
void spawn_banner(Commands& commands, BannerWorld& w) {
    eui::Node root = eui::Node::absolute();
    root.height = eui::Val::px(CARD_HIGH);
    root.padding = sides(16, 16, 10, 10);
    root.border = sides(1, 1, 1, 1);
    root.flex_direction = eui::FlexDirection::Column;
    auto card = commands.spawn(BannerNode{}, ui::Part{"chat_banner"}, ui::OverItems{}, eui::Button{}, ui::KeepFocus{}, phone_app::Stay{},
                               root, eui::BorderColor::all(rgb(CARD_BORDER)), eui::BorderRadius::all(eui::Val::px(16)),
                               eui::BackgroundColor{rgb(SHEET, 0.97f)}, eui::GlobalZIndex{90},
                               eui::UiTransform{{0, 0}, 0, {1, 1}}, eui::Interaction::None, Visibility::Hidden);
    eui::Node line;
    line.column_gap = eui::Val::px(8);
    line.align_items = eui::AlignItems::Center;
    auto head = card.with_child(line);
    // `kind` is what banner() later uses to tell the three texts apart: 0 is the name, 1 the tag,
    // 2 the message. The numbers here and the choice there must agree.
    auto text = [&](EntityCommands& parent, std::uint8_t kind, bool bold, float size, Rgb colour) {
        parent.with_child(eui::Node{}, BannerText{kind}, eui::Text{std::string()}, font(w.bold, bold, size),
                          eui::TextColor{rgb(colour)}, eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap});
    };
    text(head, 0, true, 15, GOLD);
    text(head, 1, false, 12, DIM_GREY);
    text(card, 2, false, 15, PARCHMENT);
}

// A tap on the card: the thread opens in the window, whose line takes the keyboard.
void tapped(BannerWorld& w, ChatWin& c, const std::string& name, std::optional<ResMut<ui::Panes>>& panes,
            std::optional<ResMut<ui::Fields>>& fields) {
    engine::log::info("chat: whisper banner tapped: thread with {}", name);
    c.open_thread(name);
    // An open window is left where it is; a closed one is shown at the saved place, or at a
    // default one if there is none.
    if (panes && !(*panes)->is_open(PANE)) {
        show(**panes, w.place ? **w.place : Place{}, true);
        c.want_focus = true;  // the line is drawn next frame: the focus is given again then
    }
    if (fields) (*fields)->focus = ui::FieldKey{PANE, LINE};
    if (w.asks) phone_app::raise_because(**w.asks, "the whisper banner tapped");
    // With the request gone, the next run of banner() hides the card at once, without the slide
    // out.
    c.banner.reset();
}

}  // namespace

// [SECTION] Whisper banner

float banner_offset(float t) {
    // A cubic ease-out: fast at first, slow at the end. At t = 0 the offset is -96; at 0.125, k is
    // 0.5 and the offset -96 * 0.125 = -12; from 0.25 on it is 0. The factor 4 is 1 / BANNER_IN,
    // so the two must change together.
    if (t < BANNER_IN) {
        const float k = 1 - std::min(4 * t, 1.0f);
        return -BANNER_RISE * k * k * k;
    }
    if (t <= BANNER_STAYS) return 0;
    // The same curve upwards: at 4.625 s k is 0.5, which gives -96 * 0.875 = -84, and at 4.75 s
    // the card is back at -96. The `min` holds it there for any later t.
    const float k = 1 - std::min(4 * (t - BANNER_STAYS), 1.0f);
    return -BANNER_RISE * (1 - k * k * k);
}

// Keeps at least 12 px free on each side and centres the card: a 360 px window gives left 12,
// width 336; an 800 px one gives left 210, width 380.
CardSpan banner_card(float w) {
    const float c = std::min(w - 24, CARD_MOST);
    return {(w - c) / 2, c};
}

std::string banner_tag(std::uint32_t count) {
    if (count > 1) return i18n::fill(i18n::tr("chatwin.count_new"), {{"count", count}});
    return "whispers";
}

void banner(Commands commands, BannerWorld w, ResMut<ChatWin> chat, BannerRoots roots, BannerTexts texts,
            std::optional<ResMut<ui::Panes>> panes, std::optional<ResMut<ui::Fields>> fields, Local<BannerShown> shown) {
    if (!w.display || !(*w.display)->touch_build) return;
    // The spawn is only queued, so there is no card to work on in this run. A waiting request is
    // not lost: its serial is not noted yet, so it still counts as fresh next time.
    if (roots.empty()) {
        spawn_banner(commands, w);
        return;
    }
    auto [state, node, transform, vis] = *roots.begin();
    if (!chat.read().banner) {
        set_visible(vis, false);
        return;
    }
    const float now = engine::time::now_of(w.clock);
    // Both names refer into the model's request and must not be used once it is reset.
    const auto& [name, message] = *chat.read().banner;
    const std::uint32_t count = chat.read().banner_run;
    // Serials are compared, not texts, so a second whisper with the same words still restarts the
    // slide and the clock. The memory starts at serial 0, so a request numbered 0 would not count
    // as fresh.
    const bool fresh = chat.read().banner_serial != shown->serial;
    if (fresh) {
        *shown = {chat.read().banner_serial, now};
        engine::log::info("chat: whisper banner: {} ({} message{})", name, count, count == 1 ? "" : "s");
    }
    const float w_px = w.window ? (*w.window)->width() : 0;
    const CardSpan card = banner_card(w_px);
    // The card hangs 8 px below the screen's safe top edge. Place and width are worked out every
    // run, so it follows a turned or resized window.
    const float top = safe::insets((*w.display)->safe, (*w.display)->upright).top + 8;
    bool moved = false;
    eui::Node placed = node.read();
    set_px(placed.left, card.left, moved);
    set_px(placed.top, top, moved);
    set_px(placed.width, card.width, moved);
    if (moved) *node = placed;
    // Converting and cutting the message is done once per whisper, not every frame. The 40 px
    // taken off cover the padding (32) and the borders (2), with 6 to spare.
    if (fresh) {
        const std::string plain = plain_emoji(message);
        for (auto [kind, text] : texts) {
            std::string want = kind.kind == 0 ? name
                               : kind.kind == 1 ? banner_tag(count)
                                                : std::string(fit_css(plain, card.width - 40, 15));
            if (text.read().text != want) text->text = std::move(want);
        }
    }
    const float t = now - shown->since;
    // Whole pixels only, so the text does not blur or shimmer while the card slides.
    const glm::vec2 offset{0, std::round(banner_offset(t))};
    if (transform.read().translation != offset) transform->translation = offset;
    // By now the card has been fully raised for a moment. `name` and `message` die with the reset,
    // hence the return.
    if (t > BANNER_GONE) {
        chat->banner.reset();
        set_visible(vis, false);
        return;
    }
    // Shown only after the offset is set, so a new card's first visible frame is at the raised
    // start and not where the last one stood.
    set_visible(vis, true);
    // The name is copied because tapped() resets the request that owns it. That reset also makes
    // one press act once: the next run finds no request and returns early.
    if (state == eui::Interaction::Pressed) tapped(w, *chat, std::string(name), panes, fields);
}

// [SECTION] Unread dot

std::uint32_t dot_count(const ChatWin& chat) {
    // Summed in 64 bits so that several large 32-bit counts cannot wrap; the return caps the sum
    // instead.
    std::uint64_t n = 0;
    for (const Tab& t : chat.tabs)
        if (t.is_thread() || t.only(Chan::Party) || t.only(Chan::Guild)) n += t.unread;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, UINT32_MAX));
}

std::string dot_text(std::uint32_t n) { return n > 99 ? std::string("99+") : std::to_string(n); }

// An upright screen has the game in only a part of its height, which is worked out from the width.
// An upright tablet of 834 x 1194 gives round(625.5) = 626, so 626 / 402 = 1.56; an upright phone
// 412 wide gives 232 / 402 = 0.58, raised to 0.85.
float dot_scale(float w, float h, const hud::Display& display) {
    float game = h;
    if (display.upright) game = std::min(std::round(w * (display.upright_tablet ? 0.75f : 0.5625f)), h);
    return std::clamp(game / 402.0f, 0.85f, 1.6f);
}

void dot(Commands commands, DotWorld w, Res<ChatWin> chat, DotNodes nodes, DotTexts texts, Local<std::uint32_t> shown) {
    if (!w.display || !(*w.display)->touch_build) return;
    const bool open = w.panes && (*w.panes)->is_open(PANE);
    // An open window counts as nothing to show; the tabs' own unread numbers are left alone.
    const std::uint32_t n = open ? 0 : dot_count(*chat);
    // The new dot is hidden and has no place yet. The next run places it and then shows it, and
    // since `shown` already holds the number, the text is not written twice.
    if (nodes.empty()) {
        if (n == 0) return;
        eui::Node root = eui::Node::absolute();
        root.justify_content = eui::JustifyContent::Center;
        root.align_items = eui::AlignItems::Center;
        commands
            .spawn(ChatDot{}, ui::Part{"chat_dot"}, windows::OnTop{}, eui::GlobalZIndex{61}, root,
                   eui::BackgroundColor{rgb(GOLD)}, eui::BorderRadius::max(), Visibility::Hidden)
            .with_child(eui::Node{}, DotCount{}, eui::Text{dot_text(n)}, eui::TextFont{{}, 13, {}},
                        eui::TextColor{engine::render::BLACK},
                        eui::TextLayout{eui::Justify::Center, eui::LineBreak::NoWrap});
        *shown = n;
        return;
    }
    auto [node, vis] = *nodes.begin();
    // Without a window the dot keeps its last place, while its number and visibility still follow
    // the count.
    if (w.window) {
        const engine::window::Window& win = **w.window;
        const float d = 22 * dot_scale(win.width(), win.height(), **w.display);
        const auto keys = phone_app::placed_keys(win, **w.display, w.open ? (*w.open)->left_edge() : std::nullopt,
                                                 w.panes ? &**w.panes : nullptr);
        const ui::Rect key = keys[phone_app::CHAT];
        bool moved = false;
        eui::Node placed = node.read();
        // The dot sits on the key's top right corner, a fifth of it sticking out each way. At
        // scale 1 (d = 22) it starts 17.6 px left of the key's right edge and 4.4 px above its
        // top.
        set_px(placed.left, key.x1 - 0.8f * d, moved);
        set_px(placed.top, key.y0 - 0.2f * d, moved);
        set_px(placed.width, d, moved);
        set_px(placed.height, d, moved);
        if (moved) *node = placed;
    }
    // At a count of 0 the text does become "0", but the dot is hidden in the same run.
    if (n != *shown) {
        *shown = n;
        for (auto text : texts) text->text = dot_text(n);
    }
    set_visible(vis, n != 0);
}

}  // namespace chatwin
