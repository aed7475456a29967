/*
 * Gathers coloured, textured quads on the CPU and sends them to OpenGL in as few draw calls as
 * their state allows. Begin resets the state, DrawQuad appends four vertices, and End sends the
 * rest and reports the number of draws. A batch shares one texture, clip and matrix, so whatever
 * changes one of these calls Flush first, while the gathered quads still match the old state. Init
 * has to succeed before the first Begin.
 */
#include "platform/render/gl/GlBatch2D.h"

#include <epoxy/gl.h>

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlShaders.h"

namespace qx::platform::gl {

namespace {
constexpr std::size_t kMaxQuads = 16384;
}

GlBatch2D::GlBatch2D(GlResources& resources) : resources_(resources) {
    vertices_.reserve(kMaxQuads * 4);
    clips_.reserve(32);
}

GlBatch2D::~GlBatch2D() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

bool GlBatch2D::Init(std::string& error) {
    if (!program_.Build("batch", shaders::kBatchVertex, shaders::kBatchFragment, error)) return false;
    uMatrix_ = program_.Uniform("uMatrix");
    uTexture_ = program_.Uniform("uTexture");
    uHasTexture_ = program_.Uniform("uHasTexture");
    uClip_ = program_.Uniform("uClip");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    // A Vertex is 20 bytes: position at 0, texture coordinates at 8, colour at 16. These offsets
    // must follow any change to the struct.
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
    std::vector<std::uint32_t> indices(kMaxQuads * 6);
    // The corner pattern is the same for every quad, so the indices are built once: quad 1 uses 4,
    // 5, 6 and 4, 6, 7. Corners must therefore be given in order around the quad.
    for (std::uint32_t q = 0; q < kMaxQuads; ++q) {
        const std::uint32_t v = q * 4;
        const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, &indices[q * 6]);
    }
    // The vertex array records this binding, so it has to be bound here; Flush then only binds the
    // array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    return true;
}

void GlBatch2D::Begin(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    vertices_.clear();
    clips_.clear();
    texture_ = nullptr;
    draws_ = 0;
    active_ = true;
    // Comes after vertices_.clear(), so the Flush inside finds nothing to draw, and after the
    // size, which the matrix is made from.
    ResetMatrix();
}

int GlBatch2D::End() {
    Flush();
    active_ = false;
    return draws_;
}

Vector4 GlBatch2D::CurrentClip() const { return clips_.empty() ? Vector4(-1e30f, -1e30f, 1e30f, 1e30f) : clips_.back(); }

void GlBatch2D::DrawQuad(const Vector2 corners[4], const Vector2 uv[4], const Color& color, const Texture* texture) {
    if (!active_) return;
    // Also flushes when full: the buffer and the indices hold kMaxQuads quads, and Flush uploads
    // without checking again.
    if (texture != texture_ || vertices_.size() + 4 > kMaxQuads * 4) {
        Flush();
        texture_ = texture;
    }
    const Color32 c(color);
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i].x, corners[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

void GlBatch2D::PushClipRect(Vector4 rect) {
    Flush();
    Vector4 r(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w);
    if (!clips_.empty()) {
        const Vector4& o = clips_.back();
        // A nested clip can only shrink the outer one. Rect (10, 10, 100, 50) becomes corners (10,
        // 10, 110, 60), and inside (0, 0, 50, 50) it ends as (10, 10, 50, 50).
        r = {std::max(r.x, o.x), std::max(r.y, o.y), std::min(r.z, o.z), std::min(r.w, o.w)};
    }
    clips_.push_back(r);
}

void GlBatch2D::PopClipRect() {
    Flush();
    if (!clips_.empty()) clips_.pop_back();
}

void GlBatch2D::SetMatrix(const Matrix4& toClip, bool depthTest) {
    Flush();
    matrix_ = toClip;
    depthTest_ = depthTest;
}

void GlBatch2D::ResetMatrix() {
    Flush();
    // Quad units are pixels of the target, with (0, 0) at the bottom left and y up.
    matrix_ = glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
    depthTest_ = false;
}

void GlBatch2D::Flush() {
    // Makes back-to-back state changes free: with no quads in between, no draw is issued.
    if (vertices_.empty()) return;
    program_.Use();
    glUniformMatrix4fv(uMatrix_, 1, GL_FALSE, glm::value_ptr(matrix_));
    const Vector4 clip = CurrentClip();
    glUniform4f(uClip_, clip.x, clip.y, clip.z, clip.w);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(uTexture_, 0);
    const unsigned name = resources_.Bind(texture_);
    glUniform1i(uHasTexture_, name != 0 ? 1 : 0);
    if (depthTest_) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    vertices_.clear();
    ++draws_;
}

}  // namespace qx::platform::gl
