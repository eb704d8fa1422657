// The board's leaderboard view, drawn by the game's own UI on a canvas above the
// game, and the scene object whose every frame delivers the worker's results.
#include <string>

#include "board_client/board_client.h"
#include "engine/device/overlay.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf::board {

namespace {

// The labels are made once, in this fixed number. `syncView` blanks those without a line, and
// lines beyond the last label are not shown.
constexpr int kLinesShown = 2 + BoardClient::kTopRows + 2 + 2 * BoardClient::kNeighbours + 1;

std::shared_ptr<Label> text(Scene& scene, GameObject& parent, const char* name, Vec2 position, const std::string& words,
                            float size) {
    return overlayLabel(scene, parent, name, position, {1200, 40}, words, size);
}

void button(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, const char* words,
            std::function<void()> clicked) {
    overlayButton(scene, parent, name, anchor, position, {240, 80}, words, 30, std::move(clicked));
}

// Every frame, in real time (the menu may be frozen): the worker's results.
class BoardPump final : public Component {
public:
    BoardClient* client = nullptr;

protected:
    void onFrame() override {
        if (client) client->pump();
    }
};

}  // namespace

// Until this has run, `syncView` returns at once, so state changes before it draw nothing.
void BoardClient::attach(Runtime& runtime) {
    runtime_ = &runtime;
    syncView();
}

// Can be called after any change: it builds the overlay if there is none or it was destroyed, then
// copies the current state into it.
void BoardClient::syncView() {
    if (!runtime_) return;
    auto overlay = overlay_.lock();
    if (!overlay || overlay->isDestroyed()) {
        GameObject* made = makeOverlayRoot(*runtime_, "Board", 1002);
        // `overlay_` stays as it was, so the next call tries again.
        if (!made) return;  // drawn from the first scene on
        GameObject& root = *made;
        Scene* scene = root.scene();
        // The pump, like the button callbacks below, holds a plain pointer to this client, which
        // must therefore outlive the overlay.
        root.addComponent<BoardPump>()->client = this;

        GameObject& view = overlayFullView(*scene, root, "board view", {0.06f, 0.08f, 0.16f, 0.97f});
        text(*scene, view, "title", {0, 320}, "Highest Points", 52);
        // After a rebuild the old entries belong to the destroyed overlay; left in, they would
        // take the first indexes and the new labels would get the wrong lines.
        lineLabels_.clear();
        for (int line = 0; line < kLinesShown; ++line)
            lineLabels_.push_back(text(*scene, view, "line", {0, 260.0f - 31.0f * static_cast<float>(line)}, "", 26));
        button(*scene, view, "btnBoardAllTime", {0, 1}, {150, -75}, "ALL TIME", [this] { showTab(0); });
        button(*scene, view, "btnBoardWeekly", {0, 1}, {410, -75}, "WEEKLY", [this] { showTab(1); });
        button(*scene, view, "btnCloseBoard", {1, 1}, {-150, -75}, "CLOSE", [this] { dismiss(); });
        // Only the view is hidden. The pump sits on the root above it, so results can still be
        // delivered while the board is closed.
        view.setActive(false);

        runtime_->scenes().keepAlive(root);
        overlay = root.shared();
        overlay_ = overlay;
    }
    overlay->findChild("board view")->setActive(isShowing());
    const std::vector<std::string> lines = viewLines();
    for (std::size_t i = 0; i < lineLabels_.size(); ++i) {
        // A label that no longer exists is skipped. Unused ones are emptied, or a shorter list
        // would leave old lines standing below it.
        if (auto label = lineLabels_[i].lock()) label->text = i < lines.size() ? lines[i] : "";
    }
}

}  // namespace cf::board
