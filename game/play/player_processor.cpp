/*
 * Drives the player's launcher once per logic step. OnStep finishes a pending animal swap, reads
 * the pointer into mPointer, advances the airstrike salvo, moves the airstrike button while the
 * level starts and updates the pointer image. It then dispatches on the game state's play state,
 * and only when that dispatch returns true does it update the launcher, ease the slow motion and
 * handle the shot. OnInit binds the scene nodes by path, registers the launcher animations'
 * timelines with the processor and binds the tutorial concealer; Reset and ReleaseHeldObjects
 * return the launcher's animals and weapon to their pools. The play state, tranquilliser times and
 * time factor live in the shared GameState and are both read and written here.
 */
#include "game/play/player_processor.h"

#include <cmath>
#include <cstdio>

#include "core/configuration.h"
#include "foundation/debug.h"
#include "foundation/math.h"
#include "game/app_processor.h"
#include "game/game_state.h"
#include "game/helpers.h"
#include "game/play/animal.h"
#include "game/play/animal_container.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/explosion_handler.h"
#include "game/play/play_field.h"
#include "game/play/play_seed.h"
#include "game/play/flying_object.h"
#include "game/play/obstacle.h"
#include "game/play/weapon.h"
#include "graph/display_text.h"
#include "graph/input/button.h"
#include "graph/input/button_event.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/parameters.h"
#include "graph/root.h"
#include "graph/time/timeline.h"
#include "graph/transform/transform.h"
#include "graph/view/camera.h"
#include "logic/device_handler.h"
#include "logic/processor.h"
#include "logic/state.h"

