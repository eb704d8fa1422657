#pragma once
// Every class-wide value of the game back to what a fresh start of the program has;
// the persistent store is not touched. Tests use it to simulate a restart.
namespace cf::game {

void resetClassWideValues();

}  // namespace cf::game
