/*
 * Repoints the models under a node to the current world's files. Start, OnEnable and the
 * WorldBuilt signal all lead to Apply, which compares the level with the world last shown and
 * renames each path through PathFor.
 */
#include "framework/WorldLook.h"

#include <cctype>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/gfx/ModelRenderer.h"
#include "framework/LevelMgr.h"

CL_REGISTER_COMPONENT(WorldLook);

void WorldLook::Start() {
    started_ = true;
    built_ = LevelMgr::Instance().WorldBuilt.Connect([this] { Apply(); });
    Apply();
}

void WorldLook::OnEnable() {
    // Before Start the node's renderers may not have read their parameters yet.
    if (started_) Apply();
}

void WorldLook::OnDestroy() {
    built_.Disconnect();
}

std::string WorldLook::PathFor(const std::string& path, int world) {
    static const std::string kExt = ".glb";
    if (path.size() < kExt.size() || path.compare(path.size() - kExt.size(), kExt.size(), kExt) != 0)
        return path;
    std::string stem = path.substr(0, path.size() - kExt.size());
    // Drop a world suffix "_<digits>" the path already has.
    size_t digits = stem.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(stem[digits - 1]))) --digits;
    // "Pod_1.glb" for world 2: the stem "Pod_1" is cut to "Pod", giving "Pod_2.glb"; "Pod2" has no
    // underscore and keeps its digit.
    if (digits < stem.size() && digits > 0 && stem[digits - 1] == '_') stem.resize(digits - 1);
    return world > 0 ? stem + "_" + std::to_string(world) + kExt : stem + kExt;
}

void WorldLook::Apply() {
    const int world = LevelMgr::Instance().level();
    // shown_ starts at 0, so a piece first applied in world 0 keeps the prefab's files untouched.
    if (world == shown_) return;
    std::vector<engine::ModelRenderer*> renderers;
    GetNode()->GetComponentsInChildren(renderers, true);
    for (engine::ModelRenderer* r : renderers) {
        if (r->ModelPath().empty()) continue;
        r->SetModel(PathFor(r->ModelPath(), world), r->Piece());
    }
    shown_ = world;
}
