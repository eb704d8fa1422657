// Photosensitivity: the explosion and the full-screen fade together stay under
// three flashes in any one second of a run, its crash and the retry after it.
// A flash is counted, as the usual guidance has it, for each pair of opposing
// changes of the full-screen fade of at least a tenth of its range, and for each
// burst of the explosion.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

#include "platform/particles.h"
#include "platform/ui.h"
#include "run/run_fixture.h"

namespace cf::game::test {
namespace {

struct FlashCounter {
    std::deque<double> flashes;  // game-independent real time of each
    int most = 0;                // most flashes seen within one second
    double lastAlpha = 1.0, extreme = 1.0;
    int direction = 0;  // +1 rising, -1 falling, 0 not yet moved
    int changes = 0;    // opposing changes so far; each pair is a flash
    unsigned lastBursts = 0;
    int bursts = 0;  // explosions seen

    void flash(double now) {
        flashes.push_back(now);
        while (!flashes.empty() && flashes.front() <= now - 1.0) flashes.pop_front();
        most = std::max(most, static_cast<int>(flashes.size()));
    }
    void sample(double now, double alpha, unsigned bursts) {
        if (bursts != lastBursts && bursts != 0) {
            flash(now);
            ++this->bursts;
        }
        lastBursts = bursts;
        const int moving = alpha > lastAlpha ? 1 : (alpha < lastAlpha ? -1 : 0);
        if (moving != 0 && moving != direction && std::abs(alpha - extreme) >= 0.1) {
            if (++changes % 2 == 0) flash(now);
            direction = moving;
            extreme = lastAlpha;
        }
        if ((direction > 0 && alpha > extreme) || (direction < 0 && alpha < extreme)) extreme = alpha;
        lastAlpha = alpha;
    }
};

TEST(FlashCounter, CountsOpposingChangesInPairsAndEveryBurst) {
    FlashCounter flicker;  // black and clear five times a second
    for (int i = 0; i < 30; ++i) flicker.sample(i * 0.1, i % 2 == 0 ? 1.0 : 0.0, 0);
    EXPECT_GE(flicker.most, 4);
    FlashCounter fades;  // a 0.5 s fade out and in, and small wobbles that do not count
    for (int i = 0; i <= 60; ++i) fades.sample(i / 60.0, i <= 30 ? 1.0 - i / 30.0 : (i - 30) / 30.0, 0);
    for (int i = 0; i < 30; ++i) fades.sample(1.0 + i / 60.0, 1.0 - 0.05 * (i % 2), 0);
    EXPECT_EQ(fades.most, 1);
    FlashCounter bursts;
    for (int i = 0; i < 10; ++i) bursts.sample(i * 0.2, 1.0, static_cast<unsigned>(i));
    EXPECT_EQ(bursts.most, 5);
}

TEST_F(RunTest, TheCrashAndTheFadesStayUnderThreeFlashesASecond) {
    FlashCounter counter;
    double now = 0.0;
    const auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            game.step();
            now += game.frameSeconds();
            GameObject* fade = driver.find("imgFade");
            GameObject* explosion = driver.find("Explosion");
            if (!fade || !explosion) continue;
            counter.sample(now, fade->getComponent<Image>()->fadeAlpha(),
                           explosion->getComponent<ParticleEmitter>()->playCount());
        }
    };
    startRun(16);
    watch(60 * 14);  // level 16 without input meets the other colour after about six seconds
    ASSERT_TRUE(ship().GAME->activeSelf()) << "the run did not crash";
    ASSERT_EQ(counter.bursts, 1) << "one crash, one explosion";
    driver.click("btnRetry");
    watch(60 * 6);
    EXPECT_LT(counter.most, 3);
    std::printf("most flashes in one second: %d\n", counter.most);
}

}  // namespace
}  // namespace cf::game::test
