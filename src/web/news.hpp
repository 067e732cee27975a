// web::News: the news items the web front lists, the highest one the player has read (kept in
// "news-seen.txt" and reported to the front for the logged-in account), and the state of the
// news icon and window that show them (web/news_window.cpp). The game menu counts the unread
// items for its badge. Pure parts here; the news chain's systems are in web/news_systems.hpp.
#pragma once

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.hpp"

namespace web {

// [SECTION] The list

// One news item; a higher id is newer.
struct Item {
    std::uint32_t id = 0;
    std::string head;   // a short line above the title (a date, say)
    std::string title;
    std::string text;   // may hold line breaks
    friend bool operator==(const Item&, const Item&) = default;
};

// Resource: the list and the read mark, then the icon's and window's state.
struct News {
    std::vector<Item> items;          // as the front sent them; the first is the newest
    std::uint32_t seen = 0;           // highest id read; items above it are unread
    bool loaded = false;              // a "/news" answer has been applied
    std::uint32_t seen_at_open = 0;   // seen when the window last opened; items above it show "New"
    std::optional<float> blink;       // engine seconds at which the icon started flashing
    bool open = false;                // the window is open
    std::size_t scroll = 0;           // first display line shown
    std::optional<glm::vec2> placed;  // the window's corner once dragged (virtual units)
    float safe_left = 0, safe_top = 0, safe_right = 640;  // the safe area on the virtual screen
    bool compact = false;             // the small-screen layout (touch, short screen)

    // Items whose id is above the read mark.
    std::size_t unread() const {
        return std::size_t(std::ranges::count_if(items, [&](const Item& i) { return i.id > seen; }));
    }
    friend bool operator==(const News&, const News&) = default;
};

// The most items and bytes a list is taken with: far above what a front publishes.
inline constexpr std::size_t MOST_ITEMS = 200;
inline constexpr std::size_t MOST_NEWS_BYTES = 256u << 10;
inline constexpr std::string_view SEEN_FILE = "news-seen.txt";

// A "/news" body: one item a line ("\n" or "\r\n"): number (digits, an optional "+", 32-bit),
// tab, head, tab, title, tab, text (the rest, tabs kept; backslash-n is a line break). Lines
// with fewer than three tabs or a bad number are skipped and counted; past MOST_ITEMS items
// the rest are dropped and counted too.
struct Parsed {
    std::vector<Item> items;
    std::size_t skipped = 0;
    std::string first_skipped;  // the first skipped line, raw
};
Parsed parse_news(std::string_view body);

// An unsigned 32-bit decimal with an optional "+", nothing else.
std::optional<std::uint32_t> read_number(std::string_view s);

// [SECTION] The read mark

// Whether this run keeps no news file (VORN_USER or VORN_OFFSCREEN set).
bool developer_run();
// The seen number of "news-seen.txt" (trimmed); 0 when missing, unreadable or not a number,
// and in developer runs.
std::uint32_t read_seen();
// Stores `n` in "news-seen.txt"; nothing in developer runs; a failure is only logged.
void write_seen(std::uint32_t n);

// Opens or closes the window; opening takes the newest item as read and stores the mark.
void toggle(News& news);

// Applies a "/news" body at engine time `now`: an unchanged list changes nothing; a newer
// first item than both the mark and the newest held starts the flash. True when applied.
bool apply_list(News& news, std::vector<Item> items, float now);
// Applies a "/seen" answer: a higher mark is taken and stored. True when taken.
bool apply_seen(News& news, std::uint32_t n);

// [SECTION] The window's lines

inline constexpr float LINE_WIDTH = 144;  // virtual pixels of a display line

struct Line {
    std::string text;
    engine::render::Color colour;
    bool bold = false;
    bool fresh = false;  // the item is newer than seen_at_open: the line shows "New"
    friend bool operator==(const Line&, const Line&) = default;
};
// Item by item: the head (grey; marked when new), the title wrapped bold (gold), the text
// wrapped (white), one empty line.
std::vector<Line> lines(const News& news);

// The badge's text: the count, "9+" from ten on.
std::string badge_text(std::size_t unread);
// The icon's tooltip: "News" with nothing unread, else "New: {title}{more}".
std::string tip_text(const News& news);

// Where the window stands (virtual units), as drawing, dragging and the wheel see it.
struct WindowBox {
    float x = 0, y = 0, w = 190, h = 400;
};
WindowBox window_box(const News& news);
// A corner limited to the safe area: x at most safe_right - 190, y at most 80, then at least
// safe_left and safe_top.
glm::vec2 limit_corner(const News& news, glm::vec2 corner);
// Lines the window shows at once, and the most the scroll can be.
std::size_t visible_lines(const News& news);
std::size_t scroll_max(const News& news, std::size_t line_count);

}  // namespace web
