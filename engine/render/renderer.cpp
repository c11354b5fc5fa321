// The renderer: a shadow pass from the sun, the opaque meshes, then blended
// meshes and camera-facing sprites (pictures, particles, trails).
//
// Sections (the shaders are in engine/shaders): GL helpers; per-frame gathering; passes; read-back.
#include "engine/render/renderer.h"
#include "engine/platform/window/gl_program.h"
#include "engine/platform/window/gl_texture.h"
#include "engine/render/gpu_mesh_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/picture_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/sunlight.h"
#include "engine/render/texture_registry.h"
#include "engine/render/trail_renderer.h"
#include "engine/shaders/shader_sources.h"

namespace engine {

namespace {

// ---- GL helpers ----------------------------------------------------------

GLint uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

void setVec3(GLuint program, const char* name, const glm::vec3& v) {
    glUniform3fv(uniform(program, name), 1, glm::value_ptr(v));
}
glm::vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A square depth texture, sampled with comparison, and a framebuffer drawing into it.
GLuint makeDepthTarget(GLuint& framebuffer, int size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return texture;
}

// One mesh instance as the vertex shader reads it.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;     // base rgb, alpha
    glm::vec4 emissive;  // rgb, w: soft shading
};

struct SpriteInstance {
    glm::vec3 centre;
    glm::vec3 axisX;
    glm::vec3 axisY;
    glm::vec4 color;
    float fill;
};

struct GpuMesh : detail::MeshBuffers {
    std::weak_ptr<const Mesh> source;
    glm::vec3 centre{0.f};  // bounding sphere in the mesh's own space
    float radius = 0.f;
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
};

// Draws that share a mesh, with their instances.
struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    std::vector<MeshInstance> instances;
    float nearest = 0.f;    // squared camera distance of the nearest instance
    std::size_t first = 0;  // of its instances in the frame's instance buffer
};

// The batches of one pass, kept from frame to frame with their instance
// lists emptied rather than freed, so gathering a frame allocates nothing
// once the scene's meshes have all been seen.
class BatchList {
public:
    void begin() {
        for (MeshBatch& b : batches_) b.instances.clear();
        drawn.clear();
    }
    void add(const std::shared_ptr<const Mesh>& mesh, const MeshInstance& instance) {
        auto [it, fresh] = index_.try_emplace(mesh->id(), batches_.size());
        if (fresh) batches_.push_back({mesh, {}, 0.f, 0});
        batches_[it->second].instances.push_back(instance);
    }
    // Lists the batches that received instances, in the order they were made.
    void finish() {
        for (MeshBatch& b : batches_)
            if (!b.instances.empty()) drawn.push_back(&b);
    }
    // Batches this frame left empty go, so the meshes nobody draws any more
    // can be freed.
    void prune() {
        std::erase_if(batches_, [](const MeshBatch& b) { return b.instances.empty(); });
        index_.clear();
        for (std::size_t i = 0; i < batches_.size(); ++i) index_.emplace(batches_[i].mesh->id(), i);
    }
    std::vector<MeshBatch*> drawn;  // this frame's, in draw order

private:
    std::unordered_map<std::uint64_t, std::size_t> index_;  // mesh id to its batch
    std::vector<MeshBatch> batches_;
};

// What one frame draws: opaque and blended meshes, and the shadow casters
// drawn with their coarse stand-ins, those that stood still for a while
// apart from those that move.
struct MeshBatches {
    BatchList opaque, blended, shadow, stillShadow;
    void begin() {
        for (BatchList* list : {&opaque, &blended, &shadow, &stillShadow}) list->begin();
    }
    void prune() {
        for (BatchList* list : {&opaque, &blended, &shadow, &stillShadow}) list->prune();
    }
};

struct SpriteBatch {
    int sortOrder = 0;
    bool additive = false;
    std::shared_ptr<const Texture> texture;
    std::vector<SpriteInstance> instances;
    std::int64_t frame = -1;  // the last frame that asked for it
    std::size_t touch = 0;    // its place in that frame's first asks
};

