// The world map window's shared state and geometry: the view (mapview::View), the picture and
// marks of the current world (mapview::MiniMap), the NPC lists the web front served
// (mapview::Served), a map mark (mapview::Mark), the window's pictures that follow world
// positions (mapview::Pin) and its markers; and the placement of tiles in the window both
// ways, which the touch controls and the wiki look-up use too (tile_under, close_of,
// Served::gate_near). The window is the pane "map" of ui::Panes. Plug-in: mapview/plugin.hpp.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/render/image.hpp"
#include "engine/sync/channel.hpp"
#include "ui/rect.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"

namespace engine::window {
struct Window;
}

namespace mapview {

// The window's pane id.
inline constexpr std::string_view PANE = "map";

// [SECTION] State

// Resource: where the map stands in the window.
struct View {
    glm::vec2 pan{0};  // offset of the centre tile from the view centre (320, 240), virtual units
    float zoom = 1;    // magnification of the picture
    friend constexpr bool operator==(const View&, const View&) = default;
};

// One NPC or gate of a map.
struct Mark {
    std::string name;
    float x = 0, y = 0;                   // world tiles; tile (tx, ty) has its centre at (tx + 0.5, ty + 0.5)
    std::optional<std::uint16_t> target;  // a gate's destination map (web list only)
    float angle = 0;                      // turn of the mark's picture, degrees
    bool gate = false;
    friend bool operator==(const Mark&, const Mark&) = default;
};

using ImageHandle = engine::asset::Handle<engine::render::Image>;

// What the hunting range overlay was drawn for.
struct RoamKey {
    std::uint16_t map = 0;
    std::int32_t x = 0, y = 0;  // home tile
    std::uint32_t range = 0;
    friend constexpr bool operator==(const RoamKey&, const RoamKey&) = default;
};

// Resource: the picture and the marks of the current world.
struct MiniMap {
    std::vector<Mark> marks;                  // from the world's marks file
    std::optional<std::vector<Mark>> served;  // the web list of the current map; shown instead of marks
    ImageHandle picture;                      // the turned 2048 x 2048 picture; default handle at start
    ImageHandle roam;                         // the turned range overlay; default handle when none
    std::optional<RoamKey> roam_key;          // what `roam` was drawn for
    std::optional<std::uint16_t> fetched;     // the map whose web list was last asked for or taken
    std::uint32_t world = 0;                  // world folder the picture is of; 0 matches none
    bool generated = false;                   // drawn from the walk grid, not read from a file
};

// Resource: the NPC lists the web front served, per map, with the channel their request
// threads answer on. Survives leaving the playing screen (reset empties the lists only).
// An NPC list of the web front read into marks (mapview::parse_served).
struct ServedList {
    std::vector<Mark> marks;  // in the answer's order
    std::size_t npcs = 0, gates = 0;
    std::size_t cut = 0;      // kept lines past SERVED_MOST that were left out
};

struct Served {
    // (map, the answer read on the request's thread or an error text)
    using Answer = std::pair<std::uint16_t, std::expected<ServedList, std::string>>;
    struct Inbox {
        std::mutex lock;
        engine::sync::Receiver<Answer> rx;
    };

    engine::sync::Sender<Answer> tx;                               // cloned into every request thread
    std::unordered_map<std::uint16_t, std::vector<Mark>> lists;    // the lists taken, one per map
    std::set<std::uint16_t> asked;                                 // asked for and not failed
    std::unordered_map<std::uint16_t, float> retry_at;             // clock time a failed map may be asked again
    std::shared_ptr<Inbox> inbox;                                  // shared so the resource stays movable

