// TextPipeline over FreeType: faces parsed from the font assets' bytes (re-parsed when a font is
// replaced), unhinted advances cached per face, size and character, greedy line breaking, and
// glyph pictures packed on shelves into 512 x 512 atlas images (white, coverage in alpha).
#include "engine/ui/text.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace engine::ui {

namespace {

constexpr uint32_t ATLAS_SIZE = 512;

struct Face {
    uint64_t version = 0;
    std::vector<uint8_t> bytes;  // FreeType reads from these while the face lives
    FT_Face face = nullptr;
    bool ok = false;
};

struct AdvanceKey {
    uint32_t face;
    int32_t size26;
    char32_t cp;
    bool operator==(const AdvanceKey&) const = default;
};
struct AdvanceKeyHash {
    size_t operator()(const AdvanceKey& k) const {
        return std::hash<uint64_t>{}((uint64_t(k.face) << 53) ^ (uint64_t(uint32_t(k.size26)) << 21) ^ k.cp);
    }
};
struct Advance {
    uint32_t glyph = 0;
    float advance = 0;
};

struct Metrics {
    float ascent = 0, descent = 0;  // descent is positive below the baseline
};

struct RasterKey {
    uint32_t face;
    int32_t size26;  // physical size in 26.6
    uint32_t glyph;
    bool operator==(const RasterKey&) const = default;
};
struct RasterKeyHash {
    size_t operator()(const RasterKey& k) const {
        return std::hash<uint64_t>{}((uint64_t(k.face) << 56) ^ (uint64_t(uint32_t(k.size26)) << 24) ^ k.glyph);
    }
};
struct Raster {
    uint32_t atlas = 0;
    glm::ivec2 at{0}, size{0};  // in the atlas, physical pixels
    glm::ivec2 bearing{0};      // left, top
};

struct Atlas {
    asset::Handle<render::Image> handle;
    std::vector<uint8_t> rgba;
    uint32_t shelf_y = 0, shelf_h = 0, cursor_x = 0;
    bool dirty = false;
};

// Sizes outside 1..2048 px (or NaN) are brought into range rather than handed to FreeType.
int32_t size26(float px) {
    if (!(px >= 1.0f)) px = 1.0f;
    if (px > 2048.0f) px = 2048.0f;
    return int32_t(std::lround(px * 64.0f));
}

}  // namespace

namespace {

struct Char {
    char32_t cp;
    uint32_t section;
    uint32_t face;
    uint32_t glyph;
    float advance;
    bool space;
};

struct Line {
    size_t begin = 0, end = 0;  // chars, the break char excluded
    float width = 0;            // without trailing blanks
    bool wrapped = false;       // ended by wrapping, not by "\n" or the end of the text
};

}  // namespace

struct TextPipeline::Impl {
    FT_Library lib = nullptr;
    std::unordered_map<uint64_t, uint32_t> face_of_handle;  // font handle id -> face slot
    std::vector<Face> faces;
    std::unordered_map<AdvanceKey, Advance, AdvanceKeyHash> advances;
    std::unordered_map<uint64_t, Metrics> metrics;  // (face << 32 | size26)
    std::unordered_map<RasterKey, Raster, RasterKeyHash> rasters;
    std::vector<Atlas> atlases;
    std::unordered_set<uint64_t> warned;
    uint32_t sized_face = UINT32_MAX;
    int32_t sized_at = 0;
    // A layout's lists, kept for their room: shaping a new text allocates nothing once they
    // have grown to the longest text.
    std::vector<std::optional<uint32_t>> face;
    std::vector<Char> chars;
    std::vector<Line> lines;
    TextLayoutInfo measured;

    Impl() {
        if (FT_Init_FreeType(&lib) != 0) {
            log::error("ui: FreeType does not start; text will not show");
            lib = nullptr;
        }
    }
    ~Impl() {
        for (Face& f : faces)
            if (f.face) FT_Done_Face(f.face);
        if (lib) FT_Done_FreeType(lib);
    }

