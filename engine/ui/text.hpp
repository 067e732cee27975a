// Text: the components of a text node (Text with TextSpan children, TextFont, TextColor,
// TextLayout, TextShadow), the laid-out result TextLayoutInfo, and TextPipeline, the resource
// that shapes text with FreeType (advances, line breaking, alignment) and rasterises glyphs
// into atlas images. FreeType stays inside text.cpp.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset/assets.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"

namespace engine::ui {

struct LineHeight {
    enum class Kind : uint8_t { RelativeToFont, Px };
    Kind kind = Kind::RelativeToFont;
    float value = 1.2f;
    static constexpr LineHeight relative(float f) { return {Kind::RelativeToFont, f}; }
    static constexpr LineHeight px(float v) { return {Kind::Px, v}; }
    float of(float font_size) const { return kind == Kind::Px ? value : value * font_size; }
    friend constexpr bool operator==(const LineHeight&, const LineHeight&) = default;
};

// Component on a text node or span. Handle<Font>{} is the default font (replaceable).
struct TextFont {
    asset::Handle<asset::Font> font;
    float font_size = 20;  // logical pixels
    LineHeight line_height{};
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

struct TextColor {
    render::Color color = render::WHITE;
    friend bool operator==(const TextColor&, const TextColor&) = default;
};

// Justified spreads wrapped lines over the box (the last line stays flush left); Start and End
// follow the left-to-right direction.
enum class Justify : uint8_t { Left, Center, Right, Justified, Start, End };
enum class LineBreak : uint8_t { WordBoundary, AnyCharacter, NoWrap };

struct TextLayout {
    Justify justify = Justify::Left;
    LineBreak linebreak = LineBreak::WordBoundary;
    friend constexpr bool operator==(const TextLayout&, const TextLayout&) = default;
};

// Component: the text of a node. Child entities with TextSpan add runs with their own font,
// size and colour, in child order.
struct Text {
    std::string text;
    friend bool operator==(const Text&, const Text&) = default;
};
struct TextSpan {
    std::string text;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Component: the text drawn once more under itself, offset and in another colour.
struct TextShadow {
    glm::vec2 offset{4, 4};  // logical pixels, right and down
    render::Color color = render::Color::linear(0, 0, 0, 0.75f);
    friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

struct PositionedGlyph {
    glm::vec2 position{0};  // top left of the glyph's picture in the content box (the pen on the
                            // baseline until rasterised)
    glm::vec2 size{0};      // logical pixels; zero for blanks
    asset::Handle<render::Image> atlas;
    glm::vec4 uv{0};        // u0, v0, u1, v1 in the atlas
    uint32_t span = 0;      // 0: the node's own text, n: the n-th span child
    // Shaping data for the rasteriser.
    uint32_t face = 0, glyph = 0;
    float font_size = 0, pen_x = 0, baseline = 0;
    friend bool operator==(const PositionedGlyph&, const PositionedGlyph&) = default;
};

// Computed component: the laid-out text of a node, its size readable by game code.
struct TextLayoutInfo {
    glm::vec2 size{0};  // logical pixels
    uint32_t lines = 0;
    std::vector<PositionedGlyph> glyphs;
    float scale_factor = 0;  // of the rasterised glyphs; 0 until drawn
    friend bool operator==(const TextLayoutInfo&, const TextLayoutInfo&) = default;
};

// One run of text with its look.
struct TextSection {
    std::string_view text;
    asset::Handle<asset::Font> font;
    float font_size = 20;
    LineHeight line_height;
    uint32_t span = 0;
};

// Resource: FreeType faces by font handle, glyph advances and the glyph atlases.
class TextPipeline {
public:
    TextPipeline();
    ~TextPipeline();
    TextPipeline(TextPipeline&&) noexcept;
    TextPipeline& operator=(TextPipeline&&) noexcept;

    // Shapes the sections: breaks lines at `wrap_width` (none: only at "\n") and aligns them in
    // a box `align_width` wide (none: the widest line). A font that is missing or unreadable
    // falls back to the default font; with no usable font the text measures empty.
    TextLayoutInfo layout(const asset::Assets<asset::Font>& fonts, std::span<const TextSection> sections,
                          TextLayout how, std::optional<float> wrap_width, std::optional<float> align_width = {});
    // The same into `info`, whose glyph list keeps its room.
    void layout_into(TextLayoutInfo& info, const asset::Assets<asset::Font>& fonts, std::span<const TextSection> sections,
                     TextLayout how, std::optional<float> wrap_width, std::optional<float> align_width = {});

    // The size layout() would give, shaped in the pipeline's own lists.
    glm::vec2 size_of(const asset::Assets<asset::Font>& fonts, std::span<const TextSection> sections, TextLayout how,
                      std::optional<float> wrap_width, std::optional<float> align_width = {});

    // Width in logical pixels of `text` on one line.
    float measure(const asset::Assets<asset::Font>& fonts, std::string_view text, asset::Handle<asset::Font> font,
                  float font_size);

    // Puts every glyph of `info` into an atlas at `scale_factor` physical pixels per logical
    // one and fills in its picture rectangle.
    void rasterize(TextLayoutInfo& info, asset::Assets<render::Image>& images, float scale_factor);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
