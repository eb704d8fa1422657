/*
 * Compares two frame lists value by value, with no tolerance, to tell whether they describe the
 * same drawing. samePicture covers the target, the clear and cover values and the UI, then the
 * scene's view, batches, instances and particles when a scene is drawn. sameSky is a narrower test
 * on the scene's placement and a few view values.
 */
#include "engine/render/frame_compare.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace cf {

namespace {

bool sameRect(const Rect& a, const Rect& b) { return a.min == b.min && a.max == b.max; }

// Plain records of floats, compared value by value (so +0 and -0 are equal and a
// NaN differs, as drawing would tell them).
template <typename T>
bool sameFloats(const std::vector<T>& a, const std::vector<T>& b) {
    // The arrays are read as floats below, so a record must be a whole number of them or its last
    // bytes would go uncompared.
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(float) == 0);
    // std::equal below takes its length from the first range alone, so unequal sizes must be
    // turned away before it runs.
    if (a.size() != b.size()) return false;
    const std::size_t count = a.size() * (sizeof(T) / sizeof(float));
    const auto* x = reinterpret_cast<const float*>(a.data());
    const auto* y = reinterpret_cast<const float*>(b.data());
    return std::equal(x, x + count, y);
}

bool sameView(const SceneView& a, const SceneView& b) {
    return a.viewProjection == b.viewProjection && a.turnProjection == b.turnProjection && a.eye == b.eye &&
           a.forward == b.forward && a.right == b.right && a.up == b.up && a.horizon == b.horizon && a.fog == b.fog &&
           a.clouds == b.clouds;
}

bool sameMeshBatches(const std::vector<MeshBatch>& a, const std::vector<MeshBatch>& b) {
    // Given both ends, std::equal also returns false for lists of different lengths. Order counts
    // too: the same batches in another sequence are a difference.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MeshBatch& x, const MeshBatch& y) {
        return x.mesh == y.mesh && x.mirrored == y.mirrored && x.insideOut == y.insideOut &&
               x.surfaceKind == y.surfaceKind && x.first == y.first && x.count == y.count;
    });
}

bool sameStaticBatches(const std::vector<StaticBatch>& a, const std::vector<StaticBatch>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const StaticBatch& x, const StaticBatch& y) {
        return x.mesh == y.mesh && x.firstIndex == y.firstIndex && x.indexCount == y.indexCount;
    });
}

bool sameUiBatches(const std::vector<UiBatch>& a, const std::vector<UiBatch>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const UiBatch& x, const UiBatch& y) {
        return x.program == y.program && x.firstVertex == y.firstVertex && x.vertexCount == y.vertexCount;
    });
}

}  // namespace

bool sameSky(const FrameList& frame, const FrameList& before) {
    // Two frames without a scene give false here, whereas samePicture can still find them equal.
    // The eye position and fog are not compared, so a change in those alone leaves the result
    // true.
    return frame.sceneDrawn && before.sceneDrawn && frame.target == before.target &&
           sameRect(frame.sceneWindow, before.sceneWindow) && frame.sceneCropped == before.sceneCropped &&
           frame.view.turnProjection == before.view.turnProjection && frame.view.horizon == before.view.horizon &&
           frame.view.clouds == before.view.clouds;
}

bool samePicture(const FrameList& frame, const FrameList& before) {
    if (frame.target != before.target || frame.cover != before.cover || frame.clearColor != before.clearColor ||
        frame.sceneDrawn != before.sceneDrawn)
        return false;
    if (frame.uiVertices != before.uiVertices || !sameUiBatches(frame.uiBatches, before.uiBatches)) return false;
    // Both frames agree on sceneDrawn by now, so testing one is enough. Without a scene,
    // differences in the scene fields are ignored.
    if (!frame.sceneDrawn) return true;
    // The chain stops at the first difference, so the instance and particle arrays are read only
    // when everything before them matches.
    return sameRect(frame.sceneWindow, before.sceneWindow) && frame.sceneCropped == before.sceneCropped &&
           sameView(frame.view, before.view) && sameMeshBatches(frame.meshBatches, before.meshBatches) &&
           sameStaticBatches(frame.staticBatches, before.staticBatches) &&
           sameFloats(frame.instances, before.instances) && sameFloats(frame.particles, before.particles);
}

}  // namespace cf
