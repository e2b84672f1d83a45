/*
 * Owns the app-wide services (game state, sound table, particles, highscores with their online
 * view, score fonts and the pop-up) and brings them up and down together. Init binds them to the
 * graph's root namespace in a fixed order and stops at the first failure. DeInit takes them down
 * in the reverse order and still runs each step after one has failed.
 */
#include "game/app_context.h"

#include "foundation/configuration.h"
#include "foundation/enums.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/root.h"
#include "logic/state.h"

namespace Vorn {
namespace App {

// The game-state and highscore pointers handed over here are only set up later, in Init.
AppContext::AppContext(Logic::IFactory* factory, Float longSide, Float shortSide)
    : mAppProcessor(factory, &mGameState, longSide, shortSide),
      mSoundContainer(&mGameState),
      // Particles follow the game's speed, as the play field's other effects do.
      mParticles(&mGameState),
      mOnlineScores(&mHighscores)
{
}

AppContext::~AppContext() {}

Bool AppContext::Init(Logic::IState* state, const String& basePath)
{
    Graph::IRoot* root = state->GetGraphRoot();
    // The root node must be a namespace; a missing root or another node kind makes Init fail
    // before any member starts.
    Graph::INamespace* nameSpace = root != nullptr ? dynamic_cast<Graph::INamespace*>(root->GetRootNode()) : nullptr;
    if (nameSpace == nullptr)
        return false;
    // From here on a failure returns at once, and members already initialised stay that way.
    if (!mGameState.Init(&mHighscores, state))
        return false;
    mGameState.SetSmallScreen(state->GetConfiguration()->GetScreenClass() == Enums::ScreenClass::SMALL);
    mSoundContainer.BuildTable(nameSpace);
    if (!mParticles.Init(nameSpace, basePath))
        return false;
    if (!mHighscores.Init(state))
        return false;
    if (!mScoresFonts.Init(nameSpace, basePath))
        return false;
    if (!mOnlineScores.Init(nameSpace, basePath))
        return false;
    return mPopup.Init(nameSpace, state->GetConfiguration()->GetLanguage());
}

Bool AppContext::DeInit()
{
    Bool result = mPopup.DeInit();
    // Each call sits left of the && so that it runs even when an earlier step has already failed.
    result = mOnlineScores.DeInit() && result;
    result = mScoresFonts.DeInit() && result;
    if (mHighscores.IsBusy())
        result = mHighscores.CancelRequest() && result;
    result = mParticles.DeInit() && result;
    result = mSoundContainer.DeInit() && result;
    // A session that keeps its hands off an unreadable file refuses this save by design; the
    // player has been told.
    const Bool saved = mGameState.SavePlayerData() || mGameState.IsPlayerDataUnreadable();
    return saved && result;
}

} // namespace App
} // namespace Vorn
