// The friend system's requests to the game server, built byte for byte, and the letter
// packet with its shown-items marker.
#include "engine/base/text.hpp"
#include "friends/friends.hpp"

namespace friends {

namespace {

// Widths in bytes, not characters.
constexpr std::size_t NAME = 10, SUBJECT = 60;

// Cuts at n bytes or fills up with zeros, so the result is n long either way. A ten-byte name
// fills its field and has no closing zero.
Bytes padded(std::string_view s, std::size_t n) {
    Bytes b(s.begin(), s.begin() + std::ptrdiff_t(std::min(s.size(), n)));
    b.resize(n, 0);
    return b;
}

// The length byte counts the whole packet, header included, so it is set last: a name request is 3
// + 10 = 13. One byte limits this form to 255; the longest built here is the invitation with 19.
Bytes c1(std::uint8_t code, std::initializer_list<Bytes> parts) {
    Bytes f{0xC1, 0, code};
    for (const Bytes& p : parts) f.insert(f.end(), p.begin(), p.end());
    f[1] = std::uint8_t(f.size());
    return f;
}

}  // namespace

Bytes name_field(std::string_view name) { return padded(name, NAME); }

Bytes add_request(std::string_view name) { return c1(0xC1, {name_field(name)}); }
Bytes delete_request(std::string_view name) { return c1(0xC3, {name_field(name)}); }
Bytes answer_request(bool accept, std::string_view name) { return c1(0xC2, {{std::uint8_t(accept)}, name_field(name)}); }
Bytes refuse_request(std::uint8_t state) { return c1(0xC4, {{state}}); }
// The key goes low byte first after a zero byte: 0x1234 becomes 0, 0x34, 0x12.
Bytes read_request(std::uint16_t key) { return c1(0xC7, {{0, std::uint8_t(key), std::uint8_t(key >> 8)}}); }
Bytes delete_letter_request(std::uint16_t key) { return c1(0xC8, {{0, std::uint8_t(key), std::uint8_t(key >> 8)}}); }
Bytes room_request(std::string_view name) { return c1(0xCA, {name_field(name)}); }
// Room and serial go high byte first here, unlike the letter keys above and the serial in
// letter().
Bytes invite_request(std::string_view name, std::uint16_t room, std::uint32_t serial) {
    return c1(0xCB, {name_field(name),
                     {std::uint8_t(room >> 8), std::uint8_t(room), std::uint8_t(serial >> 24), std::uint8_t(serial >> 16),
                      std::uint8_t(serial >> 8), std::uint8_t(serial)}});
}

std::string marker(std::span<const std::uint8_t> slots) {
    if (slots.empty()) return {};
    // Slots 3 and 7 give "s:3,7" after the control character. The hex escape ends at the s, which
    // is no hex digit.
    std::string m = "\x1Fs:";
    for (std::size_t i = 0; i < slots.size(); ++i) m += (i ? "," : "") + std::to_string(slots[i]);
    return m;
}

std::string_view body_with(std::string_view body, std::size_t limit) { return text::cut_bytes(body, limit); }

Bytes letter(std::uint32_t serial, std::string_view to, std::string_view subject, std::string_view body,
             std::span<const std::uint8_t> slots) {
    const std::string m = marker(slots);
    // The marker is kept whole and the body gives way to it; the test stops the unsigned
    // subtraction from wrapping.
    const std::size_t limit = m.size() > MAX_TEXT ? 0 : MAX_TEXT - m.size();
    const std::string text = std::string(body_with(body, limit)) + m;
    Bytes f{0xC4, 0, 0, 0xC5, std::uint8_t(serial), std::uint8_t(serial >> 8), std::uint8_t(serial >> 16),
            std::uint8_t(serial >> 24)};
    const Bytes name = name_field(to), title = padded(subject, SUBJECT);
    f.insert(f.end(), name.begin(), name.end());
    f.insert(f.end(), title.begin(), title.end());
    // The text's length goes low byte first, the packet's own length below high byte first.
    f.insert(f.end(), {0x8F, 0x02, std::uint8_t(text.size()), std::uint8_t(text.size() >> 8)});
    f.insert(f.end(), text.begin(), text.end());
    f[1] = std::uint8_t(f.size() >> 8);
    f[2] = std::uint8_t(f.size());
    return f;
}

}  // namespace friends
