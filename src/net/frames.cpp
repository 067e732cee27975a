// Frame reading, the XOR chain, the block cipher and the credentials scrambling.
// All cipher arithmetic is unsigned 32-bit; the key sets keep every product below 2^32.
#include "net/frames.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.hpp"

namespace net {

// The counter starts at 0, so both ends must begin a connection with fresh sets.
Modulus Modulus::from(const keys::KeySet& s) { return Modulus{s.table, s.moduli, s.keys, s.xors, 0}; }

Modulus Modulus::to_server(bool kessa) {
    return from(kessa ? keys::PRODUCT_TO_SERVER : keys::DEFAULT_TO_SERVER);
}

Modulus Modulus::from_server(bool kessa) {
    return from(kessa ? keys::PRODUCT_FROM_SERVER : keys::DEFAULT_FROM_SERVER);
}

// [SECTION] Block cipher

std::array<std::uint8_t, 11> encipher_block(std::span<const std::uint8_t> chunk, const Modulus& k) {
    std::array<std::uint8_t, 8> plain{};
    // A chunk shorter than 8 bytes is padded with zeros; n travels in byte 9 so the far end can
    // drop the padding.
    std::size_t n = std::min<std::size_t>(chunk.size(), 8);
    std::copy_n(chunk.begin(), n, plain.begin());
    std::uint32_t p[4];
    for (int i = 0; i < 4; ++i) p[i] = std::uint32_t(plain[2 * i]) | (std::uint32_t(plain[2 * i + 1]) << 8);

    const auto& m = k.moduli;
    const auto& x = k.xors;
    const auto& kk = k.keys;
    std::uint32_t e[4];
    // Each word is mixed with the low 16 bits of the result before it, so the four lines must run
    // in this order.
    e[0] = ((p[0] ^ x[0]) * kk[0]) % m[0];
    e[1] = ((p[1] ^ x[1] ^ (e[0] & 0xFFFF)) * kk[1]) % m[1];
    e[2] = ((p[2] ^ x[2] ^ (e[1] & 0xFFFF)) * kk[2]) % m[2];
    e[3] = ((p[3] ^ x[3] ^ (e[2] & 0xFFFF)) * kk[3]) % m[3];
    // A second pass masks each value with its successor. The last stays unmasked, which gives
    // decipher_block its starting point.
    std::uint32_t v[4] = {e[0] ^ x[0] ^ (e[1] & 0xFFFF), e[1] ^ x[1] ^ (e[2] & 0xFFFF),
                          e[2] ^ x[2] ^ (e[3] & 0xFFFF), e[3]};

    // Each value goes into the bit stream as low byte, middle byte, then its bits 17-16.
    std::array<std::uint8_t, 11> out{};
    for (int i = 0; i < 4; ++i) {
        // Only bits 17 to 0 survive, so the values must fit in 18 bits. 0x2ABCD becomes 0xCD,
        // 0xAB, 2 in that order, which is 0x336AE.
        std::uint32_t w = ((v[i] & 0xFF) << 10) | (((v[i] >> 8) & 0xFF) << 2) | ((v[i] >> 16) & 3);
        for (int b = 0; b < 18; ++b) {
            if (w & (1u << (17 - b))) {
                // Four values of 18 bits fill 72 bits, exactly bytes 0 to 8. Value 1 starts at bit
                // 18, which is mask 0x20 of byte 2.
                int bit = 18 * i + b;
                out[bit / 8] |= std::uint8_t(0x80 >> (bit % 8));
            }
        }
    }
    std::uint8_t c = 0;
    for (auto b : plain) c ^= b;
    // The check value c covers the padding too. XORing bytes 9 and 10 cancels c and leaves n ^
    // 0x3D, because 0xC5 ^ 0xF8 is 0x3D.
    out[9] = std::uint8_t(c ^ n ^ 0xC5);
    out[10] = std::uint8_t(c ^ 0xF8);
    return out;
}

std::optional<Block> decipher_block(std::span<const std::uint8_t, 11> in, const Modulus& k) {
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i) {
        std::uint32_t w = 0;
        for (int b = 0; b < 18; ++b) {
            int bit = 18 * i + b;
            w = (w << 1) | ((in[bit / 8] >> (7 - bit % 8)) & 1);
        }
        v[i] = ((w >> 10) & 0xFF) | (((w >> 2) & 0xFF) << 8) | ((w & 3) << 16);
    }
    const auto& m = k.moduli;
    const auto& x = k.xors;
    const auto& d = k.keys;
    // The masks come off from the last value backwards, since each needs the already unmasked
    // value after it.
    std::uint32_t e2 = v[2] ^ x[2] ^ (v[3] & 0xFFFF);
    std::uint32_t e1 = v[1] ^ x[1] ^ (e2 & 0xFFFF);
    std::uint32_t e0 = v[0] ^ x[0] ^ (e1 & 0xFFFF);
    // The earlier e values are XORed in whole, so bits above 15 may be left over; the byte casts
    // below discard them.
    std::uint32_t p[4] = {x[0] ^ ((e0 * d[0]) % m[0]), x[1] ^ e0 ^ ((e1 * d[1]) % m[1]),
                          x[2] ^ e1 ^ ((e2 * d[2]) % m[2]), x[3] ^ e2 ^ ((v[3] * d[3]) % m[3])};
    Block out;
    std::uint8_t c = 0;
    for (int i = 0; i < 4; ++i) {
        out.bytes[2 * i] = std::uint8_t(p[i]);
        out.bytes[2 * i + 1] = std::uint8_t(p[i] >> 8);
        c ^= out.bytes[2 * i] ^ out.bytes[2 * i + 1];
    }
    out.count = std::uint8_t(in[9] ^ in[10] ^ 0x3D);
    // The limit of 8 also keeps read_frame_into from copying past the end of bytes.
    if (out.count > 8 || in[10] != std::uint8_t(0xF8 ^ c)) return std::nullopt;
    return out;
}

