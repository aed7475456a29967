/*
 * Draws the scene with OpenGL into an offscreen picture of the size Screen reports, which Present
 * copies to the window. RenderFrame takes the cameras in sorted order through DrawCamera and then
 * runs the overlay passes; RenderCamera draws a single camera on request. DrawCamera chooses
 * lights, fills the shadow map, clears, collects and sorts the renderers, draws opaque before
 * blended, and ends with the interface passes. These steps hand their results on through fields of
 * Impl, so their order matters. The OpenGL context must be current throughout.
 */
#include "platform/render/gl/GlRendererImpl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/FrameStats.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace qx::platform::gl {

namespace {

// Stands in for particle systems without a material of their own. It is made on first use and
// shared by them; LineMaterial does the same for lines.
const std::shared_ptr<Material>& ParticleMaterial() {
    static const std::shared_ptr<Material> m = Material::Create("Particles");
    return m;
}
const std::shared_ptr<Material>& LineMaterial() {
    static const std::shared_ptr<Material> m = Material::Create("Lines");
    return m;
}

int GlossId() {
    static const int id = Shader::PropertyToID("_Glossiness");
    return id;
}

// The queue decides, not the shader model: from kTransparentQueue up, an item is blended, sorted
// far to near and writes no depth.
bool IsBlended(const Material& m) { return m.renderQueue() >= Shader::kTransparentQueue; }

}  // namespace

// --- set-up ---------------------------------------------------------------------------------

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    // Steps down only if this renderer is still the current one, so a back end installed since
    // then stays in place.
    if (&RenderBackend::Current() == this) RenderBackend::SetCurrent(nullptr);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    // The version comes as major * 10 + minor: 33 is 3.3, and a 3.2 context gives 32, which the
    // message splits back into 3 and 2.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or newer is needed; this context has " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->impl_->Init(error)) return nullptr;
    return renderer;
}

bool GlRenderer::Impl::Init(std::string& error) {
    if (!surface.Build("surface", shaders::kSurfaceVertex, shaders::kSurfaceFragment, error)) return false;
    if (!depth.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, error)) return false;
    if (!sky.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!batch.Init(error)) return false;

    const GlProgram& s = surface;
    // The values are matched by position, so this list must keep the order in which the members of
    // u are declared. All are plain locations, and a swapped pair would still compile.
    u = {s.Uniform("uModel"), s.Uniform("uNormalMatrix"), s.Uniform("uViewProjection"), s.Uniform("uShadowMatrix"),
         s.Uniform("uMainTexST"), s.Uniform("uColor"), s.Uniform("uMainTex"), s.Uniform("uHasTexture"),
         s.Uniform("uEmission"), s.Uniform("uLit"), s.Uniform("uLook"), s.Uniform("uGloss"),
         s.Uniform("uAmbientSky"), s.Uniform("uAmbientEquator"), s.Uniform("uAmbientGround"),
         s.Uniform("uLightCount"), s.Uniform("uLightPosition"), s.Uniform("uLightColor"), s.Uniform("uLightSpot"),
         s.Uniform("uShadowLight"), s.Uniform("uShadowMap"), s.Uniform("uShadowStrength"), s.Uniform("uShadowTexel"),
         s.Uniform("uCameraPosition"), s.Uniform("uFog")};
    uDepthMvp = depth.Uniform("uModelViewProjection");
    uSkyInverse = sky.Uniform("uInverseViewProjection");
    uSkySky = sky.Uniform("uSky");
    uSkyHorizon = sky.Uniform("uHorizon");
    uSkyGround = sky.Uniform("uGround");
    // glUniform calls write to the program in use, so surface is selected first. The texture units
    // stay with the program and are set just once: 0 for the material's picture, 1 for the shadow
    // map.
    surface.Use();
    glUniform1i(u.mainTex, 0);
    glUniform1i(u.shadowMap, 1);
    // Holds no attributes. The sky is drawn without vertex data, but a core profile still demands
    // a bound vertex array.
    glGenVertexArrays(1, &skyVao);

    // The shadow map: depth only, compared in the lookup (filtered: a soft edge).
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise
    // OpenGL 3.3 counts the framebuffer as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Lines and particles: quads streamed every frame.
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glGenBuffers(1, &streamIbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kStreamQuads * 4 * sizeof(StreamVertex)), nullptr, GL_STREAM_DRAW);
    // Attribute layouts are recorded in the bound vertex array and refer to the bound array
    // buffer, so both bindings above have to come first.
    GlResources::SetVertexLayout();
    std::vector<std::uint32_t> indices(kStreamQuads * 6);
    for (std::uint32_t q = 0; q < kStreamQuads; ++q) {
        const std::uint32_t v = q * 4;
        const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, &indices[q * 6]);
    }
    // Bound while streamVao is still bound, because the vertex array remembers its index buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    // Room is taken up front so that ordinary frames do not have to grow these lists.
    stream.reserve(kStreamQuads * 4);
    opaque.reserve(4096);
    blended.reserve(1024);
    lightScratch.reserve(64);
    // Triangles run clockwise seen from the front in the game's left-handed world; the left-handed
    // projection keeps that on the screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    EnsureScreen();
    return true;
}

