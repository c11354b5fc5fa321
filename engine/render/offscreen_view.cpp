// Offscreen pictures: gather the tree's meshes, frame their bounding sphere,
// draw them lit by a soft key light and a sky/ground fill into a private
// framebuffer at twice the size, and average 2x2 blocks on read-back.
#include "engine/render/offscreen_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/window/gl_program.h"
#include "engine/render/gpu_mesh_internal.h"
#include "engine/render/mesh_renderer.h"
#include "engine/shaders/shader_sources.h"

namespace engine {

namespace {

// One mesh to draw with its pose. The mesh is held by shared pointer, but the material is a bare
// pointer to what the renderer component handed out, so the list must not outlive the render()
// call or a change to the tree.
struct Drawn {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model;
    const Material* material;
};

// Walks depth first, an object before its children. An object whose own flag is off ends the walk
// there, so its whole subtree is left out even where children are active themselves.
void gather(const Object& object, std::vector<Drawn>& out) {
    if (!object.activeSelf()) return;
    for (MeshRenderer* r : object.getComponents<MeshRenderer>()) {
        std::shared_ptr<const Mesh> mesh = r->mesh();
        if (r->enabled() && mesh && !mesh->indices.empty())
            out.push_back({mesh, r->transform().localToWorld(), &r->materialOrDefault()});
    }
    for (const auto& child : object.children()) gather(*child, out);
}

}  // namespace

// The view's GL objects and its mesh uploads, keyed by mesh id. Entries are not dropped between
// pictures, so a mesh is uploaded once however often it is drawn.
struct OffscreenView::Gpu {
    struct Upload : detail::MeshBuffers {
        std::shared_ptr<const Mesh> mesh;  // kept so the id is not reused while cached
    };
    GLuint program = 0, framebuffer = 0, color = 0, depth = 0;
    std::unordered_map<std::uint64_t, Upload> meshes;

