// The game's own data started for the automatic player: a fixed seed, and one profile that has
// won every level before a given one, written into the player-data file before the start.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "foundation/folder_file_interface.h"
#include "game/game_state.h"
#include "game/play/play_seed.h"
#include "game/player_data.h"
#include "tests/game/autoplay/campaign_report.h"
#include "tests/support/auto_player.h"
#include "tests/support/content_fixture.h"

namespace Vorn {
namespace Testing {

class AutoplayFixture : public ContentFixture
{
protected:
    static constexpr UInt32 kShippedLevels = 102;

    void TearDown() override
    {
        App::ClearPlaySeed();
        ContentFixture::TearDown();
    }

    App::GameState* Game() { return Logic()->GetContext()->GetGameState(); }

    // The game up to its menu, with the profile "Tester" whose frontier is the level.
    Bool StartBefore(UInt32 first, UInt32 seed)
    {
        // Every draw of the play repeats from run to run.
        App::SetPlaySeed(seed);
        return Start([&](const std::filesystem::path& folder) {
            Platform::FolderFileInterface files(String(folder.string().c_str()));
            App::GameState state;
            state.Init(nullptr, nullptr);
            state.SetLevelCount(&files, kShippedLevels);
            ASSERT_TRUE(state.CreatePlayer(0, "Tester", ""));
            App::PlayerLevelData won;
            won.SetStars(1);
            won.AddScore(100);
            App::PlayerData* profile = state.GetPlayer(0);
            // The result is true only when it completes a pass.
            for (UInt32 level = 1; level < first; ++level)
                profile->RecordLevelResult(won, level);
            ASSERT_EQ(profile->GetFrontier(), first);
            ASSERT_TRUE(state.SavePlayerData());
        }) && RunUntil(Logic()->GetStageMenu()) && RunUntilAllGroupsLoaded();
    }

    // The game stopped (which saves) and started again on the same folder, up to its menu.
    Bool Restart()
    {
        if (!mHarness.Stop())
            return false;
        mApp.reset(static_cast<App::DrelApp*>(App::CreateApp(&mHarness.mConfiguration)));
        return mApp != nullptr && mHarness.Start(mApp.get()) && RunUntil(Logic()->GetStageMenu()) &&
               RunUntilAllGroupsLoaded();
    }

    // Plays the campaign level from its start sign for at most the tries; its figures, with the
    // stars of a win as the player's record keeps them. A won level is left on its finished sign
    // (the win counted), a lost one on its failed sign.
    LevelFigures PlayCampaignLevel(AutoPlayer& player, UInt32 level, UInt32 tries)
    {
        LevelFigures row;
        row.mLevel = level;
        row.mTries = player.WinLevel(tries, 600.0);
        row.mShots = player.mLevelShots;
        row.mSeconds = player.mLevelSeconds;
        if (row.mTries != 0) {
            row.mClosest = player.mLevelClosestCall;
            EXPECT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == 14; }, 2000)) << level;
            const App::PlayerLevelData* record = Game()->GetCurrentPlayer()->GetLevel(level);
            row.mStars = record != nullptr ? record->GetStars() : 0;
        }
        std::printf("autoplay: level %u: %u tries, %u shots, %.1f s of play, %u stars, closest call %.2f\n", level,
                    row.mTries, row.mShots, row.mSeconds, row.mStars, row.mClosest);
        return row;
    }

    // Every log line is a fault.
    void ExpectNoLogLines()
    {
        for (const std::string& line : AllLines())
            ADD_FAILURE() << line;
    }
};

} // namespace Testing
} // namespace Vorn
