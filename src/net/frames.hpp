// Frames of the game-server line and their ciphers: the four frame kinds, the outgoing XOR
// chain, the 11-byte block cipher with its packet counter, reading one frame off a stream,
// the credentials scrambling, and the switches one line shares among its threads (net::Shared).
// Depends on net/keys.hpp for the built-in key sets and net/socket.hpp for net::Stream.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/keys.hpp"
#include "net/socket.hpp"

namespace net {

using Bytes = std::vector<std::uint8_t>;
using Instant = std::chrono::steady_clock::time_point;

// Frame header bytes.
inline constexpr std::uint8_t C1 = 0xC1;
inline constexpr std::uint8_t C2 = 0xC2;
inline constexpr std::uint8_t C3 = 0xC3;
inline constexpr std::uint8_t C4 = 0xC4;

// Header length of a frame kind (2 for C1/C3, 3 for C2/C4); 0 for an unknown header byte.
constexpr std::size_t header_len(std::uint8_t kind) {
    return (kind == C1 || kind == C3) ? 2 : (kind == C2 || kind == C4) ? 3 : 0;
}
// Offset of the head code; the sub-code follows it.
constexpr std::size_t head_at(std::uint8_t kind) { return header_len(kind); }

// One cipher key set of one direction; a plain value.
struct Modulus {
    std::array<std::uint8_t, 32> table{};     // outgoing XOR chain (outgoing sets only)
    std::array<std::uint32_t, 4> moduli{};    // M0..M3
    std::array<std::uint32_t, 4> keys{};      // K0..K3 outgoing, D0..D3 incoming
    std::array<std::uint32_t, 4> xors{};      // X0..X3
    std::uint8_t counter = 0;                 // packet counter, wraps 255 -> 0

    static Modulus from(const keys::KeySet& s);
    // Fresh outgoing / incoming set of the product family (kessa) or the default family.
    static Modulus to_server(bool kessa);
    static Modulus from_server(bool kessa);
};

// Enciphers one chunk of 1..8 plain bytes into an 11-byte block with `keys` multipliers.
std::array<std::uint8_t, 11> encipher_block(std::span<const std::uint8_t> chunk, const Modulus& keys);

// Deciphers one 11-byte block: the 8 plain bytes and the count of bytes that are real.
struct Block {
    std::array<std::uint8_t, 8> bytes{};
    std::uint8_t count = 0;
};
// nullopt when the count is above 8 or the check byte is wrong ("bad block checksum").
std::optional<Block> decipher_block(std::span<const std::uint8_t, 11> block, const Modulus& keys);

// The XOR chain over a finished plain packet (header and length already written).
void chain(Bytes& packet, const std::array<std::uint8_t, 32>& table);
// Its inverse, for the far end.
void unchain(Bytes& packet, const std::array<std::uint8_t, 32>& table);
// Block-enciphers the body of a C3/C4 packet behind the counter byte of `keys` (advancing it)
// and rewrites the length field; C1/C2 packets come back unchanged.
Bytes seal(Bytes packet, Modulus& keys);
// What the client writes: chain, then seal.
Bytes encrypt(Bytes packet, Modulus& keys);
// The same into `out`, with `body` as scratch: both keep their room from packet to packet.
// `packet` is chained in place.
void encrypt_into(Bytes& packet, Modulus& keys, Bytes& body, Bytes& out);

// Reads one frame (deciphered when C3/C4) with the incoming set `keys`, advancing its counter.
// `heard` is the time of the last accepted frame, used in the end-of-stream text. No
// line-wide state is touched; net::Conn::read adds the line's mute and heard switches around it.
[[nodiscard]] std::expected<Bytes, std::string> read_frame(Stream& in, Modulus& keys, std::optional<Instant> heard);
// The same into `out`, with `wire` as scratch for a ciphered frame's bytes: both keep their
// room from frame to frame, and `out` holds exactly the frame read, nothing of the one before.
// No buffer grows before the header is read and checked (a frame is at most 64 KiB). On an
// error `out` holds nothing useful.
[[nodiscard]] std::expected<void, std::string> read_frame_into(Stream& in, Modulus& keys, std::optional<Instant> heard,
                                                               Bytes& out, Bytes& wire);

class Shared;

// Cipher state of one game-server connection and the switches of its line; the stream is
// passed beside it.
struct Conn {
    Modulus send_keys;
    Modulus recv_keys;
    std::shared_ptr<Shared> line;
    Bytes wire;  // scratch of read_into: a ciphered frame as it came

    static Conn fresh(bool kessa, std::shared_ptr<Shared> line) {
        return {Modulus::to_server(kessa), Modulus::from_server(kessa), std::move(line), {}};
    }

