// Plays the game with its sound rendered offline (--audio-out) and listens to the WAV: sound at
// the game's events, silence or music as the player's switches say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameBoot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/store/SqliteStore.h"
#include "framework/LocalSave.h"
#include "garden/cocoaControl.h"
#include "player/PlayerControl.h"
#include "player/PlayerMgr.h"
#include "support/CocoaloopRun.h"
#include "support/TempFolder.h"
#include "support/WavFile.h"

namespace app {
namespace {

using testing_support::ProgramRun;
using testing_support::TempFolder;
using testing_support::WavFile;

std::string ScriptFile(const std::string& name) {
    return std::string(COCOA_TEST_DATA) + "/scripts/" + name;
}

/// Game times (end of the frame) of the events the sound must follow.
struct Events {
    std::vector<double> chops;    ///< the axe took pods off the tree
    std::vector<double> pickups;  ///< the box started its flight onto the player
};

/// Watches the tree and the player every frame and notes the events.
struct EventProbe : engine::Behaviour {
    explicit EventProbe(Events* events) : events(events) {}
    void LateUpdate() override {
        const double now = GetScene()->Time().time;
        if (cocoaControl* tree = GetScene()->FindComponent<cocoaControl>()) {
            if (pods >= 0 && tree->nowCocoaNum < pods) events->chops.push_back(now);
            pods = tree->nowCocoaNum;
        }
        if (PlayerControl* pc = PlayerMgr::Instance().playerControl.Get()) {
            const bool nowFlying = pc->playerCondition == PlayerCondition::CarryFlyCocoa;
            if (nowFlying && !flying) events->pickups.push_back(now);
            flying = nowFlying;
        }
    }
    Events* events;
    int pods = -1;
    bool flying = false;
};

class AudioOutTest : public ::testing::Test {
protected:
    // Each run's scene owns its game object; the run leaves no store behind.
    void TearDown() override { LocalSave::SetStore(nullptr); }
    std::string Save() const { return (folder / "progress.db").string(); }
    std::string Wav() const { return (folder / "run.wav").string(); }
    /// Writes the player's switches into the save before the run.
    void Switches(int sound, int music) {
        engine::SqliteStoreOpening opening = engine::SqliteStore::Open(Save());
        ASSERT_TRUE(opening.store) << opening.error;
        opening.store->SetInt("SOUNDON", sound);
        opening.store->SetInt("MUSICON", music);
    }
    /// Plays `script` headless in this process (for `seconds` when given), recording into Wav()
    /// and noting the events.
    void PlayRecorded(const std::string& script, const std::string& seconds = "") {
        std::vector<std::string> args{"--headless",  "--script", ScriptFile(script), "--save", Save(),
                                      "--audio-out", Wav()};
        if (!seconds.empty()) args.insert(args.end(), {"--seconds", seconds});
        const AppOptionsParse parse = AppOptions::Parse(args);
        ASSERT_TRUE(parse.options) << parse.message;
        App app(*parse.options);
        app.SetGameInstaller([this](engine::Scene& scene, engine::KeyValueStore& store) {
            GameBoot::Install(scene, store);
            scene.CreateNode("probe")->AddComponent<EventProbe>(&events);
        });
        std::ostringstream out, err;
        ASSERT_EQ(app.Run(out, err), 0) << err.str();
        wav = WavFile::Read(Wav());
        ASSERT_TRUE(wav.ok);
    }

