// Stand-ins for the client's plug-ins that have not been written yet, so main's order of
// plug-ins is fixed from the start. When a module's real plug-in lands, delete its line
// here and include the module's header in main.cpp instead.
#pragma once

// clang-format off
namespace phone { struct PhonePlugin {}; }                                    // 28 no effect
// clang-format on
