// The news icon (with its badge and tooltip) and the news window: who opens and closes it,
// the safe area, the wheel and scroll bar, dragging by the title strip, drawing and flashing.
#include "web/news_systems.hpp"

#include <cmath>

#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "ui/text.hpp"
#include "ui/under.hpp"
#include "vocab/cashshop/toggle.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"

namespace web {

namespace eui = engine::ui;
using engine::render::Color;

namespace {

// Keeps the News resource in step with clicks, keys, the pane registry and the pointer, and paints
// the icon, badge, tip and window from it. A press on the icon at login toggles the window at
// once, while one in play sets a flag on the menu that panes turns into an open window with a
// registered pane. view, wheel and drag write News only on a difference, because draw repaints
// whenever it counts as changed. Flashing and hovering bypass that path: blink edits nodes that
// draw has already made.
constexpr float FLASH_SECS = 6, TIP_SECS = 8;
constexpr float TITLE_STRIP = 30;
constexpr std::string_view ICON_PICTURE = "Quest_Bt_open.OZT";
// Delivered picture pixels (three times the stored rows of 29).
const eui::Rect LIT{{0, 0}, {108, 87}};
// The lower half of the picture. draw_icon's stored rectangle {0, 29, 36, 58} times three is {0,
// 87, 108, 174}, so a new icon starts unlit until blink picks a half.
const eui::Rect UNLIT{{0, 87}, {108, 174}};

const engine::window::Window* window_of(PrimaryWindow& w) { return w ? &w->get() : nullptr; }
hud::Display display_of(const Displayed& d) { return d ? **d : hud::Display{}; }

std::optional<glm::vec2> pointer_of(PrimaryWindow& w, const Displayed& d) {
    const engine::window::Window* win = window_of(w);
    return win ? ui::pointer(*win, display_of(d)) : std::nullopt;
}

ui::Rect box_rect(const WindowBox& b) { return {b.x, b.y, b.x + b.w, b.y + b.h}; }

}  // namespace

// [SECTION] Pure parts

bool icon_shown(const News& news, login::Screen screen, bool shop_open) {
    // At login news.loaded alone decides; unread entries, the shop and the compact layout play no
    // part.
    if (screen == login::Screen::Login) return news.loaded;
    return screen == login::Screen::Playing && news.unread() > 0 && !news.compact && !shop_open;
}

bool icon_lit(const News& news, float now, bool pointed) {
    // A flash outranks hover and unread news. The icon is lit in the first half of each second:
    // 2.3 s in leaves 0.3 and is lit, 2.7 s leaves 0.7 and is unlit.
    if (news.blink && now - *news.blink < FLASH_SECS) {
        const float t = now - *news.blink;
        return t - std::floor(t) < 0.5f;
    }
    return pointed || news.unread() > 0;
}

bool tip_shown(const News& news, float now, bool pointed) {
    return pointed || (news.blink && now - *news.blink < TIP_SECS);
}

// [SECTION] Safe area

void view(ecs::ResMut<News> news, PrimaryWindow window, Displayed display) {
    const engine::window::Window* w = window_of(window);
    if (!w) return;
    const hud::Display d = display_of(display);
    const hud::Transform s = hud::scale(*w, d);
    const safe::Insets in = safe::insets(d.safe, d.upright);
    // A scale of zero would divide by zero, so it counts as 1.
    const float k = s.scale > 0 ? s.scale : 1;
    // Screen insets become layout units: a left inset of 60 with offset 10 and scale 2 gives 25.
    // The right value is the coordinate of the usable edge, not a width.
    const float left = (in.left - s.x) / k, top = (in.top - s.y) / k, right = (w->width() - in.right - s.x) / k;
    const bool compact = d.touch && hud::phone(*w, d);
    const News& n = news.read();
    if (n.safe_left != left || n.safe_top != top || n.safe_right != right || n.compact != compact) {
        news->safe_left = left, news->safe_top = top, news->safe_right = right, news->compact = compact;
    }
}

// [SECTION] Opening and closing

void clicks(Presses presses, ecs::ResMut<News> news, Screen screen, std::optional<ecs::ResMut<menu::Menu>> menu) {
    for (auto [interaction, icon, close] : presses) {
        if (interaction != eui::Interaction::Pressed) continue;
        if (icon) {
            if (screen->current == login::Screen::Login) toggle(*news);
            else if (menu) (*menu)->news = true;
        } else if (close && news.read().open) {
            // The open test keeps a press on a close button from opening a window that is already
            // closed.
            toggle(*news);
        }
    }
}

void keys(std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keyboard, ecs::ResMut<News> news) {
    if (keyboard && (*keyboard)->just_pressed(engine::input::KeyCode::Escape) && news.read().open) toggle(*news);
}

// Reconciles two records of the window, News.open and the entry in ui::Panes: when one is gone the
// other follows, and when both stand the pane takes the window's box.
void panes(std::optional<ecs::ResMut<menu::Menu>> menu, std::optional<ecs::ResMut<ui::Panes>> panes,
           ecs::ResMut<News> news) {
    // The menu's flag is a one-time request, cleared even when the window is already open, so that
    // it can't open the window again later.
    if (menu && (*menu).read().news) {
        (*menu)->news = false;
        if (!news.read().open) {
            toggle(*news);
            // Registered in the same run, since an open window with no entry is taken below for
            // one closed elsewhere and would be toggled shut next time.
            if (panes) (*panes)->open(WINDOW_ID, box_rect(window_box(news.read())).min(), {190, window_box(news.read()).h});
            return;
        }
    }
    if (!panes) return;
    const std::optional<ui::Rect> entry = (*panes).read().rect(WINDOW_ID);
    if (!news.read().open) {
        if (entry) (*panes)->close(WINDOW_ID);  // closed by its own controls
        return;
    }
    if (!entry) {
        toggle(*news);  // another part of the game closed the pane
        return;
    }
    const ui::Rect want = box_rect(window_box(news.read()));
    if (*entry != want) (*panes)->open(WINDOW_ID, want.min(), {want.width(), want.height()});
}

// [SECTION] Wheel and dragging

void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, ecs::MessageReader<ui::ScrollTo> scrolls,
           PrimaryWindow window, Displayed display, std::optional<ecs::Res<ui::Panes>> panes, ecs::ResMut<News> news) {
    int sum = 0;
    // Only the direction of each wheel message counts, not the size of its delta.
    for (const engine::input::MouseWheel& e : wheels.read()) sum += e.y > 0 ? 1 : e.y < 0 ? -1 : 0;
    std::optional<float> to;
    for (const ui::ScrollTo& s : scrolls.read())
        if (s.id == WINDOW_ID) to = s.value;
    const News& n = news.read();
    if (!n.open || (!to && sum == 0)) return;
    const std::size_t most = scroll_max(n, lines(n).size());
    if (to) {
        const std::size_t at = std::size_t(std::clamp(*to, 0.0f, 1.0f) * float(most));
        if (at != news.read().scroll) {
            news->scroll = at;
            engine::log::info("web: news bar to line {} of {}", at, most);
        }
    }
    // The bar needs no pointer test; from here on the wheel acts only with the pointer over the
    // window.
    if (sum == 0) return;
    const std::optional<glm::vec2> p = pointer_of(window, display);
    if (!p) return;
    ui::Rect area = box_rect(window_box(news.read()));
    if (panes)
        for (const ui::Pane& pane : (*panes)->entries)
            if (pane.id == WINDOW_ID) area = (*panes)->hit_rect(pane);
    if (!area.contains(*p)) return;
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t(news.read().scroll) - 3 * sum, 0, std::int64_t(most));
    if (std::size_t(next) != news.read().scroll) {
        news->scroll = std::size_t(next);
        engine::log::info("web: news wheel to line {} of {}", next, most);
    }
}

