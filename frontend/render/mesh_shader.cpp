#include "frontend/render/mesh_shader.h"

namespace frontend {

// Lighting and fog are worked out per vertex: the meshes are flat-faced boxes and cylinders, where that
// is exact for the sun's diffuse light, the fog changes slowly across a triangle, and software
// rendering pays for every instruction per pixel (an exp() per pixel was a sixth of a busy frame).
const char* const kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aObject;  // the mesh's own coordinates, kept when still meshes are merged
layout(location = 3) in vec4 aColor;   // merged meshes carry their materials' colours; else white
layout(location = 4) in vec3 aEmission;
layout(location = 5) in mat4 iModel;   // per instance, when uInstanced
layout(location = 9) in mat3 iNormal;
layout(location = 12) in vec4 aTint;   // the mesh's own vertex colours (white where it has none)
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMat;
uniform int uInstanced;
uniform vec3 uEye;
uniform int uMode;          // 0 lit, 1 unlit, 2 emissive
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFog;
uniform float uFogDensity;
out vec3 vView;
out float vFog;
out vec3 vNormal;
out vec3 vObject;
out vec4 vColor;
out vec3 vEmission;
out vec3 vLight;
out float vSpec;
void main() {
  vColor = aColor * aTint;
  vEmission = aEmission;
  mat4 model = uInstanced == 1 ? iModel : uModel;
  mat3 normalMat = uInstanced == 1 ? iNormal : mat3(uNormalMat);
  vec4 w = model * vec4(aPos, 1.0);
  vView = uEye - w.xyz;
  vFog = uFog == 1 ? clamp(exp(-dot(vView, vView) * uFogDensity * uFogDensity), 0.0, 1.0) : 1.0;
  vObject = aObject;
  vec3 n = normalize(normalMat * aNormal);
  vec3 v = normalize(vView);
  if (dot(n, v) < 0.0) n = -n;  // the side facing the eye is lit, whichever way the mesh winds
  vNormal = n;
  if (uMode == 0) {
    float diff = max(dot(n, -uSunDir), 0.0);
    vec3 h = normalize(v - uSunDir);
    float s1 = max(dot(n, h), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    vSpec = s16 * s16 * 0.15;
    vLight = uAmbient + uSunColor * diff;
  } else {
    vSpec = 0.0;
    vLight = vec3(1.0);
  }
  gl_Position = uViewProj * w;
}
)";

// Meshes carry no texture coordinates, so textures are projected along the surface's main axis in
// object space, 8 m to a tile (a road 8 m wide gets its lines in place). A tread wraps once round the
// wheel's axle (x) and half a metre across, on the dark rubber's faces that look away from the axle
// (the crown and its lugs, found from the facet's own slope in object space, which merged meshes keep
// too; the light rim and hub keep their colour), with its
// gradients taken from the angle's slope so the seam where the angle turns over draws no line.
const char* const kMeshFragmentShader = R"(#version 330 core
in float vFog;
in vec3 vNormal;
in vec3 vObject;
in vec4 vColor;
in vec3 vEmission;
in vec3 vLight;
in float vSpec;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uMode;
uniform int uHasTex;
uniform sampler2D uTex;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
out vec4 frag;
void main() {
  vec4 base = uColor * vColor;
  if (uHasTex == 1) {
    vec3 a = abs(vNormal);
    vec2 uv = a.y > max(a.x, a.z) ? vObject.xz : (a.x > a.z ? vObject.zy : vObject.xy);
    base.rgb *= texture(uTex, uv / 8.0 + 0.5).rgb * 2.0;
  } else if (uHasTex == 2) {
    vec3 px = dFdx(vObject), py = dFdy(vObject);
    vec3 facet = cross(px, py);
    float crown = 1.0 - smoothstep(0.35, 0.6, abs(facet.x) / max(length(facet), 1e-12));
    crown *= 1.0 - smoothstep(0.15, 0.25, max(base.r, max(base.g, base.b)));  // the rubber, not the rim or hub
    float r2 = max(dot(vObject.yz, vObject.yz), 1e-8);
    const float turn = 0.15915494;  // 1 / 2 pi
    vec2 uv = vec2(atan(vObject.z, vObject.y) * turn, vObject.x * 2.0 + 0.5);
    vec2 gx = vec2((vObject.y * px.z - vObject.z * px.y) / r2 * turn, px.x * 2.0);
    vec2 gy = vec2((vObject.y * py.z - vObject.z * py.y) / r2 * turn, py.x * 2.0);
    base.rgb *= mix(vec3(1.0), textureGrad(uTex, uv, gx, gy).rgb * 2.0, crown);
  }
  vec3 c = base.rgb * vLight + uSunColor * vSpec + uEmission + vEmission;
  if (uMode == 2) c = max(c, base.rgb * 1.2);
  if (uFog == 1) c = mix(uFogColor, c, vFog);
  frag = vec4(c, base.a);
}
)";

}  // namespace frontend
