/*
 * Walks to the tree, chops there, then makes a second walk that takes the box.
 */
#include "devtools/bot/ChopErrand.h"

#include "devtools/SceneReading.h"
#include "devtools/bot/BotFrame.h"

namespace devtools {

void ChopErrand::Begin(BotFrame& frame) {
    if (engine::Node* tree = tree_.Get()) WalkTo(frame, tree->Position() + glm::vec3(0.0f, 0.0f, ChopOffset));
}

bool ChopErrand::Stand(BotFrame& frame) {
    // Set before the second walk, so the next Stand ends the errand 1.2 + 2.5 = 3.7 units from the
    // tree.
    if (takingBox_) return false;
    engine::Node* tree = tree_.Get();
    if (!tree) return false;
    const std::string box = SceneReading::Label(tree->Find("woodBacket/sign/num"));
    if (box == "Max" || standTime_ > ChopSeconds) {
        takingBox_ = true;
        standTime_ = 0.0;
        WalkTo(frame, tree->Position() + glm::vec3(0.0f, 0.0f, ChopOffset + TakeBoxWalk));
    }
    return true;
}

}  // namespace devtools
