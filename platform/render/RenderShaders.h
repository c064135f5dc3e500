#pragma once

// GLSL bodies for the renderer's programs. ShaderProgram puts the #version line in front, so each
// body must stay within what GLSL 3.30 core and GLSL ES 3.00 both accept.
namespace platform::shaders {

// Lit primitives, one instance per DrawMesh: model matrix, normal matrix and colour per instance.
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
uniform mat4 uViewProjection;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Sun (Lambert) plus a sky/ground hemisphere share, a soft rim and a small highlight, then linear fog
// towards the horizon colour. Output is premultiplied.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 l = normalize(uLightDir);
  vec3 toEye = uCameraPos - vWorldPos;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  float ndl = dot(n, l);
  vec3 hemi = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
  vec3 light = uLightColor * max(ndl, 0.0) * (1.0 - uAmbient) + hemi * uAmbient;
  vec3 color = vColor.rgb * light;
  float facing = max(dot(n, v), 0.0);
  float rim = pow(1.0 - facing, 4.0) * 0.28;
  color += rim * mix(vColor.rgb, uSkyAmbient, 0.6);
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), 40.0) * 0.12 * step(0.0, ndl);
  color += spec * uLightColor;
  float fog = uFog.y > 0.0 ? clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) : 0.0;
  color = mix(color, uFogColor, fog);
  fragColor = vec4(color * vColor.a, vColor.a);
}
)";

// A full-screen triangle whose colour runs from the ground haze through the horizon to the zenith
// along the view ray's height.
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
out vec4 fragColor;
void main() {
  vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6))
                            : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
  fragColor = vec4(color, 1.0);
}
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
