/*
 * Exercises the player profile model: how single-level records merge, how a campaign profile
 * advances its frontier and pass and totals its score, and how profiles are written to and read
 * back from chunked "DRPD" files. Small builders make runs and profiles, and WinUpTo drives
 * progress through RecordLevelResult. The RawChunk helpers lay out payload words by hand, so
 * Import can feed exact layouts, including old versions and broken ones, through the fixture's
 * MakeChunkFile and an IffStream. Each import starts from a fresh profile whose level count is set
 * first, since stray and missing level chunks are judged against that count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/iff_stream.h"
#include "game/helpers.h"
#include "game/player_data.h"
#include "resource/object.h"
#include "tests/support/chunk_file_fixture.h"

namespace Vorn {
namespace App {
namespace {

using Testing::FloatBits;
using Testing::RawChunk;

constexpr UInt32 kForm = MakeTag("DRPD");
constexpr UInt32 kLevels = 102;

// Builds a run only through the add and set calls, so MakeRun(90.0f, 700, 0, 5) carries counter 0
// at 5, which the merge test then sees copied over.
PlayerLevelData MakeRun(Float time, UInt32 score, UInt32 stars, UInt32 counter0 = 0)
{
    PlayerLevelData run;
    run.AddTime(time);
    run.AddScore(score);
    run.SetStars(stars);
    for (UInt32 i = 0; i < counter0; ++i)
        run.IncrementCounter(0);
    return run;
}

// The level count must be set before recording or importing, because imported level chunk indices
// are measured against it, as the level-count test shows with 50 levels against 51 records.
PlayerData MakeProfile(UInt32 levels = kLevels)
{
    PlayerData profile;
    profile.SetLevelCount(levels);
    return profile;
}

// Wins every level from the frontier up to (not including) the given one.
void WinUpTo(PlayerData& profile, UInt32 level, UInt32 score)
{
    // Each RecordLevelResult at the frontier moves it on by one, so from a fresh profile
    // WinUpTo(profile, 10, 7) wins levels 1 to 9 and leaves 63 points of level score.
    while (profile.GetFrontier() != level)
        profile.RecordLevelResult(MakeRun(50.0f, score, 3), profile.GetFrontier());
}

// A "PLDA" payload of the given version and size in words, with used, level time and frontier.
RawChunk ProfileChunk(const char (&version)[5], UInt32 words, UInt32 frontier = 4)
{
    // The word count sets the payload size, which the reader checks per version: 21 words (84
    // bytes) is the accepted 1.04 size and 22 is refused, while 68 words gives 1.01 its 16-byte
    // head plus a 256-byte name field.
    RawChunk chunk{MakeTag("PLDA"), std::vector<UInt32>(words, 0)};
    chunk.words[0] = MakeVersion(version);
    chunk.words[1] = 1;
    chunk.words[2] = FloatBits(12.5f);
    chunk.words[3] = frontier;
    return chunk;
}

// "PLNA"/"PLID" with the length word and the text packed into little-endian words.
RawChunk TextChunk(UInt32 tag, const std::string& text)
{
    std::vector<UInt8> bytes(text.begin(), text.end());
    // Rounds the text plus its terminator up to whole words: "New" needs 4 bytes and gets one
    // word, while "Name" needs 5 and gets 8.
    bytes.resize((text.size() + 1 + 3) / 4 * 4, 0);
    // The length word counts the terminator, so "player-7" is stored as 9.
    RawChunk chunk{tag, {UInt32(text.size() + 1)}};
    for (size_t i = 0; i < bytes.size(); i += 4)
        chunk.words.push_back(Util::ReadLittleEndian32(bytes.data() + i));
    return chunk;
}

RawChunk LevelChunk(UInt32 index, UInt32 score)
{
    // Eight words, 32 bytes; with the 8-byte chunk header that is the 40 bytes per level the
    // export size check counts, and the first word is the index the import checks for order.
    return RawChunk{MakeTag("PLLD"), {index, FloatBits(30.0f), score, 2, 0, 0, 0, 0}};
}

void PutText(std::vector<UInt32>& words, UInt32 byteOffset, const std::string& text)
{
    // memcpy copies the terminator too and does no bounds check, so the offset plus the text must
    // fit the chunk, e.g. "Old Name" at byte 16 of a 272-byte chunk.
    auto* bytes = reinterpret_cast<UInt8*>(words.data());
    std::memcpy(bytes + byteOffset, text.c_str(), text.size() + 1);
}

// Imports one profile from the chunks; the stream is left for the caller to inspect.
struct ImportResult
{
    Bool ok;
    PlayerData profile;
};

ImportResult Import(const std::vector<RawChunk>& chunks, UInt32 levels = kLevels)
{
    const Data file = Testing::MakeChunkFile(kForm, chunks);
    Util::IffStream stream(kForm, file);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(stream.Open());
    ImportResult result{false, MakeProfile(levels)};
    result.ok = result.profile.ImportIffChunks(stream);
    return result;
}

TEST(PlayerLevelDataTest, MergeKeepsBestScoreAndBestTime)
{
    // Merge by time settles each pair on its own: a higher score brings score and counters, a
    // shorter time brings time and stars.
    PlayerLevelData record;
    record.MergeByTime(MakeRun(80.0f, 500, 1, 2));
    EXPECT_FLOAT_EQ(record.GetTime(), 80.0f); // no time yet: any time is taken
    // A better score replaces the counters even with a worse time.
    record.MergeByTime(MakeRun(90.0f, 700, 0, 5));
    EXPECT_EQ(record.GetScore(), 700u);
    EXPECT_EQ(record.GetCounter(0), 5u);
    EXPECT_FLOAT_EQ(record.GetTime(), 80.0f);
    EXPECT_EQ(record.GetStars(), 1u);
    // A shorter time with a lower score takes time and stars only.
    record.MergeByTime(MakeRun(40.0f, 100, 3, 1));
    EXPECT_EQ(record.GetScore(), 700u);
    EXPECT_EQ(record.GetCounter(0), 5u);
    EXPECT_FLOAT_EQ(record.GetTime(), 40.0f);
    EXPECT_EQ(record.GetStars(), 3u);
}

TEST(PlayerLevelDataTest, ZenMergeRanksStagesBeforeTime)
{
    // Starting from 100 and 3 stars, a merge replaces time and stars together when the stars rise,
    // or when they tie and the time falls.
    PlayerLevelData record = MakeRun(100.0f, 10, 3);
    record.MergeByStars(MakeRun(200.0f, 5, 4)); // more stages: the longer time too
    EXPECT_FLOAT_EQ(record.GetTime(), 200.0f);
    EXPECT_EQ(record.GetStars(), 4u);
    record.MergeByStars(MakeRun(250.0f, 5, 4)); // equal stages, longer time: nothing
    EXPECT_FLOAT_EQ(record.GetTime(), 200.0f);
    record.MergeByStars(MakeRun(150.0f, 5, 4)); // equal stages, shorter time
    EXPECT_FLOAT_EQ(record.GetTime(), 150.0f);
    record.MergeByStars(MakeRun(10.0f, 5, 2)); // fewer stages: nothing
    EXPECT_FLOAT_EQ(record.GetTime(), 150.0f);
    EXPECT_EQ(record.GetStars(), 4u);
}

TEST(PlayerDataTest, CampaignAdvancesFrontierAndPass)
{
    PlayerData profile = MakeProfile();
    // A fresh profile starts at frontier 1 of pass 1, so the campaign levels recorded here run
    // from 1 to kLevels - 1.
    EXPECT_EQ(profile.GetFrontier(), 1u);
    EXPECT_EQ(profile.GetPass(), 1u);
    EXPECT_EQ(profile.ComputeTotalScore(), 0u);
    EXPECT_EQ(profile.SumLevelWord2(), 0u);

    // A first win returns false because no pass has ended; it moves the frontier and stamps the
    // frontier date, checked here only to be above 20000000.
    EXPECT_FALSE(profile.RecordLevelResult(MakeRun(50.0f, 100, 3), 1));
    EXPECT_EQ(profile.GetFrontier(), 2u);
    EXPECT_GT(profile.GetFrontierDate(), 20000000u);

    // A replay with a lower score and a longer time only notes the replay.
    EXPECT_FALSE(profile.RecordLevelResult(MakeRun(60.0f, 50, 1), 1));
    EXPECT_EQ(profile.GetLevel(1)->GetScore(), 100u);
    EXPECT_FLOAT_EQ(profile.GetLevel(1)->GetTime(), 50.0f);
    EXPECT_EQ(profile.GetReplayLevel(), 1u);
    EXPECT_EQ(profile.GetReplayDate(), profile.GetFrontierDate());

    // Index kLevels is one past the last level, so the call is refused and the frontier stays put.
    EXPECT_FALSE(profile.RecordLevelResult(MakeRun(1.0f, 1, 1), kLevels));
    EXPECT_EQ(profile.GetFrontier(), 2u);

    WinUpTo(profile, kLevels - 1, 10);
    const UInt32 date = profile.GetFrontierDate();
    // Winning level 101 ends the pass: the call returns true, the pass goes to 2, the frontier
    // wraps to 1 and the frontier date keeps the stamp of the last advance.
    EXPECT_TRUE(profile.RecordLevelResult(MakeRun(50.0f, 10, 3), kLevels - 1));
    EXPECT_EQ(profile.GetPass(), 2u);
    EXPECT_EQ(profile.GetFrontier(), 1u);
    EXPECT_EQ(profile.GetFrontierDate(), date);
}

TEST(PlayerDataTest, TotalScoreAddsPassBonuses)
{
    // Each case wins frontier - 1 levels at 7 points: frontier 11 means 10 wins and 100000 + 70,
    // while frontier 10 earns no bonus yet.
    const struct {
        UInt32 frontier;
        UInt32 bonus;
    } firstPass[] = {{10, 0}, {11, 100000}, {25, 300000}};
    for (const auto& c : firstPass) {
        PlayerData profile = MakeProfile();
        WinUpTo(profile, c.frontier, 7);
        EXPECT_EQ(profile.ComputeTotalScore(), c.bonus + 7 * (c.frontier - 1)) << c.frontier;
        // Each win adds 3 here, the star count MakeRun was given.
        EXPECT_EQ(profile.SumLevelWord2(), 3 * (c.frontier - 1)) << c.frontier;
    }
    PlayerData profile = MakeProfile();
    WinUpTo(profile, kLevels - 1, 7);
    // The final win completes all 101 levels of pass 1, so the bonus becomes 5500000 on top of 7 *
    // 101.
    profile.RecordLevelResult(MakeRun(50.0f, 7, 3), kLevels - 1);
    EXPECT_EQ(profile.ComputeTotalScore(), 5500000u + 7 * 101);
    EXPECT_EQ(profile.SumLevelWord2(), 3u * 101);
}

TEST(PlayerDataTest, ClaimAndClear)
{
    PlayerData profile = MakeProfile(5);
    // Claim succeeds on an unused profile; the later Claim on the used one returns false and
    // leaves the name alone.
    EXPECT_TRUE(profile.Claim("Anna", "id-1"));
    profile.RecordLevelResult(MakeRun(20.0f, 30, 2), 1);
    profile.RecordLevelResult(MakeRun(20.0f, 30, 2), 1);
    EXPECT_FALSE(profile.Claim("Ben", ""));
    EXPECT_STREQ(profile.GetName().GetText(), "Anna");
    // Clear resets use, name, progress and level records, but not the level count or the replay
    // level.
    profile.Clear();
    EXPECT_FALSE(profile.IsUsed());
    EXPECT_TRUE(profile.GetName().IsEmpty());
    EXPECT_EQ(profile.GetFrontier(), 1u);
    EXPECT_EQ(profile.GetLevelCount(), 5u);
    EXPECT_EQ(profile.GetLevel(1)->GetScore(), 0u);
    EXPECT_EQ(profile.GetReplayLevel(), 1u); // kept by Clear
}

TEST(PlayerDataTest, ExportThenImportGivesTheProfileBack)
{
    PlayerData profile = MakeProfile();
    profile.Claim("J\xC3\xBCrgen the long-named", "player-7");
    WinUpTo(profile, 12, 40);
    // Score 41 beats the 40 already on level 3, so this replay updates the record and sets the
    // replay level to 3.
    profile.RecordLevelResult(MakeRun(5.0f, 41, 1), 3);
    profile.UpdateBestResult(MakeRun(77.0f, 900, 6, 2));
    profile.SetLevelTime(3.5f);
    profile.SetZenWords(8, 9);

    Util::IffData writer(kForm);
    ASSERT_TRUE(profile.ExportIffChunk(writer));
    Data file;
    ASSERT_TRUE(writer.GetData(file));
    // 12 for the form header, 92 for PLDA (8 + 84), 8 + 4 + 24 for the name (22 bytes plus
    // terminator, rounded up to 24), 8 + 4 + 12 for "player-7" (9 rounded up to 12), then 40 per
    // level.
    EXPECT_EQ(file.GetSize(), 12u + 92 + 8 + 4 + 24 + 8 + 4 + 12 + kLevels * 40);

    Util::IffStream stream(kForm, file);
    ASSERT_TRUE(stream.Open());
    PlayerData copy = MakeProfile();
    ASSERT_TRUE(copy.ImportIffChunks(stream));
    // IsAtEnd shows that the import consumed every chunk the export wrote.
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_TRUE(copy.IsUsed());
    EXPECT_STREQ(copy.GetName().GetText(), profile.GetName().GetText());
    EXPECT_STREQ(copy.GetPlayerId().GetText(), "player-7");
    EXPECT_EQ(copy.GetFrontier(), 12u);
    EXPECT_EQ(copy.GetPass(), 1u);
    EXPECT_EQ(copy.GetFrontierDate(), profile.GetFrontierDate());
    EXPECT_EQ(copy.GetReplayLevel(), 3u);
    EXPECT_EQ(copy.GetReplayDate(), profile.GetReplayDate());
    EXPECT_EQ(copy.GetZenWord1(), 8u);
    EXPECT_EQ(copy.GetZenWord2(), 9u);
    EXPECT_FLOAT_EQ(copy.GetLevelTime(), 3.5f);
    EXPECT_EQ(copy.GetSavedZenRun().GetScore(), 900u);
    EXPECT_EQ(copy.GetSavedZenRun().GetCounter(0), 2u);
    EXPECT_EQ(copy.GetLevel(0)->GetStars(), 6u);
    EXPECT_EQ(copy.GetLevel(3)->GetScore(), 41u);
    EXPECT_EQ(copy.ComputeTotalScore(), profile.ComputeTotalScore());
}

TEST(PlayerDataTest, ImportsOlderProfileVersions)
{
    // "1.01": the name sits in the chunk's own field; pass 1, no zen run.
    RawChunk old = ProfileChunk("1.01", 68);
    // Byte 16 follows the four words ProfileChunk fills; 16 + 256 = 272 = 68 * 4, so the name
    // field ends with the chunk.
    PutText(old.words, 16, "Old Name");
    ImportResult result = Import({old, LevelChunk(0, 5)});
    ASSERT_TRUE(result.ok);
    EXPECT_STREQ(result.profile.GetName().GetText(), "Old Name");
    EXPECT_EQ(result.profile.GetFrontier(), 4u);
    EXPECT_EQ(result.profile.GetPass(), 1u);
    EXPECT_EQ(result.profile.GetLevel(0)->GetScore(), 5u);

    // A following "PLNA" overrides it.
    result = Import({old, TextChunk(MakeTag("PLNA"), "New"), LevelChunk(0, 5)});
    ASSERT_TRUE(result.ok);
    EXPECT_STREQ(result.profile.GetName().GetText(), "New");

    // "1.03": a pass of 0 is read as 1, dates stay 0.
    RawChunk v103 = ProfileChunk("1.03", 21);
    // In this layout word 11 is the pass, and word 12 is nonzero, yet the frontier date must still
    // read 0.
    v103.words[11] = 0;
    v103.words[12] = 20200101;
    result = Import({v103});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.profile.GetPass(), 1u);
    EXPECT_EQ(result.profile.GetFrontierDate(), 0u);
}

TEST(PlayerDataTest, RefusesMalformedProfiles)
{
    RawChunk wrongLength = TextChunk(MakeTag("PLNA"), "Name");
    // The text words hold only 8 bytes, so a length of 9 runs past them.
    wrongLength.words[0] = 9;
    // A length whose size sum wraps round, in 32 bits, to the chunk's own size.
    const RawChunk wrapped{MakeTag("PLID"), {0xFFFFFFFDu}};
    // The cases are a version above 1.04, a 1.04 chunk one word too long (96 bytes with its
    // header), a file that opens with a level chunk, two bad text lengths, and a level index that
    // skips 1.
    const struct {
        const char* name;
        std::vector<RawChunk> chunks;
    } cases[] = {
        {"newer version", {ProfileChunk("1.05", 21)}},
        {"size 96", {ProfileChunk("1.04", 22)}},
        {"not a profile", {LevelChunk(0, 1)}},
        {"name length off", {ProfileChunk("1.04", 21), wrongLength}},
        {"wrapped id length", {ProfileChunk("1.04", 21), wrapped}},
        {"level index off", {ProfileChunk("1.04", 21), LevelChunk(0, 1), LevelChunk(2, 1)}},
    };
    // Each case is imported from its own file, stream and profile.
    for (const auto& c : cases)
        EXPECT_FALSE(Import(c.chunks).ok) << c.name;
}

TEST(PlayerDataTest, ReadsOldNameFieldOnlyInsideItsChunk)
{
    // A "1.02" chunk of the short size has no room for the 256-byte name field.
    RawChunk chunk = ProfileChunk("1.02", 21);
    // Words 11 to 20 are the last 40 bytes of the 84-byte chunk, so the name read stops at 40
    // because the chunk ends, not at a terminator.
    for (UInt32 i = 11; i < 21; ++i)
        chunk.words[i] = 0x41414141u; // "AAAA", no terminator
    const ImportResult result = Import({chunk});
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.profile.GetName().GetLength(), 40);
}

TEST(PlayerDataTest, LevelCountsOfOtherFiles)
{
    std::vector<RawChunk> chunks = {ProfileChunk("1.04", 21)};
    // Level chunks 0 to 109 carry score i + 1, eight more than a 102-level profile holds.
    for (UInt32 i = 0; i < 110; ++i)
        chunks.push_back(LevelChunk(i, i + 1));
    chunks.push_back(ProfileChunk("1.04", 21, 9));
    const Data file = Testing::MakeChunkFile(kForm, chunks);
    Util::IffStream stream(kForm, file);
    ASSERT_TRUE(stream.Open());
    PlayerData first = MakeProfile();
    // The first import stops at the second PLDA chunk, so the same stream then yields the second
    // profile with frontier 9.
    ASSERT_TRUE(first.ImportIffChunks(stream));
    EXPECT_EQ(first.GetLevel(101)->GetScore(), 102u);
    EXPECT_EQ(first.GetLevel(102), nullptr); // the extra eight are kept, out of the game's sight
    PlayerData second = MakeProfile();
    ASSERT_TRUE(second.ImportIffChunks(stream));
    EXPECT_EQ(second.GetFrontier(), 9u);

    // Keeps the profile and levels 0 to 49, so levels 50 onward stay at zero.
    chunks.resize(51);
    const ImportResult shorter = Import(chunks);
    ASSERT_TRUE(shorter.ok);
    EXPECT_EQ(shorter.profile.GetLevel(49)->GetScore(), 50u);
    EXPECT_EQ(shorter.profile.GetLevel(50)->GetScore(), 0u);

    // Beyond the count, the records in their places are kept; from one out of its place on, the
    // level chunks are stepped over and the next profile is read.
    chunks.push_back(LevelChunk(50, 51));
    // Level 50 sits in its place and grows the list to 51; index 200 is out of place, so it and
    // level 52 are stepped over.
    chunks.push_back(LevelChunk(200, 1));
    chunks.push_back(LevelChunk(52, 53));
    chunks.push_back(ProfileChunk("1.04", 21, 9));
    const Data strayFile = Testing::MakeChunkFile(kForm, chunks);
    Util::IffStream strayStream(kForm, strayFile);
    ASSERT_TRUE(strayStream.Open());
    PlayerData stray = MakeProfile(50);
    ASSERT_TRUE(stray.ImportIffChunks(strayStream));
    ASSERT_EQ(stray.GetLevels().GetCount(), 51);
    EXPECT_EQ(stray.GetLevels()[50].GetScore(), 51u);
    PlayerData next = MakeProfile(50);
    ASSERT_TRUE(next.ImportIffChunks(strayStream));
    EXPECT_EQ(next.GetFrontier(), 9u);

    // A deleted player keeps none of them: a level that comes back starts from zero.
    stray.Clear();
    EXPECT_EQ(stray.GetLevels().GetCount(), 50);
    // Growing the count again yields a fresh zero record, not the dropped one.
    stray.SetLevelCount(51);
    EXPECT_EQ(stray.GetLevel(50)->GetScore(), 0u);
}

TEST(PlayerLevelDataTest, SkipStepsOverLevelChunksOnly)
{
    // Nine words, one more than a level chunk, so skipping stops at it.
    const RawChunk oversized{MakeTag("PLLD"), std::vector<UInt32>(9, 0)};
    const RawChunk profile = ProfileChunk("1.04", 21);
    const struct {
        const char* name;
        std::vector<RawChunk> chunks;
        UInt32 stopTag; // 0: at the end
        // The payload size expected at the stop: 84 for the profile chunk, 36 for the oversized
        // level chunk.
        UInt32 stopSize;
    } cases[] = {
        {"levels, then a profile", {LevelChunk(5, 1), LevelChunk(9, 1), profile}, MakeTag("PLDA"), 84},
        {"levels to the end", {LevelChunk(5, 1), LevelChunk(6, 1)}, 0, 0},
        {"a level chunk of another size", {LevelChunk(5, 1), oversized, LevelChunk(7, 1)}, MakeTag("PLLD"), 36},
        {"no level chunk", {profile, LevelChunk(0, 1)}, MakeTag("PLDA"), 84},
    };
    for (const auto& c : cases) {
        const Data file = Testing::MakeChunkFile(kForm, c.chunks);
        Util::IffStream stream(kForm, file);
        ASSERT_TRUE(stream.Open()) << c.name;
        // Skipping begins at the first chunk, so a file that opens with a profile stops it at
        // once.
        PlayerLevelData::SkipIffChunks(stream);
        EXPECT_EQ(stream.IsAtEnd(), c.stopTag == 0) << c.name;
        if (c.stopTag != 0) {
            EXPECT_EQ(stream.GetChunkSize(c.stopTag), c.stopSize) << c.name;
        }
    }
}

} // namespace
} // namespace App
} // namespace Vorn
