// Forward declarations of the asset store's types, for headers that only name them.
#pragma once

namespace engine::asset {

template <class T> struct Handle;
template <class T> struct AssetEvent;
template <class T> class Assets;
struct Font;

}  // namespace engine::asset
