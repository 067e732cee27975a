// libFuzzer target for the news reader: a "/news" answer as the front may send it, read into
// items (held to MOST_ITEMS), applied over the last list and laid out into the window's lines
// in both layouts, scrolled to its end. Built only with clang (target news_fuzz). A crash, a
// sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "web/news.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const web::Parsed parsed = web::parse_news(body);
    check(parsed.items.size() <= web::MOST_ITEMS);
    web::News news;
    news.seen = data[0];
    news.compact = data[0] & 1;
    news.items = {{1, "old", "An old item", "kept until the list replaces it"}};
    (void)web::apply_list(news, parsed.items, 1.0f);
    check(news.unread() <= news.items.size());
    const auto shown = web::lines(news);
    news.scroll = web::scroll_max(news, shown.size());
    check(news.scroll <= shown.size());
    (void)web::tip_text(news);
    return 0;
}
