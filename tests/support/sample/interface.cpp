// The sample's interface pictures: plain framed panels, bars and stacked button faces under
// the names the login, select and world screens load them by, with their labels ("OK",
// "DELETE", the bar digits) drawn in a small block font, since the screens expect the words
// inside the pictures. Sizes are the stored ones the screens cut their frames from.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "support/sample/internal.hpp"
#include "support/texts/texts.hpp"

namespace sample::internal {

namespace {

// [SECTION] Block font

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char c;
    std::array<std::uint8_t, 7> rows;
};
constexpr Glyph FONT[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'<', {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02}}, {'>', {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
};
static_assert(std::size(FONT) == 40);

const Glyph* glyph(char c) {
    for (const Glyph& g : FONT)
        if (g.c == c) return &g;
    return nullptr;  // a space, or a character the font lacks: left blank
}

// Width of `text` in pixels at `scale`: 6 columns a letter, the last gap dropped.
std::uint32_t text_width(std::string_view text, std::uint32_t scale) {
    return text.empty() ? 0 : (std::uint32_t(text.size()) * 6 - 1) * scale;
}

void draw_text(tf::Pic& p, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t scale, Rgb c) {
    for (char ch : text) {
        if (const Glyph* g = glyph(ch))
            for (std::uint32_t row = 0; row < 7; ++row)
                for (std::uint32_t col = 0; col < 5; ++col) {
                    if (!(g->rows[row] & (0x10 >> col))) continue;
                    for (std::uint32_t dy = 0; dy < scale; ++dy)
                        for (std::uint32_t dx = 0; dx < scale; ++dx) {
                            const std::int64_t px = x + std::int64_t(col * scale + dx), py = y + std::int64_t(row * scale + dy);
                            if (px < 0 || py < 0 || px >= std::int64_t(p.w) || py >= std::int64_t(p.h)) continue;
                            std::uint8_t* d = p.at(std::uint32_t(px), std::uint32_t(py));
                            d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
                        }
                }
        x += std::int32_t(6 * scale);
    }
}

// `text` centred in the box (x, y, w, h), as large as fits up to `max_scale`.
void centred(tf::Pic& p, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, std::string_view text,
             Rgb c, std::uint32_t max_scale = 2) {
    std::uint32_t s = max_scale;
    while (s > 1 && (text_width(text, s) + 2 > w || 7 * s + 2 > h)) --s;
    draw_text(p, std::int32_t(x + (w - std::min(w, text_width(text, s))) / 2), std::int32_t(y + (h - std::min(h, 7 * s)) / 2),
              text, s, c);
}

constexpr Rgb GOLD{240, 210, 120};
constexpr Rgb WHITE{250, 250, 250};
constexpr Rgb FRAME{70, 60, 50};       // dark bronze of frames and panels
constexpr Rgb BUTTON{95, 80, 60};
constexpr Rgb FIELD{20, 20, 28};
constexpr Rgb ZEN_BUTTON{170, 140, 40};
constexpr Rgb ZEN_INK{60, 40, 10};

// [SECTION] Picture kinds

// The label keeps off the face's two-pixel bevel; `max_scale` 1 keeps the small window
// buttons' words (REP, IN, OUT, ...) one size, inside their faces.
tf::Pic labelled_buttons(std::uint32_t w, std::uint32_t h, std::uint32_t frames, std::string_view label, Rgb c = BUTTON,
                         std::uint32_t max_scale = 2, Rgb ink = GOLD) {
    tf::Pic p = buttons(w, h, frames, c);
    constexpr std::uint32_t BEVEL = 3;
    for (std::uint32_t f = 0; f < frames; ++f)
        centred(p, BEVEL, f * h, w - 2 * BEVEL, h, label, f == 3 ? Rgb{170, 170, 170} : ink, max_scale);
    return p;
}

tf::Pic labelled(std::uint32_t w, std::uint32_t h, std::string_view label, Rgb c = BUTTON, std::uint8_t a = 255) {
    tf::Pic p = panel(w, h, c, a);
    centred(p, 0, 0, w, h, label, GOLD);
    return p;
}

// `src` laid over `dst` with its top-left corner at (x, y), opaque pixels only.
void paste(tf::Pic& dst, const tf::Pic& src, std::uint32_t x, std::uint32_t y) {
    for (std::uint32_t j = 0; j < src.h && y + j < dst.h; ++j)
        for (std::uint32_t i = 0; i < src.w && x + i < dst.w; ++i)
            if (src.at(i, j)[3] != 0) std::copy_n(src.at(i, j), 4, dst.at(x + i, y + j));
}

// A main-bar button's four faces: normal, hovered, pressed (its window open) and hovered while
// its window is open, the last in a lighter face so that it reads apart from the hovered one.
tf::Pic bar_button(std::string_view key) {
    constexpr std::uint32_t W = 30, H = 41;
    tf::Pic p = filled(W, 4 * H, BUTTON);
    paste(p, labelled_buttons(W, H, 2, key, {130, 110, 80}), 0, 2 * H);
    paste(p, labelled_buttons(W, H, 3, key), 0, 0);
    return p;
}

// A frame piece: a rim of `rim` pixels round a see-through middle.
tf::Pic rim(std::uint32_t w, std::uint32_t h, std::uint32_t rim, std::uint8_t inside = 0) {
    tf::Pic p = panel(w, h, FRAME);
    for (std::uint32_t y = rim; y + rim < h; ++y)
        for (std::uint32_t x = rim; x + rim < w; ++x) p.at(x, y)[3] = inside;
    return p;
}

// A middle piece of a stacked frame: its `rim` pixels wide left and right columns only.
tf::Pic side_rims(std::uint32_t w, std::uint32_t h, std::uint32_t rim) {
    tf::Pic p = filled(w, h, FRAME, 0);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < rim; ++x) p.at(x, y)[3] = p.at(w - 1 - x, y)[3] = 255;
    return p;
}

// A piece of a frame stacked from pieces: its rim is left open along the edges where the next
// piece joins, so the joined frame shows no seam across it.
tf::Pic piece(std::uint32_t w, std::uint32_t h, std::uint32_t edge, bool open_top, bool open_bottom) {
    tf::Pic p = rim(w, h, edge);
    for (std::uint32_t y = 0; y < h; ++y) {
        if (!(open_top && y < edge) && !(open_bottom && y + edge >= h)) continue;
        for (std::uint32_t x = edge; x + edge < w; ++x) p.at(x, y)[3] = 0;
    }
    return p;
}

// A divider across a window: a thin line in the middle rows, its ends inset so that it stays
// inside the frame's side rims it is laid over.
tf::Pic divider(std::uint32_t w, std::uint32_t h, Rgb c) {
    tf::Pic p = filled(w, h, c, 0);
    constexpr std::uint32_t INSET = 8, THICK = 3;
    for (std::uint32_t y = (h - THICK) / 2; y < (h + THICK) / 2; ++y)
        for (std::uint32_t x = INSET; x + INSET < w; ++x) p.at(x, y)[3] = 255;
    return p;
}

// A round gauge filling of colour c on black.
tf::Pic orb(std::uint32_t w, std::uint32_t h, Rgb c) {
    tf::Pic p = filled(w, h, c);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const float k = 1.2f - 0.6f * float(y) / float(h) - 0.2f * std::abs(float(x) / float(w) - 0.5f);
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(std::clamp(float(c.r) * k, 0.0f, 255.0f));
            px[1] = std::uint8_t(std::clamp(float(c.g) * k, 0.0f, 255.0f));
            px[2] = std::uint8_t(std::clamp(float(c.b) * k, 0.0f, 255.0f));
        }
    return p;
}

