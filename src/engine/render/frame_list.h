#pragma once
// One frame as the renderer's front end planned it (FramePlanner), in plain C++
// with no GL: what to clear to, whether and where the 3D scene is drawn, the mesh
// batches by program with their instances, the particles, and the interface's
// vertices in batches by program, with counts of what was left out and why. The
// GL backend only uploads and draws it; the headless backend keeps it, so every
// decision about what to draw is tested without a context.
//
// Pixels are those of the target drawn into, y up, unless a field says otherwise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/math.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace cf {

// The per-instance data the mesh programs read, laid out as uploaded.
struct MeshInstance {
    Mat4 model;
    Color color;
    Vec4 surface;  // emission, pattern (0 none, 1 stripes, 2 dots, 3 hazard), edge width (m), outline (1) or lit (0)
};

// The kinds of surface, one mesh program each, so that a pixel runs only the code
// of its own kind: 0 is the outline shell (its colour, fogged); kinds 1.. are lit,
// 1 + 2 * pattern (0 none, 1 stripes, 2 dots, 3 hazard) + 1 with glowing edges.
inline constexpr int kMeshSurfaceKinds = 9;
// The kind for an instance's surface values: pattern, edge width (m), outline (1).
int meshSurfaceKind(float pattern, float edgeWidth, float outline);

// Instances of one mesh drawn in one call: one winding, one culled side, one kind
// of surface (one program).
struct MeshBatch {
    std::shared_ptr<Mesh> mesh;
    bool mirrored = false;   // its model matrices turn the winding over
    bool insideOut = false;  // outline shells: only the faces turned away are drawn
    int surfaceKind = 0;
    std::size_t first = 0, count = 0;  // records in FrameList::instances, nearest first
    // Its paint is see-through (alpha below 1): drawn after every opaque batch,
    // blended, writing no depth. The planner lists these last.
    bool translucent = false;
};

// Static pieces (MeshRenderer::isStatic) of one paint and one kind of surface,
// merged into one mesh, made once for a stretch of the world along z. Each vertex
// carries its piece's model matrix, so the mesh programs shade a merged piece
// exactly as they shade an instance of its own mesh.
struct StaticVertex {
    Vec3 position;  // the piece's mesh space
    Vec3 normal;
    Mat4 model;
};
struct StaticMesh {
    std::vector<StaticVertex> vertices;
    std::vector<std::uint32_t> indices;  // piece after piece, ordered along the world's z
    struct Piece {
        std::size_t firstIndex = 0, indexCount = 0;
        Vec3 centre{0.0f};  // world: a sphere holding the piece
        float radius = 0.0f;
    };
    std::vector<Piece> pieces;
    Vec3 centre{0.0f};  // world: a sphere holding every piece
    float radius = 0.0f;
    Color color{1.0f};  // the paint of every piece: MeshInstance's color and surface
    Vec4 surface{0.0f};
    bool mirrored = false, insideOut = false;
    int surfaceKind = 0;
};
// The part of a static mesh drawn this frame: the pieces from the first to the
// last not culled, in one call.
struct StaticBatch {
    std::shared_ptr<const StaticMesh> mesh;
    std::size_t firstIndex = 0, indexCount = 0;
};

// The camera's view of the frame, world space.
struct SceneView {
    Mat4 viewProjection{1.0f};
    // The projection times the view's turn alone, no translation: the sky's.
    Mat4 turnProjection{1.0f};
    Vec3 eye{0.0f}, forward{kForward}, right{kRight}, up{kUp};
    Vec3 horizon{0.0f};  // the camera's clear colour: the sky's horizon, and what the fog fades to
    Vec2 fog{0.0f};      // start, end: metres from the eye
    // The sky's clouds, over its gradient from the horizon colour.
    SkyClouds clouds = kDefaultSkyClouds;
};

// One particle as the particle program reads it.
struct ParticleInstance {
    Vec4 centreSize;  // world centre, size in metres
    Color color;      // alpha already faded by age
};

// The interface's programs, one per kind of shape. Figure: triangle, star and
// ship; Flat fills the inside of an opaque shape with its colour alone.
enum class UiProgram { Text = 0, Box, Circle, Figure, Flat };
inline constexpr int kUiProgramCount = 5;

