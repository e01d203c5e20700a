/*
 * Turns the JSON list of scenes into LookBookScene entries, then plays a scene by running the game
 * binary on files made for it. ReadLookBook resolves each entry's script into plain lines up
 * front, so playing a scene never goes back to the JSON. PlayScene has PrepareScene write the save
 * and script, runs the program on them and loads the two dumps it was told to write. Problems in
 * the data are reported as test failures, not as exceptions to the caller.
 */
#include "support/LookBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/store/SqliteStore.h"
#include "support/BusyMarketSave.h"

namespace testing_support {
namespace {

// The script is either a file name or an inline array, and "until" applies only to a file. With
// file lines a, b, c, "until" b and "then" [d], the result is a, d: the matching line itself is
// dropped.
std::vector<std::string> ScriptLines(const nlohmann::json& entry) {
    std::vector<std::string> lines;
    const nlohmann::json script = entry.value("script", nlohmann::json());
    if (script.is_string()) {
        std::istringstream in(ReadFile(ScriptFile(script.get<std::string>())));
        const std::string until = entry.value("until", "");
        bool cut = false;
        for (std::string line; std::getline(in, line);) {
            if (!until.empty() && line == until) {
                cut = true;
                break;
            }
            lines.push_back(line);
        }
        // The failure is non-fatal and the whole script is kept, so a mistyped "until" is reported
        // by scene name.
        if (!until.empty() && !cut)
            ADD_FAILURE() << entry.value("name", "?") << ": no line \"" << until << "\"";
    } else if (script.is_array()) {
        for (const auto& line : script) lines.push_back(line.get<std::string>());
    }
    // Added whatever form the script took, so an entry without a script can consist of "then"
    // lines alone.
    const nlohmann::json then = entry.value("then", nlohmann::json::array());
    for (const auto& line : then) lines.push_back(line.get<std::string>());
    return lines;
}

}  // namespace

std::string LookBook::PendingReason(const std::string& scene, const std::string& rule) const {
    // Both names must match exactly, and the first matching entry gives the reason.
    for (const PendingRule& p : pending)
        if (p.rule == rule && std::find(p.scenes.begin(), p.scenes.end(), scene) != p.scenes.end())
            return p.reason;
    return "";
}

LookBook ReadLookBook() {
    LookBook book;
    const auto file = std::filesystem::path(COCOA_TEST_DATA) / "shots" / "scenes.json";
    const nlohmann::json data = ReadJson(file);
    if (!data.is_object()) {
        ADD_FAILURE() << file << " is missing or not JSON";
        return book;
    }
    // Keys read with at() are required and throw when absent; those read with value() fall back,
    // yet still throw on a wrong type. Exceptions from ScriptLines end up here too.
    try {
        for (const auto& entry : data.at("scenes")) {
            LookBookScene scene;
            scene.name = entry.at("name").get<std::string>();
            scene.save = entry.value("save", nlohmann::json::object());
            scene.scriptLines = ScriptLines(entry);
            // The default applies only when the key is absent; an explicit empty list stays empty.
            scene.sizes = entry.value("sizes", std::vector<std::string>{"540x960", "1080x1920"});
            scene.browserSize = entry.value("browser", "");
            scene.checks = entry.value("checks", std::vector<std::string>{});
            book.scenes.push_back(std::move(scene));
        }
        book.padBehaviours = data.at("padBehaviours").get<std::vector<std::string>>();
        book.purchasePads = data.value("purchasePads", std::vector<std::string>{});
        book.windows = data.value("windows", std::vector<std::string>{});
        book.hudWidgets = data.value("hudWidgets", std::vector<std::string>{});
        for (const auto& p : data.value("pending", nlohmann::json::array()))
            book.pending.push_back({p.at("rule").get<std::string>(),
                                    p.at("scenes").get<std::vector<std::string>>(),
                                    p.at("reason").get<std::string>()});
    } catch (const nlohmann::json::exception& e) {
        ADD_FAILURE() << file << ": " << e.what();
    }
    return book;
}

void PrepareScene(const LookBookScene& scene, const std::filesystem::path& save,
                  const std::filesystem::path& script) {
    {
        // The enclosing block destroys the opening before the function returns, so the store is
        // not held here when PlayScene starts the game on the same file.
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(save);
        ASSERT_TRUE(opening.store) << opening.error;
        engine::KeyValueStore& store = *opening.store;
        const std::string base = scene.save.value("base", "fresh");
        // Only "busyMarket" uses the world, and "fresh" uses neither world nor gold.
        const int world = scene.save.value("world", 0);
        const int gold = scene.save.value("gold", 5000);
        if (base == "busyMarket")
            SeedBusyMarket(store, world, gold);
        else if (base == "grownBusiness")
            SeedGrownBusiness(store, gold);
        else
            ASSERT_EQ(base, "fresh") << scene.name << ": no save base \"" << base << "\"";
        // Written after the seeding so that a scene's own integers override seeded ones under the
        // same key.
        const nlohmann::json values = scene.save.value("values", nlohmann::json::object());
        for (const auto& [key, value] : values.items()) store.SetInt(key, value.get<int>());
        ASSERT_TRUE(store.Commit()) << save;
    }
    std::string text = "# The look-book's scene \"" + scene.name + "\".\n";
    for (const std::string& line : scene.scriptLines) text += line + "\n";
    WriteFile(script, text);
}

SceneRun PlayScene(const LookBookScene& scene, const TempFolder& folder, const std::string& size,
                   const std::string& screenshot) {
    SceneRun run;
    // Scene "shop" at 540x960 gives shop_540x960.db, so runs of one scene at different sizes can
    // share a folder.
    const std::string stem = scene.name + "_" + size;
    const auto save = folder / (stem + ".db");
    const auto script = folder / (stem + ".txt");
    const auto ui = folder / (stem + "_ui.json");
    const auto nodes = folder / (stem + "_scene.json");
    PrepareScene(scene, save, script);
    std::vector<std::string> args{"--save", save.string(), "--script",  script.string(), "--size",
                                  size,     "--dump-ui",   ui.string(), "--dump-scene",  nodes.string()};
    if (screenshot.empty())
        args.insert(args.begin(), "--headless");
    else
        args.insert(args.end(), {"--screenshot", screenshot});
    // Mesa's software renderer takes a thread per core for every run otherwise; shots are
    // taken several at once.
    run.program = RunBinary(COCOA_BINARY, folder, args, {"SDL_VIDEODRIVER=offscreen", "LP_NUM_THREADS=2"});
    run.ui = ReadJson(ui);
    run.scene = ReadJson(nodes);
    // "540x960" gives width 540 and height 960; text that does not parse leaves the zero defaults.
    std::sscanf(size.c_str(), "%fx%f", &run.width, &run.height);
    return run;
}

}  // namespace testing_support
