/*
 * Tests the obstacle container's bees and rocks. The fixture builds a scene with three bee
 * instances at the top level, two rock instances under "framebuffer" and one timeline per sound,
 * then binds the sounds and the container to it. Each test adds bees or rocks and drives them
 * through HitAt, Step, Reset or DestroyAll. It then reads back positions, timers, running sounds,
 * the effects the recording handler saw and the game state's score events. The play seed is set
 * before the container is built and cleared again in TearDown.
 */
#include "game/play/obstacle.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/play/play_seed.h"
#include "game/sound_container.h"
#include "graph/time/timeline.h"
#include "graph/transform/transform.h"
#include "tests/support/play_object_templates.h"
#include "tests/support/play_step_harness.h"
#include "tests/support/recording_explosion_handler.h"
#include "tests/support/units_per_pixel.h"
#include "tests/support/view_scene_fixture.h"

namespace Vorn {
namespace App {
namespace {

// Each name becomes "sounds/<name>/timeline" in SetUp, where Sound() finds it again.
const char* const kSounds[] = {"bee", "beehit", "rockhit", "expl_blue", "pop", "watchout"};

class ObstacleTest : public Testing::ViewSceneFixture
{
protected:
    // The comma expression runs SetPlaySeed(3) before the container is constructed and still hands
    // over &mGameState; members are built in declaration order, so the game state, effects and
    // sounds already exist here.
    ObstacleTest() : mObstacles((SetPlaySeed(3), &mGameState), &mEffects, &mSounds) {}
    void SetUp() override
    {
        mCollection.AddGraph("p:obstacle", Testing::ObstacleTemplate().c_str());
        mCollection.AddGraph("p:rock", Testing::RockTemplate().c_str());
        // Every sound gets a ten-second timeline with an empty audio sequence, so a test can ask
        // IsRunning without any audio behind it.
        std::string sounds = "<Namespace id='sounds'>";
        for (const char* name : kSounds)
            sounds += std::string("<Namespace id='") + name +
                      "'><Timeline id='timeline' endTime='10'><AudioSequence id='sequence'/></Timeline></Namespace>";
        sounds += "</Namespace>";
        // Three bee replications and two rock replications; the count assertions after Init check
        // that both pools bound to them.
        mScene = Scene("<View>" + sounds +
                       "<Instance id='obstacle_container' graphResourceId='p:obstacle' replications='3'/>"
                       "<Namespace id='framebuffer'><Instance id='obstacle_container' graphResourceId='p:rock' "
                       "replications='2'/></Namespace></View>");
        ASSERT_NE(mScene, nullptr);
        ::testing::internal::CaptureStderr(); // the sounds the table misses
        mSounds.BuildTable(mScene);
        ::testing::internal::GetCapturedStderr();
        // An empty prefix binds the container's pools relative to the scene's own root.
        ASSERT_TRUE(mObstacles.Init(mScene, ""));
        ASSERT_EQ(mObstacles.GetObstacles().GetCount(), 3u);
        ASSERT_EQ(mObstacles.GetRocks().GetCount(), 2u);
        // Moves the game state into play; the waiting-bee test shows that nothing moves outside
        // play.
        Testing::StartPlaying(mGameState);
    }
    void TearDown() override
    {
        // The seed is cleared before the container is taken down.
        ClearPlaySeed();
        EXPECT_TRUE(mObstacles.DeInit());
        EXPECT_TRUE(mSounds.DeInit());
    }

    Graph::ITimeline* Sound(const char* name)
    {
        return Find<Graph::ITimeline>(mScene, (std::string("sounds/") + name + "/timeline").c_str());
    }
    // A point with w = 1, a shot radius of 35, damage 1 unless given, and the last flag off.
    Bool HitAt(Float x, Float y, SInt32 damage = 1)
    {
        return mObstacles.HitTest(Math::Vector<Float>(x, y, 0.0f, 1.0f), 35.0f, damage, false);
    }