namespace Vorn {
namespace App {

namespace {

// Effect id started at the launcher position once the delay after a lost level has run out.
constexpr UInt32 kEffectLauncherExplosion = 38;
// Seconds the voice timer counts between entering the lost state and the launcher explosion.
constexpr Float kExplosionDelay = 0.3f;

// An unbound reference is ignored, so callers need not check the binding before showing or hiding
// a node.
void SetNodeActive(const Logic::GraphINode& reference, Bool active)
{
    if (Graph::INode* node = reference.GetNode())
        node->SetActiveAndVisible(active);
}

// An unbound node counts as inactive, so hidden and missing content are treated alike.
Bool IsNodeActive(const Logic::GraphINode& reference)
{
    const Graph::INode* node = reference.GetNode();
    return node != nullptr && node->IsActiveAndVisible();
}

// Reads the translation from elements 12 to 14 of the node's transform matrix. An unbound
// reference yields the origin, so positions of missing content come out as (0, 0, 0) rather than
// failing.
Math::Vector<Float> Translation(const Logic::GraphNodeT<Graph::ITransform>& reference)
{
    if (!reference.IsValid())
        return Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f);
    const Math::Matrix<float>& m = static_cast<const Graph::ITransform*>(reference.Get())->GetTransform();
    return Math::Vector<Float>(m[12], m[13], m[14], 1.0f);
}

} // namespace

// Unless another handler is passed, effects start through the play field's explosion handler. The
// launch speed starts at DefaultLaunchSpeed, and the tutorial radius starts at 80.
PlayerProcessor::PlayerProcessor(Logic::IFactory* factory, Playfield* playfield, ExplosionHandler* effects)
    : PlayProcessor(factory, playfield),
      mGameState(playfield->GetGameState()),
      mEffects(effects != nullptr ? effects : playfield->GetExplosionHandler()),
      mWeapons(nullptr),
      mTutorialAnyWhere(false),
      mTutorialStep(0),
      mTutorialTarget(0.0f, 0.0f, 0.0f, 1.0f),
      mTutorialRadius(80),
      mTutorialRowA(0.0f, 0.0f, 0.0f, 1.0f),
      mTutorialRowB(0.0f, 0.0f, 0.0f, 1.0f),
      mLauncherPosition(0.0f, 0.0f, 0.0f, 1.0f),
      mExplosionPending(false),
      mAimAngle(0.0f),
      mLastPointer{0.0f, 0.0f},
      mTouchIndex(0),
      mLoadedAnimal(nullptr),
      mNextAnimal(nullptr),
      mLoadedWeapon(nullptr),
      mLaunchSpeed(DefaultLaunchSpeed),
      mSpecialShots(0),
      mRhinoSpeedLimit(800.0f),
      mRocketTimer(0.0f),
      mRocketsLeft(0),
      mRocketAngle(0.0f),
      mAttemptSalvoFired(false),
      mRocketsLeftOffset(0.0f, 0.0f, 0.0f, 0.0f),
      mTutorialDimmed(false),
      mAwaitingRelease(false),
      mSelector(playfield->GetAnimalContainer()),
      mRng()
{
    // Seeds the generator from GetPlaySeed, so its draws follow that seed.
    mRng.Seed(GetPlaySeed());
}

PlayerProcessor::~PlayerProcessor() {}

// acos of x over the length gives an angle in [0, pi], and a negative y mirrors it to 2 pi minus
// that angle. For example, (0, -1) gives acos(0) = pi/2, and because y < 0 the result is 3 pi/2.
// The work is done in double and then narrowed to Float.
Float PlayerProcessor::GetVectorAngle(const Math::Vector<Float>& v)
{
    const Float a = Float(std::acos(Double(v.x) / std::sqrt(Double(v.x) * v.x + Double(v.y) * v.y)));
    return v.y < 0.0f ? Float(Math::TwoPi) - a : a;
}

// Because the lookup and the registration go through the reference itself, several references may
// bind one path, as the camera and its transform do.
template <typename T>
void PlayerProcessor::Bind(Logic::IState* state, Logic::GraphNodeT<T>& reference, const char* path)
{
    // A missing node stays unbound and stays out of the observer, which would fail the Init.
    if (reference.GetReference(state->GetGraphRoot(), String(path))->IsValid())
        mProcessor->AddGraphNode(&reference);
}

// The nodes are bound before SetLaunchSpeed runs, because that call also scales the launcher
// timeline and does so only when the timeline is bound.
Bool PlayerProcessor::OnInit(Logic::IState* state)
{
    Bind(state, mCamera, "/camera");
    Bind(state, mCameraTransform, "/camera");
    Bind(state, mLauncherTimeline, "/stage_game/ramp/timeline");
    Bind(state, mLauncherTransform, "/stage_game/ramp/transform");
    Bind(state, mLauncherInnerTransform, "/stage_game/ramp/inner_transform");
    Bind(state, mLauncherRotation, "/stage_game/ramp/rotation");
    Bind(state, mLauncherShadow, "/stage_game/ramp/ramp_shadow");
    Bind(state, mLauncherShadowRotation, "/stage_game/ramp/shadow_rotation");
    Bind(state, mLauncherBase, "/framebuffer/ramp_base/transform_base");
    Bind(state, mTutorial, "/stage_game/tutorial");
    Bind(state, mTutorialTimeline, "/stage_game/tutorial/timeline");
    Bind(state, mTutorialPosition, "/stage_game/tutorial/position");
    Bind(state, mTutorialText, "/stage_game/tutorial/tutorialtext");
    Bind(state, mTutorialTextTransform, "/stage_game/tutorial/tutorialtext");
    Bind(state, mTutorialArrow, "/stage_game/tutorial/tutorialarrow");
    Bind(state, mAirstrikeEvents, "/stage_game/airstrike/button_airstrike");
    Bind(state, mAirstrikeButton, "/stage_game/airstrike/button_airstrike");
    Bind(state, mAirstrikeButtonTransform, "/stage_game/airstrike/button_airstrike");
    Bind(state, mRocketsLeftText, "/stage_game/airstrike/weapons_left");
    Bind(state, mRocketsLeftTransform, "/stage_game/airstrike/weapons_left");
    Bind(state, mAirstrikeColor, "/stage_game/airstrike/parameters");
    // The content may offer fewer places than the processor holds: the first missing one ends them.
    Graph::IRoot* graphRoot = state->GetGraphRoot();
    // Place nodes are numbered from 1 (place1 up to place4). A gap stops the search, so any places
    // after the gap stay unbound.
    for (UInt32 i = 0; graphRoot != nullptr && i < MaxAirstrikePlaces; ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), "/stage_game/airstrike/place%u", i + 1);
        Graph::INode* place = graphRoot->FindNode(String(path));
        if (place == nullptr)
            break;
        place->RemoveReference();
        Bind(state, mAirstrikePlaces[i], path);
    }
    Bind(state, mPauseButtonBar, "/stage_game/scorebar/bar/pause_button");
    Bind(state, mPauseButtonNormal, "/stage_game/scorebar/normal/pause_button");
    Bind(state, mScoreBarPosition, "/stage_game/scorebar/position");

    BuildAnimations();
    // The animation timelines join the processor's stepables so that they advance with it.
    // SetLaunchSpeed then applies the default speed's scale, 500 / 300 ≈ 1.67, to all of them.
    mProcessor->AddStepable(mVoiceTimer.GetTimeframe());
    mProcessor->AddStepable(mKickAnim.GetTimeline());
    mProcessor->AddStepable(mNextHopAnim.GetTimeline());
    mProcessor->AddStepable(mNextSizeAnim.GetTimeline());
    mProcessor->AddStepable(mSwapOutAnim.GetTimeline());
    mProcessor->AddStepable(mSwapInAnim.GetTimeline());
    SetLaunchSpeed(mLaunchSpeed);

    Graph::IRoot* root = state->GetGraphRoot();
    auto* top = root != nullptr ? dynamic_cast<Graph::INamespace*>(root->GetRootNode()) : nullptr;
    // The concealer is the only binding whose failure fails the init; every other node may be
    // missing.
    if (top == nullptr || !mConcealer.Init(top, String("/stage_game/tutorial_concealer"))) {
        Debug::Trace("App::PlayerProcessor::OnInit(): The tutorial concealer could not be bound");
        return false;
    }
    // The airstrike button starts inactive, so IsOnAirstrikeButton ignores clicks on it.
    SetNodeActive(mAirstrikeEvents, false);
    // The offset is measured once, from the positions the content gives, so that
    // PlaceAirstrikeButton can keep the rockets-left text beside the button wherever the button
    // moves.
    if (mAirstrikeButtonTransform.IsValid() && mRocketsLeftTransform.IsValid())
        mRocketsLeftOffset = Translation(mRocketsLeftTransform) - Translation(mAirstrikeButtonTransform);
    return true;
}

