/*
 * Tests the weapon container against three weapon entries built from a template in a view scene.
 * The weapon's counter text is served by a registered test text node, and a recording explosion
 * handler keeps the number of each effect it is asked for. The Step helper advances the clock,
 * runs the graph's logic and then steps the container by kStep, so timelines and weapons stay in
 * step. Place adds a new place and puts a weapon on it. Tests then check each kind's values,
 * taking, releasing, expiry, timetable placement and the cycle that re-arms it.
 */
#include "game/play/weapon.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "foundation/attributes.h"
#include "game/game_state.h"
#include "game/play/play_seed.h"
#include "graph/parameters.h"
#include "graph/text.h"
#include "graph/transform/transform.h"
#include "tests/support/play_object_templates.h"
#include "tests/support/play_step_harness.h"
#include "tests/support/recording_explosion_handler.h"
#include "tests/support/text_node.h"
#include "tests/support/units_per_pixel.h"
#include "tests/support/view_scene_fixture.h"

namespace Vorn {
namespace App {
namespace {

// Each step is 0.25 s. The counter test counts in these steps against a hover time of 2 s.
constexpr Double kStep = 0.25;

class WeaponTest : public Testing::ViewSceneFixture
{
protected:
    WeaponTest()
        : mTextClass(mFactory, {{"TestText", &Testing::TextNode::Create}}),
          mWeapons((SetPlaySeed(7), &mGameState), &mEffects, nullptr)
    {
    }
    void SetUp() override
    {
        mCollection.AddGraph("p:weapon", Testing::WeaponTemplate().c_str());
        mScene = Scene("<View><Instance id='weapon_container' graphResourceId='p:weapon' replications='3'/></View>");
        ASSERT_NE(mScene, nullptr);
        ASSERT_TRUE(mWeapons.Init(mScene, ""));
        ASSERT_EQ(mWeapons.GetCount(), 3u);
        // The clock and the container advance by the same 0.25 s each step.
        mClock.mStepDuration = kStep;
        Testing::StartPlaying(mGameState);
    }
    void TearDown() override
    {
        ClearPlaySeed();
        EXPECT_TRUE(mWeapons.DeInit());
    }

    // One logic step: the graph's timelines, then the container.
    void Step(UInt32 count = 1)
    {
        for (UInt32 i = 0; i < count; ++i) {
            mClock.Update();
            mProcessLogicState.Begin();
            // A failed logic run returns from this helper and skips the rest of the steps.
            ASSERT_TRUE(RunLogic());
            mWeapons.Step(kStep);
        }
    }
    std::string Counter(UInt32 index)
    {
        return Find<Graph::IText>(mScene, ("weapon" + std::to_string(index) + "/counter_text").c_str())->GetText().GetText();
    }
    Color Highlighter(UInt32 index)
    {
        // Reads colour parameter 1 of the weapon's highlighter.
        return Find<Graph::IParameters>(mScene, ("weapon" + std::to_string(index) + "/highlighter_color").c_str())
            ->GetColor(1);
    }
    // A place at (x, 0) and a weapon of the kind on it.
    Weapon* Place(UInt32 kind, Float x = 0.0f, Float duration = 1.0f)
    {
        // Each call adds a new place, so the weapon returned is the one on the last place. Both
        // durations are set to the same value.
        mWeapons.AddWeaponPlace(1, Math::Vector<Float>(x, 0.0f, 0.0f, 1.0f));
        mWeapons.SetDurations(duration, duration);
        EXPECT_TRUE(mWeapons.PlaceWeapon(kind));
        return mWeapons.GetWeaponPlace(mWeapons.GetNumberOfWeaponPlaces() - 1)->mWeapon;
    }

