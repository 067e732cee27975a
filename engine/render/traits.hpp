// Resource RendererTraits: what the started renderer does, for systems that shape views by it.
#pragma once

namespace engine::render {

// Filled once the renderer has started (the first frame drawn); before that every field is false.
struct RendererTraits {
    // Views asking for multisampling get one sample and an edge-smoothing pass instead: a
    // software rasteriser, where every sample is shaded on the CPU.
    bool smooths = false;
    // Fragment programs have fine derivatives (GL 4.5).
    bool fine_derivatives = false;
};

}  // namespace engine::render
