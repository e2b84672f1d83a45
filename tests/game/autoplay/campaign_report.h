// The campaign's figures per level (tries, shots, seconds of play, stars, closest call) as the
// automatic player's groups of levels leave them, one file a group in the report folder, and the
// difficulty curve drawn from all the files found there as a PNG picture.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace Vorn {
namespace Testing {

// The campaign's groups of levels (first, last), each played from a game started before its first
// level: CI's campaign test and the ladder play the same groups on the same seeds, so the
// ladder's expert plays what CI plays.
constexpr unsigned kCampaignGroups[][2] = {{1, 25},  {26, 38}, {39, 50}, {51, 60}, {61, 68},
                                           {69, 76}, {77, 84}, {85, 92}, {93, 101}};

struct LevelFigures
{
    unsigned mLevel = 0;
    unsigned mTries = 0;
    unsigned mShots = 0;
    double mSeconds = 0.0;
    unsigned mStars = 0;
    // The fullest any ring came to closing in the winning try, as a share of its room.
    double mClosest = 0.0;
};

// Beside ctest's log when the test runs in the build's test folder, else the working folder.
inline std::filesystem::path ReportFolder()
{
    const std::filesystem::path log = std::filesystem::path("..") / "Testing" / "Temporary";
    return std::filesystem::is_directory(log) ? log : std::filesystem::path(".");
}

// Written to a new name and renamed, so a group drawing the curve never reads half a file.
inline bool WriteFigures(const std::filesystem::path& file, const std::vector<LevelFigures>& rows)
{
    const std::filesystem::path part = file.string() + ".part";
    {
        std::ofstream out(part);
        out << "# level tries shots seconds stars closest\n";
        for (const LevelFigures& row : rows)
            out << row.mLevel << ' ' << row.mTries << ' ' << row.mShots << ' ' << row.mSeconds << ' ' << row.mStars
                << ' ' << row.mClosest << '\n';
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(part, file, error);
    return !error;
}

// Every figures file of the folder whose name starts with the prefix, by level.
inline std::map<unsigned, LevelFigures> ReadFigures(const std::filesystem::path& folder, const std::string& prefix)
{
    std::map<unsigned, LevelFigures> levels;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".txt")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            LevelFigures row;
            if (line.empty() || line[0] == '#' ||
                !(fields >> row.mLevel >> row.mTries >> row.mShots >> row.mSeconds >> row.mStars >> row.mClosest))
                continue;
            levels[row.mLevel] = row;
        }
    }
    return levels;
}

// A small raster with a 3 x 5 pixel font for the labels.
class Plot
{
public:
    Plot(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height * 4, 255) {}

    void Fill(int x0, int y0, int x1, int y1, uint32_t rgb)
    {
        for (int y = std::max(0, y0); y < std::min(mHeight, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(mWidth, x1); ++x) {
                uint8_t* p = &mPixels[(size_t(y) * mWidth + x) * 4];
                p[0] = uint8_t(rgb >> 16);
                p[1] = uint8_t(rgb >> 8);
                p[2] = uint8_t(rgb);
                p[3] = 255;
            }
        }
    }

    // A line two pixels wide.
    void Line(int x0, int y0, int x1, int y1, uint32_t rgb)
    {
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            const int x = steps == 0 ? x0 : x0 + (x1 - x0) * i / steps;
            const int y = steps == 0 ? y0 : y0 + (y1 - y0) * i / steps;
            Fill(x, y, x + 2, y + 2, rgb);
        }
    }

    // Text in capitals, digits and a few signs, each font pixel drawn as scale x scale.
    void Text(int x, int y, const std::string& text, int scale, uint32_t rgb)
    {
        for (char c : text) {
            const char* glyph = Glyph(c);
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    if (glyph[row * 3 + column] != ' ')
                        Fill(x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale, rgb);
                }
            }
            x += 4 * scale;
        }
    }

    bool Save(const std::filesystem::path& file) const
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(mWidth);
        image.height = png_uint_32(mHeight);
        image.format = PNG_FORMAT_RGBA;
        // Groups of one seed end at about the same time: each writes its own part file.
        const std::filesystem::path part = file.string() + "." + std::to_string(std::random_device{}()) + ".part";
        if (!png_image_write_to_file(&image, part.string().c_str(), 0, mPixels.data(), 0, nullptr))
            return false;
        std::error_code error;
        std::filesystem::rename(part, file, error);
        return !error;
    }

