// A test player for the real game on the headless engine: it reads what the game shows (the
// launcher's loaded and next animal, the chains on the courses, flying objects, weapons, bees and
// rocks, the signs) and acts only through the game's own input path, with clicks at screen
// positions fed through the harness. The game tests use it to play levels through to their end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/app_context.h"
#include "game/drel_logic.h"
#include "game/game_menu_processor.h"
#include "game/game_state.h"
#include "game/level_select_overlay.h"
#include "game/levelpaper.h"
#include "game/map_processor.h"
#include "game/menu_processor.h"
#include "game/play/animal.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/course_segment.h"
#include "game/play/flying_object.h"
#include "game/play/obstacle.h"
#include "game/play/play_field.h"
#include "game/play/player_processor.h"
#include "game/play/weapon.h"
#include "game/popup.h"
#include "game/stage_game.h"
#include "game/stage_menu.h"
#include "graph/display_text.h"
#include "graph/view/camera.h"
#include "graph/transform/transform.h"
#include "tests/support/game_harness.h"

namespace Vorn {
namespace Testing {

class AutoPlayer
{
public:
    // How a level ended for the player.
    enum class Outcome
    {
        kWon,
        kLost,
        kStuck,   // neither within the frame limit, or a frame failed
        kStopped, // the caller's stop condition held first
    };

    // How the player plays. kAim aims every shot and takes every weapon, the airstrike too when
    // asked; kHuman aims within a person's limits (its profile: a click at most every so often
    // of game time, every shot off by up to an aim error either way) and leaves carrots and the
    // airstrike alone. The others never aim: kAirstrikeOnly clicks the airstrike whenever its
    // button shows and no salvo runs, kCarrotsOnly clicks every carrot, kIdle does nothing.
    enum class Style
    {
        kAim,
        kHuman,
        kAirstrikeOnly,
        kCarrotsOnly,
        kIdle,
    };

    // A person's limits for kHuman: the most the aim is off either way, and the shortest time
    // between two clicks.
    struct Profile
    {
        const char* mName;
        Float mAimErrorDegrees;
        Double mClickInterval;
    };
    static constexpr Profile kExpert{"expert", 1.0f, 0.3};
    static constexpr Profile kCasual{"casual", 3.0f, 0.8};
    static constexpr Profile kBeginner{"beginner", 6.0f, 1.5};
    static constexpr Profile kProfiles[] = {kExpert, kCasual, kBeginner};

    // The play states the player waits for (the game state's play state).
    static constexpr UInt32 kStartSign = 2;
    static constexpr UInt32 kLost = 9;
    static constexpr UInt32 kFailedSign = 11;
    static constexpr UInt32 kWon = 12;

    AutoPlayer(GameHarness& harness, std::function<App::DrelLogic*()> logic) : mHarness(harness), mLogic(logic) {}

    // The style, and the seed of the aim errors of kHuman, which plays as the expert.
    void SetStyle(Style style, UInt32 seed = 0)
    {
        mStyle = style;
        mProfile = kExpert;
        mAimErrors.seed(seed);
    }
    // kHuman within the profile's limits.
    void SetProfile(const Profile& profile, UInt32 seed = 0)
    {
        SetStyle(Style::kHuman, seed);
        mProfile = profile;
    }
    Style GetStyle() const { return mStyle; }
    const Profile& GetProfile() const { return mProfile; }

    App::DrelLogic* Logic() const { return mLogic(); }
    App::GameState* Game() const { return Logic()->GetContext()->GetGameState(); }
    App::StageGame* Stage() const { return Logic()->GetStageGame(); }
    App::Playfield* Field() const { return Stage()->GetPlayfield(); }
    App::PlayerProcessor* Player() const { return Stage()->GetPlayerProcessor(); }
    Bool IsRunning(Logic::BaseStage* stage) const { return stage->GetStage()->IsRunState(Logic::IStage::kRunning); }

    // A click at a pixel of the 1280 x 800 screen, (0, 0) at its top left.
    Bool ClickPixel(Float x, Float y)
    {
        return mHarness.Click((x - 640.0f) / 640.0f, (400.0f - y) / 400.0f);
    }
    // A click at a scene position (centre 0, y up, a unit a pixel) of the menus and signs.
    Bool ClickScene(Float x, Float y) { return ClickPixel(640.0f + x, 400.0f - y); }