// Deletes OpenGL objects, so the context has to outlive the renderer.
GlRenderer::Impl::~Impl() {
    glDeleteVertexArrays(1, &skyVao);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
    glDeleteVertexArrays(1, &streamVao);
    glDeleteBuffers(1, &streamVbo);
    glDeleteBuffers(1, &streamIbo);
    glDeleteFramebuffers(1, &screen.fbo);
    glDeleteTextures(1, &screen.color);
    glDeleteRenderbuffers(1, &screen.depth);
}

// Makes the offscreen picture on the first call and gives it new storage when the render size
// changes. A 1920 × 1080 window at scale 0.5 gets 960 × 540. The object names are kept, so the
// framebuffer stays the same one across sizes.
void GlRenderer::Impl::EnsureScreen() {
    const int w = Screen::width(), h = Screen::height();
    if (screen.fbo && screen.width == w && screen.height == h) return;
    if (!screen.fbo) {
        glGenFramebuffers(1, &screen.fbo);
        glGenTextures(1, &screen.color);
        glGenRenderbuffers(1, &screen.depth);
    }
    screen.width = w;
    screen.height = h;
    glBindTexture(GL_TEXTURE_2D, screen.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, screen.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screen.depth);
    // New storage has undefined contents, so it starts out black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// --- the frame --------------------------------------------------------------------------------

void GlRenderer::RenderFrame(RenderWorld& world) {
    Impl& m = *impl_;
    m.resources.FreeReleased();
    m.EnsureScreen();
    ++m.frame;
    // The counters start over with each frame, so draws made by RenderCamera between frames are
    // not in the recorded figures.
    m.drawCalls = 0;
    m.triangles = 0;
    // Nothing drawn by any camera shows black, not the last frame.
    glBindFramebuffer(GL_FRAMEBUFFER, m.screen.fbo);
    glViewport(0, 0, m.screen.width, m.screen.height);
    glClearColor(0, 0, 0, 1);
    // glClear obeys the depth mask, and Batch2D leaves it off after drawing; without this line the
    // old depths could survive into the new frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Collect marks renderers as visible for the cameras drawn below, so their drawing has to lie
    // between BeginVisibility and EndVisibility.
    world.BeginVisibility();
    for (Camera* camera : world.SortedCameras()) m.DrawCamera(world, *camera, true);
    world.SetCurrentCamera(nullptr);

    // The last camera may have drawn into a texture, so the screen picture is bound again before
    // the overlays.
    glBindFramebuffer(GL_FRAMEBUFFER, m.screen.fbo);
    glViewport(0, 0, m.screen.width, m.screen.height);
    m.RunPasses(world, nullptr, m.screen.width, m.screen.height);
    FrameStats::RecordDraws(m.drawCalls, m.triangles);
    world.EndVisibility();
}

// Draws one camera outside the normal frame. It passes false for visibility, so such a view does
// not mark renderers as seen, and it puts the previous current camera back for the caller.
void GlRenderer::RenderCamera(RenderWorld& world, Camera& camera) {
    impl_->resources.FreeReleased();
    ++impl_->frame;  // the scene may have changed since the last frame
    impl_->EnsureScreen();
    Camera* was = world.currentCamera();
    impl_->DrawCamera(world, camera, false);
    world.SetCurrentCamera(was);
}

void GlRenderer::Impl::DrawCamera(RenderWorld& world, Camera& camera, bool gatherVisibility) {
    int tw = screen.width, th = screen.height;
    GLuint fbo = screen.fbo;
    if (camera.targetTexture) {
        GlTarget& t = resources.Target(*camera.targetTexture);
        tw = t.width;
        th = t.height;
        fbo = t.fbo;
    }
    // The camera's rect is a fraction of the target. Start and size are rounded separately, so the
    // size is also limited to what is left: the right half of 1281 pixels starts at 641, its width
    // rounds to 641 too, and the limit makes it 640.
    const int vx = std::clamp(static_cast<int>(std::lround(camera.rect.x * static_cast<float>(tw))), 0, tw);
    const int vy = std::clamp(static_cast<int>(std::lround(camera.rect.y * static_cast<float>(th))), 0, th);
    const int vw = std::clamp(static_cast<int>(std::lround(camera.rect.z * static_cast<float>(tw))), 0, tw - vx);
    const int vh = std::clamp(static_cast<int>(std::lround(camera.rect.w * static_cast<float>(th))), 0, th - vy);
    // An empty view leaves here before any state changes: no clear, no passes, and the target
    // texture is not marked as rendered.
    if (vw <= 0 || vh <= 0) return;

    world.SetCurrentCamera(&camera);
    // BindMaterial compares against this to keep a texture from being read while it is drawn into.
    drawingInto = camera.targetTexture.get();
    const Matrix4 viewProjection = camera.viewProjectionMatrix();
    const Transform& ct = camera.transform();
    // Filled in before the steps below, since ChooseLights ranks lights by this position and
    // Collect measures distance along the forward vector.
    cameraPosition = ct.position();
    cameraForward = ct.forward();
    cameraRight = ct.right();
    cameraUp = ct.up();

    ChooseLights(world, camera);
    RenderShadowMap(world, camera);

    // Bound only now because the shadow map is drawn into a framebuffer of its own.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor. Without it, a camera covering half the
    // target would wipe the other half as well.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox:
            // Colour needs no clear here, as the sky is painted over it.
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(world, viewProjection);
            break;
        // Keeps the colours already there, so this camera's picture lies on top of an earlier
        // camera's, whatever the old depths were.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    Collect(world, camera, viewProjection, gatherVisibility);
    // The shadow and sky steps use other programs, and the uniforms set next go to whichever
    // program is in use.
    surface.Use();
    SetCameraUniforms(world, viewProjection);
    // Forces the first item to bind its material again. The target may differ from the last
    // camera's, and with it the answer to whether a texture can be shown.
    boundMaterial = nullptr;
    // Opaque items go first so that blended ones mix with finished colours and are hidden by the
    // depths already written.
    DrawItems(opaque, camera, false);
    DrawItems(blended, camera, true);

    // Interface passes draw over the whole target in its own pixels.
    glViewport(0, 0, tw, th);
    RunPasses(world, &camera, tw, th);
    if (camera.targetTexture) camera.targetTexture->MarkRendered();
    drawingInto = nullptr;
}

// Runs the registered passes through one batch: AfterCamera when a camera is given, Overlay when
// it is null. The caller must have bound the target and set its full viewport.
void GlRenderer::Impl::RunPasses(RenderWorld& world, Camera* camera, int width, int height) {
    if (world.passes().empty()) return;
    batch.Begin(width, height);
    // Goes by index and asks for the size at each step, so a pass that adds another while running
    // does not leave a dangling iterator.
    for (std::size_t i = 0; i < world.passes().size(); ++i) {
        RenderPass* pass = world.passes()[i];
        if (camera) pass->AfterCamera(*camera, batch);
        else pass->Overlay(batch);
    }
    drawCalls += batch.End();
}

void GlRenderer::Impl::DrawSky(RenderWorld& world, const Matrix4& viewProjection) {
    const RenderSettings& s = world.settings;
    sky.Use();
    // The inverse leads from screen positions back into the world, which gives the sky a view
    // direction for each pixel.
    const Matrix4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(uSkyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
    // Uses the ambient light colours, so sky and lighting change together; ambientIntensity is not
    // applied here.
    const Color top = s.ambientSkyColor * 1.15f, mid = s.ambientEquatorColor, low = s.ambientGroundColor;
    glUniform3f(uSkySky, top.r, top.g, top.b);
    glUniform3f(uSkyHorizon, mid.r, mid.g, mid.b);
    glUniform3f(uSkyGround, low.r, low.g, low.b);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao);
    // Three vertices without any buffer; the shader has to make their positions itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Restored because the opaque items that follow must write depth.
    glDepthMask(GL_TRUE);
    ++drawCalls;
}

// Fills lights with at most kMaxLights entries for this camera. Dark lights and those whose mask
// shares no layer with the camera are left out. It reads cameraPosition, which must be set
// beforehand.
void GlRenderer::Impl::ChooseLights(RenderWorld& world, const Camera& camera) {
    lightScratch.clear();
    for (const Light* l : world.lights()) {
        if (l->intensity > 0 && (l->cullingMask & camera.cullingMask) != 0) lightScratch.push_back(l);
    }
    // Directional lights first, then the lights whose reach comes nearest the camera.
    const Vector3 eye = cameraPosition;
    auto rank = [eye](const Light* l) {
        if (l->type == LightType::Directional) return -1e30f;
        // Distance to the edge of the light's reach, negative when the camera is inside it. A
        // light 30 away with range 25 ranks 5 and comes before one 10 away with range 2, which
        // ranks 8.
        return glm::length(l->transform().position() - eye) - l->range;
    };
    // Insertion sort: stable and in place (std::stable_sort would allocate every frame).
    for (std::size_t i = 1; i < lightScratch.size(); ++i) {
        const Light* l = lightScratch[i];
        const float key = rank(l);
        std::size_t j = i;
        // The strict comparison leaves equal ranks in their original order, so directional lights
        // keep the order the world lists them in.
        for (; j > 0 && rank(lightScratch[j - 1]) > key; --j) lightScratch[j] = lightScratch[j - 1];
        lightScratch[j] = l;
    }
    lightCount = static_cast<int>(std::min<std::size_t>(lightScratch.size(), shaders::kMaxLights));
    for (int i = 0; i < lightCount; ++i) lights[static_cast<std::size_t>(i)] = lightScratch[static_cast<std::size_t>(i)];
}

// Uploads what stays the same for the whole view: matrices, ambient light, fog, lights and shadow
// settings. The surface program must be in use, and ChooseLights and RenderShadowMap must have run
// for this camera.
void GlRenderer::Impl::SetCameraUniforms(RenderWorld& world, const Matrix4& viewProjection) {
    const RenderSettings& s = world.settings;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(u.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    const float k = s.ambientIntensity;
    const Color sky = s.ambientSkyColor * k;
    // Flat ambient light sends the sky colour three times, so the direction of a surface makes no
    // difference.
    const Color equator = s.ambientMode == AmbientMode::Flat ? sky : s.ambientEquatorColor * k;
    const Color ground = s.ambientMode == AmbientMode::Flat ? sky : s.ambientGroundColor * k;
    glUniform3f(u.ambientSky, sky.r, sky.g, sky.b);
    glUniform3f(u.ambientEquator, equator.r, equator.g, equator.b);
    glUniform3f(u.ambientGround, ground.r, ground.g, ground.b);
    // Fog that is switched off is sent as density 0, packed beside the colour.
    glUniform4f(u.fog, s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fog ? s.fogDensity : 0.0f);

    float position[shaders::kMaxLights * 4] = {};
    float color[shaders::kMaxLights * 4] = {};
    float spot[shaders::kMaxLights * 4] = {};
    for (int i = 0; i < lightCount; ++i) {
        const Light& l = *lights[static_cast<std::size_t>(i)];
        const Transform& t = l.transform();
        const Vector3 forward = t.forward();
        float* p = &position[i * 4];
        float* c = &color[i * 4];
        float* s4 = &spot[i * 4];
        if (l.type == LightType::Directional) {
            // The fourth number tells the kinds apart: 0 for directional, 1 for point, 2 for what
            // remains. With 0, the first three hold the direction towards the light instead of a
            // place.
            p[0] = -forward.x, p[1] = -forward.y, p[2] = -forward.z, p[3] = 0;
        } else {
            const Vector3 at = t.position();
            p[0] = at.x, p[1] = at.y, p[2] = at.z, p[3] = l.type == LightType::Point ? 1.0f : 2.0f;
        }
        c[0] = l.color.r * l.intensity, c[1] = l.color.g * l.intensity, c[2] = l.color.b * l.intensity;
        // Sent as one over the range; the lower limit of 0.001 avoids a division by zero.
        c[3] = 1.0f / std::max(l.range, 1e-3f);
        s4[0] = forward.x, s4[1] = forward.y, s4[2] = forward.z;
        // Half the cone angle as a cosine, so the shader can compare it with a dot product: 60
        // degrees gives cos 30, about 0.87. The limit of 179 keeps the cosine above zero.
        s4[3] = std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f));
    }
    glUniform1i(u.lightCount, lightCount);
    glUniform4fv(u.lightPosition, shaders::kMaxLights, position);
    glUniform4fv(u.lightColor, shaders::kMaxLights, color);
    glUniform4fv(u.lightSpot, shaders::kMaxLights, spot);

    glUniform1i(u.shadowLight, shadowLight);
    glUniform1f(u.shadowStrength, shadowStrength);
    glUniform2f(u.shadowTexel, 1.0f / kShadowSize, 1.0f / kShadowSize);
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    // Back to unit 0, so that later texture binds do not replace the shadow map on unit 1.
    glActiveTexture(GL_TEXTURE0);
}

