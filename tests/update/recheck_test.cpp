// The re-check's rules (who may ask, the gap, the wait), what its thread makes of a version
// text, the developer watch's record and its chat notices.
#include "update/recheck.hpp"

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/window/lifecycle.hpp"
#include "vocab/chat/log.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/update/logged.hpp"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using update::Phase;
using update::Updater;

TEST(Recheck, WhoMayAskAndWhen) {
    support::LogCapture log;
    const auto now = update::Clock::now();
    {
        Updater u{"linux", true};
        u.installed = true;
        EXPECT_FALSE(update::recheck(u, true, 15.0f, now));
    }
    {
        Updater u{"linux", true};
        u.asked = now - 10s;  // within the gap
        EXPECT_FALSE(update::recheck(u, false, 15.0f, now));
        EXPECT_EQ(u.asked, now - 10s);
    }
    {
        // A job that has not reported yet, started 5 s ago: the login waits without a new ask.
        Updater u{"linux", true};
        u.jobs->updating = true;
        u.jobs->started(now - 5s);
        EXPECT_TRUE(update::recheck(u, true, 15.0f, now));
        EXPECT_FALSE(u.asked);
    }
    {
        // A copy that does not update itself and has no developer record never asks.
        Updater u{"linux", false};
        EXPECT_FALSE(update::recheck(u, true, 0.0f, now));
        EXPECT_FALSE(log.has(logged::update::ASKING_AGAIN, support::any_text));
    }
    {
        // A refused or offering copy does not start a job either.
        Updater u{"linux", true};
        u.phase.value = Phase::Offer{0, 9};
        EXPECT_FALSE(update::recheck(u, true, 0.0f, now));
    }
}

// An idle copy that updates itself asks again once the gap has passed, at its very edge too.
TEST(Recheck, AnIdleSelfUpdatingCopyAsksAgainAndRemembersTheWait) {
    env::Scoped no_update{"VORN_UPDATE", std::nullopt};  // no base address: own() starts nothing
    struct Case { std::chrono::milliseconds ago; bool asks; };
    const Case cases[] = {{14'990ms, false}, {15'010ms, true}, {20'000ms, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ago.count());
        support::LogCapture log;
        Updater u{"linux", true};
        const auto now = update::Clock::now();
        u.asked = now - c.ago;
        EXPECT_FALSE(update::recheck(u, true, 15.0f, now));  // nothing started, so nothing to wait for
        EXPECT_EQ(u.asked, c.asks ? now : now - c.ago);
        EXPECT_EQ(u.waits, c.asks);
        EXPECT_EQ(log.has(logged::update::ASKING_AGAIN, ", the login waits"), c.asks);
    }
}

TEST(Recheck, WhatTheThreadMakesOfTheVersionText) {
    support::LogCapture log;
    struct Case {
        const char* what;
        const char* text;
        const char* platform;
        std::optional<std::uint64_t> build;
        std::optional<update::Msg::Newer> newer;
    };
    const Case cases[] = {
        {"the same build", "ios\t1900\n", "ios", 1900, std::nullopt},
        {"a newer build", "ios\t1901\n", "ios", 1900, update::Msg::Newer{0, 1901}},
        {"windows with its size", "windows\t5\nwindows-size\t2000001\n", "windows", 4, update::Msg::Newer{3, 5}},
        {"android with its size", "android\t5\nandroid-size\t1000000\n", "android", 4, update::Msg::Newer{1, 5}},
        {"no own build", "web\t9\n", "web", std::nullopt, std::nullopt},
        {"no line for the platform", "macos\t9\n", "web", 1, std::nullopt},
        {"an empty text (a failed request)", "", "ios", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = update::told_newer(c.text, c.platform, c.build);
        ASSERT_EQ(got.has_value(), c.newer.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->build, c.newer->build) << c.what;
            EXPECT_EQ(got->mb, c.newer->mb) << c.what;
        }
    }
    EXPECT_TRUE(log.has(logged::update::HEARD, "Some(1900)", "Some(1901)"));
}

TEST(Watch, ItsRecordFromTheSwitch) {
    const update::Watch w = update::Watch::of("ios,+1900,1905");
    EXPECT_EQ(w.platform, "ios");
    EXPECT_EQ(w.build, 1900u);
    EXPECT_EQ(w.newest, 1905u);
    const update::Watch bare = update::Watch::of("Windows, 7,x");
    EXPECT_EQ(bare.platform, "Windows");  // as typed
    EXPECT_FALSE(bare.build);             // items read without trimming
    EXPECT_FALSE(bare.newest);
    EXPECT_FALSE(update::Watch::of("ios,-").build);
}

TEST(Watch, TheNoticeByPlatformAndPutOff) {
    struct Case {
        const char* platform;
        bool put_off, self_updates;
        const char* key;
    };
    const Case cases[] = {
        {"ios", true, true, "update.a_new_kessa_vevidaz_is"},
        {"android", true, false, "update.a_new_kessa_vevidaz_is_3"},
        {"windows", false, true, "update.a_new_kessa_vevidaz_is_3"},
        {"windows", false, false, "update.a_new_kessa_vevidaz_is_4"},
        {"android", false, false, "update.a_new_kessa_vevidaz_is_4"},
    };
    for (const Case& c : cases) EXPECT_EQ(update::notice_key(c.platform, c.put_off, c.self_updates), c.key) << c.platform;
}

// With a newest build of its own the watch never asks the front: each ask offers the build,
// the chat hears of it once; coming back to the foreground asks again at once.
TEST(Watch, OffersEachAnswerButTellsTheChatOnce) {
    support::LogCapture log;
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.add_message<engine::window::AppLifecycle>();
    app.insert_resource(Updater{"android", false});
    app.insert_resource(update::Watch::of("android,5,7"));
    app.init_resource<chat::ChatLog>();
    app.add_systems(engine::app::Update, engine::ecs::systems(update::watch));
    app.update();
    const auto& u = app.world().resource<Updater>();
    EXPECT_EQ(std::get<Phase::Offer>(u.phase.value).build, 7u);
    const std::size_t lines = app.world().resource<chat::ChatLog>().lines.size();
    EXPECT_GE(lines, 1u);
    EXPECT_EQ(log.count(logged::update::NOTICE, "A new Kessa Zuvivaz is out: log out and tap Download at the login."), 1);
    app.update();  // within 600 s: no ask
    app.world().resource_mut<Updater>()->phase.value = Phase::Idle{};
    app.world().resource_mut<engine::ecs::Messages<engine::window::AppLifecycle>>().bypass_change_detection().write(
        engine::window::AppLifecycle::WillResume);
    app.update();
    EXPECT_EQ(std::get<Phase::Offer>(app.world().resource<Updater>().phase.value).build, 7u);  // offered again
    EXPECT_EQ(app.world().resource<chat::ChatLog>().lines.size(), lines);                    // told once
    EXPECT_EQ(log.count(logged::update::NOTICE, "A new Kessa Zuvivaz is out: log out and tap Download at the login."), 1);
}

}  // namespace
