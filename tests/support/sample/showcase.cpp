// The title showcase's settings in the sample data folder: "loader.txt" with every key, so a
// player trying the sample sees where the figures stand and how the camera and vignette are
// set, and can edit it while the showcase plays.
#include <string_view>

#include "support/sample/internal.hpp"

namespace sample::internal {

void showcase_scene(Sink& out) {
    constexpr std::string_view TEXT =
        "# The title showcase before the login screen. Edits take effect within a second.\n"
        "# Tiles where the figures stand, used in turn (x,y on the 256 x 256 grid).\n"
        "spots 136,122 140,126 132,126\n"
        "zoom 1300   # camera distance, 300 to 3000\n"
        "rise 160    # extra camera height, 0 to 1500\n"
        "lift 160    # shift of the focus point\n"
        "fade 44 29 40   # vignette: half width, half height (% of the window height), clear part (%)\n";
    out.put("Data/loader.txt", std::span(reinterpret_cast<const std::uint8_t*>(TEXT.data()), TEXT.size()));
}

}  // namespace sample::internal
