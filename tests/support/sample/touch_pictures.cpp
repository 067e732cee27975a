// The touch HUD's 47 pictures (<name>.png, three times their logical size; the client builds
// them in from the repository's touch_pictures folder) and the round skill sheets (hd/Interface/round_newui_skill.png and its grey twin): faces are dark
// discs with a gold rim inside a 48-pixel margin, glyphs and weapons white strokes, drawn with
// anti-aliased distance shapes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "support/sample/internal.hpp"
#include "vocab/touch_hud/pictures.hpp"

namespace sample::internal {

namespace {

// Colours are not multiplied by alpha here; Canvas::each does the weighting as it blends. Values
// outside 0 to 1 would not fit the bytes it writes.
struct Ink {
    float r, g, b, a;  // 0..1, straight alpha
};
constexpr Ink WHITE{1, 1, 1, 1};

// Signed distance of a point to a shape, picture pixels; negative inside.
using Shape = std::function<float(float, float)>;

// At the centre the value is -r, on the rim 0. For disc(36, 36, 3) the point (36, 41) gives 5 - 3
// = 2, two pixels outside.
Shape disc(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// The radius marks the middle of the band and `half` is half its width: ring(36, 36, 18, 3) covers
// the radii from 15 to 21.
Shape ring(float cx, float cy, float r, float half) {
    return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - half; };
}
// Finds the nearest point of the segment and measures to it, so a stroke has round ends and
// strokes that share an end point join without a notch.
Shape line(float ax, float ay, float bx, float by, float half) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        // t is the place along the segment, held to 0 to 1 so that the stroke stops at its ends.
        // Equal end points would divide by zero; t is then 0 and the stroke is a dot of radius
        // `half`.
        const float t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(x - ax - t * dx, y - ay - t * dy) - half;
    };
}
Shape box(float x0, float y0, float x1, float y1) {
    return [=](float x, float y) {
        // The larger of the two overshoots, which keeps corners square. Beyond a corner it is less
        // than the true distance: 3 across and 4 down gives 4, not 5.
        const float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
        return std::max(dx, dy);
    };
}
// A convex polygon of three points.
Shape tri(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        const auto edge = [&](float px, float py, float qx, float qy) {
            // Two equal corners would make this length zero and the division below fail, so the
            // three points have to differ.
            const float ex = qx - px, ey = qy - py, len = std::hypot(ex, ey);
            return ((x - px) * ey - (y - py) * ex) / len;
        };
        // The sign of the cross product tells which way round the points run, and s turns the edge
        // distances so that inside is negative either way. For (0, 0), (10, 0), (0, 10) it is 1,
        // and the point (2, 3) gets -3, about -3.5 and -2; the largest, -2, is the result.
        const float s = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) > 0 ? 1.0f : -1.0f;
        return std::max({s * edge(ax, ay, bx, by), s * edge(bx, by, cx, cy), s * edge(cx, cy, ax, ay)});
    };
}

// Later paint lies over earlier paint, so the order of the calls is part of a picture. fill and
// glow return the canvas for chaining and differ just in the coverage they hand to each().
class Canvas {
public:
    // Four zero bytes a pixel, so a new canvas is fully transparent. Widening w first makes the
    // product run in std::size_t.
    Canvas(std::uint32_t w, std::uint32_t h) : pic_{w, h, tf::Bytes(std::size_t{w} * h * 4, 0)} {}
    // Paints `ink` over the picture where `shape` covers, edges a pixel soft.
    Canvas& fill(const Shape& shape, Ink ink) {
        // Turns distance into coverage over one pixel across the edge: 1 at -0.5 and deeper, 0.5
        // on the edge, 0 from 0.5 outwards.
        return each([&](float x, float y) { return std::clamp(0.5f - shape(x, y), 0.0f, 1.0f); }, ink);
    }
    // A glow: full at the shape's edge, falling off over `spread` pixels outside it.
    Canvas& glow(const Shape& shape, float spread, Ink ink) {
        // Nothing is painted inside the shape, so a glow does not tint a translucent disc laid
        // there. Outside, the square makes it fade quickly: with a spread of 30, a point 15 pixels
        // out gets 0.25. The spread must be above zero.
        return each([&](float x, float y) {
            const float d = shape(x, y);
            return d <= 0 ? 0.0f : std::pow(std::clamp(1 - d / spread, 0.0f, 1.0f), 2.0f);
        }, ink);
    }
    const tf::Pic& pic() const { return pic_; }

private:
    // Blends the ink over each pixel with the given coverage, 0 to 1, as a plain source-over. It
    // visits the whole picture for every stroke, whatever the stroke's size.
    Canvas& each(const std::function<float(float, float)>& cover, Ink ink) {
        for (std::uint32_t y = 0; y < pic_.h; ++y)
            for (std::uint32_t x = 0; x < pic_.w; ++x) {
                // Shapes are measured at the pixel's centre, hence the half added to both
                // coordinates.
                const float a = cover(float(x) + 0.5f, float(y) + 0.5f) * ink.a;
                // Besides saving work, this keeps `out` above zero, and mix divides by it.
                if (a <= 0) continue;
                std::uint8_t* p = pic_.at(x, y);
                // The alpha already there is read before the bytes change. Half-covering ink over
                // a half-clear pixel gives 0.5 + 0.5 * 0.5 = 0.75.
                const float da = p[3] / 255.0f, out = a + da * (1 - a);
                const auto mix = [&](std::uint8_t dst, float src) {
                    const float d = dst / 255.0f;
                    // Dividing by `out` brings the weighted sum back to straight alpha. White at
                    // 0.5 over black at 0.5 gives 0.5 / 0.75, stored as 170.
                    return std::uint8_t(std::lround((src * a + d * da * (1 - a)) / out * 255));
                };
                p[0] = mix(p[0], ink.r);
                p[1] = mix(p[1], ink.g);
                p[2] = mix(p[2], ink.b);
                p[3] = std::uint8_t(std::lround(out * 255));
            }
        return *this;
    }
    tf::Pic pic_;
};

