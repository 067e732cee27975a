// libFuzzer target for the account file (login::parse_account): every input is the file.
// Built only with clang (target account_fuzz). A crash, a sanitizer report or a broken promise
// (a trap) is a finding:
//   - nothing is read from a file that is not UTF-8 or whose first line is blank;
//   - the account name is one trimmed line of valid UTF-8 that keeps the text helpers'
//     promises, and an old file's password line too;
//   - the file the client writes for that name reads back as the same name, with no password.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/text.hpp"
#include "login/account.hpp"
#include "tests/support/fuzz/text_checks.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// A line as the login form shows it and the line sends it: through the text helpers.
void one_line(const std::string& s) {
    check(text::is_utf8(s) && s.find('\n') == std::string::npos && text::trim(s) == s);
    fuzz_text::check_text(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const login::SavedAccount a = login::parse_account(file);
    if (!text::is_utf8(file)) check(a.user.empty() && a.pass.empty());
    if (a.user.empty()) {
        check(a.pass.empty());
        return 0;
    }
    one_line(a.user);
    one_line(a.pass);
    const login::SavedAccount again = login::parse_account(login::account_text(a.user));
    check(again.user == a.user && again.pass.empty());
    return 0;
}
