// The account file's text: the account name, and an old file's password line; see
// login/account.hpp.
#include "login/account.hpp"

#include "engine/base/text.hpp"

namespace login {

namespace {

std::string_view next_line(std::string_view& rest) {
    auto nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    return text::trim(line);
}

}  // namespace

SavedAccount parse_account(std::string_view file) {
    if (!text::is_utf8(file)) return {};
    std::string_view rest = file;
    std::string_view user = next_line(rest);
    if (user.empty()) return {};
    return {std::string{user}, std::string{next_line(rest)}};
}

std::string account_text(std::string_view user) { return std::string(user) + "\n"; }

}  // namespace login
