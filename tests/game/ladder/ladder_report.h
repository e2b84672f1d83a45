// The difficulty ladder's figures: the campaign groups and zen runs of each skill profile as the
// ladder's runs leave them, one folder a run, read back into one table per level and per chapter,
// the ladder's targets checked against it, and the three profiles' curves drawn as a PNG picture.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/autoplay/campaign_report.h"

namespace Vorn {
namespace Testing {

// Indexes into this array are the profile numbers used throughout: 0 is the expert, 1 the casual
// player and 2 the beginner. The targets in LadderTable address profiles by these numbers. Levels
// run from 1 to kLadderLevels inclusive.
inline const char* const kLadderProfiles[] = {"expert", "casual", "beginner"};
constexpr unsigned kLadderLevels = 101;

// Names a campaign group's figures file: ("casual", 3, 41) gives "ladder_casual_seed3_41.txt".
// ReadLadder recognises it by the "ladder_<profile>_seed" prefix and reads the seed as the digits
// before the next underscore. The trailing number tells apart the files of one seed.
inline std::string LadderFileName(const std::string& profile, unsigned seed, unsigned first)
{
    return "ladder_" + profile + "_seed" + std::to_string(seed) + "_" + std::to_string(first) + ".txt";
}

// Names a zen run's file: ("expert", 2) gives "zen_expert_run2.txt". ReadLadder keys the run by
// atoi of the text after "zen_<profile>_run", which stops at the dot, so 2 here.
inline std::string LadderZenFileName(const std::string& profile, unsigned run)
{
    return "zen_" + profile + "_run" + std::to_string(run) + ".txt";
}

// The seeds of a comma list such as "3,4,5"; false for anything else, or a seed named twice (its
// plays would count twice).
inline bool ParseLadderSeeds(const std::string& text, std::vector<unsigned>& seeds)
{
    // Cleared first, so on success seeds holds just this text's seeds; on failure it may still
    // hold the fields parsed before the bad one.
    seeds.clear();
    size_t start = 0;
    while (true) {
        // With no further comma, find gives npos and min turns that into the text's end, so the
        // last field runs to the end. Tracing "3,4,5": the fields are "3" (end 1), "4" (end 3),
        // then "5" (end 5, the size), and the call returns true.
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string field = text.substr(start, end - start);
        // An empty field rejects an empty text, a leading or trailing comma and ",,". At most six
        // digits keeps the value at or below 999999, within what stoul and the unsigned cast hold.
        // The digit check keeps signs and spaces away from stoul.
        if (field.empty() || field.size() > 6 || field.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const unsigned seed = unsigned(std::stoul(field));
        // A repeat such as "3,4,3" fails here when the second 3 is reached.
        if (std::find(seeds.begin(), seeds.end(), seed) != seeds.end())
            return false;
        seeds.push_back(seed);
        // end equals the size only after the last field; otherwise start steps past the comma.
        if (end == text.size())
            return true;
        start = end + 1;
    }
}

inline bool WriteText(const std::filesystem::path& file, const std::string& text)
{
    // The stream's state after the write: false if the file could not be opened for writing or the
    // write failed.
    std::ofstream out(file);
    out << text;
    return bool(out);
}

inline bool WriteZenRun(const std::filesystem::path& file, double seconds, unsigned rings, bool endless)
{
    std::ostringstream text;
    // The first line starts with '#', which ReadLadder skips. The second holds the three figures
    // separated by spaces, endless as 1 or 0, in the order ReadLadder extracts them: (3600, 412,
    // true) writes "3600 412 1".
    text << "# seconds rings endless\n" << seconds << ' ' << rings << ' ' << (endless ? 1 : 0) << '\n';
    return WriteText(file, text.str());
}

// A run of the ladder tool: its folder's name (the time it started, which orders the runs), what
// it played and how it ended, as its "run.txt" tells (a first line, and a second once it ended).
struct LadderRun
{
    // The folder's file name, compared with Ladder::mThisRun to find the current run.
    std::string mId;
    // The first line of run.txt; empty when the file or the line is absent.
    std::string mWhat;
    // The second line of run.txt; empty when it was never written, which the table shows as
    // unfinished.
    std::string mResult;
};

// A level played on a seed, and the run whose figures these are (index into Ladder::mRuns).
struct LadderPlay
{
    unsigned mSeed = 0;
    size_t mRun = 0;
    LevelFigures mFigures;
};

// One line of a zen run file: seconds survived, rings cleared, whether it lasted to the end (shown
// with "+" in the table), and the index into Ladder::mRuns of the run it came from.
struct ZenFigures
{
    double mSeconds = 0.0;
    unsigned mRings = 0;
    bool mEndless = false;
    size_t mRun = 0;
};

// Per profile (in kLadderProfiles' order): each level's plays, one a seed, and the zen runs; each
// from the latest run that played it.
struct Ladder
{
    // The tries limit per level; a level not won counts this many in the sums.
    unsigned mTries = 0;
    unsigned mZenRuns = 0; // the zen runs a profile plays
    std::vector<LadderRun> mRuns; // oldest first
    std::string mThisRun; // the id of the run the report is drawn for; empty for none
    std::vector<std::vector<unsigned>> mSeeds; // every seed played, per profile
    // Per profile, each level mapped to its plays. Each level's plays are in ascending seed order,
    // because ReadLadder fills them from a map keyed by level and then seed.
    std::vector<std::map<unsigned, std::vector<LadderPlay>>> mLevels;
    // Per profile, the zen runs in ascending order of run number, each from the latest run folder
    // that wrote it.
    std::vector<std::vector<ZenFigures>> mZen;
};

// Every run under folder/runs, oldest first; a later run's figures of a level on a seed, or of a
// zen run, stand in for an earlier one's.
inline Ladder ReadLadder(const std::filesystem::path& folder, unsigned tries, unsigned zenRuns,
                         const std::string& thisRun = "")
{
    Ladder ladder;
    ladder.mTries = tries;
    ladder.mZenRuns = zenRuns;
    ladder.mThisRun = thisRun;
    std::vector<std::filesystem::path> runs;
    std::error_code error;
    // Given an error code, the iterator reports a missing or unreadable runs folder by ending at
    // once. The ladder then comes back with empty figures instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "runs", error)) {
        if (entry.is_directory())
            runs.push_back(entry.path());
    }
    // Paths sort by folder name, which the LadderRun comment says is the start time, so later
    // indices are later runs. The overwrites below rely on this to let the latest run win.
    std::sort(runs.begin(), runs.end());
    for (const std::filesystem::path& run : runs) {
        LadderRun described;
        described.mId = run.filename().string();
        // A missing run.txt leaves both strings empty, since getline reads nothing from a stream
        // that failed to open.
        std::ifstream in(run / "run.txt");
        std::getline(in, described.mWhat);
        std::getline(in, described.mResult);
        ladder.mRuns.push_back(described);
    }
    // One pass per profile in kLadderProfiles' order, so mLevels, mSeeds and mZen each get exactly
    // one entry per profile, at the profile's index.
    for (const char* profile : kLadderProfiles) {
        // Keyed by (level, seed), so a later row for the same level and seed replaces the earlier
        // one. The map also orders the plays by level, then seed.
        std::map<std::pair<unsigned, unsigned>, LadderPlay> plays; // by level and seed
        std::map<unsigned, ZenFigures> zen; // by run
        const std::string campaign = "ladder_" + std::string(profile) + "_seed";
        const std::string zenPrefix = "zen_" + std::string(profile) + "_run";
        for (size_t r = 0; r < runs.size(); ++r) {
            for (const auto& entry : std::filesystem::directory_iterator(runs[r], error)) {
                const std::string name = entry.path().filename().string();
                if (entry.path().extension() != ".txt")
                    continue;
                if (name.rfind(campaign, 0) == 0) {
                    // Takes the text between the prefix and the next underscore:
                    // "ladder_casual_seed3_41.txt" gives "3". A name with no further underscore
                    // makes find return npos, so substr takes the rest, ".txt" included, and the
                    // digit check below skips the file.
                    const std::string seed = name.substr(campaign.size(), name.find('_', campaign.size()) - campaign.size());
                    if (seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos)
                        continue;
                    LadderPlay play;
                    play.mSeed = unsigned(std::stoul(seed));
                    play.mRun = r;
                    // Every row ReadFigures yields for this file becomes a play of its level on
                    // this seed. A level seen again, in this file or a later run, keeps the last
                    // row assigned.
                    for (const auto& [level, row] : ReadFigures(runs[r], name)) {
                        play.mFigures = row;
                        plays[{level, play.mSeed}] = play;
                    }
                } else if (name.rfind(zenPrefix, 0) == 0) {
                    std::ifstream in(entry.path());
                    std::string line;
                    // Each non-comment line holding seconds, rings and an endless flag is one
                    // run's figures. A line that fails to parse is skipped. A later line, or a
                    // later run folder with the same run number, replaces an earlier one.
                    while (std::getline(in, line)) {
                        std::istringstream fields(line);
                        ZenFigures figures;
                        int endless = 0;
                        if (!line.empty() && line[0] != '#' &&
                            fields >> figures.mSeconds >> figures.mRings >> endless) {
                            figures.mEndless = endless != 0;
                            figures.mRun = r;
                            // atoi stops at the first non-digit, so "zen_expert_run2.txt" keys run
                            // 2; a name with no digits there keys run 0.
                            zen[unsigned(std::atoi(name.c_str() + zenPrefix.size()))] = figures;
                        }
                    }
                }
            }
        }
        std::map<unsigned, std::vector<LadderPlay>> levels;
        std::vector<unsigned> seeds;
        // Iterating plays in (level, seed) order keeps each level's vector sorted by seed. seeds
        // collects every seed seen on any level, so a seed played on only some levels still
        // counts, and the other levels then show missing plays.
        for (const auto& [key, play] : plays) {
            levels[key.first].push_back(play);
            if (std::find(seeds.begin(), seeds.end(), key.second) == seeds.end())
                seeds.push_back(key.second);
        }
        // Sorted so the table's tries columns and its header list the seeds in ascending order.
        std::sort(seeds.begin(), seeds.end());
        ladder.mLevels.push_back(levels);
        ladder.mSeeds.push_back(seeds);
        std::vector<ZenFigures> runsOfZen;
        // The map's order gives the zen runs in ascending run number.
        for (const auto& [run, figures] : zen)
            runsOfZen.push_back(figures);
        ladder.mZen.push_back(runsOfZen);
    }
    return ladder;
}

// Sums over the plays (a level on a seed) of a range of levels. A level not won counts the tries
// it used up. mMissing counts the plays of the profile's seeds that the range lacks.
struct LadderSums
{
    unsigned mPlays = 0;
    unsigned mMissing = 0;
    unsigned mWon = 0;
    // Summed over every play; a level not won adds Ladder::mTries.
    unsigned mTries = 0;
    unsigned mStars = 0;
    unsigned mThreeStars = 0;
    unsigned mClose = 0; // wins whose closest call reached 80 %
    double mSeconds = 0.0;
    double mClosest = 0.0; // over the wins
    std::vector<size_t> mRuns; // the runs whose figures these are