// Sorts what this camera sees into the opaque and blended lists. A mesh adds one item per material
// slot, while a line or particle system adds a single item without a mesh. The lists hold raw
// pointers and are meant for the drawing that follows directly.
void GlRenderer::Impl::Collect(RenderWorld& world, const Camera& camera, const Matrix4& viewProjection, bool gatherVisibility) {
    opaque.clear();
    blended.clear();
    const Shader* replacement = camera.replacementShader();
    for (Renderer* r : world.renderers()) {
        const int layer = r->gameObject().layer();
        if (!camera.cullingMask.Contains(layer)) continue;
        const Bounds bounds = r->bounds();
        if (!RenderWorld::InFrustum(viewProjection, bounds)) continue;
        // Comes before the next check, so a renderer that only casts shadows still counts as
        // visible although it is not drawn.
        if (gatherVisibility) world.MarkVisible(*r);
        if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        // Depth along the view direction, not the straight-line distance: an object 10 ahead and
        // 10 to the side counts as 10.
        const float distance = glm::dot(bounds.center - cameraPosition, cameraForward);
        const auto& materials = r->sharedMaterials();
        switch (r->kind()) {
            case RendererKind::Mesh: {
                const Mesh* mesh = static_cast<MeshRenderer*>(r)->mesh();
                if (!mesh || mesh->vertices().empty()) continue;
                // A mesh without materials still gets one slot and is drawn with the default
                // material, as is a slot whose material is null.
                const std::size_t slots = std::max<std::size_t>(materials.size(), 1);
                for (std::size_t i = 0; i < slots; ++i) {
                    const Material* m = i < materials.size() && materials[i] ? materials[i].get() : Material::Default().get();
                    // A replacement shader also decides the queue, so it can move a mesh from one
                    // list to the other. Lines and particles keep their own material's queue.
                    const int queue = replacement ? replacement->renderQueue() : m->renderQueue();
                    // Slots beyond the last submesh draw that submesh again: three materials on
                    // two submeshes use 0, 1 and 1, which layers the third material over the
                    // second.
                    DrawItem item{r, mesh, m, std::min(static_cast<int>(i), mesh->subMeshCount() - 1), queue, distance};
                    (queue >= Shader::kTransparentQueue ? blended : opaque).push_back(item);
                }
                break;
            }
            case RendererKind::Line:
            case RendererKind::Particles: {
                const Material* m = !materials.empty() && materials[0] ? materials[0].get()
                                    : r->kind() == RendererKind::Line ? LineMaterial().get()
                                                                      : ParticleMaterial().get();
                DrawItem item{r, nullptr, m, 0, m->renderQueue(), distance};
                (IsBlended(*m) ? blended : opaque).push_back(item);
                break;
            }
        }
    }
    // Near to far: a software rasteriser spends its time on pixels, and the depth test rejects
    // hidden ones before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance < b.distance;
        // At equal depth, items with the same material end up side by side and BindMaterial can
        // skip the repeat. The address serves only to group them.
        return a.material < b.material;
    });
    std::sort(blended.begin(), blended.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Within a queue, sortingOrder outranks distance: order 1 is drawn after order 0 even when
        // it lies farther away. Ties go far to near, so nearer items blend over those behind.
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
}