void drag(std::optional<ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse, PrimaryWindow window,
          Displayed display, ecs::ResMut<News> news, ecs::Local<DragMemo> memo) {
    using engine::input::MouseButton;
    // Forgetting the grip here keeps a held button from resuming the drag when the window opens
    // again or leaves the compact layout.
    if (!mouse || !news.read().open || news.read().compact) {
        memo->offset.reset();
        return;
    }
    const std::optional<glm::vec2> p = pointer_of(window, display);
    if (!p) return;
    const WindowBox b = window_box(news.read());
    if ((*mouse)->just_pressed(MouseButton::Left)) {
        const bool strip = p->x >= b.x && p->x <= b.x + b.w && p->y >= b.y && p->y <= b.y + TITLE_STRIP;
        // The grip is the pointer's distance from the corner, so the window doesn't jump: pressed
        // at (210, 115) on a box at (200, 100) it is (10, 15), and the pointer at (260, 135) then
        // asks for corner (250, 120). A press off the strip clears it, so holding the button
        // elsewhere drags nothing.
        memo->offset = strip ? std::optional<glm::vec2>(*p - glm::vec2{b.x, b.y}) : std::nullopt;
    }
    if (!(*mouse)->pressed(MouseButton::Left) || !memo->offset) return;
    const glm::vec2 corner = limit_corner(news.read(), *p - *memo->offset);
    if (news.read().placed != corner) news->placed = corner;
}

