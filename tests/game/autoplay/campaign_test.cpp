// The campaign played through by the automatic player within an expert's limits (a click at most
// every 0.3 s, every shot off by up to a degree, carrots and the airstrike left alone) over the
// game's own data: each group of levels starts from a player whose earlier levels are won,
// enters its first level through the menu, the map and the chooser, and goes on with the
// finished sign's next button, replaying a lost level. Every win is stored in the player data,
// and the game started again reads it back. Each group leaves its figures per level beside
// ctest's log and draws the campaign's curve from every group's figures found there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/player_data.h"
#include "tests/game/autoplay/autoplay_fixture.h"
#include "tests/game/autoplay/campaign_report.h"
#include "tests/support/auto_player.h"

namespace Vorn {
namespace App {
namespace {

constexpr UInt32 kTries = 8;

struct Group
{
    UInt32 mFirst;
    UInt32 mLast;
    UInt32 mSeed; // 0, 1 or 2: the play's draws and the aim errors
};

// Three seeds a group: how hard a level is may not rest on one seed's draws.
constexpr UInt32 kSeeds = 3;

struct Result
{
    UInt32 mLevel;
    UInt32 mTries;
    UInt32 mScore;
    UInt32 mStars;
    Float mTime;
};

class CampaignTest : public Testing::AutoplayFixture, public ::testing::WithParamInterface<Group>
{
};

TEST_P(CampaignTest, EveryLevelIsWonAndItsResultKept)
{
    const Group group = GetParam();
    const UInt32 seed = 7000 + 1000 * group.mSeed + group.mFirst;
    ASSERT_TRUE(StartBefore(group.mFirst, seed));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    player.SetProfile(Testing::AutoPlayer::kExpert, seed);
    ASSERT_TRUE(player.EnterLevelFromMenu(group.mFirst));
    std::vector<Result> results;
    std::vector<Testing::LevelFigures> figures;
    const std::string prefix = "autoplay_campaign_seed" + std::to_string(group.mSeed) + "_";
    const std::string name = prefix + std::to_string(group.mFirst) + "_" + std::to_string(group.mLast);
    for (UInt32 level = group.mFirst; level <= group.mLast; ++level) {
        const UInt32 salvoAttempts = player.mSalvoAttempts;
        figures.push_back(PlayCampaignLevel(player, level, kTries));
        EXPECT_TRUE(Testing::WriteFigures(Testing::ReportFolder() / (name + ".txt"), figures));
        ASSERT_NE(figures.back().mTries, 0u) << "level " << level << " not won in " << kTries << " tries";
        ASSERT_EQ(Game()->GetLevel(), level);
        // Won by aim alone: no salvo flew in any attempt, lost ones included.
        EXPECT_EQ(player.mSalvoAttempts, salvoAttempts) << "level " << level << ": a salvo flew";
        // The win as the game counted it, before the next level starts a new run.
        ASSERT_EQ(Game()->GetPlayState(), 14u) << level;
        const PlayerLevelData* record = Game()->GetCurrentPlayer()->GetLevel(level);
        ASSERT_NE(record, nullptr) << level;
        results.push_back({level, figures.back().mTries, record->GetScore(), record->GetStars(), record->GetTime()});
        EXPECT_GT(record->GetScore(), 0u) << level;
        EXPECT_GT(record->GetTime(), 0.0f) << level;
        if (level < group.mLast) {
            ASSERT_TRUE(player.Next(level + 1));
        }
    }
    const Double gameSeconds = player.GetGameSeconds();

    // Started again, the game reads every result back from its player-data file.
    ASSERT_TRUE(Restart());
    const PlayerData* stored = Game()->GetCurrentPlayer();
    ASSERT_NE(stored, nullptr);
    for (const Result& result : results) {
        const PlayerLevelData* record = stored->GetLevel(result.mLevel);
        ASSERT_NE(record, nullptr) << result.mLevel;
        EXPECT_EQ(record->GetScore(), result.mScore) << result.mLevel;
        EXPECT_EQ(record->GetStars(), result.mStars) << result.mLevel;
        EXPECT_EQ(record->GetTime(), result.mTime) << result.mLevel;
    }
    // The last level won completes the pass: the frontier starts over at level 1.
    EXPECT_TRUE(stored->GetFrontier() > group.mLast || stored->GetPass() >= 2) << stored->GetFrontier();

    std::sort(results.begin(), results.end(), [](const Result& a, const Result& b) { return a.mTries > b.mTries; });
    std::string most;
    for (size_t i = 0; i < results.size() && i < 3 && results[i].mTries > 1; ++i)
        most += " " + std::to_string(results[i].mLevel) + " (" + std::to_string(results[i].mTries) + " tries)";
    // The wall time of a group is ctest's to report.
    std::printf("autoplay: levels %u to %u won with seed %u; most tries:%s; %.0f s of game time\n", group.mFirst,
                group.mLast, group.mSeed, most.empty() ? " none" : most.c_str(), gameSeconds);
    // The curve of the seed's groups whose figures are there so far; the last group to end draws
    // it whole.
    const std::filesystem::path curve = Testing::ReportFolder() / (prefix + "curve.png");
    EXPECT_TRUE(Testing::DrawCurve(curve, Testing::ReadFigures(Testing::ReportFolder(), prefix), 101, kTries));
    std::printf("autoplay: the campaign's curve is in %s\n", std::filesystem::absolute(curve).string().c_str());
    ExpectNoLogLines();
}

std::vector<Group> Groups()
{
    std::vector<Group> all;
    for (UInt32 seed = 0; seed < kSeeds; ++seed) {
        for (const auto& group : Testing::kCampaignGroups)
            all.push_back({group[0], group[1], seed});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignTest, ::testing::ValuesIn(Groups()),
                         [](const ::testing::TestParamInfo<Group>& info) {
                             return "From" + std::to_string(info.param.mFirst) + "To" + std::to_string(info.param.mLast) +
                                    "Seed" + std::to_string(info.param.mSeed);
                         });

} // namespace
} // namespace App
} // namespace Vorn