Bool PlayerProcessor::OnDeInit(Logic::IState*)
{
    return mConcealer.DeInit();
}

void PlayerProcessor::OnAnimate(Logic::IState* state)
{
    IConfiguration* configuration = state->GetConfiguration();
    // The concealer is updated only while the app run state is RUNNING, so it holds still
    // otherwise.
    if (configuration != nullptr && configuration->GetAppRunState() == Enums::AppRunState::RUNNING)
        mConcealer.Update();
}

// Only x and y of the launcher position are cleared, so its z stays as it was. The airstrike
// button is re-enabled at full alpha, but its event node stays inactive.
void PlayerProcessor::Reset()
{
    ReleaseHeldObjects();
    mLauncherPosition.x = 0.0f;
    mLauncherPosition.y = 0.0f;
    mLastPointer[0] = 0.0f;
    mLastPointer[1] = 0.0f;
    mExplosionPending = false;
    mTouchIndex = 0;
    mLaunchSpeed = DefaultLaunchSpeed;
    mVoiceTimer.GetTimeframe()->Reset();
    mSpecialShots = 0;
    mRocketTimer = 0.0f;
    mRocketsLeft = 0;
    mAttemptSalvoFired = false;
    mTutorialDimmed = false;
    mAwaitingRelease = false;
    if (mAirstrikeEvents.IsValid()) {
        SetNodeActive(mAirstrikeEvents, false);
        SetAirstrikeButton(true, 1.0f);
    }
    mConcealer.Reset();
}

