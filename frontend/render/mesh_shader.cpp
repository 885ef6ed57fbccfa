#include "frontend/render/mesh_shader.h"

namespace frontend {

// Lighting and fog are worked out per vertex: the meshes are flat-faced boxes and cylinders, where that
// is exact for the sun's diffuse light, the fog changes slowly across a triangle, and software
// rendering pays for every instruction per pixel. Mesa's software renderer runs both sides of a
// branch for every pixel, so a mesh without a texture gets a program of its own whose pixels only
// pass on the colour worked out at the vertices, and a textured mesh's pixels only scale the texel
// and add. The programs are this source built plain, with TEXTURED and with TREAD.
const char* const kMeshVertexShader = R"(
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
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFog;
uniform float uFogDensity;
uniform vec3 uFogColor;
#if defined(TEXTURED) || defined(TREAD)
out vec4 vScale;    // what the texel is multiplied by (fogged), and the alpha
out vec3 vAdd;      // what is added: highlight, emission and the fog's own colour
out vec3 vObject;
#endif
#ifdef TEXTURED
flat out int vAxis; // the projection of the texture, one per triangle: 0 top, 1 side x, 2 side z
#elif defined(TREAD)
out float vRubber;  // 1 on the dark rubber, 0 on the light rim and hub
#else
out vec4 vColor;    // the finished colour
#endif
void main() {
  vec4 base = uColor * aColor * aTint;
  mat4 model = uInstanced == 1 ? iModel : uModel;
  mat3 normalMat = uInstanced == 1 ? iNormal : mat3(uNormalMat);
  vec4 w = model * vec4(aPos, 1.0);
  vec3 view = uEye - w.xyz;
  float fog = uFog == 1 ? clamp(exp(-dot(view, view) * uFogDensity * uFogDensity), 0.0, 1.0) : 1.0;
  vec3 n = normalize(normalMat * aNormal);
  vec3 v = normalize(view);
  if (dot(n, v) < 0.0) n = -n;  // the side facing the eye is lit, whichever way the mesh winds
  vec3 light = vec3(1.0);
  float spec = 0.0;
  if (uMode == 0) {
    float diff = max(dot(n, -uSunDir), 0.0);
    vec3 h = normalize(v - uSunDir);
    float s1 = max(dot(n, h), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    spec = s16 * s16 * 0.15;
    light = uAmbient + uSunColor * diff;
  }
  vec3 add = uSunColor * spec + uEmission + aEmission;
#if defined(TEXTURED) || defined(TREAD)
  vScale = vec4(base.rgb * light * fog, base.a);
  vAdd = add * fog + uFogColor * (1.0 - fog);
  vObject = aObject;
#endif
#ifdef TEXTURED
  vec3 a = abs(n);
  vAxis = a.y > max(a.x, a.z) ? 0 : (a.x > a.z ? 1 : 2);
#elif defined(TREAD)
  vRubber = 1.0 - smoothstep(0.15, 0.25, max(base.r, max(base.g, base.b)));
#else
  vec3 c = base.rgb * light + add;
  if (uMode == 2) c = max(c, base.rgb * 1.2);
  vColor = vec4(mix(uFogColor, c, fog), base.a);
#endif
  gl_Position = uViewProj * w;
}
)";

// Meshes carry no texture coordinates, so textures are projected along the surface's main axis in
// object space, 8 m to a tile (a road 8 m wide gets its lines in place). A tread wraps once round the
// wheel's axle (x) and half a metre across, on the rubber's faces that look away from the axle (the
// crown and its lugs, found from the facet's own slope in object space, which merged meshes keep
// too), with its gradients taken from the angle's slope so the seam where the angle turns over draws
// no line.
const char* const kMeshFragmentShader = R"(
#if defined(TEXTURED) || defined(TREAD)
in vec4 vScale;
in vec3 vAdd;
in vec3 vObject;
uniform sampler2D uTex;
#endif
#ifdef TEXTURED
flat in int vAxis;
#elif defined(TREAD)
in float vRubber;
#else
in vec4 vColor;
#endif
out vec4 frag;
void main() {
#ifdef TEXTURED
  vec2 uv = vAxis == 0 ? vObject.xz : (vAxis == 1 ? vObject.zy : vObject.xy);
  frag = vec4(vScale.rgb * texture(uTex, uv / 8.0 + 0.5).r * 2.0 + vAdd, vScale.a);
#elif defined(TREAD)
  vec3 px = dFdx(vObject), py = dFdy(vObject);
  vec3 facet = cross(px, py);
  float crown = (1.0 - smoothstep(0.35, 0.6, abs(facet.x) / max(length(facet), 1e-12))) * vRubber;
  float r2 = max(dot(vObject.yz, vObject.yz), 1e-8);
  const float turn = 0.15915494;  // 1 / 2 pi
  vec2 uv = vec2(atan(vObject.z, vObject.y) * turn, vObject.x * 2.0 + 0.5);
  vec2 gx = vec2((vObject.y * px.z - vObject.z * px.y) / r2 * turn, px.x * 2.0);
  vec2 gy = vec2((vObject.y * py.z - vObject.z * py.y) / r2 * turn, py.x * 2.0);
  vec3 t = mix(vec3(1.0), vec3(textureGrad(uTex, uv, gx, gy).r * 2.0), crown);
  frag = vec4(vScale.rgb * t + vAdd, vScale.a);
#else
  frag = vColor;
#endif
}
)";

}  // namespace frontend
