// The ship's outline colour, its drop shadow and its landing ring.
#include "gameplay/ShipMarks.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/player_settings.h"
#include "platform/runtime.h"
#include "platform/scene_manager.h"

namespace cf::game {

namespace {

constexpr float kLift = 0.03f;          // m above the block top: clear of its surface
constexpr float kShadowGround = 0.78f;  // radius, m, with the ship on the block
constexpr float kShadowHigh = 0.32f;    // radius at kShadowFade and above
constexpr float kShadowFade = 4.0f;     // m of height
constexpr float kAirborne = 0.25f;      // m of height above which the ring shows
constexpr float kMaxLookAhead = 2.0f;   // s of flight the ring looks along

}  // namespace

bool ShipMarks::blockTopUnder(const std::vector<Block>& blocks, float x, float z, float below, float& top) {
    auto it = std::upper_bound(blocks.begin(), blocks.end(), z, [](float v, const Block& b) { return v < b.zMin; });
    bool found = false;
    for (int i = 0; i < 2 && it != blocks.begin(); ++i) {
        const Block& b = *--it;
        if (z > b.zMax || x < b.xMin || x > b.xMax || b.top > below || (found && b.top <= top)) continue;
        top = b.top;
        found = true;
    }
    return found;
}

void ShipMarks::onFrame() {
    colourOutline();
    placeShadow();
}

void ShipMarks::colourOutline() {
    const GameObject* model = ship->shipselected.get();
    const MeshRenderer* renderer = model ? model->getComponent<MeshRenderer>() : nullptr;
    if (!renderer || !renderer->sharedMaterial() || !outline) return;
    const Material& paint = *renderer->sharedMaterial();
    const bool assist = runtime().settings().current().colourAssist && paint.assist;
    const Color hull = assist ? paint.assist->color : paint.color;
    const float luminance = glm::dot(Vec3(hull), Vec3{0.299f, 0.587f, 0.114f});
    outline->color = luminance < outlineSwitchLuminance ? outlineLight : outlineDark;
}

void ShipMarks::placeShadow() {
    const GameObject* shown = visuals.get();
    if (!shown || !shown->activeInHierarchy() || !ship->gameObject().activeInHierarchy()) {
        setShown(shadow, false);
        setShown(landing, false);
        return;
    }
    if (blocks_.empty()) {
        for (const GameObject* s : runtime().scenes().findObjectsWithTag("surface")) {
            const Vec3 c = s->transform().position();
            const Vec3 h = 0.5f * s->transform().lossyScale();
            blocks_.push_back({c.z - h.z, c.z + h.z, c.x - h.x, c.x + h.x, c.y + h.y});
        }
        std::sort(blocks_.begin(), blocks_.end(), [](const Block& a, const Block& b) { return a.zMin < b.zMin; });
    }
    const Vec3 at = ship->transform().position();
    const float bottom = at.y - shipHalfHeight;
    float top = 0.0f;
    const bool over = blockTopUnder(blocks_, at.x, at.z, bottom + 0.05f, top);
    setShown(shadow, over);
    const float height = over ? std::max(bottom - top, 0.0f) : 0.0f;
    if (over) {
        const float r = glm::mix(kShadowGround, kShadowHigh, std::min(height / kShadowFade, 1.0f));
        shadow->transform().setPosition({at.x, top + kLift, at.z});
        shadow->transform().setLocalScale({r, 1.0f, r});
    }

    // Where the body's underside meets a block top on its ballistic course.
    bool ringShown = false;
    const auto* body = ship->gameObject().getComponent<RigidBody>();
    if (body && height > kAirborne && gravity > 0.0f) {
        // The ship is carried forward by its own speed, not by the body's velocity.
        const Vec3 v{0.0f, body->velocity().y, ship->MoveSpeed};
        for (float t = 0.03f; t <= kMaxLookAhead; t += 0.03f) {
            const float y = bottom + v.y * t - 0.5f * gravity * t * t;
            const float z = at.z + v.z * t;
            float landTop = 0.0f;
            if (!blockTopUnder(blocks_, at.x, z, y + 0.6f, landTop)) {
                if (y < -1.0f) break;  // below every block: it falls
                continue;
            }
            if (y > landTop) continue;
            landing->transform().setPosition({at.x, landTop + kLift, z});
            ringShown = true;
            break;
        }
    }
    setShown(landing, ringShown);
}

}  // namespace cf::game
