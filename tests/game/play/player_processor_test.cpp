/*
 * Tests the player processor, the launcher that loads, swaps and fires animals, takes weapons,
 * runs the airstrike salvo, eases slow motion and shows tutorial hints. The fixture builds a play
 * field over the stage's pools and a weapon container of its own, then links the two to the
 * processor. The order is: one frame to set the camera up, the engine state's root and a 1/60 s
 * tick, the field, the processor, the weapons, and then the game state at level 2 and play state
 * 5. Tests move the fake mouse through Point and call Step once per tick. They then read the
 * launcher, the field's flying objects, the recorded effects and the game state.
 */
#include "game/play/player_processor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/math.h"
#include "game/app_context.h"
#include "game/game_state.h"
#include "game/play/animal.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/flying_object.h"
#include "game/play/play_field.h"
#include "game/play/weapon.h"
#include "graph/node.h"
#include "graph/transform/transform.h"
#include "logic/factory.h"
#include "logic/processor.h"
#include "logic/state.h"
#include "tests/support/fake_loader.h"
#include "tests/support/fake_logic_device_handler.h"
#include "tests/support/play_object_templates.h"
#include "tests/support/play_stage_fixture.h"
#include "tests/support/play_templates.h"
#include "tests/support/recording_explosion_handler.h"
#include "tests/support/text_node.h"
#include "tests/support/view_scene_fixture.h"

namespace Vorn {
namespace App {
namespace {

using namespace Testing;

// The game stage's player nodes under a camera of one unit per pixel (1280 x 800). The launcher
// base under "/framebuffer" and the tutorial text are missing: they stay unbound. The play
// field's own pools are there for it to bind; the test's weapons come from a pool of its own.
const char kScene[] =
    "<View><OrthographicCamera id='camera' unitSizeX='1'/>"
    "<Namespace id='stage_game'>"
    "<Instance id='ashexplosion_container' graphResourceId='p:ash' replications='1'/>"
    "<Instance id='iceexplosion_container' graphResourceId='p:ice' replications='1'/>"
    "<Instance id='obstacle_container' graphResourceId='p:obstacle' replications='1'/>"
    "<Instance id='animal_container' graphResourceId='p:animal' replications='8'/>"
    "<Instance id='course_container' graphResourceId='p:course' replications='1'/>"
    "<Instance id='weapon_container' graphResourceId='p:weapon' replications='20'/>"
    "<Instance id='clouds_container' graphResourceId='p:clouds' replications='2'/>"
    "<Instance id='scoretext_container' graphResourceId='p:scores' replications='2'/>"
    "<Namespace id='ramp'><Timeline id='timeline' endTime='1'/><Transform id='transform'/>"
    "<Transform id='inner_transform'/><Transform id='rotation'/><Transform id='ramp_shadow'/>"
    "<Transform id='shadow_rotation'/></Namespace>"
    "<Namespace id='tutorial' activeAndVisible='false'><Timeline id='timeline' endTime='1'/>"
    "<Transform id='position'/><Transform id='tutorialarrow'/></Namespace>"
    "<Namespace id='airstrike'><Button id='button_airstrike' sizeX='100' sizeY='100' mouseButton='LEFT'/>"
    "<Parameters id='parameters'/></Namespace>"
    "<Namespace id='scorebar'><Transform id='position'/><Namespace id='bar'><Transform id='pause_button'/>"
    "</Namespace></Namespace>"
    "<Namespace id='tutorial_concealer' activeAndVisible='false'>"
    "<DisplayObject id='display_object' maxNumberOfIndices='10' maxNumberOfVertices='10' hasTexCoords0='true'/>"
    "<Timeline id='timeline' endTime='1'/></Namespace>"
    "</Namespace><Namespace id='framebuffer'>"
    "<Instance id='obstacle_container' graphResourceId='p:rock' replications='1'/></Namespace></View>";

class PlayerProcessorTest : public ViewSceneFixture
{
protected:
    // Members are built in declaration order, so every pointer handed on here names a member
    // already built; the weapons share the context's game state and sound container with the
    // field.
    PlayerProcessorTest()
        : mTextClasses(mFactory, {{"TestText", &Testing::TextNode::Create}}),
          mEngineState(mLogicFactory.CreateState(&mDevices, &mConfiguration, &mLoader, nullptr)),
          mContext(&mLogicFactory, 1280.0f, 800.0f), mField(&mContext),
          mPlayer(&mLogicFactory, &mField, &mEffects),
          mWeapons(mContext.GetGameState(), &mEffects, mContext.GetSoundContainer())
    {
    }
    // Frees the engine state the constructor created from the logic factory.
    ~PlayerProcessorTest() override { mLogicFactory.DestroyState(mEngineState); }