// Digits 0-9 in cells of w x h, in a row; the damage sheet adds "MISS" below.
tf::Pic digits(std::uint32_t w, std::uint32_t h, std::uint32_t height, bool miss) {
    tf::Pic p = filled(10 * w, height, {0, 0, 0}, 0);
    for (std::uint32_t d = 0; d < 10; ++d) centred(p, d * w, 0, w, h, std::string(1, char('0' + d)), WHITE);
    if (miss) centred(p, 0, h + 1, 2 * w, height - h - 1, "MISS", WHITE);
    return p;
}

// The buff icon sheets: 10 x 10 cells of 60 x 84 pixels (three times an icon's 20 x 28),
// each in a plain colour with the number of the buff it stands for (`first` for the first cell).
tf::Pic buff_icons(std::uint32_t first) {
    constexpr std::uint32_t W = 60, H = 84;
    constexpr Rgb COLOURS[] = {{150, 50, 50}, {40, 110, 170}, {60, 140, 70}, {170, 140, 50}, {120, 70, 160}};
    tf::Pic p = filled(10 * W, 10 * H, {0, 0, 0});
    for (std::uint32_t cell = 0; cell < 100; ++cell) {
        const tf::Pic one = labelled(W, H, std::to_string(first + cell), COLOURS[cell % 5]);
        const std::uint32_t x = cell % 10 * W, y = cell / 10 * H;
        for (std::uint32_t j = 0; j < H; ++j)
            for (std::uint32_t i = 0; i < W; ++i) std::copy_n(one.at(i, j), 4, p.at(x + i, y + j));
    }
    return p;
}

// [SECTION] Cursors

// A 32 x 32 pointer: an arrow with its tip on the hot spot (2, 2), filled with `fill` and
// rimmed in black, on a see-through ground, with an optional badge letter at the lower right.
tf::Pic cursor(Rgb fill, std::string_view badge = {}) {
    tf::Pic p = filled(32, 32, {0, 0, 0}, 0);
    // Inside the arrow: below the tip, left of the slanted edge, above the foot.
    auto inside = [](int x, int y) { return x >= 2 && y >= 2 && y <= 24 && (x - 2) * 5 <= (y - 2) * 3 && x + y <= 38; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!inside(x, y)) continue;
            const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            const Rgb c = rim ? Rgb{0, 0, 0} : fill;
            std::uint8_t* px = p.at(std::uint32_t(x), std::uint32_t(y));
            px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
        }
    if (!badge.empty()) {
        for (std::uint32_t y = 20; y < 31; ++y)
            for (std::uint32_t x = 19; x < 30; ++x) {
                std::uint8_t* px = p.at(x, y);
                px[0] = px[1] = px[2] = 20, px[3] = 230;
            }
        draw_text(p, 22, 22, badge, 1, fill);
    }
    return p;
}

// The animated pointers: a 64 x 64 sheet of four 32 x 32 frames, the badge blinking.
tf::Pic cursor_sheet(Rgb fill, std::string_view badge) {
    tf::Pic p = filled(64, 64, {0, 0, 0}, 0);
    for (std::uint32_t f = 0; f < 4; ++f) {
        const tf::Pic one = cursor(fill, f % 2 == 0 ? badge : std::string_view{});
        for (std::uint32_t y = 0; y < 32; ++y)
            for (std::uint32_t x = 0; x < 32; ++x) std::copy_n(one.at(x, y), 4, p.at(f % 2 * 32 + x, f / 2 * 32 + y));
    }
    return p;
}

// A cross-hair for aiming a command at someone.
tf::Pic cross_hair(Rgb c) {
    tf::Pic p = filled(32, 32, {0, 0, 0}, 0);
    for (std::uint32_t i = 4; i < 28; ++i)
        for (std::uint32_t w = 15; w < 17; ++w) {
            for (std::uint8_t* px : {p.at(i, w), p.at(w, i)}) px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = 255;
        }
    return p;
}

// The loading screen's 800 x 600 picture: a dusk sky over a dark field, the title in the
// middle. It is drawn whole and then cut into its four tiles, so the title crossing the tiles'
// seam at x = 400 comes out whole.
tf::Pic loading_picture() {
    constexpr std::uint32_t W = 800, H = 600;
    tf::Pic p = filled(W, H, {0, 0, 0});
    for (std::uint32_t y = 0; y < H; ++y) {
        const float v = float(y) / float(H);
        const Rgb c = v < 0.7f ? Rgb{std::uint8_t(40 + 120 * v), std::uint8_t(50 + 70 * v), std::uint8_t(110 - 40 * v)}
                               : Rgb{30, 50, 30};
        for (std::uint32_t x = 0; x < W; ++x) {
            std::uint8_t* px = p.at(x, y);
            px[0] = c.r, px[1] = c.g, px[2] = c.b;
        }
    }
    constexpr std::string_view TITLE = "LOADING";
    constexpr std::uint32_t SCALE = 4;
    draw_text(p, std::int32_t((W - text_width(TITLE, SCALE)) / 2), 380, TITLE, SCALE, GOLD);
    return p;
}

// Tile `tile` (0 to 3) of the picture, as the loading screen places them.
tf::Pic loading_tile(const tf::Pic& whole, std::uint32_t tile) {
    constexpr std::uint32_t W = 400, TOP = 512;
    const std::uint32_t x0 = tile % 2 * W, y0 = tile < 2 ? 0 : TOP;
    tf::Pic p = filled(W, tile < 2 ? TOP : whole.h - TOP, {0, 0, 0});
    for (std::uint32_t y = 0; y < p.h; ++y) std::copy_n(whole.at(x0, y0 + y), 4 * W, p.at(0, y));
    return p;
}

// [SECTION] The pictures

void put_ozt(Sink& out, std::string_view path, const tf::Pic& p) { out.put(fmt::format("Data/{}", path), tf::ozt(p)); }
void put_ozj(Sink& out, std::string_view path, const tf::Pic& p) { out.put(fmt::format("Data/{}", path), tf::ozj(p)); }
// By the file's extension: OZT keeps the alpha, OZJ (and jpg) does not.
void put(Sink& out, std::string_view path, const tf::Pic& p) {
    const bool ozt = path.ends_with(".OZT") || path.ends_with(".ozt") || path.ends_with(".tga");
    if (path.ends_with(".jpg")) out.put(fmt::format("Data/{}", path), tf::jpeg(p, 95));
    else if (ozt) put_ozt(out, path, p);
    else put_ozj(out, path, p);
}

void login_pictures(Sink& out) {
    put(out, "Interface/newui_btn_empty.OZT", labelled_buttons(108, 29, 4, ""));
    put(out, "Interface/newui_btn_empty_small.OZT", labelled_buttons(64, 29, 4, ""));
    put(out, "Interface/newui_btn_empty_big.OZT", labelled_buttons(180, 29, 4, ""));
    put(out, "Interface/cha_bt.OZT", labelled_buttons(108, 26, 4, ""));
    put(out, "Interface/server_b2_all.OZT", labelled_buttons(193, 26, 3, ""));
    put(out, "Interface/server_b2_loding.OZJ", filled(16, 4, {230, 180, 60}));
    put(out, "Interface/message_ok_b_all.OZT", labelled_buttons(54, 30, 3, "OK"));
    put(out, "Interface/loding_cancel_b_all.OZT", labelled_buttons(54, 30, 3, "CANCEL"));
    tf::Pic back = panel(329, 245, {30, 34, 52});  // a box: the scene does not show through it
    centred(back, 0, 20, 329, 40, "LOGIN", GOLD, 3);
    put(out, "Interface/login_back.OZT", back);
    put(out, "Interface/login_me.OZT", panel(156, 23, FIELD));
    const tf::Pic whole = loading_picture();
    for (std::uint32_t i = 0; i < 4; ++i) put(out, fmt::format("Interface/LSBg0{}.OZJ", i + 1), loading_tile(whole, i));
    put(out, "Interface/lo_lo.jpg", labelled(256, 64, "KESSA ZUVIVAZ", {60, 50, 40}));
}