    Served();
    explicit Served(std::pair<engine::sync::Sender<Answer>, engine::sync::Receiver<Answer>> ends);
    // Where the first gate of `map`'s list within 2.5 tiles of tile (x, y)'s centre leads
    // (its own target, which may be none); none without a list or a gate that close.
    std::optional<std::uint16_t> gate_near(std::uint16_t map, std::int32_t x, std::int32_t y) const;
};

// Resource: a touch that began on the map was seen this run; the legend then shows the touch
// help. Set by mapview::mouse, never cleared.
struct Touched {
    bool on = false;
};

// What a pin shows.
struct PinKind {
    enum Kind : std::uint8_t { Npc, Gate, Member, Listed, Hero, Shared };
    Kind kind = Npc;
    // Shared only: the sender, the clock seconds it was placed, and pin (true) or ping.
    std::string who;
    float at = 0;
    bool pin = false;

    static PinKind of(Kind k) {
        PinKind p;
        p.kind = k;
        return p;
    }
    static PinKind shared(std::string who, float at, bool pin) {
        PinKind p;
        p.kind = Shared;
        p.who = std::move(who);
        p.at = at;
        p.pin = pin;
        return p;
    }
    friend bool operator==(const PinKind&, const PinKind&) = default;
};

// Component on each node that follows a world position.
struct Pin {
    PinKind kind;
    std::string name;
    glm::vec2 pos{0};  // world tile position; (0, 0) for members, listed players and the hero until placed
    float size = 0;    // side of the picture or circle, virtual units
};

// Component on a text node that shows the distance of a sender's pin.
struct MarkText {
    std::string name;        // the sender
    bool in_legend = false;  // the legend's slot, not the label beside the pin
};

// Markers of the window's tree.
struct MapRoot {};
struct MapQuad {};   // the map picture or the range overlay
struct MapLabel {};  // the hover label box
struct MapClose {};  // the close button
// The close button's picture; `per_pixel` delivered texture pixels per stored pixel, for
// cutting its two frames.
struct MapCloseArt {
    float per_pixel = 1;
};

// [SECTION] Geometry

inline constexpr float STEP = 2.2097087f;        // virtual units per tile along each screen axis at zoom 1
inline constexpr float SIDE = 1131.3708f;        // side of the turned picture at zoom 1
inline constexpr glm::vec2 CENTRE{320, 240};     // where the centre tile stands at pan (0, 0)
inline constexpr float AREA_WIDTH = 640;         // the map answers the pointer on x 0 .. 640
inline constexpr float AREA_HEIGHT = 430;        // and y 0 .. 430
inline constexpr ui::Rect DEFAULT_CLOSE{610, 0, 643, 30};
inline constexpr float ZOOM_MIN = 0.38006988f;   // the whole diamond is 430 units tall
inline constexpr float ZOOM_MAX = 4.0f;

// The virtual point of tile position `tile` with the view centred on tile position `centre`.
glm::vec2 screen_point(const View& view, glm::vec2 centre, glm::vec2 tile);
// The tile under virtual point `p` (no area test).
glm::ivec2 tile_at(const View& view, glm::vec2 centre, glm::vec2 p);
// Inside the map area and not on the close rectangle `close` (edges included both ways).
bool on_map(glm::vec2 p, const ui::Rect& close);
// The pan that puts tile (128, 128) at (320, 215) at the least zoom, with the view centred on `centre`.
glm::vec2 whole_map_pan(glm::vec2 centre);

// The tile under a pointer in window pixels, or none off the map area or on the close button.
// `scale`: hud::scale of the window; `close`: close_of's rectangle, none for the default one.
std::optional<glm::ivec2> tile_under(const hud::Transform& scale, const View& view, std::optional<ui::Rect> close,
                                     glm::vec2 pointer, glm::vec2 centre);

// The layout height: the logical height, or in the upright layout the smaller of round(width x
// 0.75 on a tablet, else x 0.5625) and the logical height.
float layout_height(float width, float height, bool upright, bool tablet);
// The close button's square on small touch layouts, in virtual units; none otherwise.
std::optional<ui::Rect> close_for(float layout_height, bool touch, float hud_factor);
std::optional<ui::Rect> close_of(const engine::window::Window& window, const hud::Display& display);

}  // namespace mapview