    void SetUp() override
    {
        AddPoolGraphs(mCollection);
        mCollection.AddGraph("p:weapon", WeaponTemplate().c_str());
        mScene = Scene(kScene);
        ASSERT_NE(mScene, nullptr);
        ASSERT_TRUE(RunFrame()); // sets the camera's projection up
        // With a tick of 1/60 s, Step(60) covers one second of play, a figure the salvo and
        // explosion tests rely on.
        mEngineState->SetGraphRoot(mRoot.get());
        mEngineState->SetCurrentTickDuration(1.0 / 60.0);
        ASSERT_TRUE(mField.Init(mScene, "/stage_game"));
        ASSERT_TRUE(mPlayer.GetProcessor()->Init(State()));
        ASSERT_TRUE(mWeapons.Init(mScene, "/stage_game"));
        // Linked only after both the processor and the weapons have been initialised.
        mPlayer.SetWeaponContainer(&mWeapons);
        // The airstrike box is 100 × 100 around (500, 300), so it spans x 450 to 550 and y 250 to
        // 350.
        Find<Graph::ITransform>(mScene, "/stage_game/airstrike/button_airstrike")->SetPosition(500.0f, 300.0f, 0.0f);
        Find<Graph::ITransform>(mScene, "/stage_game/scorebar/position")->SetPosition(0.0f, 100.0f, 0.0f);
        // Under a score bar at y 100 the pause button's centre sits at (−500, 300).
        Find<Graph::ITransform>(mScene, "/stage_game/scorebar/bar/pause_button")->SetPosition(-500.0f, 200.0f, 0.0f);
        GameState* game = Game();
        ASSERT_TRUE(game->Init(nullptr, nullptr));
        game->SetViewFloats(1280.0f, 800.0f, 0.0f);
        game->SetLevel(2, true);
        game->SetTimeFactor(1.0f);
        // The launcher is reset before play state 5 starts, so the first steps load it afresh.
        mPlayer.Reset();
        game->SetPlayState(5);
    }
    void TearDown() override
    {
        mPlayer.Reset();
        EXPECT_TRUE(mPlayer.GetProcessor()->DeInit(State()));
        EXPECT_TRUE(mWeapons.DeInit());
        EXPECT_TRUE(mField.DeInit());
    }
    // A weapon of the kind standing at the point.
    Weapon* PlaceWeapon(UInt32 kind, Float x, Float y)
    {
        // The new place is appended, so its weapon is read from the last index.
        mWeapons.AddWeaponPlace(1, Math::Vector<Float>(x, y, 0.0f, 1.0f));
        EXPECT_TRUE(mWeapons.PlaceWeapon(kind));
        const WeaponContainer::Place* place = mWeapons.GetWeaponPlace(mWeapons.GetNumberOfWeaponPlaces() - 1);
        return place != nullptr ? place->mWeapon : nullptr;
    }

    Logic::IState* State() { return mEngineState->GetState(); }
    GameState* Game() { return mContext.GetGameState(); }
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            mPlayer.GetProcessor()->Step(State());
    }
    // The mouse at a scene position.
    void Point(Float x, Float y, Bool down = false)
    {
        // The mouse is given as a fraction of the half view, 640 by 400, around the centre: (320,
        // 200) becomes (0.5, 0.5).
        mDevices.mMouseX = x / 640.0f;
        mDevices.mMouseY = y / 400.0f;
        mDevices.mMouseDown = down;
    }
    UInt32 Count(UInt32 effect) const
    {
        // Counts how often one effect number was recorded since the list was last cleared.
        UInt32 n = 0;
        for (const auto& e : mEffects.mEffects)
            n += e.mNumber == effect ? 1 : 0;
        return n;
    }