    // The place of a node in the scene below the node at the root path: the sum of the
    // translations on the way down; false when it is not found there.
    Bool ScenePosition(const char* rootPath, Graph::INode* target, Float& x, Float& y)
    {
        struct Pending
        {
            Graph::INode* mNode;
            Float mX;
            Float mY;
        };
        std::vector<Pending> pending{{mHarness.Find(rootPath), 0.0f, 0.0f}};
        while (!pending.empty()) {
            Pending at = pending.back();
            pending.pop_back();
            if (at.mNode == nullptr)
                continue;
            if (auto* transform = dynamic_cast<Graph::ITransform*>(at.mNode)) {
                at.mX += transform->GetTransform().Get(0, 3);
                at.mY += transform->GetTransform().Get(1, 3);
            }
            if (at.mNode == target) {
                x = at.mX;
                y = at.mY;
                return true;
            }
            for (UInt32 i = 0; i < at.mNode->GetNumberOfChildren(); ++i)
                pending.push_back({at.mNode->GetChild(i), at.mX, at.mY});
        }
        return false;
    }
    // A click on the button at the path, where the scene below the root path places it.
    Bool ClickNode(const char* rootPath, const char* path)
    {
        Float x = 0.0f;
        Float y = 0.0f;
        Graph::INode* node = mHarness.Find(path);
        const Bool found = node != nullptr && ScenePosition(rootPath, node, x, y);
        return found && ClickScene(x, y);
    }
    // Clicks the button until the condition holds (a button ignores clicks while its sign still
    // moves in); false when it does not within the tries.
    template <typename Condition>
    Bool ClickUntil(const char* rootPath, const char* path, Condition condition, UInt32 tries = 40)
    {
        for (UInt32 i = 0; i < tries; ++i) {
            if (condition())
                return true;
            if (!ClickNode(rootPath, path) || !mHarness.Frames(6))
                return false;
        }
        return condition();
    }

    // From the menu's start face through the map and the chooser to the level-start sign of the
    // level, which the chooser must offer.
    Bool EnterLevelFromMenu(UInt32 level)
    {
        App::MenuProcessor* menu = Logic()->GetStageMenu()->GetMenuProcessor();
        if (!mHarness.FramesUntil([&] { return menu->GetMenuState() == App::MenuProcessor::kStartFace; }, 400))
            return Fail("no start face");
        if (!CloseOnlineQuestion())
            return false;
        App::StageMap* map = Logic()->GetStageMap();
        for (UInt32 i = 0; i < 20 && !IsRunning(map); ++i) {
            if (!ClickPixel(785.0f, 327.0f) || !mHarness.Frames(20))
                return false;
        }
        if (!IsRunning(map))
            return Fail("the play button leads to no map");
        return EnterLevelFromMap(level);
    }

    // From the map through the chooser to the level-start sign of the level.
    Bool EnterLevelFromMap(UInt32 level)
    {
        App::StageMap* map = Logic()->GetStageMap();
        App::MapProcessor* processor = map->GetMapProcessor();
        for (UInt32 i = 0; i < 30 && processor->GetState() != App::MapProcessor::kChooser; ++i) {
            if (!ClickPixel(1100.0f, 612.0f) || !mHarness.Frames(10))
                return false;
        }
        if (processor->GetState() != App::MapProcessor::kChooser)
            return Fail("the map opens no chooser");
        if (!mHarness.Frames(30))
            return false;
        // The chooser's page that shows the level, turned to by its arrows.
        const std::string wanted = "STAGE " + std::to_string(level);
        const App::LevelpaperContainer& papers = processor->GetLevelChooser()->GetLevelpapers();
        for (UInt32 turn = 0; turn < 8; ++turn) {
            for (UInt32 i = 0; i < papers.GetUsedEnd(); ++i) {
                if (!papers.IsEntryUsed(i) || StageText(papers.GetEntry(i)->GetRootNode()) != wanted)
                    continue;
                const Math::Vector<Float>& at = papers.GetEntry(i)->GetPosition();
                for (UInt32 tries = 0; tries < 20 && IsRunning(map); ++tries) {
                    if (!ClickScene(at.x, at.y) || !mHarness.Frames(20))
                        return false;
                }
                return mHarness.FramesUntil(
                           [&] { return IsRunning(Stage()) && Game()->GetPlayState() == kStartSign; }, 2000) ||
                       Fail("no level-start sign: play state " + std::to_string(Game()->GetPlayState()));
            }
            if (!ClickPixel(1215.0f, 420.0f) || !mHarness.Frames(40))
                return false;
        }
        return Fail("the chooser shows no " + wanted);
    }

