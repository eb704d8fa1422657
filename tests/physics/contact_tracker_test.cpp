#include "engine/physics/contact_tracker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace cf {
namespace {

struct SeenContact {
    ContactPhase phase;
    std::uint64_t first;
    std::uint64_t second;
    float normalY;
    bool operator==(const SeenContact&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenContact& s) {
    const char* names[] = {"Enter", "Stay", "Exit"};
    return out << names[static_cast<int>(s.phase)] << "(" << s.first << "," << s.second << ") n.y=" << s.normalY;
}

// A touch with only the fields the cases tell apart: its normal's y and its depth.
PairTouch touch(std::uint64_t a, std::uint64_t b, float normalY = 1.0f, float distance = -0.01f) {
    return {a, b, Vec3(0.0f), Vec3(0.0f, normalY, 0.0f), distance};
}

std::vector<SeenContact> run(ContactTracker& tracker, std::vector<PairTouch> touches) {
    std::vector<PairEvent> events;
    tracker.update(touches, events);
    std::vector<SeenContact> seen;
    for (const PairEvent& e : events) seen.push_back({e.phase, e.first, e.second, e.normal.y});
    return seen;
}

struct TrackerCase {
    std::string name;
    std::vector<std::vector<PairTouch>> steps;
    std::vector<std::vector<SeenContact>> expected;  // per step
};

using P = ContactPhase;

class ContactTrackerCases : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(ContactTrackerCases, EventsPerStep) {
    const TrackerCase& c = GetParam();
    ContactTracker tracker;
    ASSERT_EQ(c.steps.size(), c.expected.size());
    for (std::size_t i = 0; i < c.steps.size(); ++i) EXPECT_EQ(run(tracker, c.steps[i]), c.expected[i]) << "step " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactTrackerCases,
    ::testing::Values(
        TrackerCase{"EnterStayExitThenEnterAgain",
                    {{touch(1, 2)}, {touch(1, 2)}, {}, {}, {touch(1, 2)}},
                    {{{P::Enter, 1, 2, 1}}, {{P::Stay, 1, 2, 1}}, {{P::Exit, 1, 2, 1}}, {}, {{P::Enter, 1, 2, 1}}}},
        // Reported the other way round, the pair is the same and its normal turns over.
        TrackerCase{"ReversedReportIsTheSamePair",
                    {{touch(2, 1, 1.0f)}, {touch(1, 2, -1.0f)}, {}},
                    {{{P::Enter, 1, 2, -1}}, {{P::Stay, 1, 2, -1}}, {{P::Exit, 1, 2, -1}}}},
        // Several reports of one pair (the boxes of a compound body): one event, the deepest's normal.
        TrackerCase{"DeepestReportWins",
                    {{touch(1, 2, 0.5f, -0.01f), touch(2, 1, 1.0f, -0.03f), touch(1, 2, 0.25f, 0.0f)}},
                    {{{P::Enter, 1, 2, -1}}}},
        // Events come in pair order whatever the report order, exits mixed in by pair.
        TrackerCase{"OrderedByPair",
                    {{touch(5, 9), touch(1, 7), touch(3, 4)}, {touch(3, 4), touch(1, 2)}},
                    {{{P::Enter, 1, 7, 1}, {P::Enter, 3, 4, 1}, {P::Enter, 5, 9, 1}},
                     {{P::Enter, 1, 2, 1}, {P::Exit, 1, 7, 1}, {P::Stay, 3, 4, 1}, {P::Exit, 5, 9, 1}}}},
        // An exit reports where the pair last touched.
        TrackerCase{"ExitKeepsLastNormal",
                    {{touch(1, 2, 1.0f)}, {touch(1, 2, 0.5f)}, {}},
                    {{{P::Enter, 1, 2, 1}}, {{P::Stay, 1, 2, 0.5f}}, {{P::Exit, 1, 2, 0.5f}}}}),
    [](const auto& info) { return info.param.name; });

TEST(ContactTracker, ForgottenObjectEndsItsPairsWithoutExit) {
    ContactTracker tracker;
    run(tracker, {touch(1, 2), touch(2, 3), touch(3, 4)});
    tracker.forget(2);
    EXPECT_EQ(tracker.pairCount(), 1u);
    // Object 2 is gone; 3-4 stops touching and does exit.
    EXPECT_EQ(run(tracker, {}), (std::vector<SeenContact>{{P::Exit, 3, 4, 1}}));
    // A new object touching 1 is a new pair.
    EXPECT_EQ(run(tracker, {touch(1, 5)}), (std::vector<SeenContact>{{P::Enter, 1, 5, 1}}));
}

}  // namespace
}  // namespace cf
