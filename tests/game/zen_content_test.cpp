// Zen on the game's own data: the shipped zen level, started from the menu, played ring after
// ring. Each ring the player clears comes back filled while the game goes on, and the count
// and the ring's pop-up show it.
#include <gtest/gtest.h>

#include <string>

#include "game/app_context.h"
#include "game/drel_logic.h"
#include "game/game_state.h"
#include "game/menu_processor.h"
#include "game/play/animal.h"
#include "game/play/animals_processor.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/play_field.h"
#include "game/stage_game.h"
#include "game/stage_menu.h"
#include "graph/switch.h"
#include "graph/text.h"
#include "tests/game/autoplay/autoplay_fixture.h"
#include "tests/support/auto_player.h"
#include "tests/support/content_fixture.h"

namespace Vorn {
namespace App {
namespace {

class ZenContentTest : public Testing::ContentFixture
{
protected:
    GameState* Game() const { return Logic()->GetContext()->GetGameState(); }
    CourseHandler* Courses() const { return Logic()->GetStageGame()->GetPlayfield()->GetCourseHandler(); }

    CourseAnimator* RunningCourseWithColours() const
    {
        for (UInt32 i = 0; i < Courses()->GetCourseCount(); ++i) {
            CourseAnimator* course = Courses()->GetCourse(i);
            if (course->IsRunning() && !course->IsCleared())
                return course;
        }
        return nullptr;
    }

public:
    // What the player's shots do to a ring in the end: every animal but the key and the lock gone.
    static void ClearColours(CourseAnimator& course)
    {
        for (UInt32 i = course.CountAnimals(); i-- > 0;) {
            if (!course.GetAnimalAt(i)->IsEndPiece())
                course.RemoveAnimalAt(i, 1);
        }
    }
};

TEST_F(ZenContentTest, EveryClearedRingComesBackAndIsCountedAndShown)
{
    ASSERT_TRUE(Start() && RunUntil(Logic()->GetStageMenu()) && RunUntilAllGroupsLoaded());
    Game()->StartLevel(0);
    Logic()->GetStageMenu()->GetMenuProcessor()->mMenuState = MenuProcessor::kStartGame;
    ASSERT_TRUE(RunUntil(Logic()->GetStageGame()));
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == 2; }, 500));
    ASSERT_TRUE(mHarness.Click(0.3f, -0.2f));
    ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetPlayState() == 5; }, 200));
    // The score bar's face in use shows the count.
    auto* faces = mHarness.Find<Graph::ISwitch>("/stage_game/scorebar/select");
    ASSERT_NE(faces, nullptr);
    auto* rings = mHarness.Find<Graph::IText>(faces->GetIndex() == 0 ? "/stage_game/scorebar/normal/value_rings"
                                                                     : "/stage_game/scorebar/bar/value_rings");
    ASSERT_NE(rings, nullptr);
    // The zen stage counts from 1 with no ring cleared, and one a ring in the menu's own run too.
    ASSERT_TRUE(Game()->IsLevelChosen());
    const UInt32 first = Game()->GetRunStars();
    const UInt32 step = 1;

    for (UInt32 ring = 1; ring <= 3; ++ring) {
        CourseAnimator* course = nullptr;
        ASSERT_TRUE(mHarness.FramesUntil([&] { return (course = RunningCourseWithColours()) != nullptr; }, 300))
            << "no filled ring runs after " << ring - 1 << " cleared";
        ClearColours(*course);
        ASSERT_TRUE(mHarness.FramesUntil([&] { return Game()->GetRunStars() == first + ring * step; }, 100)) << ring;
        ASSERT_TRUE(mHarness.Frames(2));
        EXPECT_EQ(std::string(rings->GetText().GetText()), std::to_string(first + ring * step - 1));
        EXPECT_EQ(Game()->GetPlayState(), 5u) << ring;
    }
    ASSERT_TRUE(mHarness.FramesUntil([&] { return RunningCourseWithColours() != nullptr; }, 300));
    ASSERT_TRUE(mHarness.Frames(60));
    EXPECT_EQ(Game()->GetPlayState(), 5u);
}

// A run left from the pause sign is kept and continued later with its rings, while the level's
// clock starts again with every start and resumption of play. What the run meets must follow the
// rings it keeps, not the clock: after five minutes of play, left and continued, the fly-ins come
// as often as before and the ring is as hard as the one left.
class ZenContinuedTest : public Testing::AutoplayFixture
{
protected:
    CourseHandler* Courses() { return Logic()->GetStageGame()->GetPlayfield()->GetCourseHandler(); }
    CourseAnimator* RunningCourseWithColours()
    {
        for (UInt32 i = 0; i < Courses()->GetCourseCount(); ++i) {
            CourseAnimator* course = Courses()->GetCourse(i);
            if (course->IsRunning() && !course->IsCleared())
                return course;
        }
        return nullptr;
    }
};

TEST_F(ZenContinuedTest, AContinuedRunGoesOnAtTheDifficultyItLeft)
{
    ASSERT_TRUE(StartBefore(1, 5400));
    Testing::AutoPlayer player(mHarness, [this] { return Logic(); });
    ASSERT_TRUE(player.EnterZenFromMenu());
    ASSERT_TRUE(player.StartFromSign());
    AnimalsProcessor* flyins = Logic()->GetStageGame()->GetAnimalsProcessor();
    // The chain speeds up over the ring's path; the path's end is the ring's pace.
    auto pace = [](const CourseAnimator& course) {
        const UInt32 keys = course.mBaseSpeedTimeline.GetNumberOfKeys();
        return keys > 0 ? course.mBaseSpeedTimeline.GetKey(keys - 1).mTime : 0.0f;
    };
    CourseAnimator* course = nullptr;
    ASSERT_TRUE(mHarness.FramesUntil([&] { return (course = RunningCourseWithColours()) != nullptr; }, 300));
    const Float freshPace = pace(*course);
    // Over five minutes of play, a ring cleared every 20 s.
    while (Game()->GetRunTime() < 320.0f) {
        ASSERT_TRUE(mHarness.Frames(400));
        ASSERT_EQ(Game()->GetPlayState(), 5u) << "the run ended after " << Game()->GetRunTime() << " s";
        ASSERT_TRUE(mHarness.FramesUntil([&] { return (course = RunningCourseWithColours()) != nullptr; }, 300));
        ZenContentTest::ClearColours(*course);
    }
    ASSERT_TRUE(mHarness.FramesUntil([&] { return (course = RunningCourseWithColours()) != nullptr; }, 300));
    const UInt32 stage = Game()->GetRunStars();
    const Float interval = flyins->GetInterval();
    const Float leftPace = pace(*course);
    EXPECT_LT(leftPace, freshPace);

    ASSERT_TRUE(player.Pause());
    ASSERT_TRUE(player.ClickSign("mm_sign_pause/button_back", [&] { return player.IsRunning(Logic()->GetStageMenu()); }));
    ASSERT_TRUE(player.EnterZenFromMenu());
    ASSERT_TRUE(player.StartFromSign());
    ASSERT_TRUE(mHarness.FramesUntil([&] { return (course = RunningCourseWithColours()) != nullptr; }, 300));
    ASSERT_TRUE(mHarness.Frames(20));
    EXPECT_EQ(Game()->GetRunStars(), stage);
    EXPECT_EQ(flyins->GetInterval(), interval);
    EXPECT_EQ(pace(*course), leftPace);
}

} // namespace
} // namespace App
} // namespace Vorn