    // Face slot of a font handle, parsed anew when the asset changed; none when unusable.
    std::optional<uint32_t> face_of(const asset::Assets<asset::Font>& fonts, asset::Handle<asset::Font> h) {
        if (!lib) return std::nullopt;
        const asset::Font* font = fonts.try_get(h);
        if (!font || font->bytes.empty()) return std::nullopt;
        uint64_t version = fonts.version(h);
        auto it = face_of_handle.find(h.id());
        if (it != face_of_handle.end() && faces[it->second].version == version)
            return faces[it->second].ok ? std::optional(it->second) : std::nullopt;
        uint32_t slot;
        if (it != face_of_handle.end()) {
            slot = it->second;
        } else {
            slot = uint32_t(faces.size());
            faces.emplace_back();
            face_of_handle.emplace(h.id(), slot);
        }
        // A replaced font keeps its slot: forget what was cached for the old face.
        Face& f = faces[slot];
        if (f.face) {
            FT_Done_Face(f.face);
            f.face = nullptr;
            std::erase_if(advances, [slot](const auto& kv) { return kv.first.face == slot; });
            std::erase_if(metrics, [slot](const auto& kv) { return uint32_t(kv.first >> 32) == slot; });
            std::erase_if(rasters, [slot](const auto& kv) { return kv.first.face == slot; });
            sized_face = UINT32_MAX;
        }
        f.version = version;
        f.bytes = font->bytes;
        f.ok = FT_New_Memory_Face(lib, f.bytes.data(), FT_Long(f.bytes.size()), 0, &f.face) == 0;
        if (!f.ok) {
            f.face = nullptr;
            log::warn("ui: font {:?} cannot be read", font->name);
            return std::nullopt;
        }
        return slot;
    }

    // The face for a section: its own font, else the default font.
    std::optional<uint32_t> usable(const asset::Assets<asset::Font>& fonts, asset::Handle<asset::Font> h) {
        if (auto f = face_of(fonts, h)) return f;
        if (!h.is_default()) {
            if (warned.insert(h.id()).second) log::warn("ui: a text's font is missing, drawn in the default font");
            if (auto f = face_of(fonts, {})) return f;
        }
        if (warned.insert(~0ull).second) log::warn("ui: no default font: text does not show");
        return std::nullopt;
    }

    void set_size(uint32_t face, int32_t s26) {
        if (sized_face == face && sized_at == s26) return;
        FT_Set_Char_Size(faces[face].face, 0, s26, 72, 72);
        sized_face = face;
        sized_at = s26;
    }