    Testing::NodeClassRegistration mTextClass;
    Graph::INamespace* mScene = nullptr;
    GameState mGameState;
    Testing::RecordingExplosionHandler mEffects;
    WeaponContainer mWeapons;
};

TEST_F(WeaponTest, EachKindTakesItsValuesAndHighlighterColour)
{
    struct Case
    {
        UInt32 kind;
        SInt32 variant;
        SInt32 damage;
        Float radius;
        Color colour;
        SInt32 depth;
    };
    // Each row gives kind, variant, damage, radius, highlighter colour and the depth order of the
    // position transform. For kind 0, variants 0 and -1 give full red and variant 3 a darker red.
    const Case cases[] = {
        {0, 3, 15, 35.0f, {0.6f, 0.0f, 0.0f, 0.8f}, 602000},  {0, -1, 15, 35.0f, {1.0f, 0.0f, 0.0f, 0.8f}, 602000},
        {0, 0, 15, 35.0f, {1.0f, 0.0f, 0.0f, 0.8f}, 602000},  {1, 1, 30, 35.0f, {0.0f, 0.24f, 0.8f, 0.9f}, 602000},
        {2, 1, 15, 35.0f, {0.4f, 0.2f, 0.0f, 1.0f}, 602000},  {3, 3, 15, 35.0f, {0.6f, 0.6f, 0.6f, 1.0f}, 5100},
        {4, 0, 1, 35.0f, {1.0f, 0.0f, 0.0f, 0.8f}, 602000},   {5, 0, 1, 35.0f, {1.0f, 0.0f, 0.0f, 0.8f}, 602000},
        {6, 3, 1000, 20.0f, {0.2f, 0.2f, 0.2f, 0.6f}, 602000}, {7, 1, 1000, 20.0f, {0.2f, 0.2f, 0.2f, 0.8f}, 602000},
        // The rocket keeps the colour it had.
        {8, 0, 20, 15.0f, {0.2f, 0.2f, 0.2f, 0.8f}, 602000},
    };
    // Entry 0 is expected to be the one Obtain hands out. It is retyped in place for each row, so
    // Highlighter(0) reads its node.
    Weapon* weapon = mWeapons.GetEntry(0);
    mWeapons.Obtain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(weapon->SetType(c.kind, c.variant));
        EXPECT_EQ(weapon->GetDamage(), c.damage);
        EXPECT_EQ(weapon->GetRadius(), c.radius);
        const Color colour = Highlighter(0);
        EXPECT_FLOAT_EQ(colour.red, c.colour.red);
        EXPECT_FLOAT_EQ(colour.green, c.colour.green);
        EXPECT_FLOAT_EQ(colour.blue, c.colour.blue);
        EXPECT_FLOAT_EQ(colour.alpha, c.colour.alpha);
        EXPECT_EQ(Find<Graph::ITransform>(mScene, "weapon0/position")->GetDepthOrder(), c.depth);
    }
    // No kind: the default damage, and no picture.
    EXPECT_FALSE(weapon->SetType(9, 0));
    EXPECT_EQ(weapon->GetDamage(), 15);
    EXPECT_FALSE(mWeapons.PlaceWeapon(9));
}

// A carrot snaps to the display's grid as an element one pixel wide; the other kinds stand where
// they are put.
TEST_F(WeaponTest, ACarrotSnapsToTheDisplaysPixelGrid)
{
    // At 1.25 units per pixel, kind 3 snaps while kind 0 keeps the exact position it was given.
    Testing::ScopedUnitsPerPixel display(1.25f);
    Weapon* weapon = mWeapons.Obtain();
    ASSERT_NE(weapon, nullptr);
    const Math::Matrix<float>& matrix = Find<Graph::ITransform>(mScene, "weapon0/position")->GetTransform();
    weapon->SetPosition(11.0f, -11.0f);
    ASSERT_TRUE(weapon->SetType(3, 3));
    weapon->UpdateTransform();
    EXPECT_EQ(matrix[12], 11.75f); // 1.25 x 9 + half of a 1-unit element's 0.8 pixel
    EXPECT_EQ(matrix[13], -10.75f);
    ASSERT_TRUE(weapon->SetType(0, 0));
    weapon->UpdateTransform();
    EXPECT_EQ(matrix[12], 11.0f);
    EXPECT_EQ(matrix[13], -11.0f);
}

TEST_F(WeaponTest, APointNearerThanNinetyTakesTheWeaponOnce)
{
    // The weapon stands at x = 100, and a take needs a distance under 90. Once taken, its place is
    // empty, so a click on the spot finds nothing.
    Weapon* weapon = Place(Weapon::KindNuke, 100.0f);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(mWeapons.TakeWeaponAt(Math::Vector<Float>(10.0f, 0.0f, 0.0f, 1.0f)), nullptr); // 90 away
    EXPECT_EQ(mWeapons.TakeWeaponAt(Math::Vector<Float>(10.1f, 0.0f, 0.0f, 1.0f)), weapon); // 89.9
    EXPECT_TRUE(weapon->WasTaken());
    EXPECT_EQ(mWeapons.GetWeaponPlace(0)->mWeapon, nullptr);
    EXPECT_EQ(mWeapons.TakeWeaponAt(Math::Vector<Float>(100.0f, 0.0f, 0.0f, 1.0f)), nullptr);

    // A fired weapon goes back with its end effect; a stranger is refused.
    EXPECT_TRUE(mWeapons.ReleaseWeapon(weapon));
    // Releasing a taken weapon asks for effect 2. A weapon that is not from this container is
    // refused and the used count stays at 0.
    EXPECT_EQ(mEffects.Numbers(), std::vector<UInt32>{2});
    Weapon stranger;
    EXPECT_FALSE(mWeapons.ReleaseWeapon(&stranger));
    EXPECT_EQ(mWeapons.GetNumUsed(), 0u);
}

TEST_F(WeaponTest, ARhinoKeepsItsCounterLessTwoAsBounces)
{
    struct Case
    {
        UInt32 counter;
        UInt32 bounces;
    };
    // The level after Take is the counter less two, but never under 1: 5 gives 3, 4 gives 2, and
    // 3, 2 and 0 all give 1.
    for (const Case& c : {Case{5, 3}, Case{4, 2}, Case{3, 1}, Case{2, 1}, Case{0, 1}}) {
        Weapon* weapon = mWeapons.Obtain();
        weapon->SetType(Weapon::KindRhino, 0);
        weapon->SetLevel(c.counter);
        weapon->Take();
        EXPECT_EQ(weapon->GetLevel(), c.bounces) << c.counter;
        mWeapons.ReleaseAll();
    }
}

TEST_F(WeaponTest, TheCounterRunsDownThenTheWeaponExpiresAndFreesItsPlace)
{
    // A hover time of 2 s; the counter starts at 5.
    Place(Weapon::KindTranq, 0.0f, 2.0f);
    EXPECT_EQ(Counter(0), "5");
    Step(2); // 0.25 of the hover time: 5 - 1
    EXPECT_EQ(Counter(0), "4");
    // Outside play the counter stands.
    mGameState.SetPlayState(8);
    Step(4);
    EXPECT_EQ(Counter(0), "4");
    mGameState.SetPlayState(5);
    Step(5); // one step to start again, four to 0.875
    EXPECT_EQ(Counter(0), "1");
    EXPECT_EQ(mWeapons.GetNumUsed(), 1u);
    Step(2);
    EXPECT_EQ(mWeapons.GetNumUsed(), 0u);
    // On expiry the weapon goes back to the pool and its place is freed.
    EXPECT_EQ(mWeapons.GetWeaponPlace(0)->mWeapon, nullptr);
    // The idle effect every 0.32 s while the hover time is at most 0.9.
    for (UInt32 number : mEffects.Numbers())
        EXPECT_EQ(number, 18u);
    EXPECT_GE(mEffects.mEffects.size(), 4u);
}

TEST_F(WeaponTest, AWeaponWithoutTimeExpiresAtItsFirstUpdate)
{
    // Zero, negative and NaN durations all expire at the first step.
    for (Float duration : {0.0f, -1.0f, std::numeric_limits<Float>::quiet_NaN()}) {
        Place(Weapon::KindNuke, 0.0f, duration);
        Step();
        EXPECT_EQ(mWeapons.GetNumUsed(), 0u) << duration;
        mWeapons.ReleaseAll();
    }
}

TEST_F(WeaponTest, TheTimetablePlacesWhenTheCountdownRunsOut)
{
    mWeapons.AddWeaponPlace(1, Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f));
    mWeapons.SetDurations(100.0f, 100.0f);
    // One entry for a hambone, with a period and countdown of 1 s.
    mWeapons.AddTimetableEntry(Weapon::KindHambone, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(mWeapons.GetTimetableEntry(0)->mPeriod, 1.0f);
    mWeapons.SetCycle(10.0f, 0xFFFFFFFFu);
    // Play state 4 arms the timetable; state 5 then runs it.
    mGameState.SetPlayState(4); // arms the entry
    Step();
    mGameState.SetPlayState(5);
    Step(2);
    EXPECT_EQ(mWeapons.GetNumUsed(), 0u);
    Step(); // the countdown reaches 0
    EXPECT_EQ(mWeapons.GetNumUsed(), 1u);
    EXPECT_TRUE(mWeapons.GetTimetableEntry(0)->mIsDone);

    // Every place taken: tried again one second later.
    mWeapons.SetCycle(10.0f, 2);
    mGameState.SetPlayState(4);
    Step();
    mGameState.SetPlayState(5);
    Step(3);
    EXPECT_FLOAT_EQ(mWeapons.GetTimetableEntry(0)->mCountdown, 1.0f);
    EXPECT_FALSE(mWeapons.GetTimetableEntry(0)->mIsDone);
}

TEST_F(WeaponTest, TheCycleRearmsOnlyWithADurationAndInPlay)
{
    struct Case
    {
        Float cycle;
        UInt32 state;
        UInt32 placed;
    };
    // Play state 4 re-arms every step: nothing is placed before play goes on.
    const Case cases[] = {{10.0f, 4, 0}, {0.0f, 5, 0}, {10.0f, 8, 0}, {10.0f, 5, 1}};
    for (const Case& c : cases) {
        mWeapons.AddWeaponPlace(1, Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f));
        mWeapons.SetDurations(100.0f, 100.0f);
        mWeapons.AddTimetableEntry(Weapon::KindNuke, 0.5f, 0.5f);
        mWeapons.SetCycle(c.cycle, 3);
        mGameState.SetPlayState(4);
        Step();
        mGameState.SetPlayState(c.state);
        Step(8);
        EXPECT_EQ(mWeapons.GetNumUsed(), c.placed) << c.cycle << " " << c.state;
        mWeapons.ReleaseAll();
    }

    // A short cycle ends, counts down and re-arms; a time factor of 0 still moves time on a little.
    mWeapons.AddWeaponPlace(1, Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f));
    mWeapons.AddTimetableEntry(Weapon::KindNuke, 5.0f, 5.0f);
    mWeapons.SetCycle(0.5f, 3);
    mGameState.SetPlayState(4);
    Step();
    mGameState.SetPlayState(5);
    Step();
    EXPECT_EQ(mWeapons.GetCycleCount(), 2u);
    // A half-second cycle ends within one step: the count becomes 2 and the countdown drops from 5
    // by one step of 0.25.
    EXPECT_FLOAT_EQ(mWeapons.GetTimetableEntry(0)->mCountdown, 4.75f);
    mGameState.SetTimeFactor(0.0f);
    Step();
    // With a time factor of 0, the countdown still moves by 0.001 of a step.
    EXPECT_FLOAT_EQ(mWeapons.GetTimetableEntry(0)->mCountdown, 4.75f - 0.001f * Float(kStep));
}

} // namespace
} // namespace App
} // namespace Vorn