// ReleaseAnimal clears each pointer it is given, and the weapon pointer is cleared here, so a
// second call releases nothing twice.
void PlayerProcessor::ReleaseHeldObjects()
{
    ReleaseAnimal(mLoadedAnimal);
    ReleaseAnimal(mNextAnimal);
    if (mLoadedWeapon != nullptr) {
        ReleaseWeapon(mLoadedWeapon);
        mLoadedWeapon = nullptr;
    }
}

// Takes the pointer by reference so the caller's slot is always cleared, even when it already held
// null.
void PlayerProcessor::ReleaseAnimal(Animal*& animal)
{
    if (animal != nullptr)
        mPlayfield->GetAnimalContainer()->ReleaseAnimal(animal, 0);
    animal = nullptr;
}

// Both coordinates are snapped to a grid whose step is the app's units per pixel and whose origin
// is 0. The step falls back to 1 when there is no app or the app reports a step of 0 or less.
void PlayerProcessor::SetLauncherPosition(Float x, Float y)
{
    const AppProcessor* app = mPlayfield->GetAppProcessor();
    const Float step = app != nullptr && app->GetUnitsPerPixel() > 0.0f ? app->GetUnitsPerPixel() : 1.0f;
    mLauncherPosition.x = AlignToPixelGrid(x, 0.0f, step);
    mLauncherPosition.y = AlignToPixelGrid(y, 0.0f, step);
}

void PlayerProcessor::PoseLauncher(Float angle)
{
    // The ramp and its shadow turn to angle + pi, so an aim angle of 0 rotates them to pi. The
    // shadow's own position follows the kick animation, not the launcher position.
    const Float turned = angle + Float(Math::Pi);
    if (Graph::ITransform* transform = mLauncherTransform.Get())
        transform->SetPosition(mLauncherPosition);
    if (Graph::ITransform* rotation = mLauncherRotation.Get())
        rotation->SetRotationZ(turned);
    if (Graph::ITransform* shadow = mLauncherShadow.Get())
        shadow->SetPosition(mKickAnim.GetValue());
    if (Graph::ITransform* shadowRotation = mLauncherShadowRotation.Get()) {
        shadowRotation->SetPosition(mLauncherPosition);
        shadowRotation->SetRotationZ(turned);
    }
    if (Graph::ITransform* base = mLauncherBase.Get())
        base->SetPosition(mLauncherPosition);
}

void PlayerProcessor::SetLaunchSpeed(Float speed)
{
    mLaunchSpeed = speed;
    // Worked values: a speed of 500 gives a scale of 1.67, 600 gives 2, and 900 is capped at 2.
    SetLauncherTimeScale(std::fmin(speed / 300.0f, 2.0f));
}

void PlayerProcessor::SetLauncherTimeScale(Float scale)
{
    // Timelines ignore a scale that is not above 0, so a speed of 0 or less keeps the last one.
    mKickAnim.GetTimeline()->SetTimeScale(scale);
    mNextHopAnim.GetTimeline()->SetTimeScale(scale);
    mNextSizeAnim.GetTimeline()->SetTimeScale(scale);
    if (Graph::ITimeline* timeline = mLauncherTimeline.Get())
        timeline->SetTimeScale(scale);
}

// Both tranquilliser timers count down by dt. The factor then moves by half of dt per step:
// towards 0.1 while the strong timer runs, otherwise towards 0.3 while the mild timer runs, and
// otherwise up to 1.
void PlayerProcessor::UpdateSlowMotion(Float dt)
{
    Float strong = mGameState->GetBigTranqTime();
    Float mild = mGameState->GetTranqTime();
    // The later checks read the decremented values, so a timer that reaches 0 in this step already
    // counts as off. The timers may go below 0.
    if (strong > 0.0f)
        mGameState->SetBigTranqTime(strong -= dt);
    if (mild > 0.0f)
        mGameState->SetTranqTime(mild -= dt);
    const Float h = dt * 0.5f;
    Float f = mGameState->GetTimeFactor();
    if (strong > 0.0f) {
        f = f > 0.1f ? f - h : 0.1f;
    } else if (mild > 0.0f) {
        // The snap window reaches dt * 0.75 on each side of 0.3, which is wider than the step h =
        // dt * 0.5, so the factor cannot jump over it. For example, with dt = 0.02 and f = 0.31,
        // the window is 0.285 to 0.315, so f becomes 0.3.
        const Float t = dt * 0.5f * 3.0f * 0.5f;
        if (f > 0.3f - t && f < 0.3f + t)
            f = 0.3f;
        else
            f = f > 0.3f ? f - h : f + h;
    } else {
        f = f < 1.0f ? f + h : 1.0f;
    }
    mGameState->SetTimeFactor(f);
}