// Kept from frame to frame with its batches' instance lists emptied rather
// than freed, so gathering a frame's sprites allocates nothing once its
// pictures have all been seen.
struct SpriteGatherer {
    std::function<std::shared_ptr<const Texture>(const std::string&, const Object&)> pictureFor;
    glm::vec3 cameraRight{0.f}, cameraUp{0.f}, cameraPosition{0.f};
    std::int64_t frame = 0;
    std::vector<SpriteBatch> batches;
    std::unordered_map<std::uint64_t, std::size_t> index;  // texture, blend, order
    std::vector<std::size_t> drawn;                        // this frame's batches, in draw order once sorted
    std::vector<TrailPoint> points;                        // a trail's, with its live end

    void begin(std::int64_t frameNumber, const glm::mat4& view, const glm::vec3& eye) {
        frame = frameNumber;
        const glm::mat4 cameraPose = glm::inverse(view);
        cameraRight = glm::vec3(cameraPose[0]);
        cameraUp = glm::vec3(cameraPose[1]);
        cameraPosition = eye;
        drawn.clear();
    }

    // A batch's place in `index`: its picture, blending and order.
    static std::uint64_t keyOf(const Texture& texture, bool additive, int order) {
        return (texture.id() << 24) ^ (std::uint64_t(additive) << 23) ^ std::uint64_t(order + (1 << 22));
    }

    SpriteBatch& batchFor(const std::shared_ptr<const Texture>& texture, bool additive, int order) {
        auto [it, fresh] = index.try_emplace(keyOf(*texture, additive, order), batches.size());
        if (fresh) batches.push_back({order, additive, texture, {}});
        SpriteBatch& batch = batches[it->second];
        if (batch.frame != frame) {
            batch.frame = frame;
            batch.touch = drawn.size();
            batch.instances.clear();
            drawn.push_back(it->second);
        }
        return batch;
    }

    // By order, light that adds after what it covers, else as first asked for.
    void sort() {
        std::sort(drawn.begin(), drawn.end(), [this](std::size_t x, std::size_t y) {
            const SpriteBatch &a = batches[x], &b = batches[y];
            if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
            if (a.additive != b.additive) return a.additive < b.additive;
            return a.touch < b.touch;
        });
    }

    // Batches this frame did not ask for go, so their pictures can be freed.
    void prune() {
        std::erase_if(batches, [this](const SpriteBatch& b) { return b.frame != frame; });
        index.clear();
        for (std::size_t i = 0; i < batches.size(); ++i)
            index.emplace(keyOf(*batches[i].texture, batches[i].additive, batches[i].sortOrder), i);
    }

    void pictures() {
        for (PictureRenderer* p : PictureRenderer::all()) {
            const Transform& t = p->transform();
            const glm::vec3 scale = t.lossyScale();
            const float fill = std::clamp(p->fill, 0.f, 1.f);
            if (fill <= 0.f) continue;
            glm::vec3 axisX, axisY;
            if (p->facing == PictureFacing::Camera) {
                axisX = cameraRight * p->size.x * scale.x;
                axisY = cameraUp * p->size.y * scale.y;
            } else {
                const glm::mat3 basis(t.localToWorld());
                axisX = basis[0] * p->size.x;
                axisY = basis[1] * p->size.y;
            }
            const glm::vec3 centre = t.position() - axisX * (1.f - fill) * 0.5f;
            batchFor(pictureFor(p->picture, p->object()), p->additive, p->sortOrder)
                .instances.push_back({centre, axisX * fill, axisY, p->tint.vec(), fill});
        }
    }

    void particles() {
        for (ParticleSystem* s : ParticleSystem::all()) {
            if (s->particles().empty()) continue;
            SpriteBatch& batch = batchFor(pictureFor(s->picture, s->object()), s->additive, 0);
            for (const Particle& p : s->particles()) {
                const float size = s->sizeOf(p);
                const float c = std::cos(p.spin), sn = std::sin(p.spin);
                const glm::vec3 x = (cameraRight * c + cameraUp * sn) * size;
                const glm::vec3 y = (cameraUp * c - cameraRight * sn) * size;
                batch.instances.push_back({p.position, x, y, s->colorOf(p).vec(), 1.f});
            }
        }
    }

