// The siege NPC windows' packets: the answers' layouts and their reader, the requests, the
// outcome lines and how each answer changes siege::Siege.
#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/parse.hpp"
#include "siege/internal.hpp"

namespace siege {

namespace {

using Frame = std::span<const std::uint8_t>;

// Callers check the frame's length first.
std::uint32_t le32(Frame f, std::size_t at) { return bytes::le<std::uint32_t>(f, at).value_or(0); }
// The packets mix both byte orders, so the reader has to choose per field: the bytes 00 00 01 02
// are 258 here but 33619968 in le32.
std::uint32_t be32(Frame f, std::size_t at) { return bytes::be<std::uint32_t>(f, at).value_or(0); }
std::uint64_t be64(Frame f, std::size_t at) { return bytes::be<std::uint64_t>(f, at).value_or(0); }
// The name fields have a fixed width; net::cstr gets exactly that slice, so a name that fills its
// field cannot run into the next one.
std::string name_at(Frame f, std::size_t at, std::size_t width) { return net::cstr(f.subspan(at, width)); }

// Takes six bytes: a big-endian 16-bit year, then four single bytes. Three of them in a row
// therefore start at 6, 12 and 18 in the status answer.
Date date_at(Frame f, std::size_t at) {
    return {bytes::be<std::uint16_t>(f, at).value_or(0), f[at + 2], f[at + 3], f[at + 4], f[at + 5]};
}

// The number of whole records of `size` bytes after byte 9 that the count allows.
std::size_t records(Frame f, std::size_t size) {
    // The smallest of the announced count, the cap and what fits in the frame. A count of 5 in a
    // 70 byte frame with records of 27 gives (70 - 9) / 27 = 2. The subtraction is unsigned and
    // needs at least 9 bytes, which the layouts of the list answers demand.
    return std::min<std::size_t>({le32(f, 5), MAX_LIST, (f.size() - 9) / size});
}

// Reads fixed offsets without checking them, so the frame must have at least the layout's minimum
// length; decode tests that first. A field added here beyond that minimum needs the minimum in
// LAYOUTS raised too.
In read(const Layout& l, Frame f) {
    switch (l.record) {
        case Record::Status: {
            // The fields end at 42 + 4 = 46, exactly the minimum length for this record.
            siege::Status s{f[5], date_at(f, 6), date_at(f, 12), date_at(f, 18), name_at(f, 24, 8), name_at(f, 32, 10), be32(f, 42)};
            return In{In::Status{f[4], std::move(s)}};
        }
        case Record::Register: return In{In::Register{f[4]}};
        case Record::GiveUp: return In{In::GiveUp{f[4]}};
        // The marks are at 13, as in the Mark answer; the bytes from 5 to 12 are passed over.
        case Record::Registration: return In{In::Registration{f[4], be32(f, 13), f[17] != 0}};
        case Record::Mark: return In{In::Mark{f[4], be32(f, 13)}};
        case Record::Buy: return In{In::Buy{f[4], le32(f, 5), le32(f, 9)}};
        case Record::Repair: return In{In::Repair{f[4], le32(f, 5), le32(f, 9), le32(f, 13), le32(f, 17)}};
        case Record::Upgrade: return In{In::Upgrade{f[4], le32(f, 5), le32(f, 9), le32(f, 13), le32(f, 17)}};
        case Record::Taxes: return In{In::Taxes{f[4], f[5], f[6], be64(f, 7)}};
        case Record::TaxChange: return In{In::TaxChange{f[4], f[5], be32(f, 6)}};
        case Record::Withdraw: return In{In::Withdraw{f[4], be64(f, 5)}};
        case Record::StoreTax: return In{In::StoreTax{f[4], f[5]}};
        case Record::HuntPublic: return In{In::HuntPublic{f[4], f[5] != 0}};
        case Record::Hunt: return In{In::Hunt{f[4], f[5] != 0, le32(f, 6), le32(f, 10), le32(f, 14)}};
        case Record::HuntEnter: return In{In::HuntEnter{f[4]}};
        case Record::Npcs: {
            In::Npcs out{f[4], {}};
            const std::size_t n = records(f, 27);
            for (std::size_t i = 0; i < n; ++i) {
                const Frame r = f.subspan(9 + 27 * i, 27);
                // Six little-endian numbers fill bytes 0 to 23, and the alive flag is the last
                // byte, 26; bytes 24 and 25 are passed over.
                out.list.push_back({le32(r, 0), le32(r, 4), le32(r, 8), le32(r, 12), le32(r, 16), le32(r, 20), r[26] != 0});
            }
            return In{std::move(out)};
        }
        case Record::Registered: {
            In::Registered out;
            const std::size_t n = records(f, 14);
            for (std::size_t i = 0; i < n; ++i) {
                const Frame r = f.subspan(9 + 14 * i, 14);
                // Unlike the other two lists, the number in this record is big-endian. The list
                // has no result code either, so byte 4 of the frame is not read.
                out.list.push_back({name_at(r, 0, 8), be32(r, 8), r[12] != 0});
            }
            return In{std::move(out)};
        }
        case Record::Sides: {
            In::Sides out{f[4], {}};
            const std::size_t n = records(f, 14);
            for (std::size_t i = 0; i < n; ++i) {
                const Frame r = f.subspan(9 + 14 * i, 14);
                out.list.push_back({r[0], r[1] != 0, name_at(r, 2, 8), le32(r, 10)});
            }
            return In{std::move(out)};
        }
    }
    return In{In::Register{0}};  // not reached: every record is read above
}

}  // namespace

// [SECTION] Answers

const Layout* layout_of(Frame f) {
    // Long enough for the type byte and the code of a short head; the long head needs a fourth
    // byte, tested below. The pointer returned refers to the constant table and stays valid.
    if (f.size() < 3) return nullptr;
    const bool short_head = f[0] == 0xC1 || f[0] == 0xC3;
    if (!short_head && f[0] != 0xC2 && f[0] != 0xC4) return nullptr;
    if (!short_head && f.size() < 4) return nullptr;
    const std::uint8_t code = short_head ? f[2] : f[3];
    // A three byte short frame has no sub-code. It then differs from every layout that asks for
    // one and matches none of the short ones.
    const std::optional<std::uint8_t> sub = short_head && f.size() > 3 ? std::optional(f[3]) : std::nullopt;
    for (const Layout& l : LAYOUTS) {
        if (l.short_head != short_head || l.code != code) continue;
        if (l.sub && l.sub != sub) continue;
        return &l;
    }
    return nullptr;
}

// Gives nothing for a frame the windows do not read or one below its minimum length. Longer frames
// are accepted and the extra bytes ignored.
std::optional<In> decode(Frame f) {
    const Layout* l = layout_of(f);
    if (!l || f.size() < l->least) return std::nullopt;
    return read(*l, f);
}

// [SECTION] Requests

namespace request {

namespace {

// Least significant byte first: 258 becomes 02 01 00 00, while put_be below writes 00 00 01 02.
void put_le(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put_be(Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// A C1 frame of `body`, its length byte filled in.
Request c1(std::string_view label, Bytes body) {
    // The two header bytes go in before the length is taken, because the length counts them: a
    // status request has a body of 2 and says 4. One byte is enough here, as the longest request,
    // improve, comes to 20.
    body.insert(body.begin(), {0xC1, 0x00});
    body[1] = std::uint8_t(body.size());
    return {label, std::move(body)};
}

}  // namespace

Request status() { return c1("status", {0xB2, 0x00}); }
Request registration_state() { return c1("registration state", {0xB2, 0x03}); }
Request sign_up() { return c1("sign up", {0xB2, 0x01}); }
Request give_up() { return c1("give up", {0xB2, 0x02, 0x01}); }
Request register_mark(std::uint8_t bag_position) { return c1("register a mark", {0xB2, 0x04, bag_position}); }
Request registered_guilds() { return c1("registered guilds", {0xB4}); }
Request siege_guilds() { return c1("siege guilds", {0xB5}); }
Request gate_list() { return c1("gate list", {0xB3, 0x01}); }
Request statue_list() { return c1("statue list", {0xB3, 0x02}); }
// Asks again for the list that holds this kind of entry; any number other than STATUE means the
// gates.
Request list_again(std::uint32_t number) { return c1("list again", {0xB3, std::uint8_t(number == STATUE ? 0x02 : 0x01)}); }
Request tax_info() { return c1("tax info", {0xB2, 0x08}); }

Request buy(std::uint32_t number, std::uint32_t index) {
    Bytes b{0xB2, 0x05};
    put_le(b, number);
    put_le(b, index);
    return c1("buy", std::move(b));
}
Request repair(std::uint32_t number, std::uint32_t index) {
    Bytes b{0xB2, 0x06};
    put_le(b, number);
    put_le(b, index);
    return c1("repair", std::move(b));
}
// The four numbers go out in the order of the parameters, little-endian like those of buy and
// repair.
Request improve(std::uint32_t number, std::uint32_t index, std::uint32_t kind, std::uint32_t level) {
    Bytes b{0xB2, 0x07};
    for (std::uint32_t v : {number, index, kind, level}) put_le(b, v);
    return c1("improve", std::move(b));
}
// Here the rate is big-endian, unlike the numbers of buy, repair and improve.
Request tax(std::uint8_t kind, std::uint32_t rate) {
    Bytes b{0xB2, 0x09, kind};
    put_be(b, rate);
    return c1("tax", std::move(b));
}
Request withdraw(std::uint32_t amount) {
    Bytes b{0xB2, 0x10};
    put_be(b, amount);
    return c1("withdraw", std::move(b));
}
// The same codes as a tax change, with kind 3. The Applier treats a TaxChange answer of kind 3
// accordingly, as the new price of the hunt and not as a tax rate.
Request hunt_fee(std::uint32_t fee) {
    Bytes b{0xB2, 0x09, 0x03};
    put_be(b, fee);
    return c1("Vido ve Zuzeze fee", std::move(b));
}
Request hunt_public(bool open) { return c1("Vido ve Zuzeze public", {0xB2, 0x1F, std::uint8_t(open ? 1 : 0)}); }
Request hunt_enter(std::uint32_t fee) {
    Bytes b{0xB9, 0x05};
    put_le(b, fee);
    return c1("enter the Vido ve Zuzeze", std::move(b));
}

}  // namespace request

// [SECTION] Outcome lines

std::optional<Line> outcome(const In& in) {
    // Compares the rule's Record with the variant index, which works because the enum follows the
    // order of the alternatives. Records without a rule print nothing.
    const auto rule = std::ranges::find_if(OUTCOMES, [&](const Outcome& o) { return std::size_t(o.record) == in.what.index(); });
    if (rule == OUTCOMES.end()) return std::nullopt;
    // Reads the result from whichever record is held; the fallback to 0 lets the lambda compile
    // for alternatives that have no result field.
    const std::uint8_t code = std::visit([](const auto& r) -> std::uint8_t {
        if constexpr (requires { r.result; }) return r.result;
        else return 0;
    }, in.what);
    // Starts with the rule's fallback text, which the first matching pick replaces. For Register,
    // code 3 gives 1503 + 3 = 1506 and code 9, outside the pick, gives 1503. For Buy, code 1
    // clears the text, so a success prints no line.
    std::optional<std::uint32_t> text = rule->other;
    for (const Outcome::Pick& p : rule->used())
        if (code >= p.from && code <= p.to) {
            text = p.text == 0 ? std::nullopt : std::optional(p.text + (p.plus_code ? code : 0));
            break;
        }
    if (!text) return std::nullopt;
    return Line{*text, rule->blue_on_1 && code == 1};
}

// [SECTION] Applying

namespace {

// Applies one answer: changes the state directly and collects in out what the caller has to do,
// such as requests to send, a window to open or a text to tell. Nothing is sent from here.
struct Applier {
    Siege& s;
    float now;
    std::uint32_t zen;
    Applied out;

