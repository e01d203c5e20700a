// Every model a prefab or window shows: its file loads, it stays within its family's triangle
// budget, it covers the ground its solid colliders block, and a damaged file does not stop the
// game from starting.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ModelAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/gfx/ModelRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "player/PlayerMgr.h"
#include "support/AssetFiles.h"
#include "support/FreshGame.h"
#include "support/TempFolder.h"
#include "support/WholeGame.h"

namespace {

namespace fs = std::filesystem;

// Triangles one renderer may draw at full detail, by the family folder of its file. A whole
// area's dressing is one model drawn once (the road's ground cover spreads tufts over the whole
// map: up to 10,000); a machine, a shelf or a tree a few thousand; a character about 1,500, and
// up to fifty stand on screen; pieces that come by the dozen (chocolates, bars, pods) far fewer.
// The peak business view must stay within 150,000 triangles in all.
const std::map<std::string, size_t>& FamilyBudgets() {
    static const std::map<std::string, size_t> budgets = {
        {"Characters", 2000}, {"Garden", 3000}, {"Road", 10000}, {"Factory", 3000}, {"Market", 3000},
    };
    return budgets;
}
// A piece smaller than this across (metres, in the world) is one of many copies.
constexpr float kSmallPiece = 0.5f;
constexpr size_t kSmallPieceBudget = 150;

// A model's outline on the ground may stray from the solid colliders of its node this far on
// each side: the larger of 0.3 m and 15 % of the colliders' extent on that axis. Low-poly
// pieces have bevels, trims, handles and overhangs (a counter's top, a roof's eaves) that a
// collider leaves out on purpose; past this a player would walk into air that blocks or
// through a wall that does not, which shows from the game's camera (a character is 0.7 m wide).
constexpr float kFootprintSlack = 0.3f;
constexpr float kFootprintShare = 0.15f;
// The models standing for a node's colliders are the ones on that node; a node with none is
// shown by those of its descendants that have no colliders of their own, taken together (what a
// character carries or a machine moves on child nodes sticks out of its body on purpose).
// Only what stands below chest height counts: above it a crown, an awning, a lamp's head or a
// machine's hopper may overhang the trunk, post or base that blocks the way (the camera looks
// down on them, and a character under them is kept in sight).
constexpr float kWalkHeight = 1.2f;

using testing_support::AssetsUnder;

/// "Garden" of "Models/Garden/CocoaTree.glb"; empty when the path is not under a family.
std::string FamilyOf(const std::string& path) {
    constexpr std::string_view prefix = "Models/";
    if (path.rfind(prefix, 0) != 0) return {};
    const size_t slash = path.find('/', prefix.size());
    return slash == std::string::npos ? std::string() : path.substr(prefix.size(), slash - prefix.size());
}

/// A box on the ground plane: x and z extents.
struct Footprint {
    glm::vec2 min{1e30f};
    glm::vec2 max{-1e30f};
    void Add(glm::vec3 p) {
        min = glm::min(min, glm::vec2(p.x, p.z));
        max = glm::max(max, glm::vec2(p.x, p.z));
    }
    bool Empty() const { return min.x > max.x; }
};

/// The ground the solid colliders of `node` block, in the world; empty when it has none.
Footprint SolidFootprint(const engine::Node& node) {
    Footprint f;
    const glm::mat4& world = node.WorldMatrix();
    for (const engine::BoxCollider* box : node.GetComponents<engine::BoxCollider>()) {
        if (box->isTrigger) continue;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 corner =
                box->center + glm::vec3((i & 1) ? 0.5f : -0.5f, 0.0f, (i & 2) ? 0.5f : -0.5f) *
                                  glm::vec3(box->size.x, 0.0f, box->size.z);
            f.Add(glm::vec3(world * glm::vec4(corner, 1.0f)));
        }
    }
    for (const engine::CircleCollider* circle : node.GetComponents<engine::CircleCollider>()) {
        if (circle->isTrigger) continue;
        const glm::vec3 scale = node.LossyScale();
        const float r = circle->radius * std::max(std::abs(scale.x), std::abs(scale.z));
        const glm::vec3 c(world * glm::vec4(circle->center, 1.0f));
        f.Add(c - glm::vec3(r, 0.0f, r));
        f.Add(c + glm::vec3(r, 0.0f, r));
    }
    return f;
}

/// The node whose solid colliders a model stands for: its own, or its nearest ancestor with any;
/// null when there is none.
const engine::Node* ColliderNodeOf(const engine::ModelRenderer& r) {
    for (const engine::Node* n = r.GetNode(); n; n = n->Parent())
        if (!SolidFootprint(*n).Empty()) return n;
    return nullptr;
}

/// The vertices a renderer draws at full detail, placed in the world in the file's pose.
void AddWorldVertices(const engine::ModelRenderer& r, std::vector<glm::vec3>& out) {
    if (!r.Model()) return;
    const glm::mat4& place = r.WorldPlacement().model;
    for (uint32_t p : r.Pieces()) {
        const engine::ModelMesh& mesh = r.Model()->meshes[p];
        const glm::mat4 m = place * mesh.transform;
        const engine::ModelLevel& full = mesh.levels.front();
        for (uint32_t k = full.firstIndex; k < full.firstIndex + full.indexCount; ++k)
            out.emplace_back(m * glm::vec4(mesh.vertices[mesh.indices[k]].position, 1.0f));
    }
}

