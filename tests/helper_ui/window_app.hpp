// The helper window's test app: the toolkit's headless app with the window's plug-in, a loose
// line, frames of 100 ms, a level-50 hero whose server settings are in, and the pictures the
// window's buttons and fields are drawn with.
#pragma once

#include <chrono>
#include <set>

#include "helper_ui/plugin.hpp"
#include "helper_ui/systems.hpp"
#include "net/net.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/chat/log.hpp"

namespace helper_ui_test {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using engine::ecs::Entity;
namespace input = engine::input;

// Tests derive from this fixture and work through the accessors below, which look their resource
// up afresh on each call and hold no reference between frames.
class WindowApp : public toolkit_test::Toolkit {
protected:
    // The pictures, time step, server and chat log go in before the plug-in. The level and the
    // settled flag are written after it, through resources that must exist by then.
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"InGameShop/ingame_Bt03.OZT", 52, 26, 110, 85, 45},
                                                   {"MacroUI/MacroUI_InputNumber.OZT", 22, 15, 215, 210, 195},
                                                   {"newui_Bt_clearness_illusion.OZJ", 38, 48, 85, 75, 60},
                                                   {"newui_option_volume01.OZT", 124, 16, 30, 30, 36}});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        line.emplace(net::Net::loose());
        // Set through the loose line before its net is moved into the Server resource. The rest of
        // `line` stays with the fixture, so tests can read what the app sends.
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<chat::ChatLog>();
        app.add_plugins(helper_ui::HelperUiPlugin{});
        w().resource_mut<hud::Stats>()->level = 50;
        setup().settled = true;
    }
    helper::Setup& setup() { return *w().resource_mut<helper::Setup>(); }
    helper_ui::Ui& ui() { return *w().resource_mut<helper_ui::Ui>(); }
    const ui::Panes& panes() { return w().resource<ui::Panes>(); }
    // Shift goes down before Z and comes up after it, so the first frame sees both held. The
    // second frame takes in the releases, so a later call is a new press.
    void shift_z() {
        key(input::Key::of(input::NamedKey::Shift), input::KeyCode::ShiftLeft);
        key(input::Key::character("z"), input::KeyCode::KeyZ);
        frame();
        key(input::Key::character("z"), input::KeyCode::KeyZ, input::ButtonState::Released);
        key(input::Key::of(input::NamedKey::Shift), input::KeyCode::ShiftLeft, input::ButtonState::Released);
        frame();
    }
    // The settings blocks sent since the last call.
    std::vector<Bytes> saves() {
        // This empties the queue: packets of another size or kind are taken off and dropped too,
        // so a test cannot look for them afterwards.
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv())
            if (p->size() == 261 && (*p)[3] == 0xAE) out.push_back(std::move(*p));
        return out;
    }
    // A set, so tests compare which entities are drawn without regard to their order.
    std::set<Entity> drawn() {
        const auto nodes = nodes_of(helper_ui::PANE);
        return {nodes.begin(), nodes.end()};
    }
    std::vector<std::string> chat() {
        std::vector<std::string> out;
        for (const auto& l : w().resource<chat::ChatLog>().strip) out.push_back(l.text);
        return out;
    }
    // Empty until SetUp fills it; saves() dereferences it unchecked.
    std::optional<net::Net::Loose> line;
};

}  // namespace helper_ui_test
