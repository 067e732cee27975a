// The small world's party with its one partner: invitations both ways, the member list, the
// rules and the lead by chat command, leaving and kicking, and the shares of experience and
// zen.
#include "support/server/party.hpp"

#include <algorithm>

#include "net/frames.hpp"
#include "support/server/world.hpp"

namespace testserver {

namespace {

// The leader sits in slot 0 either way, so a change of lead swaps both slots.
constexpr std::uint8_t HERO_SLOT_LED = 1, PARTNER_SLOT_LED = 0;  // in the partner's party
constexpr std::uint8_t HERO_SLOT_LEADS = 0, PARTNER_SLOT_LEADS = 1;

// Lowest byte first, unlike zen_frame(): 200 goes out as C8 00 00 00.
void put_u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// The text starts at byte 13, after three bytes of head and code and ten of name, as chat_frame()
// lays it out. It ends at a zero or at the frame's end, so a missing terminator does no harm.
std::string text_of(const Bytes& chat) {
    std::string s;
    for (std::size_t i = 13; i < chat.size() && chat[i] != 0; ++i) s.push_back(char(chat[i]));
    return s;
}

// High byte first, with the top bit masked off: 81 25 reads as 0x0125. The caller must have
// checked that byte at + 1 exists.
std::uint16_t id_of(const Bytes& f, std::size_t at) { return std::uint16_t(((f[at] & 0x7F) << 8) | f[at + 1]); }

// The partner's life step: down from full a step a share, then up again.
std::uint8_t partner_share(std::size_t shares) {
    // Tenths of full life: no share gives 10, the third 4, the sixth 10 again. It never reaches 0,
    // so the partner does not look dead.
    constexpr std::uint8_t STEPS[] = {10, 8, 6, 4, 7, 9};
    return STEPS[shares % std::size(STEPS)];
}

}  // namespace

Bytes notice_frame(std::string_view text) {
    Bytes body{0x0D, 0x01};
    body.resize(11, 0);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return frame(net::C1, body);
}

// Each member takes 24 bytes: ten of name, six single bytes, then life and maximum of four each.
Bytes party_list_frame(const std::vector<Listed>& members) {
    Bytes body{0x42, 0x01, std::uint8_t(members.size())};
    for (const Listed& m : members) {
        Bytes name(10, 0);
        // A longer name is cut to ten bytes; a name of exactly ten has no closing zero.
        std::copy_n(m.name.begin(), std::min<std::size_t>(10, m.name.size()), name.begin());
        body.insert(body.end(), name.begin(), name.end());
        body.insert(body.end(), {m.slot, m.map, m.x, m.y, 0, 0});
        put_u32(body, m.life);
        put_u32(body, m.max);
    }
    return frame(net::C1, body);
}

Bytes party_life_frame(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& shares) {
    Bytes body{0x44, std::uint8_t(shares.size())};
    // Slot in the upper four bits, share in the lower: slot 1 at 8 tenths is 0x18.
    for (auto [slot, share] : shares) body.push_back(std::uint8_t(slot << 4 | (share & 0x0F)));
    return frame(net::C1, body);
}

Bytes chat_frame(std::string_view name, std::string_view text) {
    Bytes body{0x00};
    Bytes field(10, 0);
    std::copy_n(name.begin(), std::min<std::size_t>(10, name.size()), field.begin());
    body.insert(body.end(), field.begin(), field.end());
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return frame(net::C1, body);
}

Bytes party_left_frame(std::uint8_t slot) { return frame(net::C1, {0x43, slot}); }
Bytes party_result_frame(std::uint8_t code) { return frame(net::C1, {0x41, code}); }

// Highest byte first: 1000 is 00 00 03 E8.
Bytes zen_frame(std::uint32_t zen) {
    return frame(net::C3, {0x22, 0xFE, std::uint8_t(zen >> 24), std::uint8_t(zen >> 16), std::uint8_t(zen >> 8), std::uint8_t(zen)});
}

// [SECTION] The partner

void PartyPlay::enter(std::string hero, std::uint8_t x, std::uint8_t y) {
    hero_ = std::move(hero);
    x_ = x, y_ = y;
    // Clearing invited_ lets tick() send the invitation again after a new entry; formed_at_ needs
    // no reset, as form() sets it before it is read.
    invited_ = formed_ = hero_leads_ = zen_shared_ = join_ = pinged_ = false;
    shares_ = 0;
}

Bytes PartyPlay::list() const {
    const Listed hero{hero_, hero_leads_ ? HERO_SLOT_LEADS : HERO_SLOT_LED, std::uint8_t(WORLD_MAP), x_, y_, 120, 120};
    // The life follows the last share sent: after one share the step is 8, so 200 * 8 / 10 shows
    // 160 of 200.
    const Listed partner{std::string(WORLD_PLAYER_NAME), hero_leads_ ? PARTNER_SLOT_LEADS : PARTNER_SLOT_LED,
                         std::uint8_t(WORLD_MAP), WORLD_PLAYER_X, WORLD_PLAYER_Y,
                         PARTNER_LIFE * partner_share(shares_) / 10, PARTNER_LIFE};
    // Leader first, in the order of the slots.
    return party_list_frame(hero_leads_ ? std::vector{hero, partner} : std::vector{partner, hero});
}

Bytes PartyPlay::rules_notice() const {
    return notice_frame(std::string("[Party] zen ") + (zen_shared_ ? "shared" : "picker") + ", join requests " +
                        (join_ ? "on" : "off"));
}

// Starts every party afresh, whoever leads: formed_at_ is the zero point for both the shares and
// the ping in tick(), so the counts must restart with it.
void PartyPlay::form(bool hero_leads, std::chrono::milliseconds t, std::vector<Bytes>& out) {
    formed_ = true;
    hero_leads_ = hero_leads;
    // The partner's own party shares its zen; one the hero founds starts with the picker's rule.
    zen_shared_ = !hero_leads;
    join_ = false;
    formed_at_ = t;
    shares_ = 0;
    pinged_ = false;
    out.push_back(list());
    out.push_back(rules_notice());
}

void PartyPlay::disband(std::vector<Bytes>& out) {
    // Only the hero's slot is reported here; a kicked partner's leave is sent by answer()
    // beforehand. invited_ stays as it was, so an automatic invitation that already went out is
    // not repeated.
    out.push_back(party_left_frame(hero_leads_ ? HERO_SLOT_LEADS : HERO_SLOT_LED));
    formed_ = false;
}

Answer PartyPlay::command(std::string_view text, std::chrono::milliseconds t) {
    Answer a;
    // Only a leading hero may change rules. A rule that matches none of the four lines changes
    // nothing, but the current rules are still sent back.
    if (text.starts_with("/partyrules ") && formed_ && hero_leads_) {
        if (text == "/partyrules zen shared") zen_shared_ = true;
        if (text == "/partyrules zen picker") zen_shared_ = false;
        if (text == "/partyrules join on") join_ = true;
        if (text == "/partyrules join off") join_ = false;
        a.frames.push_back(rules_notice());
    } else if (text == std::string("/partylead ") + std::string(WORLD_PLAYER_NAME) && formed_ && hero_leads_) {
        // The rules stay as they were; the new list shows the swapped slots, and further
        // "/partyrules" lines now get no frames.
        hero_leads_ = false;
        a.frames.push_back(list());
    } else if (text == std::string("/partyjoin ") + std::string(WORLD_PLAYER_NAME) && !formed_) {
        form(false, t, a.frames);
    }
    return a;  // "/partyprefs" and the rest: taken, nothing to say
}

// No value means the frame is not the party's and is left to the caller; an Answer without frames
// means it was taken and there is nothing to say.
std::optional<Answer> PartyPlay::answer(const Bytes& f, std::chrono::milliseconds t) {
    if (f.size() < 3 || f[0] != net::C1) return std::nullopt;
    if (f[2] == 0xD4 && f.size() >= 5) {
        // Noted in passing: the position is kept for list() and the ping, and the frame still goes
        // on to its other readers.
        x_ = f[3], y_ = f[4];  // where the hero stands for the next list
        return std::nullopt;
    }
    if (f[2] == 0x00 && f.size() > 13) {
        const std::string text = text_of(f);
        // Ordinary chat is passed on, while a line starting with "/party" is kept here even when
        // command() finds nothing to do.
        if (!text.starts_with("/party")) return std::nullopt;
        return command(text, t);
    }
    Answer a;
    // Byte 3 is the hero's choice, bytes 4 and 5 the inviter's id. It counts only once the
    // invitation is out; a refusal leaves invited_ set, so tick() does not ask again.
    if (f[2] == 0x41 && f.size() >= 6 && invited_ && !formed_ && id_of(f, 4) == WORLD_PLAYER_ID) {
        if (f[3] == 1) form(false, t, a.frames);
        else a.frames.push_back(party_result_frame(1));
    } else if (f[2] == 0x40 && f.size() >= 5 && !formed_ && id_of(f, 3) == WORLD_PLAYER_ID) {
        // The partner accepts the hero's invitation at once, and the hero leads.
        form(true, t, a.frames);
    } else if (f[2] == 0x42 && formed_) {
        a.frames.push_back(list());
    } else if (f[2] == 0x43 && f.size() >= 4 && formed_) {
        const std::uint8_t hero_slot = hero_leads_ ? HERO_SLOT_LEADS : HERO_SLOT_LED;
        // Byte 3 names the slot to go. A leading hero who kicks slot 1 gets two frames, the leave
        // of 1 and then his own of 0, since a party of one cannot stand. As a plain member he can
        // only take himself out: naming the leader's slot 0 does nothing.
        if (f[3] != hero_slot && hero_leads_) a.frames.push_back(party_left_frame(f[3]));
        if (f[3] == hero_slot || hero_leads_) disband(a.frames);
    } else if (f[2] < 0x40 || f[2] > 0x44) {
        // The codes 0x40 to 0x44 stay the party's even when no branch above fits, such as a list
        // request without a party.
        return std::nullopt;
    }
    return a;
}

void PartyPlay::invite(std::vector<Bytes>& out, bool again) {
    // `again` lifts only the once-per-entry rule; a standing party blocks the invitation either
    // way.
    if ((invited_ && !again) || formed_) return;
    invited_ = true;
    out.push_back(frame(net::C1, {0x40, std::uint8_t(WORLD_PLAYER_ID >> 8), std::uint8_t(WORLD_PLAYER_ID)}));
}

void PartyPlay::tick(std::chrono::milliseconds t, std::vector<Bytes>& out, std::uint32_t& zen) {
    // True on every tick once the delay is over; invited_ keeps it to one invitation.
    if (invite_after_.count() > 0 && t >= invite_after_) invite(out);
    if (formed_ && !pinged_ && t >= formed_at_ + WORLD_PARTNER_PING_AFTER) {
        pinged_ = true;
        // Added as int and capped at 255, as a byte would wrap round to the other edge of the map.
        const int x = std::min(int(x_) + WORLD_PARTNER_PING_STEPS, 255);
        out.push_back(chat_frame(WORLD_PLAYER_NAME, "~[ping:" + std::to_string(WORLD_MAP) + ":" + std::to_string(x) + ":" +
                                                        std::to_string(y_) + "]"));
        // ... and leaves his pin where the party hunts next, on another map.
        out.push_back(chat_frame(WORLD_PLAYER_NAME, "~[pin:" + std::to_string(WORLD_PARTNER_PIN_MAP) + ":" +
                                                        std::to_string(WORLD_PARTNER_PIN_X) + ":" +
                                                        std::to_string(WORLD_PARTNER_PIN_Y) + "]"));
    }
    // An interval of 0 must stop here, or the loop below would never end.
    if (!formed_ || share_every_.count() <= 0) return;
    // Catches up on each share that fell due since the last tick. With an interval of 1000 ms and
    // one share sent, a tick 3500 ms after forming sends the second and third.
    for (; t >= formed_at_ + share_every_ * (shares_ + 1); ++shares_) {
        out.push_back(exp_frame(PARTY_EXP));
        // The sum is made in 64 bits and capped at 2,000,000,000, then written back to the
        // caller's count, so 1,999,999,900 plus 250 gives the cap.
        if (zen_shared_) out.push_back(zen_frame(zen = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(zen) + PARTY_ZEN, 2'000'000'000))));
        const std::uint8_t partner = hero_leads_ ? PARTNER_SLOT_LEADS : PARTNER_SLOT_LED;
        const std::uint8_t hero = hero_leads_ ? HERO_SLOT_LEADS : HERO_SLOT_LED;
        // shares_ goes up only after this pass, so the step is taken for shares_ + 1; a list asked
        // for afterwards then shows the same life.
        out.push_back(party_life_frame({{partner, partner_share(shares_ + 1)}, {hero, 10}}));
    }
}

}  // namespace testserver
