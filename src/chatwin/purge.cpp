// Chat purges: the request on the web client's thread and applying a list to the model, the
// waiting lines and the other histories. The rules are read and matched in purge_rules.cpp.
#include "chatwin/purge.hpp"

#include <algorithm>
#include <filesystem>

#include "vocab/chat/log.hpp"
#include "chatwin/files.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace fs = std::filesystem;

namespace chatwin {

using namespace engine::ecs;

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
        else if (got->status != 200) engine::log::debug("chat: purge list: HTTP {}", got->status);
        else tx.send(parse_purges(got->body));  // a game already gone drops it
        busy->store(false);
    });
}

// [SECTION] Applying a list

void apply_list(const Purges::List& list, Purges& purges, ChatWin& win, chat::ChatLog& log) {
    if (!purges.done) {
        const auto got = vorn::read_user_file(fs::path(HISTORY_DIR) / DONE_FILE);
        purges.done = got ? done_ids(std::string_view(reinterpret_cast<const char*>(got->data()), got->size()))
                          : std::set<std::string>();
    }
    // A few new rules a list rewrite the other characters' files; the rest wait for the next
    // list, so a front sending rules by the thousand cannot hold the frame up.
    std::vector<const Purge*> fresh;
    for (const Purge& r : list)
        if (!purges.done->contains(r.id) && fresh.size() < MOST_FRESH) fresh.push_back(&r);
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
    // Past MOST_DONE the rules the front no longer sends are forgotten: at worst one of them is
    // carried out again.
    if (purges.done->size() + fresh.size() > MOST_DONE)
        std::erase_if(*purges.done, [&](const std::string& id) { return std::ranges::find(list, id, &Purge::id) == list.end(); });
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