    // The text of the tile's "stage_text" node.
    static std::string StageText(Graph::INode* node)
    {
        if (node == nullptr)
            return "";
        if (auto* text = dynamic_cast<Graph::IDisplayText*>(node); text != nullptr && std::string(node->GetId().GetText()) == "stage_text")
            return text->GetText().GetText();
        for (UInt32 i = 0; i < node->GetNumberOfChildren(); ++i) {
            const std::string found = StageText(node->GetChild(i));
            if (!found.empty())
                return found;
        }
        return "";
    }

    // Clicks the level-start sign away; true once the level plays.
    Bool StartFromSign()
    {
        for (UInt32 i = 0; i < 30 && Game()->GetPlayState() <= kStartSign; ++i) {
            if (!ClickPixel(640.0f, 720.0f) || !mHarness.Frames(4))
                return false;
        }
        return Game()->GetPlayState() > kStartSign || Fail("the level-start sign takes no click");
    }

    // Plays the running level until it is won or lost, for at most the game seconds given; with
    // a stop condition, until that holds in play.
    Outcome PlayLevel(Double seconds, const std::function<Bool()>& stop = {})
    {
        const UInt32 limit = UInt32(seconds / mHarness.mFrameSeconds);
        const UInt32 start = mFrames;
        mRooms.clear();
        mClosestCall = 0.0f;
        while (mFrames - start < limit) {
            const UInt32 state = Game()->GetPlayState();
            if (state >= kWon && state <= 14)
                return Outcome::kWon;
            if (state >= 4 && state <= 7)
                WatchRings();
            if (stop && state >= 4 && state <= 7 && stop())
                return Outcome::kStopped;
            if (state >= 8 && state <= kFailedSign) {
                App::CourseHandler* courses = Field()->GetCourseHandler();
                for (UInt32 c = 0; c < courses->GetCourseCount(); ++c) {
                    App::CourseAnimator* course = courses->GetCourse(c);
                    std::printf("  course %u: state %d, %u animals, %d segments\n", c, course->GetState(),
                                course->CountAnimals(), course->GetSegmentCount());
                }
                Graph::ITransform* skull = mHarness.Find<Graph::ITransform>("/stage_game/skull/position");
                if (skull != nullptr)
                    std::printf("  skull at %.0f %.0f\n", skull->GetTransform().Get(0, 3), skull->GetTransform().Get(1, 3));
                return Outcome::kLost;
            }
            if (!Act())
                return Outcome::kStuck;
        }
        std::printf("stuck: play state %u, loaded %p weapon %p next %p, flying %u/%u, swap %d size %d, tutorial %d\n",
                    Game()->GetPlayState(), (void*)Player()->GetLoadedAnimal(), (void*)Player()->GetLoadedWeapon(),
                    (void*)Player()->GetNextAnimal(), Field()->GetFlyingObjectHandler()->GetAnimalCount(),
                    Field()->GetFlyingObjectHandler()->GetWeaponCount(),
                    int(Player()->GetSwapOutAnimation().GetTimeline()->IsRunning()),
                    int(Player()->GetNextSizeAnimation().GetTimeline()->IsRunning()), int(Player()->IsTutorialShowing()));
        App::CourseHandler* courses = Field()->GetCourseHandler();
        for (UInt32 c = 0; c < courses->GetCourseCount(); ++c)
            std::printf("  course %u: state %d, %u animals\n", c, courses->GetCourse(c)->GetState(), courses->GetCourse(c)->CountAnimals());
        return Outcome::kStuck;
    }