    void trails(double now) {
        const auto beam = TextureRegistry::instance().find("beam");
        for (TrailRenderer* trail : TrailRenderer::all()) {
            points.assign(trail->points().begin(), trail->points().end());
            if (trail->emitting) points.push_back({trail->transform().position(), now});
            if (points.size() < 2) continue;
            SpriteBatch& batch = batchFor(beam, trail->additive, 0);
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                const glm::vec3 a = points[i].position, b = points[i + 1].position;
                const glm::vec3 along = b - a;
                if (glm::dot(along, along) < 1e-10f) continue;
                const glm::vec3 mid = (a + b) * 0.5f;
                // Widthwise across the view, so the ribbon shows its face.
                glm::vec3 across = glm::cross(along, mid - cameraPosition);
                if (glm::dot(across, across) < 1e-10f) continue;
                const float age =
                    trail->ageFraction(points[i], now) * 0.5f + trail->ageFraction(points[i + 1], now) * 0.5f;
                const float width = trail->startWidth + (trail->endWidth - trail->startWidth) * age;
                const Color& s = trail->startColor;
                const Color& e = trail->endColor;
                const glm::vec4 color = s.vec() + (e.vec() - s.vec()) * age;
                // Segments overlap a little so bends show no gaps.
                batch.instances.push_back({mid, along * 1.15f, glm::normalize(across) * width, color, 1.f});
            }
        }
    }
};

}  // namespace

