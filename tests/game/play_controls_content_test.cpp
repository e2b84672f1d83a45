// The player's controls in the real game: the packages and the level file the build made,
// started from the menu, played through the mouse as the window procedure feeds it, with a fixed
// seed and the harness's fixed frames. A carrot, the airstrike button, a weapon picked up and
// aimed, and the per-level counters that a won level stores in the player data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/math.h"
#include "game/app_context.h"
#include "game/drel_logic.h"
#include "game/game_state.h"
#include "game/menu_processor.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/course_processor.h"
#include "game/play/flying_object.h"
#include "game/play/level_data.h"
#include "game/play/obstacle.h"
#include "game/play/play_field.h"
#include "game/play/play_seed.h"
#include "game/play/player_processor.h"
#include "game/play/weapon.h"
#include "game/player_data.h"
#include "game/stage_game.h"
#include "game/stage_menu.h"
#include "graph/view/camera.h"
#include "input/device.h"
#include "tests/support/content_fixture.h"

namespace Vorn {
namespace App {
namespace {

using Vector = Math::Vector<Float>;

// Play states: the start sign waits for its click; 5 is play; 12 and 13 a won level; 22 the
// replay that the signs' buttons ask for.
constexpr UInt32 kStartSign = 2;
constexpr UInt32 kPlaying = 5;
constexpr UInt32 kWon = 12;
constexpr UInt32 kWonShown = 13;
constexpr UInt32 kReplay = 22;

// The levels of the level file the build wrote.
const Array<LevelData>& ShippedLevels()
{
    static const Array<LevelData>* levels = [] {
        auto* read = new Array<LevelData>();
        std::ifstream file(Testing::BuiltPackagesFolder() / "SkarvelLevels.vorn", std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LevelData::LoadLevels(bytes.data(), UInt32(bytes.size()), *read, "SkarvelLevels.vorn");
        return read;
    }();
    return *levels;
}

Vector Translation(Graph::INode* node)
{
    const Math::Matrix<float>& m = dynamic_cast<Graph::ITransform*>(node)->GetTransform();
    return Vector(m[12], m[13], 0.0f, 1.0f);
}

// A button's hit box: its centre and half its size each way.
struct Box
{
    Vector mCentre;
    Float mHalf;
    // The point of the box nearest to p, kept a margin inside its edges.
    Vector Nearest(const Vector& p, Float margin = 0.0f) const
    {
        const Float h = mHalf - margin;
        return Vector(std::clamp(p.x, mCentre.x - h, mCentre.x + h), std::clamp(p.y, mCentre.y - h, mCentre.y + h),
                      0.0f, 1.0f);
    }
    Float Gap(const Vector& p, Float margin = 0.0f) const
    {
        const Vector q = Nearest(p, margin);
        return std::hypot(p.x - q.x, p.y - q.y);
    }
};

// Something the player may aim at or pick up that can lie under a button's box on a level.
struct UnderABox
{
    SInt32 mLevel;
    std::string mWhat;
    // The nearest it comes to the box.
    Float mGap;
};

// The ellipse (centre x, y, radii a, b and turn speed) at each key frame of a course: a key frame
// sets only the values that change (a later one may set only a speed), the others carry on from
// the frame before. Empty when the first frame leaves the ellipse unset.
std::vector<std::array<Float, 5>> KeyFrameEllipses(const CourseRecord& course)
{
    std::vector<std::array<Float, 5>> frames;
    std::array<Float, 5> v{};
    std::array<Bool, 4> set{};
    for (SInt32 k = 0; k < course.mPathPieces.GetCount(); ++k) {
        const OptionalValue* values = course.mPathPieces[k].mValues;
        for (size_t i = 0; i < v.size(); ++i) {
            if (values[i].mSet) {
                v[i] = values[i].GetFloat();
                if (i < set.size())
                    set[i] = true;
            }
        }
        if (!(set[0] && set[1] && set[2] && set[3]))
            return {};
        frames.push_back(v);
    }
    return frames;
}

// Calls the function with every point of the course's ellipse at each key frame, sampled around
// the ellipse and, where it turns, at every way it can stand; false when the first key frame
// leaves the ellipse unset.
Bool ForEachRingPoint(const CourseRecord& course, const std::function<void(Double x, Double y)>& at)
{
    const std::vector<std::array<Float, 5>> frames = KeyFrameEllipses(course);
    for (const std::array<Float, 5>& v : frames) {
        const Bool turns = v[4] != 0.0f;
        for (int turn = 0; turn < (turns ? 72 : 1); ++turn) {
            const Double phi = turns ? turn * Math::TwoPi / 72.0 : Double(course.mValue6);
            for (int step = 0; step < 720; ++step) {
                const Double t = step * Math::TwoPi / 720.0;
                const Double ex = v[2] * std::cos(t);
                const Double ey = v[3] * std::sin(t);
                at(v[0] + ex * std::cos(phi) - ey * std::sin(phi), v[1] + ex * std::sin(phi) + ey * std::cos(phi));
            }
        }
    }
    return !frames.empty();
}

// Every ring, bee and weapon or carrot place of the levels that comes within its own reach of
// the box the level gives the button: an animal 34 units, a bee 66 along its whole flight (from
// its start, in its direction, until it reaches the launcher or has left the play area), a weapon
// or carrot 90; with the nearest each comes to the box.
std::vector<UnderABox> WhatLiesUnder(const std::function<Box(SInt32 level)>& boxOf, Float areaWidth, Float areaHeight)
{
    std::vector<UnderABox> found;
    const Array<LevelData>& levels = ShippedLevels();
    for (SInt32 n = 0; n < levels.GetCount(); ++n) {
        const LevelData& level = levels[n];
        const Box box = boxOf(n);
        auto add = [&](const char* what, Float gap) {
            for (UnderABox& seen : found) {
                if (seen.mLevel == n && seen.mWhat == what) {
                    seen.mGap = std::min(seen.mGap, gap);
                    return;
                }
            }
            found.push_back({n, what, gap});
        };
        for (SInt32 c = 0; c < level.mCourses.GetCount(); ++c) {
            const CourseRecord& course = level.mCourses[c];
            ForEachRingPoint(course, [&](Double x, Double y) {
                const Vector p(Float(x), Float(y), 0.0f, 1.0f);
                if (box.Gap(p) < PlayerProcessor::CourseAnimalReach)
                    add("ring", box.Gap(p));
            });
        }
        for (SInt32 i = 0; i < level.mObstacles.GetCount(); ++i) {
            const ObstacleEntry& bee = level.mObstacles[i];
            if (bee.mKind > 2 || !(bee.mSpeed > 0.0f))
                continue;
            const Float dx = std::cos(bee.mAngle);
            const Float dy = std::sin(bee.mAngle);
            // As far as the bee flies before it reaches the launcher or the play area lets it go.
            const Float end = CourseProcessor::kLauncherReach + Obstacle::HitReach;
            for (Float s = 0.0f; s < 10000.0f; s += 2.0f) {
                const Vector p(bee.mX + dx * s, bee.mY + dy * s, 0.0f, 1.0f);
                if (std::hypot(p.x - level.mLauncherX, p.y - level.mLauncherY) < end)
                    break;
                if ((p.x + 160.0f < -areaWidth / 2.0f && dx < 0.0f) || (p.x - 160.0f > areaWidth / 2.0f && dx > 0.0f) ||
                    (p.y + 160.0f < -areaHeight / 2.0f && dy < 0.0f) || (p.y - 160.0f > areaHeight / 2.0f && dy > 0.0f))
                    break;
                if (box.Gap(p) < Obstacle::HitReach)
                    add("bee", box.Gap(p));
            }
        }
        for (SInt32 i = 0; i < level.mWeaponPlacements.GetCount(); ++i) {
            const Vector p(level.mWeaponPlacements[i].mX, level.mWeaponPlacements[i].mY, 0.0f, 1.0f);
            if (box.Gap(p) < Weapon::TakeRadius)
                add("weapon", box.Gap(p));
        }
        for (SInt32 i = 0; i < level.mCarrots.GetCount(); ++i) {
            const Vector p(level.mCarrots[i].mX, level.mCarrots[i].mY, 0.0f, 1.0f);
            if (box.Gap(p) < Weapon::TakeRadius)
                add("carrot", box.Gap(p));
        }
    }
    return found;
}

class PlayControlsContentTest : public Testing::ContentFixture
{
protected:
    void SetUp() override { SetPlaySeed(61); }
    void TearDown() override
    {
        ClearPlaySeed();
        ContentFixture::TearDown();
    }

    GameState* Game() const { return Logic()->GetContext()->GetGameState(); }
    StageGame* Stage() const { return Logic()->GetStageGame(); }
    Playfield* Field() const { return Stage()->GetPlayfield(); }
    PlayerProcessor* Player() const { return Stage()->GetPlayerProcessor(); }
    Bool Seconds(Double seconds) { return mHarness.Frames(UInt32(seconds / mHarness.mFrameSeconds + 0.5)); }
    Bool PlayingUntil(const std::function<Bool()>& condition, Double seconds)
    {
        return mHarness.FramesUntil([&] { return condition() || Game()->GetPlayState() > 7; },
                                    UInt32(seconds / mHarness.mFrameSeconds)) &&
               condition();
    }

    // From the menu into the level, past its start sign, until it plays.
    Bool PlayLevel(UInt32 level)
    {
        return Start() && RunUntil(Logic()->GetStageMenu()) && RunUntilAllGroupsLoaded() && EnterLevel(level);
    }
    // From the started game's menu into the level until it plays.
    Bool EnterLevel(UInt32 level)
    {
        Game()->StartLevel(level);
        Logic()->GetStageMenu()->GetMenuProcessor()->mMenuState = MenuProcessor::kStartGame;
        return RunUntil(Stage()) && PastTheStartSign();
    }
    Bool PastTheStartSign()
    {
        return mHarness.FramesUntil([&] { return Game()->GetPlayState() == kStartSign; }, 500) &&
               mHarness.Click(0.3f, -0.2f) &&
               mHarness.FramesUntil([&] { return Game()->GetPlayState() == kPlaying; }, 100);
    }
    // The replay a sign's button asks for, past the start sign again.
    Bool Replay()
    {
        Game()->SetPlayState(kReplay);
        return PastTheStartSign();
    }

    Graph::INode* AirstrikeButton() { return mHarness.Find("/stage_game/airstrike/button_airstrike"); }
    Bool ClickAirstrikeButton() { return ClickAt(Translation(AirstrikeButton())); }
    UInt32 RocketsFlying() const
    {
        UInt32 rockets = 0;
        const FlyingObjectHandler* flying = Field()->GetFlyingObjectHandler();
        for (UInt32 i = 0; i < flying->GetWeaponCount(); ++i)
            rockets += flying->GetWeapon(i)->mWeapon->GetKind() == Weapon::KindAirstrike ? 1 : 0;
        return rockets;
    }
    // Level 1's four hints followed as the player would, until the level is won.
    void FollowTheHints()
    {
        for (UInt32 step = 1; step <= 4; ++step) {
            SCOPED_TRACE("hint " + std::to_string(step));
            ASSERT_TRUE(PlayingUntil(
                [&] { return Player()->IsTutorialShowing() && Player()->GetTutorialStep() == step; }, 20.0));
            const Vector target = Player()->GetLauncherPosition() + Player()->GetTutorialTarget();
            ASSERT_TRUE(ClickAt(Vector(target.x, target.y, 0.0f, 1.0f)));
            ASSERT_EQ(Player()->GetTutorialStep(), step + 1);
        }
        ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() >= kWon; }, 400));
        ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == kWonShown; }, 100));
    }

    // The screen position (-1 to 1, y up) at which the player processor reads the scene point.
    Vector ScreenOf(const Vector& scene)
    {
        auto* camera = mHarness.Find<Graph::ICamera>("/camera");
        auto* transform = mHarness.Find<Graph::ITransform>("/camera");
        EXPECT_TRUE(camera != nullptr && transform != nullptr);
        if (camera == nullptr || transform == nullptr)
            return Vector(0.0f, 0.0f, 0.0f, 1.0f);
        const Float depth = -transform->GetTransform()[14];
        Math::Vector<float> centre;
        Math::Vector<float> corner;
        camera->UnprojectScreenPoint(centre, 0.0f, 0.0f, depth);
        camera->UnprojectScreenPoint(corner, 1.0f, 1.0f, depth);
        const Float y = scene.y - (Game()->GetLevel() != 0 ? Game()->GetViewOffset() * 0.5f : 0.0f);
        return Vector((scene.x - centre.x) / (corner.x - centre.x), (y - centre.y) / (corner.y - centre.y), 0.0f,
                      1.0f);
    }
    // One mouse action at the scene point, in a frame of its own.
    Bool Mouse(UInt32 action, const Vector& scene)
    {
        const Vector at = ScreenOf(scene);
        return mHarness.Pointer(action, at.x, at.y);
    }
    Bool ClickAt(const Vector& scene)
    {
        const Vector at = ScreenOf(scene);
        return mHarness.Click(at.x, at.y);
    }

    // The first weapon standing on the field (not taken) of the kind, or of any kind but the
    // carrot for kind 9.
    Weapon* StandingWeapon(UInt32 kind) const
    {
        WeaponContainer* weapons = Field()->GetWeaponContainer();
        for (UInt32 i = 0; i < weapons->GetUsedEnd(); ++i) {
            Weapon* weapon = weapons->GetEntry(i);
            if (!weapons->IsEntryUsed(i) || weapon->WasTaken() || !weapon->IsActive())
                continue;
            if (weapon->GetKind() == kind || (kind == 9 && weapon->GetKind() != Weapon::KindCarrot))
                return weapon;
        }
        return nullptr;
    }
    UInt32 RunningCourses() const
    {
        UInt32 running = 0;
        const CourseHandler* courses = Field()->GetCourseHandler();
        for (UInt32 i = 0; i < courses->GetCourseCount(); ++i)
            running += courses->GetCourse(i)->IsRunning() ? 1 : 0;
        return running;
    }
};

