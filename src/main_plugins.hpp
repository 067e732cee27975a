// The places in main's order of plug-ins that belong to plug-ins of other platforms (the phone
// app's), held by an empty type so the order stays the one every platform shares; this
// platform adds nothing there.
#pragma once

// clang-format off
namespace phone { struct PhonePlugin {}; }                                    // 28 no effect
// clang-format on