    TempFolder folder;
    Events events;
    WavFile wav;
};

/// Quietest level (RMS of the loudest 10 ms) that counts as "heard": about -34 dBFS.
constexpr double kHeard = 0.02;
constexpr double kFrame = 1.0 / 60.0;

TEST_F(AudioOutTest, ChopImpactsAndTheBoxPickUpAreHeardWithinFiftyMillisecondsOfTheEvent) {
    Switches(1, 0);  // effects and ambience only: the music would fill the quiet between them
    PlayRecorded("chop_and_carry.txt");
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_EQ(wav.channels, 2);
    ASSERT_GE(events.chops.size(), 3u) << "the script chops for ten seconds";
    ASSERT_EQ(events.pickups.size(), 1u);
    // Before anything happens only the ambience of where the player stands is heard, quietly.
    const double bed = wav.Rms(0.0, 0.5);
    EXPECT_GT(bed, 0.0);
    EXPECT_LT(bed, kHeard / 2);
    // Sound started in a frame is mixed from that frame's start on, one frame before its end.
    for (double t : events.chops)
        EXPECT_GT(wav.LoudestRms(t - kFrame, t + 0.05), std::max(kHeard, 3 * bed)) << "chop at " << t << " s";
    for (double t : events.pickups)
        EXPECT_GT(wav.LoudestRms(t - kFrame, t + 0.05), std::max(kHeard, 3 * bed))
            << "pick-up at " << t << " s";
    EXPECT_EQ(wav.ClippedSamples(), 0);
}

TEST_F(AudioOutTest, WithSoundAndMusicOffTheWholeRunIsSilent) {
    Switches(0, 0);
    PlayRecorded("chop_and_carry.txt");
    ASSERT_GE(events.chops.size(), 3u);
    EXPECT_GT(wav.Seconds(), 10.0);
    EXPECT_EQ(wav.Peak(), 0.0);
}

TEST_F(AudioOutTest, WithSoundOffABusyRunSoundsExactlyLikeAnIdleOneUnderTheMusic) {
    Switches(0, 1);
    PlayRecorded("chop_and_carry.txt");
    ASSERT_GE(events.chops.size(), 3u);
    const WavFile busy = wav;
    TearDown();
    SetUp();
    std::filesystem::remove(Save());
    Switches(0, 1);
    PlayRecorded("wait_only.txt", "12");
    ASSERT_GT(busy.samples.size(), wav.samples.size());
    EXPECT_GT(wav.Peak(), 0.05) << "the music plays";
    EXPECT_TRUE(std::equal(wav.samples.begin(), wav.samples.end(), busy.samples.begin()))
        << "not one effect is mixed in";
}

TEST_F(AudioOutTest, MusicPlaysOnlyWithMusicOn) {
    struct Case {
        int music;
        bool heard;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.music);
        TearDown();
        SetUp();
        std::filesystem::remove(Save());
        Switches(0, c.music);  // the sound switch also silences the ambience
        PlayRecorded("wait_only.txt", "4");
        // After its fade-in the music carries on without a gap.
        if (c.heard) {
            EXPECT_GT(wav.Rms(0.0, wav.Seconds()), 0.005);
            EXPECT_GT(wav.LoudestRms(wav.Seconds() - 0.5, wav.Seconds()), kHeard);
        } else {
            EXPECT_EQ(wav.Peak(), 0.0);
        }
    }
}

TEST_F(AudioOutTest, EveryHandOffOnAPodsRoadIsHeardAndRepeatsAreSpacedOut) {
    Switches(1, 0);
    PlayRecorded("road_of_a_pod.txt");
    // The cue sheet beside the recording: seconds, sound, left, right.
    std::map<std::string, std::vector<double>> starts;
    std::istringstream sheet(testing_support::ReadFile(Wav() + ".cues"));
    std::string line;
    std::getline(sheet, line);
    EXPECT_EQ(line, "seconds\tsound\tleft\tright");
    while (std::getline(sheet, line)) {
        std::istringstream fields(line);
        double t = 0.0;
        std::string name;
        fields >> t >> name;
        starts[name].push_back(t);
    }
    // Chocolate onto the player's stack at the table, onto the shelf, the payment at the
    // counter, the door as the customer comes in, the line's machines at work.
    for (const char* handOff : {"stack", "shelf", "till", "door", "machine"})
        EXPECT_FALSE(starts[handOff].empty()) << handOff;
    for (const auto& [name, gap] : std::map<std::string, double>{{"machine", 0.7}, {"door", 1.2}})
        for (size_t i = 1; i < starts[name].size(); ++i)
            EXPECT_GE(starts[name][i] - starts[name][i - 1], gap - 1e-3) << name;
    EXPECT_FALSE(starts["area:garden"].empty());
    EXPECT_FALSE(starts["area:market"].empty());
    EXPECT_EQ(wav.ClippedSamples(), 0);
}

TEST(AudioOutProgramTest, AnAudioFileThatCannotBeWrittenFailsTheRunAndIsNamed) {
    TempFolder folder;
    const std::string wav = (folder / "no-such-folder" / "run.wav").string();
    const ProgramRun run = testing_support::RunProgram(
        folder, {"--headless", "--frames", "10", "--save", (folder / "p.db").string(), "--audio-out", wav});
    EXPECT_EQ(run.exitCode, App::OutputNotWritten);
    EXPECT_NE(run.err.find("cannot write " + wav), std::string::npos) << run.err;
}

TEST(AudioOutProgramTest, TheRecordingLastsAsLongAsTheRunInGameTime) {
    TempFolder folder;
    const ProgramRun run = testing_support::RunProgram(
        folder, {"--headless", "--seconds", "2.5", "--save", (folder / "p.db").string(), "--audio-out",
                 (folder / "run.wav").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NEAR(WavFile::Read(folder / "run.wav").Seconds(), 2.5, 1.0 / 44100);
}

}  // namespace
}  // namespace app
