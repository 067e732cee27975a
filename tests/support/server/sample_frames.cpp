// Sample in-world frames, laid out as the decoder reads them (offsets count from the header
// byte, as in net::parse).
#include "support/server/sample_frames.hpp"

#include <initializer_list>
#include <string_view>

#include "net/frames.hpp"
#include "support/server/event_kinds.hpp"

namespace testserver {
namespace {

using Bytes = std::vector<std::uint8_t>;
using E = net::Event;

// A frame of `len` bytes: header, length field, the code bytes, zeros; fields set by offset.
struct F {
    // The frame's size is settled in the constructor and the setters only overwrite bytes, so the
    // length field written there stays true through a whole chain of calls.
    Bytes b;
    // Puts the codes straight after the header: F(C1, 20, {0x00}) starts C1 14 00, while a C2
    // frame has its first code at byte 3. The constructor indexes without bounds checks, so len
    // must cover the header and the codes.
    F(std::uint8_t kind, std::size_t len, std::initializer_list<std::uint8_t> codes) : b(len, 0) {
        b[0] = kind;
        std::size_t at = net::header_len(kind);
        // A three-byte header carries a 16-bit length, high byte first, so 53 is written as 00 35.
        // The other headers have one length byte, and a len above 255 would lose its high bits
        // there.
        if (at == 3) {
            b[1] = std::uint8_t(len >> 8);
            b[2] = std::uint8_t(len);
        } else {
            b[1] = std::uint8_t(len);
        }
        for (auto c : codes) b[at++] = c;
    }
    // Overwrites bytes from offset `at`, counted from the header byte. b.at throws
    // std::out_of_range when a field runs past the frame, so a wrong offset or length in the table
    // stops the tests instead of corrupting memory. Returning *this lets the calls be chained.
    F& put(std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        for (auto v : bytes) b.at(at++) = v;
        return *this;
    }
    // The same for a ready-made block, such as an item record or an appearance.
    F& put(std::size_t at, const Bytes& bytes) {
        for (auto v : bytes) b.at(at++) = v;
        return *this;
    }
    // Writes the characters without a terminator or padding; the zeros from the constructor fill
    // the rest of the field. "Ayla" at 3 takes bytes 3 to 6 and leaves 7 to 12 zero before a text
    // at 13.
    F& text(std::size_t at, std::string_view s) {
        for (char c : s) b.at(at++) = std::uint8_t(c);
        return *this;
    }
    // The frames mix byte orders, so the table names the order for each number: le16 writes 0x8123
    // as 23 81, be16 writes 0x8011 as 80 11.
    F& le16(std::size_t at, std::uint16_t v) { return put(at, {std::uint8_t(v), std::uint8_t(v >> 8)}); }
    F& be16(std::size_t at, std::uint16_t v) { return put(at, {std::uint8_t(v >> 8), std::uint8_t(v)}); }
    F& le32(std::size_t at, std::uint32_t v) {
        return put(at, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
    }
    // Lets a chain that ends in F& stand directly as the `frame` member of a SampleFrame; the
    // bytes are copied out.
    operator Bytes() const { return b; }
};

// Appearance block of a player: class byte, then pieces in every slot, wings and a pet.
Bytes appearance(std::uint8_t class_byte) {
    // None of the 0xFF filling survives: bytes 0 and 1, the pieces in 2 to 22 and the last four in
    // 23 to 26 cover all 27.
    Bytes a(27, 0xFF);
    a[0] = class_byte;
    a[1] = 0;
    const std::uint8_t pieces[7][3] = {{0x00, 0x13, 0x48}, {0x60, 0x0F, 0x00}, {0x70, 0x03, 0x20}, {0x80, 0x03, 0x20},
                                       {0x90, 0x03, 0x10}, {0xA0, 0x03, 0x18}, {0xB0, 0x03, 0x00}};
    // Slot s starts at byte 2 + 3 * s, so the last one, s = 6, takes bytes 20 to 22 and ends just
    // before the wings.
    for (std::size_t s = 0; s < 7; ++s)
        for (std::size_t k = 0; k < 3; ++k) a[2 + 3 * s + k] = pieces[s][k];
    // The high four bits of the first byte hold the 12 and the second byte holds the 4.
    a[23] = 0xC0;  // wings 12/4
    a[24] = 0x04;
    // Read the same way: D is 13 and the second byte is 2, while the low 4 of 0xD4 is the extra
    // bits.
    a[25] = 0xD4;  // pet 13/2 with extra bits
    a[26] = 0x02;
    return a;
}

template <class... T>
std::vector<std::size_t> of() {
    // The pack expands in the order written, so the types must stand in the order the decoder
    // yields their events. A type may be repeated, as for two monsters in one frame.
    return {idx<T>()...};
}

}  // namespace

std::vector<Bytes> sample_item_records() {
    // sample_frames picks records by position, so their order matters as much as their bytes. The
    // lengths are 5, 6, 7, 9, 8 and 5, which makes 40 bytes in all.
    return {
        {0x00, 0x05, 0x00, 20, 0x00},                    // 0/5, no extra byte
        {0x70, 0x03, 0x4B, 30, 0x07, 0x13},              // luck, skill, option
        {0x12, 0x04, 0x09, 40, 0x18, 0x21, 0x15},        // excellent and ancient
        {0xC0, 0x24, 0x0D, 255, 0x3F, 0x41, 0x3F, 0x05, 0x37},  // every flag byte
        {0xE0, 0x03, 0x01, 3, 0x80, 0x02, 0x00, 0x00},   // extension byte: two more bytes
        {0xFF, 0xFF, 0x00, 0, 0x40},                     // the empty placeholder, guardian
    };
}

std::vector<SampleFrame> sample_frames() {
    const auto items = sample_item_records();
    // Fills a list of slot byte plus record, back to back from `at`. With at = 6 the first slot
    // byte is at 6 and its record at 7 to 11, so the second slot byte lands at 12. The frame is
    // taken by value and must already be long enough.
    auto slot_items = [&](std::size_t at, F f) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The slots run from 12 to 17, one for each sample record.
            f.put(at, {std::uint8_t(12 + i)});
            f.put(at + 1, items[i]);
            at += 1 + items[i].size();
        }
        return Bytes(f);
    };
    // The list's length has to be known before the frame is built, because the constructor writes
    // the length field. Six slot bytes and 40 record bytes give 46, so both list frames are 52
    // bytes long.
    std::size_t slots_len = 0;
    for (const auto& r : items) slots_len += 1 + r.size();