private:
    static const char* Glyph(char c)
    {
        static const std::map<char, const char*> glyphs = {
            {'0', "#### ## ## ####"}, {'1', " # ##  #  # ###"}, {'2', "###  #####  ###"}, {'3', "###  # ##  ####"},
            {'4', "# ## ####  #  #"}, {'5', "####  ###  ####"}, {'6', "####  #### ####"}, {'7', "###  #  #  #  #"},
            {'8', "#### ##### ####"}, {'9', "#### ####  ####"}, {'A', " # # ##### ## #"}, {'B', "## # ### # ### "},
            {'C', "####  #  #  ###"}, {'D', "## # ## ## ### "}, {'E', "####  ## #  ###"}, {'F', "####  ## #  #  "},
            {'G', "####  # ## ####"}, {'I', "### #  #  # ###"}, {'L', "#  #  #  #  ###"}, {'M', "# ######## ## #"},
            {'N', "## # ## ## ## #"}, {'O', "#### ## ## ####"}, {'P', "#### #####  #  "}, {'R', "## # ### # ## #"},
            {'S', "####  ###  ####"}, {'T', "### #  #  #  # "}, {'U', "# ## ## ## ####"}, {'V', "# ## ## ## # # "},
            {'W', "# ## ######## #"}, {'H', "# ## ##### ## #"}, {'K', "# ## ### # ## #"}, {'%', "# #  # # #  # #"}, {'X', "# ## # # # ## #"}, {'Y', "# ## # #  #  # "}, {'-', "      ###      "}, {'(', "  # #  #  #   #"},
            {')', "#   #  #  # #  "}, {'/', "  #  # # #  #  "}, {',', "          # #  "}, {'.', "             # "},
            {':', "    #     #    "},
        };
        const auto found = glyphs.find(c);
        return found != glyphs.end() ? found->second : "               ";
    }

    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
};

// Two panels over the levels 1 to last: the tries each level took (bars up to the limit of
// tries), and its seconds of play over those tries. A level without figures leaves a gap.
inline bool DrawCurve(const std::filesystem::path& file, const std::map<unsigned, LevelFigures>& levels,
                      unsigned last, unsigned triesLimit)
{
    const int left = 60;
    const int bar = 8;
    const int width = left + int(last) * bar + 30;
    const int panel = 180;
    const int top1 = 40;
    const int top2 = top1 + panel + 50;
    const int height = top2 + panel + 40;
    double mostSeconds = 60.0;
    for (const auto& [level, row] : levels)
        mostSeconds = std::max(mostSeconds, row.mSeconds);
    const double secondsScale = std::ceil(mostSeconds / 60.0) * 60.0;

    Plot plot(width, height);
    const uint32_t grid = 0xDDDDDD;
    const uint32_t ink = 0x202020;
    plot.Text(left, 8, "CAMPAIGN BY AIM: TRIES AND SECONDS OF PLAY PER LEVEL", 3, ink);
    auto axes = [&](int top, double scale, int step, const std::string& name) {
        for (int value = 0; value <= int(scale); value += step) {
            const int y = top + panel - int(std::lround(value / scale * panel));
            plot.Fill(left, y, left + int(last) * bar, y + 1, grid);
            plot.Text(left - 8 - 8 * int(std::to_string(value).size()), y - 5, std::to_string(value), 2, ink);
        }
        plot.Text(left, top - 14, name, 2, ink);
        plot.Fill(left - 1, top, left, top + panel + 1, ink);
        plot.Fill(left - 1, top + panel, left + int(last) * bar, top + panel + 1, ink);
        for (unsigned level = 10; level <= last; level += 10) {
            const int x = left + int(level - 1) * bar + bar / 2;
            plot.Fill(x, top + panel, x + 1, top + panel + 5, ink);
            const std::string label = std::to_string(level);
            plot.Text(x - 4 * int(label.size()), top + panel + 8, label, 2, ink);
        }
    };
    axes(top1, double(triesLimit), 1, "TRIES");
    axes(top2, secondsScale, int(secondsScale / 6.0), "SECONDS OF PLAY (ALL TRIES)");
    plot.Text(left + int(last) * bar / 2 - 20, height - 14, "LEVEL", 2, ink);
    for (const auto& [level, row] : levels) {
        if (level < 1 || level > last)
            continue;
        const int x = left + int(level - 1) * bar + 1;
        const int tries = int(std::lround(std::min(1.0, row.mTries / double(triesLimit)) * panel));
        plot.Fill(x, top1 + panel - tries, x + bar - 2, top1 + panel, row.mTries > 1 ? 0xD04020 : 0x3070C0);
        const int seconds = int(std::lround(std::min(1.0, row.mSeconds / secondsScale) * panel));
        plot.Fill(x, top2 + panel - seconds, x + bar - 2, top2 + panel, 0x40A060);
    }
    return plot.Save(file);
}

} // namespace Testing
} // namespace Vorn
