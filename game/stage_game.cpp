/*
 * Runs the game stage: it wires the play field, its five sub-processors and the level handler
 * together, and it loads the chosen level when the stage starts. Once the level's package is
 * loaded and idle, it steps the game state's play state from one request word to the next and
 * shows the matching menu signs. FinishLevel adds the star bonus when a level is won.
 * OnStageAnimate applies view size changes to the play field over two animate calls. OnStageIdle
 * picks the next stage command from the last-level flag and the play state.
 */
#include "game/stage_game.h"

#include "core/package.h"
#include "game/app_context.h"
#include "game/player_data.h"
#include "game/stage_escape.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/root.h"
#include "graph/time/timeline.h"
#include "logic/state.h"

namespace Vorn {
namespace App {

namespace {

// Flow request words of the game state that the stage follows.
constexpr UInt32 kLevelBegins = 1;
// The words this stage writes as results, such as kLevelStarted or kLostShown, fall to the default
// case in FollowPlayState and stay until other code writes a new word.
constexpr UInt32 kLevelStarted = 2;
constexpr UInt32 kZenBegins = 3;
constexpr UInt32 kRunning = 4;
constexpr UInt32 kPlaying = 5;
constexpr UInt32 kLost = 9;
constexpr UInt32 kLostShown = 10;
constexpr UInt32 kWon = 12;
constexpr UInt32 kWonShown = 13;
constexpr UInt32 kPauseAsked = 17;
constexpr UInt32 kPauseShown = 18;
constexpr UInt32 kLeave = 20;
constexpr UInt32 kTenthStageCleared = 21;
constexpr UInt32 kRestart = 22;
constexpr UInt32 kGoOn = 23;

// Bonus for a run's star count, before the pass multiplier; any count other than 1 to 3 gives 0.
UInt32 StarBonus(UInt32 stars)
{
    switch (stars) {
    case 1:
        return 50000;
    case 2:
        return 100000;
    case 3:
        return 250000;
    default:
        return 0;
    }
}

} // namespace

StageGame::StageGame(Logic::IFactory* factory, AppContext* context)
    : Logic::BaseStage(factory, String("game_stage_id"), String("game_stage")),
      mContext(context),
      mPlayfield(context),
      mAnimals(factory, &mPlayfield),
      mCourses(factory, &mPlayfield),
      mPlayer(factory, &mPlayfield),
      mScore(factory, &mPlayfield),
      mGameMenu(factory, &mPlayfield),
      mLevelHandler(&mPlayfield, &mAnimals, &mCourses, &mPlayer, &mScore),
      mFirstStep(false),
      mViewScaleCountdown(0),
      mViewWidth(0.0f),
      mViewHeight(0.0f),
      mLastLevelFinished(false),
      mDetail(true)
{
    // The player uses the play field's weapon container, and the game menu reaches the player
    // through its processor.
    mPlayer.SetWeaponContainer(mPlayfield.GetWeaponContainer());
    mGameMenu.SetPlayerProcessor(&mPlayer);
}

StageGame::~StageGame() {}

void StageGame::InitLevelData(IFileInterface* fileInterface, Enums::FileCategory category)
{
    mLevelHandler.Init(fileInterface, category);
}

Bool StageGame::OnInit(Logic::IState* state, Logic::IStageProcessor*)
{
    Graph::IRoot* root = state->GetGraphRoot();
    Graph::INamespace* nameSpace = dynamic_cast<Graph::INamespace*>(root->GetRootNode());
    // If the play field fails to bind, no child processors are added and the stage reports
    // failure.
    if (!mPlayfield.Init(nameSpace, String("/stage_game")))
        return false;
    mLevelHandler.ClearPackages();
    mLevelHandler.SetGraphRoot(nameSpace);
    mProcessor->AddChild(mAnimals.GetProcessor());
    mProcessor->AddChild(mCourses.GetProcessor());
    mProcessor->AddChild(mScore.GetProcessor());
    mProcessor->AddChild(mPlayer.GetProcessor());
    mProcessor->AddChild(mGameMenu.GetProcessor());
    mViewScaleCountdown = 0;
    mFirstStep = false;
    mStage->CreateStageTimeline(state, String("/stage_game/screen_timeline"), 0.25f, 0.5f);
    // Without the node the play field comes in without its fade.
    mPlayfieldTimeline.GetReference(state->GetGraphRoot(), String("/stage_game/playfield_timeline"));
    return true;
}

Bool StageGame::OnDeInit(Logic::IState*, Logic::IStageProcessor*)
{
    // The timeline is released first and its result kept, so DeInit of the play field still runs
    // when that release fails, and a failure of either makes the result false.
    const Bool released = mPlayfieldTimeline.Remove();
    return mPlayfield.DeInit() && released;
}

void StageGame::OnStageStart(Logic::IState*, Logic::IStageProcessor*)
{
    GameState* gameState = mContext->GetGameState();
    // kLevelBegins waits here until the level package is ready; only OnStageRunning moves it on.
    gameState->SetPlayState(kLevelBegins);
    mGameMenu.HideSignNow();
    mGameMenu.ShowSign(GameMenuProcessor::kLevelStart);
    mGameMenu.ShowLevelStart(gameState->GetLevel());
    // The fade covers 0 to 0.25 seconds once and is left rewound and stopped, so it starts only
    // when FollowPlayState sees kLevelBegins.
    if (Graph::ITimeline* timeline = mPlayfieldTimeline.Get()) {
        timeline->SetStartTime(0.0f);
        timeline->SetEndTime(0.25f);
        timeline->SetNumberOfLoops(0);
        timeline->SetAutoRewind(false);
        timeline->Rewind();
        timeline->Stop();
    }
    mLevelHandler.LoadResource(gameState->GetLevel());
    // mFirstStep makes OnStageRunning arm the view scale on the first step with the package ready,
    // and it keeps OnStageAnimate from arming it earlier.
    mFirstStep = true;
    mViewScaleCountdown = 0;
    mLastLevelFinished = false;
}

void StageGame::OnStageRunning(Logic::IState* state, Logic::IStageProcessor*)
{
    IPackage* package = mLevelHandler.GetCurrentPackage();
    // Until the package is loaded and not busy the play state is not followed, so requests such as
    // a pause wait; escape handling runs on every step regardless.
    if (package != nullptr && package->IsLoaded() && !package->IsBusy()) {
        if (mFirstStep) {
            mFirstStep = false;
            mViewScaleCountdown = 2;
        }
        FollowPlayState();
    }
    LeaveFullScreenOnEscape(state);
}

void StageGame::FollowPlayState()
{
    GameState* gameState = mContext->GetGameState();
    Graph::ITimeline* timeline = mPlayfieldTimeline.Get();
    switch (gameState->GetPlayState()) {
    case kLevelBegins:
        // The playfield fade set up in OnStageStart begins only now, after loading.
        gameState->SetPlayState(kLevelStarted);
        if (timeline != nullptr)
            timeline->Start();
        break;
    case kZenBegins:
        // Zen reuses the playfield timeline as a loop from 1 to 121 seconds that repeats for ever
        // and rewinds when stopped; outside zen the word still moves on to kRunning.
        if (gameState->IsZen() && timeline != nullptr) {
            timeline->SetStartTime(1.0f);
            timeline->SetEndTime(121.0f);
            timeline->SetNumberOfLoops(-1);
            timeline->SetAutoRewind(true);
            timeline->Rewind();
            timeline->Start();
        }
        gameState->SetPlayState(kRunning);
        break;
    case kRunning:
        gameState->SetPlayState(kPlaying);
        break;
    case kLost:
        // Each shown word makes its sign appear once: the next call finds kLostShown and does
        // nothing.
        gameState->SetPlayState(kLostShown);
        if (gameState->IsZen()) {
            mGameMenu.ShowSign(GameMenuProcessor::kZen);
            gameState->CloseZenRun();
        } else {
            mGameMenu.ShowSign(GameMenuProcessor::kFailed);
        }
        break;
    case kWon:
        gameState->SetPlayState(kWonShown);
        FinishLevel();
        break;
    case kPauseAsked:
        gameState->SetPlayState(kPauseShown);
        mGameMenu.ShowSign(GameMenuProcessor::kPause);
        break;
    case kLeave:
        // The word stays kLeave so that OnStageIdle can send the player to the menu or the map.
        mStage->RequestStop();
        mGameMenu.HideSign();
        break;
    case kRestart:
        if (gameState->IsZen()) {
            // A new run clears the started-from-menu flag; a replay stays the menu's game, and
            // leaving it returns to the menu as the first run would.
            const Bool fromMenu = gameState->IsLevelChosen();
            gameState->CloseZenRun();
            gameState->StartZen();
            gameState->SetLevelChosen(fromMenu);
        }
        mLevelHandler.LoadResource(gameState->GetLevel());
        // A restart goes straight to kLevelStarted, skipping kLevelBegins, so the playfield fade
        // is not played again.
        gameState->SetPlayState(kLevelStarted);
        mGameMenu.ShowSign(GameMenuProcessor::kLevelStart);
        mGameMenu.ShowLevelStart(gameState->GetLevel());
        break;
    case kGoOn:
        // After the last level nothing advances; OnStageIdle then sends kGameToEnd.
        if (!mLastLevelFinished) {
            const UInt32 level = gameState->NextLevel();
            const PlayerData* player = gameState->GetCurrentPlayer();
            // A new frontier reached just after a tenth level sends the player to the map. For
            // example, NextLevel returning 11 with a frontier of 11 sets kTenthStageCleared.
            // Returning 11 with a frontier of 15, or returning 12, keeps kGoOn, and OnStageIdle
            // then starts the game stage again.
            if (level % 10 == 1 && player != nullptr && level == player->GetFrontier())
                gameState->SetPlayState(kTenthStageCleared);
        }
        mStage->RequestStop();
        break;
    default:
        break;
    }
}

void StageGame::FinishLevel()
{
    GameState* gameState = mContext->GetGameState();
    // The menu gets the score before the bonus, then the total after it: with 40000 points, 3
    // stars and a pass of 2 the run gains 250000 × 2 = 500000 and the target is 540000. Without a
    // current player the multiplier is 0 and no bonus is added.
    mGameMenu.SetFinishedScores(gameState->GetRunScore());
    const PlayerData* player = gameState->GetCurrentPlayer();
    const UInt32 multiplier = player != nullptr ? player->GetPass() : 0;
    gameState->AddRunScore(StarBonus(gameState->GetRunStars()) * multiplier);
    mGameMenu.SetTargetTotal(gameState->GetRunScore());
    mGameMenu.SetTimeBonusFactor(multiplier);
    mGameMenu.ShowSign(GameMenuProcessor::kFinished);
    mLevelHandler.OnLevelFinished();
    // The campaign score is submitted only after the bonus was added.
    gameState->SubmitCampaignScore();
    mLastLevelFinished = gameState->GetLevel() == gameState->GetLastLevel();
}

void StageGame::OnStageAnimate(Logic::IState*, Logic::IStageProcessor*)
{
    const GameState* gameState = mContext->GetGameState();
    const Float width = gameState->GetViewWidth();
    // In zen the view offset is added to the height, so a change of offset also rescales the view.
    const Float height = gameState->GetViewHeight() + (gameState->IsZen() ? gameState->GetViewOffset() : 0.0f);
    if (width != mViewWidth || height != mViewHeight) {
        mViewWidth = width;
        mViewHeight = height;
        // While the first load is pending the change is only recorded; OnStageRunning arms the
        // countdown once the package is ready.
        if (!mFirstStep)
            mViewScaleCountdown = 2;
    }
    Graph::INode* framebuffer = mPlayfield.GetFramebuffer();
    // The framebuffer node is active for the one animate call that sets the new scale and is
    // switched off on the next; a countdown of 0 leaves it untouched.
    if (mViewScaleCountdown == 2) {
        if (framebuffer != nullptr)
            framebuffer->SetActive(true);
        mPlayfield.SetViewScale(mViewWidth, mViewHeight);
        mViewScaleCountdown = 1;
    } else if (mViewScaleCountdown == 1) {
        if (framebuffer != nullptr)
            framebuffer->SetActive(false);
        mViewScaleCountdown = 0;
    }
}

void StageGame::OnStageIdle(Logic::IState*, Logic::IStageProcessor*)
{
    const GameState* gameState = mContext->GetGameState();
    // The checks run in order, so a finished last level wins over a leave request.
    if (mLastLevelFinished)
        SetCommand(kGameToEnd);
    else if (gameState->GetPlayState() == kLeave)
        SetCommand(gameState->IsLevelChosen() ? kGameToMenu : kGameToMap);
    else
        SetCommand(gameState->GetPlayState() == kTenthStageCleared ? kGameToMap : kToGame);
}

} // namespace App
} // namespace Vorn
