// What the fuzz programs stand in for around the code they check: a fixed clock, so a finding
// replays the same, and the texts' keys in place of the translation table (no language file or
// user folder is read while fuzzing).
#include <string>
#include <string_view>
#include <vector>

#include "i18n/i18n.hpp"
#include "vorn/files.hpp"

namespace vorn {

UnixTime unix_now() { return {1'700'000'100, 0}; }

}  // namespace vorn

namespace i18n {

std::string_view tr(std::string_view key) { return key; }
std::string fill(std::string_view templ, std::initializer_list<Arg>) { return std::string(templ); }
std::string fill(std::string_view templ, const std::vector<Arg>&) { return std::string(templ); }

}  // namespace i18n
