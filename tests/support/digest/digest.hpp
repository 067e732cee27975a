// Row digests of the built-in tables: each row becomes one line of text (fields joined by "|",
// lists by ","), and the lines are hashed with 64-bit FNV-1a. A table test compares the row
// count and the digest with figures worked out once from the design table, so a changed,
// missing or extra row shows up even where no other test looks. The rows' texts are kept, and
// rows.txt beside this header keeps a short tag of every row of each pinned digest, so a
// failing check names the first row that differs (scripts/digest-rows.sh writes that file).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "support/paths/paths.hpp"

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
        hash_ = fnv(hash_, line);
        texts_.push_back(std::move(line));
    }

    std::size_t rows() const { return texts_.size(); }
    // Each row as it was hashed.
    std::span<const std::string> texts() const { return texts_; }
    // The digest as 16 hexadecimal digits.
    std::string hex() const { return hex_of(hash_, 16); }
    // One tag of two hexadecimal digits per row, as rows.txt keeps them: a byte of the row's own
    // FNV-1a, mixed so that every character of the row moves it.
    std::string tags() const {
        std::string out;
        for (const std::string& t : texts_) out += hex_of(mixed(fnv(FNV_START, t)) & 0xff, 2);
        return out;
    }

    // Whether the digest is `want`; on a mismatch the message names the first row whose tag
    // differs from those rows.txt keeps for `want` (or, with none kept, lists every row), to be
    // held against the design table. Use as EXPECT_TRUE(d.check("...")). With VORN_DIGEST_KEEP
    // naming a folder, a check that holds writes its tags there for scripts/digest-rows.sh.
    ::testing::AssertionResult check(std::string_view want) const {
        if (hex() == want) {
            keep();
            return ::testing::AssertionSuccess();
        }
        std::ifstream kept_rows;
        kept_rows.open(support::source_dir() + "/tests/support/digest/rows.txt");
        return check(want, kept_rows);
    }
    // The same, with the lines of rows.txt read from `kept_rows`.
    ::testing::AssertionResult check(std::string_view want, std::istream& kept_rows) const {
        if (hex() == want) return ::testing::AssertionSuccess();
        auto out = ::testing::AssertionFailure();
        out << "digest " << hex() << " over " << rows() << " rows, want " << want << "; ";
        const std::optional<Kept> was = kept(want, kept_rows);
        if (was && first_change(out, *was)) return out;
        out << (was ? "no row's tag differs from those kept (a rare clash)"
                    : "rows.txt keeps no rows for it (scripts/digest-rows.sh writes them)")
            << "; the rows as hashed:";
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
    static constexpr std::uint64_t FNV_START = 0xcbf29ce484222325ull;

    // What rows.txt keeps of one pinned digest.
    struct Kept {
        std::size_t rows = 0;
        std::string tags;
    };

    static std::uint64_t fnv(std::uint64_t h, std::string_view s) {
        for (unsigned char c : s) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
        return h;
    }
    static std::uint64_t mixed(std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 33);
    }
    static std::string hex_of(std::uint64_t v, int digits) {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
        return buf;
    }
    // A row's text on one line: its closing line break dropped, others written as "\\n".
    static std::string shown(std::string_view line) {
        if (line.ends_with('\n')) line.remove_suffix(1);
        std::string out;
        for (char c : line) out += c == '\n' ? std::string("\\n") : std::string(1, c);
        return out;
    }

    // The line of rows.txt for digest `want`: "<digest> <rows> <tags>", "-" for no tags.
    static std::optional<Kept> kept(std::string_view want, std::istream& in) {
        for (std::string line; std::getline(in, line);) {
            if (!line.starts_with(want) || line.size() <= want.size() || line[want.size()] != ' ') continue;
            std::istringstream fields(line.substr(want.size()));
            Kept k;
            if (!(fields >> k.rows >> k.tags)) return std::nullopt;
            if (k.tags == "-") k.tags.clear();
            if (k.tags.size() == 2 * k.rows) return k;
        }
        return std::nullopt;
    }
    // Names the first row whose tag is not the kept one, or the first row past the shorter
    // table; false when every row both tables have agrees and so do their counts.
    bool first_change(::testing::AssertionResult& out, const Kept& was) const {
        const std::string now = tags();
        const std::size_t n = std::min(rows(), was.rows);
        for (std::size_t i = 0; i < n; ++i)
            if (now.compare(2 * i, 2, was.tags, 2 * i, 2) != 0) {
                out << "the first row that differs is row " << i << ": " << shown(texts_[i]);
                return true;
            }
        if (rows() == was.rows) return false;
        out << was.rows << " rows were pinned and the first " << n << " agree; ";
        if (rows() > n) out << "row " << n << " is new: " << shown(texts_[n]);
        else out << "the table ends early";
        return true;
    }
    // With VORN_DIGEST_KEEP set, appends this digest's line to a file of this process there.
    void keep() const {
        const char* folder = std::getenv("VORN_DIGEST_KEEP");
        if (!folder || !*folder) return;
        std::ofstream out(std::string(folder) + "/" + std::to_string(::getpid()) + ".txt", std::ios::app);
        out << hex() << ' ' << rows() << ' ' << (rows() ? tags() : "-") << '\n';
    }

    std::uint64_t hash_ = FNV_START;
    std::vector<std::string> texts_;
};

}  // namespace support
