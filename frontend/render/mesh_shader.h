#pragma once
// The shader of the scene's meshes: lit, unlit or emissive, with per-vertex sun light, fog, and
// a texture projected in object space in its TEXTURED build (the program of textured meshes). Moving meshes feed it per-instance matrices
// and colours; merged still meshes carry world positions and colours in their vertices.
#include <string>

namespace frontend {

// The attribute of a mesh's own vertex colours; merged meshes fold them into their colour and leave
// this at its constant white.
inline constexpr unsigned kTintAttribute = 12;

// Sources without their #version line: the renderer puts it and the TEXTURED define in front.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;

// The mesh shader's uMode for a material's shader name.
inline int ShadingMode(const std::string& shader) { return shader == "unlit" ? 1 : shader == "emissive" ? 2 : 0; }

}  // namespace frontend
