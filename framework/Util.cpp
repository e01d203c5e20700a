/*
 * Changes one coordinate by reading the whole local position and writing it back; a null node is
 * ignored.
 */
#include "framework/Util.h"

void Util::SetPosX(engine::Node* trans, float x) {
    if (!trans) return;
    glm::vec3 p = trans->LocalPosition();
    p.x = x;
    trans->SetLocalPosition(p);
}

void Util::SetPosY(engine::Node* trans, float y) {
    if (!trans) return;
    glm::vec3 p = trans->LocalPosition();
    p.y = y;
    trans->SetLocalPosition(p);
}
