// gm::fit over the toolkit's advance table: one pass, summing advances until the width is
// passed.
#include "gm/fit.hpp"

#include <cstdint>

#include "engine/base/text.hpp"
#include "ui/text.hpp"

namespace gm {

namespace {

constexpr float SCALE = 0.8f;  // the console's (and the chat window's) text scale

}  // namespace

std::string_view fit(std::string_view text, float width) {
    // The same sum as ui::text_width, kept in whole thousandths so each prefix is exact.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        sum += ui::advance(text::next_char(text, i), false);
        if (static_cast<float>(sum) * ui::NOMINAL_SIZE / 1000.0f * SCALE > width) return text.substr(0, start);
    }
    return text;
}

}  // namespace gm