    // A new entry starts with vao 0, which is how a first request is told from a repeat. The
    // returned reference stays good when later uploads grow the map, since unordered_map does not
    // move its elements.
    const Upload& upload(const std::shared_ptr<const Mesh>& mesh) {
        Upload& u = meshes[mesh->id()];
        if (u.vao) return u;
        u.mesh = mesh;
        // Assigns only the buffer part of the entry, so the mesh pointer set just above survives.
        static_cast<detail::MeshBuffers&>(u) = detail::uploadMesh(*mesh);
        glBindVertexArray(0);
        return u;
    }
};

OffscreenView::OffscreenView(int width, int height) : gpu_(std::make_unique<Gpu>()), width_(width), height_(height) {
    assert(width > 0 && height > 0 && "OffscreenView needs a positive picture size");
    Gpu& g = *gpu_;
    g.program = linkShaderProgram(shaders::kOffscreenVertex, shaders::kOffscreenFragment, "offscreen view");

    // The constructor binds its own framebuffer for setup, so the caller's binding is noted here
    // and put back at the end.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &g.color);
    glBindRenderbuffer(GL_RENDERBUFFER, g.color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width * 2, height * 2);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width * 2, height * 2);
    glGenFramebuffers(1, &g.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::fprintf(stderr, "offscreen view: the %dx%d framebuffer is not complete\n", width * 2, height * 2);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// The GL names are plain integers that nothing else releases, so they are deleted here while gpu_
// still exists.
OffscreenView::~OffscreenView() {
    Gpu& g = *gpu_;
    for (auto& [id, u] : g.meshes) detail::releaseMesh(u);
    glDeleteFramebuffers(1, &g.framebuffer);
    glDeleteRenderbuffers(1, &g.color);
    glDeleteRenderbuffers(1, &g.depth);
    glDeleteProgram(g.program);
}

FrameImage OffscreenView::render(const Object& root, const OffscreenShot& shot) {
    Gpu& g = *gpu_;
    std::vector<Drawn> drawn;
    gather(root, drawn);

    // Bounds of the unit-cube primitives as posed; a sphere around them fits
    // the picture from any direction.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const Drawn& d : drawn)
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of the corner number picks the sign on one axis: corner 5 (binary 101) is
            // (0.5, -0.5, 0.5).
            const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                  (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 world(d.model * glm::vec4(local, 1.f));
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
    // With nothing to draw, lo and hi still hold their start values, so a unit sphere at the
    // origin keeps the camera maths finite. The lower limit on the radius does the same for a tree
    // shrunk to a point.
    const glm::vec3 centre = drawn.empty() ? glm::vec3(0.f) : (lo + hi) * 0.5f;
    const float radius = drawn.empty() ? 1.f : std::max(glm::length(hi - lo) * 0.5f, 1e-3f);
    const float aspect = float(width_) / float(height_);
    const float halfFov = glm::radians(shot.fieldOfView) * 0.5f;
    // The tangent of the half angle the sphere may fill, taken on the picture's narrower side and
    // reduced by the margins. The distance is then radius / sin(angle), written in terms of the
    // tangent. A square picture with the default shot gives 0.268 * 0.88 = 0.236, hence about 4.36
    // radii. The margin has to stay below 0.5, where this reaches 0.
    const float fit = std::tan(halfFov) * std::min(1.f, aspect) * (1.f - 2.f * shot.margin);
    const float distance = radius * std::sqrt(1.f + 1.f / (fit * fit));
    const glm::vec3 direction = glm::normalize(shot.viewDirection);
    const glm::vec3 eye = centre - direction * distance;
    // Looking almost straight up or down, the y axis would be nearly parallel to the view and the
    // cross products with it would vanish, so z serves as up.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The depth range spans the sphere with half a radius to spare on both ends; the near plane is
    // kept positive for wide angles, where the camera comes close.
    const glm::mat4 viewProj = glm::perspectiveLH_NO(halfFov * 2.f, aspect, std::max(distance - radius * 1.5f, 1e-3f),
                                                     distance + radius * 1.5f) *
                               glm::lookAtLH(eye, centre, up);
    // The key light comes from over the camera's left shoulder.
    const glm::vec3 right = glm::normalize(glm::cross(up, direction));
    const glm::vec3 key = glm::normalize(direction + right * 0.6f - up * 0.9f);

    GLint previousFramebuffer = 0, viewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // These switches, the viewport and the framebuffer are put back after the read. Other state
    // set below, such as the program, blend function and clear colour, is not, so GL code that
    // runs later has to set its own.
    const GLboolean blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE), depth = glIsEnabled(GL_DEPTH_TEST);

    const int w = width_ * 2, h = height_ * 2;
    glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
    glViewport(0, 0, w, h);
    // The depth mask also governs glClear, so it must be on before the depth buffer is cleared.
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(g.program);
    glUniformMatrix4fv(glGetUniformLocation(g.program, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(glGetUniformLocation(g.program, "uKeyDirection"), 1, glm::value_ptr(key));
    const GLint model = glGetUniformLocation(g.program, "uModel"), color = glGetUniformLocation(g.program, "uColor"),
                emissive = glGetUniformLocation(g.program, "uEmissive"),
                smooth = glGetUniformLocation(g.program, "uSmooth");
    // Opaque parts first, then blended ones over them without writing depth.
    std::stable_partition(drawn.begin(), drawn.end(), [](const Drawn& d) { return !d.material->transparent(); });
    for (const Drawn& d : drawn) {
        const Material& m = *d.material;
        // After the partition every item from the first transparent one on is transparent too, so
        // this state never needs undoing inside the loop. The blend factors take the source colour
        // as already multiplied by its alpha.
        if (m.transparent()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        // A first upload leaves no vertex array bound, so this has to come before the bind below.
        const Gpu::Upload& u = g.upload(d.mesh);
        glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniform4f(color, m.baseColor.r, m.baseColor.g, m.baseColor.b, std::clamp(m.alpha, 0.f, 1.f));
        glUniform3f(emissive, m.emissive.r, m.emissive.g, m.emissive.b);
        glUniform1i(smooth, m.smooth ? 1 : 0);
        glBindVertexArray(u.vao);
        glDrawElements(GL_TRIANGLES, u.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);

    std::vector<std::uint8_t> big(std::size_t(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads from the framebuffer bound for drawing, so it must run before the caller's is bound
    // again.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, big.data());

    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    if (cull) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    if (depth) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);

    // 2x2 averages of premultiplied colour, turned into straight alpha, rows
    // flipped to start at the top.
    FrameImage image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(std::size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint8_t* p = &big[(std::size_t(y * 2 + dy) * w + std::size_t(x * 2 + dx)) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            // GL's row 0 is the bottom one, so it lands in the last row of the image.
            std::uint8_t* out = &image.rgba[(std::size_t(height_ - 1 - y) * width_ + std::size_t(x)) * 4];
            out[3] = std::uint8_t((sum[3] + 2) / 4);
            // Both sums cover four pixels, so the 4 cancels when dividing by alpha. Two pixels of
            // 200 at full alpha beside two empty ones give 400 and 510: alpha 128, colour 200. The
            // limit of 255 catches colour brighter than its alpha, and zero alpha gives black
            // instead of a division by zero.
            for (int c = 0; c < 3; ++c)
                out[c] = sum[3] == 0 ? 0 : std::uint8_t(std::min(255, (sum[c] * 255 + sum[3] / 2) / sum[3]));
        }
    return image;
}

}  // namespace engine