/// What is wrong with the outline, at walking height, of the models that stand for the solid
/// colliders of `node` (nothing when they match).
std::optional<std::string> FootprintFault(const engine::Node& node,
                                          const std::vector<const engine::ModelRenderer*>& models) {
    const Footprint colliders = SolidFootprint(node);
    std::vector<glm::vec3> points;
    for (const engine::ModelRenderer* r : models) AddWorldVertices(*r, points);
    if (colliders.Empty() || points.empty()) return std::nullopt;
    float ground = points.front().y;
    for (const glm::vec3& p : points) ground = std::min(ground, p.y);
    Footprint model;
    for (const glm::vec3& p : points)
        if (p.y <= ground + kWalkHeight) model.Add(p);
    const glm::vec2 extent = colliders.max - colliders.min;
    const glm::vec2 slack = glm::max(glm::vec2(kFootprintSlack), extent * kFootprintShare);
    const glm::vec2 low = glm::abs(model.min - colliders.min);
    const glm::vec2 high = glm::abs(model.max - colliders.max);
    if (low.x <= slack.x && low.y <= slack.y && high.x <= slack.x && high.y <= slack.y) return std::nullopt;
    return fmt::format(
        "models x {:.2f}..{:.2f} z {:.2f}..{:.2f}, solid colliders x {:.2f}..{:.2f} z {:.2f}..{:.2f}",
        model.min.x, model.max.x, model.min.y, model.max.y, colliders.min.x, colliders.max.x, colliders.min.y,
        colliders.max.y);
}

/// Triangles the renderer draws at full detail.
size_t TrianglesOf(const engine::ModelRenderer& r) {
    size_t n = 0;
    for (uint32_t p : r.Pieces()) n += r.Model()->meshes[p].TriangleCount();
    return n;
}

class ModelAssetsTest : public FreshGame {
protected:
    /// Builds every prefab and window in turn and calls `check` with the asset's path and its
    /// model renderers (shown or hidden).
    template <typename Check>
    void ForEachAsset(Check check) {
        std::vector<std::string> assets = AssetsUnder("Prefab");
        const std::vector<std::string> windows = AssetsUnder("ui");
        assets.insert(assets.end(), windows.begin(), windows.end());
        ASSERT_FALSE(assets.empty());
        for (const std::string& path : assets) {
            engine::Node* root = engine::Prefab::Instantiate(path);
            if (!root) continue;  // the asset validator reports prefabs that do not build
            StepFrames(1);
            std::vector<engine::ModelRenderer*> models;
            root->GetComponentsInChildren(models, true);
            check(path, std::vector<const engine::ModelRenderer*>(models.begin(), models.end()));
            root->Destroy();
            StepFrames(1);
        }
    }
};

/// A model's file, family and triangle budget.
void CheckModel(const std::string& asset, const engine::ModelRenderer& r) {
    const std::string where = asset + " \"" + r.GetNode()->Path() + "\" shows \"" + r.ModelPath() + "\"";
    const std::string family = FamilyOf(r.ModelPath());
    const auto budget = FamilyBudgets().find(family);
    EXPECT_NE(budget, FamilyBudgets().end()) << where << ": not under Models/<Family>/";
    ASSERT_NE(r.Model(), nullptr) << where << ": missing or damaged";
    EXPECT_FALSE(r.Pieces().empty()) << where << ": no mesh \"" << r.Piece() << "\"";
    const size_t triangles = TrianglesOf(r);
    if (budget != FamilyBudgets().end()) {
        EXPECT_LE(triangles, budget->second) << where;
    }
    const engine::ModelRenderer::Placement& at = r.WorldPlacement();
    const glm::vec3 size = at.restMax - at.restMin;
    if (std::max(size.x, size.z) < kSmallPiece) {
        EXPECT_LE(triangles, kSmallPieceBudget) << where << ": small piece";
    }
}

TEST_F(ModelAssetsTest, EveryModelAPrefabNamesLoadsAndStaysWithinItsFamilysBudget) {
    ForEachAsset([](const std::string& asset, const std::vector<const engine::ModelRenderer*>& models) {
        for (const engine::ModelRenderer* r : models) CheckModel(asset, *r);
    });
}

TEST_F(ModelAssetsTest, EveryPiecesModelsCoverTheGroundItsSolidCollidersBlock) {
    ForEachAsset([](const std::string& asset, const std::vector<const engine::ModelRenderer*>& models) {
        std::map<const engine::Node*, std::vector<const engine::ModelRenderer*>> byPiece;
        for (const engine::ModelRenderer* r : models)
            if (const engine::Node* piece = ColliderNodeOf(*r)) byPiece[piece].push_back(r);
        for (auto& [piece, shown] : byPiece) {
            std::vector<const engine::ModelRenderer*> own;
            for (const engine::ModelRenderer* r : shown)
                if (r->GetNode() == piece) own.push_back(r);
            if (!own.empty()) shown.swap(own);
            if (const auto fault = FootprintFault(*piece, shown))
                ADD_FAILURE() << asset << " \"" << piece->Path() << "\" (" << shown.front()->ModelPath()
                              << (shown.size() > 1 ? " and others" : "") << "): " << *fault;
        }
    });
}

