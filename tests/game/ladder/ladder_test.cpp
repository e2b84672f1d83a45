// The difficulty ladder: the campaign and zen played by the automatic player as an expert, a
// casual player and a beginner (tools/ladder runs it by hand; it is none of ctest's tests).
// Each campaign group plays its levels as the campaign test does (its groups; on seeds 0 to 2 its
// draws and aim errors), with 8 tries a level; a level not won in them is marked passed in the
// profile and the next one is entered from the map. Each group and each zen run leaves its figures
// in the ladder folder; LadderReport reads those of every run under the folder's "runs" and writes
// the table per level and chapter and the picture of the three profiles' curves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/player_data.h"
#include "tests/game/autoplay/autoplay_fixture.h"
#include "tests/game/autoplay/campaign_report.h"
#include "tests/game/ladder/ladder_report.h"
#include "tests/support/auto_player.h"

namespace Vorn {
namespace App {
namespace {

using Profile = Testing::AutoPlayer::Profile;

constexpr UInt32 kTries = 8;
// Zen runs a profile plays; its survival is their median.
constexpr UInt32 kZenRuns = 5;
// A zen run that lasts this long plays on for ever as far as the ladder can tell.
constexpr Double kZenLimit = 3600.0;

// The folder of the figures: VORN_LADDER_FOLDER, else "ladder" in the working folder.
std::filesystem::path LadderFolder()
{
    const char* given = std::getenv("VORN_LADDER_FOLDER");
    const std::filesystem::path folder = given != nullptr ? std::filesystem::path(given) : "ladder";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return folder;
}

// The seeds of the campaign groups: VORN_LADDER_SEEDS ("3,4,5"), else CI's 0, 1 and 2; none when
// the list is not one (tools/ladder checks it first).
std::vector<UInt32> LadderSeeds()
{
    const char* given = std::getenv("VORN_LADDER_SEEDS");
    std::vector<unsigned> seeds;
    if (!Testing::ParseLadderSeeds(given != nullptr ? given : "0,1,2", seeds))
        seeds.clear();
    return std::vector<UInt32>(seeds.begin(), seeds.end());
}

struct Group
{
    UInt32 mProfile; // index into AutoPlayer::kProfiles
    UInt32 mFirst;
    UInt32 mLast;
    UInt32 mSeed;
};

class LadderTest : public Testing::AutoplayFixture, public ::testing::WithParamInterface<Group>
{
};

TEST_P(LadderTest, Campaign)
{
    const Group group = GetParam();
    const Profile& profile = Testing::AutoPlayer::kProfiles[group.mProfile];
    // The campaign test's seeds: on seeds 0 to 2 the expert plays what CI plays; each seed above
    // gives every group a play seed of its own.
    const UInt32 seed = 7000 + 1000 * group.mSeed + group.mFirst;
    ASSERT_TRUE(StartBefore(group.mFirst, seed));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    player.SetProfile(profile, seed);
    ASSERT_TRUE(player.EnterLevelFromMenu(group.mFirst));
    std::vector<Testing::LevelFigures> figures;
    const std::string name = Testing::LadderFileName(profile.mName, group.mSeed, group.mFirst);
    for (UInt32 level = group.mFirst; level <= group.mLast; ++level) {
        figures.push_back(PlayCampaignLevel(player, level, kTries));
        ASSERT_TRUE(Testing::WriteFigures(LadderFolder() / name, figures));
        if (level == group.mLast)
            break;
        if (figures.back().mTries != 0) {
            ASSERT_TRUE(player.Next(level + 1));
            continue;
        }
        // Passed without a win, and left by the failed sign's way to the map.
        ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == Testing::AutoPlayer::kFailedSign; },
                                         2000));
        Game()->GetCurrentPlayer()->RecordLevelResult(PlayerLevelData(), level);
        ASSERT_TRUE(player.ClickSign("mm_sign_failed/button_back",
                                     [&] { return player.IsRunning(Logic()->GetStageMap()); }));
        ASSERT_TRUE(player.EnterLevelFromMap(level + 1));
    }
}

std::vector<Group> Groups()
{
    std::vector<Group> all;
    for (UInt32 profile = 0; profile < 3; ++profile) {
        for (UInt32 seed : LadderSeeds()) {
            for (const auto& range : Testing::kCampaignGroups)
                all.push_back({profile, range[0], range[1], seed});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Levels, LadderTest, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group>& info) {
                             return std::string(Testing::AutoPlayer::kProfiles[info.param.mProfile].mName) + "_From" +
                                    std::to_string(info.param.mFirst) + "To" + std::to_string(info.param.mLast) +
                                    "_Seed" + std::to_string(info.param.mSeed);
                         });

struct ZenRun
{
    UInt32 mProfile;
    UInt32 mRun;
};

class LadderZenTest : public Testing::AutoplayFixture, public ::testing::WithParamInterface<ZenRun>
{
};

// Zen from the menu until the run is over: its seconds of play and the rings cleared.
TEST_P(LadderZenTest, Survival)
{
    const ZenRun run = GetParam();
    const Profile& profile = Testing::AutoPlayer::kProfiles[run.mProfile];
    const UInt32 seed = 9100 + run.mRun;
    ASSERT_TRUE(StartBefore(1, seed));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    player.SetProfile(profile, seed);
    ASSERT_TRUE(player.EnterZenFromMenu());
    ASSERT_TRUE(player.StartFromSign());
    const UInt32 first = Game()->GetRunStars();
    while (Game()->GetRunTime() < kZenLimit && Game()->GetPlayState() >= 4 && Game()->GetPlayState() <= 7)
        ASSERT_TRUE(player.Act());
    const Double seconds = Game()->GetRunTime();
    const UInt32 rings = Game()->GetRunStars() - first;
    std::printf("ladder: zen as %s, run %u: %.0f s, %u rings\n", profile.mName, run.mRun, seconds, rings);
    ASSERT_TRUE(Testing::WriteZenRun(LadderFolder() / Testing::LadderZenFileName(profile.mName, run.mRun), seconds,
                                     rings, seconds >= kZenLimit));
}

std::vector<ZenRun> ZenRuns()
{
    std::vector<ZenRun> all;
    for (UInt32 profile = 0; profile < 3; ++profile) {
        for (UInt32 run = 0; run < kZenRuns; ++run)
            all.push_back({profile, run});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Zen, LadderZenTest, ::testing::ValuesIn(ZenRuns()),
                         [](const ::testing::TestParamInfo<ZenRun>& info) {
                             return std::string(Testing::AutoPlayer::kProfiles[info.param.mProfile].mName) + "_Run" +
                                    std::to_string(info.param.mRun);
                         });

// The table and the picture from the figures of every run in the folder, those of the run
// VORN_LADDER_RUN names unmarked.
TEST(LadderReport, TableAndPicture)
{
    const std::filesystem::path folder = LadderFolder();
    const char* run = std::getenv("VORN_LADDER_RUN");
    const Testing::Ladder ladder = Testing::ReadLadder(folder, kTries, kZenRuns, run != nullptr ? run : "");
    const std::string table = Testing::LadderTable(ladder);
    std::fputs(table.c_str(), stdout);
    ASSERT_TRUE(Testing::WriteText(folder / "ladder.txt", table));
    ASSERT_TRUE(Testing::DrawLadder(folder / "ladder.png", ladder));
    std::printf("ladder: %s and %s\n", std::filesystem::absolute(folder / "ladder.txt").string().c_str(),
                std::filesystem::absolute(folder / "ladder.png").string().c_str());
}

} // namespace
} // namespace App
} // namespace Vorn
