#pragma once
// The one shader of the scene's meshes: lit, unlit or emissive, with per-vertex sun light, an
// optional texture projected in object space, and fog. Moving meshes feed it per-instance matrices
// and colours; merged still meshes carry world positions and colours in their vertices.
#include <string>

namespace frontend {

// The attribute of a mesh's own vertex colours; merged meshes fold them into their colour and leave
// this at its constant white.
inline constexpr unsigned kTintAttribute = 12;

extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;

// The mesh shader's uMode for a material's shader name.
inline int ShadingMode(const std::string& shader) { return shader == "unlit" ? 1 : shader == "emissive" ? 2 : 0; }
// The mesh shader's uHasTex for a material's texture: 0 none, 1 projected along the surface's main
// axis, 2 wrapped round the mesh's x axis onto the faces that look away from it (a tyre's tread).
inline int TextureMapping(const std::string& texture) { return texture.empty() ? 0 : texture == "tread" ? 2 : 1; }

}  // namespace frontend
