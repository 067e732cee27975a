// A net::Stream over bytes in memory: reads run out into end of stream (or a chosen error),
// writes are collected.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "net/socket.hpp"

namespace net_test {

struct MemStream : net::Stream {
    std::vector<std::uint8_t> in;
    std::size_t at = 0;
    std::vector<std::uint8_t> out;
    std::optional<std::string> error;  // returned instead of end of stream when the input runs out

    explicit MemStream(std::vector<std::uint8_t> bytes = {}) : in(std::move(bytes)) {}

    std::expected<void, net::IoError> read_exact(std::span<std::uint8_t> into) override {
        if (in.size() - at < into.size()) {
            at = in.size();
            if (error) return std::unexpected(net::IoError{false, *error});
            return std::unexpected(net::IoError{true, "end of stream"});
        }
        std::copy_n(in.begin() + std::ptrdiff_t(at), into.size(), into.begin());
        at += into.size();
        return {};
    }
    std::expected<void, std::string> write_all(std::span<const std::uint8_t> b) override {
        out.insert(out.end(), b.begin(), b.end());
        return {};
    }
};

}  // namespace net_test
