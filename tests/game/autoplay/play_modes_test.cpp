// The automatic player through the game's other roads over the game's own data: zen played ring
// after ring and replayed, a level lost, paused, restarted, won and followed by the next, and the
// airstrike fired from its button.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/game_menu_processor.h"
#include "game/game_state.h"
#include "graph/text.h"
#include "tests/game/autoplay/autoplay_fixture.h"
#include "tests/support/auto_player.h"

namespace Vorn {
namespace App {
namespace {

using Outcome = Testing::AutoPlayer::Outcome;

class PlayModesTest : public Testing::AutoplayFixture
{
protected:
    std::string BarText(const char* name)
    {
        const std::string path = std::string("/stage_game/scorebar/normal/") + name;
        auto* text = mHarness.Find<Graph::IText>(path.c_str());
        return text != nullptr ? text->GetText().GetText() : "";
    }
};

// Zen goes on ring after ring: the score bar counts the rings under "RINGS CLEARED". Left alone,
// the run ends on the zen sign; its replay starts zen again, and the pause sign leads back to
// the menu.
TEST_F(PlayModesTest, ZenClearsFiveRingsThenReplaysAndGoesBack)
{
    ASSERT_TRUE(StartBefore(1, 5100));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    ASSERT_TRUE(player.EnterZenFromMenu());
    ASSERT_TRUE(player.StartFromSign());
    // Each cleared ring moves the run's stage word on by one.
    UInt32 rings = 0;
    const UInt32 first = Game()->GetRunStars();
    UInt32 stage = first;
    while (rings < 5 && player.GetGameSeconds() < 1500.0 && Game()->GetPlayState() >= 4 &&
           Game()->GetPlayState() <= 7) {
        ASSERT_TRUE(player.Act());
        if (Game()->GetRunStars() > stage) {
            ++rings;
            stage = Game()->GetRunStars();
        }
    }
    ASSERT_TRUE(mHarness.Frames(2));
    std::printf("autoplay: zen cleared %u rings in %.0f s of game time, %u shots; the bar shows %s %s\n", rings,
                player.GetGameSeconds(), player.mShots, BarText("word_rings").c_str(), BarText("value_rings").c_str());
    ASSERT_GE(rings, 5u) << "zen stopped at play state " << Game()->GetPlayState();
    EXPECT_EQ(BarText("word_rings"), "RINGS CLEARED");
    EXPECT_EQ(BarText("value_rings"), std::to_string(first + rings - 1));

    // Unshot, the rings fill up and the run ends on the zen sign.
    GameMenuProcessor* signs = Logic()->GetStageGame()->GetGameMenuProcessor();
    ASSERT_TRUE(mHarness.FramesUntil([&] { return signs->GetSign() == GameMenuProcessor::kZen; }, 20000));
    ASSERT_TRUE(player.ClickSign("mm_sign_zen/button_replay", [&] { return Game()->GetPlayState() == 2; }));
    EXPECT_TRUE(Game()->IsZen());
    ASSERT_TRUE(player.StartFromSign());
    ASSERT_TRUE(mHarness.Frames(40));
    ASSERT_TRUE(player.Pause());
    ASSERT_TRUE(player.ClickSign("mm_sign_pause/button_back",
                                 [&] { return player.IsRunning(Logic()->GetStageMenu()); }));
    ExpectNoLogLines();
}

// A level left unshot is lost; the failed sign's replay starts it again; paused, the sign's
// restart starts it once more; won, the finished sign leads to the next level.
TEST_F(PlayModesTest, ALostLevelIsReplayedPausedRestartedWonAndFollowed)
{
    ASSERT_TRUE(StartBefore(3, 5200));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    ASSERT_TRUE(player.EnterLevelFromMenu(3));
    ASSERT_TRUE(player.StartFromSign());
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == Testing::AutoPlayer::kFailedSign; },
                                     20000));
    ASSERT_TRUE(player.ReplayFailed());
    EXPECT_EQ(Game()->GetLevel(), 3u);
    ASSERT_TRUE(player.StartFromSign());
    ASSERT_TRUE(mHarness.Frames(60));
    ASSERT_TRUE(player.Pause());
    // The pause holds the level: nothing moves on while the sign rests.
    const Float runTime = Game()->GetRunTime();
    ASSERT_TRUE(mHarness.Frames(60));
    EXPECT_EQ(Game()->GetRunTime(), runTime);
    ASSERT_TRUE(player.ClickSign("mm_sign_pause/button_restart", [&] { return Game()->GetPlayState() == 2; }));
    EXPECT_EQ(Game()->GetLevel(), 3u);
    // Which try wins depends on the draws of the play; that the level is won within the tries
    // the campaign allows does not.
    EXPECT_NE(player.WinLevel(8, 600.0), 0u);
    ASSERT_TRUE(player.Next(4));
    ASSERT_TRUE(player.StartFromSign());
    EXPECT_EQ(Game()->GetLevel(), 4u);
    ExpectNoLogLines();
}

// The airstrike's button stands in play; a click on it fires the salvo of sixteen rockets and
// launches nothing from the launcher.
TEST_F(PlayModesTest, TheAirstrikeButtonFiresTheSalvo)
{
    ASSERT_TRUE(StartBefore(5, 5300));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    ASSERT_TRUE(player.EnterLevelFromMenu(5));
    ASSERT_TRUE(player.StartFromSign());
    player.mFireAirstrike = true;
    UInt32 mostRockets = 0;
    while (player.mAirstrikeClicks == 0 && player.GetGameSeconds() < 120.0 && Game()->GetPlayState() >= 4 &&
           Game()->GetPlayState() <= 7)
        ASSERT_TRUE(player.Act());
    ASSERT_EQ(player.mAirstrikeClicks, 1u) << "the airstrike button never shows in play";
    PlayerProcessor* launcher = Logic()->GetStageGame()->GetPlayerProcessor();
    for (UInt32 i = 0; i < 40; ++i) {
        mostRockets = std::max(mostRockets, Logic()->GetStageGame()->GetPlayfield()->GetFlyingObjectHandler()->GetWeaponCount());
        ASSERT_TRUE(mHarness.Frame());
    }
    EXPECT_GE(mostRockets, 8u);
    EXPECT_FALSE(launcher->IsAirstrikeRunning());
    ExpectNoLogLines();
}

} // namespace
} // namespace App
} // namespace Vorn
