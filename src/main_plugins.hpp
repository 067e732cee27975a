// Stand-ins for the client's plug-ins that have not been written yet, so main's order of
// plug-ins is fixed from the start. When a module's real plug-in lands, delete its line
// here and include the module's header in main.cpp instead.
#pragma once

// clang-format off
namespace touch { struct TouchPlugin {}; }                                    // 27 touch controls
namespace phone { struct PhonePlugin {}; }                                    // 28 no effect
namespace gm { struct GmPlugin {}; }                                          // 42 game-master console
namespace voveved_hud { struct VovevedHudPlugin {}; }                         // 75 its HUD
namespace voveved_intro { struct VovevedIntroPlugin {}; }                     // 76 its opening scene
namespace gm_map { struct GmMapPlugin {}; }                                   // 78 game-master players overlay
// clang-format on
