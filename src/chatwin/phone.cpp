// Measuring the phone layout's speaker labels.
#include "chatwin/phone.hpp"

#include <cstdint>
#include <string_view>

#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "ui/text.hpp"

namespace chatwin {

// next_char moves i past each character, so the loop needs no step of its own. Advances adding up
// to 1800 give 18 at size 10, then 26.
float PMsg::name_w() const {
    const std::string_view label = mine ? i18n::tr("chatwin.you") : std::string_view(speaker);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < label.size();) sum += ui::advance(text::next_char(label, i), true);
    return static_cast<float>(sum) * 10.0f / 1000.0f * 13.0f / 9.0f;
}

}  // namespace chatwin