// All four flags are cleared first, so a step without a device handler reads as no input. The
// return value is true only when the pointer lies inside the launcher circle.
Bool PlayerProcessor::ReadPointer(Logic::IState* state, Pointer& pointer)
{
    Logic::IDeviceHandler* devices = state->GetDeviceHandler();
    pointer.mPrimary = pointer.mSecondary = pointer.mThird = pointer.mAtLauncher = false;
    if (devices == nullptr)
        return false;
    Float x = 0.0f;
    Float y = 0.0f;
    Bool touchDown = false;
    const UInt32 touches = devices->GetNumberOfTouches();
    if (touches > 0) {
        // The first touch that is down is chosen. When none is down, mTouchIndex keeps its earlier
        // value, and that touch's position is read. The mouse is used only when there are no
        // touches at all.
        for (UInt32 i = 0; i < touches; ++i) {
            if (devices->IsTouchDown(i)) {
                mTouchIndex = i;
                break;
            }
        }
        devices->GetTouchPosition(mTouchIndex, x, y);
        touchDown = devices->IsTouchDown(mTouchIndex);
    } else {
        devices->GetMousePosition(x, y);
    }
    pointer.mScreen = Math::Vector<Float>(x, y, 0.0f, 1.0f);

    Math::Vector<Float> world(x, y, 0.0f, 1.0f);
    // The screen point is unprojected at the camera's distance, the negated z of its translation.
    // On levels other than 0, half the view offset is then added to the world y.
    if (const Graph::ICamera* camera = mCamera.Get())
        camera->UnprojectScreenPoint(world, x, y, -Translation(mCameraTransform).z);
    if (mGameState->GetLevel() != 0)
        world.y += mGameState->GetViewOffset() * 0.5f;
    world.z = 0.0f;
    pointer.mWorld = world;
    // The w components are subtracted too; with both at 1 the aim's w is 0, which makes it a
    // direction.
    pointer.mAim = Math::Vector<Float>(world.x - mLauncherPosition.x, world.y - mLauncherPosition.y,
                                       -mLauncherPosition.z, world.w - mLauncherPosition.w);

    pointer.mPrimary = devices->IsMouseButtonDown(Enums::MouseButton::LEFT) || touchDown;
    pointer.mSecondary = devices->IsMouseButtonDown(Enums::MouseButton::RIGHT);
    pointer.mThird = devices->IsMouseButtonDown(Enums::MouseButton::MIDDLE);
    Float wheelX = 0.0f;
    Float wheelY = 0.0f;
    // Any wheel movement on either axis counts as the third button.
    if (devices->GetMouseWheelDelta(wheelX, wheelY) && (wheelX != 0.0f || wheelY != 0.0f))
        pointer.mThird = true;

    // An unchanged position with no button down returns early, leaving mLastPointer and the aim
    // angle as they were.
    if (x == mLastPointer[0] && y == mLastPointer[1] && !pointer.AnyButton())
        return false;
    const Float ax = pointer.mAim.x;
    const Float ay = pointer.mAim.y;
    // Inside the 80-unit circle the aim angle is not updated, so the launcher keeps its last
    // direction. For example, an aim of (30, 40) gives 2500 < 6400, so the pointer is at the
    // launcher.
    if (ax * ax + ay * ay < LauncherRadius * LauncherRadius) {
        pointer.mAtLauncher = true;
        return true;
    }
    // The last position is stored only outside the circle, so returning to a spot that was last
    // seen inside the circle still counts as a move.
    mLastPointer[0] = x;
    mLastPointer[1] = y;
    mAimAngle = GetVectorAngle(pointer.mAim);
    return false;
}