// The check itself, on the demo block (x -0.5..0.8, z -0.5..0.8 in the file).
TEST_F(ModelAssetsTest, TheFootprintCheckTellsAFittingColliderFromAStrayOne) {
    const std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(COCOA_TEST_DATA);
    const struct {
        const char* name;
        glm::vec3 center;
        glm::vec3 size;
        bool fits;
    } cases[] = {
        {"the block's own box", {0.15f, 0.0f, 0.15f}, {1.3f, 1.0f, 1.3f}, true},
        {"the body without its nose and marker", {0.05f, 0.0f, 0.05f}, {1.1f, 1.0f, 1.1f}, true},
        {"twice as wide", {0.15f, 0.0f, 0.15f}, {3.0f, 1.0f, 1.3f}, false},
        {"beside it", {2.0f, 0.0f, 0.15f}, {1.3f, 1.0f, 1.3f}, false},
    };
    for (const auto& c : cases) {
        engine::Node* node = scene->CreateNode("Block");
        node->AddComponent<engine::ModelRenderer>()->SetModel("models/Demo.glb");
        auto* box = node->AddComponent<engine::BoxCollider>();
        box->center = c.center;
        box->size = c.size;
        const std::vector<const engine::ModelRenderer*> shown = {node->GetComponent<engine::ModelRenderer>()};
        const auto fault = FootprintFault(*node, shown);
        EXPECT_EQ(fault.has_value(), !c.fits) << c.name << ": " << fault.value_or("fits");
        // A trigger is a reach, not a footprint: it is not compared.
        box->isTrigger = true;
        EXPECT_FALSE(FootprintFault(*node, shown).has_value()) << c.name;
        node->Destroy();
        StepFrames(1);
    }
    engine::Resources::SetRoot(previous);
}

/// The game's assets seen through a folder of links, with some files replaced.
class AssetOverlay {
public:
    explicit AssetOverlay(const std::map<std::string, std::string>& replaced) {
        const fs::path source = engine::Resources::Root();
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file()) continue;
            const fs::path rel = fs::relative(entry.path(), source);
            fs::create_directories((folder_.Path() / rel).parent_path());
            if (!replaced.count(rel.generic_string())) fs::create_symlink(entry.path(), folder_.Path() / rel);
        }
        for (const auto& [rel, bytes] : replaced) {
            fs::create_directories((folder_.Path() / rel).parent_path());
            testing_support::WriteFile(folder_.Path() / rel, bytes);
        }
        previous_ = engine::Resources::Root();
        engine::Resources::SetRoot(folder_.Path().string());
    }
    ~AssetOverlay() { engine::Resources::SetRoot(previous_); }
    AssetOverlay(const AssetOverlay&) = delete;
    AssetOverlay& operator=(const AssetOverlay&) = delete;

private:
    testing_support::TempFolder folder_;
    std::string previous_;
};

class DamagedModelTest : public WholeGame {};

TEST_F(DamagedModelTest, ADamagedModelFileIsLoggedByPathAndTheGameStillStarts) {
    // The player's model when the character shows one; otherwise a demo: the player prefab
    // given a model whose file is the damaged one.
    std::string damaged;
    std::map<std::string, std::string> replaced;
    {
        engine::Node* player = engine::Prefab::Instantiate("Prefab/Player/Char");
        ASSERT_NE(player, nullptr);
        if (const auto* r = player->GetComponentInChildren<engine::ModelRenderer>(true))
            damaged = r->ModelPath();
        player->Destroy();
        StepFrames(1);
    }
    if (damaged.empty()) {
        damaged = "Models/Characters/Demo.glb";
        const auto text = engine::Resources::LoadText("Prefab/Player/Char.json");
        ASSERT_TRUE(text.has_value());
        nlohmann::json prefab = nlohmann::json::parse(*text);
        prefab["components"].push_back({{"type", "ModelRenderer"}, {"model", damaged}});
        replaced["Prefab/Player/Char.json"] = prefab.dump();
    }
    replaced[damaged] = "glTF but not really a model file";
    const AssetOverlay assets(replaced);
    Boot();
    StepFrames(30);
    EXPECT_NE(PlayerMgr::Instance().playerControl.Get(), nullptr);
    EXPECT_NE(BattleWindow::Instance(), nullptr);
    size_t reports = 0;
    for (const engine::LogEntry& e : engine::Log::Ring().Entries())
        reports += e.text.find("Damaged model \"" + damaged + "\"") != std::string::npos;
    EXPECT_EQ(reports, 1u) << damaged;
}

}  // namespace
