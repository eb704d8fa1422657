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
protected:
    void onCreated() override;
};

}  // namespace cf::game
