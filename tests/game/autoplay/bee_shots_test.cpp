// The automatic player and the bees over the game's own data. A bee flies straight across the
// field and never reaches the launcher; it flies through rings, and a shot at it from inside or
// behind a ring is caught by that ring's chain and adds an animal to it. A person does not fire
// at a bee through a chain: the player shoots a bee only along a clear line. These levels' bees
// cross a running ring from their first seconds; fired at through the chain, the ring closed
// about 10 s into play.
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "tests/game/autoplay/autoplay_fixture.h"
#include "tests/support/auto_player.h"

namespace Vorn {
namespace App {
namespace {

using Outcome = Testing::AutoPlayer::Outcome;

struct BeeCase
{
    UInt32 mLevel;
    UInt32 mSeed;
};

class BeeShotsTest : public Testing::AutoplayFixture, public ::testing::WithParamInterface<BeeCase>
{
};

TEST_P(BeeShotsTest, NoRingClosesInTheFirstHalfMinute)
{
    const BeeCase given = GetParam();
    ASSERT_TRUE(StartBefore(given.mLevel, given.mSeed));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    player.SetProfile(Testing::AutoPlayer::kExpert, given.mSeed);
    ASSERT_TRUE(player.EnterLevelFromMenu(given.mLevel));
    ASSERT_TRUE(player.StartFromSign());
    const Outcome outcome = player.PlayLevel(60.0, [&] { return Game()->GetRunTime() >= 30.0; });
    EXPECT_NE(outcome, Outcome::kLost) << "level " << given.mLevel << " lost after " << Game()->GetRunTime() << " s";
    EXPECT_NE(outcome, Outcome::kStuck);
}

INSTANTIATE_TEST_SUITE_P(Levels, BeeShotsTest, ::testing::Values(BeeCase{62, 22}, BeeCase{64, 21}, BeeCase{95, 23}),
                         [](const ::testing::TestParamInfo<BeeCase>& info) {
                             return "Level" + std::to_string(info.param.mLevel) + "Seed" +
                                    std::to_string(info.param.mSeed);
                         });

} // namespace
} // namespace App
} // namespace Vorn