// The client samples these pictures as stored (no sRGB decoding), so colours meant as sRGB are
// written as their linear values.
float linear(int c) {
    // The standard sRGB curve: 128 becomes about 0.216, stored as 55, and inputs up to 10 fall on
    // its straight part near black.
    const float v = float(c) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
// Alpha is a coverage and not a colour, so it passes through unconverted.
Ink rgb(int r, int g, int b, float a = 1) { return {linear(r), linear(g), linear(b), a}; }
const Ink GOLD = rgb(214, 174, 92), RED_RIM = rgb(220, 70, 58), BRIGHT = rgb(255, 224, 130);

// A pad face for a disc of `d` logical pixels: margin 48 picture pixels on every side.
tf::Pic face(std::string_view name, float d) {
    // Three picture pixels to a logical one. A disc of 50 gives a side of 246, a centre of 123 and
    // a radius of 75, which leaves 123 - 75 = 48 around it.
    const float side = (d + 32) * 3, c = side / 2, r = d * 1.5f;
    Canvas k{std::uint32_t(side), std::uint32_t(side)};
    const bool soft = name.starts_with("face_soft");
    // Painted first so that the face lies over it. It is 4 pixels lower than the disc and 30 wide,
    // so it ends 34 below the rim, inside the margin; a spread above 44 would be cut off.
    k.glow(disc(c, c + 4, r), 30, rgb(0, 0, 0, 0.55f));  // the shadow under the button
    if (name == "face_soft_lit") {
        k.glow(disc(c, c, r), 40, rgb(255, 170, 80, 0.5f));
        k.fill(disc(c, c, r), rgb(112, 72, 38, 0.92f));
    } else {
        k.fill(disc(c, c, r), soft ? rgb(22, 22, 26, 0.8f) : rgb(20, 18, 16, 0.9f));
    }
    // The soft faces, lit or not, have no rim and end here.
    if (soft) return k.pic();
    const bool held = name == "face_50_held", pvp = name.ends_with("_pvp");
    if (held) k.glow(disc(c, c, r), 36, rgb(255, 210, 110, 0.8f));
    // The rim spans r - 7 to r - 1, and r - 9 to r + 1 when held. Being held is tested before
    // "_pvp" when the colour is chosen.
    k.fill(ring(c, c, r - 4, held ? 5.0f : 3.0f), held ? BRIGHT : pvp ? RED_RIM : GOLD);
    return k.pic();
}

// The white line symbols on 72 x 72 (every stroke 3 pixels wide on each side of its line).
tf::Pic glyph(std::string_view n) {
    // The chain below compares the name and draws the first match; a name it does not know gives a
    // fully transparent picture.
    Canvas k(72, 72);
    const float w = 3;
    const auto L = [&](float ax, float ay, float bx, float by) { k.fill(line(ax, ay, bx, by, w), WHITE); };
    const auto O = [&](float cx, float cy, float r) { k.fill(ring(cx, cy, r, w), WHITE); };
    const auto D = [&](float cx, float cy, float r, Ink ink = WHITE) { k.fill(disc(cx, cy, r), ink); };
    if (n == "map") { L(12, 18, 28, 12); L(28, 12, 44, 18); L(44, 18, 60, 12); L(12, 18, 12, 58); L(12, 58, 28, 52);
                      L(28, 52, 44, 58); L(44, 58, 60, 52); L(60, 52, 60, 12); L(28, 12, 28, 52); L(44, 18, 44, 58); }
    else if (n == "chat") { O(36, 32, 20); k.fill(tri(24, 46, 34, 50, 18, 62), WHITE); }
    else if (n == "menu") { L(16, 22, 56, 22); L(16, 36, 56, 36); L(16, 50, 56, 50); }
    else if (n == "pin") { O(36, 28, 13); L(27, 38, 36, 60); L(45, 38, 36, 60); D(36, 28, 5); }
    else if (n == "tag") { L(14, 36, 32, 16); L(32, 16, 58, 16); L(58, 16, 58, 56); L(58, 56, 32, 56); L(32, 56, 14, 36); D(46, 28, 5); }
    else if (n == "hand") { for (int i = 0; i < 4; ++i) L(24 + 8 * i, 14 + (i == 0 || i == 3 ? 6 : 0), 24 + 8 * i, 40);
                            // The loop before this draws four fingers at x 24, 32, 40 and 48, the
                            // outer two starting 6 pixels lower. Strokes 6 wide at steps of 8
                            // leave 2 pixels between them; the thumb and palm follow.
                            L(14, 34, 22, 46); k.fill(box(22, 36, 50, 54), WHITE); L(24, 58, 48, 58); }
    else if (n == "crosshair") { O(36, 36, 18); L(36, 8, 36, 24); L(36, 48, 36, 64); L(8, 36, 24, 36); L(48, 36, 64, 36); D(36, 36, 3); }
    else if (n == "swords") { L(14, 14, 56, 56); L(58, 14, 16, 56); L(46, 56, 58, 44); L(14, 44, 26, 56); }
    else if (n == "plus") { k.fill(line(36, 14, 36, 58, 5), WHITE); k.fill(line(14, 36, 58, 36, 5), WHITE); }
    else if (n == "more") { D(18, 36, 6); D(36, 36, 6); D(54, 36, 6); }
    else if (n == "look") { O(36, 36, 10); L(8, 36, 22, 24); L(22, 24, 50, 24); L(50, 24, 64, 36); L(64, 36, 50, 48);
                            L(50, 48, 22, 48); L(22, 48, 8, 36); D(36, 36, 4); }
    else if (n == "wiki") { L(12, 16, 36, 22); L(36, 22, 60, 16); L(12, 16, 12, 56); L(60, 16, 60, 56); L(12, 56, 36, 62);
                            L(36, 62, 60, 56); L(36, 22, 36, 62); O(48, 34, 5); L(48, 42, 48, 46); }
    else if (n == "chatw") { O(28, 28, 14); O(46, 42, 14); }
    else if (n == "party") { O(36, 24, 8); O(18, 30, 6); O(54, 30, 6); L(24, 56, 48, 56); L(24, 56, 28, 40); L(48, 56, 44, 40);
                             L(8, 54, 14, 42); L(64, 54, 58, 42); }
    else if (n == "trade") { L(12, 26, 54, 26); k.fill(tri(52, 16, 64, 26, 52, 36), WHITE); L(18, 46, 60, 46);
                             k.fill(tri(20, 36, 8, 46, 20, 56), WHITE); }
    else if (n == "quest") { L(18, 10, 54, 10); L(54, 10, 54, 62); L(54, 62, 18, 62); L(18, 62, 18, 10);
                             k.fill(line(36, 20, 36, 42, 4), WHITE); D(36, 52, 4); }
    else if (n == "command") { L(36, 10, 36, 62); L(36, 10, 56, 18); L(56, 18, 36, 28); L(24, 62, 48, 62); }
    else if (n == "guild") { L(14, 14, 58, 14); L(14, 14, 14, 36); L(58, 14, 58, 36); L(14, 36, 36, 62); L(58, 36, 36, 62);
                             L(36, 24, 36, 46); L(26, 35, 46, 35); }
    else if (n == "potion_red" || n == "potion_blue") {
        const Ink liquid = n == "potion_red" ? rgb(220, 40, 40) : rgb(50, 90, 230);
        // The liquid goes first and the glass over it. Its radius of 16 reaches under the outline,
        // which covers 14 to 20, so no gap shows between the two.
        k.fill(disc(36, 44, 16), liquid).fill(box(31, 18, 41, 30), liquid);
        O(36, 44, 17); L(30, 12, 30, 28); L(42, 12, 42, 28); L(28, 10, 44, 10);
    }
    else if (n == "up") { k.fill(line(16, 46, 36, 26, 5), WHITE); k.fill(line(36, 26, 56, 46, 5), WHITE); }
    else if (n == "down") { k.fill(line(16, 26, 36, 46, 5), WHITE); k.fill(line(36, 46, 56, 26, 5), WHITE); }
    return k.pic();
}

// White brush-stroke weapons on 144 x 144.
tf::Pic weapon(std::string_view n) {
    // Works like glyph(), a blank picture for an unknown name included, but here each stroke gives
    // its own half width.
    Canvas k(144, 144);
    const auto L = [&](float ax, float ay, float bx, float by, float half) { k.fill(line(ax, ay, bx, by, half), WHITE); };
    if (n == "sword") { L(40, 104, 104, 40, 8); k.fill(tri(96, 30, 116, 28, 114, 48), WHITE); L(28, 84, 60, 116, 6); L(28, 116, 40, 104, 7); }
    else if (n == "axe") { L(40, 120, 96, 34, 6); k.fill(tri(80, 20, 124, 44, 96, 70), WHITE); }
    else if (n == "mace") { L(36, 120, 84, 56, 6); k.fill(disc(92, 46, 20), WHITE);
                            // Six spikes a sixth of a turn apart (1.047 radians). They start at
                            // the centre of the head, whose radius is 20, and so stand out 10
                            // pixels plus their round ends.
                            for (int i = 0; i < 6; ++i) { const float a = float(i) * 1.047f; L(92, 46, 92 + 30 * std::cos(a), 46 + 30 * std::sin(a), 5); } }
    else if (n == "spear") { L(24, 124, 104, 36, 5); k.fill(tri(96, 28, 124, 18, 112, 48), WHITE); }
    else if (n == "scythe") { L(44, 126, 88, 20, 5); for (int i = 0; i < 10; ++i) { const float t = float(i) / 9;
                              // The blade is ten short strokes along a curve from the shaft's top
                              // at (88, 20), thinning from a half width of 9 to 2. Each one
                              // reaches 0.11 ahead, close to the step of 1/9, so they read as one.
                              L(88 - 40 * t, 20 + 8 * t * t * 4, 88 - 40 * (t + 0.11f), 20 + 8 * (t + 0.11f) * (t + 0.11f) * 4, 7 * (1 - t) + 2); } }
    else if (n == "staff") { L(40, 126, 92, 34, 6); k.fill(ring(98, 28, 14, 5), WHITE); k.fill(disc(98, 28, 6), WHITE); }
    else if (n == "scepter") { L(40, 124, 88, 50, 6); k.fill(tri(80, 44, 100, 20, 108, 58), WHITE); L(70, 66, 100, 80, 5); }
    else if (n == "bow" || n == "crossbow") {
        for (int i = 0; i < 16; ++i) {
            // An arc of radius 56 round (50, 72), from -1.2 to 1.2 radians in 16 straight pieces;
            // a piece starts where the last one ended.
            const float a0 = -1.2f + 2.4f * float(i) / 16, a1 = -1.2f + 2.4f * float(i + 1) / 16;
            L(50 + 56 * std::cos(a0), 72 + 56 * std::sin(a0), 50 + 56 * std::cos(a1), 72 + 56 * std::sin(a1), 6);
        }
        // The string joins the arc's two ends, near (70, 20) and (70, 124), so its angles must
        // match the loop's limits.
        L(50 + 56 * std::cos(-1.2f), 72 + 56 * std::sin(-1.2f), 50 + 56 * std::cos(1.2f), 72 + 56 * std::sin(1.2f), 2.5f);
        if (n == "crossbow") L(20, 72, 126, 72, 7);
        else L(40, 72, 120, 72, 3);
    }
    return k.pic();
}

tf::Pic tab(bool up) {
    Canvas k(192, 42);
    k.fill(box(3, 3, 189, 39), rgb(22, 20, 18, 0.92f));
    // Four opaque strips, 3 pixels thick, laid over the plate's edge. Opaque paint lets them
    // overlap at the corners without a visible patch.
    for (const auto& edge : {box(2, 2, 190, 5), box(2, 37, 190, 40), box(2, 2, 5, 40), box(187, 2, 190, 40)}) k.fill(edge, GOLD);
    // y grows downwards, so the smaller value is the higher one: for `up` the arms start at 28 and
    // meet at 14.
    const float y0 = up ? 28 : 14, y1 = up ? 14 : 28;
    k.fill(line(80, y0, 96, y1, 3.5f), GOLD).fill(line(96, y1, 112, y0, 3.5f), GOLD);
    return k.pic();
}

tf::Pic aim(std::string_view n, std::uint32_t side) {
    Canvas k(side, side);
    const float c = float(side) / 2;
    // The radii are fixed and do not follow `side`, so the picture has to be large enough: the
    // wheel alone needs 360 pixels.
    if (n == "aim_wheel") k.fill(disc(c, c, 180), rgb(255, 255, 255, 0.18f)).fill(ring(c, c, 176, 3), rgb(255, 255, 255, 0.6f));
    else if (n == "aim_halo") k.fill(ring(c, c, 64, 2.5f), WHITE);
    else if (n == "aim_dead") k.fill(disc(c, c, 66), rgb(140, 140, 140, 0.7f)).fill(ring(c, c, 64, 2), rgb(230, 230, 230));
    else {  // the knob: a ring with four arrow ticks
        // Any other name ends up here. The ring covers the radii 32 to 40 and the ticks begin at
        // 44, which leaves a small gap.
        k.fill(ring(c, c, 36, 4), WHITE).fill(disc(c, c, 30), rgb(255, 255, 255, 0.35f));
        for (int i = 0; i < 4; ++i) {
            const float a = float(i) * 1.5708f, ca = std::cos(a), sa = std::sin(a);
            // (ca, sa) points outwards and (-sa, ca) sideways. For i = 0 the base is at x c + 44,
            // 7 to either side of the middle, and the tip at c + 54.
            k.fill(tri(c + 44 * ca - 7 * sa, c + 44 * sa + 7 * ca, c + 44 * ca + 7 * sa, c + 44 * sa - 7 * ca,
                       c + 54 * ca, c + 54 * sa), WHITE);
        }
    }
    return k.pic();
}

// One round picture per skill in 160 x 160 cells, eight across, in the hues of the skill sheets.
tf::Pic round_sheet(bool grey) {
    constexpr Rgb HUES[] = {{150, 50, 50}, {40, 110, 170}, {60, 140, 70}, {170, 140, 50}, {120, 70, 160}};
    Canvas k(8 * 160, 7 * 160);
    for (std::uint32_t n = 0; n < 56; ++n) {
        const Rgb h = grey ? Rgb{80, 80, 80} : HUES[n % 5];
        // The cell's centre, found from column and row: n = 13 is column 5 of row 1, so (880,
        // 240).
        const float cx = float(n % 8) * 160 + 80, cy = float(n / 8) * 160 + 80;
        // The rim ends at radius 76, 4 short of the cell's edge, so neighbours do not bleed into
        // one another.
        k.fill(disc(cx, cy, 74), rgb(h.r, h.g, h.b)).fill(ring(cx, cy, 72, 4), rgb(240, 230, 200));
        // Draws column + 1 dots, so n = 13 has six, from x 838 to 898. Eight dots run from -42 to
        // 42 round the centre and still fit the disc.
        for (std::uint32_t dot = 0; dot <= n % 8; ++dot)  // a count of dots tells the cells apart
            k.fill(disc(cx - 42 + float(dot) * 12, cy, 4), WHITE);
    }
    return k.pic();
}

}  // namespace

