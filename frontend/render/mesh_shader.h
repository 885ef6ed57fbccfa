#pragma once
// The shader of the scene's meshes: lit, unlit or emissive, with per-vertex sun light and fog; its
// TEXTURED build projects a texture in object space, its TREAD build wraps one round a tyre. Moving meshes feed it per-instance matrices
// and colours; merged still meshes carry world positions and colours in their vertices.
#include <string>

namespace frontend {

// The attribute of a mesh's own vertex colours; merged meshes fold them into their colour and leave
// this at its constant white.
inline constexpr unsigned kTintAttribute = 12;

// Sources without their #version line: the renderer puts it and the build's define in front.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;

// The mesh shader's uMode for a material's shader name.
inline int ShadingMode(const std::string& shader) { return shader == "unlit" ? 1 : shader == "emissive" ? 2 : 0; }
// How a material's texture is mapped, which is also the mesh program it is drawn with: 0 none,
// 1 projected along the surface's main axis (TEXTURED), 2 wrapped round the mesh's x axis onto the
// faces that look away from it, a tyre's tread (TREAD).
inline int TextureMapping(const std::string& texture) { return texture.empty() ? 0 : texture == "tread" ? 2 : 1; }

}  // namespace frontend
