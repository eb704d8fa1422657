/*
 * Fills in a PracticeRun for the run's scene. For the flown level, and only while a practice is
 * on, it computes the checkpoints and builds their gates under that level's track. The label, end
 * panel and game-over button are handed over in any run, each only if the wiring has it. Finally
 * the ship is given the PracticeRun, so that the two can reach each other.
 */
#include "scenes/practice_parts.h"

#include "content/level_data.h"
#include "content/practice_checkpoints.h"
#include "gameplay/PracticeRun.h"
#include "gameplay/playerscript.h"
#include "scenes/gameplay_look.h"
#include "scenes/gameplay_tuning.h"
#include "scenes/ui_builder.h"

namespace cf::game {

namespace {

constexpr Vec3 kGateSize{4.8f, 3.4f, 0.3f};  // m: wider than the track, the ship passes under its lintel
constexpr Color kGateColour{0.35f, 0.95f, 1.0f, 1.0f};
constexpr look::Placement kPracticeLabel{{0.0f, 1.0f}, {0.0f, 1.0f}, {170.0f, -28.0f}, {420.0f, 40.0f}};
constexpr Color kPracticeColour{0.45f, 0.95f, 1.0f, 1.0f};
constexpr float kPracticeFont = 26.0f;

// Two posts and a lintel within the unit box, open in the middle, with a bar
// across the ground: the place a practice comes back to.
std::shared_ptr<Mesh> gateMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "checkpoint gate";
    // Appends one box, moved to `centre`. A part's indices count from its own first corner, so
    // they are raised by the number of positions already in the mesh; `base` must be read before
    // the new positions go in. Normals are copied as they are, since moving a box doesn't turn
    // them.
    const auto box = [&](Vec3 centre, Vec3 size) {
        const std::shared_ptr<Mesh> part = Mesh::box(size);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (const Vec3& p : part->positions) mesh->positions.push_back(p + centre);
        mesh->normals.insert(mesh->normals.end(), part->normals.begin(), part->normals.end());
        for (const std::uint32_t i : part->indices) mesh->indices.push_back(base + i);
    };
    // The posts' inner faces are at x = -0.445 and 0.445, so at the gate's width of 4.8 m the
    // opening is about 4.27 m.
    box({-0.47f, 0.0f, 0.0f}, {0.05f, 1.0f, 1.0f});
    box({0.47f, 0.0f, 0.0f}, {0.05f, 1.0f, 1.0f});
    box({0.0f, 0.47f, 0.0f}, {1.0f, 0.06f, 1.0f});
    box({0.0f, -0.49f, 0.0f}, {0.86f, 0.02f, 0.5f});
    return mesh;
}

}  // namespace

void wirePracticeRun(Scene& scene, PracticeRun& practice, const PracticeWiring& wiring) {
    practice.ship = wiring.ship;
    practice.finishZ = wiring.finishZ;
    practice.startZ = tuning::kShipStart.z;
    // One entry per track in both lists, so they can be indexed by level even where an entry stays
    // empty.
    practice.checkpointsByLevel.assign(wiring.tracks.size(), {});
    practice.gatesByLevel.assign(wiring.tracks.size(), {});
    const auto material =
        std::make_shared<Material>(Material{"CheckpointGate", kGateColour, 1.2f, SurfacePattern::None});
    const std::shared_ptr<Mesh> mesh = gateMesh();
    for (const LevelData& level : builtInLevels()) {
        // A level number of 0 would wrap to a huge index here; the check below drops it before the
        // index is used.
        const auto index = static_cast<std::size_t>(level.number - 1);
        if (level.number < 1 || index >= wiring.tracks.size()) continue;
        // Only the flown level's, and only for a practice: no other track is shown.
        GameObject* track = wiring.tracks[index].get();
        if (level.number != wiring.flownLevel || !track || !PracticeRun::practising(scene.runtime())) continue;
        practice.checkpointsByLevel[index] =
            practiceCheckpoints(level, tuning::kMoveSpeed, tuning::kShipStart.z, tuning::kShipCollider.z / 2);
        const std::vector<Checkpoint>& all = practice.checkpointsByLevel[index];
        // Starting at 1 leaves the gate list one behind the checkpoints: the gate of checkpoint 1
        // is at index 0.
        for (std::size_t i = 1; i < all.size(); ++i) {
            GameObject& gate = scene.createObject("checkpoint " + std::to_string(i), track);
            // The mesh is centred on its origin, so the gate is raised by half its height: 1.7 m
            // above the checkpoint's top puts its foot on the ground.
            gate.transform().setLocalPosition({0.0f, all[i].top + kGateSize.y / 2, all[i].z});
            gate.transform().setLocalScale(kGateSize);
            auto renderer = gate.addComponent<MeshRenderer>();
            renderer->mesh = mesh;
            renderer->setMaterial(material);
            gate.setActive(false);  // a practice shows them
            practice.gatesByLevel[index].push_back(gate.shared());
        }
    }
    if (wiring.canvas) {
        practice.hudLabel = ui::addLabel(scene, "practicelabel", *wiring.canvas, kPracticeLabel, "PRACTICE",
                                         kPracticeFont, kPracticeColour);
        practice.hudLabel->align = Label::Align::Left;
        practice.hudLabel->gameObject().setActive(false);
    }
    if (wiring.trialPanel) {
        practice.endPanel = wiring.trialPanel->shared();
        const std::string name = wiring.trialPanel->name();
        // The panel's texts are found by its name plus a suffix, so renaming them leaves these
        // fields unset.
        if (GameObject* title = scene.find(name + " title")) practice.endTitle = title->getComponentShared<Label>();
        if (GameObject* body = scene.find(name + " body")) practice.endBody = body->getComponentShared<Label>();
    }
    if (wiring.gameOverButton) practice.gameOverButton = wiring.gameOverButton->shared();
    // wiring.ship must be set, and `practice` must already be owned by a shared_ptr, as a
    // component made by addComponent is; shared_from_this needs that owner.
    wiring.ship->practice = std::static_pointer_cast<PracticeRun>(practice.shared_from_this());
}

}  // namespace cf::game
