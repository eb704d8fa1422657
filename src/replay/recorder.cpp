// Recording a session and feeding it back.
#include "replay/recorder.h"
#include "engine/ui/input_collector.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "platform/clock.h"
#include "platform/runtime.h"

namespace cf::replay {

// Each digest continues from the previous one, so the order of lines counts. The newline hashed
// after a line marks its end: "ab", "c" and "a", "bc" give different digests.
void LogDigest::add(std::string_view line) {
    ++count;
    digest = fnv1a("\n", fnv1a(line, digest));
}

// Both listeners capture this, so they must be removed before the recorder goes away. Events
// gather in pending_ until the next frame begins and are stored with that frame.
Recorder::Recorder(Engine& engine, StartingPoint start) : engine_(engine) {
    replay_.start = std::move(start);
    replay_.start.screenSize = engine.input().screenSize();
    replay_.start.pixelsPerPoint = engine.input().pixelsPerPoint();
    engine.input().setEventListener([this](const InputEvent& event) { pending_.push_back(event); });
    engine.setFrameListener([this](double realSeconds) {
        if (frameWatcher_) frameWatcher_();
        // What the session set up before its first frame (an unlock, say) is part of where it starts.
        if (replay_.frames.empty()) replay_.start.store = engine_.store().entries();
        RecordedFrame frame;
        frame.realSeconds = realSeconds;
        frame.wallTicks = engine_.runtime().clock().nowTicks();
        frame.events = std::move(pending_);
        // A moved-from vector has no guaranteed contents; clearing it keeps old events out of the
        // next frame.
        pending_.clear();
        replay_.frames.push_back(std::move(frame));
    });
}

Recorder::~Recorder() { stop(); }

void Recorder::stop() {
    // finish() stops and the destructor stops again; the flag keeps the second call from removing
    // listeners set on the engine since.
    if (!listening_) return;
    listening_ = false;
    engine_.input().setEventListener({});
    engine_.setFrameListener({});
}

void Recorder::noteLogLine(std::string_view line) {
    if (listening_) log_.add(line);
}

void Recorder::dropFramesBefore(std::size_t first) {
    // Clamped so that erase stays in range: asking for 10 with 4 frames held drops all 4.
    first = std::min(first, replay_.frames.size());
    replay_.frames.erase(replay_.frames.begin(), replay_.frames.begin() + static_cast<std::ptrdiff_t>(first));
}

// Stops first, so later log lines cannot alter the result. The recording is moved out, so call
// this once and do not read frames from the recorder afterwards.
Replay Recorder::finish(const std::string& outcome) {
    stop();
    replay_.result.outcome = outcome;
    replay_.result.points = engine_.store().getInt("Mainscore");
    replay_.result.store = engine_.store().entries();
    replay_.result.logCount = log_.count;
    replay_.result.logDigest = log_.digest;
    return std::move(replay_);
}

const RecordedFrame& Playback::feedNext(InputCollector& input) {
    // The returned reference points into the caller's Replay, which must outlive the playback and
    // keep its frames unchanged.
    const RecordedFrame& frame = replay_.frames[next_++];
    for (const InputEvent& event : frame.events) input.apply(event);
    return frame;
}

namespace {

std::string describe(const StoredEntry& entry) {
    // Text is quoted, so the integer 5 and the text "5" read differently in a report.
    return entry.type == StoredType::Int ? std::to_string(entry.intValue) : "\"" + escapeText(entry.textValue) + "\"";
}

}  // namespace

std::vector<std::string> differences(const Result& recorded, const Result& played) {
    std::vector<std::string> lines;
    const auto outcomeText = [](const std::string& outcome) { return outcome.empty() ? std::string("none") : outcome; };
    if (recorded.outcome != played.outcome)
        lines.push_back("outcome: recorded " + outcomeText(recorded.outcome) + ", now " + outcomeText(played.outcome));
    if (recorded.points != played.points)
        lines.push_back("points: recorded " + std::to_string(recorded.points) + ", now " +
                        std::to_string(played.points));
    // With equal counts only the digest tells the logs apart: "recorded 12 lines, now 12 that
    // differ".
    if (recorded.logCount != played.logCount || recorded.logDigest != played.logDigest)
        lines.push_back("game log: recorded " + std::to_string(recorded.logCount) + " lines, now " +
                        std::to_string(played.logCount) + (recorded.logCount == played.logCount ? " that differ" : ""));
    // Both lists are sorted by key.
    std::size_t i = 0, j = 0;
    // Merges the two lists, always taking the smaller key. Recorded a, c against played b, c
    // reports a as now absent, b as recorded absent, then compares the two c entries.
    while (i < recorded.store.size() || j < played.store.size()) {
        const StoredEntry* a = i < recorded.store.size() ? &recorded.store[i] : nullptr;
        const StoredEntry* b = j < played.store.size() ? &played.store[j] : nullptr;
        if (a && (!b || a->key < b->key)) {
            lines.push_back("store " + escapeText(a->key) + ": recorded " + describe(*a) + ", now absent");
            ++i;
        } else if (b && (!a || b->key < a->key)) {
            lines.push_back("store " + escapeText(b->key) + ": recorded absent, now " + describe(*b));
            ++j;
        } else {
            if (a->type != b->type || a->intValue != b->intValue || a->textValue != b->textValue)
                lines.push_back("store " + escapeText(a->key) + ": recorded " + describe(*a) + ", now " + describe(*b));
            ++i, ++j;
        }
    }
    return lines;
}

}  // namespace cf::replay
