/*
 * Keeps the OpenGL copies of meshes, pictures and render targets in three maps keyed by the engine
 * object's id. Upload, Bind and Target create an entry on first use; meshes and pictures are sent
 * again when their version differs from the stored one, while a target keeps its first storage
 * until it is released. FreeReleased drains the ids reported through GpuResources and deletes
 * whatever they own. Every path that touches GL, the destructor included, needs the context to be
 * current.
 */
#include "platform/render/gl/GlResources.h"

#include <epoxy/gl.h>

#include <cstring>

#include "platform/render/GpuResources.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace qx::platform::gl {

// Listening lasts exactly as long as this object, which is the one that drains the freed ids in
// FreeReleased.
GlResources::GlResources() {
    GpuResources::SetListening(true);
    meshes_.reserve(256);
    pictures_.reserve(256);
    targets_.reserve(32);
}

// Names that were never generated are 0, which the glDelete calls ignore, so a target without a
// depth buffer needs no special case.
GlResources::~GlResources() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, p] : pictures_) glDeleteTextures(1, &p.name);
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    GpuResources::SetListening(false);
}

// The caller must bind the vertex array and then the vertex buffer first, because each pointer
// call records the current GL_ARRAY_BUFFER in the current vertex array.
void GlResources::SetVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<void*>(24));
    // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 arrives as 1.0 and 51 as 0.2.
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, reinterpret_cast<void*>(32));
}

// Returns null for a mesh without indices, so callers must check before drawing. The version
// decides whether data is sent again: a mesh edited without a version change keeps its old GL
// copy.
const GlMesh* GlResources::Upload(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(mesh.meshId());
    GlMesh& m = it->second;
    if (!fresh && m.version == mesh.version()) return m.subMeshes.empty() ? nullptr : &m;
    if (fresh) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        SetVertexLayout();
        // The index buffer binding is stored in the vertex array, so it has to be made while m.vao
        // is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    }
    m.version = mesh.version();

    const std::size_t n = mesh.vertices().size();
    // An array counts only when it has one entry per vertex; with 4 vertices and 3 normals, all
    // four get the default normal. This keeps the loop from reading past a short array. The
    // defaults are an upward normal, UV (0, 0) and opaque white.
    const bool hasNormals = mesh.normals().size() == n, hasUV = mesh.uv().size() == n, hasColors = mesh.colors().size() == n;
    scratch_.resize(n * kVertexBytes);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* v = &scratch_[i * kVertexBytes];
        const float normal[3] = {hasNormals ? mesh.normals()[i].x : 0.0f, hasNormals ? mesh.normals()[i].y : 1.0f,
                                 hasNormals ? mesh.normals()[i].z : 0.0f};
        const float uv[2] = {hasUV ? mesh.uv()[i].x : 0.0f, hasUV ? mesh.uv()[i].y : 0.0f};
        const Color32 c = hasColors ? mesh.colors()[i] : Color32(255, 255, 255, 255);
        const std::uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
        // Copies the position as 12 raw bytes, so the mesh's vertex type must begin with three
        // packed floats.
        std::memcpy(v, &mesh.vertices()[i], 12);
        std::memcpy(v + 12, normal, 12);
        std::memcpy(v + 24, uv, 8);
        std::memcpy(v + 32, rgba, 4);
    }
    indices_.clear();
    m.subMeshes.clear();
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& list = mesh.GetTriangles(s);
        // Stores the start and length counted in indices, not bytes. Lists of 6 and 3 indices give
        // {0, 6} and {6, 3}; a draw call must multiply the start by 4 to get its byte offset.
        m.subMeshes.push_back({static_cast<std::uint32_t>(indices_.size()), static_cast<std::uint32_t>(list.size())});
        indices_.insert(indices_.end(), list.begin(), list.end());
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // Replaces the storage under the same buffer name, so the attribute pointers recorded at
    // creation stay valid for every later version.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * 4), indices_.data(), GL_STATIC_DRAW);
    // Unbinding keeps a later index buffer bind from changing this mesh's vertex array.
    glBindVertexArray(0);
    // Empty submeshes alone would leave the list non-empty; clearing it makes this call and later
    // cached calls both return null.
    if (indices_.empty()) m.subMeshes.clear();
    return m.subMeshes.empty() ? nullptr : &m;
}