// Sends a material's values to the surface program unless the same material with the same lighting
// choice is already there. Code that changes one of these uniforms directly has to set
// boundMaterial to null, or the next item would inherit the change.
void GlRenderer::Impl::BindMaterial(const Material& material, bool forceUnlit) {
    if (&material == boundMaterial && forceUnlit == boundUnlit) return;
    boundMaterial = &material;
    boundUnlit = forceUnlit;
    const Color c = material.color();
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    // Tiling 1 and offset 0 apply when the material sets nothing else.
    Vector4 st(1, 1, 0, 0);
    material.TryGetVector(ShaderProperty::MainTexST(), st);
    glUniform4f(u.mainTexST, st.x, st.y, st.z, st.w);
    glActiveTexture(GL_TEXTURE0);
    // A screen that shows the very camera drawing it would read what is being written.
    const Texture* texture = material.GetTexturePointer(ShaderProperty::MainTex());
    if (drawingInto && texture == drawingInto) texture = nullptr;
    const unsigned name = resources.Bind(texture);
    glUniform1i(u.hasTexture, name != 0 ? 1 : 0);
    Color e(0, 0, 0, 0);
    // The emission colour counts only while its keyword is on; otherwise black is sent and adds no
    // light.
    if (material.IsKeywordEnabled(ShaderProperty::Emission())) e = material.GetColor(ShaderProperty::EmissionColor());
    glUniform3f(u.emission, e.r, e.g, e.b);
    const ShaderModel model = material.shader().model();
    const bool lit = !forceUnlit && (model == ShaderModel::Lit || model == ShaderModel::LitTransparent);
    glUniform1i(u.lit, lit ? 1 : 0);
    glUniform1f(u.gloss, material.GetFloat(GlossId()));
    glUniform1i(u.look, 0);
}