// Where the create card's top lies in the title ornament's picture (the card at y 30, the
// ornament at y 0).
constexpr std::uint32_t CARD_TOP = 30;

void select_pictures(Sink& out) {
    put(out, "Logo/Interface01.ozt", rim(192, 37, 4, 160));
    put(out, "Logo/Interface02.ozt", rim(106, 256, 4, 0));
    put(out, "Logo/Interface03.ozt", rim(106, 222, 4, 0));
    // The title ornament stands over the top of the create card (from y 30 of its 71): the
    // title keeps to the band above the card and the rest is only the side rims. Its top row
    // stays clear: the picture's filtering wraps its edges, and an opaque top row drew a line
    // along its foot across the card.
    tf::Pic title = rim(256, 71, 4, 0);
    for (std::uint32_t y = 0; y < 71; ++y)
        for (std::uint32_t x = 0; x < 256; ++x) title.at(x, y)[3] = (y > 0 && y < CARD_TOP) || x < 4 || x >= 252 ? 255 : 0;
    for (std::uint32_t x = 0; x < 256; ++x)
        for (std::uint32_t y = CARD_TOP - 3; y < CARD_TOP; ++y) {
            std::uint8_t* px = title.at(x, y);
            px[0] = FRAME.r / 2, px[1] = FRAME.g / 2, px[2] = FRAME.b / 2;
        }
    centred(title, 0, 2, 256, CARD_TOP - 6, "CHARACTERS", GOLD, 3);
    put(out, "Logo/Interface04.ozt", title);
    // The card with the create spot at (30, 107) and the two side panels with theirs.
    tf::Pic card = panel(172, 148, FRAME);
    centred(card, 0, 20, 172, 60, "NEW HERO", GOLD, 2);
    centred(card, 30, 107, 112, 23, "CREATE", WHITE, 2);
    put(out, "Logo/New_Character201.OZT", card);
    put(out, "Logo/New_Character202.OZJ", labelled(112, 23, "CREATE", {150, 120, 60}));
    // Each side panel carries its button where its hot spot lies, the word centred on it, so
    // the word does not float off the panel's middle.
    const auto side_panel = [&](std::uint32_t spot_x, std::string_view word, Rgb face) {
        tf::Pic p = panel(179, 61, FRAME);
        paste(p, panel(60, 18, face), spot_x, 14);
        centred(p, spot_x, 14, 60, 18, word, WHITE);
        return p;
    };
    constexpr Rgb DELETE_FACE{150, 60, 50}, ENTER_FACE{60, 130, 60};
    put(out, "Logo/Delete01.OZT", side_panel(103, "DELETE", DELETE_FACE));
    put(out, "Logo/Delete02.OZJ", labelled(60, 18, "DELETE", {190, 80, 66}));
    put(out, "Logo/Ok01.OZT", side_panel(16, "ENTER", ENTER_FACE));
    put(out, "Logo/Ok02.OZJ", labelled(60, 18, "ENTER", {80, 170, 80}));
    // The create panel: name and class rows, arrows at (61, 227) and (158, 227); the foot
    // with its cancel and create spots at (58, 0) and (122, 0).
    tf::Pic create = panel(240, 256, FRAME, 235);
    centred(create, 0, 34, 240, 24, "NEW CHARACTER", GOLD, 2);
    centred(create, 0, 215, 240, 12, "CLASS", WHITE, 1);
    put(out, "Logo/New_Character01.OZT", create);
    tf::Pic foot = panel(240, 35, FRAME, 235);
    centred(foot, 58, 0, 58, 23, "CANCEL", WHITE);
    centred(foot, 122, 0, 58, 23, "OK", WHITE);
    put(out, "Logo/New_Character02.OZT", foot);
    put(out, "Logo/New_Character001.OZJ", labelled(19, 20, "<"));
    put(out, "Logo/New_Character002.OZJ", labelled(19, 20, ">"));
    put(out, "Logo/New_Character_Cancel.OZJ", labelled(58, 23, "CANCEL", {150, 60, 50}));
    put(out, "Logo/New_Character_Ok.OZJ", labelled(58, 23, "OK", {60, 130, 60}));
    // The forest clearing's earth, bark, leaves and stone, and the light under the picked one.
    put(out, "Logo/main_earth.OZJ", speckled(64, {90, 80, 55}, 61));
    put(out, "Logo/main_wood1.OZJ", speckled(64, {95, 70, 45}, 62));
    put(out, "Logo/main_wood2.OZJ", speckled(64, {80, 60, 40}, 63));
    for (const char* leaves : {"main_wood3.ozt", "main_wood4.ozt", "main_wood5.ozt", "main_wood6.ozt"}) {
        tf::Pic p = speckled(64, {50, 110, 50}, 64);
        for (std::uint32_t y = 0; y < 64; ++y)
            for (std::uint32_t x = 0; x < 64; ++x)
                if ((x / 8 + y / 8) % 3 == 0) p.at(x, y)[3] = 0;  // gaps between the leaves
        put(out, std::string("Logo/") + leaves, p);
    }
    put(out, "Logo/main_wood6.OZJ", speckled(64, {70, 120, 60}, 65));
    put(out, "Logo/main_stone.OZJ", speckled(64, {125, 125, 130}, 66));
    put(out, "Effect/Shiny01.OZJ", spot(64));
    put(out, "Effect/Shiny02.OZJ", spot(64));
    put(out, "Skill/gmmzine.OZJ", spot(64));
}

void hud_pictures(Sink& out) {
    // The main bar in three pieces (41 rows of bar, 10 of experience strip).
    for (auto [name, w] : {std::pair{"Interface/newui_menu01.OZJ", 256u}, {"Interface/newui_menu02.OZJ", 128u},
                           {"Interface/partCharge1/newui_menu03.OZJ", 256u}}) {
        tf::Pic p = panel(w, 51, FRAME);
        for (std::uint32_t y = 41; y < 51; ++y)
            for (std::uint32_t x = 0; x < w; ++x) p.at(x, y)[0] = 30, p.at(x, y)[1] = 25, p.at(x, y)[2] = 20;
        put(out, name, p);
    }
    put(out, "Interface/newui_menu_red.OZJ", orb(45, 39, {200, 30, 30}));
    put(out, "Interface/newui_menu_green.OZJ", orb(45, 39, {40, 170, 40}));
    put(out, "Interface/newui_menu_blue.OZJ", orb(45, 39, {40, 70, 210}));
    put(out, "Interface/newui_menu_SD.OZJ", orb(16, 39, {220, 200, 60}));
    put(out, "Interface/newui_menu_AG.OZJ", orb(16, 39, {230, 140, 40}));
    put(out, "Interface/newui_Exbar.OZJ", filled(6, 4, {230, 200, 80}));
    constexpr std::array<std::pair<const char*, const char*>, 5> BAR{
        {{"Bt05", "X"}, {"Bt01", "C"}, {"Bt02", "I"}, {"Bt03", "F"}, {"Bt04", "U"}}};
    for (auto [file, key] : BAR) put(out, fmt::format("Interface/partCharge1/newui_menu_{}.OZJ", file), bar_button(key));
    put(out, "Interface/Minimap_positionA.OZT", panel(22, 25, FRAME, 220));
    put(out, "Interface/Minimap_positionB.OZT", panel(32, 25, FRAME, 220));
    put(out, "Interface/MacroUI/Minimap_positionC.OZT", panel(73, 20, FRAME, 220));
    put(out, "Interface/newui_Pet_Back.OZT", rim(57, 23, 2, 60));
    put(out, "Interface/newui_Pet_HpBar.OZJ", filled(150, 9, {200, 40, 40}));
    // The pet window's life bar: a dark groove and its red fill, under the names it reads.
    put(out, "Interface/Newui_Pet_Lifebar01.OZJ", filled(151, 12, {60, 20, 20}));
    put(out, "Interface/Newui_Pet_Lifebar02.OZJ", filled(147, 8, {200, 40, 40}));
    put(out, "Interface/FontTest.OZT", digits(16, 16, 32, true));
    put(out, "Interface/newui_number1.OZT", digits(12, 14, 14, false));
    put(out, "Interface/newui_statusicon.OZJ", buff_icons(1));
    put(out, "Interface/newui_statusicon2.OZJ", buff_icons(81));
    // The worn-gear warning's pictures, one letter each.
    constexpr std::array<std::pair<const char*, const char*>, 10> WORN{
        {{"weapon", "W"}, {"shield", "S"}, {"cap", "C"}, {"upper", "U"}, {"lower", "L"}, {"gloves", "G"},
         {"boots", "B"}, {"wing", "V"}, {"necklace", "N"}, {"ring", "R"}}};
    for (auto [name, letter] : WORN) put(out, fmt::format("Interface/newui_durable_{}.OZT", name), labelled(23, 23, letter));
}

