#pragma once
// Keeps its object alive across scene loads, one copy for the whole process: the
// first copy created outside "Mainmenu" survives every later load, later copies
// destroy their own object at once, and a copy in "Mainmenu" does nothing and dies
// with that scene.
#include <memory>

#include "platform/component.h"

namespace cf::game {

class DoNotDestroyOnLoad : public Component {
public:
    // The copy being kept; it stays readable (marked destroyed) if its object goes.
    static inline std::shared_ptr<DoNotDestroyOnLoad> instanceRef;
    static void resetClassValues();

protected:
    void onCreated() override;
};

}  // namespace cf::game
