// Chat purges: reading the front's rule list, matching lines, the request on the web client's
// thread and applying a list to the model, the waiting lines and the other histories.
#include "chatwin/purge.hpp"

#include <filesystem>

#include "vocab/chat/log.hpp"
#include "chatwin/files.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace fs = std::filesystem;

namespace chatwin {

using namespace engine::ecs;

namespace {

std::vector<std::string_view> split(std::string_view s, char at) {
    std::vector<std::string_view> out;
    while (true) {
        const auto i = s.find(at);
        out.push_back(s.substr(0, i));
        if (i == std::string_view::npos) return out;
        s.remove_prefix(i + 1);
    }
}

// Lines split at line feeds, a carriage return before one dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view l = text.substr(0, nl);
        if (nl != std::string_view::npos && l.ends_with('\r')) l.remove_suffix(1);
        out.push_back(l);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

std::string chan_word(Chan c) {
    std::string_view label = c.label();
    while (label.starts_with('#')) label.remove_prefix(1);
    return text::to_lower(label);
}

}  // namespace

// [SECTION] Rules

std::vector<Purge> parse_purges(std::string_view body) {
    std::vector<Purge> out;
    for (std::string_view line : lines_of(body)) {
        std::vector<std::string_view> f = split(line, '\t');
        if (f.size() < 4) continue;
        for (auto& x : f) x = text::trim(x);
        Purge p;
        p.id = std::string(f[0]);
        auto from = text::parse_uint<std::uint64_t>(f[1]);
        auto to = text::parse_uint<std::uint64_t>(f[2]);
        if (p.id.empty() || !from || !to) continue;
        p.from = *from;
        p.to = *to;
        p.chan = text::to_lower(f[3]);
        if (f.size() > 4)
            for (std::string_view n : split(f[4], ','))
                if (auto t = text::trim(n); !t.empty()) p.names.push_back(text::to_lower(t));
        if (f.size() > 5) p.words = text::to_lower(f[5]);
        out.push_back(std::move(p));
    }
    return out;
}

bool Purge::takes(const Entry& e) const {
    if (e.at == 0 || e.at < from || e.at > to) return false;
    if (chan_word(e.chan) != chan && !(chan == "all" && e.chan != Chan::Whisper)) return false;
    const std::string body = (names.empty() && words.empty()) ? std::string() : text::to_lower(e.text);
    if (!names.empty()) {
        const std::string speaker = text::to_lower(e.speaker);
        const bool named = std::ranges::any_of(names, [&](const std::string& n) {
            return speaker == n || (body.starts_with(n) && body.size() > n.size() && body[n.size()] == ' ');
        });
        if (!named) return false;
    }
    return words.empty() || body.find(words) != std::string::npos;
}

std::size_t purge_lines(std::vector<Entry>& entries, std::span<const Purge> rules) {
    return std::erase_if(entries, [&](const Entry& e) {
        return std::ranges::any_of(rules, [&](const Purge& r) { return r.takes(e); });
    });
}

std::optional<std::string> purge_file_text(std::string_view text, const Purge& rule, std::size_t& removed) {
    std::string kept;
    std::size_t dropped = 0;
    for (std::string_view line : lines_of(text)) {
        if (auto e = entry_of(line); e && rule.takes(*e)) {
            ++dropped;
            continue;
        }
        kept.append(line);
        kept += '\n';
    }
    removed = dropped;
    if (dropped == 0) return std::nullopt;
    return kept;
}

// [SECTION] Resource and request

Purges::Purges() : Purges(engine::sync::channel<List>()) {}

Purges::Purges(std::pair<engine::sync::Sender<List>, engine::sync::Receiver<List>> ends)
    : sender(std::move(ends.first)), inbox(new Inbox{{}, std::move(ends.second)}) {}

void purge_ask(std::optional<Res<engine::time::Time<>>> clock, Res<ChatWin> win, ResMut<Purges> purges) {
    if (win->owner.empty()) return;
    const float now = engine::time::now_of(clock);
    const Purges& p = purges.read();
    if (p.asked && now - *p.asked < PURGE_EVERY) return;
    purges->asked = now;
    // A request still under way (the web client gives up after its own time limit) takes this
    // turn too, so a slow front never gathers threads nor gets two requests in a minute.
    if (p.busy->exchange(true)) return;
    web::background("chat-purge", [tx = p.sender, ask = p.ask, busy = p.busy] {
        web::Result got = ask();
        if (!got) engine::log::info("chat: purge list: {}", got.error());
        else if (got->status != 200) engine::log::info("chat: purge list: HTTP {}", got->status);
        else tx.send(parse_purges(got->body));  // a game already gone drops it
        busy->store(false);
    });
}

// [SECTION] Applying a list

void apply_list(const Purges::List& list, Purges& purges, ChatWin& win, chat::ChatLog& log) {
    if (!purges.done) {
        purges.done.emplace();
        if (auto got = vorn::read_user_file(fs::path(HISTORY_DIR) / DONE_FILE))
            for (std::string_view id : lines_of(std::string_view(reinterpret_cast<const char*>(got->data()), got->size())))
                purges.done->emplace(id);
    }
    std::vector<const Purge*> fresh;
    for (const Purge& r : list)
        if (!purges.done->contains(r.id)) fresh.push_back(&r);
    std::vector<std::string> files;
    if (!fresh.empty()) {
        const std::string own = win.owner.empty() ? std::string() : history_file(win.owner);
        std::error_code ec;
        for (fs::directory_iterator it(vorn::user_dir() / HISTORY_DIR, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (it->path().extension() != ".txt" || name == DONE_FILE || name == own) continue;
            files.push_back(name);
        }
    }
    for (const Purge& rule : list) {
        const bool is_new = std::ranges::find(fresh, &rule) != fresh.end();
        std::size_t count = win.entries.erase_if([&](const Entry& e) { return rule.takes(e); });
        count += std::erase_if(log.waiting, [&](const Entry& e) { return rule.takes(e); });
        if (is_new)
            for (const std::string& f : files) {
                const fs::path rel = fs::path(HISTORY_DIR) / f;
                auto got = vorn::read_user_file(rel, vorn::HISTORY_LIMIT);
                if (!got) continue;
                std::size_t removed = 0;
                auto kept = purge_file_text(std::string_view(reinterpret_cast<const char*>(got->data()), got->size()), rule, removed);
                if (kept && vorn::write_user_file(rel, *kept)) count += removed;
            }
        if (count > 0 || is_new) engine::log::info("chat: purge {} removed {} lines", rule.id, count);
        if (count > 0) {
            win.unsaved = true;
            win.rows_changed = true;
        }
    }
    if (win.unsaved) {
        const std::size_t shown = win.shown().size();
        win.scroll = std::min(win.scroll, shown == 0 ? 0 : shown - 1);
    }
    if (fresh.empty()) return;
    std::string text;
    for (const Purge* r : fresh) purges.done->insert(r->id);
    for (const std::string& id : *purges.done) text += id + "\n";
    (void)vorn::write_user_file(fs::path(HISTORY_DIR) / DONE_FILE, text);
}

void purge_apply(ResMut<Purges> purges, ResMut<ChatWin> win, ResMut<chat::ChatLog> log) {
    std::vector<Purges::List> got;
    {
        Purges& p = purges.bypass_change_detection();
        std::lock_guard g(p.inbox->lock);
        got = p.inbox->receiver.drain();
    }
    if (got.empty()) return;
    apply_list(got.back(), *purges, *win, *log);
}

}  // namespace chatwin