    void operator()(const In::Status& r) {
        // Codes 1 and 2 both carry a usable status; for the others the old one is kept.
        if (r.result != 1 && r.result != 2) return;
        s.status = r.status;
        // The arrival time is stored with the status because the calendar counts its remaining
        // seconds from it.
        s.status_at = now;
        // asking marks a status that was requested to open the window. It is cleared at once, so a
        // later status updates the data without opening the window or changing its tab.
        if (!s.asking) return;
        s.asking = false;
        s.guard_tab = 0;
        out.open = GUARD;
        out.sends.push_back(request::registration_state());
    }
    void operator()(const In::Register& r) {
        if (r.result == 1) out.sends.push_back(request::registration_state());
    }
    void operator()(const In::GiveUp& r) {
        if (r.result != 1) return;
        // The old registration is dropped at once, so the hero does not appear signed up while the
        // two requests below are still unanswered.
        s.registration.reset();
        out.sends.push_back(request::registration_state());
        out.sends.push_back(request::registered_guilds());
    }
    // Stored for any result, since a result other than 1 is itself the news that the guild is not
    // signed up.
    void operator()(const In::Registration& r) { s.registration = Registration{r.marks, r.result == 1}; }
    void operator()(const In::Mark& r) {
        if (r.result == 1 && s.registration) s.registration->marks = r.marks;
    }
    // Purchase, repair and upgrade do not change the entry here. A success asks for the list
    // again, and the answer replaces it.
    void operator()(const In::Buy& r) { again(r.result, r.number); }
    void operator()(const In::Repair& r) { again(r.result, r.number); }
    void operator()(const In::Upgrade& r) { again(r.result, r.number); }
    void operator()(const In::Taxes& r) {
        if (r.result != 1) return;
        s.taxes = Taxes{r.first, r.second, r.money};
        // The edits start again from the confirmed rates, which discards steps not yet applied and
        // turns the Apply button off.
        s.rate_edits = {r.first, r.second};
    }
    // Kinds 1 and 2 are the two tax rates, kind 3 the hunt fee. A change for a record that has not
    // been received is ignored.
    void operator()(const In::TaxChange& r) {
        if (r.result != 1) return;
        if (r.kind == 1 || r.kind == 2) {
            if (!s.taxes) return;
            // The rate is sent as 32 bits but kept in 8. A plain cast would turn 300 into 44, so
            // it is held at 255 and logged.
            if (r.value > 255) engine::log::warn("siege: tax rate {} is out of range, kept at 255", r.value);
            (r.kind == 1 ? s.taxes->first : s.taxes->second) = std::uint8_t(std::min<std::uint32_t>(r.value, 255));
        } else if (r.kind == 3 && s.hunt) {
            // Setting both makes the edited fee equal to the price in force, which turns the
            // button for setting the fee off.
            s.hunt->price = s.hunt->fee = r.value;
        }
    }
    void operator()(const In::Withdraw& r) {
        if (r.result == 1 && s.taxes) s.taxes->money = r.money;
    }
    void operator()(const In::HuntPublic& r) {
        if (r.result == 1) {
            if (s.hunt) s.hunt->open = r.open;
        } else {
            out.tell = r.result == 2 ? 1575 : 1627;
        }
    }
    void operator()(const In::Npcs& r) {
        if (r.result != 1) return;
        // Both lists come in the same record, so the number of the first entry tells which one it
        // is. An empty list has no entry to tell by and counts as kind 0.
        const std::uint32_t kind = r.list.empty() ? 0 : r.list.front().number;
        if (kind == GATE) s.gates = r.list;
        else if (kind == STATUE) s.statues = r.list;
        else engine::log::info("siege: a list of {} records of kind {} is dropped", r.list.size(), kind);
    }
    void operator()(const In::Registered& r) { s.registered = r.list; }
    void operator()(const In::Sides& r) { s.sides = Sides{r.result, r.list}; }
    void operator()(const In::Hunt& r) {
        // Role 0 is a refusal: a text is told, no window opens and an earlier hunt record stays as
        // it was.
        if (r.role == 0) {
            out.tell = 1627;
            return;
        }
        // The price goes in twice, as the price in force and as the starting value of the edited
        // fee.
        s.hunt = Hunt{r.price, r.max, r.unit, r.price, r.role, r.open};
        out.open = TRIALS;
    }
    void operator()(const In::HuntEnter& r) {
        if (r.result != 0) return;
        // Told when entry is refused with result 0: text 1628 if the hero has less zen than the
        // known price, otherwise the general 1627.
        out.tell = s.hunt && zen < s.hunt->price ? 1628 : 1627;
    }
    void operator()(const In::StoreTax& r) {
        engine::log::info("siege: tax rate type {} {}%", r.kind, r.rate);
        // Only the rate of kind 2 is handed on to the caller; the others end in the log line.
        if (r.kind == 2) out.store_tax = r.rate;
    }

    void again(std::uint8_t result, std::uint32_t number) {
        if (result == 1) out.sends.push_back(request::list_again(number));
    }
};

}  // namespace

// The visitor is passed as a named object, so what the overload puts in out is still there to be
// moved out afterwards. zen is the hero's money at this moment and is used for the refused entry
// alone.
Applied apply(Siege& siege, const In& in, float now, std::uint32_t zen) {
    Applier a{siege, now, zen, {}};
    std::visit(a, in.what);
    return std::move(a.out);
}

}  // namespace siege
