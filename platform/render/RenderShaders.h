#pragma once

// GLSL bodies for the renderer's programs. ShaderProgram puts the #version line in front, so each
// body must stay within what GLSL 3.30 core and GLSL ES 3.00 both accept.
namespace platform::shaders {

// The sun's shadow, shared by every lit program: the shadow map (compare mode on), whether it holds
// this frame's casters, and one texel's size. SunShadow takes the point in shadow-map texture space
// and gives 1 in full sun, 0 in full shadow. A program appends it to its fragment body, which
// declares `float SunShadow(vec4 shadowCoord);` ahead of its main.
inline constexpr const char* kSunShadow = R"(
uniform sampler2DShadow uShadowMap;
uniform float uShadowOn;
uniform vec2 uShadowTexel;
float SunShadow(vec4 shadowCoord) {
  if (uShadowOn < 0.5) return 1.0;
  vec3 p = shadowCoord.xyz / shadowCoord.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four bilinear compares around the point: a soft, even edge.
  float lit = texture(uShadowMap, p + vec3(-0.5 * uShadowTexel.x, -0.5 * uShadowTexel.y, 0.0));
  lit += texture(uShadowMap, p + vec3(0.5 * uShadowTexel.x, -0.5 * uShadowTexel.y, 0.0));
  lit += texture(uShadowMap, p + vec3(-0.5 * uShadowTexel.x, 0.5 * uShadowTexel.y, 0.0));
  lit += texture(uShadowMap, p + vec3(0.5 * uShadowTexel.x, 0.5 * uShadowTexel.y, 0.0));
  return lit * 0.25;
}
)";

// Lit primitives, one instance per DrawMesh: model matrix, normal matrix, colour and material per
// instance. Texture coordinates grow with the object's scale along the axes each vertex names, then
// are divided by the material's tile size in metres (0: fit each face once).
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aUv;
layout(location = 11) in vec2 aUvUnit;
layout(location = 12) in float aMaterial;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uTileSize[24];
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec4 vShadow;
flat out int vMaterial;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = aColor;
  int material = int(aMaterial + 0.5) - 1;
  vMaterial = material;
  vec3 s = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
  vec4 axes = vec4(s, max(s.x, s.z));
  float tile = material >= 0 ? uTileSize[material] : 1.0;
  vUv = tile > 0.0 ? vec2(aUv.x * axes[int(aUv.z)], aUv.y * axes[int(aUv.w)]) / tile : aUvUnit;
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.04, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Sun (Lambert) in or out of the shadow map's shadow, plus a sky/ground hemisphere share, a soft rim
// and a highlight as shiny as the material's alpha says, then linear fog towards the horizon colour.
// Output is premultiplied; see-through materials (glass, water) grow more opaque at grazing angles and
// mirror the sky.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec4 vShadow;
flat in int vMaterial;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform sampler2DArray uMaterials;
out vec4 fragColor;
float SunShadow(vec4 shadowCoord);
void main() {
  vec4 surface = vMaterial >= 0 ? texture(uMaterials, vec3(vUv, float(vMaterial))) : vec4(1.0, 1.0, 1.0, 0.1);
  vec3 albedo = vColor.rgb * surface.rgb;
  float shine = surface.a;
  vec3 n = normalize(vNormal);
  vec3 l = normalize(uLightDir);
  vec3 toEye = uCameraPos - vWorldPos;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  float ndl = dot(n, l);
  float sun = max(ndl, 0.0) * SunShadow(vShadow);
  vec3 hemi = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
  vec3 light = uLightColor * sun * (1.0 - uAmbient) + hemi * uAmbient;
  vec3 color = albedo * light;
  float facing = max(dot(n, v), 0.0);
  float rim = pow(1.0 - facing, 4.0) * 0.22;
  color += rim * mix(albedo, uSkyAmbient, 0.6);
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), mix(16.0, 90.0, shine)) * mix(0.04, 0.9, shine) * sun;
  color += spec * uLightColor;
  float alpha = vColor.a;
  vec3 glint = spec * uLightColor;
  if (alpha < 1.0) {
    alpha = mix(alpha, 1.0, pow(1.0 - facing, 3.0) * 0.7);
    // See-through surfaces mirror the sky above the horizon and the ground below it, more so at
    // grazing angles, with a bright band where the horizon sits in the reflection.
    vec3 r = reflect(-v, n);
    vec3 mirrored = mix(uGroundAmbient * 0.8, uSkyAmbient * 1.25, smoothstep(-0.12, 0.3, r.y));
    mirrored += uLightColor * 0.25 * exp(-abs(r.y) * 14.0);
    glint += mirrored * (0.12 + 0.5 * pow(1.0 - facing, 4.0)) * shine;
  }
  float fog = uFog.y > 0.0 ? clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  color = mix(color, uFogColor, fog);
  fragColor = vec4(color * alpha + glint * (1.0 - alpha), alpha);
}
)";

