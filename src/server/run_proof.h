#pragma once
// Flies a reported run's recording again with the game's own headless code and
// compares what comes of it with the claim: level, ship, colour, outcome and the
// run's points. The recording must hold exactly one saved run and must replay to
// its own recorded end. The credit itself (the unlock rules on the verified
// total, the wall-time rule) is applied where the total is kept (BoardStore).
#include <iosfwd>

#include "board/protocol.h"
#include "replay/replay_file.h"
#include "server/board_store.h"

namespace cf::server {

struct Proof {
    Verdict verdict;
    int interruptedBy = 0;  // a signal ended the flight: nothing was decided
    std::string detail;     // for the log: what differed
};

Proof proveRun(const board::RunReport& claim, const replay::Replay& recording, std::ostream& err);

}  // namespace cf::server
