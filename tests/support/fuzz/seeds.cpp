// Writes the seed inputs of one fuzz target: valid files of every data format, frames sealed
// with the line's ciphers, a frame of every event kind, character records, item records and
// the item data files, all made by the project's own writers and scripted test server.
//
//     vorn_fuzz_seeds <target> <folder>
//
// Each seed is one file in the folder; "seeds.txt" lists them comma-separated, the form that
// libFuzzer's -seed_inputs=@file reads. Targets and the layout of their inputs:
//   formats    [decoder number][file]                  (tests/vorn/fuzz/parse_all.hpp)
//   net_read   [key family | counter << 1][byte stream] (tests/net/fuzz/read_fuzz.cpp)
//   net_parse  [frame]                                 (tests/net/fuzz/parse_fuzz.cpp)
//   net_identity [flags][name length][name][key][answer] (tests/net/fuzz/identity_fuzz.cpp)
//   item_data  [parser][input]                         (tests/items/item_info/fuzz/item_data_fuzz.cpp)
//   sound      [road: 0 WAV, 1 Ogg, 2 MP3, 3 sniffed; +4 .mp3 name, +8 cancelled][file]     (tests/engine/audio/fuzz/sound_fuzz.cpp)
//   chat       [road: 0 frame, 1 macro text][input]   (tests/chat/fuzz/chat_fuzz.cpp)
//   actors     [frame]                                 (tests/actors/fuzz/actors_fuzz.cpp)
//   hud        ([length][frame])...                    (tests/hud/fuzz/hud_fuzz.cpp)
//   pet        ([length][frame])...                    (tests/pet/fuzz/pet_fuzz.cpp)
//   npc        [road: 0 frame, 1 tables][input]         (tests/npc/fuzz/npc_fuzz.cpp)
//   audio      [road: 0 frame, 1 sound file, 2 pan step and WAV][input] (tests/audio/fuzz/audio_fuzz.cpp)
//   inventory  ([length][frame])...                    (tests/inventory/fuzz/inventory_fuzz.cpp)
//   chatwin    [road: 0 history, 1 place, 2 phone place][text] (tests/chatwin/fuzz/chatwin_fuzz.cpp)
//   menu       [switches][options text]               (tests/menu/fuzz/menu_fuzz.cpp)
//   account    [account file]                          (tests/login/fuzz/account_fuzz.cpp)
//   friends    ([length, 2 bytes][frame])...           (tests/friends/fuzz/friends_fuzz.cpp)
//   chatroom   [road: 0 frame, 1 stream, 2 line][input] (tests/friends/fuzz/chatroom_fuzz.cpp)
//   guild, duel, drops, windows, effects, combat, player
//              ([length][frame])...                    (tests/<module>/fuzz/<module>_fuzz.cpp)
//   chaos      [road: even recipes, odd answers][input] (tests/chaos/fuzz/chaos_fuzz.cpp)
//   skills     [road: even book, odd frames][input]     (tests/skills/fuzz/skills_fuzz.cpp)
//   hud_readers [road: even files, odd frames][input]   (tests/hud/fuzz/readers_fuzz.cpp)
//   web        [answer][status][body]                  (tests/web/fuzz/web_fuzz.cpp)
//   user_files [file][bytes]                           (tests/vorn/fuzz/user_files_fuzz.cpp)
//   packs      [files.txt]                             (tests/web/fuzz/pack_fuzz.cpp)
//   news       [read mark, layout][a "/news" answer]   (tests/web/fuzz/news_fuzz.cpp)
//   record     [telemetry.txt]                         (tests/telemetry/fuzz/record_fuzz.cpp)
//   notices    [switches]([length][frame])...          (tests/gm/fuzz/notices_fuzz.cpp)
//   helper_settings [settings block after its header] (tests/helper/fuzz/settings_fuzz.cpp)
//   market_frames [switches]([length, 2 bytes][frame])... (tests/market/fuzz/frames_fuzz.cpp)
//   market_front [road: 0 store list, 1 the hero's store, 2 prices; +4 not 200][body] (tests/market/fuzz/front_fuzz.cpp)
//   events_frames [map index]([length][frame])...     (tests/events/fuzz/frames_fuzz.cpp)
//   queue      [most]("name[\tbody]" or "@name", ended by 0)... (tests/bugreport/fuzz/queue_fuzz.cpp)
//   manifest   [manifest.txt or version text]          (tests/update/fuzz/manifest_fuzz.cpp)
//   upscale_cache [width][height][cache file]          (tests/assets/fuzz/upscale_cache_fuzz.cpp)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "assets/upscale.hpp"
#include "bugreport/report.hpp"
#include "chatroom/link.hpp"
#include "chatwin/formats.hpp"
#include "support/formats/mix.hpp"
#include "support/http/test_http.hpp"
#include "support/release/release.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/chaos_world.hpp"
#include "support/server/events_world.hpp"
#include "support/server/front.hpp"
#include "support/server/gm_world.hpp"
#include "support/server/guild.hpp"
#include "support/server/party.hpp"
#include "support/server/market_world.hpp"
#include "support/server/marks_world.hpp"
#include "support/server/news_front.hpp"
#include "support/server/rooms_world.hpp"
#include "support/server/tower_world.hpp"
#include "support/server/world.hpp"
#include "support/server/world_items.hpp"
#include "support/texts/texts.hpp"
#include "telemetry/telemetry.hpp"
#include "sidebar/sidebar.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/buffs.hpp"
#include "items/item.hpp"
#include "net/frames.hpp"
#include "net/session.hpp"
#include "support/formats/formats.hpp"
#include "support/sound/sound.hpp"
#include "support/server/friends_world.hpp"
#include "support/server/sample_frames.hpp"
#include "support/server/test_server.hpp"
#include "support/tables/tables.hpp"

