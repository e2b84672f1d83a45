// The difficulty ladder's figures: the campaign groups and zen runs of each skill profile as the
// ladder leaves them in its folder, read back into one table per level and per chapter, the
// ladder's targets checked against it, and the three profiles' curves drawn as a PNG picture.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/autoplay/campaign_report.h"

namespace Vorn {
namespace Testing {

inline const char* const kLadderProfiles[] = {"expert", "casual", "beginner"};
constexpr unsigned kLadderLevels = 101;

inline std::string LadderFileName(const std::string& profile, unsigned seed, unsigned first)
{
    return "ladder_" + profile + "_seed" + std::to_string(seed) + "_" + std::to_string(first) + ".txt";
}

inline std::string LadderZenFileName(const std::string& profile, unsigned run)
{
    return "zen_" + profile + "_run" + std::to_string(run) + ".txt";
}

inline bool WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file);
    out << text;
    return bool(out);
}

inline bool WriteZenRun(const std::filesystem::path& file, double seconds, unsigned rings, bool endless)
{
    std::ostringstream text;
    text << "# seconds rings endless\n" << seconds << ' ' << rings << ' ' << (endless ? 1 : 0) << '\n';
    return WriteText(file, text.str());
}

struct ZenFigures
{
    double mSeconds = 0.0;
    unsigned mRings = 0;
    bool mEndless = false;
};

// Per profile (in kLadderProfiles' order): each level's figures on every seed played, and the
// zen runs.
struct Ladder
{
    unsigned mSeeds = 0;
    unsigned mTries = 0;
    std::vector<std::map<unsigned, std::vector<LevelFigures>>> mLevels;
    std::vector<std::vector<ZenFigures>> mZen;
};

inline Ladder ReadLadder(const std::filesystem::path& folder, unsigned seeds, unsigned tries)
{
    Ladder ladder;
    ladder.mSeeds = seeds;
    ladder.mTries = tries;
    for (const char* profile : kLadderProfiles) {
        std::map<unsigned, std::vector<LevelFigures>> levels;
        for (unsigned seed = 0; seed < seeds; ++seed) {
            const std::string prefix = "ladder_" + std::string(profile) + "_seed" + std::to_string(seed) + "_";
            for (const auto& [level, row] : ReadFigures(folder, prefix))
                levels[level].push_back(row);
        }
        ladder.mLevels.push_back(levels);
        std::vector<ZenFigures> zen;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("zen_" + std::string(profile) + "_run", 0) != 0)
                continue;
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::istringstream fields(line);
                ZenFigures run;
                int endless = 0;
                if (!line.empty() && line[0] != '#' && fields >> run.mSeconds >> run.mRings >> endless) {
                    run.mEndless = endless != 0;
                    zen.push_back(run);
                }
            }
        }
        ladder.mZen.push_back(zen);
    }
    return ladder;
}

// Sums over the plays (a level on a seed) of a range of levels. A level not won counts the tries
// it used up.
struct LadderSums
{
    unsigned mPlays = 0;
    unsigned mWon = 0;
    unsigned mTries = 0;
    unsigned mStars = 0;
    unsigned mThreeStars = 0;
    unsigned mClose = 0; // wins whose closest call reached 80 %
    double mSeconds = 0.0;
    double mClosest = 0.0; // over the wins

    double MeanTries() const { return mPlays != 0 ? double(mTries) / mPlays : 0.0; }
    double MeanStars() const { return mPlays != 0 ? double(mStars) / mPlays : 0.0; }
    double MeanSeconds() const { return mPlays != 0 ? mSeconds / mPlays : 0.0; }
    double MeanClosest() const { return mWon != 0 ? mClosest / mWon : 0.0; }
    double Share(unsigned count) const { return mPlays != 0 ? double(count) / mPlays : 0.0; }
};