// Level 61's timetable brings a carrot to one of its carrot places while a ring still waits
// behind the running ones. Clicked, it finishes every running ring (each booked as a cleared
// ring) and starts the waiting one.
TEST_F(PlayControlsContentTest, ACarrotFinishesEveryRunningRing)
{
    const Array<LevelData>& levels = ShippedLevels();
    ASSERT_GT(levels.GetCount(), 61);
    const LevelData& data = levels[61];
    Float latest = 0.0f;
    for (SInt32 i = 0; i < data.mWeaponSupplies.GetCount(); ++i) {
        if (data.mWeaponSupplies[i].mKind == Weapon::KindCarrot)
            latest = std::max(latest, data.mWeaponSupplies[i].mLongest);
    }
    ASSERT_GT(latest, 0.0f) << "level 61 brings no carrot";

    ASSERT_TRUE(PlayLevel(61));
    const CourseHandler* courses = Field()->GetCourseHandler();
    ASSERT_TRUE(PlayingUntil([&] { return StandingWeapon(Weapon::KindCarrot) != nullptr; }, latest + 2.0));
    const Vector at = StandingWeapon(Weapon::KindCarrot)->GetPosition();
    Bool atCarrotPlace = false;
    for (SInt32 i = 0; i < data.mCarrots.GetCount(); ++i)
        atCarrotPlace |= std::fabs(at.x - data.mCarrots[i].mX) < 1.0f && std::fabs(at.y - data.mCarrots[i].mY) < 1.0f;
    EXPECT_TRUE(atCarrotPlace) << at.x << ", " << at.y;
    CourseAnimator* waiting = nullptr;
    for (UInt32 i = 0; i < courses->GetCourseCount(); ++i) {
        CourseAnimator* course = courses->GetCourse(i);
        waiting = course->IsRunning() || course->IsFinished() ? waiting : course;
    }
    ASSERT_NE(waiting, nullptr) << "no ring waits behind the running ones";
    const UInt32 running = RunningCourses();
    ASSERT_GT(running, 0u);
    const UInt32 score = Game()->GetRunScore();

    ASSERT_TRUE(ClickAt(at));
    EXPECT_EQ(StandingWeapon(Weapon::KindCarrot), nullptr);
    UInt32 finished = 0;
    for (UInt32 i = 0; i < courses->GetCourseCount(); ++i)
        finished += courses->GetCourse(i)->IsFinished() ? 1 : 0;
    EXPECT_EQ(finished, running);
    EXPECT_NE(waiting->GetState(), 0);
    // Each ring 5000 and the carrot's 500, each times the campaign round.
    EXPECT_GE(Game()->GetRunScore() - score, running * 5000u + 500u);
}

