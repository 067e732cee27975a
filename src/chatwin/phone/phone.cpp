// The phone message stack: measuring, wrapping and stacking the shown entries from the newest.
#include "chatwin/phone/phone.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "chatwin/entries.hpp"
#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "ui/text.hpp"
#include "vocab/chatwin/rules.hpp"

namespace chatwin {

namespace {

constexpr float CHAT_SIZE = 16, SYSTEM_SIZE = 14, NAME_SIZE = 13, TIME_SIZE = 12;
constexpr float CHAT_LINE = 22, SYSTEM_LINE = 20;
constexpr float CHAT_MARGIN = 96;      // a bubble's text keeps this far from the sheet's sides
constexpr float SYSTEM_MARGIN = 65.36f;  // a system line's text starts after its time
constexpr float FIRST = 8;             // the newest item's bottom offset

// `older` is the entry shown just before this one, or null for the first; it decides whether the
// bubble carries a name line.
PMsg measured(const Entry& e, const Entry* older, std::string_view me, float width) {
    PMsg m;
    m.clock = e.clock;
    m.chan = e.chan;
    m.mine = own_of(e, me);
    const bool chat = chat_style(e);
    if (chat) m.speaker = e.speaker;
    const float size = chat ? CHAT_SIZE : SYSTEM_SIZE;
    // The inverse of text_px: the room in real px is turned into the toolkit's size 9 units. A
    // chat line in a width of 384 wraps at (384 - 96) * 9 / 16 = 162.
    const float wrap = (width - (chat ? CHAT_MARGIN : SYSTEM_MARGIN)) * 9 / size;
    m.lines = ui::wrap_px(plain_emoji(e.text), wrap, false);
    for (const std::string& line : m.lines) m.width = std::max(m.width, text_px(line, size));
    m.head = chat && !grouped(e, older);
    // A short message can be narrower than its name and time, so the bubble is widened to hold
    // both with 8 px between.
    if (m.head) m.width = std::max(m.width, m.name_w() + 8 + text_px(m.clock, TIME_SIZE));
    return m;
}

}  // namespace

float PMsg::name_w() const {
    const std::string_view label = mine ? i18n::tr("chatwin.you") : std::string_view(speaker);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < label.size();) sum += ui::advance(text::next_char(label, i), true);
    return static_cast<float>(sum) * 10.0f / 1000.0f * NAME_SIZE / 9.0f;
}

float PMsg::height() const {
    const auto n = static_cast<float>(lines.size());
    if (!chat()) return SYSTEM_LINE * n;
    // Two lines take 34 + 44 = 78 with a name line and 60 without.
    return (head ? 34 : 16) + CHAT_LINE * n;
}

// The space above the item, towards the older one; a message continuing a group sits closer.
float PMsg::gap() const { return chat() && !head ? 4 : 12; }

float text_px(std::string_view text, float size, bool bold) { return ui::text_width(text, bold) * size / 9; }

Stack phone_stack(std::span<const Entry* const> shown, std::string_view me, float width, float budget) {
    Stack s;
    float offset = FIRST;
    for (std::size_t k = shown.size(); k-- > 0;) {
        // Checked before placing, so an item that starts within the budget is kept whole even if
        // it reaches beyond it.
        if (offset > budget) {
            s.complete = false;
            return s;
        }
        PMsg m = measured(*shown[k], k > 0 ? shown[k - 1] : nullptr, me, width);
        // Taken before the move below empties m.
        const float step = m.height() + m.gap();
        s.items.push_back({std::move(m), offset});
        offset += step;
    }
    return s;
}

}  // namespace chatwin
