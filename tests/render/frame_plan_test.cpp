// The renderer's front end without GL: small scenes planned through the headless
// backend, and what its frame list holds (culling and why, batches, the interface's
// occlusion, cover and dimmers, the draws a frame asks for).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/headless/headless_game.h"
#include "engine/render/button_look.h"
#include "engine/render/frame_list.h"
#include "engine/render/static_batch.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/particles.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {
namespace {

constexpr float kWidth = 320.0f;
constexpr float kHeight = 180.0f;
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1.0f};

class FramePlan : public ::testing::Test {
protected:
    static HeadlessOptions smallScreen() {
        HeadlessOptions options;
        options.screenSize = Vec2{kWidth, kHeight};
        return options;
    }
    void SetUp() override { game_.renderer().planFrames(); }

    // Loads a scene filled by `build`, runs its first frame and returns its plan.
    const FrameList& load(const std::function<void(Scene&)>& build) {
        const std::string name = "plan scene " + std::to_string(++scenes_);
        game_.engine().scenes().registerScene(name, 100 + scenes_, build);
        game_.engine().scenes().loadScene(name);
        game_.step(1);
        return step();
    }
    const FrameList& step() {
        game_.step(1);
        const FrameList* plan = game_.renderer().lastPlan();
        EXPECT_TRUE(plan);
        return *plan;
    }

    GameObject& addCamera(Scene& scene, Vec3 position) {
        GameObject& object = scene.createObject("camera");
        object.transform().setLocalPosition(position);
        object.addComponent<Camera>();
        return object;
    }
    GameObject& addBox(Scene& scene, Vec3 position, Material material = {"paint", kRed, 0.0f, SurfacePattern::None},
                       Vec3 size = Vec3{1.0f}, const std::shared_ptr<Mesh>& mesh = nullptr) {
        GameObject& object = scene.createObject("box");
        object.transform().setLocalPosition(position);
        object.transform().setLocalScale(size);
        auto renderer = object.addComponent<MeshRenderer>();
        renderer->mesh = mesh ? mesh : box_;
        renderer->setMaterial(std::make_shared<Material>(material));
        return object;
    }
    GameObject& addCanvas(Scene& scene) {
        GameObject& object = scene.createObject("canvas");
        object.addComponent<Canvas>()->referenceSize = Vec2{1280.0f, 720.0f};
        object.addComponent<RectTransform>();
        return object;
    }
    // An image of `color` under `parent`, placed by `place`.
    GameObject& addImage(Scene& scene, GameObject& parent, Color color, Image::Shape shape,
                         const std::function<void(RectTransform&)>& place) {
        GameObject& object = scene.createObject("image", &parent);
        place(*object.addComponent<RectTransform>());
        auto image = object.addComponent<Image>();
        image->color = color;
        image->shape = shape;
        return object;
    }
    // Between the anchors (fractions of the parent).
    GameObject& addPanel(Scene& scene, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Color color) {
        return addImage(scene, parent, color, Image::Shape::Rectangle, [&](RectTransform& rect) {
            rect.anchorMin = anchorMin;
            rect.anchorMax = anchorMax;
            rect.sizeDelta = Vec2{0.0f};
        });
    }
    // Of `size` canvas units centred `centre` units from the canvas centre.
    GameObject& addWidget(Scene& scene, GameObject& parent, Vec2 centre, Vec2 size, Color color,
                          Image::Shape shape = Image::Shape::Rectangle) {
        return addImage(scene, parent, color, shape, [&](RectTransform& rect) {
            rect.anchoredPosition = centre;
            rect.sizeDelta = size;
        });
    }

    HeadlessGame game_{smallScreen()};
    std::shared_ptr<Mesh> box_ = Mesh::box();
    int scenes_ = 0;
};