// The skill sheets, eight cells of 20 x 28 across, cell n - 1 labelled with skill n, in colour
// and in grey, and the bar's second page.
void skill_pictures(Sink& out) {
    constexpr Rgb HUES[] = {{150, 50, 50}, {40, 110, 170}, {60, 140, 70}, {170, 140, 50}, {120, 70, 160}};
    for (const bool grey : {false, true}) {
        tf::Pic sheet = filled(160, 196, {0, 0, 0});
        for (std::uint32_t n = 0; n < 56; ++n) {
            const Rgb hue = grey ? Rgb{80, 80, 80} : HUES[n % 5];
            const tf::Pic one = labelled(20, 28, std::to_string(n + 1), hue);
            for (std::uint32_t j = 0; j < 28; ++j)
                for (std::uint32_t i = 0; i < 20; ++i) std::copy_n(one.at(i, j), 4, sheet.at(n % 8 * 20 + i, n / 8 * 28 + j));
        }
        put(out, grey ? "Interface/newui_non_skill.OZJ" : "Interface/newui_skill.OZJ", sheet);
    }
    put(out, "Interface/newui_menu02-03.OZJ", panel(160, 40, {60, 55, 45}));
}

void window_pictures(Sink& out) {
    // Message boxes: back, top, middles and bottom of a 230 wide frame.
    put(out, "Interface/newui_msgbox_back.OZJ", filled(222, 152, {25, 25, 32}));
    put(out, "Interface/newui_msgbox_top.OZT", piece(230, 67, 4, false, true));
    put(out, "Interface/newui_msgbox_middle.OZT", side_rims(230, 15, 4));
    put(out, "Interface/newui_msgbox_bottom.OZT", piece(230, 50, 4, true, false));
    put(out, "Interface/newui_button_ok.OZT", labelled_buttons(54, 30, 3, "OK"));
    put(out, "Interface/newui_button_cancel.OZT", labelled_buttons(54, 30, 3, "CANCEL"));
    put(out, "Interface/newui_exit_00.OZT", labelled_buttons(36, 29, 2, "X"));
    // The sidebar's tab face: normal, hovered, and pressed or the open panel's (38 x 42 each).
    put(out, "Interface/newui_menu_Bt01.OZT", buttons(38, 42, 3, {70, 70, 90}));
    // The small empty button the siege and tower windows write their labels on (three faces).
    put(out, "Interface/newui_btn_empty_very_small.OZT", buttons(53, 23, 3, {70, 70, 90}));
    // Window frames: top (190 x 64), sides, bottom, and the pet window's top. The top and the
    // bottom are open where the sides join them: a rim there crossed the rows of short windows.
    put(out, "Interface/newui_item_back01.OZT", piece(190, 64, 5, false, true));
    put(out, "Interface/newui_item_back02-L.OZT", panel(21, 320, FRAME));
    put(out, "Interface/newui_item_back02-R.OZT", panel(21, 320, FRAME));
    put(out, "Interface/newui_item_back03.OZT", piece(190, 45, 5, true, false));
    put(out, "Interface/newui_item_back04.OZT", rim(190, 64, 5, 0));
    // Scroll bars.
    put(out, "Interface/newui_scrollbar_up.OZT", filled(7, 3, {90, 90, 90}));
    put(out, "Interface/newui_scrollbar_m.OZT", filled(7, 15, {50, 50, 50}));
    put(out, "Interface/newui_scrollbar_down.OZT", filled(7, 3, {90, 90, 90}));
    put(out, "Interface/newui_scroll_on.OZT", panel(15, 30, {150, 140, 120}));
    put(out, "Interface/newui_Scrollbar_stretch.OZJ", panel(15, 15, {120, 110, 90}));
    // The chat line: its back, the kind slots and the two two-state buttons.
    put(out, "Interface/newui_chat_back.OZJ", panel(281, 47, {20, 20, 26}));
    constexpr std::array<std::pair<const char*, const char*>, 7> SLOTS{{{"normal", "N"}, {"party", "P"}, {"guild", "G"},
                                                                        {"whisper", "W"}, {"system", "S"}, {"chat", "C"},
                                                                        {"frame", "F"}}};
    for (auto [name, key] : SLOTS) put(out, fmt::format("Interface/newui_chat_{}_on.OZJ", name), labelled(27, 26, key));
    put(out, "Interface/newui_chat_btn_size.OZJ", labelled_buttons(81, 78, 2, "+"));
    put(out, "Interface/newui_chat_btn_alpha.OZJ", labelled_buttons(81, 78, 2, "A"));
    // The small window kit and the pet and quest windows' pieces.
    put(out, "Interface/win_button.OZT", labelled_buttons(49, 16, 3, ""));
    put(out, "Interface/win_check.OZT", filled(5, 5, GOLD));
    put(out, "Interface/win_scrollbar.OZJ", panel(9, 40, {90, 90, 90}));
    put(out, "Interface/win_titlebar.OZJ", filled(4, 15, {60, 50, 110}));
    put(out, "Interface/win_resize.OZT", panel(9, 9, {120, 120, 120}));
    put(out, "Interface/win_size.OZJ", labelled_buttons(9, 9, 2, ""));
    put(out, "Interface/newui_myquest_Line.OZT", divider(188, 21, {90, 75, 50}));
    put(out, "Interface/newui_guild_tab04.OZT", labelled_buttons(56, 22, 2, ""));
    put(out, "Interface/newui_skillbox.OZJ", panel(32, 38, {40, 40, 50}));
    put(out, "Interface/newui_skillbox2.ozj", panel(32, 38, {90, 80, 40}));
    // The raven's four commands, 20 x 28 each as stored (every reader cuts a cell a command).
    tf::Pic commands = filled(80, 28, {0, 0, 0});
    for (std::uint32_t c = 0; c < 4; ++c) {
        const tf::Pic one = labelled(20, 28, std::string(1, "ARFT"[c]));
        for (std::uint32_t j = 0; j < 28; ++j)
            for (std::uint32_t i = 0; i < 20; ++i) std::copy_n(one.at(i, j), 4, commands.at(c * 20 + i, j));
    }
    put(out, "Interface/newui_command.OZJ", commands);
    skill_pictures(out);
}