    [[nodiscard]] std::expected<Bytes, std::string> read(Stream& in);
    // The next frame into `out` (which keeps its room); muted frames are dropped as in read.
    [[nodiscard]] std::expected<void, std::string> read_into(Stream& in, Bytes& out);
    // The first frame whose head code and sub-code are (code, sub); others are dropped.
    [[nodiscard]] std::expected<Bytes, std::string> wait(Stream& in, std::uint8_t code, std::uint8_t sub);
    [[nodiscard]] std::expected<void, std::string> send(Stream& out, Bytes plain);
};

// True when `frame` carries head code `code` and sub-code `sub`.
bool is(std::span<const std::uint8_t> frame, std::uint8_t code, std::uint8_t sub);

// Exactly `width` bytes: the text cut or zero-padded, each XORed with the credentials key.
Bytes xor3(std::string_view text, std::size_t width);

// Buffers handed from thread to thread for reuse: take() gives an empty one that keeps its
// room, give() keeps at most `most` of them, each with at most `room` bytes of room, so a
// flood of large frames cannot hold memory for ever. Thread-safe; its list is made at start,
// so neither call allocates.
template <class Buf>
class Spares {
public:
    Spares(std::size_t most, std::size_t room) : most_(most), room_(room) { kept_.reserve(most); }

    Buf take() {
        std::lock_guard g(lock_);
        if (kept_.empty()) return {};
        Buf b = std::move(kept_.back());
        kept_.pop_back();
        b.clear();
        return b;
    }
    // Whether `b` was kept (an empty one, or one past the room or the count, is dropped).
    bool give(Buf&& b) {
        if (b.capacity() == 0 || b.capacity() > room_) return false;
        std::lock_guard g(lock_);
        if (kept_.size() >= most_) return false;
        kept_.push_back(std::move(b));
        return true;
    }
    std::size_t size() const {
        std::lock_guard g(lock_);
        return kept_.size();
    }

private:
    mutable std::mutex lock_;
    std::vector<Buf> kept_;
    std::size_t most_, room_;
};

// The switches one line shares among its session, writer and game threads; each line has
// its own, so a new line starts unmuted, unheard and on the default key family.
class Shared {
public:
    // While muted, the writer drops outgoing packets and Conn::read drops incoming frames.
    void mute() { muted_.store(true); }
    bool muted() const { return muted_.load(); }

    // A frame was accepted from the game server at `at`.
    void heard(Instant at = std::chrono::steady_clock::now()) {
        std::lock_guard g(lock_);
        heard_at_ = at;
        ++heard_count_;
    }
    // Time the last frame was accepted.
    std::optional<Instant> heard_at() const {
        std::lock_guard g(lock_);
        return heard_at_;
    }
    // Frames accepted so far: "heard since" without comparing clocks.
    std::uint64_t heard_count() const {
        std::lock_guard g(lock_);
        return heard_count_;
    }

    // Set once the game server proved its identity: selects the product key family.
    void set_kessa(bool on) { kessa_.store(on); }
    bool kessa() const { return kessa_.load(); }

    // Packet buffers handed back and forth: the game thread takes an empty one with its room
    // for a packet it sends often (the keep-alive), the writer gives each sent packet's back,
    // so a steady line sends without allocating. At most SPARES are kept.
    Bytes take_spare() const { return packets_.take(); }
    void give_spare(Bytes b) const { packets_.give(std::move(b)); }

    // Frame buffers the other way: the session reads each frame into one it takes, the game
    // gives each back once the frame's events are gone, so a steady stream of frames reads
    // without allocating. At most FRAMES are kept, none with more room than FRAME_ROOM: the
    // rare large frame (a list of the whole inventory) is freed.
    Bytes take_frame() const { return frames_.take(); }
    bool give_frame(Bytes b) const { return frames_.give(std::move(b)); }
    std::size_t spare_frames() const { return frames_.size(); }

    static constexpr std::size_t SPARES = 16, SPARE_ROOM = 256;  // buffers kept, the most room of one
    static constexpr std::size_t FRAMES = 64, FRAME_ROOM = 4096;  // at most 256 KiB kept

private:
    mutable Spares<Bytes> packets_{SPARES, SPARE_ROOM};
    mutable Spares<Bytes> frames_{FRAMES, FRAME_ROOM};
    std::atomic<bool> muted_{false};
    mutable std::mutex lock_;
    std::optional<Instant> heard_at_;
    std::uint64_t heard_count_ = 0;
    std::atomic<bool> kessa_{false};
};

}  // namespace net