inline LadderSums SumLevels(const Ladder& ladder, size_t profile, unsigned first, unsigned last)
{
    LadderSums sums;
    for (const auto& [level, rows] : ladder.mLevels[profile]) {
        if (level < first || level > last)
            continue;
        for (const LevelFigures& row : rows) {
            ++sums.mPlays;
            sums.mSeconds += row.mSeconds;
            sums.mTries += row.mTries != 0 ? row.mTries : ladder.mTries;
            if (row.mTries == 0)
                continue;
            ++sums.mWon;
            sums.mStars += row.mStars;
            sums.mThreeStars += row.mStars >= 3 ? 1 : 0;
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
    for (unsigned first = 1; first <= 91; first += 10)
        chapters.push_back({first, first == 91 ? kLadderLevels : first + 9});
    return chapters;
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The levels whose seconds of play stand out from their ten nearest neighbours' by more than twice
// their median.
inline std::vector<unsigned> SecondsSpikes(const Ladder& ladder, size_t profile)
{
    std::map<unsigned, double> seconds;
    for (unsigned level = 1; level <= kLadderLevels; ++level) {
        const LadderSums sums = SumLevels(ladder, profile, level, level);
        if (sums.mPlays != 0)
            seconds[level] = sums.MeanSeconds();
    }
    std::vector<unsigned> spikes;
    for (const auto& [level, value] : seconds) {
        const unsigned first = std::max(1u, std::min(level, kLadderLevels - 10) - std::min(level - 1, 5u));
        std::vector<double> neighbours;
        for (unsigned other = first; other <= kLadderLevels && neighbours.size() < 10; ++other) {
            if (other != level && seconds.count(other) != 0)
                neighbours.push_back(seconds.at(other));
        }
        if (neighbours.size() >= 5 && value > 2.0 * Median(neighbours))
            spikes.push_back(level);
    }
    return spikes;
}

inline std::string Format(const char* format, double a, double b = 0.0, double c = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

// The table per level and per chapter, the zen survival and the targets met or missed.
inline std::string LadderTable(const Ladder& ladder)
{
    std::string out = "# The difficulty ladder: " + std::to_string(ladder.mSeeds) + " seeds, " +
                      std::to_string(ladder.mTries) + " tries a level\n";
    out += "# per level and profile: tries on each seed (- not won), mean stars, mean seconds of play over all\n"
           "# tries, mean closest call of the wins (the fullest a ring came to closing, share of its room)\n";
    out += "level";
    for (const char* profile : kLadderProfiles)
        out += std::string(" | ") + profile + ": tries stars seconds closest";
    out += "\n";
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
            for (const LevelFigures& row : found->second) {
                tries += tries.empty() ? ' ' : '/';
                tries += row.mTries != 0 ? std::to_string(row.mTries) : std::string("-");
            }
            const LadderSums sums = SumLevels(ladder, p, level, level);
            line += tries + Format(" %.1f %.0f %.2f", sums.MeanStars(), sums.MeanSeconds(), sums.MeanClosest());
        }
        if (any)
            out += line + "\n";
    }
    out += "\n# per chapter and profile: mean tries (a level not won counts 8), plays won, three-star share,\n"
           "# mean seconds of play, mean closest call of the wins, share of plays won with a closest call of 80 %\n";
    for (const auto& [first, last] : LadderChapters()) {
        out += "levels " + std::to_string(first) + "-" + std::to_string(last);
        for (size_t p = 0; p < ladder.mLevels.size(); ++p) {
            const LadderSums sums = SumLevels(ladder, p, first, last);
            out += std::string(" | ") + kLadderProfiles[p] + Format(" %.2f tries", sums.MeanTries()) + ", won " +
                   std::to_string(sums.mWon) + "/" + std::to_string(sums.mPlays) +
                   Format(", 3 stars %.0f %%, %.0f s, closest %.2f", 100.0 * sums.Share(sums.mThreeStars),
                          sums.MeanSeconds(), sums.MeanClosest()) +
                   Format(", 80 %% on %.0f %%", 100.0 * sums.Share(sums.mClose));
        }
        out += "\n";
    }
    out += "\n# zen: the median survival of each profile's runs (seconds of play, rings cleared)\n";
    std::vector<double> zenMedians;
    bool endless = false;
    for (size_t p = 0; p < ladder.mZen.size(); ++p) {
        std::vector<double> seconds;
        std::vector<double> rings;
        std::string runs;
        for (const ZenFigures& run : ladder.mZen[p]) {
            seconds.push_back(run.mSeconds);
            rings.push_back(run.mRings);
            runs += Format(" %.0f", run.mSeconds) + (run.mEndless ? "+" : "");
            endless = endless || run.mEndless;
        }
        zenMedians.push_back(Median(seconds));
        out += std::string("zen ") + kLadderProfiles[p] +
               Format(": median %.0f s, %.0f rings; runs (s):", Median(seconds), Median(rings)) + runs + "\n";
    }

    // The targets.
    auto verdict = [&](bool met, const std::string& what) { out += (met ? "met:    " : "MISSED: ") + what + "\n"; };
    out += "\n# targets\n";
    if (ladder.mLevels.size() == 3) {
        bool early = true;
        for (const auto& [level, rows] : ladder.mLevels[2]) {
            for (const LevelFigures& row : rows)
                early = early && (level > 10 || (row.mTries != 0 && row.mTries <= 2));
        }
        verdict(early, "the beginner wins each of levels 1 to 10 within two tries");
        for (size_t p = 0; p < 3; ++p) {
            double before = -1.0;
            std::string drops;
            for (const auto& [first, last] : LadderChapters()) {
                const LadderSums sums = SumLevels(ladder, p, first, last);
                if (sums.mPlays == 0)
                    continue;
                if (before >= 0.0 && sums.MeanTries() < before - 0.5)
                    drops += " " + std::to_string(first) + "-" + std::to_string(last);
                before = sums.MeanTries();
            }
            verdict(drops.empty(), std::string(kLadderProfiles[p]) + ": mean tries fall by no more than half a try" +
                                       (drops.empty() ? "" : ": at" + drops));
            std::string spikes;
            for (unsigned level : SecondsSpikes(ladder, p))
                spikes += " " + std::to_string(level);
            verdict(spikes.empty(), std::string(kLadderProfiles[p]) +
                                        ": no level above twice its ten neighbours' median seconds" +
                                        (spikes.empty() ? "" : ": levels" + spikes));
        }
        const LadderSums expertLast = SumLevels(ladder, 0, 91, kLadderLevels);
        const LadderSums casualLast = SumLevels(ladder, 1, 91, kLadderLevels);
        const LadderSums beginnerLast = SumLevels(ladder, 2, 91, kLadderLevels);
        const LadderSums expertAll = SumLevels(ladder, 0, 1, kLadderLevels);
        verdict(beginnerLast.mPlays != 0 && 2 * (beginnerLast.mPlays - beginnerLast.mWon) >= beginnerLast.mPlays,
                Format("levels 91-101: the beginner fails at least half (%.0f %%)",
                       100.0 * beginnerLast.Share(beginnerLast.mPlays - beginnerLast.mWon)));
        verdict(2 * casualLast.mWon > casualLast.mPlays && casualLast.MeanTries() >= 2.0,
                Format("levels 91-101: the casual player wins most (%.0f %%) in two or more tries on average (%.2f)",
                       100.0 * casualLast.Share(casualLast.mWon), casualLast.MeanTries()));
        verdict(expertAll.mPlays != 0 && expertAll.mWon == expertAll.mPlays,
                "the expert wins every level on every seed (" + std::to_string(expertAll.mWon) + "/" +
                    std::to_string(expertAll.mPlays) + ")");
        verdict(3 * expertLast.mClose >= expertLast.mPlays && expertLast.mPlays != 0,
                Format("levels 91-101: the expert's closest call reaches 80 %% on a third (%.0f %%)",
                       100.0 * expertLast.Share(expertLast.mClose)));
        const LadderSums casualLate = SumLevels(ladder, 1, 51, kLadderLevels);
        const LadderSums expertLate = SumLevels(ladder, 0, 51, kLadderLevels);
        verdict(3 * casualLate.mThreeStars <= casualLate.mPlays,
                Format("levels 51-101: the casual player earns three stars on at most a third (%.0f %%)",
                       100.0 * casualLate.Share(casualLate.mThreeStars)));
        verdict(2 * expertLate.mThreeStars > expertLate.mPlays,
                Format("levels 51-101: the expert earns three stars on most (%.0f %%)",
                       100.0 * expertLate.Share(expertLate.mThreeStars)));
    }
    if (zenMedians.size() == 3) {
        verdict(zenMedians[0] > zenMedians[1] && zenMedians[1] > zenMedians[2] && !endless,
                Format("zen: expert %.0f s > casual %.0f s > beginner %.0f s, none endless", zenMedians[0],
                       zenMedians[1], zenMedians[2]));
    }
    return out;
}

// Four panels over the levels: mean tries (a level not won counts the limit), mean seconds of
// play, mean stars and mean closest call, one curve a profile.
inline bool DrawLadder(const std::filesystem::path& file, const Ladder& ladder)
{
    const uint32_t colours[] = {0x3070C0, 0x40A060, 0xD04020};
    const int left = 70;
    const int step = 10;
    const int width = left + int(kLadderLevels) * step + 30;
    const int panel = 170;
    const int gap = 60;
    const int top = 60;
    const int height = top + 4 * (panel + gap) + 10;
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
    for (size_t p = 0; p < 3; ++p) {
        std::string name = kLadderProfiles[p];
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return char(std::toupper(c)); });
        const int x = left + int(p) * 220;
        plot.Fill(x, 36, x + 30, 42, colours[p]);
        plot.Text(x + 38, 34, name, 2, ink);
    }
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
        const int y0 = top + int(k) * (panel + gap) + 20;
        for (double value = 0.0; value <= chart.mScale + 1e-9; value += chart.mStep) {
            const int y = y0 + panel - int(std::lround(value / chart.mScale * panel));
            plot.Fill(left, y, left + int(kLadderLevels) * step, y + 1, grid);
            const std::string label = std::to_string(int(std::lround(value)));
            plot.Text(left - 8 - 8 * int(label.size()), y - 5, label, 2, ink);
        }
        plot.Text(left, y0 - 16, chart.mName, 2, ink);
        plot.Fill(left - 1, y0, left, y0 + panel + 1, ink);
        plot.Fill(left - 1, y0 + panel, left + int(kLadderLevels) * step, y0 + panel + 1, ink);
        for (unsigned level = 10; level <= kLadderLevels; level += 10) {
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
                if (sums.mPlays == 0) {
                    lastX = -1;
                    continue;
                }
                const double value = chart.mValue(sums);
                const int x = left + int(level - 1) * step + step / 2;
                const int y = y0 + panel - int(std::lround(std::min(1.0, value / chart.mScale) * panel));
                if (lastX >= 0)
                    plot.Line(lastX, lastY, x, y, colours[p]);
                else
                    plot.Fill(x - 1, y - 1, x + 2, y + 2, colours[p]);
                lastX = x;
                lastY = y;
            }
        }
    }
    return plot.Save(file);
}

} // namespace Testing
} // namespace Vorn
