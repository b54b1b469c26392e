/*
 * Assembles the GLSL text of the lit programs and of the depth-only program. A ShaderVariant is
 * turned into a block of #define lines, and that block goes ahead of shared fog and flat-varying
 * snippets and then the stage's body, so the preprocessor strips the features a variant leaves
 * out. The lit vertex stage works out colour terms per vertex; the fragment stage picks between
 * them, applies the shadow lookup and blends whatever fog is still open. Both stages of one
 * program must be built from the same variant, because the defines decide which varyings exist and
 * how they are interpolated.
 */
#include "platform/render/RenderShaders.h"

namespace platform {
namespace {

// Gives one line per feature that is on, and an empty string for a default variant. For example
// shadows with linear fog per vertex on a plain material gives SHADOWS, FOG_VERTEX and FOG_LINEAR,
// and no FLAT_FACES even for a flat-faced mesh.
std::string defines(const ShaderVariant& v) {
  std::string d;
  if (v.shadows) d += "#define SHADOWS 1\n";
  if (v.checker) d += "#define CHECKER 1\n";
  // Zeroes the direct light in the vertex stage. It needs no varying or shadow map of its own, so
  // the fragment stage never tests it.
  if (v.inShadow) d += "#define IN_SHADOW 1\n";
  // Asks flatTerms() rather than flatFaces: once fog is folded into the vertex colours they differ
  // between corners, and a flat varying would spread one corner's fog over the whole triangle.
  if (v.flatTerms()) d += "#define FLAT_FACES 1\n";
  if (v.fog) {
    // Exactly one of the two places is defined when fog is on, so the fog is blended once. With
    // neither defined, fogKeep and the fog uniforms drop out of the source.
    d += v.fogAtVertices() ? "#define FOG_VERTEX 1\n" : "#define FOG_PIXEL 1\n";
    // The curve fogKeep uses. Linear from 0 to 300 keeps (300 - 75) / 300 = 0.75 of a surface at
    // depth 75. With density 0.01 at depth 50, the exponential curve keeps exp(-0.5), about 0.61,
    // and the squared one exp(-0.25), about 0.78. The squared curve is also the #else branch in
    // fogKeep, so its define is never tested.
    d += v.fogMode == FogMode::Linear        ? "#define FOG_LINEAR 1\n"
         : v.fogMode == FogMode::Exponential ? "#define FOG_EXP 1\n"
                                             : "#define FOG_EXP2 1\n";
  }
  return d;
}

// Shared by both stages: fog is worked out per pixel, or per vertex where a face's depth range is
// small enough for the blend to come out the same.
constexpr const char* kFog = R"(
#if defined(FOG_PIXEL) || defined(FOG_VERTEX)
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
// How much of a surface at depth d along the view is left after the fog `params`.
float fogKeep(vec3 params, float d) {
#if defined(FOG_LINEAR)
  return clamp((params.z - d) / max(params.z - params.y, 1e-4), 0.0, 1.0);
#elif defined(FOG_EXP)
  return exp(-params.x * d);
#else
  float x = params.x * d;
  return exp(-x * x);
#endif
}
#endif
// Where the pixel blends the fog, the vertices hand it the fog's colour (and terms) as flat
// varyings: reading a uniform per pixel costs a software rasteriser more.
#if defined(FOG_PIXEL) || (defined(FOG_VERTEX) && defined(CHECKER))
#define FOG_COLOR_IN_PIXEL 1
#endif
)";

// Shared by both stages: on a mesh of flat faces every corner of a triangle gets the same colour
// terms, and a flat varying spares the rasteriser interpolating them.
constexpr const char* kFace = R"(
#ifdef FLAT_FACES
#define FACE flat
#else
#define FACE
#endif
)";

// Attributes 3..6 are the instance's world matrix columns, 7..9 its normal matrix columns.
// Every lighting term that is constant over a face is worked out here, per vertex: on a software
// rasteriser each uniform term left to the fragment shader costs about a millisecond a frame.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
// The colour but for the light's part that shadows take away (alpha in w), and that part. A
// checker passes both for each of its two colours and the pixel picks one: reading a uniform in
// the fragment shader costs a software rasteriser more than another varying does.
#ifdef CHECKER
uniform vec4 uCheckerColor;
uniform float uCheckerTiles;
FACE out vec4 vColor0;
FACE out vec4 vColor1;
out vec2 vUv;  // in squares
#ifdef SHADOWS
FACE out vec3 vDirect0;
FACE out vec3 vDirect1;
#endif
#else
FACE out vec4 vColor;
#ifdef SHADOWS
FACE out vec3 vDirect;
#endif
#endif
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
#if defined(FOG_VERTEX) && defined(CHECKER)
out float vFog;  // what fogKeep gives; the checker's colour is only known per pixel
#endif
#ifdef FOG_COLOR_IN_PIXEL
flat out vec3 vFogColor;
#endif
#ifdef FOG_PIXEL
flat out vec3 vFogParams;
#endif
void main() {
#ifdef FOG_COLOR_IN_PIXEL
  vFogColor = uFogColor;
#endif
#ifdef FOG_PIXEL
  vFogParams = uFogParams;
#endif
  vec4 world = mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0);
  vec3 normal = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  // Per-vertex diffuse: exact on flat faces (most of a room), smooth enough on round meshes,
  // and it keeps the per-pixel work of a software rasteriser small.
#ifdef IN_SHADOW
  vec3 direct = vec3(0.0);
