// The balance of every campaign level over the game's own data, played through the real game
// flow by players that never aim: one that only clicks the airstrike whenever its button shows
// and no salvo runs (one salvo an attempt, whatever the rocket counter holds), one that only
// clicks carrots, and one that does nothing. None of them may win a level; the one that does nothing must lose each but level 10,
// whose first hint holds play until its hambone is taken. A player's level ends as soon as
// nothing it may still do can change its end: then it leaves by the pause sign, a lost level by
// the failed sign, to the map and the next level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/play/level_data.h"
#include "game/play/level_handler.h"
#include "game/play/player_processor.h"
#include "game/play/weapon.h"
#include "tests/game/autoplay/autoplay_fixture.h"
#include "tests/support/auto_player.h"

namespace Vorn {
namespace App {
namespace {

using Outcome = Testing::AutoPlayer::Outcome;
using Style = Testing::AutoPlayer::Style;

struct Balance
{
    Style mStyle;
    UInt32 mFirst;
    UInt32 mLast;
};

class BalanceTest : public Testing::AutoplayFixture, public ::testing::WithParamInterface<Balance>
{
protected:
    // Whether a carrot can still stand before the level's time is up: one stands, one of this
    // cycle's carrots is still due, or a later cycle starts in time.
    Bool CarrotMayCome(Testing::AutoPlayer& player)
    {
        if (player.StandingWeapon(true, true) != nullptr)
            return true;
        const WeaponContainer* weapons = player.Field()->GetWeaponContainer();
        Bool carrots = false;
        for (UInt32 i = 0; i < weapons->GetNumberOfTimetableEntries(); ++i) {
            const WeaponContainer::TimetableEntry* entry = weapons->GetTimetableEntry(i);
            if (entry->mKind != Weapon::KindCarrot)
                continue;
            carrots = true;
            if (!entry->mIsDone)
                return true;
        }
        if (!carrots || weapons->GetCycleCount() == 0)
            return false;
        const LevelData& level = player.Stage()->GetLevelHandler()->GetLevels()[SInt32(Game()->GetLevel())];
        const Float cycle = level.mCycleDuration;
        const Float limit = Game()->GetFourthStarTime();
        if (!(cycle > 0.0f) || !(limit > 0.0f))
            return cycle > 0.0f;
        const Float next = (std::floor(Game()->GetRunTime() / cycle) + 1.0f) * cycle;
        return next < limit;
    }

    // Whether a tutorial's hint has held the level's clock still for a while: level 10's first
    // hint stops play until the hambone is taken, so a player that never aims neither wins nor
    // loses it. Level 1's hints let the clock run, and that level is lost at its time limit.
    Bool HintHoldsPlay(Testing::AutoPlayer& player)
    {
        const Float runTime = Game()->GetRunTime();
        if (!player.Player()->IsTutorialShowing() || runTime != mHintRunTime) {
            mHintSince = -1.0;
            mHintRunTime = runTime;
            return false;
        }
        if (mHintSince < 0.0)
            mHintSince = player.GetGameSeconds();
        mHeldAtHint = player.GetGameSeconds() - mHintSince > kHintWait;
        return mHeldAtHint;
    }

    // Whether what the player may still do can change the level's end, with the airstrike clicks
    // it made before the level. Counts the salvos that start.
    Bool OutOfMoves(Testing::AutoPlayer& player, Style style, UInt32 clicksBefore)
    {
        const UInt32 rocketsLeft = player.Player()->GetRocketsLeft();
        mSalvos += rocketsLeft > mRocketsLeft ? 1 : 0;
        mRocketsLeft = rocketsLeft;
        if (HintHoldsPlay(player))
            return true;
        switch (style) {
        case Style::kAirstrikeOnly:
            // Its salvo is spent, its rockets gone, and the button does not show again.
            return player.mAirstrikeClicks > clicksBefore && Game()->GetPlayState() == 5 &&
                   !player.Player()->IsAirstrikeRunning() &&
                   player.Field()->GetFlyingObjectHandler()->GetWeaponCount() == 0 &&
                   !IsShown("/stage_game/airstrike/button_airstrike");
        case Style::kCarrotsOnly:
            // The timetable is armed once play runs.
            return Game()->GetPlayState() == 5 && Game()->GetRunTime() > 1.0f && !CarrotMayCome(player);
        default:
            return false;
        }
    }

    static constexpr Double kHintWait = 20.0;
    Double mHintSince = -1.0;
    Float mHintRunTime = -1.0f;
    Bool mHeldAtHint = false;
    // Salvos started in the level, seen as a rise of the rockets left.
    UInt32 mSalvos = 0;
    UInt32 mRocketsLeft = 0;