// Instances wholly outside the view are culled as outside it, a sliver inside is
// kept; an opaque panel over the right half from top to bottom culls what lies
// behind it as behind the interface, and the scene is drawn in the rest alone.
TEST_F(FramePlan, CulledInstancesAndWhy) {
    const struct {
        const char* name;
        bool panel;
        int outside, behind, drawn;
    } cases[] = {
        {"no panel", false, 2, 0, 2},
        {"panel over the right half", true, 2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameList& plan = load([&](Scene& scene) {
            addCamera(scene, {0.0f, 0.0f, 0.0f});
            addBox(scene, {0.0f, 0.0f, -5.0f});   // behind the eye
            addBox(scene, {40.0f, 0.0f, 10.0f});  // far off to the right
            addBox(scene, {-2.5f, 0.0f, 10.0f});  // in the left half
            addBox(scene, {10.5f, 0.0f, 10.0f});  // its left quarter inside the right edge
            if (c.panel) addPanel(scene, addCanvas(scene), {0.5f, 0.0f}, {1.0f, 1.0f}, {0.1f, 0.1f, 0.5f, 1.0f});
        });
        EXPECT_TRUE(plan.sceneDrawn);
        EXPECT_EQ(plan.meshInstances, 4);
        EXPECT_EQ(plan.outsideView, c.outside);
        EXPECT_EQ(plan.behindInterface, c.behind);
        EXPECT_EQ(plan.instances.size(), static_cast<std::size_t>(c.drawn));
        EXPECT_EQ(plan.sceneCropped, c.panel);
        const Rect window = plan.sceneWindow;
        EXPECT_EQ(window.min, Vec2(0.0f));
        EXPECT_EQ(window.max, c.panel ? Vec2(kWidth / 2.0f, kHeight) : Vec2(kWidth, kHeight));
    }
}

// One batch per mesh, winding and kind of surface, whatever the order the objects
// come in; within a batch the instances go nearest first.
TEST_F(FramePlan, BatchesByMeshWindingAndKindNearestFirst) {
    const std::shared_ptr<Mesh> other = Mesh::box(Vec3{0.5f});
    const Material stripes{"stripes", kRed, 0.0f, SurfacePattern::Stripes};
    const FrameList& plan = load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -10.0f});
        for (const float z : {6.0f, 2.0f, 4.0f}) addBox(scene, {-2.0f, 0.0f, z});
        addBox(scene, {0.0f, 0.0f, 0.0f}, {"paint", kRed, 0.0f, SurfacePattern::None}, Vec3{1.0f}, other);
        addBox(scene, {2.0f, 0.0f, 0.0f}, {"paint", kRed, 0.0f, SurfacePattern::None}, Vec3{-1.0f, 1.0f, 1.0f});
        addBox(scene, {2.0f, 2.0f, 0.0f}, stripes);
        addBox(scene, {-2.0f, 0.0f, 3.0f});  // joins the first batch
    });
    ASSERT_EQ(plan.meshBatches.size(), 4u);
    const MeshBatch& first = plan.meshBatches[0];
    EXPECT_EQ(first.mesh, box_);
    EXPECT_FALSE(first.mirrored);
    EXPECT_EQ(first.count, 4u);
    for (std::size_t i = 0; i + 1 < first.count; ++i)
        EXPECT_LT(plan.instances[first.first + i].model[3].z, plan.instances[first.first + i + 1].model[3].z)
            << "nearest first";
    EXPECT_EQ(plan.meshBatches[1].mesh, other);
    EXPECT_TRUE(plan.meshBatches[2].mirrored);
    EXPECT_EQ(plan.meshBatches[3].surfaceKind, meshSurfaceKind(1.0f, 0.0f, 0.0f));
    EXPECT_NE(plan.meshBatches[3].surfaceKind, plan.meshBatches[0].surfaceKind);
    EXPECT_EQ(plan.drawCalls(), kSkyDrawCalls + 4);
}

// An opaque rectangle over the whole target is the cover: the clear colour, with
// neither the scene nor anything under it planned; a dimmer over it is folded into
// the cover and what lies between; a shape wholly under an opaque one is hidden.
TEST_F(FramePlan, TheInterfaceHidesWhatNobodyCanSee) {
    GameObject* screen = nullptr;
    const FrameList& plan = load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -5.0f});
        addBox(scene, {0.0f, 0.0f, 0.0f});
        GameObject& canvas = addCanvas(scene);
        screen = &addPanel(scene, canvas, Vec2{0.0f}, Vec2{1.0f}, {0.0f, 0.0f, 0.8f, 1.0f});
        addWidget(scene, canvas, {-300.0f, 0.0f}, {100.0f, 100.0f}, {0.0f, 1.0f, 0.0f, 1.0f});  // under the next
        addWidget(scene, canvas, {-300.0f, 0.0f}, {300.0f, 300.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
        addPanel(scene, canvas, Vec2{0.0f}, Vec2{1.0f}, {0.2f, 0.2f, 0.2f, 0.75f});  // a dimmer
    });
    ASSERT_TRUE(plan.cover);
    EXPECT_FALSE(plan.sceneDrawn);
    EXPECT_TRUE(plan.meshBatches.empty());
    EXPECT_EQ(plan.drawCalls(), plan.uiDrawCalls());
    const float dim = 0.2f * 0.75f;
    EXPECT_NEAR(plan.cover->b, 0.8f * 0.25f + dim, 1e-5f);
    EXPECT_EQ(plan.clearColor, *plan.cover);
    EXPECT_EQ(plan.uiQuads, 1) << "the red square alone";
    EXPECT_EQ(plan.uiHiddenQuads, 3) << "the cover, the green square under the red, the dimmer";
    ASSERT_FALSE(plan.uiVertices.empty());
    EXPECT_NEAR(plan.uiVertices[0].color.r, 1.0f * 0.25f + dim, 1e-5f) << "the red square through the dimmer";

    screen->setActive(false);
    const FrameList& open = step();
    EXPECT_FALSE(open.cover);
    EXPECT_TRUE(open.sceneDrawn);
    EXPECT_EQ(open.meshInstances, 1);
}