// Each attempt fires one salvo: the button shows once the level plays and goes with its salvo; a
// pause and resume does not bring it back, a replay does, and zen plays by the same rule. The
// click fires whatever the rocket counter holds, leaves the counter and the player-data file as
// they were, and never launches the loaded animal.
TEST_F(PlayControlsContentTest, EachAttemptFiresOneSalvo)
{
    ASSERT_TRUE(PlayLevel(5));
    Graph::INode* button = AirstrikeButton();
    ASSERT_NE(button, nullptr);
    const FlyingObjectHandler* flying = Field()->GetFlyingObjectHandler();
    const struct
    {
        UInt32 mLevel;
        UInt32 mRockets;
    } attempts[] = {{5, 0}, {5, 2}, {0, 3}};
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(testing::Message() << "level " << attempt.mLevel << ", " << attempt.mRockets << " rockets");
        if (&attempt != attempts) {
            Game()->StartLevel(attempt.mLevel);
            ASSERT_TRUE(Replay());
        }
        while (Game()->UseRocket()) {
        }
        ASSERT_TRUE(Game()->AddRockets(attempt.mRockets));
        ASSERT_TRUE(Seconds(0.5));
        EXPECT_TRUE(button->IsActiveAndVisible());
        EXPECT_FALSE(Player()->IsAttemptSalvoFired());

        const std::string file = mHarness.mFolder.ReadFile(GameState::PlayerDataFileName);
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(ClickAirstrikeButton());
        EXPECT_GT(RocketsFlying(), 0u);
        EXPECT_EQ(flying->GetAnimalCount(), 0u) << "the click launched the loaded animal";
        EXPECT_TRUE(Player()->IsAttemptSalvoFired());
        EXPECT_FALSE(button->IsActiveAndVisible()) << "offered after its salvo";
        EXPECT_EQ(Game()->GetRockets(), attempt.mRockets);
        EXPECT_EQ(mHarness.mFolder.ReadFile(GameState::PlayerDataFileName), file);
        ASSERT_TRUE(PlayingUntil([&] { return !Player()->IsAirstrikeRunning(); }, 3.0));

        // Paused and resumed as the pause sign's continue button does it: the same attempt.
        Game()->SetPlayState(17);
        ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == 18; }, 10));
        EXPECT_FALSE(button->IsActiveAndVisible());
        Stage()->GetGameMenuProcessor()->HideSign();
        Game()->SetPlayState(4);
        ASSERT_TRUE(Seconds(0.5));
        ASSERT_EQ(Game()->GetPlayState(), kPlaying);
        EXPECT_FALSE(button->IsActiveAndVisible()) << "offered again after a pause";
        ASSERT_TRUE(ClickAt(Translation(button)));
        EXPECT_FALSE(Player()->IsAirstrikeRunning()) << "a second salvo in one attempt";
    }
}