glm::u8vec4 FrameImage::at(int x, int yFromBottom) const {
    const std::size_t row = static_cast<std::size_t>(height - 1 - yFromBottom);
    const std::uint8_t* p = &rgba[(row * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

struct Renderer::Gpu {
    GLuint meshProgram = 0, shadowProgram = 0, spriteProgram = 0;
    GLuint instanceBuffer = 0;
    GLuint spriteVao = 0, spriteCorners = 0, spriteInstances = 0;
    GLuint shadowFramebuffer = 0, shadowTexture = 0;
    // The still casters' depth alone, copied into the shadow map every frame
    // before the moving casters are drawn over it; redrawn only when what it
    // was drawn from (the light's box, the casters, their meshes) changes.
    GLuint stillShadowFramebuffer = 0, stillShadowTexture = 0;
    std::optional<glm::mat4> stillLightViewProj;                            // none before the first
    std::vector<std::pair<std::uint64_t, glm::mat4>> stillDrawn, stillNow;  // mesh id and pose
    // Texels (x0, y0, x1, y1, ends excluded) where the shadow map may differ
    // from the still map, those the last frame's moving casters drew on;
    // none when unknown (the whole map).
    std::optional<glm::ivec4> shadowOverStill;
    MeshBatches batches;
    std::vector<MeshInstance> instances;  // the frame's, as uploaded
    SpriteGatherer sprites;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    std::vector<std::string> reportedPictures;
    std::int64_t frame = 0;

    // ---- Uploads -----------------------------------------------------
    GpuMesh& mesh(const std::shared_ptr<const Mesh>& source) {
        GpuMesh& m = meshes[source->id()];
        if (m.vao) return m;
        m.source = source;
        static_cast<detail::MeshBuffers&>(m) = detail::uploadMesh(*source);
        glm::vec3 low(source->positions.front()), high(low);
        for (const glm::vec3& p : source->positions) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        m.centre = (low + high) * 0.5f;
        for (const glm::vec3& p : source->positions) m.radius = std::max(m.radius, glm::distance(p, m.centre));
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return m;
    }

    GLuint texture(const std::shared_ptr<const Texture>& source) {
        GpuTexture& t = textures[source->id()];
        if (t.id) return t.id;
        t.source = source;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        uploadMipmappedRgba(source->width(), source->height(), source->pixels());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t.id;
    }

    // The texels of the shadow map, `size` across, that the instances of
    // `list` may cover through `lightViewProj`, an orthographic box.
    glm::ivec4 lightFootprint(const BatchList& list, const glm::mat4& lightViewProj, int size) {
        glm::vec2 low(1.f), high(-1.f);
        for (const MeshBatch* b : list.drawn) {
            const GpuMesh& m = mesh(b->mesh);
            for (const MeshInstance& i : b->instances) {
                const glm::vec4 centre = lightViewProj * (i.model * glm::vec4(m.centre, 1.f));
                const float scale = std::max({glm::length(glm::vec3(i.model[0])), glm::length(glm::vec3(i.model[1])),
                                              glm::length(glm::vec3(i.model[2]))});
                for (int axis = 0; axis < 2; ++axis) {
                    const glm::vec3 row(lightViewProj[0][axis], lightViewProj[1][axis], lightViewProj[2][axis]);
                    const float reach = glm::length(row) * m.radius * scale;
                    low[axis] = std::min(low[axis], centre[axis] - reach);
                    high[axis] = std::max(high[axis], centre[axis] + reach);
                }
            }
        }
        // A texel of margin for the rasteriser's rounding at the edges.
        const glm::ivec2 first = glm::clamp(glm::ivec2(glm::floor((low + 1.f) * 0.5f * float(size))) - 1, 0, size);
        const glm::ivec2 last = glm::clamp(glm::ivec2(glm::ceil((high + 1.f) * 0.5f * float(size))) + 1, 0, size);
        return {first, last};
    }

    // Uploads whose mesh or picture nobody holds any more are dropped.
    void collectGarbage() {
        if (++frame % 120 != 0) return;
        batches.prune();
        sprites.prune();
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                detail::releaseMesh(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::shared_ptr<const Texture> picture(const std::string& name, const Object& owner) {
        if (auto found = TextureRegistry::instance().find(name)) return found;
        // Bad content: say so once per name and draw plain white.
        if (std::find(reportedPictures.begin(), reportedPictures.end(), name) == reportedPictures.end()) {
            reportedPictures.push_back(name);
            std::fprintf(stderr, "renderer: %s: no picture named \"%s\"; drawing it plain white\n",
                         owner.path().c_str(), name.c_str());
        }
        return TextureRegistry::instance().find("white");
    }
};

Renderer::Renderer(std::function<glm::ivec2()> drawableSize)
    : gpu_(std::make_unique<Gpu>()), drawableSize_(std::move(drawableSize)) {
    Gpu& g = *gpu_;
    g.sprites.pictureFor = [&g](const std::string& name, const Object& owner) { return g.picture(name, owner); };
    g.meshProgram = linkShaderProgram(shaders::kMeshVertex, shaders::kMeshFragment, "renderer");
    g.shadowProgram = linkShaderProgram(shaders::kShadowVertex, shaders::kShadowFragment, "renderer");
    g.spriteProgram = linkShaderProgram(shaders::kSpriteVertex, shaders::kSpriteFragment, "renderer");
    glGenBuffers(1, &g.instanceBuffer);

    glGenVertexArrays(1, &g.spriteVao);
    glBindVertexArray(g.spriteVao);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &g.spriteCorners);
    glBindBuffer(GL_ARRAY_BUFFER, g.spriteCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &g.spriteInstances);
    for (GLuint a = 1; a <= 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);

    g.shadowTexture = makeDepthTarget(g.shadowFramebuffer, shadowMapSize_);
    g.stillShadowTexture = makeDepthTarget(g.stillShadowFramebuffer, shadowMapSize_);
}

Renderer::~Renderer() {
    Gpu& g = *gpu_;
    for (auto& [id, m] : g.meshes) detail::releaseMesh(m);
    for (auto& [id, t] : g.textures) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &g.instanceBuffer);
    glDeleteBuffers(1, &g.spriteCorners);
    glDeleteBuffers(1, &g.spriteInstances);
    glDeleteVertexArrays(1, &g.spriteVao);
    for (GLuint framebuffer : {g.shadowFramebuffer, g.stillShadowFramebuffer}) glDeleteFramebuffers(1, &framebuffer);
    for (GLuint texture : {g.shadowTexture, g.stillShadowTexture}) glDeleteTextures(1, &texture);
    glDeleteProgram(g.meshProgram);
    glDeleteProgram(g.shadowProgram);
    glDeleteProgram(g.spriteProgram);
}

namespace {

// ---- Gathering -----------------------------------------------------------

// Below this many pixels across its half, a primitive is drawn with its
// distant version: the same outline with fewer shading bands, which a
// software rasteriser shades in fewer, larger triangles.
constexpr float kDistantPixels = 16.f;

// A caster whose pose has not changed for this many frames joins the still
// casters, whose shadow map is kept between frames; fewer would redraw that
// map each time something pauses for a frame or two.
constexpr std::uint32_t kStillFrames = 30;

bool heldStill(const MeshRenderer& r) {
    MeshRenderer::Stillness& s = r.stillness();
    const std::uint32_t version = r.transform().poseVersion();
    if (version != s.poseVersion) {
        s.poseVersion = version;
        s.frames = 0;
    } else if (s.frames < kStillFrames) {
        ++s.frames;
    }
    return s.frames >= kStillFrames;
}

// `focalPixels`: the screen pixels one world unit covers at one unit's depth.
void gatherMeshes(MeshBatches& out, const glm::vec3& eye, float focalPixels) {
    out.begin();
    // Half a primitive's largest side, squared, against the distance squared.
    const float distantRatio = (2.f * kDistantPixels / focalPixels) * (2.f * kDistantPixels / focalPixels);
    for (MeshRenderer* r : MeshRenderer::all()) {
        std::shared_ptr<const Mesh> mesh = r->mesh();
        if (!mesh || mesh->indices.empty()) continue;
        const bool still = heldStill(*r);
        const glm::mat4& model = r->transform().localToWorld();
        const glm::vec3 toEye = glm::vec3(model[3]) - eye;
        const float side = std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                     glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                     glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))});
        if (side < distantRatio * glm::dot(toEye, toEye)) mesh = r->distantMesh();
        const Material& m = r->materialOrDefault();
        const bool transparent = m.transparent();
        const MeshInstance instance{model,
                                    {m.baseColor.r, m.baseColor.g, m.baseColor.b, std::clamp(m.alpha, 0.f, 1.f)},
                                    {m.emissive.r, m.emissive.g, m.emissive.b, m.smooth ? 1.f : 0.f}};
        (transparent ? out.blended : out.opaque).add(mesh, instance);
        if (r->castShadows && !transparent) (still ? out.stillShadow : out.shadow).add(r->shadowMesh(), instance);
    }
    for (BatchList* list : {&out.opaque, &out.blended, &out.shadow, &out.stillShadow}) list->finish();
    // Opaque surfaces near to far, so the depth test rejects hidden pixels
    // before they are shaded.
    auto distance = [&eye](const MeshInstance& i) {
        const glm::vec3 d = glm::vec3(i.model[3]) - eye;
        return glm::dot(d, d);
    };
    for (MeshBatch* b : out.opaque.drawn) {
        std::sort(b->instances.begin(), b->instances.end(),
                  [&](const MeshInstance& x, const MeshInstance& y) { return distance(x) < distance(y); });
        b->nearest = distance(b->instances.front());
    }
    // Flat planes (the ground) go last whatever their distance: they lie
    // under everything standing on them, so drawn first they would be shaded
    // wherever those cover them and shaded again under them.
    const std::shared_ptr<const Mesh> plane = Mesh::primitive(MeshShape::Plane);
    std::sort(out.opaque.drawn.begin(), out.opaque.drawn.end(), [&plane](const MeshBatch* x, const MeshBatch* y) {
        const bool xFlat = x->mesh == plane, yFlat = y->mesh == plane;
        return xFlat != yFlat ? yFlat : x->nearest < y->nearest;
    });
}