    // Every level of the range played on every seed the profile was played on.
    bool Measured() const { return mPlays != 0 && mMissing == 0; }
    // The means divide by plays, except MeanClosest, which divides by wins because mClosest is
    // summed over wins only. Each returns 0 when its divisor is 0.
    double MeanTries() const { return mPlays != 0 ? double(mTries) / mPlays : 0.0; }
    double MeanStars() const { return mPlays != 0 ? double(mStars) / mPlays : 0.0; }
    double MeanSeconds() const { return mPlays != 0 ? mSeconds / mPlays : 0.0; }
    double MeanClosest() const { return mWon != 0 ? mClosest / mWon : 0.0; }
    // A share of plays: 11 three-star plays out of 33 give 0.33.
    double Share(unsigned count) const { return mPlays != 0 ? double(count) / mPlays : 0.0; }
};

// first and last are inclusive level numbers with first <= last. mMissing starts as every expected
// play, seeds times levels, and drops by one per play found. With 3 seeds, levels 91-101 expect 33
// plays, and 31 plays found leave 2 missing.
inline LadderSums SumLevels(const Ladder& ladder, size_t profile, unsigned first, unsigned last)
{
    LadderSums sums;
    const size_t seeds = ladder.mSeeds[profile].size();
    sums.mMissing = unsigned(seeds * (last - first + 1));
    for (const auto& [level, plays] : ladder.mLevels[profile]) {
        if (level < first || level > last)
            continue;
        for (const LadderPlay& play : plays) {
            const LevelFigures& row = play.mFigures;
            ++sums.mPlays;
            --sums.mMissing;
            if (std::find(sums.mRuns.begin(), sums.mRuns.end(), play.mRun) == sums.mRuns.end())
                sums.mRuns.push_back(play.mRun);
            sums.mSeconds += row.mSeconds;
            // mTries of 0 marks a level not won, which costs the full limit. With a limit of 8,
            // rows of 2, 0 and 3 tries sum to 13.
            sums.mTries += row.mTries != 0 ? row.mTries : ladder.mTries;
            // Stars, three-star counts and closest calls are summed over wins only.
            if (row.mTries == 0)
                continue;
            ++sums.mWon;
            sums.mStars += row.mStars;
            sums.mThreeStars += row.mStars >= 3 ? 1 : 0;
            // Closest calls are shares of the room, so 0.8 is the 80 % the table reports.
            sums.mClose += row.mClosest >= 0.8 ? 1 : 0;
            sums.mClosest += row.mClosest;
        }
    }
    return sums;
}

// The chapters: ten levels each, the last with the finale.
inline std::vector<std::pair<unsigned, unsigned>> LadderChapters()
{
    std::vector<std::pair<unsigned, unsigned>> chapters;
    // first takes 1, 11, ..., 91, giving ten chapters. The first nine have ten levels each; the
    // last runs from 91 to 101, eleven levels.
    for (unsigned first = 1; first <= 91; first += 10)
        chapters.push_back({first, first == 91 ? kLadderLevels : first + 9});
    return chapters;
}

// Takes the values by copy, so sorting leaves the caller's vector alone. An odd count gives the
// middle value; an even count gives the mean of the two middle ones, so {4, 1, 3, 2} sorts to 1,
// 2, 3, 4 and gives 2.5. Empty gives 0.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// A level's ten neighbours: the five on each side, the window shifted to stay within the
// campaign near its ends.
inline std::vector<unsigned> LadderNeighbours(unsigned level)
{
    // The window is eleven levels from first, with first capped at kLadderLevels - 10 = 91 so the
    // window ends by 101. Level 3 uses 1-11, level 50 uses 45-55 and level 100 uses 91-101.
    // Dropping the level itself leaves ten.
    const unsigned first = std::min(level > 5 ? level - 5 : 1u, kLadderLevels - 10);
    std::vector<unsigned> neighbours;
    for (unsigned other = first; other <= first + 10; ++other) {
        if (other != level)
            neighbours.push_back(other);
    }
    return neighbours;
}

// The levels whose seconds of play stand out from their ten neighbours' by more than twice their
// median.
inline std::vector<unsigned> SecondsSpikes(const Ladder& ladder, size_t profile)
{
    // Mean seconds for each level with at least one play. Levels without plays are absent, so they
    // neither count as neighbours nor get judged.
    std::map<unsigned, double> seconds;
    for (unsigned level = 1; level <= kLadderLevels; ++level) {
        const LadderSums sums = SumLevels(ladder, profile, level, level);
        if (sums.mPlays != 0)
            seconds[level] = sums.MeanSeconds();
    }
    std::vector<unsigned> spikes;
    for (const auto& [level, value] : seconds) {
        std::vector<double> neighbours;
        for (unsigned other : LadderNeighbours(level)) {
            if (seconds.count(other) != 0)
                neighbours.push_back(seconds.at(other));
        }
        // Needs at least five neighbours with figures, so a level among mostly unplayed ones is
        // never flagged. Neighbours with a median of 40 s flag a level at 90 s, since 90 > 80.
        if (neighbours.size() >= 5 && value > 2.0 * Median(neighbours))
            spikes.push_back(level);
    }
    return spikes;
}

// Every conversion in format must take a double. All three values are passed each time, and a
// format using fewer ignores the rest. snprintf cuts the result to 159 characters.
inline std::string Format(const char* format, double a, double b = 0.0, double c = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

// {3, 4, 5} gives "3,4,5"; an empty list gives "".
inline std::string JoinSeeds(const std::vector<unsigned>& seeds)
{
    std::string text;
    for (unsigned seed : seeds)
        text += (text.empty() ? "" : ",") + std::to_string(seed);
    return text;
}

// The table per level and per chapter, the zen survival and the targets met, missed or not
// measured (a level of a target's range lacks a play on a seed its profile was played on).
// Figures of a run other than the one the report is drawn for carry that run's letter.
inline std::string LadderTable(const Ladder& ladder)
{
    // The runs the figures come from, and a letter for each but this one.
    std::vector<bool> used(ladder.mRuns.size(), false);
    // A run counts as used when it supplies a level play or a zen run of any profile.
    for (size_t p = 0; p < ladder.mLevels.size(); ++p) {
        for (const auto& [level, plays] : ladder.mLevels[p]) {
            for (const LadderPlay& play : plays)
                used[play.mRun] = true;
        }
        for (const ZenFigures& run : ladder.mZen[p])
            used[run.mRun] = true;
    }
    std::vector<std::string> letters(ladder.mRuns.size());
    std::string legend;
    // Letters go only to used runs other than this one, in run order: a to z, then r26, r27 and
    // on. The current run gets a legend line even when it supplied nothing, but no letter, so its
    // figures carry no mark. If mThisRun names no run, every used run gets a letter.
    for (size_t r = 0, next = 0; r < ladder.mRuns.size(); ++r) {
        const LadderRun& run = ladder.mRuns[r];
        const bool current = run.mId == ladder.mThisRun;
        if (!used[r] && !current)
            continue;
        if (!current) {
            letters[r] = next < 26 ? std::string(1, char('a' + next)) : "r" + std::to_string(next);
            ++next;
        }
        legend += "#   " + (current ? std::string("this run") : letters[r]) + " = " + run.mId + ": " +
                  (run.mWhat.empty() ? "no record of what it played" : run.mWhat) + "; " +
                  (run.mResult.empty() ? "unfinished (stopped, or running still)" : run.mResult) + "\n";
    }
    // Sorted run indices become, for example, " [a,c]", skipping the current run's empty letter.
    // Figures wholly from the current run get no mark at all.
    auto marks = [&](std::vector<size_t> runs) {
        std::sort(runs.begin(), runs.end());
        std::string text;
        for (size_t r : runs)
            text += letters[r].empty() ? "" : (text.empty() ? "" : ",") + letters[r];
        return text.empty() ? text : " [" + text + "]";
    };

    std::string out = "# The difficulty ladder: " + std::to_string(ladder.mTries) + " tries a level;";
    // mSeeds holds one entry per profile, so p indexes kLadderProfiles.
    for (size_t p = 0; p < ladder.mSeeds.size(); ++p) {
        out += std::string(p == 0 ? " " : ", ") + kLadderProfiles[p] +
               (ladder.mSeeds[p].empty() ? " not played" : " on seeds " + JoinSeeds(ladder.mSeeds[p]));
    }
    out += "\n# the runs the figures come from; a figure marked [a] is (in part) run a's:\n" + legend;
    out += "# per level and profile: tries on each seed (- not won, ? not played), mean stars, mean seconds of\n"
           "# play over all tries, mean closest call of the wins (the fullest a ring came to closing, share of\n"
           "# its room)\n";
    out += "level";
    for (const char* profile : kLadderProfiles)
        out += std::string(" | ") + profile + ": tries stars seconds closest";
    out += "\n";
    // A row is written only when some profile has figures for the level; a profile without them
    // shows "no figures".
    for (unsigned level = 1; level <= kLadderLevels; ++level) {
        std::string line = std::to_string(level);
        bool any = false;
        for (size_t p = 0; p < ladder.mLevels.size(); ++p) {
            const auto found = ladder.mLevels[p].find(level);
            line += " |";
            if (found == ladder.mLevels[p].end()) {
                line += " no figures";
                continue;
            }
            any = true;
            std::string tries;
            // One entry per seed the profile was played on, joined by '/'. With seeds 3, 4 and 5,
            // a level won in 2 tries on seed 3, not won on seed 4 and not played on seed 5 reads "
            // 2/-/?".
            for (unsigned seed : ladder.mSeeds[p]) {
                tries += tries.empty() ? ' ' : '/';
                const auto play = std::find_if(found->second.begin(), found->second.end(),
                                               [&](const LadderPlay& play) { return play.mSeed == seed; });
                if (play == found->second.end())
                    tries += "?";
                else
                    tries += play->mFigures.mTries != 0 ? std::to_string(play->mFigures.mTries) : std::string("-");
            }
            // A single-level range, so the means are over this level's seeds.
            const LadderSums sums = SumLevels(ladder, p, level, level);
            line += tries + Format(" %.1f %.0f %.2f", sums.MeanStars(), sums.MeanSeconds(), sums.MeanClosest()) +
                    marks(sums.mRuns);
        }
        if (any)
            out += line + "\n";
    }
    out += "\n# per chapter and profile: mean tries (a level not won counts " + std::to_string(ladder.mTries) +
           "), plays won, three-star share,\n"
           "# mean seconds of play, mean closest call of the wins, share of plays won with a closest call of 80 %\n";
    for (const auto& [first, last] : LadderChapters()) {
        out += "levels " + std::to_string(first) + "-" + std::to_string(last);
        for (size_t p = 0; p < ladder.mLevels.size(); ++p) {
            const LadderSums sums = SumLevels(ladder, p, first, last);
            if (sums.mPlays == 0) {
                out += std::string(" | ") + kLadderProfiles[p] + " no figures";
                continue;
            }
            // A chapter short of some plays still reports its means over the plays present,
            // followed by the count of missing ones.
            out += std::string(" | ") + kLadderProfiles[p] + Format(" %.2f tries", sums.MeanTries()) + ", won " +
                   std::to_string(sums.mWon) + "/" + std::to_string(sums.mPlays) +
                   Format(", 3 stars %.0f %%, %.0f s, closest %.2f", 100.0 * sums.Share(sums.mThreeStars),
                          sums.MeanSeconds(), sums.MeanClosest()) +
                   Format(", 80 %% on %.0f %%", 100.0 * sums.Share(sums.mClose)) +
                   (sums.mMissing != 0 ? ", " + std::to_string(sums.mMissing) + " plays missing" : "") +
                   marks(sums.mRuns);
        }
        out += "\n";
    }
    out += "\n# zen: the median survival of each profile's runs (seconds of play, rings cleared)\n";
    std::vector<double> zenMedians;
    bool zenMeasured = true;
    for (size_t p = 0; p < ladder.mZen.size(); ++p) {
        std::vector<double> seconds;
        std::vector<double> rings;
        std::vector<size_t> runs;
        std::string played;
        for (const ZenFigures& run : ladder.mZen[p]) {
            seconds.push_back(run.mSeconds);
            rings.push_back(run.mRings);
            runs.push_back(run.mRun);
            // Each run's seconds, with "+" when it lasted to the end, such as " 312 3600+".
            played += Format(" %.0f", run.mSeconds) + (run.mEndless ? "+" : "");
        }
        // The zen target is judged only when every profile has at least mZenRuns runs recorded.
        zenMeasured = zenMeasured && ladder.mZen[p].size() >= ladder.mZenRuns;
        zenMedians.push_back(Median(seconds));
        out += std::string("zen ") + kLadderProfiles[p] +
               Format(": median %.0f s, %.0f rings; runs (s):", Median(seconds), Median(rings)) + played +
               marks(runs) + "\n";
    }

    // The targets, each judged only once every play of its levels is there.
    auto missing = [](const LadderSums& plays) -> std::string {
        // Returns "" when measured. It gives "no figures" only when there are no plays and none
        // expected, that is, the profile has no seeds. Otherwise it gives the count of missing
        // plays, which also covers a range with no plays at all on the profile's seeds.
        if (plays.Measured())
            return "";
        return plays.mPlays == 0 && plays.mMissing == 0 ? "no figures"
                                                         : std::to_string(plays.mMissing) + " plays missing";
    };
    // Appends one target line. When lacking is non-empty the line is "not measured" with the
    // reason; otherwise it is "met" or "MISSED" followed by the figure.
    auto verdict = [&](const std::string& lacking, bool met, const std::string& what, const std::string& figure) {
        if (!lacking.empty())
            out += "not measured: " + what + " (" + lacking + ")\n";
        else
            out += (met ? "met:    " : "MISSED: ") + what + figure + "\n";
    };
    out += "\n# targets\n";
    // Profile 2 is the beginner. The loop below requires every beginner play of levels 1-10 to be
    // won (tries not 0) in at most two tries; plays of later levels pass unchecked.
    const LadderSums beginnerEarly = SumLevels(ladder, 2, 1, 10);
    bool early = true;
    for (const auto& [level, plays] : ladder.mLevels[2]) {
        for (const LadderPlay& play : plays)
            early = early && (level > 10 || (play.mFigures.mTries != 0 && play.mFigures.mTries <= 2));
    }
    verdict(missing(beginnerEarly), early, "the beginner wins each of levels 1 to 10 within two tries", "");
    // Profiles 0 to 2, the three in kLadderProfiles.
    for (size_t p = 0; p < 3; ++p) {
        const LadderSums all = SumLevels(ladder, p, 1, kLadderLevels);
        double before = -1.0;
        std::string drops;
        for (const auto& [first, last] : LadderChapters()) {
            const LadderSums sums = SumLevels(ladder, p, first, last);
            // Each chapter's mean tries is compared with the previous chapter's; before starts at
            // -1 so the first chapter is not compared. A mean of 3.2 followed by 2.6 falls below
            // 2.7, so that chapter is listed. A chapter without plays has a mean of 0 and would be
            // listed too, but the whole range then lacks plays and the verdict reads not measured.
            if (before >= 0.0 && sums.MeanTries() < before - 0.5)
                drops += " " + std::to_string(first) + "-" + std::to_string(last);
            before = sums.MeanTries();
        }
        verdict(missing(all), drops.empty(), std::string(kLadderProfiles[p]) + ": mean tries fall by no more than half a try",
                drops.empty() ? "" : ": at" + drops);
        std::string spikes;
        for (unsigned level : SecondsSpikes(ladder, p))
            spikes += " " + std::to_string(level);
        // Judged on the same all-levels range as the tries target; SecondsSpikes lists the levels
        // in ascending order.
        verdict(missing(all), spikes.empty(),
                std::string(kLadderProfiles[p]) + ": no level above twice its ten neighbours' median seconds",
                spikes.empty() ? "" : ": levels" + spikes);
    }
    const LadderSums expertLast = SumLevels(ladder, 0, 91, kLadderLevels);
    const LadderSums casualLast = SumLevels(ladder, 1, 91, kLadderLevels);
    const LadderSums beginnerLast = SumLevels(ladder, 2, 91, kLadderLevels);
    const LadderSums expertAll = SumLevels(ladder, 0, 1, kLadderLevels);
    // Integer tests stand in for halves and thirds: with 33 plays, 17 lost gives 34 >= 33, so the
    // target is met. Losses are plays minus wins.
    verdict(missing(beginnerLast), 2 * (beginnerLast.mPlays - beginnerLast.mWon) >= beginnerLast.mPlays,
            "levels 91-101: the beginner fails at least half",
            Format(" (%.0f %%)", 100.0 * beginnerLast.Share(beginnerLast.mPlays - beginnerLast.mWon)));
    // The casual target needs strictly more than half won and a mean of at least 2 tries, with
    // unwon levels counting the full limit.
    verdict(missing(casualLast), 2 * casualLast.mWon > casualLast.mPlays && casualLast.MeanTries() >= 2.0,
            "levels 91-101: the casual player wins most in two or more tries on average",
            Format(" (%.0f %%, %.2f)", 100.0 * casualLast.Share(casualLast.mWon), casualLast.MeanTries()));
    verdict(missing(expertAll), expertAll.mWon == expertAll.mPlays, "the expert wins every level on every seed",
            " (" + std::to_string(expertAll.mWon) + "/" + std::to_string(expertAll.mPlays) + ")");
    // mClose counts wins only, so a lost play lowers the share; 11 of 33 plays meets it, since 33
    // >= 33.
    verdict(missing(expertLast), 3 * expertLast.mClose >= expertLast.mPlays,
            "levels 91-101: the expert's closest call reaches 80 % on a third",
            Format(" (%.0f %%)", 100.0 * expertLast.Share(expertLast.mClose)));
    const LadderSums casualLate = SumLevels(ladder, 1, 51, kLadderLevels);
    const LadderSums expertLate = SumLevels(ladder, 0, 51, kLadderLevels);
    // At most a third: 11 three-star plays of 33 pass, 12 fail.
    verdict(missing(casualLate), 3 * casualLate.mThreeStars <= casualLate.mPlays,
            "levels 51-101: the casual player earns three stars on at most a third",
            Format(" (%.0f %%)", 100.0 * casualLate.Share(casualLate.mThreeStars)));
    verdict(missing(expertLate), 2 * expertLate.mThreeStars > expertLate.mPlays,
            "levels 51-101: the expert earns three stars on most",
            Format(" (%.0f %%)", 100.0 * expertLate.Share(expertLate.mThreeStars)));
    // Zen is endless by name: an expert's run may last the ladder's hour, and counts as that long.
    verdict(zenMeasured ? "" : "fewer than " + std::to_string(ladder.mZenRuns) + " runs a profile",
            zenMedians[0] > zenMedians[1] && zenMedians[1] > zenMedians[2],
            "zen: expert > casual > beginner in median seconds",
            Format(" (%.0f s, %.0f s, %.0f s)", zenMedians[0], zenMedians[1], zenMedians[2]));
    return out;
}

// Four panels over the levels: mean tries (a level not won counts the limit), mean seconds of
// play, mean stars and mean closest call, one curve a profile.
inline bool DrawLadder(const std::filesystem::path& file, const Ladder& ladder)
{
    // One colour per profile index, in kLadderProfiles' order.
    const uint32_t colours[] = {0x3070C0, 0x40A060, 0xD04020};
    const int left = 70;
    const int step = 10;
    // Each level gets a 10-pixel step after a 70-pixel margin for labels, so the width is 70 +
    // 1010 + 30 = 1110. Four panels of 170 with 60 between them, under a 60-pixel title band, give
    // a height of 990.
    const int width = left + int(kLadderLevels) * step + 30;
    const int panel = 170;
    const int gap = 60;
    const int top = 60;
    const int height = top + 4 * (panel + gap) + 10;
    // The seconds axis covers at least a minute and rises to the next whole minute above the
    // slowest level: a slowest mean of 130 s gives a scale of 180.
    double mostSeconds = 60.0;
    for (size_t p = 0; p < ladder.mLevels.size(); ++p) {
        for (unsigned level = 1; level <= kLadderLevels; ++level)
            mostSeconds = std::max(mostSeconds, SumLevels(ladder, p, level, level).MeanSeconds());
    }
    const double secondsScale = std::ceil(mostSeconds / 60.0) * 60.0;
    Plot plot(width, height);
    const uint32_t grid = 0xDDDDDD;
    const uint32_t ink = 0x202020;
    plot.Text(left, 8, "DIFFICULTY LADDER: MEAN PER LEVEL OVER THE SEEDS", 3, ink);
    // Which runs the curves come from; the table says which figure is whose.
    std::vector<size_t> runs;
    for (size_t p = 0; p < ladder.mLevels.size(); ++p) {
        for (const size_t run : SumLevels(ladder, p, 1, kLadderLevels).mRuns) {
            if (std::find(runs.begin(), runs.end(), run) == runs.end())
                runs.push_back(run);
        }
    }
    // A single run gives its id; otherwise the count of runs, which reads "0 RUNS" when there are
    // no figures.
    const std::string source = runs.size() == 1 ? "RUN " + ladder.mRuns[runs[0]].mId
                                                : std::to_string(runs.size()) + " RUNS (SEE LADDER.TXT)";
    plot.Text(left + 600, 14, "FIGURES OF " + source, 2, ink);
    for (size_t p = 0; p < 3; ++p) {
        std::string name = kLadderProfiles[p];
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(std::toupper(c)); });
        // Legend swatches sit 220 pixels apart, one per profile, each followed by its name.
        const int x = left + int(p) * 220;
        plot.Fill(x, 36, x + 30, 42, colours[p]);
        plot.Text(x + 38, 34, name, 2, ink);
    }
    // A panel holds its caption, the value at the top of its axis, the spacing of its grid lines,
    // and a captureless lambda, converted to a function pointer, that reads the figure from a
    // level's sums.
    struct Panel
    {
        const char* mName;
        double mScale;
        double mStep;
        double (*mValue)(const LadderSums&);
    };
    const Panel panels[] = {
        {"TRIES (NOT WON: 8)", double(ladder.mTries), 1.0, [](const LadderSums& s) { return s.MeanTries(); }},
        {"SECONDS OF PLAY (ALL TRIES)", secondsScale, secondsScale / 6.0,
         [](const LadderSums& s) { return s.MeanSeconds(); }},
        {"STARS", 3.0, 1.0, [](const LadderSums& s) { return s.MeanStars(); }},
        {"CLOSEST CALL (PERCENT OF THE ROOM FILLED)", 100.0, 20.0,
         [](const LadderSums& s) { return 100.0 * s.MeanClosest(); }},
    };
    for (size_t k = 0; k < 4; ++k) {
        const Panel& chart = panels[k];
        // Panels stack 230 pixels apart, each with 20 pixels for its caption, so y0 is 80, 310,
        // 540 and 770.
        const int y0 = top + int(k) * (panel + gap) + 20;
        // The 1e-9 slack keeps the top line when repeated addition of the step lands a hair above
        // the scale. The seconds panel at a scale of 180 steps by 30, giving seven lines from 0 to
        // 180.
        for (double value = 0.0; value <= chart.mScale + 1e-9; value += chart.mStep) {
            // Value 0 sits at the panel's bottom, y0 + panel, and the scale at its top, y0.
            const int y = y0 + panel - int(std::lround(value / chart.mScale * panel));
            plot.Fill(left, y, left + int(kLadderLevels) * step, y + 1, grid);
            const std::string label = std::to_string(int(std::lround(value)));
            plot.Text(left - 8 - 8 * int(label.size()), y - 5, label, 2, ink);
        }
        plot.Text(left, y0 - 16, chart.mName, 2, ink);
        plot.Fill(left - 1, y0, left, y0 + panel + 1, ink);
        plot.Fill(left - 1, y0 + panel, left + int(kLadderLevels) * step, y0 + panel + 1, ink);
        // Vertical grid lines and labels at levels 10, 20, ..., 100, through the middle of each
        // level's column.
        for (unsigned level = 10; level <= kLadderLevels; level += 10) {
            // A level's x is the middle of its 10-pixel column: level 10 lands at 70 + 90 + 5 =
            // 165.
            const int x = left + int(level - 1) * step + step / 2;
            plot.Fill(x, y0, x + 1, y0 + panel, grid);
            const std::string label = std::to_string(level);
            plot.Text(x - 4 * int(label.size()), y0 + panel + 8, label, 2, ink);
        }
        for (size_t p = 0; p < ladder.mLevels.size(); ++p) {
            int lastX = -1;
            int lastY = 0;
            for (unsigned level = 1; level <= kLadderLevels; ++level) {
                const LadderSums sums = SumLevels(ladder, p, level, level);
                // A level without plays breaks the curve, so the next played level starts a new
                // piece instead of joining across the gap.
                if (sums.mPlays == 0) {
                    lastX = -1;
                    continue;
                }
                const double value = chart.mValue(sums);
                const int x = left + int(level - 1) * step + step / 2;
                // Values above the scale are drawn at the top edge.
                const int y = y0 + panel - int(std::lround(std::min(1.0, value / chart.mScale) * panel));
                // Each point joins the previous one. The first point after a gap, or an isolated
                // point, gets a small square so it still shows.
                if (lastX >= 0)
                    plot.Line(lastX, lastY, x, y, colours[p]);
                else
                    plot.Fill(x - 1, y - 1, x + 2, y + 2, colours[p]);
                lastX = x;
                lastY = y;
            }
        }
    }
    // Returns whatever Save reports.
    return plot.Save(file);
}

} // namespace Testing
} // namespace Vorn
