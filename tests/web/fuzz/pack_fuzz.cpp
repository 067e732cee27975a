// libFuzzer target for the content pack's list "files.txt" and its names, as a pack source may
// send them: the list read into entries (held to what a pack lists), every listed name checked
// for leaving its pack and escaped into an address. Built only with clang (target pack_fuzz).
// A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "web/pack.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool address_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/' ||
           c == '_' || c == '%';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const auto listed = web::parse_files(body);
    check(listed.size() <= web::MOST_LISTED);
    for (const web::Listed& l : listed) {
        check(l.name.find('\n') == std::string::npos && l.hash.find('\n') == std::string::npos);
        const std::string escaped = web::escape_name(l.name);
        for (char c : escaped) check(address_char(c));
        if (web::safe_name(l.name)) {
            check(!l.name.empty() && l.name.front() != '/');
            check(l.name != ".." && !l.name.starts_with("../") && l.name.find("/../") == std::string::npos &&
                  !l.name.ends_with("/.."));
        }
        if (web::sha256_text(l.hash)) check(l.hash.size() == 64);
    }
    return 0;
}
