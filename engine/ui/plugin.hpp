// UiPlugin: the UI layer's table of contents. Registers the UI material store, the text
// pipeline, the pointer resources, the focus and picking system (PreUpdate, set UiFocus, after
// input), the layout system (PostUpdate, set UiLayout, before transforms and cameras) and the
// drawing hook that draws each camera's nodes after its meshes.
#pragma once

#include "engine/app/app.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/picking.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {

// Resource: set once the UI shaders have drawn a frame (a boot screen waits for it).
struct UiPipelineStatus {
    bool compiled = false;
    friend constexpr bool operator==(const UiPipelineStatus&, const UiPipelineStatus&) = default;
};

// Resource, optional: an image that stands in for the primary window (a run drawing offscreen
// into an image of the window's logical size). UI cameras that draw into it are hit-tested
// with the window's pointer like window cameras.
struct WindowStandIn {
    asset::Handle<render::Image> image;
};

struct UiPlugin {
    void build(app::App& app) const;
};

// Lays out every node, writing ComputedNode and TextLayoutInfo where they changed. Skips the
// whole pass when no node, text, image, camera or font changed since its last run.
void layout_system(ecs::World& world);

// Hit-tests the pointer, updates Interaction, PointerOverUi and the hover state, and sends
// pointer events to observers (bubbling up the parent chain).
void focus_system(ecs::World& world);

}  // namespace engine::ui