// The game menu's pictures: the countdown banner, the options window's frame, tabs, rows,
// switch, volume bars and close button, and the bar's menu.
void menu_pictures(Sink& out) {
    put(out, "Interface/message_back.OZT", rim(282, 90, 4, 200));
    put(out, "Interface/newui_option_top.OZT", rim(190, 64, 5, 0));
    put(out, "Interface/newui_option_back06(L).OZT", panel(21, 10, FRAME));
    put(out, "Interface/newui_option_back06(R).OZT", panel(21, 10, FRAME));
    put(out, "Interface/newui_guild_tab01.OZT", panel(166, 22, {45, 40, 35}));
    put(out, "Interface/newui_guild_tab02.OZT", panel(56, 22, {120, 95, 50}));
    put(out, "Interface/newui_option_line.OZJ", filled(154, 2, {90, 75, 50}));
    // The row's bullet: a round dot, so that it reads as a mark and not as a second check box.
    tf::Pic point = filled(10, 10, GOLD, 0);
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x)
            if ((2 * x + 1.0f - 10) * (2 * x + 1.0f - 10) + (2 * y + 1.0f - 10) * (2 * y + 1.0f - 10) <= 36) point.at(x, y)[3] = 255;
    put(out, "Interface/newui_option_point.OZT", point);
    // The check box: ticked above, empty below.
    tf::Pic check = filled(15, 30, FIELD);
    for (std::uint32_t i = 3; i < 12; ++i) check.at(i, i)[0] = check.at(i, i)[1] = check.at(14 - i, i)[0] = check.at(14 - i, i)[1] = 240;
    // A light rim round both cells, so an empty box shows on a dark panel.
    for (std::uint32_t cell = 0; cell < 2; ++cell)
        for (std::uint32_t i = 0; i < 15; ++i)
            for (std::uint8_t* px : {check.at(i, cell * 15), check.at(i, cell * 15 + 14), check.at(0, cell * 15 + i), check.at(14, cell * 15 + i)})
                px[0] = px[1] = px[2] = 150;
    put(out, "Interface/newui_option_check.OZT", check);
    put(out, "Interface/newui_option_volume01.OZT", panel(124, 16, {30, 30, 36}));
    put(out, "Interface/newui_option_volume02.OZT", filled(124, 16, {200, 160, 70}));
    put(out, "Interface/newui_button_close.OZT", labelled_buttons(54, 30, 3, "CLOSE"));
    // The bar's menu is stacked like a message box: its rows lie across the joins, so the
    // pieces are open there and the middles carry only the side rims.
    put(out, "Interface/newui_commamd01.OZT", piece(112, 45, 4, false, true));
    put(out, "Interface/newui_commamd02.OZT", side_rims(112, 15, 4));
    put(out, "Interface/newui_commamd03.OZT", piece(112, 45, 4, true, false));
    put(out, "Interface/newui_commamd_Line.OZJ", filled(82, 2, {90, 75, 50}));
}

// The cash shop's pictures: the window's background with its product cells and side
// panels, the tabs, the button faces (three states each), the page plates, the boxes' backs,
// the option check marks and the two cards of the bag and vault extensions.
void shop_pictures(Sink& out) {
    constexpr Rgb BACK{28, 24, 30}, CELL{44, 38, 46}, PLATE{90, 74, 44};
    tf::Pic back = filled(640, 429, BACK);
    auto fill_in = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h, Rgb c) {
        for (std::uint32_t y = y0; y < y0 + h; ++y)
            for (std::uint32_t x = x0; x < x0 + w; ++x) back.at(x, y)[0] = c.r, back.at(x, y)[1] = c.g, back.at(x, y)[2] = c.b;
    };
    auto frame_in = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h) {
        fill_in(x0, y0, w, 1, FRAME), fill_in(x0, y0 + h - 1, w, 1, FRAME), fill_in(x0, y0, 1, h, FRAME), fill_in(x0 + w - 1, y0, 1, h, FRAME);
    };
    for (std::uint32_t k = 0; k < 9; ++k) {
        const std::uint32_t x = 122 * (k % 3) + 103, y = 121 * (k / 3) + 37;
        fill_in(x, y, 108, 86, CELL);
        frame_in(x, y, 108, 86);
    }
    frame_in(480, 8, 156, 415);
    frame_in(486, 228, 144, 134);
    fill_in(12, 300, 73, 15, PLATE);  // the wallets panel's plates
    fill_in(12, 330, 72, 15, PLATE);
    put(out, "Interface/InGameShop/Ingame_Shopback.OZJ", back);
    tf::Pic tab = filled(76, 46, FRAME, 0);
    const tf::Pic face = panel(76, 23, {110, 80, 50});
    for (std::uint32_t y = 0; y < 23; ++y)
        for (std::uint32_t x = 0; x < 76; ++x) std::copy_n(face.at(x, y), 4, tab.at(x, 23 + y));
    put(out, "Interface/InGameShop/ingame_Tab_Up.OZT", tab);
    put(out, "Interface/InGameShop/ingame_Bt01.OZT", buttons(73, 27, 3, {80, 66, 50}));
    put(out, "Interface/InGameShop/ingame_Deco_Center.OZT", filled(4, 8, GOLD));
    put(out, "Interface/InGameShop/ingame_Deco_Dn.OZT", rim(47, 100, 2, 0));
    put(out, "Interface/InGameShop/ingame_itembox_logo.OZT", labelled(57, 57, "KS", {40, 34, 40}, 160));
    put(out, "Interface/InGameShop/ingame_Bt03.OZT", buttons(52, 26, 3, BUTTON));
    put(out, "Interface/InGameShop/ingame_Bt_page_L.OZT", labelled_buttons(20, 23, 3, "<"));
    put(out, "Interface/InGameShop/ingame_Bt_page_R.OZT", labelled_buttons(20, 23, 3, ">"));
    put(out, "Interface/InGameShop/ingame_Bt_Reset.OZT", labelled_buttons(25, 25, 3, "R"));
    put(out, "Interface/InGameShop/ingame_banner.OZJ", labelled(153, 63, "KESSA SHOP", {120, 40, 50}));
    put(out, "Interface/InGameShop/ingame_Tab01.OZT", panel(49, 20, {110, 80, 50}));
    put(out, "Interface/InGameShop/IGS_Storage_Page.OZT", panel(80, 30, {40, 34, 40}));
    put(out, "Interface/InGameShop/IGS_Storage_Page_Left.OZT", labelled_buttons(20, 22, 3, "<"));
    put(out, "Interface/InGameShop/IGS_Storage_Page_Right.OZT", labelled_buttons(20, 22, 3, ">"));
    put(out, "Interface/InGameShop/ingame_Box_List_A.OZT", panel(210, 202, {34, 30, 38}));
    put(out, "Interface/InGameShop/ingame_pack_back01.OZT", panel(198, 291, {34, 30, 38}));
    put(out, "Interface/InGameShop/ingame_pack_back03.OZT", panel(215, 346, {34, 30, 38}));
    put(out, "Interface/InGameShop/ingame_Box.OZT", rim(160, 41, 2, 120));
    // The check mark: empty above, ticked below.
    tf::Pic check = filled(14, 29, FIELD);
    for (std::uint32_t i = 3; i < 11; ++i) check.at(i, 15 + i)[0] = check.at(i, 15 + i)[1] = check.at(13 - i, 15 + i)[1] = 240;
    put(out, "Interface/InGameShop/ingame_pack_check.OZT", check);
    put(out, "Interface/kessa_backpack.OZJ", labelled(60, 84, "BAG", {60, 100, 60}));
    put(out, "Interface/kessa_vault.OZJ", labelled(60, 84, "VAULT", {60, 70, 120}));
}