// One corner of an interface quad, as the interface programs read it.
struct UiVertex {
    Vec2 position;  // target pixels, y up
    Vec2 local;     // pixels from the shape's centre, or atlas coordinates
    Color color;
    Vec4 shape;  // kind (0 text, 1 rectangle, 2 rounded, 3 circle, 4 triangle, 5 star, 6 ship), outline width, corner
                 // radius, unused
    Vec2 halfSize;
    bool operator==(const UiVertex&) const = default;
};

struct UiBatch {
    UiProgram program = UiProgram::Box;
    std::size_t firstVertex = 0, vertexCount = 0;  // in FrameList::uiVertices, six a quad
};

// The sky's draws: the dome and the stars; its triangles (the dome's eight rings
// of sixteen segments, two a quad, and 600 stars, two each).
inline constexpr int kSkyDrawCalls = 2;
inline constexpr long kSkyTriangles = 2L * 8 * 16 + 2L * 600;

struct FrameList {
    Vec2 target{1.0f};  // pixels
    // An opaque rectangle over the whole target: its colour is the clear colour,
    // and nothing under it, the 3D scene included, is drawn.
    std::optional<Color> cover;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};  // the cover's, else the camera's, else black

    // The 3D scene: drawn when there is a camera, no cover and a window left to it.
    bool sceneDrawn = false;
    // The smallest rectangle of whole pixels outside of which opaque interface
    // shapes hide the scene; the whole target when none does.
    Rect sceneWindow;
    bool sceneCropped = false;  // the window is less than the target: the scene is scissored to it
    SceneView view;             // when sceneDrawn
    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> meshBatches;
    int meshInstances = 0;    // of visible renderers with a drawable mesh, culled or not
    int outsideView = 0;      // of which culled: wholly outside the view
    int behindInterface = 0;  // of which culled: in the view, but wholly outside the scene window
    // Of which culled: wholly past the fog's end, where every pixel of it would be
    // the fog's colour.
    int pastFog = 0;
    // Merged static pieces, drawn before the mesh batches; their pieces count among
    // meshInstances and, when left out of the drawn part, among the culled.
    std::vector<StaticBatch> staticBatches;
    long staticMerges = 0;   // times the static pieces were merged so far, this frame's included
    long meshTriangles = 0;  // of the mesh batches, every instance counted, and of the static batches drawn
    std::vector<ParticleInstance> particles;

    // The interface, drawn over the scene.
    std::vector<UiVertex> uiVertices;  // batch after batch
    std::vector<UiBatch> uiBatches;
    int uiQuads = 0;        // shapes and glyphs drawn (a cut shape counts once)
    int uiHiddenQuads = 0;  // left out: under an opaque shape, or under the cover, or a dimmer folded in
    // Everything that decides this frame's pixels is as it was the frame before:
    // the target, the cover and clear colour, the scene's view, instances, batches
    // and particles, and the interface's vertices and batches. A backend that kept
    // a copy of that frame may show the copy instead (a still panel over a stopped
    // run, a menu standing still).
    bool sameAsLast = false;
    // The scene is drawn, and the sky's inputs (the view's turn and projection, the
    // horizon colour, the target and the scene's window) are as they were the frame
    // before, which drew the scene too: a backend may show the sky from a copy.
    bool skySameAsLast = false;
    // And so were the two frames before it, with no still frame between (whose copy
    // takes the sky's place): the second of them kept a copy of the sky, which this
    // one shows (GlSky), so none of the sky's triangles is drawn.
    bool skyFromCopy = false;

    int culledInstances() const { return outsideView + behindInterface + pastFog; }
    bool skyDrawn() const { return sceneDrawn && !skyFromCopy; }
    // Every triangle the frame draws: the sky (unless shown from its copy), meshes,
    // particles (two each) and interface quads (two each).
    long primitives() const {
        return (skyDrawn() ? kSkyTriangles : 0) + meshTriangles + 2L * static_cast<long>(particles.size()) +
               2L * uiQuads;
    }
    // The same with the sky drawn, as a frame whose view turns draws it.
    long primitivesWithSky() const { return primitives() + (skyDrawn() ? 0 : kSkyTriangles); }
    int meshDrawCalls() const { return static_cast<int>(meshBatches.size() + staticBatches.size()); }
    int uiDrawCalls() const { return static_cast<int>(uiBatches.size()); }
    // Every draw the frame asks for: sky (unless shown from its copy), meshes,
    // particles and interface.
    int drawCalls() const {
        return (skyDrawn() ? kSkyDrawCalls : 0) + (sceneDrawn && !particles.empty() ? 1 : 0) + meshDrawCalls() +
               uiDrawCalls();
    }
};

}  // namespace cf