    Graph::INamespace* mScene = nullptr;
    GameState mGameState;
    Testing::RecordingExplosionHandler mEffects;
    SoundContainer mSounds{&mGameState};
    ObstacleContainer mObstacles;
};

TEST_F(ObstacleTest, AShotHitsWithinReachOfABeeOrARock)
{
    // Life 0: the damage test shows that such a bee is never destroyed and never pushed.
    Obstacle* bee = mObstacles.AddObstacle(1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    ASSERT_NE(bee, nullptr);
    ASSERT_NE(mObstacles.AddRock(500.0f, 0.0f), nullptr);
    // The bee's reach, with this shot radius, ends between 100.9 and 101; the edge itself misses.
    EXPECT_TRUE(HitAt(100.9f, 0.0f));
    EXPECT_TRUE(Sound("beehit")->IsRunning());
    EXPECT_FALSE(HitAt(101.0f, 0.0f));
    // The rock at 500 is hit up to 94.9 away and missed at 95.
    EXPECT_TRUE(HitAt(594.9f, 0.0f));
    EXPECT_TRUE(Sound("rockhit")->IsRunning());
    EXPECT_FALSE(HitAt(595.0f, 0.0f));
    // A bee that cannot die is neither pushed nor stunned; each hit shows its effect.
    EXPECT_EQ(bee->GetPosition().x, 0.0f);
    EXPECT_EQ(bee->GetHitTimer(), 0.0f);
    // Over both hits exactly one effect is recorded, number 35.
    EXPECT_EQ(mEffects.Numbers(), std::vector<UInt32>{35});
    EXPECT_TRUE(mGameState.GetScoreEvents().IsEmpty());
    // The rock's place is on the pixel grid of its 33 × 20 plane.
    const Math::Matrix<float>& matrix =
        static_cast<const Graph::ITransform*>(Find<Graph::ITransform>(mScene, "framebuffer/obstacle0/position"))
            ->GetTransform();
    // 500.5 − 16.5 = 484 and 0 − 10 = −10, so at one unit per pixel the plane's lower left corner
    // lies on whole units.
    EXPECT_EQ(matrix[12], 500.5f);
    EXPECT_EQ(matrix[13], 0.0f);
}

// On a display of 1.25 units per pixel a rock's 33 x 20 plane lands on that grid: 26.4 pixels
// wide, a fraction off the whole pixel; 16 high, on it.
TEST_F(ObstacleTest, ARockSnapsToTheDisplaysPixelGrid)
{
    Testing::ScopedUnitsPerPixel display(1.25f);
    ASSERT_NE(mObstacles.AddRock(500.0f, 11.0f), nullptr);
    const Math::Matrix<float>& matrix =
        static_cast<const Graph::ITransform*>(Find<Graph::ITransform>(mScene, "framebuffer/obstacle0/position"))
            ->GetTransform();
    // 500.25 − 16.5 = 483.75, which is 387 pixels of 1.25, and 11.25 − 10 = 1.25, one pixel, so
    // the lower left corner is on this grid.
    EXPECT_FLOAT_EQ(matrix[12], 500.25f);
    EXPECT_FLOAT_EQ(matrix[13], 11.25f);
}

TEST_F(ObstacleTest, DamageTakesLifeStunsAndDestroys)
{
    // The bee's starting life, the shot's damage, whether the bee stays in the pool, the life it
    // keeps, and the stun it gets.
    struct Case
    {
        SInt32 life;
        SInt32 damage;
        Bool survives;
        SInt32 left;
        Float stun;
    };
    // Stun grows by 0.05 s per point of damage (15 gives 0.75, 30 gives 1.5). Damage equal to life
    // destroys. Life 0 and −1 survive 1000 damage with their life unchanged.
    const Case cases[] = {
        {16, 15, true, 1, 0.75f},       {15, 15, false, 0, 0.0f}, {31, 30, true, 1, 1.5f},
        {1000, 1000, false, 0, 0.0f},   {0, 1000, true, 0, 0.0f}, {-1, 1000, true, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        // Clears what the previous case left, so each case checks only its own effects and points.
        mEffects.mEffects.clear();
        mGameState.GetScoreEvents().Clear();
        // The bee stands at x = 10 and the hit lands at 0, so a push points along +x; 10 to 15 is
        // a push of 5.
        Obstacle* bee = mObstacles.AddObstacle(0, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f, c.life);
        EXPECT_TRUE(HitAt(0.0f, 0.0f, c.damage));
        EXPECT_EQ(mObstacles.GetObstacles().GetNumUsed(), c.survives ? 1u : 0u);
        if (c.survives) {
            EXPECT_EQ(bee->GetLife(), c.left);
            EXPECT_FLOAT_EQ(bee->GetHitTimer(), c.stun);
            // Pushed away from the hit point when it could be hurt.
            EXPECT_EQ(bee->GetPosition().x, c.life > 0 ? 15.0f : 10.0f);
            EXPECT_TRUE(mGameState.GetScoreEvents().IsEmpty());
        } else {
            // The hit, five bursts, three sparkles, and the points.
            EXPECT_EQ(mEffects.Numbers(), (std::vector<UInt32>{35, 35, 35, 35, 35, 35, 1, 1, 1}));
            ASSERT_EQ(mGameState.GetScoreEvents().GetCount(), 1);
            // A destroyed bee scores one event of type 10 worth 5000, placed at the bee's x.
            EXPECT_EQ(mGameState.GetScoreEvents()[0].mType, 10u);
            EXPECT_EQ(mGameState.GetScoreEvents()[0].mValue, 5000u);
            EXPECT_EQ(mGameState.GetScoreEvents()[0].mPosition.x, 10.0f);
            EXPECT_TRUE(Sound("pop")->IsRunning());
        }
        // Empties the pool, so the next case gets a slot and the used count starts at zero.
        mObstacles.Reset();
    }

    // A hit right at the centre has no direction: the bee stays where it is.
    Obstacle* bee = mObstacles.AddObstacle(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 20);
    EXPECT_TRUE(HitAt(0.0f, 0.0f));
    EXPECT_EQ(bee->GetPosition().x, 0.0f);
    EXPECT_EQ(bee->GetPosition().y, 0.0f);
}

TEST_F(ObstacleTest, AWaitingBeeIsNotMovedHitOrCountedAndAStunnedOneStands)
{
    // The bee waits one second before it comes alive; once alive its speed is −100 per second (0.5
    // s then moves it to −50).
    Obstacle* bee = mObstacles.AddObstacle(2, 0.0f, 0.0f, -100.0f, 0.0f, 1.0f, 40);
    EXPECT_FALSE(mObstacles.HasLivingObstacle());
    // While waiting it is not counted as living, cannot be hit and is near nothing.
    EXPECT_FALSE(HitAt(0.0f, 0.0f));
    EXPECT_FALSE(bee->IsNearTyped(Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f), 60.0f));
    mObstacles.Step(0.5);
    EXPECT_EQ(bee->GetPosition().x, 0.0f);
    mObstacles.Step(0.5);
    EXPECT_TRUE(mObstacles.HasLivingObstacle());
    // Once alive its nearness with reach 60 ends between 125.9 and 126 units.
    EXPECT_TRUE(bee->IsNearTyped(Math::Vector<Float>(125.9f, 0.0f, 0.0f, 1.0f), 60.0f));
    EXPECT_FALSE(bee->IsNearTyped(Math::Vector<Float>(126.0f, 0.0f, 0.0f, 1.0f), 60.0f));
    mObstacles.Step(0.5);
    EXPECT_FLOAT_EQ(bee->GetPosition().x, -50.0f);

    // A blue nuke stuns it for 1.5 s; the flight time factor scales its pace.
    EXPECT_TRUE(mObstacles.HitTest(Math::Vector<Float>(-50.0f, 10.0f, 0.0f, 1.0f), 35.0f, 30, false));
    const Float y = bee->GetPosition().y;
    mObstacles.Step(1.4);
    EXPECT_FLOAT_EQ(bee->GetPosition().x, -50.0f);
    mObstacles.Step(0.2);
    mGameState.SetTimeFactor(0.5f);
    mObstacles.Step(1.0);
    // At time factor 0.5 one second moves it only 50 at its −100 per second, from −50 to −100.
    EXPECT_FLOAT_EQ(bee->GetPosition().x, -100.0f);
    // The push happens only at the hit; flying afterwards never changes y.
    EXPECT_EQ(bee->GetPosition().y, y);

    // Outside play nothing moves; once 160 beyond the edge it is gone without a trace.
    mGameState.SetPlayState(8);
    mObstacles.Step(100.0);
    EXPECT_FLOAT_EQ(bee->GetPosition().x, -100.0f);
    mGameState.SetPlayState(10);
    mGameState.SetTimeFactor(1.0f);
    mObstacles.Step(5.61); // to -661
    mObstacles.Step(0.0);
    EXPECT_EQ(mObstacles.GetObstacles().GetNumUsed(), 0u);
}

TEST_F(ObstacleTest, WatchoutPlaysOncePerLevel)
{
    // Two living bees; the second waits for nothing and starts 100 above the first.
    mObstacles.AddObstacle(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10);
    mObstacles.AddObstacle(1, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 10);
    mObstacles.Step(1.0);
    EXPECT_TRUE(Sound("bee")->IsRunning());
    EXPECT_FALSE(Sound("watchout")->IsRunning());
    mObstacles.Step(9.5); // both buzz timers run out: the first warns
    EXPECT_TRUE(Sound("watchout")->IsRunning());
    Sound("watchout")->Stop();
    // The warning already sounded this level, so further expiring buzz timers stay silent.
    mObstacles.Step(16.0);
    EXPECT_FALSE(Sound("watchout")->IsRunning());

    // A Reset starts the count anew: a single bee warns again after 10.5 s.
    mObstacles.Reset();
    mObstacles.AddObstacle(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10);
    mObstacles.Step(10.5);
    EXPECT_TRUE(Sound("watchout")->IsRunning());

    // Every active obstacle goes without points.
    mObstacles.DestroyAll();
    EXPECT_EQ(mObstacles.GetObstacles().GetNumUsed(), 0u);
    EXPECT_TRUE(mGameState.GetScoreEvents().IsEmpty());
}

TEST_F(ObstacleTest, BadLevelValuesAddNothingHarmful)
{
    // A type beyond the pictures adds nothing; NaN plays on untouchable; exhausted pools give null.
    EXPECT_EQ(mObstacles.AddObstacle(7, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 10), nullptr);
    EXPECT_EQ(mObstacles.AddObstacle(-1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10), nullptr);
    const Float nan = std::numeric_limits<Float>::quiet_NaN();
    // SInt32(0xFFFFFFFF) is −1, a life the damage table shows can never be taken.
    EXPECT_NE(mObstacles.AddObstacle(0, nan, nan, nan, nan, nan, SInt32(0xFFFFFFFF)), nullptr);
    EXPECT_NE(mObstacles.AddObstacle(1, 900.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10), nullptr);
    EXPECT_NE(mObstacles.AddObstacle(2, 900.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10), nullptr);
    // Types 7 and −1 took no slot; the NaN bee and types 1 and 2 fill all three, so a fourth gets
    // null.
    EXPECT_EQ(mObstacles.AddObstacle(0, 900.0f, 0.0f, 0.0f, 0.0f, 0.0f, 10), nullptr);
    EXPECT_NE(mObstacles.AddRock(0.0f, 0.0f), nullptr);
    EXPECT_NE(mObstacles.AddRock(0.0f, 0.0f), nullptr);
    // Both rock slots are taken.
    EXPECT_EQ(mObstacles.AddRock(0.0f, 0.0f), nullptr);
    mObstacles.Step(1.0);
    // The rocks at the origin take the hit; neither the rock hits nor the NaN bee add any effect.
    EXPECT_TRUE(HitAt(0.0f, 0.0f)); // the rocks
    EXPECT_TRUE(mEffects.mEffects.empty());
}

} // namespace
} // namespace App
} // namespace Vorn
