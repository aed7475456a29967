/*
 * Holds the GLSL source texts as plain strings, in pairs whose vertex outputs and fragment inputs
 * must match by name and type. Meshes and streamed quads go through the surface pair, which reads
 * the depth that the depth pair has drawn from the light's view. The sky pair makes its own
 * vertices, and the batch pair draws flat quads with a clip rectangle. Uniforms and attribute
 * locations are the contract with the C++ side: a renamed uniform or moved location must change
 * there too. The light arrays have the literal size 8, which has to stay equal to kMaxLights.
 */
#include "platform/render/gl/GlShaders.h"

namespace qx::platform::gl::shaders {

// The four inputs follow the shared vertex layout: three floats, three floats, two floats and four
// colour bytes make 36 bytes, as in kVertexBytes. Texture coordinates are scaled by xy, then moved
// by zw: 0.5 with scale 2 and offset 0.25 gives 1.25. The tiny vector added before normalize keeps
// a zero normal from becoming a division by zero. The push along the normal goes into the shadow
// lookup alone, so the drawn position doesn't shift.
const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec4 uMainTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUV = aUV * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    // Pushed out along the normal a little: no shadow acne on the lit faces.
    vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal + vec3(1e-6)) * 0.015, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Point and spot lights fade as (1 - x * x) squared, with x the distance over the range: 0.5625 at
// half the range, zero from the full range on. A spot of 60 degrees starts at cosine 0.866 and is
// full at 0.906, 30% of the way to 1. Shadow dims the one light whose index is uShadowLight, so -1
// means no shadow; with one tap of four lit and strength 0.8, 0.4 of that light remains. Emission
// is added after lighting, and fog comes last, leaving alpha alone. uLightCount must not exceed 8.
const char* const kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uHasTexture;
uniform vec3 uEmission;
uniform int uLit;
uniform int uLook;  // 0 none, 1 soft, 2 disc, 3 ring
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz: position, or direction towards the light; w: 0 directional, 1 point, 2 spot
uniform vec4 uLightColor[8];     // rgb: colour times intensity; w: 1 / range
uniform vec4 uLightSpot[8];      // xyz: forward; w: cosine of half the cone
uniform int uShadowLight;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPosition;
uniform float uGloss;
uniform vec4 uFog;  // rgb, density (0: none)

float ShadowAt() {
    if (vShadow.w <= 0.0) return 1.0;  // behind the light's view (above a lamp looking down)
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float lit = 0.0;
    // Four filtered taps on a rotated grid: a soft edge for the price of four lookups.
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.4) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(1.4, -0.6) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.4) * uShadowTexel, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-1.4, 0.6) * uShadowTexel, p.z));
    return mix(1.0, lit * 0.25, uShadowStrength);
}

void main() {
    vec4 albedo = uColor * vColor;
    if (uHasTexture == 1) albedo *= texture(uMainTex, vUV);
    if (uLook != 0) {
        float d = length(vUV * 2.0 - 1.0);
        float a = 0.0;
        if (uLook == 1) a = pow(clamp(1.0 - d, 0.0, 1.0), 1.5);
        else if (uLook == 2) a = 1.0 - smoothstep(0.85, 1.0, d);
        else a = smoothstep(0.7, 0.85, d) * (1.0 - smoothstep(0.9, 1.0, d));
        // No discard: it would cost every surface its early depth test, and blended sprites
        // write no depth anyway.
        albedo.a *= a;
    }
    vec3 rgb = albedo.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        vec3 shine = vec3(0.0);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        for (int i = 0; i < uLightCount; ++i) {
            vec3 l;
            float reach = 1.0;
            if (uLightPosition[i].w < 0.5) {
                l = uLightPosition[i].xyz;
            } else {
                vec3 d = uLightPosition[i].xyz - vWorld;
                float dist = length(d);
                l = d / max(dist, 1e-4);
                float x = dist * uLightColor[i].w;
                reach = clamp(1.0 - x * x, 0.0, 1.0);
                reach *= reach;
                if (uLightPosition[i].w > 1.5) {
                    float c = dot(-l, uLightSpot[i].xyz);
                    reach *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.3), c);
                }
            }
            if (i == uShadowLight) reach *= ShadowAt();
            float facing = max(dot(n, l), 0.0);
            light += uLightColor[i].rgb * facing * reach;
            if (facing > 0.0 && uGloss > 0.0) {
                vec3 h = normalize(l + toEye);
                shine += uLightColor[i].rgb * pow(max(dot(n, h), 0.0), 8.0 + uGloss * 120.0) * uGloss * reach;
            }
        }
        rgb = rgb * light + shine;
    }
    rgb += uEmission;
    if (uFog.w > 0.0) {
        float f = uFog.w * length(uCameraPosition - vWorld);
        rgb = mix(uFog.rgb, rgb, exp(-f * f));
    }
    fragColor = vec4(rgb, albedo.a);
}
)";

// The matrix takes a mesh vertex straight to the light's clip space. Its light part must be the
// same matrix that the surface shader gets as uShadowMatrix, or the stored and compared depths
// won't agree.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModelViewProjection;
void main() { gl_Position = uModelViewProjection * vec4(aPosition, 1.0); }
)";

// Empty because the depth is written without any help from the shader, and there is no colour to
// output.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that
// covers the whole view. Depth lands at 1.0, the far end, so a strict less-than test would reject
// the sky against a depth buffer cleared to 1.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vClip;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray runs from the pixel's point on the near plane to the one on the far plane, which
// suits perspective and orthographic cameras alike. Testing the sign of dir.y first keeps the base
// of pow from going negative. A height of 0.25 up gives about 44% sky, while 0.25 down gives about
// 57% ground, so the ground colour takes over sooner.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vClip;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main() {
    vec4 a = uInverseViewProjection * vec4(vClip, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uSky, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(c, 1.0);
}
)";

// Passes the position on before the matrix is applied, because the clip test in the fragment
// shader works in quad coordinates.
const char* const kBatchVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vPosition;
out vec2 vUV;
out vec4 vColor;
void main() {
    vPosition = aPosition;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

// Clipping happens per pixel, and the edges belong to the visible part: a pixel exactly at x1
// stays. A rectangle with x0 above x1 hides everything.
const char* const kBatchFragment = R"(#version 330 core
in vec2 vPosition;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform vec4 uClip;  // x0, y0, x1, y1 in quad coordinates
void main() {
    if (vPosition.x < uClip.x || vPosition.y < uClip.y || vPosition.x > uClip.z || vPosition.y > uClip.w) discard;
    vec4 c = vColor;
    if (uHasTexture == 1) c *= texture(uTexture, vUV);
    fragColor = c;
}
)";

}  // namespace qx::platform::gl::shaders