// Whether a primitive (inside the unit cube) posed by `model` lies wholly
// outside the light's orthographic box sideways. Depth is not tested: casters
// above the box's near plane still shadow what is inside.
bool outsideLightBox(const glm::mat4& lightViewProj, const glm::mat4& model) {
    const glm::vec4 centre = lightViewProj * model[3];
    // The cube's half-diagonal, in light clip units along each side axis.
    for (int axis = 0; axis < 2; ++axis) {
        const glm::vec3 row(lightViewProj[0][axis], lightViewProj[1][axis], lightViewProj[2][axis]);
        const float reach =
            0.5f * (std::abs(glm::dot(row, glm::vec3(model[0]))) + std::abs(glm::dot(row, glm::vec3(model[1]))) +
                    std::abs(glm::dot(row, glm::vec3(model[2]))));
        if (std::abs(centre[axis]) > 1.f + reach) return true;
    }
    return false;
}

// The six planes of a view frustum (inside: dot(xyz, p) + w >= 0), from the
// rows of its view-projection matrix.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    explicit Frustum(const glm::mat4& viewProj) {
        const glm::mat4 t = glm::transpose(viewProj);
        for (int axis = 0; axis < 3; ++axis) {
            planes[2 * axis] = t[3] + t[axis];
            planes[2 * axis + 1] = t[3] - t[axis];
        }
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }

    // Whether the mesh's bounding sphere posed by `model` lies wholly outside.
    bool excludes(const GpuMesh& mesh, const glm::mat4& model) const {
        const glm::vec3 centre(model * glm::vec4(mesh.centre, 1.f));
        const float scale = std::max(
            {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
        const float radius = mesh.radius * scale;
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

}  // namespace

// ---- Passes --------------------------------------------------------------

void Renderer::render() {
    Gpu& g = *gpu_;
    stats_ = {};
    const glm::ivec2 size = drawableSize_ ? drawableSize_() : glm::ivec2(540, 960);
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    Camera* camera = Camera::main();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    if (!camera) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    camera->setPixelSize(size);
    const Sunlight fallbackSun;
    const Sunlight* sun = Sunlight::find();
    if (!sun) sun = &fallbackSun;
    const glm::vec3 sunDirection =
        sun->objectPtr() ? glm::normalize(sun->transform().forward()) : glm::normalize(glm::vec3(0.4f, -1.f, 0.6f));

    const float focalPixels = float(size.y) * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    MeshBatches& meshes = g.batches;
    gatherMeshes(meshes, camera->transform().position(), focalPixels);

    // The shadow map covers a square around where the camera looks at the
    // ground, snapped to whole texels so shadows do not shimmer as it moves.
    const Transform& ct = camera->transform();
    glm::vec3 focus = ct.position() + ct.forward() * (sun->shadowDistance * 0.5f);
    if (ct.forward().y < -0.05f) {
        const float along = -ct.position().y / ct.forward().y;
        focus = ct.position() + ct.forward() * std::min(along, sun->shadowDistance);
    }
    const float half = sun->shadowDistance * 0.5f;
    const glm::vec3 lightUp = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAtLH(focus - sunDirection * 100.f, focus, lightUp);
    const float texel = sun->shadowDistance / float(shadowMapSize_);
    glm::vec4 snapped = lightView * glm::vec4(focus, 1.f);
    const glm::vec2 offset = glm::vec2(snapped) - glm::floor(glm::vec2(snapped) / texel) * texel;
    lightView = glm::translate(glm::mat4(1.f), glm::vec3(-offset, 0.f)) * lightView;
    const glm::mat4 lightViewProj = glm::orthoLH_NO(-half, half, -half, half, 1.f, 200.f) * lightView;

    // Casters wholly outside the light's box leave no mark on the map.
    for (BatchList* list : {&meshes.shadow, &meshes.stillShadow}) {
        for (MeshBatch* b : list->drawn)
            std::erase_if(b->instances, [&](const MeshInstance& i) { return outsideLightBox(lightViewProj, i.model); });
        std::erase_if(list->drawn, [](const MeshBatch* b) { return b->instances.empty(); });
    }

    // Meshes wholly outside the camera's view are not drawn (their vertices
    // would be shaded only to be clipped away); they may still cast shadows.
    const glm::mat4 view = camera->viewMatrix();
    const glm::mat4 viewProj = camera->projectionMatrix() * view;
    const Frustum frustum(viewProj);
    for (BatchList* list : {&meshes.opaque, &meshes.blended}) {
        for (MeshBatch* b : list->drawn) {
            const GpuMesh& m = g.mesh(b->mesh);
            std::erase_if(b->instances, [&](const MeshInstance& i) { return frustum.excludes(m, i.model); });
        }
        std::erase_if(list->drawn, [](const MeshBatch* b) { return b->instances.empty(); });
    }

    // The still casters' map is redrawn only when what it shows changed.
    const bool shadows = sun->shadowStrength > 0.f;
    bool redrawStill = false;
    if (shadows) {
        g.stillNow.clear();
        for (const MeshBatch* b : meshes.stillShadow.drawn)
            for (const MeshInstance& i : b->instances) g.stillNow.emplace_back(b->mesh->id(), i.model);
        redrawStill = g.stillNow != g.stillDrawn || g.stillLightViewProj != lightViewProj;
        if (redrawStill) {
            std::swap(g.stillNow, g.stillDrawn);
            g.stillLightViewProj = lightViewProj;
        }
    }
    if (!redrawStill) meshes.stillShadow.drawn.clear();

    // One upload of every instance; draws point into it.
    std::vector<MeshInstance>& all = g.instances;
    all.clear();
    for (BatchList* list : {&meshes.stillShadow, &meshes.shadow, &meshes.opaque, &meshes.blended})
        for (MeshBatch* b : list->drawn) {
            b->first = all.size();
            all.insert(all.end(), b->instances.begin(), b->instances.end());
        }
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(MeshInstance)), all.data(), GL_STREAM_DRAW);

    auto drawBatches = [&](std::span<MeshBatch* const> list) {
        for (const MeshBatch* b : list) {
            const MeshBatch& batch = *b;
            const std::size_t count = batch.instances.size();
            GpuMesh& m = g.mesh(batch.mesh);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
            const std::size_t base = batch.first * sizeof(MeshInstance);
            for (GLuint column = 0; column < 4; ++column)
                glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, emissive)));
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
            ++stats_.drawCalls;
            stats_.triangles += std::int64_t(m.indexCount / 3) * std::int64_t(count);
        }
    };

    // Shadow pass: back faces only, so lit faces do not shadow themselves.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    if (shadows) {
        glCullFace(GL_FRONT);
        glUseProgram(g.shadowProgram);
        glUniformMatrix4fv(uniform(g.shadowProgram, "uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        if (redrawStill) {
            glBindFramebuffer(GL_FRAMEBUFFER, g.stillShadowFramebuffer);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawBatches(meshes.stillShadow.drawn);
        }
        // The nearest depth wins whatever the order, so the moving casters
        // drawn over the still ones' copy make the map drawing all would.
        // Only where the last frame's moving casters drew is the copy needed.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.stillShadowFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.shadowFramebuffer);
        const glm::ivec4 stale =
            redrawStill || !g.shadowOverStill ? glm::ivec4(0, 0, shadowMapSize_, shadowMapSize_) : *g.shadowOverStill;
        if (g.stillDrawn.empty()) glClear(GL_DEPTH_BUFFER_BIT);
        else if (stale.x < stale.z && stale.y < stale.w)
            glBlitFramebuffer(stale.x, stale.y, stale.z, stale.w, stale.x, stale.y, stale.z, stale.w,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        g.shadowOverStill = g.lightFootprint(meshes.shadow, lightViewProj, shadowMapSize_);
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
        drawBatches(meshes.shadow.drawn);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
        glClear(GL_DEPTH_BUFFER_BIT);
        g.shadowOverStill.reset();
    }

    // Main pass.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    const Color& sky = camera->clearColor;
    glClearColor(sky.r, sky.g, sky.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCullFace(GL_BACK);
    const glm::vec2 fog{sun->fogStart, sun->fogEnd};
    const GLuint mp = g.meshProgram;
    glUseProgram(mp);
    glUniformMatrix4fv(uniform(mp, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::mat4 shadowFromWorld =
        glm::translate(glm::mat4(1.f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.f), glm::vec3(0.5f)) * lightViewProj;
    glUniformMatrix4fv(uniform(mp, "uShadowFromWorld"), 1, GL_FALSE, glm::value_ptr(shadowFromWorld));
    setVec3(mp, "uSunDirection", sunDirection);
    setVec3(mp, "uSunColor", rgb(sun->color) * sun->intensity);
    setVec3(mp, "uSkyAmbient", rgb(sun->skyAmbient));
    setVec3(mp, "uGroundAmbient", rgb(sun->groundAmbient));
    glUniform1f(uniform(mp, "uShadowStrength"), std::clamp(sun->shadowStrength, 0.f, 1.f));
    setVec3(mp, "uCameraPosition", ct.position());
    setVec3(mp, "uFogColor", rgb(sun->fogColor));
    glUniform2fv(uniform(mp, "uFogRange"), 1, glm::value_ptr(fog));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.shadowTexture);
    glUniform1i(uniform(mp, "uShadowMap"), 0);
    // The nearer half of the opaque work goes to the GL first: a GL that
    // shades on the CPU's other cores (llvmpipe) fills those pixels while the
    // rest is still being set up on this thread, instead of all at the end.
    const std::span<MeshBatch* const> opaque(meshes.opaque.drawn);
    auto trianglesOf = [](const MeshBatch* b) { return std::int64_t(b->mesh->triangleCount() * b->instances.size()); };
    std::int64_t opaqueTriangles = 0;
    for (const MeshBatch* b : opaque) {
        stats_.meshInstances += int(b->instances.size());
        opaqueTriangles += trianglesOf(b);
    }
    std::size_t nearHalf = 0;
    for (std::int64_t sum = 0; nearHalf < opaque.size() && 2 * sum < opaqueTriangles; ++nearHalf)
        sum += trianglesOf(opaque[nearHalf]);
    drawBatches(opaque.first(nearHalf));
    glFlush();
    drawBatches(opaque.subspan(nearHalf));

    // Blended meshes, then sprites: depth tested, not written.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const MeshBatch* b : meshes.blended.drawn) stats_.meshInstances += int(b->instances.size());
    drawBatches(meshes.blended.drawn);

    SpriteGatherer& sprites = g.sprites;
    sprites.begin(g.frame, view, ct.position());
    sprites.pictures();
    sprites.particles();
    sprites.trails(Engine::exists() ? Engine::current().time().time() : 0.0);
    sprites.sort();

    glDisable(GL_CULL_FACE);
    const GLuint sp = g.spriteProgram;
    glUseProgram(sp);
    glUniformMatrix4fv(uniform(sp, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    setVec3(sp, "uCameraPosition", ct.position());
    setVec3(sp, "uFogColor", rgb(sun->fogColor));
    glUniform2fv(uniform(sp, "uFogRange"), 1, glm::value_ptr(fog));
    glUniform1i(uniform(sp, "uPicture"), 0);
    glBindVertexArray(g.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.spriteInstances);
    for (std::size_t drawnBatch : sprites.drawn) {
        SpriteBatch& batch = sprites.batches[drawnBatch];
        // Far to near within a batch, so soft edges overlap correctly.
        const glm::vec3 eye = ct.position();
        std::sort(batch.instances.begin(), batch.instances.end(),
                  [&](const SpriteInstance& a, const SpriteInstance& b) {
            return glm::dot(a.centre - eye, a.centre - eye) > glm::dot(b.centre - eye, b.centre - eye);
        });
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.instances.size() * sizeof(SpriteInstance)),
                     batch.instances.data(), GL_STREAM_DRAW);
        const GLsizei stride = sizeof(SpriteInstance);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteInstance, centre)));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteInstance, axisX)));
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteInstance, axisY)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteInstance, color)));
        glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(SpriteInstance, fill)));
        glBindTexture(GL_TEXTURE_2D, g.texture(batch.texture));
        glBlendFunc(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1f(uniform(sp, "uAdditive"), batch.additive ? 1.f : 0.f);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(batch.instances.size()));
        ++stats_.drawCalls;
        stats_.triangles += 2 * std::int64_t(batch.instances.size());
        stats_.sprites += int(batch.instances.size());
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    g.collectGarbage();
}

// ---- Read-back -----------------------------------------------------------

FrameImage Renderer::readFrame() const {
    FrameImage image;
    const glm::ivec2 size = drawableSize_ ? drawableSize_() : glm::ivec2(0);
    if (size.x <= 0 || size.y <= 0) return image;
    image.width = size.x;
    image.height = size.y;
    std::vector<std::uint8_t> bottomUp(std::size_t(size.x) * size.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows start at the bottom; images start at the top.
    image.rgba.resize(bottomUp.size());
    const std::size_t row = std::size_t(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&bottomUp[std::size_t(size.y - 1 - y) * row], row, &image.rgba[std::size_t(y) * row]);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the screen is opaque
    return image;
}

bool Renderer::captureFrame(const std::string& path) const {
    const FrameImage image = readFrame();
    if (image.rgba.empty() || !detail::writePng(path, image.width, image.height, image.rgba)) {
        std::fprintf(stderr, "renderer: cannot write the screenshot %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