    // One decision and its action: a shot, a swap, a weapon taken, or a frame of waiting.
    Bool Act()
    {
        App::PlayerProcessor* player = Player();
        const UInt32 state = Game()->GetPlayState();
        switch (mStyle) {
        case Style::kIdle:
            return Frame();
        case Style::kAirstrikeOnly:
            return state == 5 && IsAirstrikeOffered() ? ClickAirstrike() : Frame();
        case Style::kCarrotsOnly:
            if (App::Weapon* carrot = StandingWeapon(true, true); carrot != nullptr && state == 5) {
                ++mWeaponsTaken;
                return ClickWorld(carrot->GetPosition().x, carrot->GetPosition().y);
            }
            return Frame();
        default:
            break;
        }
        // A person chooses where to click when the click comes: until the next click is due,
        // the player only watches.
        if (mStyle == Style::kHuman && GetGameSeconds() - mLastClick < mProfile.mClickInterval - 1e-6)
            return Frame();
        if (state == 6 || state == 7 || (state == 5 && player->IsTutorialShowing()))
            return Tutorial();
        if (state != 5 || !IsLauncherReady())
            return Frame();
        if (mFireAirstrike && mStyle == Style::kAim && IsAirstrikeOffered()) {
            mFireAirstrike = false;
            return ClickAirstrike();
        }
        // A weapon on the field is taken first, a carrot at once; one in the launcher goes to the
        // chain nearest its end.
        if (player->GetLoadedWeapon() != nullptr) {
            Math::Vector<Float> target;
            if (!FrontAnimal(target))
                return Frame();
            return Shoot(target.x, target.y);
        }
        if (App::Weapon* weapon = StandingWeapon(mStyle == Style::kAim)) {
            ++mWeaponsTaken;
            return ClickWorld(weapon->GetPosition().x, weapon->GetPosition().y);
        }
        if (player->GetLoadedAnimal() == nullptr)
            return Frame();
        // A bee near the launcher is shot down first, but only along a clear line: a shot at a
        // bee inside or behind a ring is caught by its chain and feeds that ring.
        Math::Vector<Float> bee;
        if (ThreateningBee(bee) && !IsBlocked(bee, nullptr, nullptr, nullptr))
            return Shoot(bee.x, bee.y);
        const SInt32 loaded = player->GetLoadedAnimal()->GetKind();
        const SInt32 next = player->GetNextAnimal() != nullptr ? player->GetNextAnimal()->GetKind() : -1;
        const Aim withLoaded = ChooseAim(loaded);
        const Aim withNext = next >= 0 ? ChooseAim(next) : Aim{};
        // Swap when the next animal makes a run that the loaded one does not.
        if (withNext.mValue > withLoaded.mValue + 50 && mSwapsInARow < 2) {
            ++mSwapsInARow;
            return Swap();
        }
        mSwapsInARow = 0;
        Aim aim = withLoaded;
        // A person does not add a lone animal to a ring that is nearly closed: that colour is
        // shot away past the chains instead.
        if (!aim.mFound || (mStyle == Style::kHuman && aim.mRun < 2 && aim.mGap < kNearlyClosed))
            aim = FreeShot();
        return Shoot(aim.mX, aim.mY);
    }

    // The question about the online list, when it is asked: cancelled at its corner.
    Bool CloseOnlineQuestion()
    {
        App::Popup* popup = Logic()->GetContext()->GetPopup();
        if (popup->IsOpen()) {
            if (!mHarness.FramesUntil([&] { return popup->IsAnimationDone(); }, 60))
                return Fail("the pop-up does not open");
            for (UInt32 i = 0; i < 20 && popup->IsOpen(); ++i) {
                if (!ClickPixel(980.0f, 230.0f) || !mHarness.Frames(10))
                    return false;
            }
        }
        return !popup->IsOpen() || Fail("the online question stays open");
    }

    // From the menu's start face by its zen button to zen's level-start sign.
    Bool EnterZenFromMenu()
    {
        App::MenuProcessor* menu = Logic()->GetStageMenu()->GetMenuProcessor();
        if (!mHarness.FramesUntil([&] { return menu->GetMenuState() == App::MenuProcessor::kStartFace; }, 400))
            return Fail("no start face");
        if (!CloseOnlineQuestion())
            return false;
        for (UInt32 i = 0; i < 20 && !IsRunning(Stage()); ++i) {
            if (!ClickNode("/stage_start", "/stage_start/mainmenu/mm_sign_start/button_zen") || !mHarness.Frames(20))
                return Fail("no zen button");
        }
        return mHarness.FramesUntil(
                   [&] { return IsRunning(Stage()) && Game()->IsZen() && Game()->GetPlayState() == kStartSign; },
                   2000) ||
               Fail("the zen button leads to no zen level-start sign: game " + std::to_string(IsRunning(Stage())) +
                    ", menu state " + std::to_string(menu->GetMenuState()) + ", level " +
                    std::to_string(Game()->GetLevel()) + ", play state " + std::to_string(Game()->GetPlayState()));
    }

    // The score bar's pause button in play; true once the pause sign shows.
    Bool Pause()
    {
        for (UInt32 i = 0; i < 10 && Game()->GetPlayState() != 18; ++i) {
            if (!ClickPixel(30.0f, 28.0f) || !mHarness.Frames(2))
                return false;
        }
        return Game()->GetPlayState() == 18 || Fail("the pause button shows no pause sign");
    }

    // A button of the sign window (the path below "/stage_game/sign/"), clicked until the
    // condition holds.
    template <typename Condition>
    Bool ClickSign(const std::string& button, Condition condition)
    {
        const std::string path = "/stage_game/sign/" + button;
        return ClickUntil("/stage_game", path.c_str(), condition) || Fail("the sign's " + button + " does nothing");
    }