    NodeClassRegistration mTextClasses;
    Logic::Factory mLogicFactory;
    FakeLogicDeviceHandler mDevices;
    FakeLoader mLoader;
    Logic::IEngineState* mEngineState;
    AppContext mContext;
    Playfield mField;
    RecordingExplosionHandler mEffects;
    PlayerProcessor mPlayer;
    WeaponContainer mWeapons;
    Graph::INamespace* mScene = nullptr;
};

TEST_F(PlayerProcessorTest, AimFollowsThePointerOutsideTheLauncherCircleOnly)
{
    Point(320.0f, 200.0f);
    Step();
    // The pointer at (320, 200) lies outside the launcher circle, so the aim turns towards it.
    EXPECT_NEAR(mPlayer.GetAimAngle(), std::atan2(200.0f, 320.0f), 1e-4f);
    EXPECT_FALSE(mPlayer.GetPointer().mAtLauncher);
    // √(40² + 60²) ≈ 72.1, inside the circle: the aim keeps its last angle and the pointer counts
    // as at the launcher.
    Point(40.0f, -60.0f); // 72 units away
    Step();
    EXPECT_NEAR(mPlayer.GetAimAngle(), std::atan2(200.0f, 320.0f), 1e-4f);
    EXPECT_TRUE(mPlayer.GetPointer().mAtLauncher);
    Point(0.0f, -81.0f);
    Step();
    // Straight down at 81, outside the circle, gives 3π/2: the angle is kept in 0 to 2π instead of
    // −π/2.
    EXPECT_NEAR(mPlayer.GetAimAngle(), 3.0f * Float(Math::Pi) / 2.0f, 1e-4f);
}

TEST_F(PlayerProcessorTest, LoadsAndLaunchesAtTheLaunchSpeed)
{
    Point(320.0f, 0.0f);
    // The first two steps fill both the loaded and the next slot.
    Step(2);
    ASSERT_NE(mPlayer.GetLoadedAnimal(), nullptr);
    ASSERT_NE(mPlayer.GetNextAnimal(), nullptr);
    // No colour on a course: kinds 6 to 11 and 13 come, never 12.
    EXPECT_TRUE(Animal::IsColourKind(mPlayer.GetLoadedAnimal()->GetKind()));
    EXPECT_NE(mPlayer.GetLoadedAnimal()->GetKind(), 12);
    Animal* loaded = mPlayer.GetLoadedAnimal();

    // A press aimed along +x launches at speed 500, so the velocity is (500, 0).
    Point(320.0f, 0.0f, true);
    Step();
    ASSERT_EQ(mField.GetFlyingObjectHandler()->GetAnimalCount(), 1u);
    const FlyingAnimal* flying = mField.GetFlyingObjectHandler()->GetAnimal(0);
    EXPECT_EQ(flying->mAnimal, loaded);
    EXPECT_TRUE(loaded->mShot);
    EXPECT_NEAR(flying->mVelocity.x, 500.0f, 1e-3f);
    EXPECT_NEAR(flying->mVelocity.y, 0.0f, 1e-3f);
    EXPECT_EQ(mPlayer.GetLoadedAnimal(), nullptr);
    // The shot is the run's first counter; the second counts the shots that joined a chain.
    EXPECT_EQ(Game()->GetRun().GetCounter(0), 1u);
    EXPECT_EQ(Game()->GetRun().GetCounter(1), 0u);
    // The launch records effect 30 once.
    EXPECT_EQ(Count(30), 1u);
}

TEST_F(PlayerProcessorTest, AClickNearThePauseButtonPausesAndLaunchesNothing)
{
    Step(2);
    ASSERT_NE(mPlayer.GetLoadedAnimal(), nullptr);
    // The button's y centre is shifted by the score bar: 200 + 100.
    Point(-500.0f + 79.0f, 300.0f - 79.0f, true);
    Step();
    EXPECT_EQ(Game()->GetPlayState(), 17u);
    EXPECT_EQ(mField.GetFlyingObjectHandler()->GetAnimalCount(), 0u);
}

TEST_F(PlayerProcessorTest, TheAirstrikeButtonFiresASalvoAndNeverTheLoadedAnimal)
{
    Step(2);
    Graph::INode* button = mScene->FindNode(String("/stage_game/airstrike/button_airstrike"));
    // The button is shown before the salvo is tried; the node reference from FindNode is given
    // back at once.
    button->SetActiveAndVisible(true);
    button->RemoveReference();
    Step(10); // the tail after a reset has run out
    ASSERT_FALSE(mPlayer.IsAirstrikeRunning());
    Point(540.0f, 270.0f, true);
    Step();
    EXPECT_EQ(mField.GetFlyingObjectHandler()->GetAnimalCount(), 0u);
    // The press starts a salvo of 16 and launches no animal; the first rocket leaves one tick
    // later.
    EXPECT_EQ(mPlayer.GetRocketsLeft(), 16u);
    Step();
    EXPECT_EQ(mPlayer.GetRocketsLeft(), 15u); // the first rocket leaves at the next tick
    // A salvo already runs, so a second start is refused.
    EXPECT_FALSE(mPlayer.StartAirstrike());
    // No weapon pool: every rocket is skipped but counted, one per 0.05 s.
    mDevices.mMouseDown = false;
    // Fifteen rockets at one per 0.05 s need 0.75 s, 45 ticks, well within these 60.
    Step(60);
    EXPECT_EQ(mPlayer.GetRocketsLeft(), 0u);
    EXPECT_FALSE(mPlayer.IsAirstrikeRunning());
}

// A press on the button's box goes to what lies under it when the player may aim at it or pick
// it up: a bee is shot at, a weapon taken; only over nothing does the salvo fire.
TEST_F(PlayerProcessorTest, ATargetUnderTheAirstrikeButtonTakesThePress)
{
    // Each kind of target is put inside the button box near the press point at (540, 270).
    enum Under { kNothing, kBee, kWeapon };
    for (const Under under : {kBee, kWeapon, kNothing}) {
        SCOPED_TRACE(under);
        // Launcher, weapons, obstacles and play state are all reset, so no iteration sees what the
        // previous one left.
        mPlayer.Reset();
        mWeapons.ReleaseAll();
        mField.GetObstacleContainer()->Reset();
        Game()->SetPlayState(5);
        mDevices.mMouseDown = false;
        Step(10); // loaded, and the tail after a reset has run out
        Graph::INode* button = mScene->FindNode(String("/stage_game/airstrike/button_airstrike"));
        button->SetActiveAndVisible(true);
        button->RemoveReference();
        // At (560, 300) the hambone stands inside the airstrike box, 20 and 30 from the press.
        Weapon* weapon = under == kWeapon ? PlaceWeapon(Weapon::KindHambone, 560.0f, 300.0f) : nullptr;
        if (under == kBee) {
            ASSERT_NE(mField.GetObstacleContainer()->AddObstacle(1, 580.0f, 280.0f, 0.0f, 0.0f, 0.0f, 5), nullptr);
        }
        // The shot counter before the press; only the bee case may raise it by one.
        const UInt32 shots = Game()->GetRun().GetCounter(PlayerProcessor::ShotCounter);
        Point(540.0f, 270.0f, true);
        Step();
        EXPECT_EQ(mPlayer.IsAttemptSalvoFired(), under == kNothing);
        EXPECT_EQ(Game()->GetRun().GetCounter(PlayerProcessor::ShotCounter), shots + (under == kBee ? 1 : 0));
        EXPECT_EQ(mPlayer.GetLoadedWeapon(), weapon);
    }
}

// The button action fires whenever no salvo runs, whatever the game state's rocket counter holds
// (0 included), and leaves the counter as it was. That the attempt has fired is kept until the
// next reset: the in-game menu takes the button away by it.
TEST_F(PlayerProcessorTest, TheButtonFiresWhateverTheRocketCounterHolds)
{
    for (const UInt32 rockets : {0u, 3u}) {
        SCOPED_TRACE(rockets);
        // Uses up rockets until none are left, so the counter holds exactly the amount added next.
        while (Game()->UseRocket()) {
        }
        Game()->AddRockets(rockets);
        mPlayer.Reset();
        Step(10);
        EXPECT_FALSE(mPlayer.IsAttemptSalvoFired());
        for (int salvo = 0; salvo < 2; ++salvo) {
            // FireAirstrike succeeds, a second call while that salvo runs is refused, and the
            // rocket counter stays as it was.
            ASSERT_TRUE(mPlayer.FireAirstrike()) << salvo;
            EXPECT_FALSE(mPlayer.FireAirstrike()) << "a click while the salvo runs";
            EXPECT_TRUE(mPlayer.IsAttemptSalvoFired());
            EXPECT_EQ(Game()->GetRockets(), rockets);
            // Sixteen rockets at 0.05 s take 0.8 s, so one second ends the salvo before the next
            // round.
            Step(60);
        }
    }
    mPlayer.Reset();
    EXPECT_FALSE(mPlayer.IsAttemptSalvoFired());
}

TEST_F(PlayerProcessorTest, ALostLevelEmptiesTheLauncherAndExplodesItOnceAfterwards)
{
    Step(2);
    // State 9 is the lost level: the next step empties both launcher slots and returns the animals
    // to their pool.
    Game()->SetPlayState(9);
    Step();
    EXPECT_EQ(mPlayer.GetLoadedAnimal(), nullptr);
    EXPECT_EQ(mPlayer.GetNextAnimal(), nullptr);
    EXPECT_EQ(mField.GetAnimalContainer()->GetNumUsed(), 0u);
    Step(60); // the timer restarts every step while lost
    EXPECT_EQ(Count(38), 0u);
    // Only after the state moves on to 8 does the timer run down and record effect 38, exactly
    // once.
    Game()->SetPlayState(8);
    Step(60);
    EXPECT_EQ(Count(38), 1u);
    EXPECT_FALSE(mPlayer.IsExplosionPending());
}

TEST_F(PlayerProcessorTest, SwapTradesTheAnimalsWhenTheSwapOutEnds)
{
    Step(2);
    Animal* loaded = mPlayer.GetLoadedAnimal();
    Animal* next = mPlayer.GetNextAnimal();
    // (10, 10) is about 14 units out, inside the launcher circle, so the press swaps instead of
    // firing.
    Point(10.0f, 10.0f, true);
    Step();
    mDevices.mMouseDown = false;
    EXPECT_TRUE(mPlayer.GetSwapOutAnimation().GetTimeline()->IsRunning());
    EXPECT_EQ(mPlayer.GetLoadedAnimal(), loaded);
    // The swap-out animation must end before the loaded and next animals trade places.
    Step(16);
    EXPECT_EQ(mPlayer.GetLoadedAnimal(), next);
    EXPECT_EQ(mPlayer.GetNextAnimal(), loaded);
    EXPECT_EQ(mField.GetFlyingObjectHandler()->GetAnimalCount(), 0u);
}

// A press on a weapon takes it; holding the button and moving it aims without firing; the
// weapon leaves at the next press, towards that press.
TEST_F(PlayerProcessorTest, ATakenWeaponWaitsForTheNextPressAndARhinoFliesAtMost800)
{
    const struct
    {
        Float mLaunchSpeed;
        Float mFlight;
    } cases[] = {{1300.0f, 800.0f}, {500.0f, 500.0f}};
    for (const auto& c : cases) {
        mPlayer.Reset();
        mWeapons.ReleaseAll();
        mPlayer.SetLaunchSpeed(c.mLaunchSpeed);
        Game()->SetPlayState(5);
        // Thirty ticks let the launcher reload after the previous iteration's shot.
        Step(30); // the launcher reloads after the last shot
        Weapon* rhino = PlaceWeapon(Weapon::KindRhino, 300.0f, 0.0f);
        ASSERT_NE(rhino, nullptr);
        Point(300.0f, 0.0f, true);
        Step();
        EXPECT_EQ(mPlayer.GetLoadedWeapon(), rhino);
        EXPECT_EQ(mPlayer.GetLoadedAnimal(), nullptr);
        // Taking the weapon records effect 25 once and empties the animal slot.
        EXPECT_EQ(Count(25), 1u);
        Step(5); // held where the rhino stood
        Point(0.0f, 300.0f, true);
        Step(5); // held and moved up
        EXPECT_EQ(mField.GetFlyingObjectHandler()->GetWeaponCount(), 0u);
        EXPECT_EQ(mPlayer.GetLoadedWeapon(), rhino);
        Point(0.0f, 300.0f, false);
        // Releasing fires nothing; the weapon leaves only at the next press, straight up towards
        // (0, 300).
        Step();
        EXPECT_EQ(mField.GetFlyingObjectHandler()->GetWeaponCount(), 0u);
        Point(0.0f, 300.0f, true);
        Step();
        ASSERT_EQ(mField.GetFlyingObjectHandler()->GetWeaponCount(), 1u);
        EXPECT_NEAR(mField.GetFlyingObjectHandler()->GetWeapon(0)->mVelocity.x, 0.0f, 1e-3f);
        EXPECT_NEAR(mField.GetFlyingObjectHandler()->GetWeapon(0)->mVelocity.y, c.mFlight, 1e-3f);
        mDevices.mMouseDown = false;
        mEffects.mEffects.clear();
        // Flying weapons are cleared, so GetWeapon(0) in the next iteration is that iteration's
        // rhino.
        mField.GetFlyingObjectHandler()->Reset();
    }
}

// A carrot finishes every running ring at once, as it clears the obstacles, and leaves the
// launcher loaded; the held press fires nothing afterwards.
TEST_F(PlayerProcessorTest, ACarrotFinishesTheRunningRingsAndTheLauncherKeepsItsAnimal)
{
    CourseAnimator* ring = mField.GetCourseHandler()->AppendCourse();
    ASSERT_NE(ring, nullptr);
    // A ring already running, so the carrot has something to finish.
    ring->SetState(CourseAnimator::StateRunning);
    Step(2);
    Animal* loaded = mPlayer.GetLoadedAnimal();
    ASSERT_NE(loaded, nullptr);
    // The carrot's place sits at (−300, 0), where the held press lands.
    mWeapons.AddCarrotPlace(1, Math::Vector<Float>(-300.0f, 0.0f, 0.0f, 1.0f), 0.0f, 1.0f);
    ASSERT_TRUE(mWeapons.PlaceWeapon(Weapon::KindCarrot));
    Point(-300.0f, 0.0f, true);
    Step(10);
    EXPECT_EQ(ring->GetState(), CourseAnimator::StateFinished);
    EXPECT_EQ(mPlayer.GetLoadedAnimal(), loaded);
    EXPECT_EQ(mField.GetFlyingObjectHandler()->GetAnimalCount(), 0u);
    // The carrot is used up: the weapon pool holds nothing afterwards.
    EXPECT_EQ(mWeapons.GetNumUsed(), 0u);
}

TEST_F(PlayerProcessorTest, AChameleonTurnsTheNextShotsIntoJokers)
{
    const struct
    {
        UInt32 mLevel;
        UInt32 mShots;
    } cases[] = {{1, 3}, {5, 5}};
    for (const auto& c : cases) {
        mPlayer.Reset();
        mWeapons.ReleaseAll();
        Game()->SetPlayState(5);
        Step(2);
        Weapon* chameleon = PlaceWeapon(Weapon::KindChameleon, -300.0f, 0.0f);
        ASSERT_NE(chameleon, nullptr);
        chameleon->SetLevel(c.mLevel);
        Point(-300.0f, 0.0f, true);
        Step();
        EXPECT_EQ(mPlayer.GetSpecialShots(), c.mShots);
        EXPECT_EQ(mPlayer.GetLoadedWeapon(), nullptr);
        mDevices.mMouseDown = false;
        // After release the next load shows both slots turned into jokers.
        Step();
        ASSERT_NE(mPlayer.GetLoadedAnimal(), nullptr);
        EXPECT_EQ(mPlayer.GetLoadedAnimal()->GetKind(), Animal::KindJoker);
        ASSERT_NE(mPlayer.GetNextAnimal(), nullptr);
        EXPECT_EQ(mPlayer.GetNextAnimal()->GetKind(), Animal::KindJoker);
    }
}

TEST_F(PlayerProcessorTest, ASalvoFiresSixteenTintedRocketsAllAround)
{
    Step(2);
    // The angle is set again after StartAirstrike, so whatever the start set it to, the salvo
    // begins from 0.
    mPlayer.SetRocketAngle(0.0f);
    ASSERT_TRUE(mPlayer.StartAirstrike());
    mPlayer.SetRocketAngle(0.0f);
    Step(60);
    FlyingObjectHandler* flying = mField.GetFlyingObjectHandler();
    ASSERT_EQ(flying->GetWeaponCount(), 16u);
    // The first flying weapon has the direction of index 15 at speed 700.
    const Math::Vector<Float>& first = flying->GetWeapon(0)->mVelocity;
    const Float angle = PlayerProcessor::GetRocketAngle(15, 0.0f);
    EXPECT_NEAR(first.x, 700.0f * std::cos(angle), 0.5f);
    EXPECT_NEAR(first.y, 700.0f * std::sin(angle), 0.5f);
    EXPECT_EQ(flying->GetWeapon(15)->mWeapon->GetKind(), Weapon::KindAirstrike);
    // Rockets fly as airstrike weapons of radius 10; the game state's rocket counter reads 0
    // afterwards.
    EXPECT_EQ(flying->GetWeapon(15)->mWeapon->GetRadius(), 10.0f);
    EXPECT_EQ(Game()->GetRockets(), 0u);
}

TEST_F(PlayerProcessorTest, SlowMotionEasesBackToExactlyOne)
{
    const struct
    {
        Float mStrong;
        Float mMild;
        Float mStart;
        Float mEnd;
    } cases[] = {{0.0f, 0.0f, 0.5f, 1.0f}, {100.0f, 0.0f, 1.0f, 0.1f}, {0.0f, 100.0f, 1.0f, 0.3f}, {0.0f, 100.0f, 0.1f, 0.3f}};
    for (const auto& c : cases) {
        Game()->SetBigTranqTime(c.mStrong);
        Game()->SetTranqTime(c.mMild);
        Game()->SetTimeFactor(c.mStart);
        // Two hundred steps of 0.05 s are ten seconds; the check is exact equality, so the easing
        // must land on its target.
        for (int i = 0; i < 200; ++i)
            mPlayer.UpdateSlowMotion(0.05f);
        EXPECT_EQ(Game()->GetTimeFactor(), c.mEnd) << c.mStrong << " " << c.mMild << " " << c.mStart;
    }
}

TEST_F(PlayerProcessorTest, LaunchSpeedSetsTheLauncherTimeScaleUpToTwo)
{
    const struct
    {
        Float mSpeed;
        Float mScale;
    } cases[] = {{900.0f, 2.0f}, {150.0f, 0.5f}, {300.0f, 1.0f}};
    for (const auto& c : cases) {
        mPlayer.SetLaunchSpeed(c.mSpeed);
        EXPECT_FLOAT_EQ(mPlayer.GetKickAnimation().GetTimeline()->GetTimeScale(), c.mScale) << c.mSpeed;
        EXPECT_FLOAT_EQ(mPlayer.GetNextSizeAnimation().GetTimeline()->GetTimeScale(), c.mScale) << c.mSpeed;
        // The swap-in timeline keeps scale 1 whatever the launch speed.
        EXPECT_FLOAT_EQ(mPlayer.GetSwapInAnimation().GetTimeline()->GetTimeScale(), 1.0f);
    }
}

TEST_F(PlayerProcessorTest, SalvoAnglesAndColours)
{
    const Float turn = Float(Math::TwoPi);
    // Each angle is wrapped into one turn; index 8 needs no wrapping.
    EXPECT_NEAR(PlayerProcessor::GetRocketAngle(15, 0.0f), Math::WrapAngle(30.0f / 16.0f * turn - turn / 4.0f), 1e-4f);
    EXPECT_NEAR(PlayerProcessor::GetRocketAngle(0, 0.0f), Math::WrapAngle(1.0f / 16.0f * turn - turn / 4.0f), 1e-4f);
    EXPECT_NEAR(PlayerProcessor::GetRocketAngle(8, 0.0f), 16.0f / 16.0f * turn - turn / 4.0f, 1e-4f);
    // Hue 1.0 rad lies in the first sixth's second part: red fades, green rises.
    const Math::Vector<Float> colour = PlayerProcessor::GetRocketColour(0, 0.0f);
    // w = 2π / 6 ≈ 1.047, so red ≈ (2.094 − 1) / 1.047 ≈ 1.045 and green ≈ 1 / 1.047 ≈ 0.955.
    const Float w = turn / 6.0f;
    EXPECT_NEAR(colour.x, (2.0f * w - 1.0f) / w, 1e-4f);
    EXPECT_NEAR(colour.y, 1.0f / w, 1e-4f);
    EXPECT_EQ(colour.z, 0.0f);
}

TEST_F(PlayerProcessorTest, TutorialAcceptsOnlyClicksAtTheTarget)
{
    // Level 1, step 1: the hint's target is (260, 200).
    ASSERT_TRUE(mPlayer.ShowTutorialStep(1, 1, State()));
    const struct
    {
        Float mX;
        Float mY;
        Bool mAccepted;
    } levelOne[] = {{600.0f, 0.0f, false}, {600.0f, 300.0f, true}, {-600.0f, -300.0f, false},
                    {260.0f, 200.0f, true}, {0.0f, 0.0f, false}};
    for (const auto& c : levelOne)
        EXPECT_EQ(mPlayer.AcceptsTutorialClick(Math::Vector<Float>(c.mX, c.mY, 0.0f, 0.0f), nullptr), c.mAccepted)
            << c.mX << " " << c.mY;
    EXPECT_EQ(mPlayer.GetTutorialTarget().x, 260.0f);
    EXPECT_EQ(mPlayer.GetTutorialTarget().y, 200.0f);
    EXPECT_TRUE(mPlayer.GetConcealer().IsShowing());
    // The concealer shows around the hint with five corners.
    EXPECT_EQ(mPlayer.GetConcealer().GetNumberOfCorners(), 5u);

    ASSERT_TRUE(mPlayer.ShowTutorialStep(10, 2, State()));
    // Showing level 10's second hint sets play state 6.
    EXPECT_EQ(Game()->GetPlayState(), 6u);
    EXPECT_TRUE(mPlayer.AcceptsTutorialClick(Math::Vector<Float>(-95.0f, 40.0f + 1.0f, 0.0f, 0.0f), nullptr) == false);
    EXPECT_TRUE(mPlayer.AcceptsTutorialClick(Math::Vector<Float>(106.0f, -46.0f, 0.0f, 0.0f), nullptr));
    ASSERT_TRUE(mPlayer.ShowTutorialStep(10, 1, State()));
    EXPECT_FALSE(mPlayer.AcceptsTutorialClick(Math::Vector<Float>(-180.0f, 100.0f, 0.0f, 0.0f), nullptr));
    // Neither level 1 step 5 nor level 2 step 1 has a hint, so both requests fail.
    EXPECT_FALSE(mPlayer.ShowTutorialStep(1, 5, State()));
    EXPECT_FALSE(mPlayer.ShowTutorialStep(2, 1, State()));
}

// Level 10's second hint waits for the hambone to be shot to the right. A click on another
// weapon elsewhere is turned down and leaves that weapon standing on its place.
TEST_F(PlayerProcessorTest, AClickTheHintTurnsDownLeavesTheWeaponStanding)
{
    Game()->SetLevel(10, true);
    // The level passes through state 4 before play state 5, as a level start would.
    Game()->SetPlayState(4);
    Step();
    Game()->SetPlayState(5);
    Step(3);
    ASSERT_TRUE(mPlayer.IsTutorialShowing());
    // After three steps the first hint shows, and the play state is 7.
    ASSERT_EQ(Game()->GetPlayState(), 7u);
    Weapon* nuke = PlaceWeapon(Weapon::KindNuke, -300.0f, -100.0f);
    Weapon* hambone = PlaceWeapon(Weapon::KindHambone, -180.0f, 100.0f);
    ASSERT_NE(nuke, nullptr);
    ASSERT_NE(hambone, nullptr);
    Point(-180.0f, 100.0f, true);
    Step();
    ASSERT_EQ(mPlayer.GetLoadedWeapon(), hambone);
    Point(-180.0f, 100.0f, false);
    // Once the hambone is taken and released, the second hint comes up and the state becomes 6.
    Step(3);
    ASSERT_TRUE(mPlayer.IsTutorialShowing());
    ASSERT_EQ(Game()->GetPlayState(), 6u);

    Point(-300.0f, -100.0f, true);
    Step();
    // The press on the nuke is turned down: it stays untaken on place 0, and the hambone stays
    // loaded.
    EXPECT_FALSE(nuke->WasTaken());
    EXPECT_EQ(mWeapons.GetWeaponPlace(0)->mWeapon, nuke);
    EXPECT_EQ(mPlayer.GetLoadedWeapon(), hambone);
    EXPECT_TRUE(mPlayer.IsTutorialShowing());
}

TEST_F(PlayerProcessorTest, LevelOneShowsTheFirstHintAndZenShowsNone)
{
    Game()->SetLevel(1, true);
    Game()->SetPlayState(4);
    Step();
    Game()->SetPlayState(5);
    Step(3);
    EXPECT_TRUE(mPlayer.IsTutorialShowing());
    EXPECT_TRUE(mPlayer.IsTutorialDimmed());
    ASSERT_NE(mPlayer.GetLoadedAnimal(), nullptr);
    // The first hint loads kind 13 and halves the launcher's time scale.
    EXPECT_EQ(mPlayer.GetLoadedAnimal()->GetKind(), 13);
    EXPECT_FLOAT_EQ(mPlayer.GetKickAnimation().GetTimeline()->GetTimeScale(), 0.5f);
    // Slope 0 to the right is ignored; slope 0.5 is accepted and fires.
    Point(600.0f, 0.0f, true);
    Step();
    // The press at (600, 0) is turned down and launches nothing.
    EXPECT_EQ(mField.GetFlyingObjectHandler()->GetAnimalCount(), 0u);
    Point(600.0f, 300.0f, true);
    Step();
    EXPECT_EQ(mField.GetFlyingObjectHandler()->GetAnimalCount(), 1u);
    // The accepted press fires, moves the tutorial on to step 2 and hides the hint.
    EXPECT_EQ(mPlayer.GetTutorialStep(), 2u);
    EXPECT_FALSE(mPlayer.IsTutorialShowing());

    mPlayer.Reset();
    // Level 0 shows no hint, even after twenty steps of play.
    Game()->SetLevel(0, true);
    Game()->SetPlayState(4);
    Step();
    Game()->SetPlayState(5);
    mDevices.mMouseDown = false;
    Step(20);
    EXPECT_FALSE(mPlayer.IsTutorialShowing());
}

} // namespace
} // namespace App
} // namespace Vorn
