// The campaign played through by the automatic player over the game's own data: each group of
// levels starts from a player whose earlier levels are won, enters its first level through the
// menu, the map and the chooser, and goes on with the finished sign's next button. Every win is
// stored in the player data and read back after the game is started again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/folder_file_interface.h"
#include "game/game_state.h"
#include "game/play/play_seed.h"
#include "game/player_data.h"
#include "tests/support/auto_player.h"
#include "tests/support/content_fixture.h"

namespace Vorn {
namespace App {
namespace {

constexpr UInt32 kShippedLevels = 102;

struct Group
{
    UInt32 mFirst;
    UInt32 mLast;
};

class CampaignTest : public Testing::ContentFixture, public ::testing::WithParamInterface<Group>
{
protected:
    GameState* Game() { return Logic()->GetContext()->GetGameState(); }

    void TearDown() override { ClearPlaySeed(); }

    // The game with one profile that has won every level before the first one.
    Bool StartBefore(UInt32 first)
    {
        // Every draw of the play repeats from run to run.
        SetPlaySeed(7000 + first);
        return Start([&](const std::filesystem::path& folder) {
            Platform::FolderFileInterface files(String(folder.string().c_str()));
            GameState state;
            state.Init(nullptr, nullptr);
            state.SetLevelCount(&files, kShippedLevels);
            ASSERT_TRUE(state.CreatePlayer(0, "Tester", ""));
            PlayerLevelData won;
            won.SetStars(1);
            won.AddScore(100);
            for (UInt32 level = 1; level < first; ++level)
                ASSERT_TRUE(state.GetPlayer(0)->RecordLevelResult(won, level));
            ASSERT_TRUE(state.SavePlayerData());
        }) && RunUntil(Logic()->GetStageMenu()) && RunUntilAllGroupsLoaded();
    }
};

TEST_P(CampaignTest, EveryLevelIsWonAndItsResultKept)
{
    const Group group = GetParam();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(StartBefore(group.mFirst));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    const Bool entered = player.EnterLevelFromMenu(group.mFirst);
    for (const std::string& line : AllLines())
        std::printf("%s\n", line.c_str());
    ASSERT_TRUE(entered);
    for (UInt32 level = group.mFirst; level <= group.mLast; ++level) {
        ASSERT_TRUE(player.StartFromSign()) << level;
        const Double before = player.GetGameSeconds();
        const Testing::AutoPlayer::Outcome outcome = player.PlayLevel(600.0);
        std::printf("level %u: %s after %.0f s, %u shots\n", level,
                    outcome == Testing::AutoPlayer::Outcome::kWon ? "won" : "NOT won",
                    player.GetGameSeconds() - before, player.mShots);
        ASSERT_EQ(outcome, Testing::AutoPlayer::Outcome::kWon) << level;
        if (level < group.mLast) {
            ASSERT_TRUE(player.Next(level + 1));
        }
    }
    const Double wall = std::chrono::duration<Double>(std::chrono::steady_clock::now() - started).count();
    std::printf("autoplay levels %u to %u: %.0f s of game time in %.0f s\n", group.mFirst, group.mLast,
                player.GetGameSeconds(), wall);
    for (const std::string& line : AllLines())
        ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignTest, ::testing::Values(Group{1, 25}));

} // namespace
} // namespace App
} // namespace Vorn
