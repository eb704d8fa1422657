#pragma once
// Share to unlock. For now only its class-wide values: the menu's unlock rule
// reads `rewarded`; the share buttons and their completion come with the rewards.
#include "platform/component.h"

namespace cf::game {

class sharemanager : public Component {
public:
    static inline bool rewarded = false;      // the last counted share earned the reward
    static inline float counterforfb = 0.0f;  // share-time counter, never reset
    static inline float counterfor = 0.1f;    // growth of counterforfb per second of game time
    static void resetClassValues() {
        rewarded = false;
        counterforfb = 0.0f;
        counterfor = 0.1f;
    }
};

}  // namespace cf::game
