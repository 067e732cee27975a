// Node: the layout style of a UI node (position type, insets, size with min and max, flex-box
// settings, margin, padding, borders, display and overflow), both the ECS component and the
// input of the pure layout function in layout.hpp. Lengths are Val: auto, logical pixels,
// percent of the containing block, or percent of the viewport's width or height.
#pragma once

#include <cstdint>
#include <optional>

namespace engine::ui {

struct Val {
    enum class Kind : uint8_t { Auto, Px, Percent, Vw, Vh };
    Kind kind = Kind::Auto;
    float value = 0;

    static constexpr Val px(float v) { return {Kind::Px, v}; }
    static constexpr Val percent(float v) { return {Kind::Percent, v}; }
    static constexpr Val vw(float v) { return {Kind::Vw, v}; }
    static constexpr Val vh(float v) { return {Kind::Vh, v}; }
    static constexpr Val auto_() { return {}; }
    constexpr bool is_auto() const { return kind == Kind::Auto; }
    friend constexpr bool operator==(const Val&, const Val&) = default;
};

inline constexpr Val AUTO{};
inline constexpr Val ZERO = Val::px(0);

// Four lengths, one per side.
struct UiRect {
    Val left = ZERO, right = ZERO, top = ZERO, bottom = ZERO;

    static constexpr UiRect all(Val v) { return {v, v, v, v}; }
    static constexpr UiRect axes(Val horizontal, Val vertical) { return {horizontal, horizontal, vertical, vertical}; }
    friend constexpr bool operator==(const UiRect&, const UiRect&) = default;
};

enum class Display : uint8_t { Flex, None };
enum class PositionType : uint8_t { Relative, Absolute };
enum class FlexDirection : uint8_t { Row, Column };
enum class JustifyContent : uint8_t { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly };
enum class AlignItems : uint8_t { Stretch, Start, End, Center };
enum class AlignSelf : uint8_t { Auto, Stretch, Start, End, Center };
enum class OverflowAxis : uint8_t { Visible, Clip };

struct Overflow {
    OverflowAxis x = OverflowAxis::Visible;
    OverflowAxis y = OverflowAxis::Visible;
    static constexpr Overflow clip() { return {OverflowAxis::Clip, OverflowAxis::Clip}; }
    static constexpr Overflow clip_x() { return {OverflowAxis::Clip, OverflowAxis::Visible}; }
    static constexpr Overflow clip_y() { return {OverflowAxis::Visible, OverflowAxis::Clip}; }
    friend constexpr bool operator==(const Overflow&, const Overflow&) = default;
};

// Component: a UI node and its layout style. Defaults follow the flex-box defaults: relative,
// a row, children stretched across, nothing grows, everything may shrink.
struct Node {
    Display display = Display::Flex;
    PositionType position_type = PositionType::Relative;
    Val left = AUTO, right = AUTO, top = AUTO, bottom = AUTO;  // insets
    Val width = AUTO, height = AUTO;
    Val min_width = AUTO, min_height = AUTO;
    Val max_width = AUTO, max_height = AUTO;
    std::optional<float> aspect_ratio;  // width / height, used when one side is auto
    FlexDirection flex_direction = FlexDirection::Row;
    JustifyContent justify_content = JustifyContent::Start;
    AlignItems align_items = AlignItems::Stretch;
    AlignSelf align_self = AlignSelf::Auto;
    float flex_grow = 0;
    float flex_shrink = 1;
    Val flex_basis = AUTO;
    Val row_gap = ZERO, column_gap = ZERO;
    UiRect margin, padding, border;  // margins may be auto (they take free space)
    Overflow overflow;

    // A node placed by its insets, outside its parent's flow; every other field as defaulted.
    static constexpr Node absolute() {
        Node n;
        n.position_type = PositionType::Absolute;
        return n;
    }
    friend bool operator==(const Node&, const Node&) = default;
};

}  // namespace engine::ui
