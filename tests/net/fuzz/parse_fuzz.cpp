// libFuzzer target for the decoders of deciphered server frames: every input is one frame,
// handed to the event decoder (net::parse), the item-record measure, the character list, the
// create answer and the character info that enters the world. A crash, a sanitizer report or
// a broken promise of a decoder (checked below, trapping) is a finding.
#include <cstdint>
#include <span>
#include <variant>

#include "net/parse.hpp"
#include "net/session.hpp"
#include "tests/support/fuzz/text_checks.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// A text from the server is valid UTF-8 and goes through the text helpers.
void server_text(const std::string& s) {
    check(text::is_utf8(s));
    fuzz_text::check_text(s);
}
void server_text(const std::optional<std::string>& s) {
    if (s) server_text(*s);
}

// Item records and texts decoded from the frame are never longer than the frame.
void check_events(const std::vector<net::Event>& events, std::size_t size) {
    for (const auto& e : events) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (requires { v.item; }) {
                    if constexpr (std::is_same_v<decltype(v.item), std::vector<std::uint8_t>>) check(v.item.size() <= size);
                    else if (v.item) check(v.item->size() <= size);
                }
                if constexpr (requires { v.items; })
                    for (const auto& [slot, item] : v.items) check(item.size() <= size);
                if constexpr (std::is_same_v<T, net::Event::LeftView> || std::is_same_v<T, net::Event::GroundGone>)
                    check(v.ids.size() * 2 <= size);
                // Texts from the server: valid UTF-8, then through the helpers.
                if constexpr (requires { v.name; }) server_text(v.name);
                if constexpr (requires { v.text; }) server_text(v.text);
            },
            static_cast<const net::EventVariant&>(e));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> frame(data, size);
    check_events(net::parse(frame), size);

    const auto item = net::item_len(frame);
    check(!item.complete || item.len <= size);

    if (auto list = net::roster(frame)) {
        check(size >= 7 && list->size() <= frame[6]);
        for (const auto& c : *list) {
            check(c.info.stage >= 1 && c.info.stage <= 3 && c.info.name.size() <= 30 && text::is_utf8(c.info.name));
            fuzz_text::check_text(c.info.name);
        }
    }
    if (auto made = net::created(frame)) check(made->info.stage >= 1 && made->info.stage <= 3);

    net::CharInfo chosen;
    chosen.name = "Ayla";
    const auto world = net::entered(frame, chosen);
    check(world.has_value() == (size > 7));
    if (world) {
        check(world->size() == 7);
        const auto* raw = std::get_if<net::Event::Raw>(&world->back());
        check(raw && raw->frame.size() == size);
    }
    fuzz_text::check_text(frame);
    return 0;
}