void PlayerProcessor::UpdatePointerImage()
{
    AppProcessor* app = mPlayfield->GetAppProcessor();
    if (app == nullptr)
        return;
    const UInt32 playState = mGameState->GetPlayState();
    // States 4 to 7 are the playing and tutorial states. When neither an animal nor a weapon is
    // loaded, the pointer image stays as it was.
    if (playState >= PlayStart && playState <= PlayTutorialAnywhere) {
        if (mLoadedAnimal != nullptr)
            app->SetPointerForAnimal(UInt32(mLoadedAnimal->GetKind()));
        else if (mLoadedWeapon != nullptr)
            app->SetPointerForWeapon(mLoadedWeapon->GetKind());
    } else {
        app->SetDefaultPointer();
    }
}

Bool PlayerProcessor::IsOnAirstrikeButton(const Pointer& pointer) const
{
    // The button dimmed under a hint takes no click: it falls to the hint.
    if (mTutorialDimmed || !IsNodeActive(mAirstrikeEvents))
        return false;
    // The reach is tested separately on x and y, so the hit area is a square 120 units wide around
    // the button.
    const Math::Vector<Float> button = Translation(mAirstrikeButtonTransform);
    return std::fabs(pointer.mWorld.x - button.x) < AirstrikeButtonReach &&
           std::fabs(pointer.mWorld.y - button.y) < AirstrikeButtonReach && !IsTargetAt(pointer.mWorld);
}

// Checks weapons first, then used obstacle slots up to the used end with no extra margin, then
// each course animal within CourseAnimalReach of its position, comparing squared distances.
Bool PlayerProcessor::IsTargetAt(const Math::Vector<Float>& point) const
{
    if (mWeapons != nullptr && mWeapons->FindWeaponAt(point) != nullptr)
        return true;
    if (ObstacleContainer* obstacles = mPlayfield->GetObstacleContainer()) {
        GraphInstanceContainer<Obstacle>& bees = obstacles->GetObstacles();
        for (UInt32 i = 0; i < bees.GetUsedEnd(); ++i) {
            if (bees.IsEntryUsed(i) && bees.GetEntry(i)->IsNearTyped(point, 0.0f))
                return true;
        }
    }
    const CourseHandler* courses = mPlayfield->GetCourseHandler();
    for (UInt32 i = 0; courses != nullptr && i < courses->GetCourseCount(); ++i) {
        const CourseAnimator* course = courses->GetCourse(i);
        const UInt32 count = course->CountAnimals();
        for (UInt32 j = 0; j < count; ++j) {
            const Math::Vector<Float>& at = course->GetAnimalAt(j)->GetPosition();
            const Float dx = at.x - point.x;
            const Float dy = at.y - point.y;
            if (dx * dx + dy * dy < CourseAnimalReach * CourseAnimalReach)
                return true;
        }
    }
    return false;
}

void PlayerProcessor::PlaceAirstrikeButton()
{
    // Unbound places are skipped, so the picked index refers to the bound places in their content
    // order.
    Array<Math::Vector<Float>> places;
    for (const auto& place : mAirstrikePlaces) {
        if (place.IsValid())
            places.Add(Translation(place));
    }
    Graph::ITransform* button = mAirstrikeButtonTransform.Get();
    if (places.IsEmpty() || button == nullptr)
        return;
    Array<const CourseRecord*> courses;
    const CourseHandler* handler = mPlayfield->GetCourseHandler();
    for (UInt32 i = 0; handler != nullptr && i < handler->GetCourseCount(); ++i)
        courses.Add(handler->GetCourse(i)->GetCourseRecord());
    const Math::Vector<Float>& place = places[SInt32(PickAirstrikePlace(places, courses))];
    // The button keeps its own z and takes only x and y from the chosen place.
    const Math::Vector<Float> at(place.x, place.y, Translation(mAirstrikeButtonTransform).z, 1.0f);
    button->SetPosition(at);
    if (Graph::ITransform* count = mRocketsLeftTransform.Get())
        count->SetPosition(Math::Vector<Float>(at.x + mRocketsLeftOffset.x, at.y + mRocketsLeftOffset.y,
                                               Translation(mRocketsLeftTransform).z, 1.0f));
}

