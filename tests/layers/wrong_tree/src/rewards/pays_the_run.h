// ...and the rewards read the run.
#include "gameplay/reads_the_rewards.h"
