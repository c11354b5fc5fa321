/*
 * Builds a fixed showcase battlefield under one root object, with a camera and sun, two sides
 * facing each other, particles and scenery. Small builders assemble each model from simple shapes,
 * placed relative to the model's own object, so that moving or turning that object carries the
 * whole model along. They take their materials from one shared palette. The particle systems are
 * run forward while they are being built, so the first frame already shows them under way. Extra
 * soldiers for benchmarks are added last and change nothing else.
 */
#include "engine/render/demo_scene.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/picture_renderer.h"
#include "engine/render/sunlight.h"
#include "engine/render/trail_renderer.h"

namespace engine {

namespace {

// Each material is made once and handed to many parts, so changing one later shows on the parts
// that hold it.
struct Palette {
    std::shared_ptr<Material> grass = Material::make({0.42f, 0.74f, 0.33f});
    std::shared_ptr<Material> path = Material::make({0.83f, 0.74f, 0.52f});
    std::shared_ptr<Material> skin = Material::make({0.98f, 0.80f, 0.62f});
    std::shared_ptr<Material> blue = Material::make({0.22f, 0.47f, 0.95f});
    std::shared_ptr<Material> red = Material::make({0.90f, 0.24f, 0.22f});
    std::shared_ptr<Material> darkBlue = Material::make({0.14f, 0.26f, 0.55f});
    std::shared_ptr<Material> darkRed = Material::make({0.50f, 0.14f, 0.13f});
    std::shared_ptr<Material> metal = Material::make({0.30f, 0.32f, 0.36f});
    std::shared_ptr<Material> stone = Material::make({0.72f, 0.70f, 0.66f});
    std::shared_ptr<Material> roof = Material::make({0.80f, 0.30f, 0.25f});
    std::shared_ptr<Material> wood = Material::make({0.55f, 0.36f, 0.22f});
    std::shared_ptr<Material> leaves = Material::make({0.25f, 0.58f, 0.30f});
    std::shared_ptr<Material> rock = Material::make({0.58f, 0.60f, 0.62f});
};

const Palette& palette() {
    // Made on the first call and kept until the program ends, so a scene built later uses the same
    // materials.
    static const Palette p;
    return p;
}

// Adds a child with a single mesh, its pose counted from the parent. The child is returned so that
// a caller can adjust its renderer, as the ground and the road do to stop casting shadows.
Object* part(Object& parent, const std::string& name, MeshShape shape, const std::shared_ptr<Material>& material,
             glm::vec3 position, glm::vec3 scale, glm::vec3 euler = glm::vec3(0.f)) {
    Object* o = parent.createChild(name);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    o->transform().setLocalEulerAngles(euler);
    auto* r = o->addComponent<MeshRenderer>();
    r->shape = shape;
    r->material = material;
    return o;
}

void buildTank(Object& parent, glm::vec3 position, float yaw) {
    const Palette& p = palette();
    Object* tank = parent.createChild("Tank");
    tank->transform().setLocalPosition(position);
    tank->transform().setLocalEulerAngles({0.f, yaw, 0.f});
    part(*tank, "Hull", MeshShape::RoundedBox, p.blue, {0.f, 0.55f, 0.f}, {1.5f, 0.55f, 2.2f});
    part(*tank, "TrackL", MeshShape::RoundedBox, p.metal, {-0.85f, 0.3f, 0.f}, {0.4f, 0.55f, 2.4f});
    part(*tank, "TrackR", MeshShape::RoundedBox, p.metal, {0.85f, 0.3f, 0.f}, {0.4f, 0.55f, 2.4f});
    part(*tank, "Turret", MeshShape::RoundedBox, p.darkBlue, {0.f, 1.05f, -0.1f}, {1.0f, 0.5f, 1.1f});
    // A cylinder stands along y, so a quarter turn about x lays the barrel along the tank's z
    // axis.
    part(*tank, "Barrel", MeshShape::Cylinder, p.metal, {0.f, 1.1f, 0.95f}, {0.18f, 0.7f, 0.18f}, {90.f, 0.f, 0.f});
}

void buildTower(Object& parent, glm::vec3 position) {
    const Palette& p = palette();
    Object* tower = parent.createChild("Tower");
    tower->transform().setLocalPosition(position);
    // The heights are stacked by hand: a taller base means raising the rim, the roof and the
    // soldier too.
    part(*tower, "Base", MeshShape::Cylinder, p.stone, {0.f, 1.5f, 0.f}, {1.6f, 3.f, 1.6f});
    part(*tower, "Rim", MeshShape::Cylinder, p.stone, {0.f, 3.15f, 0.f}, {2.0f, 0.3f, 2.0f});
    part(*tower, "Roof", MeshShape::Cone, p.roof, {0.f, 4.0f, 0.f}, {2.2f, 1.4f, 2.2f});
    // The soldier is a child of the tower, so his position counts from its foot. Half a turn makes
    // him face -z, toward the camera.
    buildDemoSoldier(*tower, {0.f, 3.3f, -0.7f}, 1)->transform().setLocalEulerAngles({0.f, 180.f, 0.f});
}

void buildFortress(Object& parent, glm::vec3 position) {
    const Palette& p = palette();
    Object* fort = parent.createChild("Fortress");
    fort->transform().setLocalPosition(position);
    part(*fort, "Keep", MeshShape::RoundedBox, p.stone, {0.f, 2.f, 0.f}, {6.f, 4.f, 3.f});
    part(*fort, "Gate", MeshShape::Box, p.wood, {0.f, 1.f, -1.52f}, {1.6f, 2.f, 0.1f});
    part(*fort, "Ramp", MeshShape::Wedge, p.path, {0.f, 0.25f, -2.2f}, {2.f, 0.5f, 1.4f}, {0.f, 180.f, 0.f});
    // The four stand 1.5 apart at x = -2.25, -0.75, 0.75 and 2.25, which centres the row on the
    // keep.
    for (int i = 0; i < 4; ++i)
        part(*fort, "Merlon" + std::to_string(i), MeshShape::Box, p.stone, {-2.25f + 1.5f * float(i), 4.35f, -1.2f},
             {0.7f, 0.7f, 0.5f});
    // The sign mirrors the pair to x = -3.4 and 3.4. Both sides use the same object names, so a
    // name alone does not tell them apart.
    for (float side : {-1.f, 1.f}) {
        part(*fort, "Turret", MeshShape::Cylinder, p.stone, {3.4f * side, 2.6f, 0.f}, {1.8f, 5.2f, 1.8f});
        part(*fort, "TurretRoof", MeshShape::Cone, p.roof, {3.4f * side, 6.0f, 0.f}, {2.3f, 1.6f, 2.3f});
    }
    Object* flag = part(*fort, "Flag", MeshShape::Box, p.red, {0.4f, 5.6f, 0.f}, {0.8f, 0.5f, 0.05f});
    part(*fort, "Pole", MeshShape::Cylinder, p.wood, {-0.05f, -0.6f, 0.f}, {0.1f, 3.f, 2.f});
    (void)flag;
}

void buildTree(Object& parent, glm::vec3 position, float size) {
    const Palette& p = palette();
    Object* tree = parent.createChild("Tree");
    tree->transform().setLocalPosition(position);
    // Scaling the tree's own object lets trunk and crown grow together from the foot: at size 1.2
    // the crown's centre rises from 1.5 to 1.8.
    tree->transform().setLocalScale(glm::vec3(size));
    part(*tree, "Trunk", MeshShape::Cylinder, p.wood, {0.f, 0.4f, 0.f}, {0.3f, 0.8f, 0.3f});
    part(*tree, "Crown", MeshShape::Cone, p.leaves, {0.f, 1.5f, 0.f}, {1.4f, 1.8f, 1.4f});
}

ParticleSystem* smoke(Object& parent, glm::vec3 position) {
    Object* o = parent.createChild("Smoke");
    o->transform().setLocalPosition(position);
    auto* s = o->addComponent<ParticleSystem>();
    s->looping = true;
    s->destroyOnFinish = false;
    s->rate = 14.f;
    s->lifetime = {1.6f, 2.4f};
    s->startSpeed = {0.8f, 1.4f};
    s->direction = {0.f, 1.f, 0.f};
    s->coneAngle = 15.f;
    s->gravity = -0.3f;
    s->startSize = {0.6f, 0.9f};
    s->sizeOverLife = AnimationCurve::linear(0.f, 0.6f, 1.f, 2.2f);
    s->startColor = {0.35f, 0.35f, 0.38f, 0.75f};
    s->startColorAlt = {0.5f, 0.5f, 0.52f, 0.7f};
    // With alpha ending at 0, a puff fades out instead of vanishing at once.
    s->endColor = {0.75f, 0.75f, 0.78f, 0.f};
    s->picture = "smoke";
    // The settings come first, then play(), then the steps below, so that the run ahead uses the
    // values set above.
    s->play();
    // Thirty steps of 0.1 make 3 seconds, more than the longest lifetime of 2.4, so the oldest
    // puffs have already gone and the column is at its full height.
    for (int i = 0; i < 30; ++i) s->simulate(0.1f);  // already billowing on the first frame
    return s;
}

ParticleSystem* explosion(Object& parent, glm::vec3 position) {
    Object* o = parent.createChild("Explosion");
    o->transform().setLocalPosition(position);
    auto* s = o->addComponent<ParticleSystem>();
    s->looping = true;  // the demo keeps exploding so every screenshot shows it
    s->destroyOnFinish = false;
    // Longer than the longest lifetime of 0.9, so one blast has faded before the loop starts the
    // next.
    s->duration = 1.2f;
    s->burst = 40;
    // Without a steady rate, the particles come from the burst alone.
    s->rate = 0.f;
    s->lifetime = {0.5f, 0.9f};
    s->startSpeed = {2.f, 5.f};
    s->direction = {0.f, 1.f, 0.f};
    s->coneAngle = 80.f;
    s->gravity = 3.f;
    s->drag = 1.5f;
    s->startSize = {0.5f, 1.0f};
    s->sizeOverLife = AnimationCurve::linear(0.f, 1.f, 1.f, 0.3f);
    s->startColor = {1.f, 0.85f, 0.3f, 1.f};
    s->startColorAlt = {1.f, 0.45f, 0.1f, 1.f};
    s->endColor = {0.6f, 0.1f, 0.05f, 0.f};
    s->picture = "glow";
    s->additive = true;
    s->play();
    // Less than the shortest lifetime of 0.5, so the whole burst is still in the air.
    s->simulate(0.2f);  // mid-blast on the first frame
    return s;
}

}  // namespace

// Team 0 gets the blue uniform; any other number gives a red enemy. The position is the point on
// the ground between the feet, counted from the parent. The gun points along +z, so callers turn a
// soldier who should face the other way.
Object* buildDemoSoldier(Object& parent, const glm::vec3& position, int team) {
    const Palette& p = palette();
    const auto& coat = team == 0 ? p.blue : p.red;
    const auto& dark = team == 0 ? p.darkBlue : p.darkRed;
    Object* soldier = parent.createChild(team == 0 ? "Soldier" : "EnemySoldier");
    soldier->transform().setLocalPosition(position);
    part(*soldier, "Body", MeshShape::RoundedBox, coat, {0.f, 0.75f, 0.f}, {0.55f, 0.6f, 0.38f});
    part(*soldier, "Head", MeshShape::Sphere, p.skin, {0.f, 1.25f, 0.f}, {0.36f, 0.36f, 0.36f});
    part(*soldier, "Helmet", MeshShape::Cylinder, dark, {0.f, 1.4f, -0.01f}, {0.4f, 0.12f, 0.4f});
    part(*soldier, "LegL", MeshShape::Box, dark, {-0.13f, 0.23f, 0.f}, {0.18f, 0.46f, 0.2f});
    part(*soldier, "LegR", MeshShape::Box, dark, {0.13f, 0.23f, 0.f}, {0.18f, 0.46f, 0.2f});
    part(*soldier, "Gun", MeshShape::Box, p.metal, {0.3f, 0.8f, 0.25f}, {0.09f, 0.09f, 0.6f});
    return soldier;
}

// All objects made here hang below the returned root, so that one object holds the whole demo.
Object* buildDemoScene(Scene& scene, const DemoOptions& options) {
    const Palette& p = palette();
    Object* root = scene.createObject("Demo");

    Object* cameraObject = root->createChild("Camera");
    cameraObject->transform().setLocalPosition({0.f, 12.f, -15.f});
    // Looking down 30 degrees from a height of 12, the centre of the view meets the ground 12 /
    // tan 30 = 20.8 ahead, near z = 5.8, between the board and the tower.
    cameraObject->transform().setLocalEulerAngles({30.f, 0.f, 0.f});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->fieldOfView = 64.f;
    camera->clearColor = {0.60f, 0.80f, 0.96f, 1.f};

    Object* sunObject = root->createChild("Sun");
    sunObject->transform().setLocalEulerAngles({55.f, -35.f, 0.f});
    auto* sun = sunObject->addComponent<Sunlight>();
    // Copied from the camera, so clearColor has to be set before this line. With fog and sky in
    // one colour, the far ground fades out without a visible edge.
    sun->fogColor = camera->clearColor;
    sun->fogStart = 35.f;
    sun->fogEnd = 90.f;
    sun->shadowDistance = 45.f;

    part(*root, "Ground", MeshShape::Plane, p.grass, {0.f, 0.f, 20.f}, {80.f, 1.f, 160.f})
        ->getComponent<MeshRenderer>()->castShadows = false;
    // Lifted 0.01 above the grass, as two planes at one height would flicker. The cells at 0.03
    // and the marker at 0.05 lie higher still for the same reason.
    part(*root, "Road", MeshShape::Plane, p.path, {0.f, 0.01f, 20.f}, {6.f, 1.f, 160.f})
        ->getComponent<MeshRenderer>()->castShadows = false;

    // The board: a row of cells with squads standing on some of them.
    for (int i = 0; i < 5; ++i) {
        Object* cell = root->createChild("Cell" + std::to_string(i));
        // Five cells run from x = -4.4 to 4.4, centred on the road; tiles 2 wide at a spacing of
        // 2.2 leave gaps of 0.2.
        cell->transform().setLocalPosition({-4.4f + 2.2f * float(i), 0.03f, -2.f});
        cell->transform().setLocalEulerAngles({90.f, 0.f, 0.f});
        auto* tile = cell->addComponent<PictureRenderer>();
        tile->picture = "tile";
        // Facing by the object makes the tile follow the quarter turn above and lie flat.
        tile->facing = PictureFacing::Object;
        tile->size = {2.f, 2.f};
        tile->tint = {1.f, 1.f, 1.f, 0.55f};
    }
    // The same spacing as the cells, so soldiers stand on the first three; the tank at x = 2.2
    // takes the fourth and the fifth stays empty.
    for (int i = 0; i < 3; ++i)
        buildDemoSoldier(*root, {-4.4f + 2.2f * float(i), 0.f, -2.f}, 0);
    buildTank(*root, {2.2f, 0.f, -2.f}, 0.f);
    // A squad marching up the road.
    for (int i = 0; i < 6; ++i)
        buildDemoSoldier(*root, {-1.2f + 1.2f * float(i % 3), 0.f, 4.f + 1.3f * float(i / 3)}, 0);

    // The enemy position.
    buildTower(*root, {-5.5f, 0.f, 12.f});
    // The guards stand at x = -1.8, -0.6, 0.6 and 1.8, turned to face the squad on the road.
    for (int i = 0; i < 4; ++i)
        buildDemoSoldier(*root, {-1.8f + 1.2f * float(i), 0.f, 13.f}, 1)
            ->transform().setLocalEulerAngles({0.f, 180.f, 0.f});
    buildFortress(*root, {0.f, 0.f, 22.f});

    // Health bar over the tower: a dark back and a partly filled front.
    for (int layer = 0; layer < 2; ++layer) {
        Object* bar = root->createChild(layer == 0 ? "HealthBack" : "HealthFill");
        bar->transform().setLocalPosition({-5.5f, 5.6f, 12.f});
        auto* picture = bar->addComponent<PictureRenderer>();
        picture->picture = "bar";
        picture->size = {2.4f, 0.4f};
        picture->tint = layer == 0 ? Color{0.1f, 0.1f, 0.1f, 0.8f} : Color{0.95f, 0.25f, 0.2f, 1.f};
        picture->fill = layer == 0 ? 1.f : 0.65f;
        // Back and fill share one position, so distance cannot decide which is in front; the
        // higher order puts the fill on top.
        picture->sortOrder = layer;
    }
    // A target marker on the ground.
    Object* marker = root->createChild("Marker");
    marker->transform().setLocalPosition({3.f, 0.05f, 14.f});
    marker->transform().setLocalEulerAngles({90.f, 0.f, 0.f});
    auto* markerPicture = marker->addComponent<PictureRenderer>();
    markerPicture->picture = "marker";
    markerPicture->facing = PictureFacing::Object;
    markerPicture->size = {2.5f, 2.5f};
    markerPicture->tint = {1.f, 0.9f, 0.2f, 0.9f};

    // The smoke repeats the positions of the tower and of the fortress's right turret (x = 3.4, z
    // = 22) as plain numbers. Moving either building means moving its smoke, and for the tower its
    // health bar too.
    smoke(*root, {-5.5f, 4.5f, 12.f});
    smoke(*root, {3.4f, 6.5f, 22.f});
    // The same x and z as the marker, so the blast goes off on the target.
    explosion(*root, {3.f, 0.5f, 14.f});

    // Scenery along both sides.
    for (int i = 0; i < 10; ++i) {
        // Ten rows, 4.5 apart, from z = -6 to 34.5.
        const float z = -6.f + 4.5f * float(i);
        // The remainders vary the row without random numbers, so each run looks the same: x steps
        // through -9, -10 and -11 while the size switches between 1 and 1.2.
        buildTree(*root, {-9.f - float(i % 3), 0.f, z}, 1.f + 0.2f * float(i % 2));
        // Starting the cycle one step later, at x = 10, and 2 further up the field keeps this side
        // from mirroring the other.
        buildTree(*root, {9.f + float((i + 1) % 3), 0.f, z + 2.f}, 1.1f - 0.15f * float(i % 2));
    }
    part(*root, "Rock", MeshShape::RoundedBox, p.rock, {6.f, 0.3f, 6.f}, {1.2f, 0.7f, 1.f}, {0.f, 30.f, 0.f});
    part(*root, "Rock", MeshShape::Sphere, p.rock, {-6.5f, 0.2f, 3.f}, {1.f, 0.6f, 0.9f});

    // A rocket trail already laid: a ribbon that keeps fading where it is.
    Object* rocket = root->createChild("RocketTrail");
    rocket->transform().setLocalPosition({5.f, 6.f, 8.f});
    auto* trail = rocket->addComponent<TrailRenderer>();
    trail->time = 1e6f;  // stays in the still demo
    trail->startWidth = 0.35f;
    trail->endWidth = 0.1f;
    trail->startColor = {0.95f, 0.95f, 0.95f, 0.9f};
    trail->endColor = {0.8f, 0.8f, 0.8f, 0.3f};

    // Benchmark blocks: soldiers in a grid up the field.
    for (int i = 0; i < options.extraUnits; ++i) {
        // Rows of 20 run from x = -9.5 to 9.5. For i = 25, column 5 and row 1 give x = -4.5 and z
        // = 2.9, and the odd number makes a red soldier. As 20 is even, each column holds one
        // team. A count of zero or below adds nobody.
        const int column = i % 20, row = i / 20;
        buildDemoSoldier(*root, {-9.5f + float(column), 0.f, 2.f + 0.9f * float(row)}, i % 2);
    }
    return root;
}

}  // namespace engine
