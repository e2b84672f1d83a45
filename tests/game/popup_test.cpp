/*
 * Tests the pop-up controller on a scene built from a pop-up graph whose text uses a test font,
 * with clicks fed through a mouse device and a touchable handler. Each fixture tick runs as the
 * engine runs it: the touch reports are reset before the graph's logic and rebuilt after it, then
 * the pop-up processes and its result is read. A click is aimed by taking a button's translation
 * from the graph and scaling it to pointer coordinates. The tests cover layout, the result a click
 * or back gives, clicks lost during animations, one question replacing another and failing
 * initialisation.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/popup.h"
#include "graph/input/button.h"
#include "graph/text.h"
#include "graph/time/timeline.h"
#include "graph/transform/transform.h"
#include "input/input_device_handler.h"
#include "input/input_touchable_handler.h"
#include "resource/native_font.h"
#include "tests/support/font_fixture.h"
#include "tests/support/popup_graph.h"
#include "tests/support/units_per_pixel.h"
#include "tests/support/view_scene_fixture.h"

namespace Vorn {
namespace App {
namespace {

// Passing an empty cancel markup builds the graph without the cancel button, which the
// missing-node test needs.
std::string PopupGraph(const std::string& cancel = Testing::PopupCancelButton())
{
    // The graph's text asks for the "p:font" resource that the fixture's constructor registers.
    return Testing::PopupGraph("p:font", cancel);
}

class PopupTest : public Testing::ViewSceneFixture
{
protected:
    PopupTest() : ViewSceneFixture(&mTouchables)
    {
        mDevices.Init(&mConfiguration);
        mMouse = mDevices.CreateMouseDevice();
        mCollection.AddObject("p:font", &Resource::NativeFont::Create, Testing::MakeTestFontFile());
        // With 0.1 per step, the ten ticks that PlayAnimation allows span a clock time of 1.0.
        mClock.mStepDuration = 0.1;
        mProcessLogicState.Begin();
    }
    void SetUp() override
    {
        mScene = Scene(PopupGraph());
        ASSERT_NE(mScene, nullptr);
        ASSERT_TRUE(mPopup.Init(mScene, Enums::Language::ENGLISH));
        Step(); // sets the camera's projection up
    }
    void TearDown() override
    {
        EXPECT_TRUE(mPopup.DeInit());
        EXPECT_TRUE(DestroyScene()); // the areas go back while the handler lives
    }

    // One logic tick as the engine runs it: input, the graph's step, the touch reports, then the
    // pop-up's processing; its result.
    UInt32 Step(Bool back = false)
    {
        mDevices.Update();
        // Resetting the touchables before the logic and updating them after it lets the touch
        // reports see this tick's transforms; the pop-up only processes once they are in.
        EXPECT_TRUE(mDevices.ResetTouchables(&mTouchables));
        EXPECT_TRUE(RunLogic());
        EXPECT_TRUE(mDevices.UpdateTouchables(&mTouchables));
        EXPECT_TRUE(RunOutput());
        mPopup.Process(back);
        return mPopup.GetResult();
    }
    // A left click on the named button where the graph puts it, pressed in one tick and released
    // in the next (or back pressed, for no name); the result of the release tick. The press tick
    // never has a result.
    UInt32 Tick(const char* clicked = nullptr, Bool back = false)
    {
        if (clicked == nullptr)
            return Step(back);
        const Math::Matrix<float>& at = Matrix(clicked);
        // The translation is in scene units of a 1280 x 800 screen centred at 0, so halving the
        // size gives the pointer range: button1 at x -160 becomes -0.25.
        const Float x = at[12] / 640.0f;
        const Float y = at[13] / 400.0f;
        mMouse->SetPointer(InputAction::kMove, 5, x, y);
        mMouse->SetPointer(InputAction::kDown, 0, x, y);
        // The pop-up answers on release, so the press tick must report nothing.
        EXPECT_EQ(Step(), 0u);
        mMouse->SetPointer(InputAction::kUp, 0, x, y);
        return Step(back);
    }
    // Ticks until the running animation has played.
    void PlayAnimation()
    {
        // The cap of ten ticks keeps a stuck animation from looping forever, and every tick spent
        // waiting must give no result.
        for (int i = 0; i < 10 && !mPopup.IsAnimationDone(); ++i)
            EXPECT_EQ(Tick(), 0u);
        EXPECT_TRUE(mPopup.IsAnimationDone());
    }
    template <typename T>
    T* Node(const char* id)
    {
        return Find<T>(mScene, (std::string("popup/") + id).c_str());
    }
    std::string TextOf(const char* id) { return Node<Graph::IText>(id)->GetText().GetText(); }
    const Math::Matrix<float>& Matrix(const char* id)
    {
        return static_cast<const Graph::ITransform*>(Node<Graph::Transform>(id))->GetTransform();
    }
    Bool Shown(const char* id) { return Node<Graph::INode>(id)->IsActiveAndVisible(); }

    Input::TouchableHandler mTouchables;
    Input::DeviceHandler mDevices;
    IMouse* mMouse = nullptr;
    Graph::INamespace* mScene = nullptr;
    Popup mPopup;
};

TEST_F(PopupTest, AnswersWithTheButtonClickedAfterTheOpeningForOneTickThenCloses)
{
    EXPECT_FALSE(mPopup.IsOpen());
    // With two buttons and no small message, the buttons stand at x -160 and 160 and the message
    // at y 58.
    mPopup.ShowTwoButtons("quitGame", "QUIT?", "YES", "NO");
    EXPECT_TRUE(mPopup.IsOpen());
    EXPECT_EQ(TextOf("message"), "QUIT?");
    EXPECT_EQ(TextOf("message_small"), "");
    EXPECT_EQ(TextOf("button_text1"), "YES");
    EXPECT_EQ(TextOf("button_text2"), "NO");
    EXPECT_FLOAT_EQ(Matrix("button1")[12], -160.0f);
    EXPECT_FLOAT_EQ(Matrix("button2")[12], 160.0f);
    EXPECT_FLOAT_EQ(Matrix("message")[13], 58.0f);
    EXPECT_TRUE(Shown("button1") && Shown("button2") && Shown("button_cancel"));
    EXPECT_FALSE(Shown("button3"));
    EXPECT_TRUE(mPopup.IsAction("quitGame"));
    // Action names compare case by case.
    EXPECT_FALSE(mPopup.IsAction("quitgame"));

    // A click while it opens is lost.
    EXPECT_EQ(Tick("button1"), 0u);
    PlayAnimation();
    EXPECT_TRUE(mPopup.IsOpen());

    // A button's result is its number, so button2 gives 2.
    EXPECT_EQ(Tick("button2"), 2u);
    // The answer starts the closing animation.
    EXPECT_FALSE(mPopup.IsAnimationDone());
    // The result lasts one tick only.
    EXPECT_EQ(Tick(), 0u);
    PlayAnimation();
    EXPECT_FALSE(mPopup.IsOpen());
    // Once closed, the pop-up ignores clicks on where its buttons stood.
    EXPECT_EQ(Tick("button1"), 0u);
}

TEST_F(PopupTest, CancelAndBackAnswerOnlyWhileTheCancelButtonShows)
{
    struct Case
    {
        Bool notice;
        const char* clicked;
        Bool back;
        UInt32 result;
    };
    // A one-button pop-up answers 1 for its button and 100 for either cancel or back; a notice has
    // no cancel button, so back gives 0, and its hidden button1 gives 0 too.
    const Case cases[] = {
        {false, "button1", false, 1u},      {false, "button_cancel", false, 100u}, {false, nullptr, true, 100u},
        {true, nullptr, true, 0u},          {true, "button1", false, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notice ? "notice " : "one button ") + (c.clicked ? c.clicked : "back"));
        if (c.notice)
            mPopup.ShowMessage("saving", "SAVING...");
        else
            mPopup.ShowOneButton("info", "DONE", "OK");
        PlayAnimation();
        EXPECT_EQ(Tick(c.clicked, c.back), c.result);
        // A case that got no answer leaves the pop-up open, so it is closed by hand to keep the
        // next case starting from a closed pop-up.
        if (c.result == 0u)
            mPopup.Close();
        PlayAnimation();
        EXPECT_FALSE(mPopup.IsOpen());
    }
    // The last opening was the notice: no buttons, the message in the middle.
    EXPECT_FALSE(Shown("button1") || Shown("button2") || Shown("button3") || Shown("button_cancel"));
    EXPECT_FLOAT_EQ(Matrix("message")[13], 0.0f);
    // A single button is centred at x 0.
    mPopup.ShowOneButton("info", "DONE", "");
    EXPECT_FLOAT_EQ(Matrix("button1")[12], 0.0f);
    EXPECT_TRUE(Shown("button1") && Shown("button_cancel"));
    EXPECT_FALSE(Shown("button2"));
    EXPECT_EQ(TextOf("button_text1"), "OK"); // an empty caption keeps the old one
    EXPECT_EQ(TextOf("message_small"), "");
    EXPECT_FLOAT_EQ(Matrix("message")[13], 58.0f);
    // With a small message under it, the message stands higher.
    mPopup.ShowOneButton("info", "DONE", "WHY", "OK");
    EXPECT_EQ(TextOf("message_small"), "WHY");
    // The small message lifts the message 24 units, from 58 to 82.
    EXPECT_FLOAT_EQ(Matrix("message")[13], 82.0f);
    EXPECT_TRUE(Shown("button1") && !Shown("button2") && Shown("button_cancel"));
}

TEST_F(PopupTest, ASecondQuestionReplacesTheFirst)
{
    mPopup.ShowTwoButtons("deletePlayerSlot", "DELETE?", "YES", "NO");
    PlayAnimation();
    // The empty first caption keeps "YES" from the replaced question, while "NEVER" replaces "NO".
    mPopup.ShowTwoButtons("onlineScore", "ENABLE GLOBAL HIGH SCORE LIST?", "INTERNET CONNECTION REQUIRED.", "",
                          "NEVER");
    EXPECT_FALSE(mPopup.IsAction("deletePlayerSlot"));
    EXPECT_TRUE(mPopup.IsAction("onlineScore"));
    EXPECT_EQ(TextOf("message_small"), "INTERNET CONNECTION REQUIRED.");
    EXPECT_EQ(TextOf("button_text1"), "YES");
    EXPECT_EQ(TextOf("button_text2"), "NEVER");
    EXPECT_FLOAT_EQ(Matrix("message")[13], 82.0f);
    // The opening plays again.
    EXPECT_EQ(Tick("button1"), 0u);
    PlayAnimation();
    // The replaced question's action is gone, and button1 of the new one answers 1.
    EXPECT_EQ(Tick("button1"), 1u);
}

// The message's height keeps to whole units on a display of 1.25 units per pixel too, while the
// buttons snap to the display's grid.
TEST_F(PopupTest, TheMessageHeightKeepsToWholeUnitsOnAnyDisplay)
{
    Testing::ScopedUnitsPerPixel display(1.25f);
    mPopup.ShowTwoButtons("quitGame", "QUIT?", "YES", "NO");
    // EXPECT_EQ checks for exactly 58, although 58 units are 46.4 pixels at 1.25; -160 is 128
    // whole pixels, so the button keeps it unchanged on the grid.
    EXPECT_EQ(Matrix("message")[13], 58.0f);
    mPopup.ShowTwoButtons("onlineScore", "ENABLE?", "INTERNET CONNECTION REQUIRED.", "YES", "NO");
    EXPECT_EQ(Matrix("message")[13], 82.0f);
    EXPECT_EQ(Matrix("button1")[12], -160.0f);
}

TEST(PopupInitTest, FailsOnAMissingNode)
{
    Popup unbound;
    // After a failed Init, showing does not open the pop-up, back gives 0 and DeInit still
    // succeeds.
    EXPECT_FALSE(unbound.Init(nullptr, Enums::Language::ENGLISH));
    unbound.ShowOneButton("info", "DONE", "OK");
    unbound.Process(true);
    EXPECT_EQ(unbound.GetResult(), 0u);
    EXPECT_FALSE(unbound.IsOpen());
    EXPECT_TRUE(unbound.DeInit());
}

class PopupMissingNodeTest : public PopupTest
{
protected:
    // Each test builds its own scene; the inherited TearDown still runs DeInit and DestroyScene.
    void SetUp() override {}
};

TEST_F(PopupMissingNodeTest, FailsWithoutTheCancelButton)
{
    mScene = Scene(PopupGraph(""));
    ASSERT_NE(mScene, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(mPopup.Init(mScene, Enums::Language::ENGLISH));
    // The error on stderr names the missing node.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("button_cancel"), std::string::npos);
    mPopup.ShowMessage("saving", "SAVING...");
    // A pop-up whose Init failed stays closed when asked to show.
    EXPECT_FALSE(mPopup.IsOpen());
}

} // namespace
} // namespace App
} // namespace Vorn
