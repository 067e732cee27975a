// What the market frames target stands in for around the model: the item names and the form's
// fields of the window's lines, and the user folder of the favourites, none of which handling
// a frame asks (the target hands the market its favourites itself).
#include "items/names.hpp"
#include "ui/fields.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vorn/files.hpp"

namespace items {

std::string name(const Item&) { return {}; }

}  // namespace items

namespace tooltip {

Line name_line(const items::Item&, const cashshop::Kinds*) { return {}; }

}  // namespace tooltip

namespace ui {

std::string_view Fields::get(std::string_view, std::string_view) const { return {}; }

}  // namespace ui

namespace vorn {

std::expected<Bytes, std::string> read_user_file(const std::filesystem::path&, std::uint64_t) { return std::unexpected("none"); }
std::expected<void, std::string> write_user_file(const std::filesystem::path&, std::string_view) { return {}; }

}  // namespace vorn