// [SECTION] Outgoing packets

namespace {

// C1 and C3 hold the length in one byte, C2 and C4 in two, high byte first. Larger sizes are cut
// to the field, so seal_body checks the total beforehand.
void write_len(Bytes& p) {
    if (p.empty()) return;
    if (p[0] == C1 || p[0] == C3) {
        if (p.size() > 1) p[1] = std::uint8_t(p.size());
    } else if (p.size() > 2) {
        p[1] = std::uint8_t(p.size() >> 8);
        p[2] = std::uint8_t(p.size());
    }
}

// The head code stays unchained and seeds the first XOR: in a C1 packet the chain starts at byte 3
// and uses byte 2. The packet must not be empty.
std::size_t chain_start(const Bytes& p) { return header_len(p[0]) + 1; }

}  // namespace

void chain(Bytes& p, const std::array<std::uint8_t, 32>& table) {
    if (p.empty() || header_len(p[0]) == 0) return;
    // Going upwards, p[i - 1] is already chained when it is used. The table is indexed by position
    // in the packet, header included.
    for (std::size_t i = chain_start(p); i < p.size(); ++i) p[i] = std::uint8_t(p[i] ^ p[i - 1] ^ table[i % 32]);
}

void unchain(Bytes& p, const std::array<std::uint8_t, 32>& table) {
    if (p.empty() || header_len(p[0]) == 0) return;
    // Going downwards keeps p[i - 1] in its chained form, as chain used it; an upward loop would
    // decode only the first byte correctly.
    for (std::size_t i = p.size(); i-- > chain_start(p);) p[i] = std::uint8_t(p[i] ^ p[i - 1] ^ table[i % 32]);
}

