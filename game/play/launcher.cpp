// The launcher's part of the player processor: which animals it holds, how they sit and move
// around the launcher, and the shot (swap, weapon pick-up, launch).
#include <cmath>

#include "foundation/math.h"
#include "game/game_state.h"
#include "game/play/animal.h"
#include "game/play/animal_container.h"
#include "game/play/course_animator.h"
#include "game/play/course_handler.h"
#include "game/play/explosion_handler.h"
#include "game/play/flying_object.h"
#include "game/play/play_field.h"
#include "game/play/player_processor.h"
#include "game/play/weapon.h"
#include "game/sound_container.h"
#include "graph/time/timeline.h"

namespace Vorn {
namespace App {

namespace {

using Vector = Math::Vector<float>;
constexpr auto kLinear = Enums::InterpolationType::LINEAR;
constexpr auto kConstant = Enums::InterpolationType::CONSTANT;

constexpr UInt32 kSoundLaunch = 30;
constexpr UInt32 kEffectPose = 4;
constexpr UInt32 kEffectLaunch = 30;
constexpr UInt32 kEffectOtherWeapon = 1;
constexpr Float kPoseDuration = 10.0f;
// Colour kinds run from kFirstColour to kTopKind inclusive. A kind above kTopKind never counts as
// a colour in the checks below, so such an animal is always recoloured when a colour can be drawn.
constexpr SInt32 kTopKind = 13;
constexpr SInt32 kFirstColour = 6;

// One row of a launcher key table. mValue fills the x, y, z and w of the track's vector in that
// order.
struct VectorKey
{
    Float mTime;
    Float mValue[4];
    Enums::InterpolationType mInterpolation;
};

// The launcher's key tables: time, (along the aim, across it, depth order, size), interpolation.
const VectorKey kKickKeys[] = {
    {0.0f, {0, 0, 0, 1}, kLinear},
    {0.1f, {12, 0, 0, 1}, kLinear},
    {0.25f, {0, 0, 0, 1}, kLinear},
};
// PlaceNextAnimal negates x, so the resting 16 puts the next animal 16 units behind the centre and
// -25 puts it 25 units ahead. The constant key holds -25 from 0.24 until 0.25, where it jumps to
// -9 and then eases back to 16 by 0.35.
const VectorKey kNextHopKeys[] = {
    {0.0f, {16, 0, 25000, 1}, kLinear},   {0.07f, {16, 0, 25000, 1}, kLinear},
    {0.08f, {16, 0, 43000, 1}, kLinear},  {0.2f, {-12, 0, 43000, 1}, kLinear},
    {0.24f, {-25, 0, 35000, 1}, kConstant}, {0.25f, {-9, 0, 25000, 1}, kLinear},
    {0.35f, {16, 0, 25000, 1}, kLinear},
};
// The loaded animal starts at 25 units along the aim with size 34, which is the loaded radius. It
// ends 16 units behind with size 17, which is the next radius, and passes on the negative side of
// the aim with depth order 70000 while crossing.
const VectorKey kSwapOutKeys[] = {
    {0.0f, {25, 0, 35000, 34}, kLinear},        {0.05f, {13, -25, 70000, 44.2f}, kLinear},
    {0.1f, {5, -35, 70000, 40.8f}, kLinear},    {0.125f, {-3, -25, 70000, 30.6f}, kLinear},
    {0.15f, {-10, -10, 70000, 23.8f}, kLinear}, {0.2f, {-16, 0, 25000, 17}, kLinear},
    {0.25f, {-16, 0, 25000, 17}, kLinear},
};
// The mirror of the swap-out track: the next animal travels from the resting spot to the loaded
// one on the positive side of the aim, growing from 17 to 34.
const VectorKey kSwapInKeys[] = {
    {0.0f, {-16, 0, 25000, 17}, kLinear},     {0.05f, {-16, 5, 25000, 17}, kLinear},
    {0.1f, {-6, 20, 70000, 27.2f}, kLinear},  {0.15f, {6, 35, 70000, 40.8f}, kLinear},
    {0.2f, {16, 19, 70000, 40.8f}, kLinear},  {0.25f, {25, 0, 35000, 34}, kLinear},
};
// After a shot the next animal's radius stays 17 for 0.1, grows to 40.8 by 0.18 and settles at the
// loaded size 34.
const struct
{
    Float mTime;
    Float mValue;
} kNextSizeKeys[] = {{0.0f, 17.0f}, {0.1f, 17.0f}, {0.18f, 40.8f}, {0.24f, 34.0f}, {0.25f, 34.0f}};

// Replaces every key and ends the timeline at the last key's time, so the track stops on its final
// value instead of running past it.
template <size_t N>
void Fill(Logic::Animation<Vector>& animation, const VectorKey (&keys)[N])
{
    animation.ClearKeys();
    for (const VectorKey& key : keys)
        animation.AppendKey(key.mTime, Vector(key.mValue[0], key.mValue[1], key.mValue[2], key.mValue[3]),
                            key.mInterpolation);
    animation.GetTimeline()->SetEndTime(keys[N - 1].mTime);
}

// Rewinding first makes a track that is running or has ended play again from its first key.
void Restart(Logic::BaseTimeline& animation)
{
    animation.GetTimeline()->Rewind();
    animation.GetTimeline()->Start();
}

// The effect a weapon taken from the field shows, by its kind.
const UInt32 kTakeEffects[] = {22, 23, 28, 24, 26, 27, 25, 29};

// The idle voices by kind, 6 to 13; the first two kinds have two voices each.
const struct
{
    // Base sound for the kind. With mTwoVoices the random bit from PlayIdleVoice is added, so kind
    // 6 (row 0) plays 10 or 11, while kind 9 always plays 14.
    UInt32 mSound;
    Bool mTwoVoices;
} kVoices[] = {{10, true}, {12, true}, {12, true}, {14, false}, {15, false}, {16, false}, {16, false}, {17, false}};

// Only x, y and z count; w is left out of the length.
Float Length(const Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

} // namespace

// The key tables are turned into the five launcher tracks. The size track holds plain floats, so
// it is filled here by hand and its end time is taken from its fifth and last key.
void PlayerProcessor::BuildAnimations()
{
    Fill(mKickAnim, kKickKeys);
    Fill(mNextHopAnim, kNextHopKeys);
    Fill(mSwapOutAnim, kSwapOutKeys);
    Fill(mSwapInAnim, kSwapInKeys);
    mNextSizeAnim.ClearKeys();
    for (const auto& key : kNextSizeKeys)
        mNextSizeAnim.AppendKey(key.mTime, key.mValue, kLinear);
    mNextSizeAnim.GetTimeline()->SetEndTime(kNextSizeKeys[4].mTime);
    mSwapInAnim.GetTimeline()->SetTimeScale(1.0f);
    // Each value starts at its first key, before any track has run.
    mKickAnim.Reset();
    mNextHopAnim.Reset();
    mNextSizeAnim.Reset();
    mSwapOutAnim.Reset();
    mSwapInAnim.Reset();
}

// The selector's counts are rebuilt from every animal on every course, so a colour that has left
// the courses drops to 0.
void PlayerProcessor::CountKindsOnCourses()
{
    mSelector.Clear();
    CourseHandler* courses = mPlayfield->GetCourseHandler();
    for (UInt32 i = 0; i < courses->GetCourseCount(); ++i) {
        const CourseAnimator* course = courses->GetCourse(i);
        const UInt32 count = course->CountAnimals();
        for (UInt32 j = 0; j < count; ++j)
            mSelector.Increment(course->GetAnimalAt(j)->GetKind());
    }
    if (!mSelector.AnyColour()) {
        // Without colours on the courses every colour but the white rabbit comes evenly.
        for (SInt32 kind = kFirstColour; kind <= kTopKind; ++kind)
            mSelector.Set(kind, kind == 12 ? 0 : 1);
    }
}

// The result can fall outside the colour range, so each caller checks it against kTopKind before
// applying it.
SInt32 PlayerProcessor::DrawColourKind()
{
    return mSelector.SelectKind(kFirstColour);
}

// Radius 34 matches the size the swap tracks give the loaded slot.
void PlayerProcessor::PrepareLoadedAnimal(Animal* animal)
{
    animal->SetCheckMatch(true);
    animal->SetRadius(34.0f);
    animal->SetHeading(mAimAngle);
    animal->UpdateTransform();
    animal->SetDepthOrder(LoadedDepthOrder);
}

// Radius 17 matches the resting size of the next slot in the swap and size tracks.
void PlayerProcessor::PrepareNextAnimal(Animal* animal)
{
    animal->SetCheckMatch(true);
    animal->SetRadius(17.0f);
    animal->SetHeading(mAimAngle);
    animal->UpdateTransform();
    animal->SetDepthOrder(NextDepthOrder);
}

// Refilling waits while the next animal grows or the swap-out runs, so no animal is moved in the
// middle of a track. The kinds are recounted first so that the colour checks at the end see the
// current courses.
void PlayerProcessor::LoadLauncher()
{
    if (mNextSizeAnim.GetTimeline()->IsRunning() || mSwapOutAnim.GetTimeline()->IsRunning())
        return;
    CountKindsOnCourses();
    AnimalContainer* animals = mPlayfield->GetAnimalContainer();

    if (mLoadedAnimal == nullptr && mLoadedWeapon == nullptr) {
        Animal* loaded = nullptr;
        // The next animal moves up into the launcher. A joker is obtained directly only when there
        // is no next animal but special shots remain.
        if (mNextAnimal != nullptr) {
            loaded = mNextAnimal;
            mNextAnimal = nullptr;
            // A voice timer that is already running is kept; otherwise the first idle voice comes
            // 2.5 to 8 seconds after the animal is loaded.
            if (!mVoiceTimer.GetTimeframe()->IsRunning())
                mVoiceTimer.GetTimeframe()->Start(mRng.RandReal(2.5f, 8.0f));
        } else if (mSpecialShots != 0) {
            loaded = animals->ObtainAnimal(Animal::KindJoker);
        }
        if (loaded != nullptr) {
            mLoadedAnimal = loaded;
            PrepareLoadedAnimal(loaded);
        }
    }

    // With two or more special shots the next slot also gets a joker, so the shot after this one
    // is still special. With one left, e.g. mSpecialShots 1, the loaded slot gets a joker and the
    // next slot an ordinary animal.
    if (mNextAnimal == nullptr) {
        mNextSizeAnim.GetTimeline()->Rewind();
        Animal* next = nullptr;
        if (mSpecialShots < 2)
            next = mSelector.AnyMatchable() ? mSelector.ObtainColour() : mSelector.ObtainMatchable();
        else
            next = animals->ObtainAnimal(Animal::KindJoker);
        if (next != nullptr) {
            mNextAnimal = next;
            PrepareNextAnimal(next);
        }
    }

    // While two or more special shots remain, both slots hold jokers, so the colour and voice
    // steps are skipped.
    if (mSpecialShots >= 2)
        return;
    if (mSpecialShots == 0 && mLoadedAnimal != nullptr) {
        CheckLoadedColour();
        // The pose flag is consumed by the animal that is loaded: it is charred once and the flag
        // is cleared.
        if (mGameState->GetPoseFlag()) {
            mLoadedAnimal->SetCharred(kPoseDuration);
            mEffects->StartEffect(kEffectPose, mLoadedAnimal->GetPosition(), 0.0f, 0.0f);
            mGameState->SetPoseFlag(false);
        }
        if (mVoiceTimer.GetTimeframe()->IsEnded())
            PlayIdleVoice();
    }
    CheckNextColour();
}

// A loaded colour that is still on the courses stays, and so does any colour while the tutorial
// shows. Otherwise the loaded animal takes the next animal's kind when that kind is still on the
// courses, and the next animal draws a new one. Failing that, the loaded animal draws a new kind
// itself.
void PlayerProcessor::CheckLoadedColour()
{
    const SInt32 kind = mLoadedAnimal->GetKind();
    if ((kind <= kTopKind && mSelector.Get(kind) != 0) || IsTutorialShowing())
        return;
    if (mNextAnimal != nullptr && mNextAnimal->GetKind() <= kTopKind && mSelector.Get(mNextAnimal->GetKind()) != 0) {
        mLoadedAnimal->SetAnimal(mNextAnimal->GetKind());
        const SInt32 drawn = DrawColourKind();
        if (drawn <= kTopKind) {
            mNextAnimal->SetAnimal(drawn);
            mNextAnimal->UpdateTransform();
        }
    } else {
        const SInt32 drawn = DrawColourKind();
        if (drawn <= kTopKind)
            mLoadedAnimal->SetAnimal(drawn);
    }
    mLoadedAnimal->UpdateTransform();
}

// Same rule as for the loaded animal, without the option of taking a colour from another slot.
void PlayerProcessor::CheckNextColour()
{
    if (mNextAnimal == nullptr || IsTutorialShowing())
        return;
    const SInt32 kind = mNextAnimal->GetKind();
    if (kind <= kTopKind && mSelector.Get(kind) != 0)
        return;
    const SInt32 drawn = DrawColourKind();
    if (drawn <= kTopKind) {
        mNextAnimal->SetAnimal(drawn);
        mNextAnimal->UpdateTransform();
    }
}

// An animal that refuses its idle animation is asked again after one second. When it plays, the
// voice only sounds if nothing else is playing, and the next one is due 4.5 to 7.5 seconds later.
void PlayerProcessor::PlayIdleVoice()
{
    Logic::ITimeframe* timer = mVoiceTimer.GetTimeframe();
    if (!mLoadedAnimal->PlayIdle()) {
        timer->Start(1.0f);
        return;
    }
    const UInt32 r = mRng.RandUInt(0, 1);
    const SInt32 kind = mLoadedAnimal->GetKind();
    SoundContainer* sounds = mPlayfield->GetSoundContainer();
    if (sounds != nullptr && kind >= kFirstColour && kind <= kTopKind) {
        const auto& voice = kVoices[kind - kFirstColour];
        sounds->PlayIfIdle(voice.mSound + (voice.mTwoVoices ? r : 0), false);
    }
    timer->Start(mRng.RandReal(4.5f, 7.5f));
}

// The track's x (along the aim) and y (across it) are rotated by the angle around the launcher
// position. For example, at angle 0 the value (25, -25) lands 25 units right of and 25 units below
// the centre. The track's z becomes the depth order and w the radius.
void PlayerProcessor::PlaceAnimal(Animal* animal, const Logic::Animation<Vector>& track, Float angle)
{
    const Vector& value = track.GetValue();
    const Float c = Math::Cos(angle);
    const Float s = Math::Sin(angle);
    animal->SetPosition(mLauncherPosition.x + value.x * c - value.y * s,
                        mLauncherPosition.y + value.x * s + value.y * c);
    animal->SetDepthOrder(SInt32(value.z));
    animal->SetRadius(value.w);
}

// Outside a swap the loaded animal sits at the fixed LoadedOffset along the aim; only during the
// swap-out does it follow that track.
void PlayerProcessor::PlaceLoadedAnimal(Float angle)
{
    if (mSwapOutAnim.GetTimeline()->IsRunning()) {
        PlaceAnimal(mLoadedAnimal, mSwapOutAnim, angle);
    } else {
        mLoadedAnimal->SetPosition(mLauncherPosition.x + LoadedOffset * Math::Cos(angle),
                                   mLauncherPosition.y + LoadedOffset * Math::Sin(angle));
    }
    mLoadedAnimal->UpdateTransform();
    mLoadedAnimal->SetHeading(angle);
}

void PlayerProcessor::PlaceNextAnimal(Float angle)
{
    if (mSwapInAnim.GetTimeline()->IsRunning()) {
        PlaceAnimal(mNextAnimal, mSwapInAnim, angle);
    } else {
        // The resting next animal sits behind the launcher centre and hops forward after a shot.
        const Float behind = -(mNextHopAnim.GetValue().x + mKickAnim.GetValue().x);
        mNextAnimal->SetPosition(mLauncherPosition.x + behind * Math::Cos(angle),
                                 mLauncherPosition.y + behind * Math::Sin(angle));
        mNextAnimal->SetDepthOrder(SInt32(mNextHopAnim.GetValue().z));
        mNextAnimal->SetRadius(mNextSizeAnim.GetValue());
    }
    mNextAnimal->UpdateTransform();
    mNextAnimal->SetHeading(angle);
}

void PlayerProcessor::PlaceLoadedWeapon(Float angle)
{
    mLoadedWeapon->SetPosition(mLauncherPosition.x + LoadedOffset * Math::Cos(angle),
                               mLauncherPosition.y + LoadedOffset * Math::Sin(angle));
    mLoadedWeapon->UpdateTransform();
    TurnWeapon(mLoadedWeapon, angle);
}

// A loaded animal takes precedence over a loaded weapon, so only one of them is placed. The
// launcher is posed to the aim angle on every call.
void PlayerProcessor::UpdateLauncher(Float dt)
{
    if (mLoadedAnimal != nullptr) {
        PlaceLoadedAnimal(mAimAngle);
        mLoadedAnimal->Update(dt);
    } else if (mLoadedWeapon != nullptr) {
        PlaceLoadedWeapon(mAimAngle);
    }
    if (mNextAnimal != nullptr) {
        PlaceNextAnimal(mAimAngle);
        mNextAnimal->Update(dt);
    }
    PoseLauncher(mAimAngle);
}

// Both swap tracks are restarted together and each lasts 0.25. The launcher timeline, when there
// is one, is started at normal speed.
void PlayerProcessor::Swap()
{
    Restart(mSwapOutAnim);
    Restart(mSwapInAnim);
    if (Graph::ITimeline* timeline = mLauncherTimeline.Get()) {
        timeline->SetTimeScale(1.0f);
        timeline->Start();
    }
}

void PlayerProcessor::HandleShot(Pointer& pointer)
{
    // The press that took a weapon is spent: the weapon fires at a later press, once the player
    // has let go and aimed.
    if (mAwaitingRelease) {
        mAwaitingRelease = pointer.AnyButton();
        return;
    }
    // Presses are ignored during the swap-out, with nothing loaded, and while no button is held.
    if (mSwapOutAnim.GetTimeline()->IsRunning() || (mLoadedAnimal == nullptr && mLoadedWeapon == nullptr) ||
        !pointer.AnyButton())
        return;
    // The weapon stays on the field until the click is accepted: a click the hint turns down
    // leaves it standing.
    Weapon* weapon = mWeapons != nullptr ? mWeapons->FindWeaponAt(pointer.mWorld) : nullptr;
    // A click the tutorial accepts advances it, hides the hint and resumes play. It then still
    // falls through, so the same click takes a weapon or shoots.
    if (IsTutorialShowing()) {
        if (!AcceptsTutorialClick(pointer.mAim, weapon))
            return;
        ++mTutorialStep;
        if (Graph::INode* tutorial = mTutorial.GetNode())
            tutorial->SetActiveAndVisible(false);
        mGameState->SetPlayState(PlayRunning);
    } else if (pointer.mAtLauncher || pointer.mThird) {
        if (weapon != nullptr)
            TakeWeapon(weapon);
        else if (mLoadedAnimal != nullptr)
            Swap();
        return;
    }
    if (weapon != nullptr)
        TakeWeapon(weapon);
    else
        Launch(pointer);
}

// Taking a weapon arms mAwaitingRelease, so the click that took it cannot also fire it.
void PlayerProcessor::TakeWeapon(Weapon* weapon)
{
    mWeapons->TakeWeapon(weapon);
    mAwaitingRelease = true;
    const UInt32 kind = weapon->GetKind();
    // Kinds beyond the eight table entries show kEffectOtherWeapon.
    const UInt32 effect = kind < sizeof(kTakeEffects) / sizeof(kTakeEffects[0]) ? kTakeEffects[kind] : kEffectOtherWeapon;
    mEffects->StartEffect(effect, weapon->GetPosition(), 0.0f, 0.0f);
    ScoreEvent& event = mGameState->AddScoreEvent();
    event.mPosition = weapon->GetPosition();
    event.mType = 11;

    // A carrot is used on the spot and leaves the launcher's contents as they are.
    if (kind == Weapon::KindCarrot) {
        UseCarrot(weapon);
        return;
    }
    ReleaseAnimal(mLoadedAnimal);
    if (mLoadedWeapon != nullptr)
        ReleaseWeapon(mLoadedWeapon);
    mLoadedWeapon = weapon;
    PlaceLoadedWeapon(mAimAngle);
    // A nuke also empties the next slot.
    if (kind == Weapon::KindNuke)
        ReleaseAnimal(mNextAnimal);
    if (kind == Weapon::KindChameleon) {
        const UInt32 level = weapon->GetLevel();
        ReleaseHeldObjects();
        // A chameleon adds at least three special shots: level 5 adds 5, and any level up to 3
        // adds 3.
        mSpecialShots += level > 3 ? level : 3;
    }
}

// Each launched animal uses up one special shot while any remain, and each one counts as a shot
// for the run. A rhino is capped at mRhinoSpeedLimit.
void PlayerProcessor::Launch(const Pointer& pointer)
{
    if (SoundContainer* sounds = mPlayfield->GetSoundContainer())
        sounds->Play(kSoundLaunch);
    FlyingObjectHandler* flying = mPlayfield->GetFlyingObjectHandler();
    FlyingObject* launched = nullptr;
    Float speed = mLaunchSpeed;
    if (mLoadedAnimal != nullptr) {
        if (mSpecialShots != 0)
            --mSpecialShots;
        mLoadedAnimal->mShot = true;
        launched = flying->SpawnAnimal(mLoadedAnimal);
        mLoadedAnimal = nullptr;
        mGameState->GetRun().IncrementCounter(ShotCounter);
    } else if (mLoadedWeapon != nullptr) {
        if (mLoadedWeapon->GetKind() == Weapon::KindRhino && speed > mRhinoSpeedLimit)
            speed = mRhinoSpeedLimit;
        launched = flying->SpawnWeapon(mLoadedWeapon);
        mLoadedWeapon = nullptr;
    }
    if (launched != nullptr) {
        // A shot aimed at the launcher's centre has no direction and stays where it is.
        const Float length = Length(pointer.mAim);
        // The aim's x, y and z are scaled to the launch speed, while w is multiplied by the speed
        // directly. For example, an aim of (3, 4, 0) at speed 500 has length 5 and scale 100,
        // giving a velocity of (300, 400, 0).
        const Float scale = length > 0.0f ? speed / length : 0.0f;
        launched->mVelocity = Vector(pointer.mAim.x * scale, pointer.mAim.y * scale, pointer.mAim.z * scale,
                                     pointer.mAim.w * speed);
        if (Graph::ITimeline* timeline = mLauncherTimeline.Get())
            timeline->Start();
        Restart(mKickAnim);
        Restart(mNextHopAnim);
        // The size track starts without being rewound here; LoadLauncher rewinds it when it
        // refills the next slot.
        mNextSizeAnim.GetTimeline()->Start();
    }
    // A zero aim has no angle, so the launch effect then points at angle 0.
    const Float angle = pointer.mAim.x != 0.0f || pointer.mAim.y != 0.0f ? GetVectorAngle(pointer.mAim) : 0.0f;
    mEffects->StartEffect(kEffectLaunch, mLauncherPosition, angle, 0.0f);
}

} // namespace App
} // namespace Vorn