// Draws one sorted list. It expects the surface program in use with the camera's uniforms set, and
// leaves blending off and depth writes on.
void GlRenderer::Impl::DrawItems(const std::vector<DrawItem>& items, const Camera& camera, bool blendedPhase) {
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so a submesh drawn again for an extra material slot shows over its first
    // drawing.
    glDepthFunc(GL_LEQUAL);
    // Blended items are tested against depth but do not write it; otherwise a glass pane would
    // hide blended items drawn after it.
    glDepthMask(blendedPhase ? GL_FALSE : GL_TRUE);
    if (blendedPhase) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    const Shader* replacement = camera.replacementShader();
    for (const DrawItem& item : items) {
        const ShaderModel model = replacement ? replacement->model() : item.material->shader().model();
        if (blendedPhase) {
            // Adds the source times its alpha to what is there: 0.8 at alpha 0.5 over 0.3 gives
            // 0.7. The target's own alpha is left as it was.
            if (model == ShaderModel::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // A replacement changes how items are drawn, while colours and textures still come from
        // their own materials. Any model but the two lit ones turns lighting off.
        const bool unlit = replacement && replacement->model() != ShaderModel::Lit && replacement->model() != ShaderModel::LitTransparent;
        switch (item.renderer->kind()) {
            case RendererKind::Mesh:
                BindMaterial(*item.material, unlit);
                // Set for each mesh outside BindMaterial, because two renderers can share a
                // material and differ in receiving shadows. The value -1 stands for no shadow
                // light.
                glUniform1i(u.shadowLight, item.renderer->receiveShadows ? shadowLight : -1);
                if (model == ShaderModel::Wireframe) {
                    // A dark face first, then its edges in the line colour.
                    BindMaterial(*item.material, true);
                    DrawMesh(item);
                    const Color line = item.material->GetColor(ShaderProperty::LineColor());
                    glUniform4f(u.color, line.r, line.g, line.b, line.a);
                    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                    DrawMesh(item);
                    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
                    // The line colour has overwritten the material's colour in the program, so the
                    // next item must bind from scratch, even with this same material.
                    boundMaterial = nullptr;
                } else {
                    DrawMesh(item);
                }
                break;
            case RendererKind::Line:
                // Lines and particles are drawn unlit, whatever model their material's shader has.
                BindMaterial(*item.material, true);
                DrawLine(static_cast<const LineRenderer&>(*item.renderer), camera);
                break;
            case RendererKind::Particles:
                BindMaterial(*item.material, true);
                DrawParticles(static_cast<const ParticleSystem&>(*item.renderer), camera);
                break;
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::DrawMesh(const DrawItem& item) {
    // Gives the mesh's buffers on the graphics card; without them the item is skipped and not
    // counted.
    const GlMesh* gm = resources.Upload(*item.mesh);
    if (!gm) return;
    // Limited once more to the uploaded submeshes, since the index was chosen from the mesh's own
    // count.
    const auto& range = gm->subMeshes[static_cast<std::size_t>(std::min<int>(item.subMesh, static_cast<int>(gm->subMeshes.size()) - 1))];
    if (range.count == 0) return;
    const Matrix4& model = item.renderer->transform().localToWorldMatrix();
    // Normals need the inverse transpose to stay at right angles to a stretched surface: a scale
    // of 2 along x has to halve the x part of the normal.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // A mirrored object (negative scale) turns its triangles over.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // Mirroring reverses the winding seen on screen, so the front side is swapped too; otherwise
    // culling would remove the faces turned towards the camera.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    // See-through items and wireframes show their back faces as well, so nothing is culled for
    // them.
    if (item.queue >= Shader::kTransparentQueue || item.material->shader().model() == ShaderModel::Wireframe) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glBindVertexArray(gm->vao);
    // The last argument is a byte offset into the bound index buffer: an index is 4 bytes, so a
    // range starting at 36 begins at byte 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.first) * 4));
    glBindVertexArray(0);
    // Returns to the winding set in Init, which other drawing relies on.
    glFrontFace(GL_CW);
    ++drawCalls;
    triangles += static_cast<int>(range.count / 3);
}

// --- pixels -----------------------------------------------------------------------------------

bool GlRenderer::ReadPixels(const RenderTexture* source, int x, int y, int width, int height, Texture2D& dest, int destX,
                            int destY) {
    Impl& m = *impl_;
    int sw = m.screen.width, sh = m.screen.height;
    GLuint fbo = m.screen.fbo;
    // Without a source, the offscreen screen picture is read, at render size and not window size.
    if (source) {
        GlTarget& t = m.resources.Target(const_cast<RenderTexture&>(*source));
        sw = t.width;
        sh = t.height;
        fbo = t.fbo;
    }
    // Keep to both pictures.
    int x0 = std::max({x, 0, x - destX}), y0 = std::max({y, 0, y - destY});
    // Cuts the rectangle to both pictures. Reading 20 wide from x = -5 into a 10 wide picture at
    // destX 0 leaves source columns 0 to 4, and the write below puts them in columns 5 to 9.
    int x1 = std::min({x + width, sw, x + (dest.width() - destX)}), y1 = std::min({y + height, sh, y + (dest.height() - destY)});
    // Nothing overlaps, so no pixel is written and the caller is told.
    if (x1 <= x0 || y1 <= y0) return false;
    const int w = x1 - x0, h = y1 - y0;
    m.readback.resize(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // Rows are packed without padding, as the index into readback assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m.readback.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            const std::uint8_t* p = &m.readback[(static_cast<std::size_t>(row) * w + col) * 4];
            // OpenGL returns rows from the bottom up, the same order Texture2D uses, so they are
            // not flipped. The texture's version is left to the caller.
            dest.SetPixel32(destX + (x0 - x) + col, destY + (y0 - y) + row, Color32(p[0], p[1], p[2], p[3]));
        }
    }
    return true;
}

void GlRenderer::ReleaseTarget(RenderTexture& target) { impl_->resources.ReleaseTarget(target.textureId()); }

// Copies the finished picture to the window's own framebuffer, stretching it when the sizes
// differ. It does not swap buffers; that remains for the window code.
void GlRenderer::Present(int drawableWidth, int drawableHeight) {
    Impl& m = *impl_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied pixel for pixel; otherwise linear filtering smooths the stretch.
    const bool same = drawableWidth == m.screen.width && drawableHeight == m.screen.height;
    glBlitFramebuffer(0, 0, m.screen.width, m.screen.height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace qx::platform::gl