    // Clicks the failed sign's replay button; true once the level-start sign shows again.
    Bool ReplayFailed()
    {
        if (!mHarness.FramesUntil([&] { return Game()->GetPlayState() == kFailedSign; }, 2000))
            return Fail("no failed sign");
        return (ClickUntil("/stage_game", "/stage_game/sign/mm_sign_failed/button_replay",
                           [&] { return Game()->GetPlayState() != kFailedSign; }) &&
                mHarness.FramesUntil([&] { return Game()->GetPlayState() == kStartSign; }, 2000)) ||
               Fail("the failed sign's replay leads to no level-start sign");
    }

    // Plays the level from its start sign until it is won, replaying it after each loss; the
    // tries it took, 0 when it was not won within the tries.
    // The level's shots and seconds of play over all its tries are left in mLevelShots and
    // mLevelSeconds, the closest call of its last try in mLevelClosestCall.
    UInt32 WinLevel(UInt32 tries, Double seconds)
    {
        const UInt32 shots = mShots;
        mLevelShots = 0;
        mLevelSeconds = 0.0;
        for (UInt32 attempt = 1; attempt <= tries; ++attempt) {
            if (!StartFromSign())
                return 0;
            const Outcome outcome = PlayLevel(seconds);
            mSalvoAttempts += Player()->IsAttemptSalvoFired() ? 1 : 0;
            mLevelShots = mShots - shots;
            mLevelSeconds += Game()->GetRunTime();
            mLevelClosestCall = mClosestCall;
            if (outcome == Outcome::kWon)
                return attempt;
            std::printf("level %u lost (try %u) after %.0f s of play, %u shots, %u swaps, %u weapons\n",
                        Game()->GetLevel(), attempt, Game()->GetRunTime(), mShots, mSwaps, mWeaponsTaken);
            // After the last try the failed sign stays for the caller.
            if (outcome != Outcome::kLost || (attempt < tries && !ReplayFailed()))
                return 0;
        }
        return 0;
    }

    // Clicks the finished sign's next button; true once the next level's start sign shows.
    Bool Next(UInt32 level)
    {
        // After every tenth stage the next button leads to the map, which shows the stages
        // cleared; the chooser goes on from there.
        if (!ClickUntil("/stage_game", "/stage_game/sign/mm_sign_finished/button_next",
                        [&] { return Game()->GetLevel() == level || IsRunning(Logic()->GetStageMap()); }))
            return Fail("the next button leads to no level " + std::to_string(level));
        if (!mHarness.FramesUntil(
                [&] {
                    return IsRunning(Logic()->GetStageMap()) ||
                           (IsRunning(Stage()) && Game()->GetPlayState() == kStartSign);
                },
                2000))
            return Fail("no level-start sign for level " + std::to_string(level));
        return !IsRunning(Logic()->GetStageMap()) || EnterLevelFromMap(level);
    }

    // The frames the player ran, at the harness's step.
    UInt32 GetFrames() const { return mFrames; }
    // The time the game's clock has run since the player was made.
    Double GetGameSeconds() const { return Double((GameHarness::Now() - mStart).ToMicroSeconds()) / 1e6; }

    UInt32 mShots = 0;
    UInt32 mSwaps = 0;
    UInt32 mWeaponsTaken = 0;
    UInt32 mAirstrikeClicks = 0;
    // The attempts of WinLevel in which a salvo was fired.
    UInt32 mSalvoAttempts = 0;
    // Set to fire the airstrike at the first chance (kAim only).
    Bool mFireAirstrike = false;
    // The last level's figures from WinLevel.
    UInt32 mLevelShots = 0;
    Double mLevelSeconds = 0.0;
    Float mLevelClosestCall = 0.0f;
    // The closest call of the level played last: the fullest any ring came to closing, as a share
    // of the free arc it started with (1 when it closed).
    Float mClosestCall = 0.0f;

    // Whether the airstrike's button shows in play with no salvo running.
    Bool IsAirstrikeOffered()
    {
        Graph::INode* button = mHarness.Find("/stage_game/airstrike/button_airstrike");
        return button != nullptr && button->IsActiveAndVisible() && !Player()->IsAirstrikeRunning();
    }
    // A weapon standing on the field, not taken; a carrot only when asked for (carrotsOnly: only
    // a carrot).
    App::Weapon* StandingWeapon(Bool carrots, Bool carrotsOnly = false)
    {
        App::WeaponContainer* weapons = Field()->GetWeaponContainer();
        for (UInt32 i = 0; i < weapons->GetUsedEnd(); ++i) {
            App::Weapon* weapon = weapons->GetEntry(i);
            const Bool carrot = weapon->GetKind() == App::Weapon::KindCarrot;
            if (weapons->IsEntryUsed(i) && weapon != Player()->GetLoadedWeapon() && !weapon->WasTaken() &&
                weapon->IsActive() && weapon->HitTest(weapon->GetPosition()) && (carrots || !carrot) &&
                (carrot || !carrotsOnly))
                return weapon;
        }
        return nullptr;
    }

private:
    struct Aim
    {
        Bool mFound = false;
        SInt32 mValue = -1;
        Float mX = 0.0f;
        Float mY = 0.0f;
        SInt32 mRun = 0;     // the run the shot joins, itself not counted
        Float mGap = 0.0f;   // the free arc of the target's ring
    };
    // A ring whose free arc is below this warns that it is closing.
    static constexpr Float kNearlyClosed = 476.0f;