namespace {

// Whether seal leaves `p` as it is: not C3/C4, or shorter than its header.
bool passes_plain(const Bytes& p) {
    return p.empty() || (p[0] != C3 && p[0] != C4) || p.size() < header_len(p[0]);
}

// The sealed form of a C3/C4 packet into `out` (empty when it does not fit its length field).
void seal_body(const Bytes& p, Modulus& k, Bytes& body, Bytes& out) {
    out.clear();
    std::size_t h = header_len(p[0]);
    // A length the field cannot hold would desynchronise the line: send nothing instead, and
    // leave the counter alone so the next packet still carries the number the server expects.
    const std::size_t total = h + (p.size() - h + 1 + 7) / 8 * 11;
    // A 10-byte C3 packet has 8 body bytes plus the counter, hence two blocks and 24 bytes in
    // total. The largest C3 packet that fits has 185 bytes, giving 23 blocks and 255 bytes.
    if (total > (p[0] == C3 ? 0xFFu : 0xFFFFu)) {
        engine::log::error("net: {} packet of {} bytes does not fit its length field, dropped",
                           p[0] == C3 ? "C3" : "C4", total);
        return;
    }
    body.clear();
    body.reserve(p.size() - h + 1);
    // The counter is enciphered as the first body byte, so the first block carries at most 7 bytes
    // of the packet.
    body.push_back(k.counter);
    body.insert(body.end(), p.begin() + std::ptrdiff_t(h), p.end());
    k.counter = std::uint8_t(k.counter + 1);

    out.reserve(total);
    // The copied header still holds the plain length until write_len replaces it at the end.
    out.assign(p.begin(), p.begin() + std::ptrdiff_t(h));
    for (std::size_t at = 0; at < body.size(); at += 8) {
        auto chunk = std::span(body).subspan(at, std::min<std::size_t>(8, body.size() - at));
        auto block = encipher_block(chunk, k);
        out.insert(out.end(), block.begin(), block.end());
    }
    write_len(out);
}

}  // namespace

Bytes seal(Bytes p, Modulus& k) {
    if (passes_plain(p)) return p;
    Bytes body, out;
    seal_body(p, k, body, out);
    return out;
}

// The three buffers must be distinct, because out is cleared while p is still to be read. An
// oversized C3/C4 packet leaves out empty.
void encrypt_into(Bytes& p, Modulus& k, Bytes& body, Bytes& out) {
    chain(p, k.table);
    if (passes_plain(p)) {
        out.assign(p.begin(), p.end());
        return;
    }
    seal_body(p, k, body, out);
}

Bytes encrypt(Bytes p, Modulus& k) {
    chain(p, k.table);
    return seal(std::move(p), k);
}

// [SECTION] Incoming frames

