// Every post of the reports to the web front: one blocking try, the crash post with its
// fall-back to "/report", and their fire-and-forget forms on threads of their own.
#include "bugreport/bugreport.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "web/web.hpp"

namespace bugreport {

std::expected<std::string, Failed> try_post(std::string_view path, std::string_view body) {
    auto answer = web::http("POST", path, body);
    if (!answer) {
        engine::log::warn("bugreport: {} not sent ({})", path, answer.error());
        return std::unexpected(Failed{0, answer.error()});
    }
    std::string trimmed(text::trim(answer->body));
    if (answer->status < 200 || answer->status > 299) {
        engine::log::warn("bugreport: {} not sent ({} {})", path, answer->status, trimmed);
        return std::unexpected(Failed{answer->status, std::move(trimmed)});
    }
    engine::log::info("bugreport: {} sent as {}", path, trimmed);
    return trimmed;
}

namespace {
// A client error other than a time-out or a busy front comes back the same on every try.
Posted outcome(const std::expected<std::string, Failed>& r) {
    if (r) return Posted::sent;
    const std::uint16_t s = r.error().status;
    return s >= 400 && s <= 499 && s != 408 && s != 429 ? Posted::refused : Posted::failed;
}
}  // namespace

Posted post_crash(std::string_view head, std::string_view text) {
    auto r = try_post("/crash", fmt::format("{}\n\n{}", head, text));
    // A front without the crash path still takes the report itself.
    if (!r && (r.error().status == 404 || r.error().status == 405)) return outcome(try_post("/report", text));
    return outcome(r);
}

void send_crash(std::string head, std::string text) {
    web::background("crash", [head = std::move(head), text = std::move(text)] { (void)post_crash(head, text); });
}

void send(std::string path, std::string body) {
    web::background("report", [path = std::move(path), body = std::move(body)] { (void)try_post(path, body); });
}

}  // namespace bugreport