Bool PlayerProcessor::IsOnPauseButton(const Pointer& pointer) const
{
    // The buttons' y is taken relative to the score bar, so the bar's offset is added before
    // testing.
    const Float barY = Translation(mScoreBarPosition).y;
    for (const auto* reference : {&mPauseButtonBar, &mPauseButtonNormal}) {
        if (!reference->IsValid())
            continue;
        const Math::Vector<Float> button = Translation(*reference);
        // The first button whose box holds the point decides. If a target lies under the point,
        // the result is false, and the other button is not tested.
        if (std::fabs(pointer.mWorld.x - button.x) < PauseButtonReach &&
            std::fabs(pointer.mWorld.y - (button.y + barY)) < PauseButtonReach)
            return !IsTargetAt(pointer.mWorld);
    }
    return false;
}

void PlayerProcessor::SetAirstrikeButton(Bool enabled, Float alpha)
{
    if (Graph::IButton* button = mAirstrikeButton.Get())
        button->SetEnabled(enabled);
    if (Graph::IParameters* colour = mAirstrikeColor.Get())
        colour->SetColor(1, Color{1.0f, 1.0f, 1.0f, alpha});
}

// A true result lets OnStep go on to update the launcher, ease the slow motion and handle the
// shot. A false result ends the step after the dispatch.
Bool PlayerProcessor::DispatchPlayState(Logic::IState* state, Pointer& pointer, Float dt)
{
    switch (mGameState->GetPlayState()) {
    case PlayStart:
    case PlayRunning:
        LoadLauncher();
        // The first step of a level shows the launcher, hides the hint and starts the tutorial at
        // step 1. Later running steps hand the hint to HandleTutorial.
        if (mGameState->GetPlayState() == PlayStart) {
            SetNodeActive(mLauncherTransform, true);
            SetNodeActive(mLauncherShadow, true);
            SetNodeActive(mTutorial, false);
            mTutorialStep = 1;
        } else {
            HandleTutorial(state);
        }
        if (pointer.mPrimary && IsOnAirstrikeButton(pointer)) {
            // The press belongs to the button until it is let go: it launches nothing, not even
            // once the button has gone with its salvo. The shot handling sees the press still
            // held, so that it waits for the release.
            FireAirstrike();
            mAwaitingRelease = true;
        } else if (pointer.mPrimary && IsOnPauseButton(pointer)) {
            // Returning false keeps the press that paused the game from reaching the shot
            // handling.
            mGameState->SetPlayState(PlayPause);
            return false;
        }
        return true;
    case PlayWon:
        ReleaseHeldObjects();
        mGameState->SetTranqTime(0.0f);
        mGameState->SetBigTranqTime(0.0f);
        if (mWeapons != nullptr)
            mWeapons->ReleaseAll();
        return true;
    case PlayLost:
        // The explosion waits kExplosionDelay seconds on the voice timer. It is set off by the
        // default branch in a later state, because this state returns before checking the timer.
        mExplosionPending = true;
        mVoiceTimer.GetTimeframe()->Start(kExplosionDelay);
        ReleaseHeldObjects();
        return false;
    case PlayLeaving:
        mConcealer.Hide();
        return true;
    case PlayTutorialWeapon:
    case PlayTutorialAnywhere:
        // A stopped hint timeline is rewound and started again, so the hint loops while it shows.
        if (IsNodeActive(mTutorial) && mTutorialTimeline.IsValid() && mTutorialTimeline.Get()->WasStopped()) {
            mTutorialTimeline.Get()->Rewind();
            mTutorialTimeline.Get()->Start();
        }
        return true;
    default:
        // Any other state, such as PlayPause, lands here. UpdateSlowMotion runs in this branch
        // because the false result skips the call OnStep would otherwise make.
        if (mVoiceTimer.GetTimeframe()->IsEnded() && mExplosionPending) {
            mEffects->StartEffect(kEffectLauncherExplosion, mLauncherPosition, 0.0f, 0.0f);
            mExplosionPending = false;
        }
        SetNodeActive(mTutorial, false);
        UpdateSlowMotion(dt);
        return false;
    }
}