// The sample's own wording of the numbered texts the game menu shows (the game's global
// text file is not ours to copy).
std::vector<test_texts::Record> menu_texts() {
    return {{253, "This place opens at level %d."}, {261, "You cannot ride that mount there."},
            {263, "Only heroes who can fly may go there."},
            {361, "Party"}, {364, "Guild"}, {380, "Leaving the game in %d seconds."}, {385, "Options"},
            {386, "Automatic attack"}, {938, "Commands"}, {1741, "Game menu"}, {1742, "Help"}, {1743, "Move"},
            {3055, "Map"}};
}

// F1's help in the sample's own wording: the first page's title and 19 key lines, the chat
// page's title and 16 lines.
std::vector<test_texts::Record> help_texts() {
    return {{120, "Keys and commands"},
            {121, "Left click : Walk, attack, talk or pick up"},
            {122, "Right click : Cast the selected skill"},
            {123, "1 to 5 : Select a skill"},
            {124, "Space : Pick up an item nearby"},
            {125, "Alt (held) : Names of the items on the ground"},
            {126, "Enter : Chat line"},
            {127, "Esc : Close the window on top, then the game menu"},
            {128, "V or I : Inventory"},
            {129, "C : Character window"},
            {130, "K : Extension bags beside the inventory"},
            {131, "P : Party   G : Guild   F : Friends and letters"},
            {132, "D : Command window"},
            {133, "Tab : World map"},
            {134, "M : Move list"},
            {135, "U : The bar's menu"},
            {136, "S : Your personal store"},
            {137, "L : Mend an item   Shift+L : Mend everything"},
            {138, "Mouse wheel : Zoom the camera"},
            {139, "Print Screen : Screenshot"},
            {140, "Chat keys"},
            {141, "Enter : Open the chat line, Enter again sends"},
            {142, "Esc : Close the chat line"},
            {143, "Tab : Between the name box and the line"},
            {144, "A name in the name box : Whisper to that player"},
            {145, "Arrow up and down : Lines and names sent before"},
            {146, "F2 : Whispers only, or every message"},
            {147, "F3 : Name box off and on"},
            {148, "F4 : More or fewer lines in the chat log"},
            {149, "F5 : The chat log's frame"},
            {150, "Page up and down : Scroll the chat log"},
            {151, "~ before a line : Party chat"},
            {152, "@ before a line : Guild chat"},
            {153, "@@ before a line : Guild union chat"},
            {154, "/kris : An item's help"},
            {155, "/list : Every command"},
            {156, "/bug : Report a problem"}};
}

// The cash shop's numbered texts in the sample's own wording: its titles, the results of
// buying and taking, the refusal off the safe zone.
std::vector<test_texts::Record> shop_texts() {
    return {{890, "Something went wrong. Try again later."}, {2884, "My Zovido Vezivu%s"}, {2887, "Take"},
            {2888, "Storage"}, {2890, "Kessa Shop"}, {2900, "Purchase"}, {2901, "Your purchase waits in the storage."},
            {2902, "Purchase failed"}, {2903, "Not enough Tamber Coin for that."}, {2904, "That product is not sold."},
            {2924, "Storage"}, {2925, "The item is in your bag."}, {2928, "Storage"}, {2951, "Item"}, {2952, "Days"},
            {2962, "That item is not in the storage."}, {2964, "Your bag has no room for it."}, {3028, "Kessa Shop"},
            {3051, "The shop opens only in a safe zone."}, {2896, "Buy"}, {2897, "Do you buy this product?"},
            {2898, "A purchase cannot be undone. The good waits in the storage."}, {2922, "Use"},
            {2923, "Move %s into your bag?##It leaves the storage#and cannot go back."}, {3033, "The storage is empty."},
            {3037, "Product: %s"}, {3038, "Price: %s"}, {3039, "Period: %s"}, {3040, "Count: %s"}, {3049, "Stored item"},
            // The other results a server may answer, so that none shows as a blank notice.
            {2953, "The shop is busy. Try again in a moment."}, {2954, "The purchase did not go through."},
            {2956, "That product is sold out."}, {2957, "That product is no longer on sale."},
            {2958, "Not enough Zovido Vezivu for that."}, {3052, "That product cannot be bought for this wallet."},
            {3053, "The storage is full. Take something out of it first."}, {3054, "That product is sold to one character only."},
            {3264, "The purchase could not be finished now. Close the shop, wait a little and open it again; the storage then shows what you own."},
            {2963, "That item cannot be taken yet."}, {2965, "That item cannot go into your bag here."},
            {2966, "The take did not go through."}, {2967, "The storage is busy. Try again in a moment."},
            {2284, "Take it off the character first."}, {3036, "That item is already in use."},
            {2610, "That item cannot be taken on this server."}};
}

// The game windows' numbered texts in the sample's own wording: the character window's lines,
// the class names, the store's and the vault's texts, the selling question and refusals, the
// refused drops.
std::vector<test_texts::Record> window_texts() {
    return {{20, "Zori Vazara"}, {21, "Dark Knight"}, {22, "Elf"}, {23, "Magic Gladiator"}, {24, "Dark Lord"},
            {25, "Zori Vazara II"}, {26, "Dark Knight II"}, {27, "Elf II"}, {1668, "Dark Knight III"},
            {1669, "Zori Vazara III"}, {1670, "Elf III"}, {1671, "Magic Gladiator III"}, {1672, "Dark Lord III"},
            {64, "Attack speed: %d"}, {166, "Strength"}, {167, "Agility"}, {168, "Energy"}, {169, "Vitality"},
            {1900, "Command"}, {200, "Level: %d"}, {201, "Exp: %u/%u"}, {203, "Damage: %d~%d (rate %d)"},
            {204, "Damage: %d~%d"}, {206, "Defense: %d (rate %d +%d)"}, {207, "Defense: %d (+%d)"},
            {208, "Defense: %d (rate %d)"}, {209, "Defense: %d"}, {211, "Life: %d/%d"}, {213, "Mana: %d/%d"},
            {215, "Wizardry: %d~%d (+%d)"}, {216, "Wizardry: %d~%d"}, {217, "Points: %d"}, {582, "Skill damage: %d%%"},
            {2044, "PvP attack rate: %d"}, {2045, "PvP defense rate: %d"}, {1412, "Fruits added"}, {1903, "taken"},
            {1907, "Fruit success: %d%% / %d%%"}, {461, "%s, season %d"}, {230, "Store"}, {239, "Repair all:"},
            {1620, "Price: %s zen (%s before tax)"}, {63, "Sells for %s"}, {1623, "Tax: %d%%"}, {234, "Vault"},
            {240, "open"}, {241, "locked"}, {266, "Fee:"}, {989, "Set"}, {420, "How much zen goes into the vault?"},
            {421, "How much zen comes out of the vault?"}, {423, "There is not enough zen for that."},
            // The store's selling question and refusals.
            {536, "This item is worth a great deal."}, {537, "Do you really want to sell it?"},
            {538, "A sold item cannot be bought back."}, {668, "That item cannot be sold."},
            {2211, "Take the harmony option off before selling."}, {3148, "You cannot carry that much zen."},
            // The refused drops of a valuable item and of a harmony item.
            {269, "That item is too valuable to drop."}, {2217, "Take the harmony option off before dropping."},
            // Zen picked up or shared ("250 Zen obtained"); the mix box's refused close.
            {224, "Zen"}, {918, "obtained"}, {593, "Take the items out of the mix box first."},
            // The chat line of experience gained.
            {486, "%d experience gained."}};
}