// [SECTION] Drawing

namespace {

struct Look {
    float s = 1;           // the login screen's enlargement on short windows
    float ax = 0, ay = 0;  // the icon's corner
    std::int32_t base = 0;
};

Look look_of(const News& news, login::Screen screen, const engine::window::Window* w) {
    const bool login = screen == login::Screen::Login;
    Look l;
    l.s = login && w && w->height() < 460 ? 1.5f : 1.0f;
    // The safe area shifts the corner: in play with safe_left 20 the icon starts at 178.
    l.ax = (login ? 6.0f : 158.0f) + news.safe_left;
    l.ay = (login ? 6.0f : 28.0f) + news.safe_top;
    l.base = login ? 30 : 0;
    return l;
}

// The icon, its badge and its tip are part of the screen, not a window: every window opened
// over them (the phone's chat sheet among them) covers them and takes the pointer there.
engine::ecs::EntityCommands under(ui::Paint& p, engine::ecs::Entity e) { return p.entity(e).insert(ui::UnderWindows{}); }

void draw_icon(ui::Paint& p, const Look& l) {
    if (auto icon = p.crop(ICON_PICTURE, {l.ax, l.ay, 36 * l.s, 29 * l.s}, {0, 29, 36, 58}, l.base + 1))
        under(p, *icon).insert(eui::Button{}).insert(Icon{}).insert(ui::Clicks{});
}

void draw_badge(ui::Paint& p, const Look& l, std::size_t unread) {
    const engine::ecs::Entity pill =
        p.quad({l.ax + 25 * l.s, l.ay - 2 * l.s, 14 * l.s, 11 * l.s}, Color::linear8(200, 20, 20), l.base + 2);
    under(p, pill).insert(eui::BorderRadius::max());
    const engine::ecs::Entity count =
        p.bold(badge_text(unread), {l.ax + 25 * l.s, l.ay - 2 * l.s, 14 * l.s}, ui::WHITE, ui::CENTRE, l.base + 3);
    under(p, count).insert(hud::FontScale{l.s});
}

// Builds the tip hidden; blink finds it by its NewsTip marker and reveals it without a repaint.
// The width leaves 4 units on each side of the text, times the scale.
void draw_tip(ui::Paint& p, const Look& l, const News& news, bool login) {
    const std::string text = tip_text(news);
    const float w = l.s * (ui::text_width(text, false) + 8);
    const float x = login ? l.ax : l.ax + 40 * l.s, y = login ? l.ay + 32 * l.s : l.ay + 8 * l.s;
    const engine::ecs::Entity back = p.quad({x, y, w, 14 * l.s}, Color::linear(0, 0, 0, 0.8f), 31);
    under(p, back).insert(NewsTip{}).insert(engine::render::Visibility::Hidden);
    const engine::ecs::Entity line =
        p.text(text, {x + 4 * l.s, y + l.s, w}, Color::linear8(255, 210, 100), ui::LEFT, 32);
    under(p, line).insert(NewsTip{}).insert(engine::render::Visibility::Hidden).insert(hud::FontScale{l.s});
}

void draw_window(ui::Paint& p, const News& news, std::int32_t base) {
    const WindowBox b = window_box(news);
    const float x = b.x, y = b.y;
    // The tip goes onto this same Paint before the window, with its own layers 31 and 32, so the
    // base is set only here and put back at the end.
    p.z = base;
    p.frame_on({x, y, b.w, b.h}, i18n::tr("web.news"));
    if (auto close = p.crop("newui_item_back01.OZT", {x + 150, y, 40, 40}, {150, 0, 190, 40}, 6))
        p.entity(*close).insert(eui::Button{}).insert(CloseNews{}).insert(ui::Clicks{});
    const std::vector<Line> all = lines(news);
    const std::size_t visible = visible_lines(news);
    if (all.empty()) {
        p.text(i18n::tr("web.no_news"), {x, y + 60, 190}, Color::linear8(230, 230, 230), ui::CENTRE, 6);
    } else {
        // If scroll lies past the end of the list, the cap leaves no rows to draw instead of
        // reading beyond the vector.
        const std::size_t from = std::min(news.scroll, all.size());
        for (std::size_t i = 0; i < visible && from + i < all.size(); ++i) {
            const Line& l = all[from + i];
            const ui::Line at{x + 22, y + 48 + 13 * float(i), LINE_WIDTH};
            if (l.bold) p.bold(l.text, at, l.colour, ui::LEFT, 6);
            else p.text(l.text, at, l.colour, ui::LEFT, 6);
            if (l.fresh) p.bold(i18n::tr("web.new"), at, Color::linear8(255, 70, 70), ui::RIGHT, 6);
        }
        // Only a list longer than the window gets a grip, which also keeps the divisor above zero:
        // 20 lines, 13 visible and scroll 7 put it at 7 / 7, the bottom.
        if (all.size() > visible)
            p.scrollbar_grip(WINDOW_ID, {x + 172, y + 48, 13 * float(visible)},
                             float(news.scroll) / float(all.size() - visible), 7);
    }
    // Placed from the bottom edge, so it follows the window's height. It carries the same
    // CloseNews marker as the corner button, so clicks treats the two alike.
    if (auto exit = p.crop("newui_exit_00.OZT", {x + 13, y + b.h - 37, 36, 29}, {0, 0, 36, 29}, 7))
        p.entity(*exit).insert(eui::Button{}).insert(ui::Frames{36, 29}).insert(CloseNews{}).insert(ui::Clicks{});
    p.z = 0;
}

}  // namespace