std::expected<void, std::string> read_frame_into(Stream& in, Modulus& k, std::optional<Instant> heard, Bytes& out,
                                                 Bytes& wire) {
    std::uint8_t head[3] = {};
    // Two bytes are the shortest header; the third is read only once the kind is known to need it.
    if (auto r = in.read_exact(std::span(head, 2)); !r) {
        std::string suffix;
        if (heard) {
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - *heard).count();
            suffix = fmt::format(", nothing from it for {:.1f} s", s);
        }
        // A timeout gets its own text only here, before a frame has begun; later reads pass on the
        // stream's text.
        if (r.error().timeout) return std::unexpected(std::string("the server did not answer"));
        return std::unexpected((r.error().eof ? std::string("server closed the connection") : r.error().text) + suffix);
    }
    std::uint8_t kind = head[0];
    std::size_t h = header_len(kind);
    std::size_t len = head[1];
    if (h == 0) return std::unexpected(fmt::format("bad packet type {:#04x}", kind));
    if (h == 3) {
        if (auto r = in.read_exact(std::span(head + 2, 1)); !r)
            return std::unexpected(r.error().eof ? std::string("end of stream inside a frame") : r.error().text);
        // The high byte comes first: 0x01 0x2C means 300 bytes, header included.
        len = (std::size_t(head[1]) << 8) | head[2];
    }
    const bool plain = kind == C1 || kind == C2;
    // Every byte of the frame is written below: a reused buffer keeps none of the last one.
    Bytes& f = plain ? out : wire;
    // A declared length below the header size is raised to it, so the header copy fits. Such a
    // plain frame comes back as a bare header, while a ciphered one fails the counter check.
    f.resize(std::max(h, len));
    std::copy_n(head, h, f.begin());
    if (f.size() > h) {
        if (auto r = in.read_exact(std::span(f).subspan(h)); !r)
            return std::unexpected(r.error().eof ? std::string("end of stream inside a frame") : r.error().text);
    }
    if (plain) return {};

    std::size_t body = f.size() - h;
    if (body % 11 != 0) return std::unexpected(std::string("bad encrypted packet size"));
    out.clear();
    out.reserve(h + body / 11 * 8);
    out.insert(out.end(), f.begin(), f.begin() + std::ptrdiff_t(h));
    for (std::size_t at = h; at < f.size(); at += 11) {
        auto block = decipher_block(std::span(f).subspan(at).first<11>(), k);
        if (!block) return std::unexpected(std::string("bad block checksum"));
        // Only the real bytes are appended, which drops the padding of a short block.
        out.insert(out.end(), block->bytes.begin(), block->bytes.begin() + block->count);
    }
    // The size test comes first because blocks may all have a count of 0, leaving no counter byte
    // to read. A mismatch leaves k.counter unchanged.
    if (out.size() == h || out[h] != k.counter) return std::unexpected(std::string("packet counter out of sync"));
    k.counter = std::uint8_t(k.counter + 1);
    // Without the counter byte the head code is back at head_at(kind), so is() treats ciphered and
    // plain frames alike. The kind byte remains C3 or C4.
    out.erase(out.begin() + std::ptrdiff_t(h));
    write_len(out);
    return {};
}

std::expected<Bytes, std::string> read_frame(Stream& in, Modulus& k, std::optional<Instant> heard) {
    Bytes out, wire;
    if (auto r = read_frame_into(in, k, heard, out, wire); !r) return std::unexpected(std::move(r.error()));
    return out;
}

std::expected<void, std::string> Conn::read_into(Stream& in, Bytes& out) {
    for (;;) {
        if (auto r = read_frame_into(in, recv_keys, line->heard_at(), out, wire); !r) return r;
        // The mute switch is tested after the read, so a dropped frame still leaves the stream and
        // advances the receive counter. It does not count as heard.
        if (line->muted()) continue;
        line->heard();
        return {};
    }
}

std::expected<Bytes, std::string> Conn::read(Stream& in) {
    Bytes out;
    if (auto r = read_into(in, out); !r) return std::unexpected(std::move(r.error()));
    return out;
}

bool is(std::span<const std::uint8_t> f, std::uint8_t code, std::uint8_t sub) {
    if (f.empty()) return false;
    std::size_t at = head_at(f[0]);
    // The size test covers both codes, so a frame ending at its head code does not match.
    return at != 0 && f.size() > at + 1 && f[at] == code && f[at + 1] == sub;
}

std::expected<Bytes, std::string> Conn::wait(Stream& in, std::uint8_t code, std::uint8_t sub) {
    for (;;) {
        auto f = read(in);
        // A read error ends the wait too; there is no limit here on how many other frames are
        // dropped.
        if (!f || is(*f, code, sub)) return f;
    }
}

// The send counter advances without a lock, so calls on one Conn must not overlap, and the bytes
// must go out in the order they were enciphered.
std::expected<void, std::string> Conn::send(Stream& out, Bytes plain) {
    Bytes wire = encrypt(std::move(plain), send_keys);
    return out.write_all(wire);
}

Bytes xor3(std::string_view text, std::size_t width) {
    Bytes out(width, 0);
    std::copy_n(text.begin(), std::min(width, text.size()), out.begin());
    // The padding is XORed as well, so unused places hold key bytes instead of zeros.
    for (std::size_t i = 0; i < width; ++i) out[i] ^= keys::CREDENTIALS[i % 3];
    return out;
}

}  // namespace net