#else
  vec3 direct = uLightColor * max(dot(normal, uToLight), 0.0);
#endif
  gl_Position = uViewProjection * world;
#ifdef FOG_VERTEX
  // Clip w is the depth along the view.
  float keep = fogKeep(uFogParams, gl_Position.w);
#endif
#ifdef CHECKER
  vUv = aUv * uCheckerTiles;
#ifdef SHADOWS
  vColor0 = vec4(uColor.rgb * uAmbient + uEmission, uColor.a);
  vColor1 = vec4(uCheckerColor.rgb * uAmbient + uEmission, uCheckerColor.a);
  vDirect0 = uColor.rgb * direct;
  vDirect1 = uCheckerColor.rgb * direct;
#else
  vColor0 = vec4(uColor.rgb * (uAmbient + direct) + uEmission, uColor.a);
  vColor1 = vec4(uCheckerColor.rgb * (uAmbient + direct) + uEmission, uCheckerColor.a);
#endif
#ifdef FOG_VERTEX
  vFog = keep;
#endif
#elif defined(SHADOWS)
  vDirect = uColor.rgb * direct;
  vColor = vec4(uColor.rgb * uAmbient + uEmission, uColor.a);
#ifdef FOG_VERTEX
  // Folded into the terms: fog(1 - k) + k (ambient + direct lit) leaves the pixel nothing to do.
  vDirect *= keep;
  vColor.rgb = mix(uFogColor, vColor.rgb, keep);
#endif
#else
  vColor = vec4(uColor.rgb * (uAmbient + direct) + uEmission, uColor.a);
#ifdef FOG_VERTEX
  vColor.rgb = mix(uFogColor, vColor.rgb, keep);
#endif
#endif
#ifdef SHADOWS
  // Looking the shadow up a little off the surface hides self-shadowing stripes.
  vec4 light = uLightViewProjection * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
  vShadow = light.xyz * 0.5 + 0.5;
#endif
}
)";

// The inputs must repeat the vertex stage's outputs under the same conditions, or the program will
// not link. Only the direct term is multiplied by the shadow result, so ambient and emission
// survive in shadow. The checker picks by the parity of the square: square (2, 3) sums to 5 and
// takes vColor1, and GLSL's mod keeps this right for negative squares too. A plain material with
// fog per vertex does no fog work here, as its terms arrive already blended.
constexpr const char* kLitFragment = R"(
#ifdef CHECKER
FACE in vec4 vColor0;
FACE in vec4 vColor1;
in vec2 vUv;
#ifdef SHADOWS
FACE in vec3 vDirect0;
FACE in vec3 vDirect1;
#endif
#else
FACE in vec4 vColor;
#ifdef SHADOWS
FACE in vec3 vDirect;
#endif
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
#if defined(FOG_VERTEX) && defined(CHECKER)
in float vFog;
#endif
#ifdef FOG_COLOR_IN_PIXEL
flat in vec3 vFogColor;
#endif
#ifdef FOG_PIXEL
flat in vec3 vFogParams;
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOWS
  float lit = texture(uShadowMap, vShadow);
#else
  float lit = 1.0;
#endif
#ifdef CHECKER
  vec2 cell = floor(vUv);
  float square = mod(cell.x + cell.y, 2.0);
  vec4 base = mix(vColor0, vColor1, square);
#ifdef SHADOWS
  vec3 rgb = base.rgb + mix(vDirect0, vDirect1, square) * lit;
#else
  vec3 rgb = base.rgb;
#endif
  float alpha = base.a;
#else
#ifdef SHADOWS
  vec3 rgb = vColor.rgb + vDirect * lit;
#else
  vec3 rgb = vColor.rgb;
#endif
  float alpha = vColor.a;
#endif
#ifdef FOG_PIXEL
  // Distance along the view axis, free from the rasteriser: gl_FragCoord.w is 1 / clip w and
  // clip w is the camera-space depth. No per-pixel varying or square root needed.
  rgb = mix(vFogColor, rgb, fogKeep(vFogParams, 1.0 / gl_FragCoord.w));
#elif defined(FOG_VERTEX) && defined(CHECKER)
  rgb = mix(vFogColor, rgb, vFog);
#endif
  fragColor = vec4(rgb, alpha);
}
)";

// Uses the same attribute locations as the lit vertex shader, so one mesh and instance binding
// serves both programs. The normals at 1 and 7..9 are simply not read.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aWorld0;
layout(location = 4) in vec4 aWorld1;
layout(location = 5) in vec4 aWorld2;
layout(location = 6) in vec4 aWorld3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aWorld0, aWorld1, aWorld2, aWorld3) * vec4(aPosition, 1.0));
}
)";

// Writes no colour; the rasteriser's own depth write is the whole result.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

}  // namespace

// The order matters: the defines come first because both snippets test them, and the snippets come
// before the body because it uses fogKeep, FOG_COLOR_IN_PIXEL and FACE.
std::string RenderShaders::litVertex(const ShaderVariant& v) { return defines(v) + kFog + kFace + kLitVertex; }
// Takes the fog snippet as well, since fogKeep runs in this stage when the fog is per pixel.
std::string RenderShaders::litFragment(const ShaderVariant& v) { return defines(v) + kFog + kFace + kLitFragment; }
std::string RenderShaders::depthVertex() { return kDepthVertex; }
std::string RenderShaders::depthFragment() { return kDepthFragment; }

}  // namespace platform
