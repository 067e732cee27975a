// Forward declarations of the renderer's types, for headers that only name them.
// The GL back end stays in the gpu*.cpp files; nothing here pulls in GL.
#pragma once

namespace engine::render {

struct Color;
struct Mesh;
struct Image;
struct Sampler;
struct StandardMaterial;
struct MaterialExtension;
struct CustomMaterial;
struct Camera;
struct Projection;
struct Viewport;
struct DistanceFog;
struct Transform;
struct GlobalTransform;
struct InheritedVisibility;
struct RenderLayers;
struct Mesh3d;
struct MeshMaterial3d;
struct CustomMaterial3d;
struct PointLight;
struct Screenshot;
struct Lines;
class Gpu;

}  // namespace engine::render
