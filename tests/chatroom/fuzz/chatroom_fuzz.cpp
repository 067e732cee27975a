// libFuzzer target for the chat-room link's reading: the first byte picks the road. 0: one
// frame decoded; 1: the bytes as the room server's stream, frame after frame until it fails,
// each decoded; 2: the bytes as a line said, whose frame must decode back to that line. Built
// only with clang (target chatroom_fuzz). A crash, a sanitizer report or a broken promise (a
// trap) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "chatroom/link.hpp"
#include "engine/base/text.hpp"
#include "net/socket.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

struct Memory : net::Stream {
    std::span<const std::uint8_t> in;
    std::expected<void, net::IoError> read_exact(std::span<std::uint8_t> into) override {
        if (in.size() < into.size()) return std::unexpected(net::IoError{true, "end of stream"});
        std::copy_n(in.begin(), into.size(), into.begin());
        in = in.subspan(into.size());
        return {};
    }
    std::expected<void, std::string> write_all(std::span<const std::uint8_t>) override { return {}; }
};

// What any decoded event promises: names of at most a name field, texts of at most a line.
void heard(std::span<const std::uint8_t> frame) {
    const std::optional<chatroom::Heard> h = chatroom::decode(frame);
    if (!h) return;
    using H = chatroom::Heard;
    if (const auto* m = std::get_if<H::Members>(&*h)) {
        // n members end at byte 8 + 11 n; an empty list needs only the 7-byte head.
        check(m->list.size() <= 255 && (m->list.empty() || m->list.size() * 11 + 8 <= frame.size()));
        for (const auto& who : m->list) check(text::is_utf8(who.name) && who.name.size() <= 30);
    } else if (const auto* s = std::get_if<H::Said>(&*h)) {
        check(text::is_utf8(s->text) && s->text.size() <= 3 * 255);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: heard(in); break;
        case 1: {
            Memory stream;
            stream.in = in;
            for (std::size_t frames = 0; frames < 1000; ++frames) {
                const auto before = stream.in.size();
                const auto frame = chatroom::read(stream);
                if (!frame) break;
                check(frame->size() >= 2 && before - stream.in.size() == frame->size());  // read whole, no more
                heard(*frame);
            }
            break;
        }
        default: {
            const std::string text = text::lossy(in);
            const chatroom::Bytes f = chatroom::line_frame(text);
            check(f.size() == std::size_t(f[1]) && f.size() <= 255);
            const auto back = chatroom::decode(f);
            check(back && std::holds_alternative<chatroom::Heard::Said>(*back));
            const std::string& said = std::get<chatroom::Heard::Said>(*back).text;
            check(text.starts_with(said));  // the text as said, cut, up to a NUL
        }
    }
    return 0;
}