// The game windows' pieces: item cells and their frames, the empty equipment slots, money
// bars, locked extension bags and the window buttons (two frames: normal, pressed).
void item_window_pictures(Sink& out) {
    // A cell is see-through inside, so the wear tints the windows put under it show.
    tf::Pic cell = filled(21, 21, {18, 18, 24}, 150);
    for (std::uint32_t i = 0; i < 21; ++i)
        for (std::uint8_t* px : {cell.at(i, 0), cell.at(0, i), cell.at(i, 20), cell.at(20, i)}) px[0] = px[1] = px[2] = 70, px[3] = 255;
    put(out, "Interface/newui_item_box.OZT", cell);
    // The item table's corner and edge pieces are the party window's (its own section).
    constexpr std::array<std::tuple<const char*, std::uint32_t, std::uint32_t, const char*>, 11> SLOTS{{
        {"weapon(L)", 46, 66, "L"}, {"weapon(R)", 46, 66, "R"}, {"cap", 46, 46, "HELM"}, {"upper", 46, 66, "ARMOR"},
        {"lower", 46, 46, "PANTS"}, {"gloves", 46, 46, "GLOVE"}, {"boots", 46, 46, "BOOTS"}, {"wing", 61, 46, "WINGS"},
        {"fairy", 46, 46, "PET"}, {"necklace", 28, 28, "N"}, {"ring", 28, 28, "R"}}};
    for (auto [name, w, h, label] : SLOTS)
        put(out, fmt::format("Interface/newui_item_{}.OZT", name), labelled(w, h, label, {35, 32, 40}, 200));
    put(out, "Interface/newui_item_money.OZT", panel(170, 26, {50, 42, 30}));
    put(out, "Interface/newui_item_money3.OZT", panel(170, 46, {50, 42, 30}));
    put(out, "Interface/newui_item_add_table.OZT", rim(173, 87, 4, 0));
    put(out, "Interface/newui_item_add_marking_non.OZJ", filled(161, 81, {30, 24, 20}));
    for (int b = 1; b <= 4; ++b)
        put(out, fmt::format("Interface/newui_item_add_marking_no0{}.OZT", b), labelled(25, 28, std::to_string(b), {60, 50, 30}));
    constexpr std::array<std::pair<const char*, const char*>, 9> BUTTONS{{
        {"repair_00", "REP"}, {"Bt_lock", "LOCK"}, {"Bt_lock02", "OPEN"},
        {"expansion_btn", "+"}, {"Bt_openshop", "SHOP"}, {"Bt_closeshop", "SHUT"}, {"chainfo_btn_quest", "Q"},
        {"chainfo_btn_pet", "PET"}, {"chainfo_btn_master", "M"}}};
    for (auto [name, label] : BUTTONS)
        put(out, fmt::format("Interface/newui_{}.OZT", name), labelled_buttons(36, 29, 2, label, BUTTON, label[1] ? 1 : 2));
    // Zen in and out (the vault's deposit and withdrawal, the trade's and the store's offer).
    // Gold reads on the bronze faces; on the light zen faces a dark brown does.
    put(out, "Interface/newui_Bt_money01.OZT", labelled_buttons(36, 29, 2, "IN", ZEN_BUTTON, 1, ZEN_INK));
    put(out, "Interface/newui_Bt_money02.OZT", labelled_buttons(36, 29, 2, "OUT", ZEN_BUTTON, 1, ZEN_INK));
    put(out, "Interface/newui_chainfo_btn_level.OZT", labelled_buttons(16, 15, 2, "+"));
}

// A round mark of `size` pixels in `c` with a dark rim; `ring` leaves its middle clear.
tf::Pic round_mark(std::uint32_t size, Rgb c, bool ring = false) {
    tf::Pic p = filled(size, size, c, 0);
    const float r = float(size) / 2;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
            std::uint8_t* px = p.at(x, y);
            if (d > r || (ring && d < r * 0.45f)) continue;
            const bool rim = d > r - std::max(1.0f, r * 0.2f);
            px[0] = rim ? 30 : c.r, px[1] = rim ? 25 : c.g, px[2] = rim ? 20 : c.b, px[3] = 255;
        }
    return p;
}

// The world map window's pictures: marks for NPCs, gates, party members and the hero, the
// frame's bar and corner, and the close button's normal and hovered faces.
void map_pictures(Sink& out) {
    put(out, "Interface/mini_map_ui_npc.OZT", round_mark(15, {245, 215, 60}));
    put(out, "Interface/mini_map_ui_portal.OZT", round_mark(30, {70, 150, 250}, true));
    put(out, "Interface/mini_map_ui_party.OZT", round_mark(12, {90, 220, 110}));
    tf::Pic hero = round_mark(12, WHITE);
    for (std::uint32_t y = 4; y < 8; ++y)
        for (std::uint32_t x = 4; x < 8; ++x) hero.at(x, y)[0] = 220, hero.at(x, y)[1] = 60, hero.at(x, y)[2] = 50;
    put(out, "Interface/mini_map_ui_cha.OZT", hero);
    tf::Pic line = panel(35, 6, GOLD);
    for (std::uint32_t x = 0; x < 35; ++x) line.at(x, 0)[0] = 120, line.at(x, 0)[1] = 95, line.at(x, 0)[2] = 50;
    put(out, "Interface/mini_map_ui_line.OZJ", line);
    tf::Pic corner = filled(35, 35, GOLD, 0);
    for (std::uint32_t y = 0; y < 35; ++y)
        for (std::uint32_t x = 0; x < 35; ++x)
            if (x < 8 || y < 8) {
                std::uint8_t* px = corner.at(x, y);
                const bool edge = x < 2 || y < 2 || (x >= 6 && y >= 6);
                px[0] = edge ? 120 : GOLD.r, px[1] = edge ? 95 : GOLD.g, px[2] = edge ? 50 : GOLD.b, px[3] = 255;
            }
    put(out, "Interface/mini_map_ui_corner.OZT", corner);
    put(out, "Interface/mini_map_ui_cancel.OZT", labelled_buttons(108, 87, 2, "X", {150, 60, 50}));
    // The sea voyage between Dodiduze and Dideredorev: sky, sea and a sailing ship, twice as wide as high.
    tf::Pic voyage = filled(256, 128, {30, 70, 120});
    for (std::uint32_t y = 0; y < 128; ++y)
        for (std::uint32_t x = 0; x < 256; ++x) {
            std::uint8_t* px = voyage.at(x, y);
            const bool sky = y < 70, hull = y >= 62 && y < 74 && x >= 100 + (y - 62) && x < 156 - (y - 62);
            const bool sail = x >= 118 && x < 138 && y >= 20 && y < 62 && (x - 118) * 42 <= (62 - y) * 20;
            if (sky) px[0] = std::uint8_t(150 - y), px[1] = std::uint8_t(190 - y), px[2] = 235;
            if (sail) px[0] = 240, px[1] = 235, px[2] = 220;
            if (hull) px[0] = 110, px[1] = 70, px[2] = 40;
        }
    put(out, "Interface/Voyage.OZJ", voyage);
}

// The pointer pictures, under the names the client picks them by.
void cursor_pictures(Sink& out) {
    put(out, "Interface/Cursor.ozt", cursor(WHITE));
    put(out, "Interface/CursorPush.ozt", cursor(GOLD));
    put(out, "Interface/CursorAttack.ozt", cursor({230, 60, 50}, "X"));
    put(out, "Interface/CursorGet.ozt", cursor(GOLD, "+"));
    put(out, "Interface/CursorTalk.ozt", cursor_sheet({120, 200, 240}, "T"));
    put(out, "Interface/CursorEye.ozt", cursor_sheet({150, 230, 150}, "O"));
    put(out, "Interface/Cursorid.OZT", cross_hair({230, 60, 50}));
    put(out, "Interface/CursorLeanAgainst.ozt", cursor(WHITE, "L"));
    put(out, "Interface/CursorSitDown.ozt", cursor(WHITE, "S"));
    put(out, "Interface/CursorRepair.OZT", cursor({200, 200, 210}, "R"));
}

}  // namespace

