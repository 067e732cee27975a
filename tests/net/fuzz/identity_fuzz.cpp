// libFuzzer target for the server-identity step: the signed answer of the entry server (net::
// proof_reply), the proof name and request made from a server address, the key given as text
// (VORN_IDENTITY_KEY) and the decision to go on or refuse. Input: [flags][name length][name]
// [key, 65 bytes][answer]; flag bit 0: the server calls itself a product server. A crash, a
// sanitizer report or a broken promise (a trap) is a finding; so is an answer that still
// verifies for another nonce or another name.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "net/session.hpp"
#include "net/settings.hpp"
#include "tests/support/fuzz/text_checks.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

constexpr net::Nonce NONCE = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

std::string hex(std::span<const std::uint8_t> b) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    for (auto c : b) out += {DIGITS[c >> 4], DIGITS[c & 15]};
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool fresh = net::nonce() != net::nonce();  // the system's random source works
    check(fresh);
    if (size < 2) return 0;
    const bool product = data[0] & 1;
    const std::size_t name_len = std::min<std::size_t>(data[1], size - 2);
    const std::span<const std::uint8_t> raw_name(data + 2, name_len);
    const std::string_view address(reinterpret_cast<const char*>(raw_name.data()), raw_name.size());
    fuzz_text::check_text(raw_name);
    check(!net::identity_key_from_hex(address) || address.size() == 130);

    // The name the proof covers: printable ASCII, lower case, at most 74 characters.
    const std::string name = net::proof_name(address);
    check(name.size() <= 74 && std::all_of(name.begin(), name.end(), [](char c) {
              return c >= 0x21 && c <= 0x7E && !(c >= 'A' && c <= 'Z');
          }));
    const auto request = net::proof_request(NONCE, name);
    check(request.size() == 22 + name.size() && request[1] == std::uint8_t(request.size()));

    const auto rest = std::span<const std::uint8_t>(data, size).subspan(2 + name_len);
    if (rest.size() < 65) return 0;
    const std::span<const std::uint8_t, 65> key(rest.data(), 65);
    // A key written out in hexadecimal reads back when it is an uncompressed point.
    const auto read_key = net::identity_key_from_hex(hex(key));
    check(read_key.has_value() == (key[0] == 0x04) && (!read_key || std::equal(key.begin(), key.end(), read_key->begin())));

    const auto answer = rest.subspan(65);
    const auto proof = net::proof_reply(answer, NONCE, name, key);
    bool verified = false;
    if (proof) {
        check(answer.size() >= 70 && proof->port == (answer[4] | answer[5] << 8));
        verified = proof->verified;
        if (verified) {
            // The signature binds the nonce and the name: a replay for another does not verify.
            net::Nonce other = NONCE;
            other[15] ^= 1;
            check(!net::proof_reply(answer, other, name, key)->verified);
            check(!net::proof_reply(answer, NONCE, name + "x", key)->verified);
        }
    }

    auto [events, heard] = engine::sync::channel<net::Event>();
    net::Settings settings;
    const bool official = name.size() % 2 == 1;
    if (official) settings.official.push_back(name);
    net::Shared line;
    const auto settled = net::settle(product, verified, name, events, settings, line);
    // A server that calls itself ours gets the password only with a verified proof; a
    // development server under an official name is refused.
    check(settled != net::Settle::go_on || (product ? verified : !official));
    check(line.kessa() == (settled == net::Settle::go_on && product && verified));
    check((settled == net::Settle::refused) == heard.try_recv().has_value());
    return 0;
}