// The PICTURES table decides what is made: its group picks the painter and its name the drawing.
// Weapons, glyphs and tabs have fixed canvas sizes and do not read the table's width.
void touch_pictures(Sink& out) {
    for (const touch_hud::Picture& p : touch_hud::PICTURES) {
        tf::Pic pic;
        switch (p.group) {
            case touch_hud::Group::Weapon: pic = weapon(p.name); break;
            case touch_hud::Group::Glyph: pic = glyph(p.name); break;
            // Undoes the sum in face(): a width of 246 gives 246 / 3 - 32 = 50, the disc's logical
            // size.
            case touch_hud::Group::Face: pic = face(p.name, float(p.width) / 3 - 32); break;
            case touch_hud::Group::Tab: pic = tab(p.name == "tab_up"); break;
            case touch_hud::Group::Aim: pic = aim(p.name, p.width); break;
        }
        out.put(std::string(p.name) + ".png", tf::png(pic));
    }
}

// Both sheets share one layout, so a skill's cell is at the same place in either; the grey one
// differs in the discs' colour alone.
void round_sheets(Sink& out) {
    out.put("hd/Interface/round_newui_skill.png", tf::png(round_sheet(false)));
    out.put("hd/Interface/round_newui_non_skill.png", tf::png(round_sheet(true)));
}

}  // namespace sample::internal