// A press held on the button fires its salvo and takes the button away at once: held on for two
// seconds, past the end of that salvo, it fires no other and launches nothing, nor does its
// release.
TEST_F(PlayControlsContentTest, AHeldPressFiresOneSalvoAndLaunchesNothing)
{
    ASSERT_TRUE(PlayLevel(5));
    ASSERT_TRUE(Seconds(0.5));
    Graph::INode* button = AirstrikeButton();
    ASSERT_TRUE(button->IsActiveAndVisible());
    const Vector place = Translation(button);
    ASSERT_TRUE(Mouse(InputAction::kMove, place));
    ASSERT_TRUE(Mouse(InputAction::kDown, place));
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Player()->IsAttemptSalvoFired(); }, 3));
    UInt32 salvos = 1;
    UInt32 rocketsLeft = Player()->GetRocketsLeft();
    Bool shown = false;
    for (UInt32 frame = 0; frame < UInt32(2.0 / mHarness.mFrameSeconds); ++frame) {
        ASSERT_TRUE(mHarness.Frame());
        salvos += Player()->GetRocketsLeft() > rocketsLeft ? 1 : 0;
        rocketsLeft = Player()->GetRocketsLeft();
        shown = shown || button->IsActiveAndVisible();
    }
    EXPECT_EQ(salvos, 1u);
    EXPECT_FALSE(shown) << "the button came back under the held press";
    EXPECT_EQ(Game()->GetRun().GetCounter(PlayerProcessor::ShotCounter), 0u) << "the held press launched";
    ASSERT_TRUE(Mouse(InputAction::kUp, place));
    ASSERT_TRUE(Seconds(0.1));
    EXPECT_EQ(Game()->GetRun().GetCounter(PlayerProcessor::ShotCounter), 0u) << "the release launched";
}

