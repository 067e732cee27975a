// The test front's news list, read marks and pack source.
#include "support/server/news_front.hpp"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace testserver {
namespace {

using testhttp::Reply;
using testhttp::Request;

// Gives lower-case hex, two digits a byte, 64 for SHA-256. pack_list() publishes this text and the
// "/pack/h/" route compares it as text, so both must keep the same form.
std::string sha256(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr);
    std::string out;
    for (unsigned int i = 0; i < n; ++i) out += fmt::format("{:02x}", md[i]);
    return out;
}

std::string unescape(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // An escape needs two characters after the sign, or the sign is kept: "pack%20b" becomes
        // "pack b", while a "%2" at the very end stays as it is. A "+" is not turned into a space.
        if (path[i] == '%' && i + 2 < path.size()) {
            out.push_back(char(std::stoi(std::string(path.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(path[i]);
        }
    }
    return out;
}

struct Marks {
    std::mutex lock;
    std::map<std::string, std::uint32_t> by_account;
};

Reply seen(Marks& marks, const Request& r, const std::function<void(std::string_view)>& log) {
    const std::size_t nl = r.body.find('\n');
    // The body is the account, a newline, then the number; an empty account is refused before the
    // map is touched.
    if (nl == std::string::npos || nl == 0) return Reply{400, "account and number, one a line\n"};
    const std::string account = r.body.substr(0, nl);
    std::uint32_t n = 0;
    try {
        // stoul throws when there are no digits or the value is too large, and either gives a 400
        // with no mark stored.
        n = std::uint32_t(std::stoul(r.body.substr(nl + 1)));
    } catch (...) {
        return Reply{400, "a number, please\n"};
    }
    std::uint32_t mark = 0;
    {
        std::lock_guard g(marks.lock);
        // A mark never goes down: with 5 kept, a post of 3 answers 5 and a post of 7 answers 7. A
        // new account starts at 0, so posting 0 just reads the mark.
        mark = marks.by_account[account] = std::max(marks.by_account[account], n);
    }
    // Called after the lock is released, so a slow log does not hold up other posts.
    if (log) log(fmt::format("front: seen {} {} -> {}", account, n, mark));
    return Reply{200, std::to_string(mark)};
}

}  // namespace

std::string news_list() {
    std::string out;
    for (const NewsItem& i : WORLD_NEWS) out += fmt::format("{}\t{}\t{}\t{}\n", i.id, i.head, i.title, i.text);
    return out;
}

std::string pack_list() {
    std::string out;
    for (const PackFile& f : WORLD_PACK) out += fmt::format("{}\t{}\n", f.name, sha256(f.body));
    return out;
}

std::vector<testhttp::Route> news_routes(std::function<void(std::string_view)> log) {
    // The "/seen" handler shares ownership, so the marks outlive this call; another call of
    // news_routes() starts with none.
    auto marks = std::make_shared<Marks>();
    return {
        {"GET", "/news", [](const Request&) { return Reply{200, news_list()}; }},
        {"POST", "/seen", [marks, log](const Request& r) { return seen(*marks, r, log); }},
        {"GET", "/pack/files.txt", [](const Request&) { return Reply{200, pack_list()}; }},
        {"GET", "/pack/h/[0-9a-f]{64}",
         [](const Request& r) {
             const std::string want = r.path.substr(std::string_view("/pack/h/").size());
             for (const PackFile& f : WORLD_PACK)
                 if (sha256(f.body) == want) return Reply{200, std::string(f.body)};
             return Reply{404, ""};
         }},
        {"GET", "/pack/.+",
         [](const Request& r) {
             const std::string name = unescape(r.path.substr(std::string_view("/pack/").size()));
             for (const PackFile& f : WORLD_PACK)
                 if (f.name == name) return Reply{200, std::string(f.body)};
             return Reply{404, ""};
         }},
    };
}

}  // namespace testserver
