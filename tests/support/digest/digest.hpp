// Row digests of the built-in tables: each row becomes one line of text (fields joined by "|",
// lists by ","), and the lines are hashed with 64-bit FNV-1a. A table test compares the row
// count and the digest with figures worked out once from the design table, so a changed,
// missing or extra row shows up even where no other test looks. The rows' texts are kept, so
// a failing check prints them for the reader to find the wrong one.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace support {

// Field forms: text as it is, whole numbers in decimal, floats with six significant digits
// ("%.6g", so a table's 0.255 and the stored 0.25500003f agree), bools as 1 or 0, an
// absent optional as "-", and ranges as their elements joined by ",".
// (Declared first so that lists of optionals and optional lists find each other.)
template <class T>
void put_field(std::string& out, const std::optional<T>& v);
template <std::ranges::input_range R>
    requires(!std::convertible_to<R, std::string_view>)
void put_field(std::string& out, const R& list);

inline void put_field(std::string& out, std::string_view s) { out += s; }
inline void put_field(std::string& out, const char* s) { out += s; }
inline void put_field(std::string& out, const std::string& s) { out += s; }
inline void put_field(std::string& out, bool b) { out += b ? '1' : '0'; }
template <std::integral T>
    requires(!std::same_as<T, bool>)
void put_field(std::string& out, T v) {
    out += std::to_string(static_cast<std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>>(v));
}
inline void put_field(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out += buf;
}
inline void put_field(std::string& out, float v) { put_field(out, static_cast<double>(v)); }
template <class T>
void put_field(std::string& out, const std::optional<T>& v) {
    if (v) put_field(out, *v);
    else out += '-';
}
template <std::ranges::input_range R>
    requires(!std::convertible_to<R, std::string_view>)
void put_field(std::string& out, const R& list) {
    bool first = true;
    for (const auto& e : list) {
        if (!first) out += ',';
        first = false;
        put_field(out, e);
    }
}

class TableDigest {
public:
    // Adds one row made of the given fields.
    template <class... F>
    void row(const F&... fields) {
        std::string line;
        bool first = true;
        ((line += first ? "" : "|", first = false, put_field(line, fields)), ...);
        line += '\n';
        text(std::move(line));
    }
    // Adds one row already written out, hashed exactly as given: for tables whose pinned digest
    // was worked out with separators of their own.
    void text(std::string line) {
        for (unsigned char c : line) {
            hash_ ^= c;
            hash_ *= 0x100000001b3ull;
        }
        texts_.push_back(std::move(line));
    }

    std::size_t rows() const { return texts_.size(); }
    // Each row as it was hashed.
    std::span<const std::string> texts() const { return texts_; }
    // The digest as 16 hexadecimal digits.
    std::string hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash_));
        return buf;
    }

    // Whether the digest is `want`; on a mismatch the message lists every row by its index, to
    // be held against the design table. Use as EXPECT_TRUE(d.check("...")).
    ::testing::AssertionResult check(std::string_view want) const {
        if (hex() == want) return ::testing::AssertionSuccess();
        auto out = ::testing::AssertionFailure();
        out << "digest " << hex() << " over " << rows() << " rows, want " << want << "; the rows as hashed:";
        for (std::size_t i = 0; i < texts_.size(); ++i) out << "\n  " << i << ": " << shown(texts_[i]);
        return out;
    }
    // Whether the rows are those of `want` (the same table written out in the test); on a
    // mismatch the message shows the first row that differs, on both sides.
    ::testing::AssertionResult check(const TableDigest& want) const {
        const std::size_t n = std::min(rows(), want.rows());
        for (std::size_t i = 0; i < n; ++i)
            if (texts_[i] != want.texts_[i])
                return ::testing::AssertionFailure() << "row " << i << " is " << shown(texts_[i]) << ", want "
                                                     << shown(want.texts_[i]);
        if (rows() != want.rows())
            return ::testing::AssertionFailure() << rows() << " rows, want " << want.rows() << "; the first "
                                                 << n << " agree";
        return ::testing::AssertionSuccess();
    }

private:
    // A row's text on one line: its closing line break dropped, others written as "\\n".
    static std::string shown(std::string_view line) {
        if (line.ends_with('\n')) line.remove_suffix(1);
        std::string out;
        for (char c : line) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        return out;
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ull;
    std::vector<std::string> texts_;
};

}  // namespace support