// Level 1 taught by its hints: while a hint shows, the button is dimmed and a click on it fires
// nothing. Its three-star win leaves the rocket counter as it was.
TEST_F(PlayControlsContentTest, AHintDimsTheButtonAndAWinLeavesTheRocketCounter)
{
    ASSERT_TRUE(PlayLevel(1));
    ASSERT_TRUE(PlayingUntil([&] { return Player()->IsTutorialShowing(); }, 20.0));
    ASSERT_TRUE(Seconds(0.2));
    ASSERT_TRUE(AirstrikeButton()->IsActiveAndVisible());
    EXPECT_TRUE(Player()->IsTutorialDimmed());
    ASSERT_TRUE(ClickAirstrikeButton());
    ASSERT_TRUE(Seconds(0.2));
    EXPECT_FALSE(Player()->IsAttemptSalvoFired());
    EXPECT_EQ(RocketsFlying(), 0u);
    EXPECT_EQ(Player()->GetTutorialStep(), 1u) << "the click passed the hint";

    ASSERT_EQ(Game()->GetRockets(), 0u);
    ASSERT_NO_FATAL_FAILURE(FollowTheHints());
    ASSERT_EQ(Game()->GetRunStars(), 3u);
    EXPECT_EQ(Game()->GetRockets(), 0u);
}

