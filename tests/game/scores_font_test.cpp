/*
 * Tests score rows, built from a two-row pool of a row template whose scene uses fake text node
 * classes. Each test splices its own "tex" node into the row. Whether that node is a text node
 * decides the row's form: the plain-text form picks switch child 0 and also writes the name into
 * "tex", while the display-text form picks child 1. SetValue writes the name, picks the switch
 * child and colours the row by a style name. Further tests check grid snapping, failing
 * initialisation and the font check of CanRender.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scores_font.h"
#include "graph/parameters.h"
#include "graph/switch.h"
#include "graph/transform/transform.h"
#include "tests/support/fake_text_node.h"
#include "tests/support/units_per_pixel.h"
#include "tests/support/view_scene_fixture.h"

namespace Vorn {
namespace App {
namespace {

// A row template; each test puts its own "tex" node first in the row's transform.
const char kRowGraph[] =
    "<Graph replication='0'><Namespace id='scoresfont{replication}' activeAndVisible='false'>"
    "  <Transform id='position'>"
    "    <Switch id='switch'><FakeDisplayText id='text'/><FakeDisplayText id='other'/></Switch>"
    "    <FakeDisplayText id='score'/><Parameters id='parameters'/><Parameters id='parameters_score'/>"
    "  </Transform>"
    "</Namespace></Graph>";

class ScoresFontTest : public Testing::ViewSceneFixture
{
protected:
    ScoresFontTest()
        : mTextClasses(mFactory, {{"FakeText", &Testing::TextNode::Create},
                                  {"FakeDisplayText", &Testing::FakeDisplayTextNode::Create}})
    {
    }

    // A pool of rows whose "tex" node is of the given class.
    Graph::INamespace* BuildRows(const std::string& texNode)
    {
        std::string graph = kRowGraph;
        // The opening tag "<Transform id='position'>" is 25 characters long, so the insert lands
        // right after it and makes the test's node the transform's first child.
        graph.replace(graph.find("<Transform id='position'>") + 25, 0, texNode);
        mCollection.AddGraph("app:row", graph.c_str());
        // With two replications the "{replication}" in the template gives the namespaces
        // scoresfont0 and scoresfont1.
        return Scene("<View><Instance id='scoresfont_container' graphResourceId='app:row' replications='2'/></View>");
    }
    std::string Text(Graph::INamespace* scene, const char* path)
    {
        return Find<Graph::IText>(scene, path)->GetText().GetText();
    }

    // Keeps both fake node classes known to the factory for as long as the fixture lives, so the
    // graphs can build them.
    Testing::NodeClassRegistration mTextClasses;
    ScoresFontContainer mRows;
};

TEST_F(ScoresFontTest, PlainTextFormFollowsTheChosenChild)
{
    Graph::INamespace* scene = BuildRows("<FakeText id='tex'/>");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(mRows.Init(scene, ""));
    ASSERT_EQ(mRows.GetCount(), 2u);
    // The first row handed out is the one in scoresfont0.
    ScoresFont* row = mRows.Obtain();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->IsDisplayTextMode());
    row->SetValue("Anna", 0, "highlight");
    EXPECT_EQ(Text(scene, "scoresfont0/text"), "Anna");
    EXPECT_EQ(Text(scene, "scoresfont0/tex"), "Anna");
    EXPECT_EQ(Find<Graph::ISwitch>(scene, "scoresfont0/switch")->GetIndex(), 0);

    // The style colours the text and the score; an unknown style keeps the colours.
    const struct
    {
        const char* mStyle;
        Float mRed;
        Float mAlpha;
    } styles[] = {{"highlight", 1.0f, 1.0f}, {"1", 0.0f, 0.7f}, {"2", 0.28f, 0.8f}, {"other", 0.28f, 0.8f}};
    for (const auto& style : styles) {
        row->SetValue("Anna", 0, style.mStyle);
        for (const char* parameters : {"scoresfont0/parameters", "scoresfont0/parameters_score"}) {
            // Both parameters nodes, the row's and the score's, must carry the style's colour at
            // index 1.
            const Color& color = Find<Graph::IParameters>(scene, parameters)->GetColor(1);
            EXPECT_EQ(color.red, style.mRed) << style.mStyle;
            EXPECT_EQ(color.alpha, style.mAlpha) << style.mStyle;
        }
    }
    EXPECT_TRUE(mRows.DeInit());
}

TEST_F(ScoresFontTest, TexThatIsNoTextShowsTheDisplayTextForm)
{
    Graph::INamespace* scene = BuildRows("<Transform id='tex'/>");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(mRows.Init(scene, ""));
    ScoresFont* row = mRows.Obtain();
    // A transform is no text node, so the row takes the display-text form and picks switch child
    // 1.
    ASSERT_TRUE(row->IsDisplayTextMode());
    row->SetValue("Ben", 0, "1");
    EXPECT_EQ(Text(scene, "scoresfont0/text"), "Ben");
    EXPECT_EQ(Find<Graph::ISwitch>(scene, "scoresfont0/switch")->GetIndex(), 1);
    EXPECT_TRUE(mRows.DeInit());
}

// The rows are drawn into the scroll list's picture at one unit per pixel: on a display of 1.25
// units per pixel their parts still stand on whole units of it.
TEST_F(ScoresFontTest, RowPartsSnapToTheListPicturesGrid)
{
    Testing::ScopedUnitsPerPixel display(1.25f);
    Graph::INamespace* scene = BuildRows("<FakeText id='tex'/><Transform id='part' posX='13' posY='-7'/>");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(mRows.Init(scene, ""));
    const Math::Matrix<float>& part = Find<Graph::ITransform>(scene, "scoresfont1/part")->GetTransform();
    // 13 and -7 units are 10.4 and -5.6 pixels at 1.25, yet they stay exact because the rows lay
    // out at one unit per pixel; scoresfont1 shows that the second row snaps too.
    EXPECT_EQ(part[12], 13.0f);
    EXPECT_EQ(part[13], -7.0f);
    EXPECT_TRUE(mRows.DeInit());
}

TEST_F(ScoresFontTest, MissingNodesFailTheRow)
{
    Graph::INamespace* scene = BuildRows("");
    ASSERT_NE(scene, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(mRows.Init(scene, "")); // "tex" is optional
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mRows.DeInit());
    ScoresFontContainer wrong;
    ::testing::internal::CaptureStderr();
    // A path that leads to no rows fails Init, and DeInit still succeeds afterwards.
    EXPECT_FALSE(wrong.Init(scene, "/nowhere"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(wrong.DeInit());
}

TEST(ScoresFontCanRenderTest, AsksTheFontForEveryCharacterAboveTheSpace)
{
    Testing::FakeDisplayTextNode font;
    font.mGlyphs = {"A", "n", "\xC3\xBC"};
    EXPECT_TRUE(ScoresFont::CanRender("An n\xC3\xBC\t", &font));
    EXPECT_EQ(font.mAsked, (std::vector<std::string>{"A", "n", "n", "\xC3\xBC"}));
    EXPECT_FALSE(ScoresFont::CanRender("Ann\xE2\x82\xAC", &font)); // the euro sign, gathered whole
    EXPECT_EQ(font.mAsked.back(), "\xE2\x82\xAC");
    EXPECT_TRUE(ScoresFont::CanRender("", &font));
    EXPECT_FALSE(ScoresFont::CanRender("A", nullptr));
}

} // namespace
} // namespace App
} // namespace Vorn