    Advance advance(uint32_t face, float px, char32_t cp) {
        AdvanceKey k{face, size26(px), cp};
        auto it = advances.find(k);
        if (it != advances.end()) return it->second;
        set_size(face, k.size26);
        FT_Face f = faces[face].face;
        Advance a;
        a.glyph = FT_Get_Char_Index(f, FT_ULong(cp));
        if (FT_Load_Glyph(f, a.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
            a.advance = float(f->glyph->advance.x) / 64.0f;
        advances.emplace(k, a);
        return a;
    }

    Metrics metric(uint32_t face, float px) {
        int32_t s = size26(px);
        uint64_t k = (uint64_t(face) << 32) | uint32_t(s);
        auto it = metrics.find(k);
        if (it != metrics.end()) return it->second;
        set_size(face, s);
        FT_Face f = faces[face].face;
        // Scaled from the design units so hinting of the size does not round them.
        float scale = float(s) / 64.0f / float(f->units_per_EM);
        Metrics m{float(f->ascender) * scale, float(-f->descender) * scale};
        metrics.emplace(k, m);
        return m;
    }

    std::optional<Raster> raster(uint32_t face, int32_t s26, uint32_t glyph, asset::Assets<render::Image>& images) {
        RasterKey k{face, s26, glyph};
        auto it = rasters.find(k);
        if (it != rasters.end()) return it->second;
        set_size(face, s26);
        FT_Face f = faces[face].face;
        if (FT_Load_Glyph(f, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return std::nullopt;
        const FT_Bitmap& bm = f->glyph->bitmap;
        Raster r;
        r.size = {int(bm.width), int(bm.rows)};
        r.bearing = {f->glyph->bitmap_left, f->glyph->bitmap_top};
        if (r.size.x > 0 && r.size.y > 0) {
            if (r.size.x + 2 > int(ATLAS_SIZE) || r.size.y + 2 > int(ATLAS_SIZE)) return std::nullopt;
            auto spot = pack(glm::uvec2(r.size) + glm::uvec2(2), images);
            r.atlas = spot.first;
            r.at = glm::ivec2(spot.second) + glm::ivec2(1);
            Atlas& a = atlases[r.atlas];
            for (int y = 0; y < r.size.y; ++y)
                for (int x = 0; x < r.size.x; ++x) {
                    uint8_t v;
                    if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                        v = (bm.buffer[y * bm.pitch + x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
                    else
                        v = bm.buffer[y * bm.pitch + x];
                    a.rgba[(size_t(r.at.y + y) * ATLAS_SIZE + size_t(r.at.x + x)) * 4 + 3] = v;
                }
            a.dirty = true;
        }
        rasters.emplace(k, r);
        return r;
    }

    // A free spot of `size` on a shelf of some atlas (a new atlas when all are full).
    std::pair<uint32_t, glm::uvec2> pack(glm::uvec2 size, asset::Assets<render::Image>& images) {
        for (uint32_t i = 0; i < atlases.size(); ++i) {
            Atlas& a = atlases[i];
            if (a.cursor_x + size.x > ATLAS_SIZE) {
                a.shelf_y += a.shelf_h;
                a.shelf_h = 0;
                a.cursor_x = 0;
            }
            if (a.shelf_y + size.y > ATLAS_SIZE) continue;
            // A tall glyph on a low shelf starts a new shelf when there is room.
            if (size.y > a.shelf_h && a.cursor_x > 0 && a.shelf_y + a.shelf_h + size.y <= ATLAS_SIZE) {
                a.shelf_y += a.shelf_h;
                a.shelf_h = 0;
                a.cursor_x = 0;
            }
            glm::uvec2 at{a.cursor_x, a.shelf_y};
            a.cursor_x += size.x;
            a.shelf_h = std::max(a.shelf_h, size.y);
            return {i, at};
        }
        Atlas a;
        a.rgba.assign(size_t(ATLAS_SIZE) * ATLAS_SIZE * 4, 0);
        for (size_t p = 0; p < a.rgba.size(); p += 4) a.rgba[p] = a.rgba[p + 1] = a.rgba[p + 2] = 255;
        render::Image im;
        im.width = im.height = ATLAS_SIZE;
        im.rgba = a.rgba;
        im.sampler = render::Sampler::linear_clamp();
        a.handle = images.add(std::move(im));
        a.cursor_x = size.x;
        a.shelf_h = size.y;
        atlases.push_back(std::move(a));
        return {uint32_t(atlases.size() - 1), {0, 0}};
    }

    void flush(asset::Assets<render::Image>& images) {
        for (Atlas& a : atlases) {
            if (!a.dirty) continue;
            a.dirty = false;
            if (render::Image* im = images.try_get_mut(a.handle)) im->rgba = a.rgba;
        }
    }
};

TextPipeline::TextPipeline() : impl_(std::make_unique<Impl>()) {}
TextPipeline::~TextPipeline() = default;
TextPipeline::TextPipeline(TextPipeline&&) noexcept = default;
TextPipeline& TextPipeline::operator=(TextPipeline&&) noexcept = default;

namespace {


// The characters of the sections with their faces and advances. face[s] gets the face of
// section s; a section without a usable face adds nothing.
void shape(TextPipeline::Impl& m, const asset::Assets<asset::Font>& fonts, std::span<const TextSection> sections,
           std::vector<std::optional<uint32_t>>& face, std::vector<Char>& chars) {
    chars.clear();
    for (size_t s = 0; s < sections.size(); ++s) {
        face[s] = m.usable(fonts, sections[s].font);
        if (!face[s]) continue;
        const std::string_view text = sections[s].text;
        for (size_t at = 0; at < text.size();) {
            const char32_t cp = ::text::next_char(text, at);
            bool nl = cp == U'\n';
            Advance a = nl ? Advance{} : m.advance(*face[s], sections[s].font_size, cp);
            chars.push_back({cp, uint32_t(s), *face[s], a.glyph, a.advance, nl || ::text::is_whitespace(cp)});
        }
    }
}

// Greedy line breaking; a word is its letters and the blanks after them.
void break_lines(std::span<const Char> chars, LineBreak mode, std::optional<float> wrap_width, std::vector<Line>& lines) {
    const bool wrap = wrap_width && mode != LineBreak::NoWrap;
    const float limit = wrap ? *wrap_width + 0.01f : 0;
    lines.clear();
    Line cur;
    float pen = 0;  // width of the current line including trailing blanks
    size_t i = 0;
    auto finish = [&](size_t end) {
        cur.end = end;
        cur.width = 0;
        float w = 0;
        for (size_t k = cur.begin; k < end; ++k) {
            w += chars[k].advance;
            if (!chars[k].space) cur.width = w;
        }
        lines.push_back(cur);
        cur = Line{end, end, 0};
        pen = 0;
    };
    while (i < chars.size()) {
        if (chars[i].cp == U'\n') {
            finish(i);
            cur.begin = cur.end = ++i;
            continue;
        }
        size_t j = i;
        float ink = 0, full = 0;
        if (mode == LineBreak::AnyCharacter) {
            full = chars[j].advance;
            ink = chars[j].space ? 0 : full;
            ++j;
        } else {
            while (j < chars.size() && !chars[j].space) full += chars[j++].advance;
            ink = full;
            while (j < chars.size() && chars[j].space && chars[j].cp != U'\n') full += chars[j++].advance;
        }
        if (wrap && i > cur.begin && pen + ink > limit) {
            cur.wrapped = true;
            finish(i);
        }
        pen += full;
        i = j;
    }
    finish(chars.size());
}

struct LineBox {
    float height = 0;
    float lead = 0;    // from the line's top to the top of the tallest run
    float ascent = 0;  // from there to the baseline
};

// The tallest run of the line sets its height and baseline; an empty line takes the run it
// stands in.
LineBox line_box(TextPipeline::Impl& m, std::span<const Char> chars, const Line& l,
                 std::span<const TextSection> sections, std::span<const std::optional<uint32_t>> face) {
    uint32_t sec = l.begin < chars.size() ? chars[std::min(l.begin, chars.size() - 1)].section : 0;
    // The empty line after a final "\n" stands in section 0, unless that one has no face.
    if (!face[sec]) sec = chars.back().section;
    float lh = 0, asc = 0, desc = 0;
    auto take = [&](uint32_t s) {
        const TextSection& ts = sections[s];
        Metrics mt = m.metric(*face[s], ts.font_size);
        lh = std::max(lh, ts.line_height.of(ts.font_size));
        asc = std::max(asc, mt.ascent);
        desc = std::max(desc, mt.descent);
    };
    if (l.begin == l.end) take(sec);
    for (size_t k = l.begin; k < l.end; ++k) take(chars[k].section);
    return {lh, (lh - (asc + desc)) / 2, asc};
}

// Puts the glyphs of one line on `baseline`, aligned in a box `box` wide.
void place_line(std::span<const Char> chars, const Line& l, std::span<const TextSection> sections, Justify justify,
                float box, float baseline, std::vector<PositionedGlyph>& out) {
    float x = 0;
    switch (justify) {
        case Justify::Center: x = (box - l.width) / 2; break;
        case Justify::Right:
        case Justify::End: x = box - l.width; break;
        default: break;
    }
    // Justified: wrapped lines share the free space out among their inner blanks.
    float stretch = 0;
    size_t last_ink = l.begin;
    for (size_t k = l.begin; k < l.end; ++k)
        if (!chars[k].space) last_ink = k;
    if (justify == Justify::Justified && l.wrapped && box > l.width) {
        size_t blanks = 0;
        for (size_t k = l.begin; k < last_ink; ++k) blanks += chars[k].space;
        if (blanks > 0) stretch = (box - l.width) / float(blanks);
    }
    for (size_t k = l.begin; k < l.end; ++k) {
        const Char& c = chars[k];
        if (!c.space) {
            PositionedGlyph g;
            g.span = sections[c.section].span;
            g.face = c.face;
            g.glyph = c.glyph;
            g.font_size = sections[c.section].font_size;
            g.pen_x = x;
            g.baseline = baseline;
            g.position = {x, baseline};
            out.push_back(g);
        }
        x += c.advance;
        if (c.space && k < last_ink) x += stretch;
    }
}

}  // namespace

TextLayoutInfo TextPipeline::layout(const asset::Assets<asset::Font>& fonts, std::span<const TextSection> sections,
                                    TextLayout how, std::optional<float> wrap_width, std::optional<float> align_width) {
    TextLayoutInfo info;
    layout_into(info, fonts, sections, how, wrap_width, align_width);
    return info;
}

void TextPipeline::layout_into(TextLayoutInfo& info, const asset::Assets<asset::Font>& fonts,
                               std::span<const TextSection> sections, TextLayout how, std::optional<float> wrap_width,
                               std::optional<float> align_width) {
    Impl& m = *impl_;
    info.size = glm::vec2(0);
    info.lines = 0;
    info.glyphs.clear();
    info.scale_factor = 0;
    std::vector<std::optional<uint32_t>>& face = m.face;
    face.assign(sections.size(), std::nullopt);
    std::vector<Char>& chars = m.chars;
    shape(m, fonts, sections, face, chars);
    if (chars.empty()) return;
    std::vector<Line>& lines = m.lines;
    break_lines(chars, how.linebreak, wrap_width, lines);

    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    const float box = align_width ? *align_width : widest;
    float y = 0;
    for (const Line& l : lines) {
        LineBox lb = line_box(m, chars, l, sections, face);
        place_line(chars, l, sections, how.justify, box, y + lb.lead + lb.ascent, info.glyphs);
        y += lb.height;
    }
    info.size = {widest, y};
    info.lines = uint32_t(lines.size());
}

glm::vec2 TextPipeline::size_of(const asset::Assets<asset::Font>& fonts, std::span<const TextSection> sections,
                                TextLayout how, std::optional<float> wrap_width, std::optional<float> align_width) {
    layout_into(impl_->measured, fonts, sections, how, wrap_width, align_width);
    return impl_->measured.size;
}

float TextPipeline::measure(const asset::Assets<asset::Font>& fonts, std::string_view text,
                            asset::Handle<asset::Font> font, float font_size) {
    TextSection s{text, font, font_size, {}, 0};
    TextLayoutInfo& info = impl_->measured;
    layout_into(info, fonts, std::span(&s, 1), {Justify::Left, LineBreak::NoWrap}, std::nullopt);
    return info.size.x;
}

void TextPipeline::rasterize(TextLayoutInfo& info, asset::Assets<render::Image>& images, float scale_factor) {
    Impl& m = *impl_;
    const float sf = scale_factor > 0 ? scale_factor : 1.0f;
    for (PositionedGlyph& g : info.glyphs) {
        g.size = {0, 0};
        if (g.face >= m.faces.size() || !m.faces[g.face].ok) continue;
        auto r = m.raster(g.face, size26(g.font_size * sf), g.glyph, images);
        if (!r || r->size.x == 0) continue;
        const Atlas& a = m.atlases[r->atlas];
        // Snap the picture to whole physical pixels so glyphs stay crisp.
        float px = std::round(g.pen_x * sf) + float(r->bearing.x);
        float py = std::round(g.baseline * sf) - float(r->bearing.y);
        g.position = glm::vec2(px, py) / sf;
        g.size = glm::vec2(r->size) / sf;
        g.atlas = a.handle;
        g.uv = glm::vec4(glm::vec2(r->at), glm::vec2(r->at + r->size)) / float(ATLAS_SIZE);
    }
    info.scale_factor = sf;
    m.flush(images);
}

}  // namespace engine::ui