// No ring of any level comes within reach of the airstrike button's hit box, so a click on an
// animal never fires a salvo: for each level the game puts the button at a place of its own
// choice, and every course's ellipse, turned as the course turns, keeps an animal's radius clear
// of the box there. The four-ring layout of level 61 needs the second place.
TEST_F(PlayControlsContentTest, NoRingOfAnyLevelReachesTheAirstrikeButton)
{
    ASSERT_TRUE(Start() && RunUntil(Logic()->GetStageMenu()) && RunUntilAllGroupsLoaded());
    Array<Vector> places;
    for (UInt32 i = 1; Graph::INode* place = mHarness.Find(("/stage_game/airstrike/place" + std::to_string(i)).c_str());
         ++i)
        places.Add(Translation(place));
    ASSERT_GE(places.GetCount(), 2);

    const Float animalRadius = 34.0f;
    const Float reach = PlayerProcessor::AirstrikeButtonReach;
    const Array<LevelData>& levels = ShippedLevels();
    ASSERT_EQ(levels.GetCount(), 102);
    std::vector<UInt32> chosen;
    for (SInt32 n = 0; n < levels.GetCount(); ++n) {
        const LevelData& level = levels[n];
        Array<const CourseRecord*> records;
        for (SInt32 c = 0; c < level.mCourses.GetCount(); ++c)
            records.Add(&level.mCourses[c]);
        chosen.push_back(PlayerProcessor::PickAirstrikePlace(places, records));
        const Vector& place = places[SInt32(chosen.back())];
        Float closest = 1e9f;
        for (SInt32 c = 0; c < level.mCourses.GetCount(); ++c) {
            const CourseRecord& course = level.mCourses[c];
            const Bool set = ForEachRingPoint(course, [&](Double x, Double y) {
                const Double dx = std::max(std::fabs(x - place.x) - reach, 0.0);
                const Double dy = std::max(std::fabs(y - place.y) - reach, 0.0);
                closest = std::min(closest, Float(std::sqrt(dx * dx + dy * dy)));
            });
            ASSERT_TRUE(set) << "level " << n;
        }
        EXPECT_GE(closest, animalRadius) << "level " << n << " at place " << chosen.back() + 1;
    }

    ASSERT_TRUE(EnterLevel(61));
    ASSERT_TRUE(Seconds(0.2));
    EXPECT_EQ(chosen[61], 1u);
    const Vector at = Translation(AirstrikeButton());
    EXPECT_EQ(at.x, places[SInt32(chosen[61])].x);
    EXPECT_EQ(at.y, places[SInt32(chosen[61])].y);
    EXPECT_TRUE(AirstrikeButton()->IsActiveAndVisible());
}

