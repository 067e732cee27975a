// The chat window in a headless app: the toolkit's fixture (engine UI, HUD layout, toolkit,
// a 640 x 480 window at scale 1, pictures of every toolkit skin) with the chat window's
// plug-in, a chat log, a hero and a web front that answers nothing. Helpers fill the model,
// open the window and read back what the frame and the body drew.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chatwin/act.hpp"
#include "chatwin/plugin.hpp"
#include "chatwin/purge.hpp"
#include "chatwin/systems.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "ui/toolkit.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/stats.hpp"
#include "vorn/files.hpp"

namespace chatwin_test {

using chatwin::Chan;
using chatwin::ChatWin;
using chatwin::Entry;
using engine::ecs::Entity;

inline Entry said(Chan c, std::string speaker, std::string text, std::uint64_t at = 1000, std::string partner = "") {
    return Entry{c, std::move(speaker), std::move(partner), std::move(text), "12:00", at};
}

class Window : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        std::filesystem::remove_all(vorn::user_dir());  // no history of an earlier test
        Toolkit::SetUp();
        chatwin::Purges quiet;
        quiet.ask = [] { return web::Result(std::unexpected(std::string("offline"))); };
        app.insert_resource(std::move(quiet));
        app.init_resource<chat::ChatLog>();
        app.add_plugins(chatwin::ChatWinPlugin{});
        hero("Ayla");
        frame(2);  // the session starts for the hero
    }

    void hero(std::string name) {
        if (!w().has_resource<hud::Stats>()) w().insert_resource(hud::Stats{});
        w().resource_mut<hud::Stats>()->name = std::move(name);
    }
    ChatWin& chat() { return w().resource_mut<ChatWin>().bypass_change_detection(); }
    chat::ChatLog& log() { return w().resource_mut<chat::ChatLog>().bypass_change_detection(); }
    // Entries heard by the model as the ingest step would; the body is rebuilt next frame.
    void hear(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) chat().hear(e, "Ayla");
    }
    void open(ui::Box at = chatwin::DESKTOP_PLACE) {
        chatwin::show(w().resource_mut<ui::Panes>().bypass_change_detection(), at, false);
        frame();
    }

    // The message line gets the keyboard and `text` is typed into it.
    void type_into_line(std::string_view text) {
        w().resource_mut<ui::Fields>()->focus = ui::FieldKey{"chat_win", "line"};
        type(text);
        frame();
    }

    template <class M>
    std::vector<M> messages() {
        std::vector<M> out;
        auto& q = w().resource<engine::ecs::Messages<M>>();
        for (auto& e : q.older()) out.push_back(e.value);
        for (auto& e : q.newer()) out.push_back(e.value);
        return out;
    }
    // The left button pressed at `p` for one frame (released in the next).
    void press_at(glm::vec2 p) {
        pointer_at(p);
        mouse(engine::input::ButtonState::Pressed);
        frame();
    }
    void release() {
        mouse(engine::input::ButtonState::Released);
        frame();
    }
    std::size_t tab(std::string_view title) {
        for (std::size_t i = 0; i < chat().tabs.size(); ++i)
            if (chat().tabs[i].title == title) return i;
        ADD_FAILURE() << "no tab " << title;
        return 0;
    }

    // The texts drawn under a window id, in spawn order.
    std::vector<std::string> texts(std::string_view id) {
        std::vector<std::pair<Entity, std::string>> found;
        for (auto [e, part, text] : w().query<Entity, const ui::Part, const engine::ui::Text>())
            if (part.id == id) found.emplace_back(e, text.text);
        std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first.index < b.first.index; });
        std::vector<std::string> out;
        for (auto& [e, t] : found) out.push_back(t);
        return out;
    }
    bool drew(std::string_view id, std::string_view text) {
        for (const std::string& t : texts(id))
            if (t == text) return true;
        return false;
    }
    // The text nodes of a window whose text is exactly `text`.
    std::vector<Entity> text_nodes(std::string_view id, std::string_view text) {
        std::vector<Entity> out;
        for (auto [e, part, t] : w().query<Entity, const ui::Part, const engine::ui::Text>())
            if (part.id == id && t.text == text) out.push_back(e);
        return out;
    }
    // Every hit of a window carrying an act equal to `act`.
    std::vector<Entity> hits(const chatwin::Act& act) {
        std::vector<Entity> out;
        for (auto [e, hit] : w().query<Entity, const chatwin::Hit>())
            if (hit.act == act) out.push_back(e);
        return out;
    }
    // The middle of a node's virtual rectangle.
    glm::vec2 middle(Entity e) {
        const hud::Virt& v = get<hud::Virt>(e);
        return {(v.left + v.right) / 2, (v.top + v.bottom) / 2};
    }
    // The speaker-menu hits of a name.
    std::vector<Entity> name_hits(std::string_view name) {
        std::vector<Entity> out;
        for (auto [e, hit] : w().query<Entity, const chatwin::Hit>())
            if (auto* m = std::get_if<chatwin::Act::SpeakerMenu>(&hit.act); m && m->name == name) out.push_back(e);
        return out;
    }
    // Clicks the middle of the (topmost) hit with that act.
    void press(const chatwin::Act& act) {
        auto found = hits(act);
        ASSERT_FALSE(found.empty()) << "no hit " << chatwin::act_name(act);
        click(middle(found.back()));
    }
};

}  // namespace chatwin_test
