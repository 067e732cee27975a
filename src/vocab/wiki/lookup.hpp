// Whether the wiki look-up mode is armed (wiki::Lookup). The look-up's plug-in arms and clears
// it; readers that find no resource take the mode as off. Header-only.
#pragma once

namespace wiki {

// Resource: the look-up mode.
struct Lookup {
    bool armed = false;
    friend constexpr bool operator==(const Lookup&, const Lookup&) = default;
};

}  // namespace wiki
