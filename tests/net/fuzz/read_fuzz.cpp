// libFuzzer target: feeds arbitrary bytes to the frame reader (net::Conn::read) until it
// fails, with either key family. A crash, a sanitizer report or a hang is a finding.
#include <cstdint>
#include <string_view>

#include "engine/log/log.hpp"
#include "net/frames.hpp"

// The reader's only log use is an error line; the fuzz build does without spdlog.
namespace engine::log {
void write(Level, std::string_view) {}
bool enabled(Level) { return false; }
}  // namespace engine::log

namespace {

struct Bytes : net::Stream {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::expected<void, net::IoError> read_exact(std::span<std::uint8_t> into) override {
        if (size - at < into.size()) {
            at = size;
            return std::unexpected(net::IoError{true, "end of stream"});
        }
        std::copy_n(data + at, into.size(), into.begin());
        at += into.size();
        return {};
    }
    std::expected<void, std::string> write_all(std::span<const std::uint8_t>) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    net::Conn conn = net::Conn::fresh(data[0] & 1);
    // Let some inputs start in step with the server's counter.
    conn.recv_keys.counter = std::uint8_t(data[0] >> 1);
    Bytes in;
    in.data = data + 1;
    in.size = size - 1;
    for (int i = 0; i < 1000; ++i) {
        auto f = conn.read(in);
        if (!f) break;
        // Whatever comes out is a whole frame with a valid header and a matching length.
        std::size_t h = net::header_len((*f)[0]);
        if (h == 0 || f->size() < h) __builtin_trap();
        if (((*f)[0] == net::C3 || (*f)[0] == net::C4) && f->size() > h && std::size_t((*f)[0] == net::C3 ? (*f)[1] : ((*f)[1] << 8 | (*f)[2])) != f->size())
            __builtin_trap();
    }
    return 0;
}