    Bool Fail(const std::string& message)
    {
        ADD_FAILURE() << message;
        return false;
    }
    Bool Frame()
    {
        ++mFrames;
        return mHarness.Frame();
    }

    // A click at a position of the play field: the camera shows the field moved down by half
    // the score bar's height in the campaign.
    Bool ClickWorld(Float x, Float y)
    {
        // The click's turn has come (Act waits for it): the next one is due an interval on.
        mLastClick = GetGameSeconds();
        const Float offset = Game()->GetLevel() != 0 ? Game()->GetViewOffset() * 0.5f : 0.0f;
        // The player processor unprojects the pointer at the camera's own distance.
        auto* camera = mHarness.Find<Graph::ICamera>("/camera");
        auto* place = mHarness.Find<Graph::ITransform>("/camera");
        if (camera == nullptr || place == nullptr)
            return Fail("no camera");
        const Float depth = -place->GetTransform().Get(2, 3);
        Math::Vector<float> centre;
        Math::Vector<float> corner;
        camera->UnprojectScreenPoint(centre, 0.0f, 0.0f, depth);
        camera->UnprojectScreenPoint(corner, 1.0f, 1.0f, depth);
        const Float sx = (x - centre.x) / (corner.x - centre.x);
        const Float sy = (y - offset - centre.y) / (corner.y - centre.y);
        mFrames += 4;
        if (!mHarness.Pointer(InputAction::kMove, sx, sy))
            return false;
        return mHarness.Click(sx, sy);
    }

    // A shot at the point; a person's aim turns it about the launcher by up to the aim error.
    Bool Shoot(Float x, Float y)
    {
        ++mShots;
        if (mStyle == Style::kHuman) {
            const Math::Vector<Float>& launcher = Player()->GetLauncherPosition();
            const Double u = Double(mAimErrors()) / 4294967296.0;
            const Float error = Float(2.0 * u - 1.0) * mProfile.mAimErrorDegrees * 3.14159265f / 180.0f;
            const Float dx = x - launcher.x;
            const Float dy = y - launcher.y;
            x = launcher.x + dx * std::cos(error) - dy * std::sin(error);
            y = launcher.y + dx * std::sin(error) + dy * std::cos(error);
        }
        return ClickWorld(x, y);
    }

    Bool ClickAirstrike()
    {
        Float x = 0.0f;
        Float y = 0.0f;
        if (!ScenePosition("/stage_game", mHarness.Find("/stage_game/airstrike/button_airstrike"), x, y))
            return Frame();
        ++mAirstrikeClicks;
        return ClickWorld(x, y);
    }

    Bool Swap()
    {
        ++mSwaps;
        const Math::Vector<Float>& launcher = Player()->GetLauncherPosition();
        return ClickWorld(launcher.x, launcher.y);
    }

    Bool IsLauncherReady()
    {
        App::PlayerProcessor* player = Player();
        if (player->GetSwapOutAnimation().GetTimeline()->IsRunning() ||
            player->GetNextSizeAnimation().GetTimeline()->IsRunning())
            return false;
        // One shot at a time: the chains settle before the next is chosen.
        return Field()->GetFlyingObjectHandler()->GetAnimalCount() == 0 &&
               Field()->GetFlyingObjectHandler()->GetWeaponCount() == 0;
    }

    // Each running ring's free arc against the one it started with (taken a frame after its
    // start, when the course has measured it).
    void WatchRings()
    {
        // A chain closes its ring below this free arc.
        constexpr Float kClosedGap = 44.0f;
        App::CourseHandler* courses = Field()->GetCourseHandler();
        for (UInt32 c = 0; c < courses->GetCourseCount(); ++c) {
            const App::CourseAnimator* course = courses->GetCourse(c);
            if (course == nullptr || !course->IsRunning() || course->CountAnimals() == 0)
                continue;
            const auto found = mRooms.find(course);
            if (found == mRooms.end()) {
                mRooms[course] = -1.0f;
            } else if (found->second < 0.0f) {
                found->second = course->GetGap();
            } else if (found->second > kClosedGap) {
                const Float share = (found->second - course->GetGap()) / (found->second - kClosedGap);
                mClosestCall = std::max(mClosestCall, std::min(1.0f, share));
            }
        }
    }