// Nothing the player may aim at or pick up loses a click to a button lying over it. Over every
// level, each ring, bee flight and weapon or carrot place is set against the airstrike button's
// box at the level's place and the pause button's box; of each kind that can lie under a box, the
// level where it comes deepest is played until such a target is really there, and a click on it
// within its reach and inside the box shoots at it or takes it: no salvo flies, the game does not
// pause.
TEST_F(PlayControlsContentTest, AClickOnATargetUnderAButtonGoesToTheTarget)
{
    // The score bar stands where play puts it.
    ASSERT_TRUE(PlayLevel(2));
    Array<Vector> places;
    for (UInt32 i = 1; Graph::INode* place = mHarness.Find(("/stage_game/airstrike/place" + std::to_string(i)).c_str());
         ++i)
        places.Add(Translation(place));
    ASSERT_GE(places.GetCount(), 2);
    Graph::INode* pause = mHarness.Find("/stage_game/scorebar/bar/pause_button");
    Graph::INode* bar = mHarness.Find("/stage_game/scorebar/position");
    ASSERT_TRUE(pause != nullptr && bar != nullptr);
    const Box pauseBox{Translation(pause) + Vector(0.0f, Translation(bar).y, 0.0f, 0.0f), PlayerProcessor::PauseButtonReach};
    const Array<LevelData>& levels = ShippedLevels();
    ASSERT_EQ(levels.GetCount(), 102);
    auto airstrikeBox = [&](SInt32 n) {
        Array<const CourseRecord*> records;
        for (SInt32 c = 0; c < levels[n].mCourses.GetCount(); ++c)
            records.Add(&levels[n].mCourses[c]);
        return Box{places[SInt32(PlayerProcessor::PickAirstrikePlace(places, records))],
                   PlayerProcessor::AirstrikeButtonReach};
    };
    const Float width = Game()->GetViewWidth();
    const Float height = Game()->GetViewHeight();
    ASSERT_GT(width, 0.0f);
    struct Button
    {
        const char* mName;
        std::function<Box(SInt32)> mBox;
    };
    const Button buttons[] = {{"airstrike", airstrikeBox}, {"pause", [&](SInt32) { return pauseBox; }}};

    for (const Button& button : buttons) {
        std::vector<UnderABox> found = WhatLiesUnder(button.mBox, width, height);
        std::vector<std::string> tried;
        for (const char* what : {"ring", "bee", "weapon", "carrot"}) {
            std::string levelsFound;
            for (const UnderABox& target : found)
                levelsFound += target.mWhat == what ? " " + std::to_string(target.mLevel) : "";
            if (!levelsFound.empty())
                std::printf("under the %s button, a %s on levels%s\n", button.mName, what, levelsFound.c_str());
        }
        // Of each kind, the level where it comes deepest under the box.
        std::stable_sort(found.begin(), found.end(),
                         [](const UnderABox& a, const UnderABox& b) { return a.mGap < b.mGap; });
        for (const UnderABox& target : found) {
            if (std::find(tried.begin(), tried.end(), target.mWhat) != tried.end())
                continue;
            tried.push_back(target.mWhat);
            SCOPED_TRACE(std::string("a ") + target.mWhat + " under the " + button.mName + " button on level " +
                         std::to_string(target.mLevel));
            const UInt32 level = UInt32(target.mLevel);
            Game()->StartLevel(level);
            ASSERT_TRUE(Replay());
            const Box box = button.mBox(target.mLevel);
            // The target's reach and where the click goes: into the box, by a margin that the
            // target's movement over the click's frames does not eat up.
            const Float margin = 4.0f;
            Float reach = 0.0f;
            Vector at;
            Weapon* standing = nullptr;
            Float closest = 1e9f;
            std::function<Bool()> there;
            if (target.mWhat == "ring") {
                reach = PlayerProcessor::CourseAnimalReach;
                there = [&] {
                    const CourseHandler* courses = Field()->GetCourseHandler();
                    for (UInt32 c = 0; c < courses->GetCourseCount(); ++c) {
                        const CourseAnimator* course = courses->GetCourse(c);
                        for (UInt32 j = 0; j < course->CountAnimals(); ++j) {
                            at = course->GetAnimalAt(j)->GetPosition();
                            closest = std::min(closest, box.Gap(at));
                            if (box.Gap(at, margin) < reach - 2.0f * margin)
                                return true;
                        }
                    }
                    return false;
                };
            } else if (target.mWhat == "bee") {
                reach = Obstacle::HitReach;
                there = [&] {
                    auto& bees = Field()->GetObstacleContainer()->GetObstacles();
                    for (UInt32 i = 0; i < bees.GetUsedEnd(); ++i) {
                        at = bees.GetEntry(i)->GetPosition();
                        closest = bees.IsEntryUsed(i) ? std::min(closest, box.Gap(at)) : closest;
                        if (bees.IsEntryUsed(i) && bees.GetEntry(i)->IsAlive() &&
                            box.Gap(at, margin) < reach - 2.0f * margin)
                            return true;
                    }
                    return false;
                };
            } else {
                reach = Weapon::TakeRadius;
                there = [&] {
                    WeaponContainer* weapons = Field()->GetWeaponContainer();
                    for (UInt32 i = 0; i < weapons->GetUsedEnd(); ++i) {
                        Weapon* weapon = weapons->GetEntry(i);
                        at = weapon->GetPosition();
                        if (weapons->IsEntryUsed(i) && !weapon->WasTaken() && weapon->IsActive() &&
                            (weapon->GetKind() == Weapon::KindCarrot) == (target.mWhat == "carrot") &&
                            box.Gap(at, margin) < reach - 2.0f * margin) {
                            standing = weapon;
                            return true;
                        }
                    }
                    return false;
                };
            }
            // A carrot comes to one of its level's places at random: the attempt is started again
            // until it stands at the one under the box.
            Bool arrived = false;
            for (int attempt = 0; attempt < 6 && !arrived; ++attempt) {
                arrived = PlayingUntil(there, 120.0);
                if (!arrived) {
                    Game()->StartLevel(level);
                    ASSERT_TRUE(Replay());
                }
            }
            ASSERT_TRUE(arrived) << "never came under the box, closest " << closest;
            const UInt32 shots = Game()->GetRun().GetCounter(PlayerProcessor::ShotCounter);
            const Vector click = box.Nearest(at, margin);
            std::printf("clicking at (%.0f, %.0f) for a %s at (%.0f, %.0f) on level %u\n", click.x, click.y,
                        target.mWhat.c_str(), at.x, at.y, level);
            ASSERT_TRUE(ClickAt(click));
            EXPECT_FALSE(Player()->IsAttemptSalvoFired());
            EXPECT_EQ(RocketsFlying(), 0u);
            EXPECT_TRUE(Game()->GetPlayState() != 17 && Game()->GetPlayState() != 18) << "paused";
            if (target.mWhat == "ring" || target.mWhat == "bee") {
                EXPECT_EQ(Game()->GetRun().GetCounter(PlayerProcessor::ShotCounter), shots + 1) << "not shot at";
            } else {
                EXPECT_TRUE(standing->WasTaken() || !standing->IsActive()) << "not taken";
            }
        }
    }
}

