// libFuzzer target: feeds arbitrary bytes to the frame reader (net::Conn::read) until it
// fails, with either key family, and sends every frame it reads back through both directions
// of the line: sealed by the server and read by the client, chained and sealed by the client
// and read and unchained by the server, each must give the frame back unchanged. A crash, a
// sanitizer report, a hang or a frame that does not come back (a trap) is a finding.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/log/log.hpp"
#include "net/frames.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// The input as a stream; it ends as a closed connection, or as a failed one when its
// length is odd.
struct Bytes : net::Stream {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::expected<void, net::IoError> read_exact(std::span<std::uint8_t> into) override {
        if (size - at < into.size()) {
            at = size;
            if (size % 2) return std::unexpected(net::IoError{false, "connection reset"});
            return std::unexpected(net::IoError{true, "end of stream"});
        }
        std::copy_n(data + at, into.size(), into.begin());
        at += into.size();
        return {};
    }
    std::expected<void, std::string> write_all(std::span<const std::uint8_t>) override { return {}; }
};

struct Wire : net::Stream {
    net::Bytes bytes;
    std::size_t at = 0;
    std::expected<void, net::IoError> read_exact(std::span<std::uint8_t> into) override {
        if (bytes.size() - at < into.size()) return std::unexpected(net::IoError{true, "end of stream"});
        std::copy_n(bytes.begin() + std::ptrdiff_t(at), into.size(), into.begin());
        at += into.size();
        return {};
    }
    std::expected<void, std::string> write_all(std::span<const std::uint8_t> b) override {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return {};
    }
};

// The server's ends of the two cipher directions.
net::Modulus server_out(bool kessa) {
    return net::Modulus::from(net::keys::inverted(kessa ? net::keys::PRODUCT_FROM_SERVER : net::keys::DEFAULT_FROM_SERVER));
}
net::Modulus server_in(bool kessa) {
    return net::Modulus::from(net::keys::inverted(kessa ? net::keys::PRODUCT_TO_SERVER : net::keys::DEFAULT_TO_SERVER));
}

void round_trips(const net::Bytes& f, bool kessa, std::uint8_t counter) {
    // Server to client.
    auto out = server_out(kessa);
    out.counter = counter;
    Wire down;
    down.bytes = net::seal(f, out);
    if (!down.bytes.empty()) {  // a C3 frame too long for its length field once sealed is dropped
        auto keys = net::Modulus::from_server(kessa);
        keys.counter = counter;
        const auto back = net::read_frame(down, keys, std::nullopt);
        check(back && *back == f && down.at == down.bytes.size());
    }
    // Client to server.
    net::Conn client = net::Conn::fresh(kessa, std::make_shared<net::Shared>());
    client.send_keys.counter = counter;
    Wire up;
    if (client.send(up, f) && !up.bytes.empty()) {
        auto keys = server_in(kessa);
        keys.counter = counter;
        auto back = net::read_frame(up, keys, std::nullopt);
        check(back.has_value());
        net::unchain(*back, client.send_keys.table);
        check(*back == f);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool kessa = data[0] & 1;
    auto line = std::make_shared<net::Shared>();
    net::Conn conn = net::Conn::fresh(kessa, line);
    // Let some inputs start in step with the server's counter.
    conn.recv_keys.counter = std::uint8_t(data[0] >> 1);
    Bytes in;
    in.data = data + 1;
    in.size = size - 1;
    // Some lines are muted: then no frame is ever handed over.
    const bool muted = size % 7 == 0;
    if (muted) line->mute();
    std::uint8_t code = 0, sub = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint8_t counter = conn.recv_keys.counter;
        // Every other frame is waited for by the codes of the one before; others are dropped.
        auto f = i % 2 ? conn.wait(in, code, sub) : conn.read(in);
        if (!f) break;
        check(!muted);
        // Whatever comes out is a whole frame with a valid header and a matching length.
        std::size_t h = net::header_len((*f)[0]);
        check(h != 0 && f->size() >= h);
        if (((*f)[0] == net::C3 || (*f)[0] == net::C4) && f->size() > h)
            check(std::size_t((*f)[0] == net::C3 ? (*f)[1] : ((*f)[1] << 8 | (*f)[2])) == f->size());
        check(line->heard_count() > 0 && line->heard_at().has_value());
        if (i % 2) check(net::is(*f, code, sub));
        if (f->size() > h + 1) {
            code = (*f)[h];
            sub = (*f)[h + 1];
            check(net::is(*f, code, sub));
        }
        if (i % 2 == 0) round_trips(*f, kessa, counter);
    }
    // Account texts are scrambled into fixed-width fields; scrambling twice gives them back.
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 24));
    const auto field = net::xor3(text, 20);
    const auto back = net::xor3(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()), 20);
    const std::size_t kept = std::min<std::size_t>(text.size(), 20);
    check(field.size() == 20 && std::equal(back.begin(), back.begin() + std::ptrdiff_t(kept), data) &&
          std::all_of(back.begin() + std::ptrdiff_t(kept), back.end(), [](std::uint8_t b) { return b == 0; }));
    return 0;
}
