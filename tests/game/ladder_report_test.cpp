// The difficulty ladder's report (tests/game/ladder/ladder_report.h) over small made-up figures:
// the seeds it is told, the runs its figures come from, the targets it can judge and the
// neighbours of a level it compares its seconds with. The ladder itself is played by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/game/ladder/ladder_report.h"
#include "tests/support/temp_folder.h"

namespace Vorn {
namespace Testing {
namespace {

TEST(LadderSeedsTest, TakesACommaListOfDistinctSeeds)
{
    const struct
    {
        const char* mText;
        bool mValid;
        std::vector<unsigned> mSeeds;
    } cases[] = {
        {"0,1,2", true, {0, 1, 2}},
        {"3,4,5", true, {3, 4, 5}},
        {"17", true, {17}},
        {"", false, {}},
        {"3,,4", false, {}},
        {"3,", false, {}},
        {"3,4,3", false, {}},
        {"03,3", false, {}},
        {"-1", false, {}},
        {"3 4", false, {}},
        {"1234567", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<unsigned> seeds;
        EXPECT_EQ(ParseLadderSeeds(c.mText, seeds), c.mValid) << c.mText;
        if (c.mValid) {
            EXPECT_EQ(seeds, c.mSeeds) << c.mText;
        }
    }
}

TEST(LadderNeighboursTest, TenLevelsAroundTheLevelWithinTheCampaign)
{
    const struct
    {
        unsigned mLevel;
        unsigned mFirst;
        unsigned mLast;
    } cases[] = {{1, 2, 11}, {3, 1, 11}, {50, 45, 55}, {92, 87, 97}, {96, 91, 101}, {100, 91, 101}, {101, 91, 100}};
    for (const auto& c : cases) {
        std::vector<unsigned> expected;
        for (unsigned level = c.mFirst; level <= c.mLast; ++level) {
            if (level != c.mLevel)
                expected.push_back(level);
        }
        EXPECT_EQ(LadderNeighbours(c.mLevel), expected) << c.mLevel;
    }
}

LadderPlay Play(unsigned level, unsigned seed, unsigned tries, double seconds = 60.0)
{
    LadderPlay play;
    play.mSeed = seed;
    play.mFigures.mLevel = level;
    play.mFigures.mTries = tries;
    play.mFigures.mSeconds = seconds;
    play.mFigures.mStars = 3;
    return play;
}

// Every level of the three profiles won at the first try on the seeds, and five zen runs each.
Ladder CompleteLadder(const std::vector<unsigned>& seeds)
{
    Ladder ladder;
    ladder.mTries = 8;
    ladder.mZenRuns = 5;
    ladder.mRuns.push_back({"20260101-100000", "profiles expert,casual,beginner", "96 of 96 jobs done"});
    ladder.mThisRun = "20260101-100000";
    for (size_t p = 0; p < 3; ++p) {
        ladder.mSeeds.push_back(seeds);
        ladder.mLevels.emplace_back();
        for (unsigned level = 1; level <= kLadderLevels; ++level) {
            for (unsigned seed : seeds)
                ladder.mLevels[p][level].push_back(Play(level, seed, 1));
        }
        ladder.mZen.push_back(std::vector<ZenFigures>(5, {300.0 - 100.0 * p, 10, false, 0}));
    }
    return ladder;
}

// The targets the table could not judge, as it words them.
std::vector<std::string> NotMeasured(const std::string& table)
{
    std::vector<std::string> targets;
    std::istringstream lines(table);
    std::string line;
    const std::string prefix = "not measured: ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) == 0)
            targets.push_back(line.substr(prefix.size(), line.find(" (") - prefix.size()));
    }
    return targets;
}

// A target is judged only when every level of its range was played on every seed of its profile.
TEST(LadderReportTest, TargetsWithPlaysMissingAreNotMeasured)
{
    const std::string beginnerDrop = "beginner: mean tries fall by no more than half a try";
    const std::string beginnerSpikes = "beginner: no level above twice its ten neighbours' median seconds";
    const std::string beginnerFails = "levels 91-101: the beginner fails at least half";
    const std::string expertDrop = "expert: mean tries fall by no more than half a try";
    const std::string expertSpikes = "expert: no level above twice its ten neighbours' median seconds";
    const std::string expertWins = "the expert wins every level on every seed";
    const std::string expertClose = "levels 91-101: the expert's closest call reaches 80 % on a third";
    const std::string expertStars = "levels 51-101: the expert earns three stars on most";
    const std::string zen = "zen: expert > casual > beginner in median seconds";

    const Ladder complete = CompleteLadder({0, 1});
    const std::string table = LadderTable(complete);
    EXPECT_EQ(NotMeasured(table), std::vector<std::string>()) << table;
    EXPECT_NE(table.find("MISSED: " + beginnerFails + " (0 %)"), std::string::npos) << table;
    EXPECT_NE(table.find("met:    " + expertWins + " (202/202)"), std::string::npos) << table;

    // The beginner's level 95 not played on seed 1.
    Ladder gap = complete;
    gap.mLevels[2][95].pop_back();
    EXPECT_EQ(NotMeasured(LadderTable(gap)), (std::vector<std::string>{beginnerDrop, beginnerSpikes, beginnerFails}));

    // The expert played on seed 3 too, on levels 1 to 3 only.
    Ladder partial = complete;
    partial.mSeeds[0].push_back(3);
    for (unsigned level = 1; level <= 3; ++level)
        partial.mLevels[0][level].push_back(Play(level, 3, 1));
    const std::string partialTable = LadderTable(partial);
    EXPECT_EQ(NotMeasured(partialTable),
              (std::vector<std::string>{expertDrop, expertSpikes, expertWins, expertClose, expertStars}));
    EXPECT_NE(partialTable.find("expert: mean tries fall by no more than half a try (98 plays missing)"),
              std::string::npos)
        << partialTable;
    EXPECT_NE(partialTable.find("\n2 | 1/1/1 "), std::string::npos) << partialTable;
    EXPECT_NE(partialTable.find("\n4 | 1/1/? "), std::string::npos) << partialTable;

    // Four zen runs of the casual player.
    Ladder shortZen = complete;
    shortZen.mZen[1].pop_back();
    EXPECT_EQ(NotMeasured(LadderTable(shortZen)), std::vector<std::string>{zen});
}

// Zen is endless by name: an expert whose runs last the hour is ahead of the others, but not a
// casual player who lasts it as well.
TEST(LadderReportTest, ZenRunsThatLastTheHourCountAsTheHour)
{
    const std::string zen = "zen: expert > casual > beginner in median seconds";
    Ladder ladder = CompleteLadder({0});
    ladder.mZen[0] = std::vector<ZenFigures>(5, {3600.0, 60, true, 0});
    ladder.mZen[0][4] = {2500.0, 45, false, 0};
    ladder.mZen[1] = std::vector<ZenFigures>(5, {2400.0, 30, false, 0});
    ladder.mZen[2] = std::vector<ZenFigures>(5, {1200.0, 12, false, 0});
    const std::string table = LadderTable(ladder);
    EXPECT_NE(table.find("met:    " + zen + " (3600 s, 2400 s, 1200 s)"), std::string::npos) << table;
    EXPECT_NE(table.find("zen expert: median 3600 s, 60 rings; runs (s): 3600+ 3600+ 3600+ 3600+ 2500\n"),
              std::string::npos)
        << table;

    ladder.mZen[1] = std::vector<ZenFigures>(5, {3600.0, 40, true, 0});
    const std::string even = LadderTable(ladder);
    EXPECT_NE(even.find("MISSED: " + zen + " (3600 s, 3600 s, 1200 s)"), std::string::npos) << even;
}

// Seconds that climb towards the finale make no spike of its last levels; one level far above the
// levels around it does.
TEST(LadderReportTest, SecondsSpikesStandOutFromTheLevelsAround)
{
    Ladder ladder = CompleteLadder({0});
    for (unsigned level = 1; level <= kLadderLevels; ++level) {
        const double seconds = level <= 95 ? 60.0 : level <= 100 ? 100.0 : 150.0;
        ladder.mLevels[0][level] = {Play(level, 0, 1, seconds)};
    }
    EXPECT_EQ(SecondsSpikes(ladder, 0), std::vector<unsigned>());
    ladder.mLevels[0][40] = {Play(40, 0, 1, 130.0)};
    EXPECT_EQ(SecondsSpikes(ladder, 0), std::vector<unsigned>{40});
}

// Each run keeps its figures in a folder of its own; the report takes a level on a seed from the
// latest run that played it and marks what comes from an earlier run with its letter.
TEST(LadderReportTest, FiguresOfEarlierRunsCarryTheirRun)
{
    TempFolder folder;
    const std::filesystem::path root = folder.GetPath();
    const std::filesystem::path earlier = root / "runs" / "20260101-100000";
    const std::filesystem::path latest = root / "runs" / "20260102-100000";
    folder.WriteFile("runs/20260101-100000/run.txt",
                     "profiles expert, seeds 0, levels 1-2, zen\n3 of 3 jobs done\n");
    folder.WriteFile("runs/20260102-100000/run.txt", "profiles expert, seeds 0, levels 2-2, no zen\n");
    ASSERT_TRUE(WriteFigures(earlier / LadderFileName("expert", 0, 1), {Play(1, 0, 1).mFigures, Play(2, 0, 4).mFigures}));
    ASSERT_TRUE(WriteZenRun(earlier / LadderZenFileName("expert", 0), 250.0, 9, false));
    ASSERT_TRUE(WriteFigures(latest / LadderFileName("expert", 0, 1), {Play(2, 0, 2).mFigures}));

    const Ladder ladder = ReadLadder(root, 8, 5, "20260102-100000");
    const std::string table = LadderTable(ladder);
    EXPECT_NE(table.find("#   a = 20260101-100000: profiles expert, seeds 0, levels 1-2, zen; 3 of 3 jobs done\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("#   this run = 20260102-100000: profiles expert, seeds 0, levels 2-2, no zen; unfinished"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\n1 | 1 3.0 60 0.00 [a] | no figures"), std::string::npos) << table;
    EXPECT_NE(table.find("\n2 | 2 3.0 60 0.00 | no figures"), std::string::npos) << table;
    EXPECT_NE(table.find("\nlevels 1-10 | expert 1.50 tries, won 2/2,"), std::string::npos) << table;
    EXPECT_NE(table.find("runs (s): 250 [a]\n"), std::string::npos) << table;

    // Drawn for no run of its own, every figure names its run.
    const std::string alone = LadderTable(ReadLadder(root, 8, 5));
    EXPECT_NE(alone.find("\n2 | 2 3.0 60 0.00 [b] |"), std::string::npos) << alone;
}

} // namespace
} // namespace Testing
} // namespace Vorn
