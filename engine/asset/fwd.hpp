// Forward declarations of the asset store's types, for headers that only name them.
// Include engine/asset/assets.hpp where the store itself is used.
#pragma once

namespace engine::asset {

template <class T> struct Handle;
template <class T> struct AssetEvent;
template <class T> class Assets;
struct Font;

}  // namespace engine::asset