    // The tutorial's hint: a click at its target, or on the weapon it points at.
    Bool Tutorial()
    {
        App::PlayerProcessor* player = Player();
        if (!player->IsTutorialShowing() || player->GetNextSizeAnimation().GetTimeline()->IsRunning() ||
            Field()->GetFlyingObjectHandler()->GetAnimalCount() > 0)
            return Frame();
        if (mHintClicks++ % 4 != 0)
            return Frame();
        if (Game()->GetPlayState() == 7) {
            if (App::Weapon* weapon = StandingWeapon(mStyle == Style::kAim))
                return ClickWorld(weapon->GetPosition().x, weapon->GetPosition().y);
            return Frame();
        }
        const Math::Vector<Float>& launcher = player->GetLauncherPosition();
        const Math::Vector<Float>& target = player->GetTutorialTarget();
        return Shoot(launcher.x + target.x, launcher.y + target.y);
    }

    // The running chains' animals, each with its neighbours in its segment (animals of two
    // segments do not touch) or null at a segment's end, and the free arc of its course.
    template <typename Visit>
    void ForEachAnimal(Visit visit)
    {
        App::CourseHandler* courses = Field()->GetCourseHandler();
        for (UInt32 c = 0; c < courses->GetCourseCount(); ++c) {
            App::CourseAnimator* course = courses->GetCourse(c);
            if (course == nullptr || !course->IsRunning())
                continue;
            for (SInt32 s = 0; s < course->GetSegmentCount(); ++s) {
                const App::CourseSegment* segment = course->GetSegmentAt(s);
                const SInt32 count = segment->GetCount();
                for (SInt32 i = 0; i < count; ++i) {
                    if (const App::Animal* animal = segment->GetAnimal(i))
                        visit(animal, i > 0 ? segment->GetAnimal(i - 1) : nullptr,
                              i + 1 < count ? segment->GetAnimal(i + 1) : nullptr, segment, i,
                              course->GetGap());
                }
            }
        }
    }

    // Whether the straight path from the launcher to the point passes by another animal (not
    // the target or its neighbours) or a rock first.
    Bool IsBlocked(const Math::Vector<Float>& to, const App::Animal* target, const App::Animal* a,
                   const App::Animal* b)
    {
        const Math::Vector<Float>& from = Player()->GetLauncherPosition();
        const Float dx = to.x - from.x;
        const Float dy = to.y - from.y;
        const Float length = std::sqrt(dx * dx + dy * dy);
        if (length < 1.0f)
            return true;
        auto near = [&](const Math::Vector<Float>& p, Float radius) {
            const Float t = ((p.x - from.x) * dx + (p.y - from.y) * dy) / length;
            if (t <= 0.0f || t >= length - 20.0f)
                return false;
            const Float cross = std::fabs((p.x - from.x) * dy - (p.y - from.y) * dx) / length;
            return cross < radius;
        };
        Bool blocked = false;
        ForEachAnimal([&](const App::Animal* animal, const App::Animal*, const App::Animal*, const App::CourseSegment*,
                          SInt32, Float) {
            // A shot is caught by any animal it passes within two radii of.
            if (!blocked && animal != target && animal != a && animal != b &&
                near(animal->mPosition, 2.0f * animal->mRadius - 2.0f))
                blocked = true;
        });
        auto& rocks = Field()->GetObstacleContainer()->GetRocks();
        for (UInt32 i = 0; i < rocks.GetCount() && !blocked; ++i) {
            if (rocks.IsEntryUsed(i) && near(rocks.GetEntry(i)->GetPosition(), 50.0f))
                blocked = true;
        }
        return blocked;
    }

    // Nothing to aim at with either: a shot that passes no animal on its way off the screen,
    // nearest upward (a ring may stand there too).
    Aim FreeShot()
    {
        const Math::Vector<Float>& launcher = Player()->GetLauncherPosition();
        // Not a click on the airstrike's button, which fires instead.
        Float bx = 1e6f;
        Float by = 1e6f;
        ScenePosition("/stage_game", mHarness.Find("/stage_game/airstrike/button_airstrike"), bx, by);
        for (SInt32 k = 0; k < 36; ++k) {
            const Float angle = (90.0f + Float((k % 2 != 0 ? -1 : 1) * ((k + 1) / 2) * 10)) * 3.14159265f / 180.0f;
            const Math::Vector<Float> far(launcher.x + 1500.0f * std::cos(angle), launcher.y + 1500.0f * std::sin(angle),
                                          0.0f, 1.0f);
            const Float x = launcher.x + 200.0f * std::cos(angle);
            const Float y = launcher.y + 200.0f * std::sin(angle);
            if (std::fabs(x - bx) > 100.0f || std::fabs(y - by) > 100.0f) {
                if (!IsBlocked(far, nullptr, nullptr, nullptr))
                    return {true, 0, x, y};
            }
        }
        return {true, 0, launcher.x, launcher.y + 200.0f};
    }

