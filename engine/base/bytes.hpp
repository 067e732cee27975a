// Bounds-checked little- and big-endian byte readers and writers for wire and file formats.
// A read past the end yields std::nullopt and leaves the reader failed; nothing is ever read
// through a cast pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bytes {

// Reads an unsigned or signed integer of sizeof(T) bytes at `at`; nullopt when out of range.
template <class T>
[[nodiscard]] std::optional<T> le(std::span<const std::uint8_t> b, std::size_t at) {
    static_assert(std::is_integral_v<T>);
    if (at > b.size() || b.size() - at < sizeof(T)) return std::nullopt;
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(b[at + i]) << (8 * i));
    return static_cast<T>(v);
}

template <class T>
[[nodiscard]] std::optional<T> be(std::span<const std::uint8_t> b, std::size_t at) {
    static_assert(std::is_integral_v<T>);
    if (at > b.size() || b.size() - at < sizeof(T)) return std::nullopt;
    std::make_unsigned_t<T> v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<std::make_unsigned_t<T>>((v << 8) | b[at + i]);
    return static_cast<T>(v);
}

[[nodiscard]] inline std::optional<float> le_f32(std::span<const std::uint8_t> b, std::size_t at) {
    auto u = le<std::uint32_t>(b, at);
    if (!u) return std::nullopt;
    float f;
    std::memcpy(&f, &*u, 4);
    return f;
}

[[nodiscard]] inline std::optional<double> le_f64(std::span<const std::uint8_t> b, std::size_t at) {
    auto u = le<std::uint64_t>(b, at);
    if (!u) return std::nullopt;
    double d;
    std::memcpy(&d, &*u, 8);
    return d;
}

// Sequential reader. Every getter returns nullopt once the data runs out, and the reader
// stays failed (ok() is false) so a parser can read a whole record and check once.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t pos() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t left() const { return pos_ <= data_.size() ? data_.size() - pos_ : 0; }
    bool ok() const { return ok_; }
    std::span<const std::uint8_t> data() const { return data_; }

    // Moves to an absolute offset; beyond the end fails the reader. The result of seek and
    // skip may be dropped: a failed move fails the reader, and ok() reports it.
    bool seek(std::size_t at) {
        if (at > data_.size()) return fail();
        pos_ = at;
        return true;
    }
    bool skip(std::size_t n) {
        if (n > left()) return fail();
        pos_ += n;
        return true;
    }

    [[nodiscard]] std::optional<std::uint8_t> u8() { return take(le<std::uint8_t>(data_, pos_), 1); }
    [[nodiscard]] std::optional<std::int8_t> i8() { return take(le<std::int8_t>(data_, pos_), 1); }
    [[nodiscard]] std::optional<std::uint16_t> u16le() { return take(le<std::uint16_t>(data_, pos_), 2); }
    [[nodiscard]] std::optional<std::int16_t> i16le() { return take(le<std::int16_t>(data_, pos_), 2); }
    [[nodiscard]] std::optional<std::uint32_t> u32le() { return take(le<std::uint32_t>(data_, pos_), 4); }
    [[nodiscard]] std::optional<std::int32_t> i32le() { return take(le<std::int32_t>(data_, pos_), 4); }
    [[nodiscard]] std::optional<std::uint64_t> u64le() { return take(le<std::uint64_t>(data_, pos_), 8); }
    [[nodiscard]] std::optional<std::int64_t> i64le() { return take(le<std::int64_t>(data_, pos_), 8); }
    [[nodiscard]] std::optional<std::uint16_t> u16be() { return take(be<std::uint16_t>(data_, pos_), 2); }
    [[nodiscard]] std::optional<std::int16_t> i16be() { return take(be<std::int16_t>(data_, pos_), 2); }
    [[nodiscard]] std::optional<std::uint32_t> u32be() { return take(be<std::uint32_t>(data_, pos_), 4); }
    [[nodiscard]] std::optional<std::int32_t> i32be() { return take(be<std::int32_t>(data_, pos_), 4); }
    [[nodiscard]] std::optional<std::uint64_t> u64be() { return take(be<std::uint64_t>(data_, pos_), 8); }
    [[nodiscard]] std::optional<float> f32le() { return take(le_f32(data_, pos_), 4); }
    [[nodiscard]] std::optional<double> f64le() { return take(le_f64(data_, pos_), 8); }

    // The next n bytes as a view into the data.
    [[nodiscard]] std::optional<std::span<const std::uint8_t>> bytes(std::size_t n) {
        if (!ok_ || n > left()) {
            fail();
            return std::nullopt;
        }
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }

private:
    template <class T>
    std::optional<T> take(std::optional<T> v, std::size_t n) {
        if (!ok_ || !v) {
            fail();
            return std::nullopt;
        }
        pos_ += n;
        return v;
    }
    bool fail() {
        ok_ = false;
        return false;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Appending writer over a growing byte vector.
class Writer {
public:
    Writer() = default;
    explicit Writer(std::vector<std::uint8_t> start) : out_(std::move(start)) {}

    Writer& u8(std::uint8_t v) { out_.push_back(v); return *this; }
    Writer& i8(std::int8_t v) { return u8(static_cast<std::uint8_t>(v)); }
    Writer& u16le(std::uint16_t v) { return le(v, 2); }
    Writer& i16le(std::int16_t v) { return le(static_cast<std::uint16_t>(v), 2); }
    Writer& u32le(std::uint32_t v) { return le(v, 4); }
    Writer& i32le(std::int32_t v) { return le(static_cast<std::uint32_t>(v), 4); }
    Writer& u64le(std::uint64_t v) { return le(v, 8); }
    Writer& i64le(std::int64_t v) { return le(static_cast<std::uint64_t>(v), 8); }
    Writer& u16be(std::uint16_t v) { return be(v, 2); }
    Writer& i16be(std::int16_t v) { return be(static_cast<std::uint16_t>(v), 2); }
    Writer& u32be(std::uint32_t v) { return be(v, 4); }
    Writer& i32be(std::int32_t v) { return be(static_cast<std::uint32_t>(v), 4); }
    Writer& u64be(std::uint64_t v) { return be(v, 8); }
    Writer& f32le(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return u32le(u);
    }
    Writer& f64le(double d) {
        std::uint64_t u;
        std::memcpy(&u, &d, 8);
        return u64le(u);
    }
    Writer& bytes(std::span<const std::uint8_t> b) {
        out_.insert(out_.end(), b.begin(), b.end());
        return *this;
    }
    Writer& text(std::string_view s) {
        out_.insert(out_.end(), s.begin(), s.end());
        return *this;
    }
    // n zero bytes.
    Writer& zeros(std::size_t n) {
        out_.insert(out_.end(), n, 0);
        return *this;
    }

    std::size_t size() const { return out_.size(); }
    std::vector<std::uint8_t>& data() { return out_; }
    std::vector<std::uint8_t> take() { return std::move(out_); }

private:
    Writer& le(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Writer& be(std::uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<std::uint8_t> out_;
};

}  // namespace bytes
