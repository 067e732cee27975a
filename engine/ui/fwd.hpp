// Forward declarations of the UI layer, so game headers that only name its types stay light.
#pragma once

namespace engine::ui {

struct Val;
struct UiRect;
struct Node;
struct ComputedNode;
struct BackgroundColor;
struct BorderColor;
struct BorderRadius;
struct Outline;
struct ZIndex;
struct GlobalZIndex;
struct UiTransform;
struct ImageNode;
struct NodeImageMode;
struct UiMaterial;
struct MaterialNode;
struct UiTargetCamera;
struct IsDefaultUiCamera;
struct ScrollPosition;
struct Button;
struct Pickable;
struct Text;
struct TextSpan;
struct TextFont;
struct TextColor;
struct TextLayout;
struct TextShadow;
struct TextLayoutInfo;
class TextPipeline;
struct PointerOverUi;
struct HoverMap;
template <class E> struct Pointer;
struct UiPlugin;

}  // namespace engine::ui