void PlayerProcessor::OnStep(Logic::IState* state)
{
    const Float dt = Float(state->GetCurrentTickDuration());
    // When the swap-out animation has ended, the loaded and next animals trade places. The launch
    // speed is then applied again, which resets the launcher animations' time scale.
    if (mSwapOutAnim.GetTimeline()->IsEnded()) {
        Animal* loaded = mLoadedAnimal;
        mLoadedAnimal = mNextAnimal;
        mNextAnimal = loaded;
        SetLaunchSpeed(mLaunchSpeed);
    }
    // The return value is not used here; mPointer.mAtLauncher carries the same result.
    ReadPointer(state, mPointer);
    StepAirstrike(dt);
    // In the start state the button is moved again on every step, following the courses as they
    // stand.
    if (mGameState->GetPlayState() == PlayStart)
        PlaceAirstrikeButton();
    UpdatePointerImage();
    if (!DispatchPlayState(state, mPointer, dt))
        return;
    UpdateLauncher(dt);
    // In each step, the slow motion is eased either here or in the dispatch's default branch,
    // never in both.
    UpdateSlowMotion(dt);
    HandleShot(mPointer);
}

Bool PlayerProcessor::IsTutorialShowing() const
{
    return IsNodeActive(mTutorial);
}

void PlayerProcessor::ReleaseWeapon(Weapon* weapon)
{
    // A null weapon or a missing container makes this a no-op.
    if (mWeapons != nullptr && weapon != nullptr)
        mWeapons->Release(weapon);
}

void PlayerProcessor::TurnWeapon(Weapon* weapon, Float angle)
{
    weapon->SetRotation(angle);
    // The rotation is stored first and then applied to the weapon's display by UpdateRotation.
    weapon->UpdateRotation();
}

void PlayerProcessor::UseCarrot(Weapon* weapon)
{
    // Every running ring is finished (starting the rings that wait for them) and every obstacle
    // goes; the carrot itself goes straight back to the pool without an end effect.
    mPlayfield->GetCourseHandler()->FinishAllRunningCourses();
    mPlayfield->GetObstacleContainer()->DestroyAll();
    ReleaseWeapon(weapon);
}

void PlayerProcessor::FireRocket(UInt32 n)
{
    // When there is no pool, or the pool has no weapon to give, no rocket is fired for this n, and
    // the salvo goes on.
    Weapon* rocket = mWeapons != nullptr ? mWeapons->Obtain() : nullptr;
    if (rocket == nullptr)
        return;
    rocket->SetType(Weapon::KindAirstrike, 0);
    rocket->SetPosition(mLauncherPosition);
    rocket->UpdateTransform();
    rocket->Take();
    FlyingWeapon* flying = mPlayfield->GetFlyingObjectHandler()->SpawnWeapon(rocket);
    // The direction and tint depend on how many rockets are still to come and on the salvo's base
    // angle.
    const Float angle = GetRocketAngle(n, mRocketAngle);
    TurnWeapon(rocket, angle);
    rocket->SetDepthOrder(19000);
    rocket->SetRadius(10.0f);
    // The rocket flies at 700 units per second along its angle; an angle of 0 gives a velocity of
    // (700, 0). If SpawnWeapon returns null, the rocket is still turned and tinted but gets no
    // velocity.
    if (flying != nullptr)
        flying->mVelocity = Math::Vector<Float>(RocketSpeed * Math::Cos(angle), RocketSpeed * Math::Sin(angle), 0.0f, 0.0f);
    const Math::Vector<Float> colour = GetRocketColour(n, mRocketAngle);
    rocket->SetColor(colour.x, colour.y, colour.z);
}

} // namespace App
} // namespace Vorn
