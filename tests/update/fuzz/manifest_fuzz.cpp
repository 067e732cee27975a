// libFuzzer target for the update's text readers as a release server may send them: the
// release manifest (read before and after its signature holds) and the version text. Built
// only with clang (target manifest_fuzz). A crash, a sanitizer report or a broken promise
// (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/release.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool lower_hex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// No part may name a place outside its release folder, nor the files the release keeps itself.
void check_path(std::string_view path) {
    check(update::managed(path));
    check(!path.empty() && path.front() != '/');
    check(path != ".." && !path.starts_with("../") && path.find("/../") == std::string_view::npos && !path.ends_with("/.."));
    check(path != update::MANIFEST && path != update::SIGNATURE && path != update::DATA &&
          !path.starts_with(std::string(update::DATA) + "/"));
    check(path.find("//") == std::string_view::npos && path.find("/./") == std::string_view::npos && !path.ends_with('/'));
    check(path.find('\n') == std::string_view::npos && path.find('\0') == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto m = update::parse(text)) {
        check(text.starts_with("release "));
        for (const auto& [path, part] : m->parts) {
            check_path(path);
            check(part.sha256.size() == 64 && lower_hex(part.sha256));
        }
    }
    (void)update::newest(update::PLATFORM, text);
    return 0;
}