namespace {

namespace fs = std::filesystem;
namespace tf = test_formats;
using Bytes = std::vector<std::uint8_t>;
using Seeds = std::vector<std::pair<std::string, Bytes>>;

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes lead(std::uint8_t first, const Bytes& rest) { return cat({{first}, rest}); }

// [SECTION] Data files

tf::Model rich_model() {
    tf::Model m;
    m.name = "seed";
    tf::Mesh body = tf::pieces_mesh(6, 2);
    body.texture = "body_R.tga";
    tf::Mesh head = tf::tiny_model(2).meshes[0];
    head.texture = "hidHead.jpg";
    head.vertices.push_back({1, {0, 0, 2}});
    m.meshes = {body, head};
    m.actions = {{2, false}, {3, true}};
    tf::Bone root, dummy, child;
    root.keys = {{{{0, 0, 0}, {0, 0, 0}}, {{1, 0, 0}, {0.5f, 0, 0}}},
                 {{{0, 1, 0}, {0, 0.5f, 0}}, {{0, 2, 0}, {0, 0, 0.5f}}, {{0, 3, 0}, {0.1f, 0.2f, 0.3f}}}};
    dummy.dummy = true;
    child.parent = 0;
    child.keys = root.keys;
    m.bones = {root, dummy, child};
    return m;
}

std::vector<std::uint8_t> cells(std::uint8_t seed) {
    std::vector<std::uint8_t> c(65536);
    for (std::size_t i = 0; i < c.size(); ++i) c[i] = std::uint8_t(i * 7 + seed + (i >> 8));
    return c;
}

Seeds formats() {
    enum : std::uint8_t { OZJ, OZT, RLE, BMD, HEIGHTS, ATT, OBJECTS, WALK, TERRAIN, TEXTURE };
    const auto pic = tf::Pic::pattern(6, 5);
    tf::Pic runs = tf::Pic::solid(9, 4, 10, 20, 30, 255);
    for (std::uint32_t x = 0; x < 9; x += 2) std::memcpy(runs.at(x, 1), "\x01\x02\x03\x04", 4);
    Bytes bgra(16 * 4);
    for (std::size_t i = 0; i < bgra.size(); ++i) bgra[i] = std::uint8_t(i < 32 ? 7 : i);
    const auto c1 = cells(1), c2 = cells(2), c3 = cells(3);
    std::vector<std::int32_t> h24(65536);
    for (std::size_t i = 0; i < h24.size(); ++i) h24[i] = std::int32_t(i % 900) - 300;
    const std::vector<std::uint8_t> narrow(100, 0x04);
    const tf::Obj objs[] = {{3, {100, 200, 0}, {0, 0, 90}, 1.5f}, {-1, {0, 0, 0}, {0, 0, 0}, 0.5f}};
    Seeds s = {
        {"ozj-png", lead(OZJ, tf::ozj(pic))},
        {"ozj-png-upright", lead(OZJ, tf::ozj(pic, tf::Payload::Png, 1))},
        {"ozj-jpeg", lead(OZJ, tf::ozj(pic, tf::Payload::Jpeg))},
        {"ozt-32", lead(OZT, tf::ozt(pic))},
        {"ozt-24", lead(OZT, tf::ozt(pic, 24))},
        {"ozt-rle", lead(OZT, tf::ozt_rle(runs))},
        {"rle", lead(RLE, cat({{0, 16}, tf::tga_rle(bgra)}))},
        {"bmd10-tiny", lead(BMD, tf::bmd10(tf::tiny_model(3)))},
        {"bmd10", lead(BMD, tf::bmd10(rich_model()))},
        {"bmd12", lead(BMD, tf::bmd12(rich_model()))},
        {"heights8", lead(HEIGHTS, tf::height8(c1, 4))},
        {"heights24", lead(HEIGHTS, tf::height24(h24))},
        {"att-wide", lead(ATT, tf::att_file(tf::att_wide_plain(c2)))},
        {"att-narrow", lead(ATT, tf::att_file(tf::att_narrow_plain(narrow)))},
        {"walk", lead(WALK, tf::walk_map(c3))},
        {"terrain", lead(TERRAIN, cat({tf::height8(c1), tf::map_plain(c1, c2, c3)}))},
        {"texture-ozj", lead(TEXTURE, lead(0, tf::ozj(pic)))},
        {"texture-ozt", lead(TEXTURE, lead(3, tf::ozt_rle(runs)))},
        {"texture-png", lead(TEXTURE, lead(5, tf::png(pic)))},
    };
    for (std::uint8_t v = 0; v < 6; ++v) s.push_back({"objects-v" + std::to_string(v), lead(OBJECTS, tf::objects_file(v, objs))});
    return s;
}

// [SECTION] Frames

std::vector<Bytes> login_frames() {
    return {
        testserver::c1(0xF1, 0x00, {0x01}),
        testserver::frame(net::C3, {0xF1, 0x01, 0x01}),
        testserver::char_list({{"Ayla", 12, 0x24}, {"Boro", 400, 0x11}}),
        testserver::created("Cyra", 1, 0x40),
        testserver::char_info(testserver::Info{3, 130, 121, 5000, 90, 40, 110, 60, 7, 9, 77, {20, 21, 22, 23, 24}, 5, 30, 31}),
    };
}

// What the server writes: every frame sealed with its side of the line's ciphers.
Seeds net_read() {
    Seeds s;
    for (bool kessa : {false, true}) {
        testserver::ServerCipher server(kessa);
        Bytes stream;
        for (const auto& f : login_frames()) {
            const Bytes sealed = server.seal(f);
            stream.insert(stream.end(), sealed.begin(), sealed.end());
        }
        for (const auto& f : testserver::sample_frames()) {
            const Bytes sealed = server.seal(f.frame);
            stream.insert(stream.end(), sealed.begin(), sealed.end());
        }
        s.push_back({kessa ? "product-line" : "default-line", lead(kessa ? 1 : 0, stream)});
    }
    // A line whose counter starts elsewhere, and one that falls out of step.
    testserver::ServerCipher late(false);
    late.out.counter = 100;
    s.push_back({"counter-100", lead(100 << 1, cat({late.seal(testserver::frame(net::C3, {0xF1, 0x01, 0x01})),
                                                    late.seal(testserver::frame(net::C4, {0xF3, 0x10, 0}))}))});
    // Lines that break off or go wrong at each step of reading a frame, each ending once as a
    // closed and once as a failed connection (the target tells them apart by the length).
    {
        testserver::ServerCipher server(false);
        const Bytes hello = server.seal(testserver::c1(0xF1, 0x00, {0x01}));
        const Bytes sealed = server.seal(testserver::frame(net::C3, {0x16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        Bytes flipped = sealed;
        flipped[5] ^= 0x40;
        Bytes odd_size = sealed;
        odd_size.pop_back();
        odd_size[1] = std::uint8_t(odd_size.size());
        const std::vector<std::pair<std::string, Bytes>> tails = {
            {"cut-in-head", {0xC2}},
            {"cut-in-wide-head", {0xC2, 0x00}},
            {"cut-in-body", Bytes(sealed.begin(), sealed.end() - 4)},
            {"bad-block", flipped},
            {"bad-size", odd_size},
            {"bad-type", {0x77, 0x05, 1, 2, 3}},
        };
        for (const auto& [what, tail] : tails)
            for (std::size_t extra : {0, 1}) {
                Bytes stream = cat({hello, tail});
                if (extra && what.starts_with("cut")) stream.pop_back();  // cut one byte earlier
                else if (extra) stream.push_back(0);                      // a byte past the fault
                if (stream.size() % 2 != extra)  // a three-byte frame in front puts the end right
                    stream.insert(stream.begin() + std::ptrdiff_t(hello.size()), {0xC1, 0x03, 0x00});
                s.push_back({what + (extra ? "-reset" : "-closed"), lead(0, stream)});
            }
    }
    testserver::ServerCipher skip(false);
    const Bytes first = skip.seal(testserver::frame(net::C3, {0x16, 0, 1, 2, 3, 4}));
    skip.out.counter = 5;
    s.push_back({"counter-skips", lead(0, cat({first, skip.seal(testserver::frame(net::C3, {0x30, 2}))}))});
    return s;
}

Seeds net_parse() {
    Seeds s;
    for (const auto& f : testserver::sample_frames()) {
        std::string name = f.what;
        for (auto& c : name)
            if (c == ' ' || c == '\'') c = '-';
        s.push_back({name, f.frame});
    }
    std::size_t n = 0;
    for (const auto& f : login_frames()) s.push_back({"login-" + std::to_string(n++), f});
    const std::vector<testserver::Char> chars = {{"Ayla", 12, 0x24}, {"Boro", 400, 0x11}, {"Cyra", 1, 0x43}};
    for (std::size_t record : {44, 34, 16}) s.push_back({"list-" + std::to_string(record), testserver::char_list(chars, 7, record)});
    s.push_back({"info-short", testserver::char_info(testserver::Info{}, 40)});
    return s;
}

// Answers of the scripted entry server, signed with the test key for the target's fixed nonce.
Seeds net_identity() {
    const net::Nonce nonce = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Bytes key(testserver::PUBLIC_KEY.begin(), testserver::PUBLIC_KEY.end());
    Seeds s;
    const std::string addresses[] = {"127.0.0.1:45555", "Play.KessaZuvivaz.net:44406", "  lan-host \x01\x7F ", ""};
    std::size_t n = 0;
    for (const auto& address : addresses)
        for (int variant = 0; variant < 3; ++variant) {
            testserver::Context ctx;
            ctx.game_port = 45556;
            ctx.last = net::proof_request(nonce, net::proof_name(address));
            const Bytes answer = testserver::identity_answer(ctx, variant == 1);
            const Bytes name(address.begin(), address.end());
            // product with a good and a broken signature, then a development server
            const std::uint8_t flags = variant < 2 ? 1 : 0;
            s.push_back({"answer-" + std::to_string(n++), cat({{flags, std::uint8_t(name.size())}, name, key, answer})});
        }
    std::string hex;
    for (auto c : key) hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    s.push_back({"key-text", cat({{0, std::uint8_t(hex.size())}, Bytes(hex.begin(), hex.end())})});
    return s;
}

// [SECTION] Item data

Seeds item_data() {
    std::vector<items::Item> kinds;
    const std::pair<std::uint8_t, std::uint16_t> worn[] = {{0, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 36}, {13, 8}};
    for (auto [g, n] : worn) {
        items::Item it;
        it.group = g, it.number = n, it.level = 9, it.durability = 30, it.ancient = std::uint8_t(1 + n % 2);
        it.excellent = 0x21, it.harmony_option = 2, it.harmony_level = 4, it.option = 1, it.luck = true;
        kinds.push_back(it);
    }
    Bytes records;
    for (const auto& it : kinds) {
        Bytes r = test_tables::item_record(it);
        r.resize(9, 0);  // the target reads a record at every ninth byte
        records.insert(records.end(), r.begin(), r.end());
    }
    const test_tables::SetType types[] = {{0, 0, 1, 2}, {6, 0, 1, 0}, {7, 0, 1, 2}, {8, 0, 1, 2}, {9, 0, 1, 2}, {13, 8, 2, 0}};
    test_tables::SetRecord one{1, "Warrior's", {}, {}}, two{2, "Hyon \xE9lite", {}, {}};
    one.partial[0] = {{{1, 10}, {2, 20}}};
    one.partial[1] = {{{3, 5}, {255, 0}}};
    one.full = {{{4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}}};
    two.partial[0] = {{{11, 1}, {12, 2}}};
    const test_tables::SetRecord sets[] = {one, two};
    const Bytes type_file = test_tables::set_types(types), option_file = test_tables::set_options(sets);
    test_tables::HarmonyRow h1{1, 1, "Minimum Attack Power", {}}, h2{4, 2, "Caf\xC3\xA9", {}};
    for (std::size_t i = 0; i < 28; ++i) h1.values[i] = std::int32_t(i * 2), h2.values[i] = -std::int32_t(i);
    const test_tables::HarmonyRow rows[] = {h1, h2};
    // Group 0's part of the additional-option file is enough to reach every path.
    const test_tables::AddOption adds[] = {{0, 0, 1, 5, 2, 10}, {0, 97, 7, 3, 8, 4}, {0, 194, 3, 100, 0, 0}};
    const std::uint16_t type_len = std::uint16_t(type_file.size());
    return {
        {"records", lead(0, records)},
        {"sets", lead(1, cat({{std::uint8_t(type_len >> 8), std::uint8_t(type_len)}, type_file, option_file}))},
        {"harmony", lead(2, test_tables::harmony(rows))},
        {"harmony-short", lead(2, test_tables::harmony(rows, 800))},
        {"add-options", lead(3, test_tables::add_options(adds, 4096))},
    };
}

// [SECTION] Sounds

// Short files of each decoder, mono and stereo, with the odd header the readers must take.
Seeds sound() {
    namespace ts = test_sound;
    const auto mono = ts::tone(22050, 1, 0.05, 440), stereo = ts::tone(44100, 2, 0.05, 440, 0.5, 660);
    const Bytes data = ts::le16(stereo);
    const auto wav = [&](auto&& edit) {
        ts::WavHeader h;
        h.channels = 2, h.rate = 11025;
        edit(h);
        return ts::wav_bytes(h, data);
    };
    Seeds out = {
        {"wav-mono", lead(0, ts::wav(22050, 1, mono))},
        {"wav-stereo", lead(0, ts::wav(44100, 2, stereo))},
        {"wav-8-bit", lead(0, wav([](ts::WavHeader& h) { h.bits = 8; }))},
        {"wav-extensible", lead(0, wav([](ts::WavHeader& h) { h.format = 0xFFFE, h.fmt_size = 40; }))},
        {"wav-info-chunk", lead(0, wav([](ts::WavHeader& h) { h.extra_chunk = "INFO"; }))},
        {"wav-data-first", lead(0, wav([](ts::WavHeader& h) { h.data_first = true; }))},
        {"wav-float", lead(0, wav([](ts::WavHeader& h) { h.format = 3; }))},
        {"wav-24-bit", lead(0, wav([](ts::WavHeader& h) { h.bits = 24; }))},
        {"wav-bad-block", lead(0, wav([](ts::WavHeader& h) { h.block = 3; }))},
        {"wav-long-data", lead(0, wav([](ts::WavHeader& h) { h.data_size = 1u << 30; }))},
        {"ogg-mono", lead(1, ts::ogg(22050, 1, mono))},
        {"ogg-stereo", lead(1, ts::ogg(44100, 2, stereo))},
        {"mp3", lead(2, ts::mp3_silence(4))},
        {"mp3-id3", lead(2, ts::mp3_silence(2, true))},
    };
    // Broken and odd files, for the readers' error roads.
    const Bytes wav_file = ts::wav(22050, 1, mono), ogg_file = ts::ogg(44100, 2, stereo);
    const auto cut = [](Bytes b, std::size_t n) { return b.resize(std::min(n, b.size())), b; };
    Bytes no_fmt = {'R', 'I', 'F', 'F', 12, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4};
    Bytes holed = ogg_file;
    for (std::size_t i = holed.size() / 2; i < holed.size() / 2 + 64; ++i) holed[i] ^= 0x5A;
    Bytes mono_mp3 = ts::mp3_silence(6);  // the last three frames say mono
    for (std::size_t f = 3; f < 6; ++f) mono_mp3[f * 417 + 3] = 0xC0;
    const Seeds broken = {
        {"wav-slow-rate", lead(0, wav([](ts::WavHeader& h) { h.rate = 500; }))},
        {"wav-fmt-past-end", lead(0, wav([](ts::WavHeader& h) { h.fmt_size = 4000; }))},
        {"wav-no-data", lead(0, cut(wav_file, 36))},
        {"wav-no-fmt", lead(0, no_fmt)},
        {"ogg-two-links", lead(1, cat({ts::ogg(22050, 1, mono), ogg_file}))},
        {"ogg-cut", lead(1, cut(ogg_file, ogg_file.size() * 2 / 3))},
        {"ogg-holed", lead(1, holed)},
        {"mp3-turns-mono", lead(2, mono_mp3)},
        {"mp3-cut", lead(2, cut(ts::mp3_silence(3), 1000))},
        {"unknown", lead(3, Bytes{'n', 'o', 'i', 's', 'e', 0, 1, 2, 3})},
        {"ogg-cancelled", lead(1 | 8, ogg_file)},
        {"mp3-cancelled", lead(2 | 8, ts::mp3_silence(2))},
    };
    out.insert(out.end(), broken.begin(), broken.end());
    // The same files again through the format sniffing (3: no name, 7: a name ending in .mp3).
    const std::size_t picked = out.size();
    for (std::size_t i = 0; i < picked; ++i) {
        Bytes sniffed = out[i].second;
        sniffed[0] = i % 2 ? 7 : 3;
        out.emplace_back("sniffed-" + out[i].first, std::move(sniffed));
    }
    return out;
}

// [SECTION] Subsystem frames and user files

Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// `b` with `part` written at `at`, grown with zeros as needed.
Bytes put(Bytes b, std::size_t at, const Bytes& part) {
    if (b.size() < at + part.size()) b.resize(at + part.size(), 0);
    std::copy(part.begin(), part.end(), b.begin() + std::ptrdiff_t(at));
    return b;
}

// The sample frame of every event kind, each led by `road`: the frames every subsystem also sees.
Seeds samples(std::uint8_t road) {
    Seeds s;
    for (const auto& f : testserver::sample_frames()) {
        std::string name = "sample-" + f.what;
        for (auto& c : name)
            if (c == ' ' || c == '\'') c = '-';
        s.push_back({name, lead(road, f.frame)});
    }
    return s;
}

// The same without a road byte.
Seeds samples_plain() {
    Seeds s = samples(0);
    for (auto& [name, bytes] : s) bytes.erase(bytes.begin());
    return s;
}

Seeds joined(Seeds a, const Seeds& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The actors' own frames: viewport listings with fresh marks, actions, pose calls, map moves.
Seeds actors_seeds() {
    using testserver::frame;
    Bytes creatures = {0x13, 3};
    for (std::uint16_t id : {0x8101, 0x0102, 0x8200})  // fresh, not, fresh with the hero's id
        creatures = cat({creatures, {std::uint8_t(id >> 8), std::uint8_t(id), 0, 20, 130, 120, 130, 121, 0x30, 0}});
    const Bytes player = put(put(Bytes(51, 0), 0, {0x12, 0x91, 0x80}), 13, text("Ayla"));
    const Bytes named = put(put({0x1F, 1, 0x80, 0xB1, 0, 247, 10, 11}, 11, text("Guard")), 20, {0});
    Seeds s = {
        {"creatures", frame(0xC2, creatures)},
        {"creatures-cut", frame(0xC2, Bytes(creatures.begin(), creatures.end() - 12))},
        {"player-fresh", frame(0xC2, player)},
        {"named-fresh", frame(0xC2, named)},
        {"action", frame(0xC1, {0x18, 0x00, 0x51, 3, 0x78, 0x00, 0x52})},
        {"action-no-target", frame(0xC1, {0x18, 0x80, 0x51, 3, 0xC1, 0x00, 0x00})},
        {"action-short", frame(0xC1, {0x18, 0x00, 0x51, 3, 0x78})},
        {"pose-call", frame(0xC1, {0x9B, 0})},
        {"pose-call-5", frame(0xC1, {0x9B, 5})},
        {"map-move", frame(0xC3, {0x1C, 0x0F, 1, 0, 3, 175, 17})},
    };
    return joined(s, samples_plain());
}

// Frames one after another, each led by its length (at most 255 bytes).
Bytes run(std::initializer_list<Bytes> frames) {
    Bytes out;
    for (const Bytes& f : frames) out = cat({out, {std::uint8_t(f.size())}, Bytes(f.begin(), f.begin() + std::ptrdiff_t(std::min<std::size_t>(f.size(), 255)))});
    return out;
}

// Frames one after another, each led by its length in two bytes, high first.
Bytes wide_run(std::vector<Bytes> frames) {
    Bytes out;
    for (const Bytes& f : frames) out = cat({out, {std::uint8_t(f.size() >> 8), std::uint8_t(f.size())}, f});
    return out;
}

// All the sample frames as one run, and then each alone.
Seeds sample_runs() {
    Bytes all;
    Seeds s;
    for (const auto& [name, f] : samples_plain()) {
        all = cat({all, run({f})});
        s.push_back({name, run({f})});
    }
    s.push_back({"samples-all", all});
    return s;
}

Bytes le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

// The HUD's frames as runs: the shield's frames, base stats, hits on the hero and on others,
// a monster listing, then typed events that set and raise the numbers.
Seeds hud_seeds() {
    using testserver::frame;
    const Bytes char_info = frame(0xC3, put(put(put({0xF3, 0x03}, 50, le32(900)), 54, le32(1200)), 58, {0}));
    const Bytes base = frame(0xC1, cat({{0xF3, 0x32}, le32(20), le32(25), le32(70000), le32(15), le32(0)}));
    const Bytes sd_now = frame(0xC1, put({0xF3, 0x04}, 14, le32(800)));
    const Bytes sd_max = frame(0xC1, put({0xF3, 0x05}, 14, le32(1300)));
    const Bytes max26 = frame(0xC1, put({0x26, 0xFE}, 6, cat({le32(1400), Bytes(8, 0)})));
    const Bytes now26 = frame(0xC1, put({0x26, 0xFF}, 6, cat({le32(700), Bytes(12, 0)})));
    const Bytes on_hero = frame(0xC1, cat({{0x11, 0x01, 0x00, 0x02, 50, 0}, le32(30), le32(120)}));
    const Bytes on_other = frame(0xC1, cat({{0x11, 0x44, 0x23, 0x81, 50, 0}, le32(70000), le32(0)}));
    const Bytes other = frame(0xC1, {0x1E, 0, 0x34, 0x92, 125});
    const Bytes forgot = frame(0xC1, {0x1E, 0, 0x34, 0x12, 255});
    Bytes listing = {0x13, 2};
    for (std::uint16_t id : {0x9234, 0x0101})
        listing = cat({listing, {std::uint8_t(id >> 8), std::uint8_t(id), 0, 20, 130, 120, 130, 121, 0x30, 0}});
    const Bytes raise = frame(0xC1, {0xF3, 0x06, 0x01, 0, 0, 26, 0});
    Seeds s = {
        {"shield", run({char_info, sd_now, sd_max, max26, now26, on_hero, on_hero})},
        {"stats", run({base, raise, raise})},
        {"life-memory", run({other, frame(0xC2, listing), forgot, on_other})},
    };
    return joined(s, sample_runs());
}

// Pet frames as runs: each pet's figures worn and not worn, the raven's orders and strikes.
Seeds pet() {
    using testserver::frame;
    const auto info = [](std::uint8_t type, std::uint8_t inventory, std::uint8_t position, std::uint8_t level) {
        return frame(0xC1, cat({{0xA9, type, inventory, position, level, 0}, le32(123456), {200}}));
    };
    const Bytes mode = frame(0xC1, {0xA7, 0, 2, 0x00, 0x51});
    const Bytes strike = frame(0xC1, {0xA8, 0, 1, 0x81, 0x02, 0x00, 0x51});
    const Bytes single = frame(0xC1, {0xA8, 0, 0, 0x01, 0x02, 0x80, 0x52});
    return {
        {"worn", run({info(1, 0, 8, 10), info(0, 0, 1, 20), info(0, 254, 1, 21), info(1, 255, 8, 11)})},
        {"not-worn", run({info(1, 0, 30, 5), info(0, 2, 1, 6), info(2, 0, 8, 7)})},
        {"raven", run({mode, strike, single, frame(0xC1, {0xA7, 1, 2}), frame(0xC1, {0xA8, 0, 1})})},
        {"short", run({frame(0xC1, {0xA9, 1, 0, 8}), Bytes{0xC1, 0x03}, frame(0xC3, {0xA9, 1, 0, 8, 9, 0, 1, 2, 3, 4, 5})})},
    };
}

// The talk's frames, and the two dialogue tables led by the length of the first.
Seeds npc() {
    using testserver::frame;
    using Answers = std::vector<std::pair<std::int32_t, std::int32_t>>;
    const Bytes records = cat({test_tables::dialogue_record(0x01010000, 5, Answers{{6, 902}, {0, 0}, {7, 901}, {99, 902}}),
                               test_tables::dialogue_record(7, 1, Answers{}), Bytes(12, 0xAB)});
    const Bytes words = cat({test_tables::quest_word(5, "Hello;;there"), test_tables::quest_word(6, "Yes"),
                             test_tables::quest_word(7, std::string_view("abc\0\0", 5)), test_tables::quest_word(8, "\xFF" "ok"),
                             test_tables::quest_word(9, "", std::int16_t(-5)), test_tables::quest_word(1, "cut short")});
    const Bytes tables = cat({{std::uint8_t(records.size() >> 8), std::uint8_t(records.size())}, records,
                              Bytes(words.begin(), words.end() - 3)});
    Seeds s = {
        {"rena", lead(0, frame(0xC1, cat({{0x94, 1}, le32(12), {21, 0}})))},
        {"rena-short", lead(0, frame(0xC1, {0x94, 1, 12, 0}))},
        {"soldier", lead(0, frame(0xC3, {0xF9, 0x01, 0x34, 0x12}))},
        {"soldier-short", lead(0, frame(0xC3, {0xF9, 0x01}))},
        {"tables", lead(1, tables)},
    };
    return joined(s, samples(0));
}

Seeds sound();

// The sounds' frames, sound files for their playing times, and WAVs to pan.
Seeds audio() {
    using testserver::frame;
    namespace ts = test_sound;
    items::Item rirevo;
    rirevo.group = 14, rirevo.number = 28;
    const Bytes item = test_tables::item_record(rirevo);
    Bytes ground = {0x20, 2};
    for (std::uint16_t id : {0x8123, 0x0124}) ground = cat({ground, {std::uint8_t(id >> 8), std::uint8_t(id), 100, 101}, item});
    const auto mono = ts::tone(22050, 1, 0.02, 440), stereo = ts::tone(11025, 2, 0.02, 440, 0.5, 660);
    const Bytes wav_mono = ts::wav(22050, 1, mono), wav_stereo = ts::wav(11025, 2, stereo);
    Seeds s = {
        {"firecracker", lead(0, frame(0xC1, {0xF3, 0x40, 0x3B, 120, 121}))},
        {"money-dropped", lead(0, frame(0xC1, cat({{0x2F, 1, 0x71, 0x80, 100, 101}, le32(5000)})))},
        {"ground", lead(0, frame(0xC2, ground))},
        {"ground-cut", lead(0, frame(0xC2, Bytes(ground.begin(), ground.end() - 2)))},
        {"bleeds", lead(0, frame(0xC1, {0x07, 1, 0x80, 0x31, 0x3A}))},
        {"stops-bleeding", lead(0, frame(0xC1, {0x07, 0, 0x00, 0x31, 0x3A}))},
        {"bleeding-ends", lead(0, frame(0xC1, {0x1B, 0, 0x37, 0x00, 0x31}))},
        {"rain", lead(0, frame(0xC1, {0x0F, 0x11}))},
        {"bought", lead(0, frame(0xC1, cat({{0x32, 12}, item})))},
        {"shop-answer", lead(0, frame(0xC1, {0x32, 0xFF}))},
        {"castle-opens", lead(0, frame(0xC1, {0x9B, 0}))},
        {"castle-ends", lead(0, frame(0xC1, {0x9B, 7}))},
        {"rirevo", lead(0, frame(0xC1, cat({{0xF3, 0x14, 3}, item})))},
        {"wav-mono", lead(1, wav_mono)},
        {"wav-stereo", lead(1, wav_stereo)},
        {"ogg", lead(1, ts::ogg(22050, 1, mono))},
        {"pan-left", lead(2, lead(std::uint8_t(-10), wav_mono))},
        {"pan-right", lead(2, lead(7, wav_stereo))},
    };
    // The sound decoders' files, good and broken: their playing times, and the WAVs panned.
    for (const auto& [name, file] : sound()) {
        if (name.starts_with("sniffed-")) continue;
        const Bytes plain(file.begin() + 1, file.end());
        s.push_back({"time-" + name, lead(1, plain)});
        if (file[0] == 0) s.push_back({"pan-" + name, lead(2, lead(3, plain))});
    }
    return joined(s, samples(0));
}

// The inventory's frames as runs: a list, items added, placed, moved, worn down, picked up and
// cleared, bag extensions and the PvP lock; then the samples.
Seeds inventory() {
    using testserver::frame;
    const auto record = [](std::uint8_t group, std::uint16_t number) {
        items::Item it;
        it.group = group, it.number = number, it.level = 3, it.durability = 20;
        return test_tables::item_record(it);
    };
    const Bytes sword = record(0, 1), armour = record(8, 2), potion = record(14, 3), wings = record(12, 4);
    const Bytes items = cat({{0xF3, 0x10, 4}, {0}, sword, {12}, armour, {20}, potion, {30}, wings});
    const Bytes list = frame(0xC4, items);
    Seeds s = {
        {"tracking",
         run({list, frame(0xC3, cat({{0x22, 40}, potion})), frame(0xC1, cat({{0x32, 41}, potion})),
              frame(0xC3, cat({{0x24, 0, 50}, potion})), frame(0xC1, {0x2A, 40, 9}), frame(0xC1, {0x23, 1, 41}),
              frame(0xC1, {0x28, 12}), frame(0xC3, {0x24, 0xFF})})},
        {"overlap", run({list, frame(0xC3, cat({{0x22, 13}, armour})), frame(0xC3, cat({{0x22, 250}, potion}))})},
        {"bags", run({frame(0xC3, put({0xF3, 0x03}, 86, {2})), frame(0xC1, put({0xF3, 0x03}, 86, {9}))})},
        {"pvp-lock", run({frame(0xC1, {0x7A, 0, 0x88, 0x13}), frame(0xC1, {0x7A, 1, 0x88, 0x13})})},
    };
    // A bag of every potion the quick keys look for, some in the second extension bag.
    Bytes potions = {0xF3, 0x10, 0};
    std::uint8_t slot = 12;
    for (std::uint16_t n : {0, 1, 2, 3, 4, 5, 6, 8, 9, 35, 36, 37, 38, 39, 40}) {
        potions = cat({potions, {slot}, record(14, n)});
        ++potions[2];
        slot = std::uint8_t(slot == 20 ? 110 : slot + 1);
    }
    s.push_back({"potions", run({frame(0xC3, put({0xF3, 0x03}, 86, {2})), frame(0xC4, potions)})});
    return joined(s, sample_runs());
}

// Chat window files: a history as the client writes it (threads, selection, kept-out
// channels, muted names, lines of every channel) and damaged ones, and placements in every form.
Seeds chat_window() {
    chatwin::ChatWin win;
    win.tabs.push_back(chatwin::Tab::thread("Boro"));
    win.tabs.push_back(chatwin::Tab::thread("Cyra's"));
    win.selected = 10;
    std::uint64_t at = 1'699'900'000;  // a day and more before the fuzz programs' clock, then within it
    for (std::size_t i = 0; i < chatwin::Chan::COUNT; ++i) {
        const chatwin::Chan c = chatwin::Chan::at(i);
        const bool whisper = c == chatwin::Chan::Whisper;
        win.entries.push_back(chatwin::Entry{c, i % 3 ? "Ayla" : "", whisper ? "Boro" : "", "line " + std::to_string(i) + " \xC3\xA9t\xC3\xA9",
                                             "12:3" + std::to_string(i % 10), at});
        at += 20'000;
    }
    const std::string muted[] = {"Spammer"};
    const chatwin::Chan hidden[] = {chatwin::Chan::System, chatwin::Chan::Selling};
    const std::string good = chatwin::history_text(win, muted, hidden);
    Seeds s = {
        {"history", lead(0, text(good))},
        {"history-crlf", lead(0, text("A\t1\r\nL\tg\tx\t\ty\r\n"))},
        {"history-cut", lead(0, text(good.substr(0, good.size() - 9)))},
        {"history-damaged", lead(0, text("L\tq\ta\tb\tc\nX\tjunk\nA\tmany\nT\tno-partner\tBoro\n\xFF\xFE\0\n"))},
        {"history-far-selection", lead(0, text("A\t99999999999\nO\t\n"))},
        {"place", lead(1, text("40 60 480 340 2 1"))},
        {"place-old", lead(1, text("40 60 300 200"))},
        {"place-five", lead(1, text("-50 -20 480 340 7"))},
        {"place-nan", lead(1, text("nan nan nan nan 1 1"))},
        {"place-far", lead(1, text("1e38 0 480 340 0 1"))},
        {"place-phone", lead(2, text("0 0 200 100 1"))},
        {"place-words", lead(2, text("left 10 top +20 30 40\n"))},
    };
    return s;
}

// Options files of each form, led by the switches byte (tests/menu/fuzz/menu_fuzz.cpp).
Seeds menu() {
    return {
        {"v3", lead(0, text("v3 1 80 60 0 0 0 0 0 90 40 0 0 0 1 1 padphone\n"))},
        {"v4-touch", lead(0x40, text("v4 1 255 +60 0 0 0 0 0 300 40 0 0 0 3 0 paddesktop"))},
        {"old-tenths", lead(0, text("5 7 3 padtablet"))},
        {"old-sound", lead(0x08, text("1 12 9"))},
        {"scripted", lead(0x10 | 0x20, text("v2\t1\t50\t50"))},
        {"forced-layout", lead(0x03, text("v3 1 2 3 4 5 6 7 8 9 10 11 12 13 1"))},
        {"words", lead(0x47, text("  \xC2\xA0padphone -5 +7 007 256 x9 9x\r\n"))},
        {"empty", lead(0, {})},
        // The same bytes are the server's key configuration frame (C1 .. F3 30, byte 24).
        {"key-config", lead(0, put(testserver::frame(0xC1, {0xF3, 0x30}), 24, {0x06}))},
        {"key-config-with-file", lead(0x80, put(testserver::frame(0xC1, {0xF3, 0x30}), 24, {0x01}))},
    };
}

// Account files: a name, an old password line, blanks, CRLF and bytes that are not UTF-8.
Seeds account() {
    return {
        {"name", text("hero\n")},
        {"old-password", text("hero\nsecret\n")},
        {"crlf-spaces", text("  hero one \r\n  pass \r\n")},
        {"blank-first", text("\nhero\n")},
        {"no-end", text("hero")},
        {"not-utf8", text("h\xFFro\n")},
    };
}

// Chat frames (C1 body offsets are the frame's less 2, C2's less 3) and macro texts.
Seeds chat() {
    using testserver::frame;
    const Bytes name = put(text("Ayla"), 9, {0});
    const Bytes odd_name = text("Bo\xC3\x28\x01ro\xE2\x80\xA8x");  // a broken character, a control, a line separator
    const Bytes in_view = put(put(put(Bytes(51, 0), 0, {0x12}), 13, text("Cyra")), 50, {3, 1, 28, 4});
    Seeds s = {
        {"public", lead(0, frame(0xC1, put(put({0x00}, 1, name), 11, text("hello there\0"))))},
        {"party", lead(0, frame(0xC1, put(put({0x00}, 1, name), 11, text("~to the gate"))))},
        {"alliance", lead(0, frame(0xC1, put(put({0x00}, 1, name), 11, text("@@hold"))))},
        {"guild", lead(0, frame(0xC1, put(put({0x00}, 1, name), 11, text("@meet"))))},
        {"long", lead(0, frame(0xC1, put(put({0x00}, 1, name), 11, text("#" + std::string(90, 'w')))))},
        {"odd-speaker", lead(0, frame(0xC1, put(put({0x00}, 1, odd_name), 11, text("hi\x7F\xC2\x85there"))))},
        {"object", lead(0, frame(0xC1, put({0x01, 0x80, 0x31}, 3, text("Welcome!"))))},
        {"whisper", lead(0, frame(0xC1, put(put({0x02}, 1, name), 11, text("psst\xC3"))))},
        {"notice-0", lead(0, frame(0xC1, put({0x0D, 0}, 11, text("[gates] open"))))},
        {"notice-1", lead(0, frame(0xC1, put({0x0D, 1}, 11, text("[Party] [Party] joined"))))},
        {"notice-2", lead(0, frame(0xC1, put({0x0D, 2}, 11, text("the castle"))))},
        {"in-view-gm", lead(0, frame(0xC2, in_view))},
        {"in-view-cut-buffs", lead(0, frame(0xC2, put(in_view, 50, {9})))},
        {"short-public", lead(0, Bytes{0xC1, 0x05, 0x00, 'A', 'b'})},
        {"macros", lead(1, text("hello\n/trade\r\n\n\xC3\xA9t\xC3\xA9\nfive\n6\n7\n8\n9\nten\neleven"))},
        {"macros-cr", lead(1, text("one\r\ntwo\r"))},
    };
    return joined(s, samples(0));
}

// The small world's post as runs: the list and the box, a body with its shown items, a
// friend request, a state, a deletion and the answers to a letter.
Seeds friends_post() {
    using testserver::frame;
    testserver::PostBox box;
    box.friends = {{"Rosk", 0}, {"Mira", 0xFF}};
    box.letters = {{"Rosk", "2026-12-18 21:40", "Wings", "", true}, {"Kessa Team", "2026-12-19", "Welcome", "", false}};
    const Bytes named = put({0xC2}, 1, text("Tarn"));
    const Bytes shows = frame(0xC1, {0xF3, 0xE1, 0, 0, 2, 14, 1, 0xE0, 13, 0, 1, 0, 30, 0});
    return {
        {"box", wide_run({testserver::friend_list_frame(box), testserver::letter_head_frame(0, box.letters[0], 0),
                          testserver::letter_head_frame(1, box.letters[1], 2)})},
        {"read", wide_run({testserver::letter_head_frame(0, box.letters[0], 1),
                           testserver::letter_body_frame(0, std::string(300, 'w') + "\x1Fs:14,30"), shows,
                           frame(0xC1, {0xC8, 1, 0, 0})})},
        {"friends", wide_run({frame(0xC1, put(named, 11, {})), frame(0xC1, put(put({0xC4}, 1, text("Mira")), 11, {1})),
                              frame(0xC1, put(put({0xC1, 1}, 2, text("Tarn")), 12, {0})), frame(0xC1, {0xC5, 3}),
                              frame(0xC1, put(put({0xC3, 1}, 2, text("Rosk")), 12, {})), frame(0xC3, {0xCB, 1, 0, 0, 0, 7})})},
    };
}

// [SECTION] Readers of the game windows, the HUD, the fight, the hero and the post

// The room server's frames as the test room server writes them, and a line as the client says it.
Seeds chatroom_seeds() {
    using testserver::RoomServer;
    const Bytes members = RoomServer::members_frame({{0, "Rosk"}, {1, "Ayla"}, {2, "Mira"}});
    const Bytes joined = RoomServer::joined_frame(3, "Tarn", false), left = RoomServer::joined_frame(3, "Tarn", true);
    const Bytes said = RoomServer::said_frame(0, testserver::ROOM_REPLY), line = chatroom::line_frame("selling wings");
    return {
        {"members", lead(0, members)},
        {"no members", lead(0, {0xC2, 0x00, 0x07, 0x02, 0x00, 0x00, 0x00})},  // the head alone
        {"joined", lead(0, joined)},
        {"left", lead(0, left)},
        {"said", lead(0, said)},
        {"line", lead(0, line)},
        {"stream", lead(1, cat({members, joined, said, left, line, {0xC2, 0x00}}))},
        {"say", lead(2, text("hello \xC3\xA9t\xC3\xA9 with \x01 a control"))},
    };
}

// The small world's guild frames, and the rest of the guild's heads hand-made.
Seeds guild_seeds() {
    using testserver::frame;
    const Bytes mark(32, 0x12);
    const Bytes info = testserver::guild_info_frame(7, "Wolves", "Pack", mark);
    const Bytes list = testserver::guild_list_frame({{"Hero", true, 0, 128}, {"Mirta", false, 1, 64}, {"Dovek", true, 2, 0}}, "Bears", 120);
    const Bytes assign = testserver::guild_assign_frame({{7, 128, 0x0200}, {7, 0, 0x0101}, {9, 32, 0x0102}});
    const Bytes notice = frame(0xC1, put({0x0D, 2}, 11, text(testserver::WORLD_GUILD_NOTICE)));
    const Bytes war = frame(0xC1, put({0x62, 0}, 3, cat({text("Bears"), Bytes(4, 0), {1, 0}})));
    return {
        {"guild", run({assign, info, list, notice, frame(0xC1, {0x50, 0x01, 0x01}), frame(0xC1, {0x51, 1}),
                       frame(0xC1, {0x53, 2}), frame(0xC1, {0x54}), frame(0xC1, {0x56, 0, 3})})},
        {"war", run({assign, info, war, frame(0xC1, {0x64, 3, 1}), frame(0xC1, {0x63, 1, 0, 0}), frame(0xC1, {0x60, 2})})},
        {"alliance", run({assign, info, frame(0xC1, {0xE5, 1, 2, 0x01, 0x01}), frame(0xC1, {0xE6, 1, 2, 1, 0x01, 0x01}),
                          frame(0xC1, {0xEB, 1, 1}), frame(0xC1, {0x5D, 0, 0x02, 0x00})})},
    };
}

// Recipe files written like the game data's, and the mix answers of the small world.
Seeds chaos_seeds() {
    test_formats::MixRecipe wings;
    wings.kind = 3;
    wings.sources = {{0x0C00, 0x0C02}, {0x1C0F, 0x1C0F, 0, 255, 0, 255, 0, 255, 1, 3}};
    test_formats::MixRecipe jewel = wings;
    jewel.kind = 22, jewel.tokens = {{0, 30.0f}, {33, 1.0f}, {34, 2.0f}};
    const std::vector<std::vector<test_formats::MixRecipe>> groups = {{wings, jewel}, {jewel}, {}, {wings}};
    const std::map<std::uint8_t, std::array<std::uint16_t, 4>> box = {{0, {12, 0, 3, 0}}, {9, {14, 13, 0, 1}}};
    return {
        {"recipes", lead(0, test_formats::mix_groups(groups))},
        {"recipes-switches", lead(6, test_formats::mix_groups(groups))},
        {"answers", lead(1, run({testserver::mix_result(1, std::array<std::uint16_t, 4>{12, 0, 4, 0}), testserver::box_frame(box),
                                 testserver::mix_result(0, std::nullopt), testserver::box_frame({}),
                                 testserver::frame(0xC1, {0xB2, 0x1A, 0x01, 8})}))},
        {"answers-group-5", lead(0x51, run({testserver::mix_result(4, std::nullopt), testserver::mix_result(9, std::nullopt)}))},
    };
}

// A duel as the small world's duellist fights it.
Seeds duel_seeds() {
    return {{"duel", run({testserver::duel_started(0x0123, testserver::DUELLIST_NAME), testserver::duel_pair("Hero", "Veyla", 0x0200, 0x0123),
                          testserver::duel_score(0x0200, 0x0123, 1, 0), testserver::duel_score(0x0200, 0x0123, 1, 2),
                          testserver::duel_finished("Veyla", "Hero")})}};
}

// Items and money lying in view, fresh and not.
Seeds drops_seeds() {
    using testserver::frame;
    items::Item sword;
    sword.group = 0, sword.number = 1, sword.level = 7, sword.excellent = 0x21;
    const Bytes item = test_tables::item_record(sword);
    Bytes ground = {0x20, 2};
    for (std::uint16_t id : {0x8123, 0x0124}) ground = cat({ground, {std::uint8_t(id >> 8), std::uint8_t(id), 100, 101}, item});
    return {{"ground", run({frame(0xC2, ground), frame(0xC1, cat({{0x2F, 1, 0x71, 0x80, 100, 101}, le32(5000)})),
                            frame(0xC1, {0x21, 1, 0x01, 0x23})})}};
}

// The vault's answers, the hero facts of the character frames, a fruit and the store's prices.
Seeds windows_seeds() {
    using testserver::frame;
    const std::vector<testserver::Char> chars = {{"Hero", 12, 0x24}, {"Boro", 400, 0x11}};
    return {
        {"hero", run({testserver::char_list(chars, 7), testserver::char_list(chars, 7, 34),
                      testserver::char_info(testserver::Info{3, 130, 121, 5000, 90, 40, 110, 60, 7, 9, 77, {20, 21, 22, 23, 24}, 5, 30, 31}),
                      testserver::level_up_frame(131), frame(0xC1, {0xF3, 0x08, 0x02, 0x00, 5}),
                      frame(0xC1, {0xA3, 0x02, 0x00, 0xCC, 0x24})})},
        {"vault", run({frame(0xC1, {0x83, 1}), frame(0xC1, cat({{0x81, 1}, le32(90000), le32(1200)}))})},
        {"fruits", run({frame(0xC1, {0x2C, 0, 3, 0, 1}), frame(0xC1, {0x2C, 3, 2, 0, 4}), frame(0xC1, {0x2C, 38, 0, 0, 0})})},
        {"prices", run({testserver::listed_prices()})},
    };
}

// A skill book written like the game data's, and the small world's skill list and bar.
Seeds skills_seeds() {
    const test_texts::SkillRecord records[] = {{"Poison", 1, 12, 42, 0, 6, 0, 140, 0, 0}, {"Meteorite", 2, 21, 12, 0, 6, 0, 104, 0, 0},
                                               {"", 0, 0, 0, 0, 0, 0, 0, 0, 0}, {"Flame", 7, 25, 50, 0, 6, 0, 160, 0, 2}};
    return {
        {"book", lead(0, test_texts::skill_book(records))},
        {"list", lead(1, run({testserver::skill_list_frame(testserver::WORLD_SKILLS), testserver::skill_bar_frame(),
                               testserver::cast_echo(1, 0x0101), testserver::frame(0xC1, {0x11, 0xFE, 0x01, 0x05, 0x00})}))},
        {"list-hotkeys", lead(3, run({testserver::skill_bar_frame(), testserver::skill_list_frame(testserver::WORLD_SKILLS)}))},
    };
}

// Buff frames on the hero and others, the ale's frame and a summon; the runs file as the client
// writes it and a buff texts file written like the game data's.
Seeds hud_readers_seeds() {
    using testserver::frame;
    const Bytes on_hero = frame(0xC1, put(put({0x2D, 0, 0, 0, 0, 0, 0}, 7, {0, 0x20, 0x00}), 10, cat({le32(3600), {28}})));
    const Bytes summon = frame(0xC2, put(put({0x1F, 1, 0x81, 0x23, 0x02, 0xF8}, 12, text("Hero")), 22, {0, 0}));
    hud::RunEntry run_a{"127.0.0.1", "Hero", 28, {1'700'000'000, 2, 1'700'003'600}};
    hud::RunEntry run_b{"play.example:44405", "Boro\tx", 55, {std::nullopt, std::nullopt, 1'700'086'400}};
    const test_texts::BuffRecord buffs[] = {{1, "Attack", 0, "More damage"}, {28, "Seal of wealth", 2, "More experience"}};
    return {
        {"buffs", lead(1, run({on_hero, testserver::object_buff_frame(0x0200, 3, true), testserver::object_buff_frame(0x0101, 4, true),
                               frame(0xC1, {0x29, 0, 80, 0}), summon, testserver::object_buff_frame(0x0200, 3, false)}))},
        {"runs", lead(0, text(hud::runs_text({run_a, run_b})))},
        {"buff-texts", lead(0, test_texts::buff_table(buffs))},
    };
}

// The effects' raw frames: level-ups, rewards, arrivals, the hero's moves, skill reports and buffs.
Seeds effects_seeds() {
    using testserver::frame;
    Bytes arrival = put(Bytes(28, 0), 0, {0x12, 1, 0x01, 0x81, 130, 121});
    arrival[24] = 1;
    const Bytes moved = testserver::warped(testserver::WORLD_WARPS[1]);
    return {{"effects", run({frame(0xC1, {0x48, 0x81, 0x04, 0x10}), frame(0xC1, {0xA3, 0x01, 0x04, 201, 0}), frame(0xC2, arrival), moved,
                             testserver::cast_echo(9, 0x0101), testserver::skill_frame(41, 0x0101, 0x0200),
                             testserver::object_buff_frame(0x0101, 56, true)})}};
}

// The player-killer levels: the hero's, a player's coming into view, a murderer's change.
Seeds combat_seeds() {
    using testserver::frame;
    return {{"pk", run({frame(0xC1, {0xF3, 0x08, 0x01, 0x01, 6}), frame(0xC1, {0xF3, 0x08, 0x02, 0x00, 5}),
                        frame(0xC2, put({0x45, 1, 0x81, 0x01}, 20, {0, 0, 4}))})}};
}

// The hero walked and moved: the small world's walk and warp frames and the samples.
Seeds player_seeds() {
    Seeds s = {{"walk", run({testserver::walk_frame(0x0200, {130, 121}, {133, 124}), testserver::warped(testserver::WORLD_WARPS[1]),
                             testserver::frame(0xC1, {0xD4, 0x02, 0x00, 130, 121, 0x40}), testserver::frame(0xC1, {0x9B, 0})})}};
    return joined(s, sample_runs());
}

// The body a test front's routes answer a request with; none when no route takes it.
Bytes served(const std::vector<testhttp::Route>& routes, std::string method, std::string path, std::string body = "") {
    testhttp::Request r;
    r.method = std::move(method), r.path = std::move(path), r.body = std::move(body);
    for (const testhttp::Route& route : routes)
        if (route.method == r.method && std::regex_match(r.path, std::regex(route.pattern))) return text(route.handler(r).body);
    return Bytes{};
}

// The web front's answers: the small world's card front for Veyla's profile, stall and kudos,
// and the other answers written as the front writes them.
Seeds web_seeds() {
    const auto front = [routes = testserver::card_routes()](std::string method, std::string path, std::string body) {
        return served(routes, std::move(method), std::move(path), std::move(body));
    };
    return {
        {"card", lead(0, cat({{0}, front("GET", "/wiki-sync/50x/Veyla", "")}))},
        {"stall", lead(1, cat({{0}, front("GET", "/stall/50x/Veyla", "")}))},
        {"kudos", lead(2, cat({{0}, front("POST", "/kudos", "me\nsecret\n50x\nVeyla\n")}))},
        {"npcs", lead(3, cat({{0}, text("npc\tHanzo\t130\t121\ngate\tTo the sea\t10\t20\t3\r\nnpc\tbad\tx\ty\n")}))},
        {"status", lead(4, cat({{0}, text(R"({"status":"prereg_confirmed"})")}))},
        {"share", lead(5, cat({{0}, text("on\n")}))},
        {"version", lead(6, cat({{0}, text("maintenance\t1700000900\nworld\tKessa\tPlay.Example:44405\n")}))},
        {"purge", lead(7, cat({{0}, text("p1\t1600000000\t1800000000\tall\tAyla\thello\np2\t1\t2\tgeneral\t\t\n")}))},
    };
}

// The sample world's pack list as its front serves it, and lists a source may get wrong.
Seeds pack_seeds() {
    return {
        {"world", text(testserver::pack_list())},
        {"odd", text("Data/../x\t" + std::string(64, 'a') + "\r\n/etc/passwd\tzz\nno tab\n\tonly a hash\n")},
    };
}

// The sample world's news as its front serves it, in both layouts, and lines a front may break.
Seeds news_seeds() {
    return {
        {"world", lead(0, text(testserver::news_list()))},
        {"compact", lead(3, text(testserver::news_list()))},
        {"odd", lead(1, text("+7\t\tno head\tline one\\nline two\r\nx\tbad\tnumber\tz\n\n4294967296\ta\tb\tc\n"))},
    };
}

// Release manifests as the release tool writes them (with and without a build line), and
// lines a server may break: paths that leave the folder, short hashes, the version text.
Seeds manifest_seeds() {
    const support::ReleaseSpec one{.release = 1, .files = {{"bin/vorn-client", "program one"}, {"share/vorn-client/same.txt", "same"}}};
    const support::ReleaseSpec two{.release = 2,
                                   .files = {{"bin/vorn-client", "program two"},
                                             {"bin/kessa-onlain", "second"},
                                             {"share/vorn-client/new.txt", std::string(200, 'n')}}};
    const std::string hash(64, 'A');
    return {
        {"one", text(support::manifest_of(one))},
        {"two", text(support::manifest_of(two, 1900))},
        {"odd", text("release +3\r\nbuild x\nbuild 7\n" + hash + "\t5\t../x\n" + hash + "\t5\t./a\n" + hash +
                     "\t+9\ta//b/./c\n" + hash + "\t1\tshare/vorn-client/Data/x\n" + hash.substr(1) + "\t1\tshort\n" + hash +
                     "\t\tno size\n" + hash + "\t2\tbin/vorn-client\t tab\n")},
        {"version", text("linux\t1900\nwindows-size\t12\nmaintenance-left\t60\n")},
    };
}

// Picture-cache files as the loader writes them ([width][height][file]): flat and patterned
// enlargements of the seeds' one source, and one cut short.
Seeds upscale_cache_seeds() {
    const assets::Source source{"Data/Interface/fuzz.OZT", 1234, 5678};
    const auto file = [&](std::uint32_t w, std::uint32_t h, bool pattern) {
        vorn::Texture t;
        t.width = w;
        t.height = h;
        t.alpha = true;
        t.rgba.assign(std::size_t{w} * h * 4, 40);
        if (pattern)
            for (std::size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = static_cast<std::uint8_t>(i * 7 / 3);
        return assets::encode_upscaled(t, source);
    };
    const Bytes flat = file(12, 6, false);
    return {
        {"flat", lead(12, lead(6, flat))},
        {"pattern", lead(9, lead(3, file(9, 3, true)))},
        {"short", lead(12, lead(6, Bytes(flat.begin(), flat.end() - 5)))},
    };
}

// Report folders as the client leaves them when the front is away, with folders and bodies
// that are not its own beside them.
Seeds queue_seeds() {
    const auto entry = [](std::string name, std::string body, bool holds = true) {
        return text(name + (holds ? "\t" + body : "") + std::string(1, '\0'));
    };
    const bugreport::Section s{"Hero", {"Ayla, level 12", "map 0 at 130,121"}};
    const std::string report = bugreport::report_text(1'700'000'000, "the door would not open", {s});
    return {
        {"waiting", lead(5, cat({entry(bugreport::folder_name(1'700'000'000, "Ayla"), report),
                                 entry(bugreport::folder_name(1'700'000'100, "Mr. Kim"), report),
                                 entry(bugreport::folder_name(1'700'000'200, ""), bugreport::report_text(1'700'000'200, "", {}))}))},
        {"odd", lead(1, cat({entry("notes", report), entry("2026-01-01_00-00-00-x", "", false),
                             entry("@2099-01-01_00-00-00-link", "", false),
                             entry("2030-01-01_00-00-00-bad", "GET /secret\n\xff"),
                             entry(bugreport::folder_name(1, "\xc3\xa9"), report)}))},
    };
}

// Usage records as a run leaves them: the final line of a run in the world and an early one.
Seeds record_seeds() {
    telemetry::Session s;
    s.id = "0123456789abcdef";
    s.map = 2;
    for (int i = 0; i < 50; ++i) s.frame(0.016 + i * 0.001, 4.5f);
    s.loads = {1.25f, 0.5f};
    s.why = telemetry::reason_of("offline: timed out after 30s");
    const telemetry::LineIn in{"ab12", "linux", "Debian 12", "Acme Box", "Some GPU", "play.example:44405", 1280, 720, 60, 100,
                               true, 312.5, 1};
    return {
        {"final", text(telemetry::line_of(s, in) + "\n")},
        {"early", text(telemetry::line_of(telemetry::Session{}, {}))},
        {"odd", text("session\t \r\n\nnot\tthe first line\n")},
    };
}

// The small world's answers to the console's commands, as its game masters' server sends them.
Seeds notices_seeds() {
    testserver::GmPlay play;
    play.enter("Ayla", "ayla", 0, 130, 121);
    const auto answer = [&play](std::string_view line) {
        Bytes out;
        if (auto a = play.answer(testserver::chat_frame("Ayla", line)))
            for (const Bytes& f : a->frames) out = cat({out, run({f})});
        return out;
    };
    using testserver::gm_notice;
    return {
        {"who", lead(1, answer("/who"))},
        {"commands", lead(2, cat({answer("/move Ayla 2 10 20"), answer("/item 7 3"), answer("/give Ayla 7 3"), answer("/kick x")}))},
        {"unasked", lead(0, cat({answer("/who"), run({gm_notice("#who begin 1 99999999999")})}))},
        {"odd", lead(3, run({gm_notice("#who begin 300 2"), gm_notice("#who a b 1 2 3 4 5 gm 9"), gm_notice("#who  end "),
                             gm_notice("\xff\xfe not text")}))},
    };
}

// The small world's clerk answering the client's market requests: the talk (rules), the kinds,
// the jewels' pages at every level and at one, the hero's listings and sales, and the results
// of listing, buying, collecting and taking the zen, then frames a server may get wrong.
Seeds market_frames_seeds() {
    testserver::MarketPlay clerk;
    testserver::Stock stock;
    const testserver::Carried potions{12, 14, 3, 0, 20};
    stock.reset(std::span(&potions, 1), 100'000);
    const auto ask = [&](Bytes f) {
        std::vector<Bytes> out;
        if (auto a = clerk.answer(f, stock)) out = a->frames;
        return out;
    };
    const auto req = [](std::uint8_t sub, Bytes body) { return cat({{0xC1, std::uint8_t(4 + body.size()), 0x7C, sub}, body}); };
    const auto page = [&](std::uint8_t level, std::uint8_t n) { return req(0x08, {14, 13, 0, level, 0, n, 0, 0xC8}); };
    const testserver::Dweller& c = testserver::WORLD_CLERK;
    const std::vector<Bytes> opened = ask({0xC3, 0x05, 0x30, std::uint8_t(c.id >> 8), std::uint8_t(c.id)});
    const std::vector<Bytes> kinds = ask(req(0x07, {})), mine = ask(req(0x06, {}));
    std::vector<Bytes> pages;
    for (std::uint8_t n = 0; n < 3; ++n)
        for (const Bytes& f : ask(page(0xFF, n))) pages.push_back(f);
    const std::vector<Bytes> one_level = ask(page(0, 0));
    const Bytes first = le32(testserver::WORLD_FIRST_LISTING), price = le32(testserver::WORLD_OFFERS[0].price);
    std::vector<Bytes> deals;
    for (const Bytes& f : {req(0x01, cat({{12, 7}, le32(40)})), req(0x02, cat({first, price})), req(0x02, cat({first, price})),
                           req(0x04, first), req(0x05, {}), req(0x09, cat({{7}, le32(40), {2, 12, 13}}))})
        for (const Bytes& answer : ask(f)) deals.push_back(answer);
    const auto all = [](std::initializer_list<std::vector<Bytes>> parts) {
        std::vector<Bytes> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    const Bytes rules = opened.empty() ? Bytes{} : opened.front();
    return {
        {"open", lead(1, wide_run(all({opened, kinds, mine})))},
        {"pages", lead(1 | 4 | 16, wide_run(all({opened, kinds, pages, one_level})))},
        {"deals", lead(1 | 2 | 4 | 8, wide_run(all({opened, deals, mine})))},
        {"repeated-rules", lead(0, wide_run({rules, rules, rules}))},
        {"odd", lead(1 | 8, wide_run({put(rules, 4, {0x03}), Bytes{0xC2, 0, 7, 0x7C, 0x06, 14, 13}, Bytes{0xC2, 0, 14, 0x7C, 0x02, 0, 0, 0, 0,
                                                                                                          0, 0, 0, 0, 9},
                                      Bytes{0xC2, 0, 9, 0x7C, 0x05, 0xFF, 0xFF, 0, 0}}))},
    };
}

// The small world's front answering the market: the store list, the hero's store and a kind's
// prices, each also cut short as a front that breaks off sends it, and bodies a front may get wrong.
Seeds market_front_seeds() {
    const auto live = testserver::market_routes(), cut = testserver::market_routes(testserver::MarketFront::Invalid);
    const std::string paths[] = {"/market", "/stall/50x/Ayla", "/market/v2/item/14-13"};
    Seeds s;
    for (std::uint8_t road = 0; road < 3; ++road) {
        s.push_back({"road-" + std::to_string(road), lead(road, served(live, "GET", paths[road]))});
        s.push_back({"road-" + std::to_string(road) + "-cut", lead(road, served(cut, "GET", paths[road]))});
    }
    s.push_back({"not-ok", lead(4, served(live, "GET", paths[0]))});
    s.push_back({"odd-stalls", lead(0, text(R"({"listings": [{"server": "50x", "seller": "\u00e9\ud800", "item": {"group": 14,
        "index": 13}, "price": {"kind": "gold", "amount": -1e400}}, 7, {"clerk": true}], "listings": {}})"))});
    s.push_back({"odd-prices", lead(2, text(R"({"days": [{"med": 1e99}, {"med": "x"}, {}, 3], "kind": {"median7": -5, "sold7": 1.5}})"))});
    return s;
}

// The small world's event matches as it plays them on each event map (the target's map index
// first), its tower event's course, the entry NPCs' answers, and frames a server may cut short
// or fill wrongly.
Seeds events_frames_seeds() {
    using testserver::frame;
    const auto match = [](std::uint16_t map) {
        std::vector<Bytes> frames;
        for (const testserver::MatchFrame& m : testserver::match_of(map, "Hero")) frames.push_back(m.frame);
        return frames;
    };
    const auto as_run = [](const std::vector<Bytes>& frames) {
        Bytes out;
        for (const Bytes& f : frames) out = cat({out, run({f})});
        return out;
    };
    testserver::EventsPlay play;
    testserver::Spot at;
    std::vector<Bytes> answers;
    for (const Bytes& ask : {frame(0xC1, {0x91, 1, 0}), frame(0xC1, {0x91, 2, 0}), frame(0xC1, {0x91, 4, 0}),
                             frame(0xC1, {0x90, 1, 0xFF}), frame(0xC1, {0x9A, 3, 0xFF}), frame(0xC1, {0xAF, 1, 0})})
        if (auto a = play.answer(ask, at))
            for (const Bytes& f : a->frames) answers.push_back(f);
    std::vector<Bytes> tower;
    for (const testserver::TowerFrame& t : testserver::tower_course()) tower.push_back(t.frame);
    const Bytes info = testserver::tower_info(2, 1, true, 3, 60000);
    return {
        {"tower", lead(0, as_run(tower))},
        {"tower-short", lead(0, run({Bytes(info.begin(), info.end() - 1), frame(0xC1, {0xD1, 9, 0, 0, 0, 0, 0, 0})}))},
        {"vadur", lead(1, as_run(match(9)))},
        {"zuzid", lead(3, as_run(match(11)))},
        {"zeruz", lead(5, as_run(match(18)))},
        {"dizizi", lead(7, as_run(match(24)))},
        {"answers", lead(0, as_run(answers))},
        {"odd", lead(3, run({frame(0xC1, {0x46, 0, 8, 0, 200, 1, 2}), testserver::castle_frame(4, 1, 2, 3, 0xFFFF, 2),
                             frame(0xC1, {0x93, 0}), frame(0xC1, {0x0B, 1, 9}), frame(0xC1, {0xF3, 0x40, 1, 250}),
                             frame(0xC1, {0xAF, 1, 9}), frame(0xC1, {0x91, 4, 1, 0, 30})}))},
    };
}

// Settings blocks as the client saves them: the defaults, a busy set-up, and a block cut short.
Seeds helper_settings_seeds() {
    helper::Config busy;
    busy.names = {"Jewel of Bless", "Jewel of Soul", std::string("Sc\xc3\xa9ptre of a very long name")};
    busy.gear[0] = {true, true, false, true, 9};
    busy.skills = {41, 42, 43};
    busy.delay = {false, true, false};
    busy.cond = {false, false, true};
    busy.roam = true, busy.home = false, busy.extra = true, busy.party_buff = true, busy.raven = true;
    busy.buffs = {16, 0, 0};
    const auto bytes = [](const std::array<std::uint8_t, 257>& b) { return Bytes(b.begin(), b.end()); };
    const Bytes saved = bytes(busy.save(true));
    return {
        {"defaults", bytes(helper::Config{}.save(false))},
        {"busy", saved},
        {"short", Bytes(saved.begin(), saved.begin() + 40)},
    };
}

// The user files as the client writes them, and a marks file written like the game data's.
Seeds user_files_seeds() {
    sidebar::Sidebar placed;
    placed.panel = sidebar::Panel::Target;
    placed.pos[0] = glm::vec2{120.5f, 40};
    placed.dock = sidebar::Dock{{3, 4}, true, false, true};
    const test_formats::MapMark marks[] = {{1, 130, 121, 0, "Hanzo"}, {2, 10, 20, 90, "To the sea"}, {0, 0, 0, 0, ""}};
    return {
        {"sidebar", lead(0, text(sidebar::line_of(placed)))},
        {"sidebar-home", lead(0, text(sidebar::line_of(sidebar::Sidebar{})))},
        {"language", lead(1, text("en_GB.UTF-8\n"))},
        {"server", lead(2, text("  play.example:44405 \r\nsecond line\n"))},
        {"purged", lead(3, text("p1\np2\r\n\n"))},
        {"marks", lead(4, test_formats::marks_file(marks))},
    };
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, std::function<Seeds()>> targets = {
        {"formats", formats},     {"net_read", net_read},   {"net_parse", net_parse},
        {"net_identity", net_identity}, {"item_data", item_data}, {"sound", sound},
        {"chat", chat},           {"actors", actors_seeds},       {"hud", hud_seeds},
        {"pet", pet},             {"npc", npc},             {"audio", audio},
        {"inventory", inventory}, {"chatwin", chat_window}, {"menu", menu},
        {"account", account},     {"friends", friends_post}, {"chatroom", chatroom_seeds},
        {"guild", guild_seeds},         {"chaos", chaos_seeds},         {"duel", duel_seeds},
        {"drops", drops_seeds},         {"windows", windows_seeds},     {"skills", skills_seeds},
        {"hud_readers", hud_readers_seeds}, {"effects", effects_seeds}, {"combat", combat_seeds},
        {"player", player_seeds},       {"web", web_seeds},             {"user_files", user_files_seeds},
        {"packs", pack_seeds},          {"news", news_seeds},
        {"queue", queue_seeds},         {"record", record_seeds},
        {"notices", notices_seeds},     {"helper_settings", helper_settings_seeds},
        {"market_frames", market_frames_seeds}, {"market_front", market_front_seeds},
        {"events_frames", events_frames_seeds}, {"manifest", manifest_seeds},
        {"upscale_cache", upscale_cache_seeds}};
    if (argc != 3 || !targets.contains(argv[1])) {
        std::string names;
        for (const auto& [name, make] : targets) names += (names.empty() ? "" : "|") + name;
        std::fprintf(stderr, "usage: vorn_fuzz_seeds %s <folder>\n", names.c_str());
        return 2;
    }
    const fs::path dir = argv[2];
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::string list;
    std::size_t n = 0;
    for (const auto& [name, bytes] : targets.at(argv[1])()) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%03zu-", n++);
        const fs::path file = dir / (prefix + name);
        tf::write(file, bytes);
        if (!list.empty()) list += ',';
        list += fs::absolute(file).string();
    }
    std::ofstream(dir / "seeds.txt") << list;
    return n > 0 ? 0 : 1;
}