// A weapon is picked up by a press on it; while the button stays down and the mouse moves, it
// only turns in the launcher; after the release, the next click fires it towards that click.
TEST_F(PlayControlsContentTest, APickedUpWeaponIsAimedAndFiredByTheNextClick)
{
    ASSERT_TRUE(PlayLevel(5));
    ASSERT_TRUE(PlayingUntil([&] { return StandingWeapon(9) != nullptr; }, 30.0));
    Weapon* weapon = StandingWeapon(9);
    const Vector launcher = Player()->GetLauncherPosition();
    const Vector target(launcher.x, launcher.y + 300.0f, 0.0f, 1.0f);
    const FlyingObjectHandler* flying = Field()->GetFlyingObjectHandler();

    ASSERT_TRUE(Mouse(InputAction::kMove, weapon->GetPosition()));
    ASSERT_TRUE(Mouse(InputAction::kDown, weapon->GetPosition()));
    ASSERT_TRUE(Seconds(0.3));
    EXPECT_EQ(Player()->GetLoadedWeapon(), weapon);
    EXPECT_EQ(flying->GetWeaponCount(), 0u) << "fired towards where it stood";
    for (Float t = 0.25f; t <= 1.0f; t += 0.25f)
        ASSERT_TRUE(Mouse(InputAction::kMove, weapon->GetPosition() * (1.0f - t) + target * t));
    ASSERT_TRUE(Mouse(InputAction::kUp, target));
    ASSERT_TRUE(Seconds(0.3));
    EXPECT_EQ(flying->GetWeaponCount(), 0u) << "fired while the button was held";
    EXPECT_EQ(Player()->GetLoadedWeapon(), weapon);

    ASSERT_TRUE(ClickAt(target));
    ASSERT_EQ(flying->GetWeaponCount(), 1u);
    const Vector& velocity = flying->GetWeapon(0)->mVelocity;
    EXPECT_NEAR(std::atan2(velocity.y, velocity.x), Float(Math::Pi) / 2.0f, 0.01f);
}

// Level 1's four hints won as the player follows them: the level's record in the player data
// holds its four shots in the first counter, the shots that joined a chain in the second, the
// runs in the third and the chain reactions in the fourth, also after the file is read back.
TEST_F(PlayControlsContentTest, AWonLevelStoresItsShotsAndRunsInItsCounters)
{
    ASSERT_TRUE(PlayLevel(1));
    ASSERT_NO_FATAL_FAILURE(FollowTheHints());

    auto expectCounters = [&](const char* when) {
        const PlayerLevelData* record = Game()->GetCurrentPlayer()->GetLevel(1);
        ASSERT_NE(record, nullptr) << when;
        EXPECT_EQ(record->GetCounter(0), 4u) << when;
        EXPECT_EQ(record->GetCounter(1), 4u) << when;
        EXPECT_EQ(record->GetCounter(2), 4u) << when;
        EXPECT_EQ(record->GetCounter(3), 0u) << when;
    };
    expectCounters("recorded");
    Game()->GetCurrentPlayer()->GetLevel(1)->Reset();
    ASSERT_TRUE(Game()->LoadPlayerData());
    expectCounters("read back");
}

} // namespace
} // namespace App
} // namespace Vorn
