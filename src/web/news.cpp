// The news list's pure half: the "/news" reader, the read mark and its file, opening and
// closing the window, applying the front's answers, and the window's lines and geometry.
#include "web/news.hpp"

#include <algorithm>
#include <charconv>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "ui/text.hpp"
#include "vorn/files.hpp"

namespace web {

// [SECTION] The list

std::optional<std::uint32_t> read_number(std::string_view s) {
    // std::from_chars accepts no leading plus, so it is taken off here. Only one goes: "++5" still
    // fails the digit check below.
    if (s.starts_with('+')) s.remove_prefix(1);
    // Rejects a minus sign, spaces and a lone "+", which is empty by now.
    if (s.empty() || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Digits alone can still overflow: "4294967296" is one past the 32-bit range, so from_chars
    // reports an error and the number is refused, not wrapped to 0.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return n;
}

namespace {

// One pass, left to right. A backslash before any other character, or at the very end, is kept as
// it is, and there is no escape for a literal backslash followed by n.
std::string line_breaks(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

std::optional<Item> parse_line(std::string_view line) {
    const std::size_t t1 = line.find('\t');
    if (t1 == std::string_view::npos) return std::nullopt;
    const std::size_t t2 = line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) return std::nullopt;
    const std::size_t t3 = line.find('\t', t2 + 1);
    if (t3 == std::string_view::npos) return std::nullopt;
    const std::optional<std::uint32_t> id = read_number(line.substr(0, t1));
    if (!id) return std::nullopt;
    // Only the text has its backslash-n pairs turned into breaks; head and title keep them raw.
    return Item{*id, std::string(line.substr(t1 + 1, t2 - t1 - 1)), std::string(line.substr(t2 + 1, t3 - t2 - 1)),
                line_breaks(line.substr(t3 + 1))};
}

}  // namespace

Parsed parse_news(std::string_view body) {
    Parsed out;
    while (!body.empty()) {
        const std::size_t nl = body.find('\n');
        // Without a newline left, nl is npos and substr takes the whole rest, so a last line with
        // no line end is still read.
        std::string_view line = body.substr(0, nl);
        body = nl == std::string_view::npos ? std::string_view{} : body.substr(nl + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty()) continue;
        // Once the list is full, lines are no longer parsed, so even well-formed ones fall through
        // to the skipped count.
        std::optional<Item> item = out.items.size() < MOST_ITEMS ? parse_line(line) : std::nullopt;
        if (item) {
            out.items.push_back(std::move(*item));
            continue;
        }
        if (out.skipped++ == 0) out.first_skipped = std::string(line);
    }
    return out;
}

// [SECTION] The read mark

bool developer_run() { return env::present("VORN_USER") || env::present("VORN_OFFSCREEN"); }

std::uint32_t read_seen() {
    if (developer_run()) return 0;
    auto bytes = vorn::read_user_file(std::string(SEEN_FILE), 64);
    if (!bytes) return 0;
    const std::string_view s(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return read_number(text::trim(s)).value_or(0);
}

void write_seen(std::uint32_t n) {
    if (developer_run()) return;
    (void)vorn::write_user_file(std::string(SEEN_FILE), std::to_string(n));  // write_user_file logs a failure
}

void toggle(News& news) {
    news.open = !news.open;
    if (news.open) {
        // Must come before the mark is raised. With seen 5 and newest id 8, seen_at_open stays 5
        // while seen becomes 8: the unread count drops to 0, yet items 6 to 8 still show as new in
        // the open window.
        news.seen_at_open = news.seen;
        news.scroll = 0;
        news.blink.reset();
        // The max keeps the mark from falling when the list's newest id is below it.
        if (!news.items.empty()) news.seen = std::max(news.seen, news.items.front().id);
        write_seen(news.seen);
    }
    engine::log::info("web: news window {}", news.open ? "open" : "closed");
}

bool apply_list(News& news, std::vector<Item> items, float now) {
    // The loaded test lets a first, empty list through, although it equals the empty one held.
    if (news.loaded && items == news.items) return false;
    // Taken before the old list is replaced. With seen 5 and newest held 7, a list headed by 7
    // with an edited title is applied without a flash; one headed by 8 flashes.
    const std::uint32_t prev = news.items.empty() ? news.seen : std::max(news.seen, news.items.front().id);
    news.loaded = true;
    if (!items.empty() && items.front().id > prev) news.blink = now;
    news.items = std::move(items);
    engine::log::info("web: news: {} items, {} unread", news.items.size(), news.unread());
    return true;
}

bool apply_seen(News& news, std::uint32_t n) {
    // The mark only rises here, and an equal answer causes no file write. seen_at_open is left
    // alone, so an open window keeps its "New" marks.
    if (n <= news.seen) return false;
    news.seen = n;
    write_seen(n);
    engine::log::info("web: news: read up to {} on another device", n);
    return true;
}

// [SECTION] The window's lines

namespace {
constexpr engine::render::Color HEAD = engine::render::Color::linear8(150, 150, 150);
constexpr engine::render::Color TITLE = engine::render::Color::linear8(255, 210, 100);
constexpr engine::render::Color BODY = engine::render::Color::linear8(230, 230, 230);
}  // namespace

std::vector<Line> lines(const News& news) {
    std::vector<Line> out;
    for (const Item& item : news.items) {
        out.push_back({item.head, HEAD, false, item.id > news.seen_at_open});
        for (std::string& l : ui::wrap_px(item.title, LINE_WIDTH, true)) out.push_back({std::move(l), TITLE, true, false});
        for (std::string& l : ui::wrap_px(item.text, LINE_WIDTH, false)) out.push_back({std::move(l), BODY, false, false});
        // The last item gets this line too, so it counts towards the scroll range.
        out.push_back({"", BODY, false, false});
    }
    return out;
}

std::string badge_text(std::size_t unread) { return unread >= 10 ? "9+" : std::to_string(unread); }

std::string tip_text(const News& news) {
    const std::size_t u = news.unread();
    if (u == 0 || news.items.empty()) return std::string(i18n::tr("web.news"));
    const std::vector<std::string> wrapped = ui::wrap_px(news.items.front().title, 260, false);
    std::string title = wrapped.empty() ? std::string{} : wrapped.front();
    if (wrapped.size() > 1) title += "...";
    // The title already stands for one unread item, so 3 unread gives 2 here, and a single one
    // adds nothing.
    const std::string more = u > 1 ? i18n::fill(i18n::tr("web.unread_more"), {{"unread", std::to_string(u - 1)}}) : "";
    return i18n::fill(i18n::tr("web.new_title_more"), {{"title", title}, {"more", more}});
}

glm::vec2 limit_corner(const News& news, glm::vec2 c) {
    // Upper limits first, lower ones second, so the left and top edges win when the safe area is
    // too narrow. With safe_left 500 and safe_right 640, x is cut to 450, then raised to 500.
    c.x = std::min(c.x, news.safe_right - 190);
    c.y = std::min(c.y, 80.0f);
    c.x = std::max(c.x, news.safe_left);
    c.y = std::max(c.y, news.safe_top);
    return c;
}

WindowBox window_box(const News& news) {
    if (news.compact) return {225, 84.5f, 190, 260};
    // The corner is limited on every call, so a dragged window follows a changed safe area. The
    // compact layout above ignores the dragged corner.
    const glm::vec2 c = limit_corner(news, news.placed.value_or(glm::vec2{news.safe_left + 4, news.safe_top + 40}));
    return {c.x, c.y, 190, 400};
}

std::size_t visible_lines(const News& news) { return news.compact ? 12 : 23; }

std::size_t scroll_max(const News& news, std::size_t line_count) {
    const std::size_t v = visible_lines(news);
    // The comparison keeps the unsigned subtraction from wrapping on a short list; 30 lines with
    // 23 visible give 7.
    return line_count > v ? line_count - v : 0;
}

}  // namespace web