// Depth only, from the sun: the same instances as the lit pass.
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A full-screen triangle whose colour runs from the ground haze through the horizon to the zenith
// along the view ray's height, with a sun glow and two drifting layers of cloud.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uTime;
uniform sampler2D uClouds;
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                            : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
  float toSun = max(dot(dir, uSunDir), 0.0);
  color += uSunColor * (pow(toSun, 600.0) * 1.5 + pow(toSun, 12.0) * 0.18);
  if (dir.y > 0.02) {
    // Clouds on a flat layer overhead, fading out towards the horizon.
    vec2 p = dir.xz / (dir.y + 0.08);
    float a = texture(uClouds, p * 0.09 + vec2(uTime * 0.004, uTime * 0.001)).a;
    float b = texture(uClouds, p * 0.23 + vec2(-uTime * 0.006, uTime * 0.003)).a;
    float cover = clamp(a * 1.1 - b * 0.35, 0.0, 1.0) * smoothstep(0.02, 0.25, dir.y);
    vec3 cloud = mix(vec3(1.0), uHorizon * 0.85, b * 0.5) + uSunColor * pow(toSun, 6.0) * 0.25;
    color = mix(color, cloud, cover * 0.9);
  }
  fragColor = vec4(color, 1.0);
}
)";

// Camera-facing particles, one instance each: centre and size, rotation, atlas cell, colour. Each
// vertex of the unit quad is pushed out along the camera's right and up (or, for streaks, along the
// particle's velocity as seen on screen).
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;    // xyz, size
layout(location = 2) in vec4 aVelocity;  // xyz, stretch (0 billboard, >0 streak length factor)
layout(location = 3) in vec4 aColor;     // premultiplied; alpha 0 with rgb > 0 is additive
layout(location = 4) in vec2 aCellAngle;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
void main() {
  float size = aCentre.w;
  vec3 right = uCameraRight;
  vec3 up = uCameraUp;
  vec2 corner = aCorner;
  if (aVelocity.w > 0.0) {
    vec3 toEye = normalize(uCameraPos - aCentre.xyz);
    vec3 along = aVelocity.xyz;
    float speed = length(along);
    along = speed > 1e-4 ? along / speed : right;
    vec3 side = normalize(cross(along, toEye) + vec3(1e-5, 0.0, 0.0));
    right = along * max(1.0, speed * aVelocity.w / max(size, 1e-3));
    up = side;
  } else {
    float c = cos(aCellAngle.y), s = sin(aCellAngle.y);
    corner = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
  }
  vec3 world = aCentre.xyz + (right * corner.x + up * corner.y) * size * 0.5;
  float cell = aCellAngle.x;
  vec2 cellOrigin = vec2(mod(cell, 4.0), floor(cell / 4.0)) * 0.25;
  vUv = cellOrigin + (aCorner * 0.5 + 0.5) * 0.25;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
  float coverage = texture(uAtlas, vUv).a;
  fragColor = vColor * coverage;
}
)";

// The last picture of the scene that is going away, laid over the new one and dissolving.
inline constexpr const char* kFadeVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char* kFadeFragment = R"(
in vec2 vUv;
uniform sampler2D uPicture;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb * uAlpha, uAlpha); }
)";

// Screen-space quads in pixels from the bottom-left. Each vertex carries its offset from the
// rectangle's centre and the rectangle's half size and corner radius, so the fragment shader can cut
// rounded corners with a distance field (one pixel of antialiasing).
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec3 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec3 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec2 q = abs(vLocal) - vShape.xy + vShape.z;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  float alpha = vColor.a * clamp(0.5 - d, 0.0, 1.0);
  fragColor = texture(uTexture, vUv) * vec4(vColor.rgb * alpha, alpha);
}
)";

}  // namespace platform::shaders
