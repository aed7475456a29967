// Lines and particles: geometry built every frame facing the camera, streamed in quads.
#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/gl/GlRendererImpl.h"
#include "platform/scene/Transform.h"

namespace qx::platform::gl {

namespace {

// Fills the shared mesh layout; the normal is fixed at (0, 1, 0), whichever way the quad faces.
void Push(std::vector<StreamVertex>& out, Vector3 p, Vector2 uv, const Color32& c) {
    out.push_back({p.x, p.y, p.z, 0, 1, 0, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Corners bottom-left, top-left, top-right, bottom-right.
void PushQuad(std::vector<StreamVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Color32& color) {
    Push(out, a, {0, 0}, color);
    Push(out, b, {0, 1}, color);
    Push(out, c, {1, 1}, color);
    Push(out, d, {1, 0}, color);
}

// A unit vector across the strip, at right angles to both its direction and the view. Seen end on,
// the cross product vanishes, and a fixed axis avoids dividing by zero.
Vector3 Side(Vector3 along, Vector3 toEye) {
    Vector3 s = glm::cross(along, toEye);
    const float len = glm::length(s);
    return len > 1e-6f ? s / len : Vector3(1, 0, 0);
}

}  // namespace

// Draws the collected quads and empties the stream. The vertices are already in world space, hence
// the identity matrices. The surface program must be in use; its model matrix is overwritten and
// culling stays off afterwards.
void GlRenderer::Impl::FlushStream() {
    if (stream.empty()) return;
    const Matrix4 identity(1.0f);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(identity));
    const glm::mat3 normal(1.0f);
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    glDisable(GL_CULL_FACE);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    // This call cannot grow the buffer, so the callers flush before a quad would take the stream
    // past kStreamQuads * 4 vertices.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(stream.size() * sizeof(StreamVertex)), stream.data());
    // Four vertices use six indices from the buffer tied to streamVao: 8 vertices give 12 indices
    // and 4 triangles.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(stream.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCalls;
    triangles += static_cast<int>(stream.size() / 2);
    stream.clear();
}

void GlRenderer::Impl::DrawLine(const LineRenderer& line, const Camera&) {
    const int n = line.positionCount();
    if (n < 2) return;
    // A loop has one more segment, which the modulo below joins back to the start: with 4 points,
    // segment 3 runs from point 3 to point 0.
    const int segments = line.loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        if (stream.size() + 4 > kStreamQuads * 4) FlushStream();
        const Vector3 a = line.WorldPosition(i), b = line.WorldPosition((i + 1) % n);
        // Width and colour advance by segment count, not by length: of 4 segments, the second
        // covers 0.25 to 0.5 however long it is.
        const float ta = static_cast<float>(i) / static_cast<float>(segments);
        const float tb = static_cast<float>(i + 1) / static_cast<float>(segments);
        const float wa = Mathf::LerpUnclamped(line.startWidth, line.endWidth, ta) * 0.5f;
        const float wb = Mathf::LerpUnclamped(line.startWidth, line.endWidth, tb) * 0.5f;
        const Vector3 along = b - a;
        // Normalizing coinciding points would divide by zero. The skipped segment still uses up
        // its share of the taper.
        if (glm::length(along) < 1e-6f) continue;
        const Vector3 side = Side(glm::normalize(along), cameraPosition - (a + b) * 0.5f);
        const Color32 ca(Color::Lerp(line.startColor, line.endColor, ta)), cb(Color::Lerp(line.startColor, line.endColor, tb));
        Push(stream, a - side * wa, {ta, 0}, ca);
        Push(stream, a + side * wa, {ta, 1}, ca);
        Push(stream, b + side * wb, {tb, 1}, cb);
        Push(stream, b - side * wb, {tb, 0}, cb);
    }
    glUniform1i(u.look, 0);
    FlushStream();
}

void GlRenderer::Impl::DrawParticles(const ParticleSystem& ps, const Camera&) {
    if (ps.particleCount() == 0) return;
    const bool textured = boundMaterial && boundMaterial->GetTexturePointer(ShaderProperty::MainTex()) != nullptr;
    // The shader keeps 0 for no procedural shape, so the enum value is shifted by one. A texture
    // supplies its own shape and turns this off.
    glUniform1i(u.look, textured ? 0 : static_cast<int>(ps.look.look) + 1);
    const bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // Local velocities need the system's rotation before they can be compared with the world-space
    // view direction.
    const Quaternion turn = local ? ps.transform().rotation() : IdentityRotation();
    for (const ParticleSystem::Particle& p : ps.particles()) {
        if (stream.size() + 4 > kStreamQuads * 4) FlushStream();
        const Vector3 at = ps.WorldPosition(p);
        const float h = p.size * 0.5f;
        const Color32 c(p.color);
        if (ps.look.renderMode == ParticleRenderMode::Stretch) {
            const Vector3 velocity = turn * p.velocity;
            const float speed = glm::length(velocity);
            if (speed > 1e-4f) {
                const Vector3 along = velocity / speed;
                // The tail trails by speed times lengthScale times the half size, but at least the
                // half size: 5 * 2 * 0.1 gives 1.0. The head reaches just h ahead. Particles too
                // slow to have a direction fall through to the camera-facing quad.
                const float len = std::max(h, speed * ps.look.lengthScale * h);
                const Vector3 side = Side(along, cameraPosition - at) * h;
                PushQuad(stream, at - along * len - side, at - along * len + side, at + along * h + side, at + along * h - side, c);
                continue;
            }
        }
        const Vector3 r = cameraRight * h, up = cameraUp * h;
        PushQuad(stream, at - r - up, at - r + up, at + r + up, at + r - up, c);
    }
    // The last quads must be drawn before the look is reset, and the reset keeps the sprite shape
    // off whatever uses the program next.
    FlushStream();
    glUniform1i(u.look, 0);
}

}  // namespace qx::platform::gl
