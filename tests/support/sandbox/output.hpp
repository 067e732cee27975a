// A started program's captured output (a client's whole log). Streamed into a failure message
// it is written to a file beside the test program, <its folder>/logs/<suite>.<test>.log, and
// the message carries only that path and the last lines, so that a failing end-to-end test
// does not pour thousands of log lines into the test run.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace support {

struct Output : std::string {
    using std::string::string;
    Output() = default;
    Output(std::string s) : std::string(std::move(s)) {}
    using std::string::operator=;
};

namespace internal {

// Where the output of the running test goes: logs/ beside the test program.
inline std::filesystem::path output_file() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) dir = std::filesystem::current_path(ec);
    dir /= "logs";
    std::string name = "output";
    if (const auto* t = ::testing::UnitTest::GetInstance()->current_test_info())
        name = std::string(t->test_suite_name()) + "." + t->name();
    std::ranges::replace(name, '/', '_');
    return dir / (name + ".log");
}

// The last `n` lines of `text`.
inline std::string_view tail(std::string_view text, int n) {
    std::size_t at = text.size();
    if (at > 0 && text[at - 1] == '\n') --at;
    for (int i = 0; i < n && at > 0; ++i) {
        const std::size_t nl = text.rfind('\n', at - 1);
        if (nl == std::string_view::npos) return text;
        at = nl;
    }
    return text.substr(at == 0 ? 0 : at + 1);
}

}  // namespace internal

inline std::ostream& operator<<(std::ostream& out, const Output& o) {
    const std::filesystem::path file = internal::output_file();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string_view(o);
    const auto lines = std::ranges::count(o, '\n');
    return out << "\n[output: " << lines << " lines in " << file.string() << "; the last ones:]\n"
               << internal::tail(o, 12) << "\n";
}

}  // namespace support
