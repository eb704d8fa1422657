#pragma once
// The game's ship rules as the board applies them to a player's verified total:
// the unlock thresholds are the menu's own table; the factor bands are those the
// run's score uses (ships 0-1: 1, 2-6: 2, 7-12: 3; the verifier checks every run's
// own factor against them). Ship 1 is opened by a share, so it is always allowed.
#include <cstdint>
#include <string>

namespace cf::server {

int shipFactorBand(int ship);
// The highest ship the verified total opens (1 below the first threshold).
int highestShipOpened(std::int64_t verifiedTotal);
// The largest factor a run may count at with this verified total.
inline int allowedFactor(std::int64_t verifiedTotal) { return shipFactorBand(highestShipOpened(verifiedTotal)); }
// The same table as a Lua list of {threshold, factor}, ships 2..12 in order.
std::string unlockTableLua();

}  // namespace cf::server
