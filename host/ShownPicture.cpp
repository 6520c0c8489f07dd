/*
 * A depth-first walk from the running scene compares each visible node's resource name with the
 * wanted one, and the last match's centre is converted to world coordinates.
 */
#include "ShownPicture.h"

#include "art/NineSlice.h"
#include "art/Sprite.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Transition.h"

namespace {

const std::string* pictureOf(const eng::Node* node) {
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) return &sprite->getResourceName();
    if (const auto* slice = dynamic_cast<const eng::NineSlice*>(node)) return &slice->getResourceName();
    return nullptr;
}

// The last match in drawing order: what is drawn last is on top.
void visit(eng::Node* node, const std::string& picture, eng::Node*& found) {
    // Stopping here hides the whole subtree, so a match has only visible ancestors.
    if (!node->isVisible()) return;  // nor anything under it
    const std::string* drawn = pictureOf(node);
    if (drawn && *drawn == picture) found = node;
    for (eng::Node* child : node->getChildren()) visit(child, picture, found);
}

}  // namespace

bool findShownPicture(const std::string& picture, eng::Vec2& centre) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || dynamic_cast<eng::Transition*>(scene)) return false;
    eng::Node* found = nullptr;
    visit(scene, picture, found);
    if (!found) return false;
    const eng::Size& size = found->getContentSize();
    // The middle is taken in the node's own space: a 100 by 40 node gives (50, 20), which the
    // conversion then carries through its parents' transforms.
    centre = found->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    return true;
}
