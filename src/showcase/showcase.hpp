// The title showcase's share of the client so far: whether it will run at all (the boot screen
// lays itself out by that), its resource's running flag, whether it ends this frame and the
// marker of its figures (the effects follow them). The scene itself comes later. Its plug-in
// is a stand-in (main_plugins.hpp).
#pragma once

namespace showcase {

// True when the title showcase will run: VORN_USER absent, and VORN_OFFSCREEN absent unless
// VORN_BOOT is present (presence only, any value).
bool start();

// Whether the showcase mode runs; while it does, the login interface and ship scene wait. The
// showcase scene itself is not built yet, so it never runs.
bool on();

// Whether the showcase ends in this frame; the effects are cleared then. Never, until the
// scene exists.
bool ending();

// Component of a character figure of the showcase scene; effects follow such figures as they
// follow the hero and the actors.
struct Figure {};

// Resource of the running showcase (inserted by its plug-in once that exists).
struct Showcase {
    bool running = false;  // from the showcase's start until it finishes
};

}  // namespace showcase
