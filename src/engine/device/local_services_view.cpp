// The local services' screens: the leaderboard view and the rating dialog, drawn
// by the game's own UI on a canvas above the game and the ad screens.
#include <string>

#include "engine/device/local_services.h"
#include "engine/device/overlay.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/game_time.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf {

namespace {

std::shared_ptr<Label> viewText(Scene& scene, GameObject& parent, const char* name, Vec2 position,
                                const std::string& words, float size) {
    return overlayLabel(scene, parent, name, position, {1000, 60}, words, size);
}

void viewButton(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 position, const char* words,
                std::function<void()> clicked) {
    overlayButton(scene, parent, name, anchor, position, {240, 90}, words, 34, std::move(clicked));
}

// Hides the share notice after a few seconds of real time: shares happen in the
// menu, which the time scale may have frozen.
class NoticeTimer final : public Component {
public:
    double secondsLeft = 0.0;

protected:
    void onFrame() override {
        if (secondsLeft <= 0.0) return;
        secondsLeft -= runtime().time().unscaledDeltaTime();
        if (secondsLeft <= 0.0) gameObject().setActive(false);
    }
};

}  // namespace

void LocalServices::showShareNotice() {
    syncView();
    auto overlay = overlay_.lock();
    if (!overlay) return;
    GameObject* notice = overlay->findChild("share notice");
    notice->setActive(true);
    notice->getComponent<NoticeTimer>()->secondsLeft = kShareNoticeSeconds;
}

void LocalServices::attach(Runtime& runtime) {
    runtime_ = &runtime;
    syncView();
}

void LocalServices::syncView() {
    if (!runtime_) return;
    auto overlay = overlay_.lock();
    if (!overlay || overlay->isDestroyed()) {
        // Above the game and the demo ad screens.
        GameObject* made = makeOverlayRoot(*runtime_, "Local services", 1001);
        if (!made) return;  // drawn from the first scene on
        GameObject& root = *made;
        Scene* scene = root.scene();

        // The leaderboard covers the screen, so nothing under it takes presses.
        GameObject& board = overlayFullView(*scene, root, "leaderboard view", {0.06f, 0.08f, 0.16f, 0.97f});
        viewText(*scene, board, "title", {0, 290}, kLeaderboardId, 56);
        rowLabels_.clear();
        for (int row = 0; row < kRowsShown; ++row) {
            rowLabels_.push_back(viewText(*scene, board, "row", {0, 200.0f - 46.0f * static_cast<float>(row)}, "", 32));
        }
        viewButton(*scene, board, "btnCloseLeaderboard", {1, 1}, {-150, -75}, "CLOSE", [this] { dismiss(); });
        board.setActive(false);

        // The rating dialog: a panel in the middle; the dimmed screen around it swallows presses.
        GameObject& rating = overlayFullView(*scene, root, "rating dialog", {0.0f, 0.0f, 0.0f, 0.6f});
        GameObject& panel = overlayWidget(*scene, rating, "panel", {0.5f, 0.5f}, {0, 0}, {720, 340});
        auto card = panel.addComponent<Image>();
        card->color = {0.09f, 0.11f, 0.22f, 1.0f};
        card->shape = Image::Shape::RoundedRectangle;
        card->outlineColor = {0.30f, 0.45f, 0.85f, 1.0f};
        card->outlineWidth = 3.0f;
        viewText(*scene, panel, "question", {0, 90}, "Enjoying Colour Flight?", 44);
        viewButton(*scene, panel, "btnRate", {0.5f, 0.5f}, {-150, -70}, ratingAnswerText(RatingAnswer::Rate),
                   [this] { answerRating(RatingAnswer::Rate); });
        viewButton(*scene, panel, "btnNotNow", {0.5f, 0.5f}, {150, -70}, ratingAnswerText(RatingAnswer::NotNow),
                   [this] { answerRating(RatingAnswer::NotNow); });
        rating.setActive(false);

        // A short line at the top after a share: the text is on the clipboard.
        GameObject& notice = overlayWidget(*scene, root, "share notice", {0.5f, 1.0f}, {0, -70}, {900, 70});
        auto noticeImage = notice.addComponent<Image>();
        noticeImage->color = {0.1f, 0.12f, 0.2f, 0.92f};
        noticeImage->raycastTarget = false;
        viewText(*scene, notice, "notice text", {0, 0}, "Copied to the clipboard: paste it to share", 32);
        notice.addComponent<NoticeTimer>();
        notice.setActive(false);

        runtime_->scenes().keepAlive(root);
        overlay = root.shared();
        overlay_ = overlay;
    }
    overlay->findChild("leaderboard view")->setActive(isShowing());
    overlay->findChild("rating dialog")->setActive(ratingDialogOpen_);
    for (int row = 0; row < kRowsShown; ++row) {
        auto label = rowLabels_[static_cast<std::size_t>(row)].lock();
        if (!label) continue;
        const auto index = static_cast<std::size_t>(row);
        if (index < viewEntries_.size()) {
            label->text = std::to_string(row + 1) + ".   " + std::to_string(viewEntries_[index].score) + "   " +
                          viewEntries_[index].date;
        } else {
            label->text = row == 0 && viewEntries_.empty() ? "No scores yet" : "";
        }
    }
}

}  // namespace cf