tf::Pic lettered(std::uint32_t w, std::uint32_t h, std::string_view label, Rgb c, std::uint8_t a) { return labelled(w, h, label, c, a); }

void interface(Sink& out) {
    login_pictures(out);
    select_pictures(out);
    hud_pictures(out);
    window_pictures(out);
    item_window_pictures(out);
    map_pictures(out);
    cursor_pictures(out);
    party_pictures(out);
    friends_pictures(out);
    guild_pictures(out);
    trade_pictures(out);
    helper_pictures(out);
    chaos_pictures(out);
    events_pictures(out);
    quest_files(out);
    siege_pictures(out);
    menu_pictures(out);
    shop_pictures(out);
    // The global text table holds the sample's own party, menu and window texts; the client's built-in
    // texts stand for the rest.
    auto texts = party_texts();
    const auto menu = menu_texts();
    texts.insert(texts.end(), menu.begin(), menu.end());
    const auto help = help_texts();
    texts.insert(texts.end(), help.begin(), help.end());
    const auto guild = guild_texts();
    texts.insert(texts.end(), guild.begin(), guild.end());
    const auto windows = window_texts();
    texts.insert(texts.end(), windows.begin(), windows.end());
    const auto friends = friends_texts();
    texts.insert(texts.end(), friends.begin(), friends.end());
    const auto trades = trade_texts();
    texts.insert(texts.end(), trades.begin(), trades.end());
    const auto cards = cards_texts();
    texts.insert(texts.end(), cards.begin(), cards.end());
    const auto mixes = chaos_texts();
    texts.insert(texts.end(), mixes.begin(), mixes.end());
    const auto shop = shop_texts();
    texts.insert(texts.end(), shop.begin(), shop.end());
    const auto matches = events_texts();
    texts.insert(texts.end(), matches.begin(), matches.end());
    const auto tower = tower_texts();
    texts.insert(texts.end(), tower.begin(), tower.end());
    const auto quests = quest_texts();
    texts.insert(texts.end(), quests.begin(), quests.end());
    const auto siege = siege_texts();
    texts.insert(texts.end(), siege.begin(), siege.end());
    const auto fortress = fortress_texts();
    texts.insert(texts.end(), fortress.begin(), fortress.end());
    const auto options = option_texts();
    texts.insert(texts.end(), options.begin(), options.end());
    // The HUD's: the ammunition line, the orb tips, the raven's commands and buff times.
    const test_texts::Record hud[] = {
        {351, "Arrows %d (%d)"}, {352, "Bolts %d (%d)"}, {358, "Life: %d/%d"}, {359, "Mana: %d/%d"},
        {1219, "Guard"},         {1220, "Hunt"},         {1221, "Follow"},     {1222, "Strike"},
        // The pet window's.
        {1217, "Pets"}, {1187, "Revi Raraz"}, {1214, "Dark Raven"}, {1218, "Commands"}, {357, "Exp: %d/%d"},
        {1169, "No Dark Raven is worn."}, {1233, "No %s is worn."},
        // A gate the hero is too young for.
        {350, "Level %d is needed to go through."},
        // The Golden Archer's lines (823 on Dodiduze).
        {823, "Bring me the Rena of the hunt!"}, {904, "My arrows never miss."}, {905, "Who brings me Rena today?"},
        // Lahap's boxes.
        {1800, "Disband"}, {1801, "Combine"}, {1802, "Combine or disband?"}, {1803, "Lahap bundles jewels of one kind."},
        {1804, "Which jewels?"}, {1805, "Only jewels in the bag count."}, {1808, "%d jewels for %d zen"},
        {1814, "Taking a bundle apart costs %d zen."}, {1817, "Not enough jewels for a bundle."},
        // The Rena pane's.
        {700, "Bring me the Rena you find"}, {701, "in the hunting grounds"}, {702, "and have them counted."},
        {243, "Register"}, {245, "Rena carried"}, {246, "Rena registered"}, {703, "Counted Rena stay counted"},
        {704, "until the season ends."},
        {2299, "h"},             {2300, "m"},            {2301, "s"},          {2308, "under a minute"},
        {2533, "Time left: %s"},
        // The skill tooltip's.
        {170, "Wizardry damage: %d~%d"}, {879, "Damage: %d~%d"}, {174, "Range: %d"}, {175, "Mana cost: %d"},
        {360, "AG cost: %d"},            {698, "Command: %d"},
        {171, "Life healed: %d"},        {172, "Defense added: %d"}, {173, "Attack added: %d"},
        // The chat line's button tips.
        {1681, "Normal chat"}, {1682, "Party chat"}, {1683, "Guild chat"}, {1684, "Refuse whispers"},
        {1685, "System messages"}, {750, "Chat log"}, {1686, "Log frame"}, {751, "Frame size"},
        {752, "Frame opacity"},
        // The item help window's title and column heads, the frame of a server's type-2 notice
        // the wings' option lines and a staff's wizardry.
        {160, "Item information"}, {161, "Level"}, {162, "Damage"}, {163, "Bonus"}, {164, "Defense"},
        {165, "Rate"}, {1931, "Needs"}, {483, "Notice: %s"}, {577, "Damage +%d%%"},
        {578, "Absorbs %d%% of damage"}, {579, "Speed up"}, {79, "Wizardry: +%d%%"},
        // What the chat line's filter and whisper switch answer.
        {755, "Only lines with your filter words show."}, {756, "The filter is off."},
        {267, "Whispers are refused."}, {268, "Whispers come through."},
    };
    texts.insert(texts.end(), std::begin(hud), std::end(hud));
    out.put("Data/Local/Eng/text_eng.bmd", test_texts::text_table(texts));
    // A few buffs of the sample's own; the client adds its built-in ones.
    const test_texts::BuffRecord buffs[] = {
        {1, "Battle Focus", 0, "Attack power up"},     {2, "Stone Skin", 0, "Defense up"},
        {8, "Vigor", 0, "Max HP up/For a short while"}, {55, "Poison", 1, "Life drains away"},
        {56, "Chill", 1, "Slower steps"},
    };
    out.put("Data/Local/Eng/BuffEffect_eng.bmd", test_texts::buff_table(buffs));
    out.put("Data/Local/Eng/skill_eng.bmd", skill_book());
}

test_texts::Bytes skill_book() {
    // Record n is skill n: the three the test server's hero knows, cheap enough for his 40
    // mana, an area cast, one he cannot meet, and Heal (which he knows on the hunting ground);
    // the rest stay empty.
    std::vector<test_texts::SkillRecord> records(27);
    records[1] = {.name = "Venom Cloud", .damage = 17, .mana = 10, .range = 6};
    records[3] = {.name = "Storm Bolt", .damage = 30, .mana = 15, .range = 6, .delay = 1000};
    records[8] = {.name = "Whirl", .damage = 25, .mana = 20, .range = 3};
    records[17] = {.name = "Spark Orb", .damage = 8, .mana = 5, .range = 6};
    // Beyond a fresh hero's energy and command, for a script that teaches it: its tooltip's
    // requirements show unmet.
    records[12] = {.name = "Ember Rain", .level = 20, .damage = 40, .mana = 30, .range = 5, .energy = 30, .command = 25};
    records[26] = {.name = "Heal", .mana = 12, .range = 6};
    return test_texts::skill_book(records);
}

}  // namespace sample::internal