    // The best place for a shot of the kind: the longest run of its colour that the shot reaches
    // unhindered (a run of two is cleared by it); else an animal of its colour.
    Aim ChooseAim(SInt32 kind)
    {
        Aim best;
        ForEachAnimal([&](const App::Animal* animal, const App::Animal* before, const App::Animal* after,
                          const App::CourseSegment* segment, SInt32 index, Float gap) {
            if (!App::Animal::IsMatchableKind(animal->mKind))
                return;
            const SInt32 colour = animal->mKind;
            if (kind != App::Animal::KindJoker && colour != kind && colour != App::Animal::KindJoker)
                return;
            // The run the target stands in, jokers counted with it.
            auto same = [&](const App::Animal* other) {
                return other != nullptr &&
                       (other->mKind == colour || other->mKind == App::Animal::KindJoker ||
                        (colour == App::Animal::KindJoker && App::Animal::IsMatchableKind(other->mKind)));
            };
            SInt32 run = 1;
            for (SInt32 i = index - 1; i >= 0 && same(segment->GetAnimal(i)); --i)
                ++run;
            for (SInt32 i = index + 1; i < segment->GetCount() && same(segment->GetAnimal(i)); ++i)
                ++run;
            // A fuller course closes its ring sooner: its runs come first, but a run of two
            // elsewhere still beats a single here; a single, which adds an animal, goes where
            // there is most room.
            const SInt32 urgency = SInt32(std::max(0.0f, 1500.0f - gap) / 2.0f);
            const SInt32 value =
                run * 1000 + (run >= 2 ? urgency : -urgency) + (same(before) && same(after) ? 20 : 0);
            // A neighbour of another colour on the way catches the shot and makes no run.
            if (value <= best.mValue ||
                IsBlocked(animal->mPosition, animal, same(before) ? before : nullptr, same(after) ? after : nullptr))
                return;
            best = {true, value, animal->mPosition.x, animal->mPosition.y, run, gap};
        });
        return best;
    }


    // The animal in the longest segment, in its middle: where a weapon takes most.
    Bool FrontAnimal(Math::Vector<Float>& position)
    {
        SInt32 best = -1;
        ForEachAnimal([&](const App::Animal* animal, const App::Animal*, const App::Animal*,
                          const App::CourseSegment* segment, SInt32 index, Float) {
            const SInt32 value = segment->GetCount() * 100 - std::abs(segment->GetCount() / 2 - index);
            if (value > best && !IsBlocked(animal->mPosition, animal, nullptr, nullptr)) {
                best = value;
                position = animal->mPosition;
            }
        });
        return best >= 0;
    }

    // A living bee within reach of the launcher.
    Bool ThreateningBee(Math::Vector<Float>& at)
    {
        auto& bees = Field()->GetObstacleContainer()->GetObstacles();
        const Math::Vector<Float>& launcher = Player()->GetLauncherPosition();
        for (UInt32 i = 0; i < bees.GetCount(); ++i) {
            if (!bees.IsEntryUsed(i) || !bees.GetEntry(i)->IsAlive())
                continue;
            const Math::Vector<Float>& p = bees.GetEntry(i)->GetPosition();
            const Float dx = p.x - launcher.x;
            const Float dy = p.y - launcher.y;
            if (dx * dx + dy * dy < 450.0f * 450.0f) {
                at = p;
                return true;
            }
        }
        return false;
    }

    GameHarness& mHarness;
    std::function<App::DrelLogic*()> mLogic;
    UInt32 mFrames = 0;
    const System::Time mStart = GameHarness::Now();
    UInt32 mSwapsInARow = 0;
    UInt32 mHintClicks = 0;
    Style mStyle = Style::kAim;
    Profile mProfile = kExpert;
    std::mt19937 mAimErrors;
    Double mLastClick = -1.0;
    // The free arc each running ring started with; -1 until measured.
    std::map<const App::CourseAnimator*, Float> mRooms;
};

} // namespace Testing
} // namespace Vorn