namespace {
// Acts on the texture currently bound to GL_TEXTURE_2D. Neither filter uses mipmaps, which matters
// because only level 0 is ever filled and a mipmap filter would leave the texture incomplete.
void Sampling(const Texture& t) {
    const GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
}  // namespace

// Leaves the texture bound on the active texture unit and returns its GL name. Null returns 0 and
// leaves the previous binding in place, so the caller has to handle that case.
unsigned GlResources::Bind(const Texture* texture) {
    if (!texture) return 0;
    if (auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        // The cast only satisfies Target's signature, which reads from the render texture and does
        // not change it.
        GlTarget& t = Target(const_cast<RenderTexture&>(*rt));
        glBindTexture(GL_TEXTURE_2D, t.color);
        Sampling(*texture);
        return t.color;
    }
    const auto* picture = static_cast<const Texture2D*>(texture);
    auto [it, fresh] = pictures_.try_emplace(texture->textureId());
    Picture& p = it->second;
    if (fresh) glGenTextures(1, &p.name);
    glBindTexture(GL_TEXTURE_2D, p.name);
    if (fresh || p.version != picture->version()) {
        p.version = picture->version();
        // Rows are tightly packed. An RGB24 row 3 pixels wide takes 9 bytes, but GL's default
        // alignment of 4 would step 12 bytes and skew the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const void* data = picture->data().data();
        switch (picture->format()) {
            case TextureFormat::RGB24:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, picture->width(), picture->height(), 0, GL_RGB, GL_UNSIGNED_BYTE, data);
                break;
            case TextureFormat::RGBA32:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
                break;
            case TextureFormat::RGB565:
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, picture->width(), picture->height(), 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, data);
                break;
        }
    }
    // Applied on every bind, so a changed filter or wrap mode takes effect without a new version.
    Sampling(*texture);
    return p.name;
}

// Size, format and depth are read only at creation; to pick up changes, the entry must be released
// first.
GlTarget& GlResources::Target(RenderTexture& target) {
    auto [it, fresh] = targets_.try_emplace(target.textureId());
    GlTarget& t = it->second;
    if (!fresh) return t;
    // Made on first use, which may be in the middle of drawing into another target.
    GLint drawing = 0, texture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    t.width = target.width();
    t.height = target.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    if (target.format() == RenderTextureFormat::RGB565) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB565, t.width, t.height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    Sampling(target);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (target.depth() > 0) {
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // A request of 16 bits or fewer gets 16, and anything above gets 24. With 0 there is no
        // depth attachment at all.
        glRenderbufferStorage(GL_RENDERBUFFER, target.depth() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    // A new target starts black, not with whatever the memory held.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Puts back the caller's framebuffer and texture, so its drawing continues where it was.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    return t;
}

// An unknown id is ignored. After a release, the next Target call for the same id builds new
// storage with undrawn, black contents.
void GlResources::ReleaseTarget(std::uint64_t id) {
    auto it = targets_.find(id);
    if (it == targets_.end()) return;
    glDeleteFramebuffers(1, &it->second.fbo);
    glDeleteTextures(1, &it->second.color);
    glDeleteRenderbuffers(1, &it->second.depth);
    targets_.erase(it);
}

// The id does not tell its kind, so all three maps are tried. This relies on meshes and textures
// never sharing an id; otherwise freeing one would delete the other's GL objects.
void GlResources::Delete(std::uint64_t id) {
    if (auto m = meshes_.find(id); m != meshes_.end()) {
        glDeleteVertexArrays(1, &m->second.vao);
        glDeleteBuffers(1, &m->second.vbo);
        glDeleteBuffers(1, &m->second.ibo);
        meshes_.erase(m);
    }
    if (auto p = pictures_.find(id); p != pictures_.end()) {
        glDeleteTextures(1, &p->second.name);
        pictures_.erase(p);
    }
    ReleaseTarget(id);
}

void GlResources::FreeReleased() {
    GpuResources::TakeFreed(freed_);
    for (std::uint64_t id : freed_) Delete(id);
    // Empties the list so no id is handled twice, while the vector keeps its memory for the next
    // call.
    freed_.clear();
}

}  // namespace qx::platform::gl