    Bool IsShown(const char* path)
    {
        Graph::INode* node = mHarness.Find(path);
        return node != nullptr && node->IsActiveAndVisible();
    }
};

const char* StyleName(Style style)
{
    switch (style) {
    case Style::kAirstrikeOnly:
        return "AirstrikeOnly";
    case Style::kCarrotsOnly:
        return "CarrotsOnly";
    default:
        return "Idle";
    }
}

TEST_P(BalanceTest, NoLevelIsWonWithoutAiming)
{
    const Balance balance = GetParam();
    // Every level of the group is open; the earlier ones were won without rockets.
    ASSERT_TRUE(StartBefore(balance.mLast, 9000 + balance.mFirst));
    // The salvo owes nothing to the rocket counter.
    const UInt32 rockets = balance.mStyle == Style::kAirstrikeOnly ? 3 : 0;
    ASSERT_TRUE(Game()->AddRockets(rockets));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    player.SetStyle(balance.mStyle);
    ASSERT_TRUE(player.EnterLevelFromMenu(balance.mFirst));
    for (UInt32 level = balance.mFirst; level <= balance.mLast; ++level) {
        ASSERT_EQ(Game()->GetLevel(), level);
        ASSERT_TRUE(player.StartFromSign());
        const UInt32 clicks = player.mAirstrikeClicks + player.mWeaponsTaken;
        const UInt32 airstrikes = player.mAirstrikeClicks;
        // Past the time limit a level collapses; a minute more is more than that takes.
        const Double seconds = Game()->GetFourthStarTime() > 0.0f ? Game()->GetFourthStarTime() + 60.0 : 900.0;
        mHintSince = -1.0;
        mHintRunTime = -1.0f;
        mHeldAtHint = false;
        mSalvos = 0;
        mRocketsLeft = player.Player()->GetRocketsLeft();
        const Outcome outcome = player.PlayLevel(seconds, [&] { return OutOfMoves(player, balance.mStyle, airstrikes); });
        const Bool atHint = outcome == Outcome::kStopped && mHeldAtHint;
        std::printf("balance: %s level %u: %s after %.0f s of play, %u clicks, %u salvos\n",
                    StyleName(balance.mStyle), level,
                    outcome == Outcome::kWon    ? "won"
                    : outcome == Outcome::kLost ? "lost"
                    : atHint                    ? "held at a tutorial hint"
                                                : "out of moves",
                    Game()->GetRunTime(), player.mAirstrikeClicks + player.mWeaponsTaken - clicks, mSalvos);
        EXPECT_LE(mSalvos, 1u) << "level " << level << ": more than one salvo in an attempt";
        EXPECT_EQ(Game()->GetRockets(), rockets) << "level " << level;
        EXPECT_NE(outcome, Outcome::kWon) << "level " << level << " won without aiming";
        if (balance.mStyle == Style::kIdle) {
            EXPECT_TRUE(outcome == Outcome::kLost || atHint) << "level " << level << " not lost when left alone";
        }
        ASSERT_NE(outcome, Outcome::kStuck) << level;
        if (level == balance.mLast)
            break;
        if (outcome == Outcome::kLost) {
            ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == Testing::AutoPlayer::kFailedSign; },
                                             2000));
            ASSERT_TRUE(player.ClickSign("mm_sign_failed/button_back",
                                         [&] { return player.IsRunning(Logic()->GetStageMap()); }));
        } else if (outcome == Outcome::kWon) {
            ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == 14; }, 2000));
            ASSERT_TRUE(player.ClickSign("mm_sign_finished/button_back",
                                         [&] { return player.IsRunning(Logic()->GetStageMap()); }));
        } else if (player.Player()->IsTutorialShowing()) {
            // A showing hint holds the pause button too: the game started again goes on.
            ASSERT_TRUE(Restart());
            ASSERT_TRUE(player.EnterLevelFromMenu(level + 1));
            continue;
        } else {
            ASSERT_TRUE(player.Pause());
            ASSERT_TRUE(player.ClickSign("mm_sign_pause/button_back",
                                         [&] { return player.IsRunning(Logic()->GetStageMap()); }));
        }
        ASSERT_TRUE(player.EnterLevelFromMap(level + 1));
    }
    ExpectNoLogLines();
}

// The player that does nothing plays each level until it is lost, so its levels are spread over
// more groups; the others mostly stop early.
std::vector<Balance> Balances()
{
    std::vector<Balance> all = {{Style::kAirstrikeOnly, 1, 101},
                                {Style::kCarrotsOnly, 1, 64},
                                {Style::kCarrotsOnly, 65, 82},
                                {Style::kCarrotsOnly, 83, 101}};
    const UInt32 idle[][2] = {{1, 9},   {10, 18}, {19, 27}, {28, 36}, {37, 45}, {46, 54},
                              {55, 63}, {64, 72}, {73, 81}, {82, 91}, {92, 101}};
    for (const auto& group : idle)
        all.push_back({Style::kIdle, group[0], group[1]});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Levels, BalanceTest, ::testing::ValuesIn(Balances()),
                         [](const ::testing::TestParamInfo<Balance>& info) {
                             return std::string(StyleName(info.param.mStyle)) + "From" +
                                    std::to_string(info.param.mFirst) + "To" + std::to_string(info.param.mLast);
                         });

} // namespace
} // namespace App
} // namespace Vorn