    // Lengths are spelled out by hand or added up from the records used. In "ground items" two
    // entries of four bytes plus a record follow byte 4: the first fills 5 to 13, the second 14 to
    // 25, so the frame has 5 + 8 + 5 + 8 = 26 bytes. A record of another length shifts whatever
    // follows it, hence the items[0].size() terms. The whisper's text ends in a lone 0xC3, a UTF-8
    // lead byte with nothing after it, so malformed text is covered too.
    std::vector<SampleFrame> out = {
        {"chat", F(net::C1, 20, {0x00}).text(3, "Ayla").text(13, "hello"), of<E::Chat>()},
        {"whisper", F(net::C1, 20, {0x02}).text(3, "Boro").text(13, "psst\xC3"), of<E::Chat>()},
        {"notice", F(net::C1, 26, {0x0D}).text(13, "[gates] open"), of<E::Notice>()},
        {"hit", F(net::C1, 16, {0x11, 0x24}).le16(4, 0x8123).put(6, {3}).le32(8, 70000).le32(12, 5), of<E::Hit>()},
        {"hit on the hero", F(net::C1, 16, {0x11, 0x01}).le16(4, 0x0200).le32(8, 9), of<E::Hit>()},
        {"left view", F(net::C1, 10, {0x14, 3}).be16(4, 0x8011).be16(6, 0x0012).be16(8, 0x0200), of<E::LeftView>()},
        {"moved", F(net::C1, 7, {0x15}).be16(3, 0x0031).put(5, {130, 121}), of<E::Moved>()},
        {"death", F(net::C1, 9, {0x17}).be16(3, 0x0044).be16(7, 0x0200), of<E::Death>()},
        {"action", F(net::C1, 9, {0x18}).be16(3, 0x0051).put(6, {0x78}).be16(7, 0x0052), of<E::Action>()},
        {"pick up", F(net::C1, 5, {0x23, 1, 12}), of<E::PickUp>()},
        {"look changed", F(net::C1, 12, {0x25}).le16(4, 0x0061).put(6, {3, 8}).le16(8, 16).put(10, {11, 6}),
         of<E::LookChanged>()},
        {"look taken off", F(net::C1, 10, {0x25}).le16(4, 0x0061).put(6, {2, 0xFF}).le16(8, 0xFFFF),
         of<E::LookChanged>()},
        {"life max", F(net::C1, 20, {0x26, 0xFE}).le32(4, 300).le32(12, 120).le32(16, 50),
         of<E::LifeManaMax, E::Shield>()},
        {"life now", F(net::C1, 24, {0x26, 0xFF}).le32(4, 250).le32(12, 100).le32(16, 40).le16(20, 7).le16(22, 9),
         of<E::LifeMana, E::Ability, E::Shield>()},
        {"slot cleared", F(net::C1, 4, {0x28, 12}), of<E::SlotCleared>()},
        {"slot value", F(net::C1, 5, {0x2A}).le16(3, 1234), of<E::SlotValue>()},
        {"money on the ground", F(net::C1, 12, {0x2F}).le16(4, 0x0071).put(6, {100, 101}).le32(8, 5000),
         of<E::OnGround>()},
        {"item changed", F(net::C1, 4 + items[3].size(), {0x32, 14}).put(4, items[3]), of<E::ItemChanged>()},
        {"walk", F(net::C1, 9, {0xD4}).be16(3, 0x0081).put(5, {1, 2, 3, 4}), of<E::Walk>()},
        {"respawn", F(net::C1, 36, {0xF3, 0x04}).put(4, {131, 122, 2}).le32(8, 90).le32(12, 40).put(24, {1, 2, 3, 4, 5, 6, 7, 8}).le32(32, 777),
         of<E::Respawn, E::LifeMana, E::Exp, E::Money>()},
        {"level up", F(net::C1, 16, {0xF3, 0x05}).le32(4, 51).le32(8, 400).le32(12, 90), of<E::LevelUp, E::LifeManaMax>()},
        {"stat raised", F(net::C1, 8, {0xF3, 0x06, 0x01}).le16(6, 26), of<E::StatRaised>()},
        {"skill list", F(net::C1, 17, {0xF3, 0x11, 2}).put(6, {0}).le16(7, 12).put(10, {1}).le16(11, 41), of<E::Skills>()},
        {"skill added", F(net::C1, 9, {0xF3, 0x11, 0xFE}).put(6, {3}).le16(7, 44), of<E::SkillAdded>()},
        {"skill removed", F(net::C1, 9, {0xF3, 0x11, 0xFF}).put(6, {3}), of<E::SkillRemoved>()},
        {"durability item", F(net::C1, 5 + items[1].size(), {0xF3, 0x14, 2}).put(5, items[1]), of<E::ItemChanged>()},
        {"player in view",
         F(net::C2, 53, {0x12}).le16(4, 0x8091).put(6, {120, 130, 0, 1, 0x50}).le32(12, 3).text(16, "Ayla").put(26, appearance(0x24)),
         of<E::InView>()},
        {"monsters in view",
         F(net::C2, 25, {0x13, 2}).be16(5, 0x00A1).be16(7, 0x02DA).put(9, {1, 2, 0, 0, 0x30}).be16(15, 0x00A2).be16(17, 14).put(19, {5, 6}),
         of<E::InView, E::InView>()},
        {"named object", F(net::C2, 24, {0x1F, 1}).be16(5, 0x00B1).be16(7, 247).put(9, {10, 11}).text(14, "Guard"),
         of<E::ObjectName, E::InView>()},
        {"ground items",
         F(net::C2, 5 + 8 + items[0].size() + items[4].size(), {0x20, 2})
             .be16(5, 0x00C1).put(7, {50, 51}).put(9, items[0])
             .be16(9 + items[0].size(), 0x00C2).put(11 + items[0].size(), {52, 53}).put(13 + items[0].size(), items[4]),
         of<E::OnGround, E::OnGround>()},
        {"ground gone", F(net::C2, 9, {0x21, 2}).be16(5, 0x00C1).be16(7, 0x00C2), of<E::GroundGone>()},
        {"window items", slot_items(6, F(net::C2, 6 + slots_len, {0x31, 0, std::uint8_t(items.size())})), of<E::WindowItems>()},
        {"changed player in view",
         F(net::C2, 51, {0x45, 1}).be16(5, 0x80D1).put(7, {90, 91}).be16(9, 14).text(11, "Boro").put(21, {0, 0, 0x70}).put(24, appearance(0x11)),
         of<E::InView>()},
        {"experience", F(net::C3, 8, {0x16}).le32(4, 1500), of<E::ExpGained>()},
        {"skill used", F(net::C3, 9, {0x19}).be16(3, 9).be16(5, 0x0200).be16(7, 0x00A1), of<E::SkillUsed>()},
        {"map changed", F(net::C3, 9, {0x1C, 0x0F}).be16(5, 3).put(7, {175, 17}), of<E::Moved>()},
        {"area skill", F(net::C3, 10, {0x1E}).be16(3, 14).be16(5, 0x0091).put(7, {60, 61, 2}), of<E::AreaSkill>()},
        {"item added", F(net::C3, 4 + items[2].size(), {0x22, 20}).put(4, items[2]), of<E::ItemAdded>()},
        {"money picked up", F(net::C3, 8, {0x22, 0xFE}).put(4, {0, 1, 0, 0}), of<E::Money>()},
        {"item moved", F(net::C3, 5 + items[5].size(), {0x24, 12, 30}).put(5, items[5]), of<E::ItemMoved>()},
        {"item move refused", F(net::C3, 5, {0x24, 0xFF}), of<E::ItemMoved>()},
        {"window opened", F(net::C3, 4, {0x30, 2}), of<E::WindowOpened>()},
        {"window amount", F(net::C3, 8, {0x33, 1}).le32(4, 90000), of<E::WindowAmount>()},
        {"inventory", slot_items(6, F(net::C4, 6 + slots_len, {0xF3, 0x10, std::uint8_t(items.size())})), of<E::Inventory>()},
    };
    return out;
}

}  // namespace testserver
