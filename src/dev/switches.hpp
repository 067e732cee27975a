// Every developer switch of the client (the VORN_ environment variables this module reads):
// the features that read it, its format, what holds while it is unset or unparsable, and
// its effect. The plug-in logs the switches of features not built yet.
#pragma once

#include <array>
#include <string_view>

namespace dev {

// One row of the table below, which both the documentation text and the start-up checks on
// switches build on. The rows are filled by position, so moving or inserting a field shifts the
// texts of every row, and as all five fields have the same type the compiler would not notice. The
// views point at string literals, which live as long as the program. A new row also needs the
// number in the static_assert under the table raised.
struct Switch {
    // The exact name of the environment variable, as the reading code passes it to var(), for
    // example "VORN_FPS" in fps(). The two are separate literals, so a rename has to be made in
    // both places. The documentation writes this field without escaping, unlike the other four, so
    // it must hold no vertical bar.
    std::string_view name;
    // doc_block() groups rows by comparing this whole text, not the single features in it. "figure
    // viewer, item viewer" is therefore a group of its own: VORN_VIEW_COLS is listed after
    // VORN_VIEW_PITCH, although it stands before it in the table. Groups come in the order of
    // their first row. The same features written in another order or with other spacing would make
    // one more group.
    std::string_view features;  // the features that read it, separated by ", "
    // Words for the reader; the systems that use a switch do their own parsing, so a changed limit
    // has to be changed here too. "store slot 0 to 255" repeats the limit in buy_slot(), and "map
    // number 0 to 65535" the 0xFFFF in show_map(). "presence" means that being set is enough:
    // VORN_FPS=0 still turns the frame log on, because fps() asks whether there is a value and not
    // which one.
    std::string_view format;
    // A description and not the source of the default: changing "0.2" for VORN_SHOT_GAP changes
    // the documentation alone, while the screenshot code falls back on its own 0.2 for an
    // unparsable value. Keep the two equal. Where several features read a switch and differ, the
    // text says which value belongs to which, as VORN_SHOTS does with 1 for screenshots and 2 for
    // projectile shots.
    std::string_view unset;     // what holds while it is unset or unparsable
    // Fills the last column of the documentation table. A vertical bar in it is escaped there, but
    // a line break is passed through and would cut the table row in two, so keep the text on one
    // line. A switch with different meanings for its features names the feature in brackets after
    // each meaning, as VORN_VIEW_COLS does.
    std::string_view effect;
};

// Whether every feature that reads `s` is one this client has not built yet; the plug-in then
// logs once that the switch does nothing.
bool unbuilt(const Switch& s);

// clang-format off
inline constexpr Switch SWITCHES[] = {
    {"VORN_TIME_STEP", "time step", "milliseconds (decimal number)", "real time", "every frame advances the engine clock by exactly this step"},
    {"VORN_VIEW_MONSTER", "figure viewer", "comma list of entries NUMBER, NUMBER@X or NUMBER@X:Y", "no monster figures", "monster figures to show"},
    {"VORN_VIEW_CLASS", "figure viewer", "class number 1 to 5", "no class figure", "a character figure of that class in generated gear"},
    {"VORN_VIEW_SEED", "figure viewer", "number, truncated to a whole number and made odd", "1", "seed of the class figure's gear"},
    {"VORN_VIEW_ACTION", "figure viewer", "action name or action number", "\"idle\"", "action the figures play"},
    {"VORN_VIEW_FRAME", "figure viewer", "frame number (decimal)", "the action plays", "freezes the figures on that frame"},
    {"VORN_VIEW_CYCLE", "figure viewer", "milliseconds for one full pass of the action", "the action's own speed", "playback speed of monster figures"},
    {"VORN_VIEW_YAW", "figure viewer", "degrees", "0", "turn of every figure about the vertical axis"},
    {"VORN_VIEW_COLS", "figure viewer, item viewer", "figure viewer: number, truncated, at least 1; item viewer: whole number, at least 1", "one camera (figure viewer); one column (item viewer)", "grid of camera cells (figure viewer) or of item cells (item viewer)"},
    {"VORN_VIEW_GAP", "figure viewer", "world units", "220", "spacing of automatically placed monster figures"},
    {"VORN_VIEW_CHROMA", "figure viewer", "three numbers 0 to 1 separated by commas (R,G,B)", "1,0,1 (magenta)", "clear colour of the figure cameras"},
    {"VORN_VIEW_ZOOM", "figure viewer", "camera distance in world units", "1300", "distance of the single figure camera"},
    {"VORN_VIEW_LIFT", "figure viewer", "world units", "0", "height added to the camera target"},
    {"VORN_VIEW_PITCH", "figure viewer", "degrees of elevation", "the orbit camera's placement", "elevation of the figure cameras"},
    {"VORN_VIEW", "model viewer", "model file path under the game-data folder", "no model viewer", "one model to show"},
    {"VORN_VIEW_POSE", "model viewer", "ACTION,FRAME (comma or colon)", "action 0, frame 0", "pose of that model"},
    {"VORN_VIEW_FROM", "model viewer", "X,Y,Z: direction from the model to the camera", "1,-1,0.7", "viewing direction"},
    {"VORN_VIEW_ITEM", "item viewer", "comma list of GROUP-INDEX, optionally +LEVEL, with the letters x and a", "no item viewer", "items to show"},
    {"VORN_VIEW_ITEM_POSE", "item viewer", "ACTION:FRAME", "action 0, frame 0", "pose of item models that have actions"},
    {"VORN_VIEW_ITEM_YAW", "item viewer", "degrees", "0", "turn added to every item"},
    {"VORN_VIEW_TURN", "item viewer", "degrees per second", "0 (still)", "spin of the items"},
    {"VORN_VIEW_FX", "item viewer", "the single character \"0\"", "effects on", "\"0\" leaves the wing effects out"},
    {"VORN_SHOT", "screenshots, projectile shots", "file path of the screenshot", "no screenshot run", "where screenshots are written"},
    {"VORN_SHOT_AT", "screenshots, item viewer", "seconds", "4.0", "time of the first screenshot; also when viewed items start to spin"},
    {"VORN_SHOTS", "screenshots, projectile shots", "screenshots: decimal number, truncated to a whole number; projectile shots: whole number", "1 for screenshots; 2 for projectile shots", "number of screenshots (screenshots) or of spells in flight to capture (projectile shots)"},
    {"VORN_SHOT_GAP", "screenshots", "seconds", "0.2", "time between screenshots"},
    {"VORN_SHOT_ARROW", "projectile shots", "seconds after an arrow is spawned", "no arrow shot", "screenshot of an arrow in flight"},
    {"VORN_SHOT_FLIGHT", "projectile shots", "comma list of seconds after a spell's birth", "no flight shots", "screenshots of spells in flight"},
    {"VORN_OFFSCREEN", "screenshots, figure viewer", "presence", "cameras draw to the window", "offscreen rendering; the figure viewer then sizes its cells in logical pixels"},
    {"VORN_INPUT", "scripted input", "steps separated by \";\"", "nothing", "scripted pointer, touch, keyboard, wheel and window input"},
    {"VORN_TURN_BY", "scripted input", "\"wm\" or anything else", "the window's pixel size is swapped", "how the scripted turn step turns the window"},
    {"VORN_TYPE", "scripted input", "text", "nothing", "text typed into the game"},
    {"VORN_FAKE", "packets", "steps separated by \";\"", "nothing", "scripted server packets decoded as server events"},
    {"VORN_SEND", "packets", "steps separated by \";\"", "nothing", "raw packets sent to the game server"},
    {"VORN_BOT", "test bot", "\"fight\", \"strike\", \"cast\", \"walk\", \"goto\" or other text", "no bot", "test bot mode"},
    {"VORN_BOT_NO_W", "test bot", "presence", "mana potions drunk", "the bot drinks no mana potions"},
    {"VORN_BOT_HOLD", "test bot", "whole number of tiles", "no radius", "radius of target choice around the destination"},
    {"VORN_BOT_MAX", "test bot", "whole number", "never retreats", "crowd size that makes the bot retreat at low life"},
    {"VORN_BOT_PREY", "test bot", "actor name", "any monster", "the only prey of the bot"},
    {"VORN_GOTO", "test bot", "X,Y or MAP:X,Y", "none", "destination tile"},
    {"VORN_GOTO_AT", "test bot", "entries SECONDS X,Y or SECONDS MAP:X,Y, separated by \";\"", "VORN_GOTO", "timed destinations"},
    {"VORN_BUY", "small actions", "store slot 0 to 255", "nothing", "buys one store item once"},
    {"VORN_SAY", "small actions", "text", "nothing", "says one chat line once"},
    {"VORN_HOLD", "small actions", "SECONDS X,Y", "nothing", "puts an inventory item on the cursor once"},
    {"VORN_TALK", "small actions", "NPC name, or several names separated by vertical bars", "nothing", "walks to and talks with an NPC"},
    {"VORN_TALK_AT", "small actions", "seconds", "at once", "earliest time of the talk"},
    {"VORN_CHURN", "small actions", "presence", "nothing", "logs the UI change counts once a second"},
    {"VORN_GLIDE", "small actions", "points X,Y or MAP:X,Y, each optionally +PAUSE, separated by \";\"", "nothing", "glides the hero on a local map"},
    {"VORN_GLIDE_SPEED", "small actions", "tiles per second", "5.0", "glide speed"},
    {"VORN_MOVE", "small actions", "pairs FROM,TO separated by \";\"", "nothing", "moves inventory items"},
    {"VORN_POINTS", "small actions", "SECONDS N", "nothing", "grants free level-up points once"},
    {"VORN_UI_CENSUS", "small actions", "presence", "nothing", "logs the UI node census periodically"},
    {"VORN_MAP", "local map", "map number 0 to 65535", "nothing", "shows that map locally, without the server"},
    {"VORN_CAST_SUMMON", "hero pose and windows", "entries SECONDS SKILL separated by \";\"", "nothing", "casts skills on the hero's own summon"},
    {"VORN_OPEN", "hero pose and windows", "text containing \"inv\", \"char\", \"invext\"", "all three closed at start", "opens game windows at start"},
    {"VORN_POSE", "hero pose and windows", "ACTION:FRAME", "the hero animates normally", "freezes the hero in a pose"},
    {"VORN_ZOOM", "hero pose and windows", "camera distance", "the orbit camera's own distance", "pins the orbit camera distance every frame"},
    {"VORN_FPS", "hero pose and windows", "presence", "nothing", "logs the frame rate every 5 s"},
    {"VORN_JOINTS", "sample joints", "empty or \"all\", else joint kind names or numbers separated by commas", "no sample joints", "one joint of each listed kind on a grid around the hero while playing, laid again when they have all ended"},
    {"VORN_FX_MODEL", "effect models", "model file path under the game-data folder, or an item kind GROUP-INDEX", "no effect models", "the model shown beside the hero as effect models plain, glowing, darkening and playing, or the item held solid and translucent"},
    {"VORN_FLAT_SHADE", "effect models", "presence", "arrow and snow models shaded by their normals", "arrow and snow effect models drawn with their plain meshes"},
};
// clang-format on
static_assert(std::size(SWITCHES) == 61);

}  // namespace dev
