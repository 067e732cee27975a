// libFuzzer target for the readers of the user files beyond the options, account, history and
// macros (their own targets) and of the map marks: the first byte picks the file, the rest is
// its bytes. 0 "sidebar.txt" (read, written and read back), 1 "language.txt", 2 "server.txt"
// (its address shifted by a world offset), 3 "chat/purged.txt", 4 a map's marks file. Built
// only with clang (target user_files_fuzz). A crash, a sanitizer report or a broken promise (a
// trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "chatwin/purge.hpp"
#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "mapview/picture.hpp"
#include "server_host/server_host.hpp"
#include "sidebar/sidebar.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    const std::string_view text(reinterpret_cast<const char*>(in.data()), in.size());
    switch (data[0] % 5) {
        case 0: {
            std::string problem;
            const sidebar::Sidebar s = sidebar::parse(text, &problem);
            check(!s.no_save);
            std::string again;
            check(sidebar::parse(sidebar::line_of(s), &again) == s && again.empty());  // what is read writes back the same
            break;
        }
        case 1: check(i18n::choose_code({std::string(text)}) == "en"); break;
        case 2:
            if (const auto address = server_host_internal::first_line(in)) {
                check(!address->empty() && text::is_utf8(*address) && address->find('\n') == std::string::npos);
                (void)server_host_internal::shifted(*address, std::uint16_t(size));
            }
            break;
        case 3: {
            const auto done = chatwin::done_ids(text);
            check(done.size() <= chatwin::MOST_DONE);
            for (const std::string& id : done) check(id.find('\n') == std::string::npos);
            break;
        }
        default: {
            const auto marks = mapview::parse_marks(in);
            check(marks.size() <= 100);
        }
    }
    return 0;
}
