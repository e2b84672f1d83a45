// The player's controls in the real game: the packages and the level file the build made,
// started from the menu, played through the mouse as the window procedure feeds it, with a fixed
// seed and the harness's fixed frames. A carrot, the airstrike button, a weapon picked up and
// aimed, and the per-level counters that a won level stores in the player data.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "foundation/math.h"
#include "game/app_context.h"
#include "game/drel_logic.h"
#include "game/game_state.h"
#include "game/menu_processor.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/flying_object.h"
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

// Play states: the start sign waits for its click; 5 is play; 12 and 13 a won level.
constexpr UInt32 kStartSign = 2;
constexpr UInt32 kPlaying = 5;
constexpr UInt32 kWon = 12;
constexpr UInt32 kWonShown = 13;

class PlayControlsContentTest : public Testing::ContentFixture
{
protected:
    void SetUp() override { SetPlaySeed(61); }
    void TearDown() override { ClearPlaySeed(); }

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
        if (!Start() || !RunUntil(Logic()->GetStageMenu()) || !RunUntilAllGroupsLoaded())
            return false;
        Game()->StartLevel(level);
        Logic()->GetStageMenu()->GetMenuProcessor()->mMenuState = MenuProcessor::kStartGame;
        return RunUntil(Stage()) &&
               mHarness.FramesUntil([&] { return Game()->GetPlayState() == kStartSign; }, 500) &&
               mHarness.Click(0.3f, -0.2f) &&
               mHarness.FramesUntil([&] { return Game()->GetPlayState() == kPlaying; }, 100);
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

// Level 61 runs three rings while its fourth waits for the first. A carrot clicked there
// finishes the three (each booked as a cleared ring) and starts the fourth.
TEST_F(PlayControlsContentTest, ACarrotFinishesEveryRunningRing)
{
    ASSERT_TRUE(PlayLevel(61));
    const CourseHandler* courses = Field()->GetCourseHandler();
    ASSERT_EQ(courses->GetCourseCount(), 4u);
    ASSERT_TRUE(
        PlayingUntil([&] { return RunningCourses() == 3 && StandingWeapon(Weapon::KindCarrot) != nullptr; }, 30.0));
    CourseAnimator* waiting = nullptr;
    for (UInt32 i = 0; i < courses->GetCourseCount(); ++i)
        waiting = courses->GetCourse(i)->IsRunning() ? waiting : courses->GetCourse(i);
    ASSERT_NE(waiting, nullptr);
    const UInt32 score = Game()->GetRunScore();

    ASSERT_TRUE(ClickAt(StandingWeapon(Weapon::KindCarrot)->GetPosition()));
    EXPECT_EQ(StandingWeapon(Weapon::KindCarrot), nullptr);
    UInt32 finished = 0;
    for (UInt32 i = 0; i < courses->GetCourseCount(); ++i)
        finished += courses->GetCourse(i)->IsFinished() ? 1 : 0;
    EXPECT_EQ(finished, 3u);
    EXPECT_NE(waiting->GetState(), 0);
    // Three rings of 5000 and the carrot's 500, each times the campaign round.
    EXPECT_GE(Game()->GetRunScore() - score, 15500u);
}

// The airstrike button stands ready once the level plays; a click on it fires the salvo, not
// the launcher, and uses no stored rocket.
TEST_F(PlayControlsContentTest, TheAirstrikeButtonAppearsInPlayAndFiresTheSalvo)
{
    ASSERT_TRUE(Start() && RunUntil(Logic()->GetStageMenu()) && RunUntilAllGroupsLoaded());
    Graph::INode* button = mHarness.Find("/stage_game/airstrike/button_airstrike");
    ASSERT_NE(button, nullptr);
    Game()->StartLevel(5);
    Logic()->GetStageMenu()->GetMenuProcessor()->mMenuState = MenuProcessor::kStartGame;
    ASSERT_TRUE(RunUntil(Stage()));
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == kStartSign; }, 500));
    EXPECT_FALSE(button->IsActiveAndVisible()) << "under the start sign";
    ASSERT_TRUE(mHarness.Click(0.3f, -0.2f));
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == kPlaying; }, 100));
    ASSERT_TRUE(Seconds(1.0));
    ASSERT_TRUE(button->IsActiveAndVisible());
    const UInt32 rockets = Game()->GetRockets();

    const Math::Matrix<float>& place = dynamic_cast<Graph::ITransform*>(button)->GetTransform();
    ASSERT_TRUE(ClickAt(Vector(place[12], place[13], 0.0f, 1.0f)));
    UInt32 rocketsFlying = 0;
    const FlyingObjectHandler* flying = Field()->GetFlyingObjectHandler();
    for (UInt32 i = 0; i < flying->GetWeaponCount(); ++i)
        rocketsFlying += flying->GetWeapon(i)->mWeapon->GetKind() == Weapon::KindAirstrike ? 1 : 0;
    EXPECT_GT(rocketsFlying, 0u);
    EXPECT_EQ(flying->GetAnimalCount(), 0u) << "the click launched the loaded animal";
    EXPECT_EQ(Game()->GetRockets(), rockets);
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
    for (UInt32 step = 1; step <= 4; ++step) {
        SCOPED_TRACE("hint " + std::to_string(step));
        ASSERT_TRUE(PlayingUntil([&] { return Player()->IsTutorialShowing() && Player()->GetTutorialStep() == step; },
                                 20.0));
        const Vector target = Player()->GetLauncherPosition() + Player()->GetTutorialTarget();
        ASSERT_TRUE(ClickAt(Vector(target.x, target.y, 0.0f, 1.0f)));
        ASSERT_EQ(Player()->GetTutorialStep(), step + 1);
    }
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() >= kWon; }, 400));
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == kWonShown; }, 100));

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
