/*
 * Lists a tree depth first: a child's own descendants come before its next sibling.
 */
#include "engine/core/object_tree.h"

#include "platform/game_object.h"
#include "platform/transform.h"

namespace cf {

void collectTree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) collectTree(child->gameObject(), out);
}

}  // namespace cf