// Quads of one program share a draw as long as no quad of another program lies
// between them where they overlap: the picture stays the one in hierarchy order.
TEST_F(FramePlan, InterfaceBatchesKeepTheOrderWhereShapesOverlap) {
    const struct {
        const char* name;
        float circleX, lastX;  // canvas units from the centre; the first square is at -300
        int batches;
    } cases[] = {
        {"the circle apart", 0.0f, 300.0f, 2},
        {"the circle between two squares it overlaps", -290.0f, -280.0f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameList& plan = load([&](Scene& scene) {
            GameObject& canvas = addCanvas(scene);
            addWidget(scene, canvas, {-300.0f, 0.0f}, {40.0f, 40.0f}, {1.0f, 0.0f, 0.0f, 0.5f});
            addWidget(scene, canvas, {c.circleX, 0.0f}, {40.0f, 40.0f}, {0.0f, 1.0f, 0.0f, 0.5f}, Image::Shape::Circle);
            addWidget(scene, canvas, {c.lastX, 0.0f}, {40.0f, 40.0f}, {0.0f, 0.0f, 1.0f, 0.5f});
        });
        EXPECT_FALSE(plan.sceneDrawn) << "no camera";
        EXPECT_EQ(plan.uiDrawCalls(), c.batches);
        EXPECT_EQ(plan.drawCalls(), c.batches);
        std::size_t vertices = 0;
        for (const UiBatch& b : plan.uiBatches) {
            EXPECT_EQ(b.firstVertex, vertices);
            vertices += b.vertexCount;
        }
        EXPECT_EQ(vertices, plan.uiVertices.size());
        EXPECT_EQ(plan.uiBatches.front().program, UiProgram::Box);
    }
}

// A frame over a cover laid out as the one before is marked so; any change
// clears the mark for that frame.
TEST_F(FramePlan, AStillScreenIsMarkedLaidOutAsTheFrameBefore) {
    std::shared_ptr<Image> box;
    load([&](Scene& scene) {
        GameObject& canvas = addCanvas(scene);
        addPanel(scene, canvas, Vec2{0.0f}, Vec2{1.0f}, {0.0f, 0.0f, 0.8f, 1.0f});
        box = addWidget(scene, canvas, {0.0f, 0.0f}, {200.0f, 200.0f}, {0.0f, 1.0f, 0.0f, 1.0f})
                  .getComponentShared<Image>();
    });
    EXPECT_TRUE(step().sameAsLast);
    box->color = {1.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_FALSE(step().sameAsLast);
    EXPECT_TRUE(step().sameAsLast);
}

// A run's frame with its scene (a panel over a stopped run) is marked as the frame
// before when nothing in it changed, the sky alone when only the eye moved
// without turning; a turn, a moved block, a changed widget or horizon clears what
// it touches, for that frame only.
TEST_F(FramePlan, AStillRunIsMarkedAsTheFrameBeforeAndTheSkyApart) {
    GameObject* camera = nullptr;
    GameObject* block = nullptr;
    std::shared_ptr<Image> widget;
    load([&](Scene& scene) {
        camera = &addCamera(scene, {0.0f, 0.0f, -5.0f});
        block = &addBox(scene, {0.0f, 0.0f, 5.0f});
        widget = addWidget(scene, addCanvas(scene), {0.0f, 0.0f}, {200.0f, 200.0f}, {0.0f, 1.0f, 0.0f, 0.5f})
                     .getComponentShared<Image>();
    });
    const FrameList& still = step();
    ASSERT_TRUE(still.sceneDrawn);
    ASSERT_EQ(still.meshDrawCalls(), 1);
    EXPECT_TRUE(still.sameAsLast);
    EXPECT_TRUE(still.skySameAsLast);

    struct Case {
        const char* change;
        std::function<void()> apply;
        bool sameSky;
    };
    const Case cases[] = {
        {"the eye moves forward",
         [&] {
             camera->transform().setLocalPosition({0.0f, 0.0f, -4.0f});
         },
         true},
        {"the eye turns", [&] { camera->transform().setLocalRotation(glm::angleAxis(0.1f, kUp)); }, false},
        {"a block moves",
         [&] {
             block->transform().setLocalPosition({0.5f, 0.0f, 5.0f});
         },
         true},
        {"a widget changes colour",
         [&] {
             widget->color = {1.0f, 0.0f, 0.0f, 0.5f};
         },
         true},
        {"the horizon changes",
         [&] {
             camera->getComponent<Camera>()->clearColor = {0.2f, 0.1f, 0.3f, 1.0f};
         },
         false},
        {"the sky's clouds change",
         [&] {
             camera->getComponent<Camera>()->skyClouds[1].tint = {0.2f, 0.0f, 0.0f};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        const FrameList& changed = step();
        EXPECT_FALSE(changed.sameAsLast);
        EXPECT_EQ(changed.skySameAsLast, c.sameSky);
        const FrameList& after = step();
        EXPECT_TRUE(after.sameAsLast);
        EXPECT_TRUE(after.skySameAsLast);
    }
}

// Particles are planned with the scene: their count is the particle draw's.
TEST_F(FramePlan, ParticlesAreOneDrawWithTheScene) {
    std::shared_ptr<ParticleEmitter> emitter;
    load([&](Scene& scene) {
        addCamera(scene, {0.0f, 0.0f, -10.0f});
        GameObject& object = scene.createObject("emitter");
        emitter = object.addComponent<ParticleEmitter>();
        emitter->burstCount = 40;
        emitter->ratePerSecond = 0.0f;
        emitter->startLifetime = 5.0f;
        emitter->play();
    });
    const FrameList& plan = step();
    EXPECT_EQ(plan.particles.size(), 40u);
    EXPECT_EQ(plan.drawCalls(), kSkyDrawCalls + 1);
}

// A button's state shows on its image: disabled greyed and faded, focused lighter
// with a ring; a plain image as it is. (Pressed, which only the interface's input
// sets, is a case of the pixel tests.)
TEST(ButtonLook, EachStateHasItsLook) {
    Image image;
    image.color = {0.2f, 0.4f, 0.8f, 1.0f};
    const Rect rect{{100.0f, 100.0f}, {300.0f, 200.0f}};
    const ImageLook plain = imageLook(image, nullptr, rect, 1.0f);
    EXPECT_EQ(plain.color, image.color);
    EXPECT_FALSE(plain.ring);

    Button disabled;
    disabled.interactable = false;
    disabled.focused = true;
    const ImageLook off = imageLook(image, &disabled, rect, 1.0f);
    EXPECT_LT(off.color.a, image.color.a);
    EXPECT_LT(off.color.b - off.color.r, image.color.b - image.color.r) << "greyer";
    EXPECT_FALSE(off.ring) << "a button that cannot be pressed takes no focus ring";

    Button focused;
    focused.focused = true;
    const ImageLook ring = imageLook(image, &focused, rect, 0.5f);
    EXPECT_GT(ring.color.r, image.color.r);
    ASSERT_TRUE(ring.ring);
    EXPECT_LT(ring.ring->rect.min.x, rect.min.x);
    EXPECT_FLOAT_EQ(rect.min.x - ring.ring->rect.min.x, ring.ring->grow);
}

// Static pieces of one paint come merged, one call for a stretch of them, merged
// once; a stretch wholly past the fog's end is left out whole, and of a stretch the
// fog cuts, only the part up to its last piece short of the fog's end is drawn.
TEST_F(FramePlan, StaticPiecesAreMergedOnceAndTheFogStillCutsThem) {
    const Material green{"green", {0.1f, 0.8f, 0.2f, 1.0f}, 0.0f, SurfacePattern::None};
    const FrameList& plan = load([&](Scene& scene) {
        auto camera = addCamera(scene, Vec3{0.0f, 2.0f, 0.0f}).getComponent<Camera>();
        camera->fogEnd = 120.0f;
        camera->farPlane = 3.0f * StaticBatcher::kStretchMetres;  // the next stretch in view, past the fog
        // Every 10 m from z = 5 to 195, and as many at the start of the next stretch.
        for (int i = 0; i < 40; ++i) {
            const float z = 5.0f + 10.0f * static_cast<float>(i % 20) + (i < 20 ? 0.0f : StaticBatcher::kStretchMetres);
            GameObject& box =
                addBox(scene, Vec3{0.0f, 0.0f, z}, i % 2 ? green : Material{"paint", kRed, 0.0f, SurfacePattern::None});
            box.getComponent<MeshRenderer>()->isStatic = true;
        }
    });
    EXPECT_TRUE(plan.meshBatches.empty()) << "no instance drawn one by one";
    ASSERT_EQ(plan.staticBatches.size(), 2u) << "the two paints of the stretch the eye is in";
    EXPECT_EQ(plan.meshInstances, 40);
    long triangles = 0;
    for (const StaticBatch& batch : plan.staticBatches) {
        EXPECT_EQ(batch.firstIndex, 0u) << "from the nearest piece";
        triangles += static_cast<long>(batch.indexCount / 3);
        // The last piece drawn is the last short of the fog's end (a unit box's sphere is 0.87 m).
        const StaticMesh::Piece& last = batch.mesh->pieces[(batch.firstIndex + batch.indexCount) / 36 - 1];
        EXPECT_LT(last.centre.z, 121.0f);
        EXPECT_GT(last.centre.z, 100.0f);
    }
    EXPECT_EQ(plan.meshTriangles, triangles);
    EXPECT_EQ(triangles, 12L * 12) << "the boxes at z 5 .. 115";
    EXPECT_EQ(plan.pastFog, 28) << "8 of the stretch drawn, the 20 of the next";
    EXPECT_EQ(plan.drawCalls(), kSkyDrawCalls + 2);
    const long merges = plan.staticMerges;
    EXPECT_EQ(merges, 1);
    EXPECT_EQ(step().staticMerges, merges) << "merged once, not every frame";
    EXPECT_TRUE(step().sameAsLast);
}

// A piece called static that moves, changes its paint or is hidden all the same is
// drawn as it is now: its stretch is merged again. See-through paints are never
// merged (they are drawn nearest first, blended).
TEST_F(FramePlan, AStaticPieceThatChangesAfterAllIsDrawnAsItIsNow) {
    GameObject* moved = nullptr;
    std::shared_ptr<Material> paint;
    load([&](Scene& scene) {
        addCamera(scene, Vec3{0.0f, 2.0f, 0.0f});
        for (int i = 0; i < 3; ++i) {
            GameObject& box = addBox(scene, Vec3{0.0f, 0.0f, 10.0f + 5.0f * static_cast<float>(i)});
            box.getComponent<MeshRenderer>()->isStatic = true;
            moved = &box;
        }
        paint = moved->getComponent<MeshRenderer>()->sharedMaterial();
        GameObject& glass =
            addBox(scene, Vec3{0.0f, 0.0f, 30.0f}, {"glass", {0.5f, 0.5f, 1.0f, 0.5f}, 0.0f, SurfacePattern::None});
        glass.getComponent<MeshRenderer>()->isStatic = true;
    });
    const auto pieceAt = [&](const FrameList& plan, float z) {
        for (const StaticBatch& batch : plan.staticBatches)
            for (const StaticVertex& v : batch.mesh->vertices)
                if (v.model[3].z == z) return batch.mesh;
        return std::shared_ptr<const StaticMesh>{};
    };
    const FrameList& before = step();
    ASSERT_EQ(before.meshBatches.size(), 1u);
    EXPECT_TRUE(before.meshBatches[0].translucent);
    ASSERT_TRUE(pieceAt(before, 20.0f));
    const long merges = before.staticMerges;

    moved->transform().setLocalPosition(Vec3{0.0f, 0.0f, 22.0f});
    const FrameList& after = step();
    EXPECT_EQ(after.staticMerges, merges + 1);
    EXPECT_FALSE(pieceAt(after, 20.0f));
    EXPECT_TRUE(pieceAt(after, 22.0f));
    EXPECT_FALSE(after.sameAsLast);

    paint->color = Color{0.2f, 0.3f, 0.9f, 1.0f};
    const FrameList& recoloured = step();
    ASSERT_TRUE(pieceAt(recoloured, 22.0f));
    EXPECT_EQ(pieceAt(recoloured, 22.0f)->color, paint->color);

    moved->getComponent<MeshRenderer>()->visible = false;
    const FrameList& hidden = step();
    EXPECT_FALSE(pieceAt(hidden, 22.0f));
    EXPECT_EQ(hidden.meshInstances, 3) << "two static pieces and the glass";

    ASSERT_FALSE(hidden.staticBatches.empty());
    const std::weak_ptr<const StaticMesh> merged = hidden.staticBatches.front().mesh;
    const FrameList& next = load([](Scene&) {});  // no camera: no scene is drawn
    EXPECT_FALSE(next.sceneDrawn);
    EXPECT_TRUE(merged.expired()) << "the merged meshes go with their scene";
}

}  // namespace
}  // namespace cf
