// What the update screen says: the panel's title, rows, progress and buttons for the
// updater's record (update::panel), the message box's geometry (update::layout, update::rows),
// the note and status texts, and what each button does to the record (update::act).
// Pure parts over the record; the nodes are built by the update screen (update_ui).
#pragma once

#include "update/updater.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace update {

// [SECTION] Texts

// "build 1897 (1.3.59)": the "a" of the screen's texts.
std::string version_text();

// The download pages the Download button opens, by platform.
inline constexpr std::string_view ANDROID_LINK = "https://dl.kessazuvivaz.net/kessa-zuvivaz.apk";
inline constexpr std::string_view WINDOWS_LINK = "https://dl.kessazuvivaz.net/kessa-zuvivaz-windows.zip";
inline constexpr std::string_view DESKTOP_LINK = "https://dl.kessazuvivaz.net/kessa-zuvivaz-linux.tar.gz";
inline constexpr std::string_view TESTFLIGHT_LINK = "itms-beta://";
std::string_view download_link(std::string_view platform);

// [SECTION] Panel

struct Content {
    std::string head;
    std::vector<std::string> lines;
    std::optional<float> progress;  // 0..1: a bar instead of buttons
    std::vector<Btn> buttons;       // at most two
};

// The panel's main button: the offer's; a copy that cannot update itself is offered the
// download instead of nothing.
std::optional<Btn> main_button(const Updater& u);

// What the panel shows for the record (only meaningful while the form is held).
Content panel(const Updater& u);

// The note line's text: the checking text while a job runs, else the record's note.
std::string note_text(const Updater& u);

// The status bar's text and bar value while the title showcase plays.
struct Status {
    std::string text;
    float bar = 0;
    bool operator==(const Status&) const = default;
};
Status status(const Updater& u);

// [SECTION] Message box

struct Row {
    std::string text;
    bool bold = false;
};
// The head wrapped to 180 virtual pixels in the bold font, then every line in the regular one.
std::vector<Row> rows(std::string_view head, const std::vector<std::string>& lines);

// The number of 15-pixel middle bands for `n` rows, and the box height before scaling.
int bands(std::size_t n);
float box_height(std::size_t n);

struct Rect {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};
struct Layout {
    float x = 0, y = 0;  // the box's origin
    float scale = 1;
    float height = 0;    // before scaling
    std::vector<Rect> rows, buttons;
    // A box point mapped onto the virtual screen.
    Rect map(Rect box) const;
};
Layout layout(float panel_scale, float height, std::size_t rows, std::size_t buttons);

// The panel's scale: 48 / (scale x 29) within 1..2.6 on a phone, else 1.
float panel_scale(float hud_scale, bool phone);

// [SECTION] Buttons

// What pressing `btn` does to the record (and the jobs it starts).
void act(Updater& u, Btn btn);

// The fake spec the buttons use: VORN_FAKE_UPDATE, else "40,4" under a fake, else none.
std::optional<std::string> fake_spec_of(const Updater& u);

}  // namespace update
