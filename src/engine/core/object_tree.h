#pragma once
// Walking an object's hierarchy, for the lifecycle and the scene manager.
#include <vector>

namespace cf {

class GameObject;

// Appends the object and its descendants to `out`, parents before children.
void collectTree(GameObject& root, std::vector<GameObject*>& out);

}  // namespace cf
