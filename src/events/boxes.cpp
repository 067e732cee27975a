// The message boxes the event frames raise (entry answers, opening times, the Archangel's
// messages) and the requests the client sends about event maps, as pure functions.
#include "engine/base/text.hpp"
#include "events/events.hpp"
#include "tooltip/texts.hpp"

namespace events {

namespace {

// Text ids of the event names, indexed by event 0 to 2; open_time uses 56 and 57 directly.
constexpr std::array<std::uint32_t, 3> EVENT_NAMES{39, 56, 57};

// The values must stand in the order of the text's placeholders, because fill hands them out one
// after another.
std::string with(std::uint32_t id, std::initializer_list<std::string> values) {
    const std::vector<std::string> v(values);
    return fill(tooltip::gt(id), v);
}

}  // namespace

// Results count from 1, hence r - 1. Event 1 with result 5 finds text 853, filled with the name
// from text 56 and "10". An id of 0, as for event 0 with result 7, means no box.
std::optional<std::string> entry_box(std::size_t event, std::uint8_t r) {
    if (event >= EVENT_NAMES.size() || r < 1 || r > ENTRY_BOXES.size()) return std::nullopt;
    const BoxText& b = ENTRY_BOXES[r - 1][event];
    if (b.id == 0) return std::nullopt;
    const std::string n = tooltip::gt(EVENT_NAMES[event]);
    switch (b.fill) {
        case Fill::None: return tooltip::gt(b.id);
        case Fill::Name: return with(b.id, {n});
        case Fill::NameTen: return with(b.id, {n, "10"});
        case Fill::NameHundred: return with(b.id, {n, "100"});
        case Fill::Six: return with(b.id, {"6"});
    }
    return std::nullopt;
}

// Bytes past the end read as 0 through at, so minutes that are absent count as 0.
std::optional<OpenTime> open_time(std::span<const std::uint8_t> f) {
    const std::uint8_t k = at(f, 3), minutes = at(f, 4);
    switch (k) {
        case 1: return OpenTime{minutes == 0 ? tooltip::gt(643) : with(644, {std::to_string(minutes)})};
        case 2:
            return OpenTime{minutes == 0 ? with(850, {tooltip::gt(56)}) : with(851, {std::to_string(minutes), tooltip::gt(56)})};
        case 4: {
            // Byte 4 is the high part and byte 6 the low one: 1 and 44 make 300, shown as 5 hours
            // and 0 minutes. Under 60 the hours text is left out.
            const std::uint32_t m = std::uint32_t(at(f, 4)) * 256 + at(f, 6);
            if (m != 0) {
                std::string text = m >= 60 ? with(1164, {std::to_string(m / 60)}) : "";
                return OpenTime{text + with(851, {std::to_string(m % 60), tooltip::gt(57)})};
            }
            // Only this case sets question; byte 5 goes into its second text, next to "100".
            return OpenTime{with(850, {tooltip::gt(57)}) + "\n" + with(1156, {tooltip::gt(57), std::to_string(at(f, 5)), "100"}), true};
        }
        default: return std::nullopt;
    }
}

// The texts lie in two runs: messages 0 to 19 are ids 650 to 669, and message 20 continues at 830.
std::string archangel(std::uint8_t v) { return tooltip::gt(v < 20 ? 650u + v : 810u + v); }

std::optional<Bytes> entry_request(std::uint8_t entry, std::uint8_t button) {
    // This event's levels count from 1 in the request while the pane's buttons count from 0; the
    // other event sends the button as it is.
    if (entry == ENTRY_ZUZID) return Bytes{0xC1, 0x05, 0x9A, std::uint8_t(button + 1), 0xFF};
    if (entry == ENTRY_VADUR) return Bytes{0xC1, 0x05, 0x90, button, 0xFF};
    return std::nullopt;
}

// Splits at the first colon, so "4:2" gives 4 and 2; if either part fails to parse, the whole
// value is refused.
std::optional<std::pair<std::uint8_t, std::uint8_t>> parse_enter(std::string_view v) {
    const auto colon = v.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const auto k = text::parse_uint<std::uint8_t>(v.substr(0, colon)), l = text::parse_uint<std::uint8_t>(v.substr(colon + 1));
    if (!k || !l) return std::nullopt;
    return std::pair{*k, *l};
}

std::optional<std::pair<std::uint8_t, std::uint8_t>> ticket_question(std::uint8_t group, std::uint16_t index, std::uint8_t level) {
    if (group == 14 && index == 19) return std::pair<std::uint8_t, std::uint8_t>{1, level};
    // The level is sent one lower, so 3 becomes 2; 0 stays 0 instead of wrapping to 255.
    if (group == 13 && index == 18) return std::pair<std::uint8_t, std::uint8_t>{2, std::uint8_t(level == 0 ? 0 : level - 1)};
    if (group == 13 && index == 29) return std::pair<std::uint8_t, std::uint8_t>{4, level};
    return std::nullopt;
}

}  // namespace events