void draw(ui::Canvas canvas, ecs::Res<News> news, Screen screen, PrimaryWindow window, Displayed display,
          std::optional<ecs::Res<ui::Panes>> panes, ecs::Local<DrawMemo> memo) {
    (void)display;
    // The shop's state lives in Panes, so a change in it doesn't show as a change of News; the
    // memo catches it.
    const bool shop_open = panes && (*panes)->is_open(cashshop::PANE);
    if (!news.is_changed() && !screen.is_changed() && shop_open == memo->shop_open) return;
    const News& n = *news;
    const login::Screen s = screen->current;
    if (shop_open != memo->shop_open && icon_shown(n, s))
        engine::log::info("web: the news icon {} the cash shop", shop_open ? "gives way to" : "is back after");
    memo->shop_open = shop_open;
    const Look l = look_of(n, s, window_of(window));
    const bool shown = icon_shown(n, s, shop_open);
    const std::array<float, 3> safe{n.safe_left, n.safe_top, n.safe_right};
    // The icon is a live button, so it is repainted only when it appears, goes, follows the safe
    // area or the screen changes, and not at each scroll or drag.
    if (screen.is_changed() || shown != memo->icon || (shown && memo->safe != safe)) {
        ui::Paint p = canvas.paint(ICON_ID);
        if (shown) draw_icon(p, l);
        memo->icon = shown;
        memo->safe = safe;
    }
    {
        ui::Paint p = canvas.paint(BADGE_ID);
        if (shown && n.unread() > 0) draw_badge(p, l, n.unread());
    }
    ui::Paint p = canvas.paint(WINDOW_ID);
    if (shown) draw_tip(p, l, n, s == login::Screen::Login);
    if (n.open) draw_window(p, n, l.base);
}

// [SECTION] Flashing and the tooltip

void blink(ecs::Res<News> news, Clock clock, IconLooks icons, TipNodes tips) {
    const float now = clock ? (*clock)->elapsed_secs() : 0;
    bool pointed = false;
    for (auto [interaction, image] : icons) {
        const bool on = interaction != eui::Interaction::None;
        // Gathered over all icons, since the tips are switched together after the loop.
        pointed = pointed || on;
        const eui::Rect want = icon_lit(*news, now, on) ? LIT : UNLIT;
        if (image.read().rect != want) image->rect = want;
    }
    const engine::render::Visibility want =
        tip_shown(*news, now, pointed) ? engine::render::Visibility::Inherited : engine::render::Visibility::Hidden;
    for (auto v : tips)
        if (v.read() != want) *v = want;
}

void leave(ecs::Commands commands, NewsNodes nodes, ecs::ResMut<News> news) {
    for (auto [e, part] : nodes)
        if (part.id == ICON_ID || part.id == BADGE_ID || part.id == WINDOW_ID)
            commands.queue([e](engine::ecs::World& w) {
                if (w.alive(e)) w.despawn(e);  // a parent may have taken it already
            });
    // Cleared along with the nodes, so that a later draw doesn't bring the window back.
    if (news.read().open) news->open = false;
}

}  // namespace web
