/*
 * Runs one course of animals along an ellipse. Setup stores a course record and turns its path
 * pieces into keyed tracks for the ellipse centre, the two radii, rotation speed, base speed and a
 * shake event. Trigger and Feed move a small state machine from waiting, through a start delay, to
 * running, and the chain of animals is only built once it starts running. Each Step advances the
 * tracks into mEllipsis, which the course strip also reads, moves the segments, and counts down
 * timers. Weapon handlers char, freeze, remove or eject animals within reach and report score
 * events. Setup must come before Trigger or Feed.
 */
#include "game/play/course_animator.h"

#include <algorithm>
#include <cmath>

#include "foundation/math.h"
#include "game/game_state.h"
#include "game/play/animal.h"
#include "game/play/animal_container.h"
#include "game/play/course_segment.h"
#include "game/play/course_strip.h"
#include "game/play/explosion_handler.h"
#include "game/play/flying_object.h"
#include "game/play/level_data.h"
#include "game/play/weapon.h"
#include "game/player_data.h"
#include "game/sound_container.h"

namespace Vorn {
namespace App {

namespace {

using Enums::InterpolationType;

// Path piece values, in record order.
enum PieceValue { CentreX, CentreY, RadiusA, RadiusB, RotationSpeed, BaseSpeed, Event };

// Gap thresholds for UpdateWarning, each with a 1.0 band against flicker; AddKindWeights also uses
// kLowerWarning.
constexpr Float kUpperWarning = 476.0f;
constexpr Float kLowerWarning = 272.0f;
// Strip style is colour index * 3 + warning level, so only colour indices 0 to 6 produce a style
// (6 * 3 + 2 = 20).
constexpr SInt32 kNumberOfStripValues = 21;
// StartChain needs this many free animals beyond those the lists name, so a course does not start
// with the container nearly empty.
constexpr UInt32 kStartReserve = 20;

// The keys of a track with the last key's time, and optionally the second-to-last key's value,
// replaced.
template <typename T>
void RewriteKeys(Logic::Animation<T>& track, Float lastTime, const T* secondToLastValue)
{
    // The track is rebuilt: keys are copied out, edited, then appended back in order after
    // ClearKeys. The caller must pass a track with at least one key, or GetLast has nothing to
    // edit. The first key never changes, because the second-to-last value is only replaced when
    // there are three or more keys.
    const UInt32 count = track.GetNumberOfKeys();
    Array<typename Logic::Animation<T>::Key> keys;
    for (UInt32 i = 0; i < count; ++i)
        keys.Add(track.GetKey(i));
    keys.GetLast().mTime = lastTime;
    if (secondToLastValue != nullptr && count >= 3)
        keys[SInt32(count) - 2].mValue = *secondToLastValue;
    track.ClearKeys();
    for (SInt32 i = 0; i < keys.GetCount(); ++i)
        track.AppendKey(keys[i].mTime, keys[i].mValue, keys[i].mInterpolation);
}

// Planar distance: z and w are ignored, and the sum is taken in double.
Float Distance(const Math::Vector<Float>& a, const Math::Vector<Float>& b)
{
    const Double dx = Double(a.x) - b.x;
    const Double dy = Double(a.y) - b.y;
    return Float(std::sqrt(dx * dx + dy * dy));
}

// Compares squared distances, so no square root is needed. The test is strict, so an animal
// exactly at the animal's radius plus reach is outside.
Bool Within(const Animal& animal, const Math::Vector<Float>& point, Float reach)
{
    const Float dx = animal.mPosition.x - point.x;
    const Float dy = animal.mPosition.y - point.y;
    const Float r = animal.mRadius + reach;
    return dx * dx + dy * dy < r * r;
}

} // namespace

// The strip gets a pointer to mEllipsis, so it draws the same ellipse this animator moves. It
// stays hidden until SetAnimalsVisible. mWarningLevel starts at -1, which makes UpdateWarning's
// first switch fall to level 0.
CourseAnimator::CourseAnimator(AnimalContainer* animalContainer, ExplosionHandler* explosionHandler,
                               GameState* gameState, FlyingObjectHandler* flyingObjectHandler,
                               SoundContainer* soundContainer, CourseStrip* strip)
    : Course(animalContainer, explosionHandler, gameState, flyingObjectHandler, soundContainer),
      mCourseRecord(nullptr), mStripColourIndex(-1), mWarningLevel(-1), mCourseStrip(strip), mCourseKey(1),
      mRepeat(false), mAnimalSelector(animalContainer), mState(StateWaiting), mSecondTriggerState(0),
      mStartDelay(0.0f), mFirstPieceTime(0.0f), mPieceInterval(0.0f), mBaseSpeed(0.0f), mPullSpeed(0.0f),
      mRotationSpeed(0.0f), mFrontSpeed(0.0f), mBackSpeed(0.0f), mSlowTimer(0.0f), mFinishStepDuration(0.0f),
      mFinishStepTimer(0.0f), mFinishStepCount(0), mWarningTimer(0.0f)
{
    if (mCourseStrip != nullptr) {
        mCourseStrip->SetEllipsis(&mEllipsis);
        mCourseStrip->SetActiveAndVisible(false);
    }
}

CourseAnimator::~CourseAnimator() {}

void CourseAnimator::PlaySound(UInt32 sound)
{
    if (mSoundContainer != nullptr)
        mSoundContainer->Play(sound);
}

// mRepeat must be set before BuildTimelines, which reads it to decide on SpeedUpRepeat.
void CourseAnimator::Setup(const CourseRecord* record, UInt32 courseKey, Bool repeat)
{
    mCourseRecord = record;
    mCourseKey = courseKey;
    mRepeat = repeat;
    ApplyRecordValues();
    BuildTimelines();
}

void CourseAnimator::ApplyRecordValues()
{
    if (mCourseRecord == nullptr)
        return;
    // mActive is only written when the first list has a first animal; otherwise it keeps its
    // previous value.
    mInsertionSpeed = mCourseRecord->mValue1;
    mMatchThreshold = mCourseRecord->mMatchThreshold;
    mFirstKindWeight = mCourseRecord->mCountA;
    mSecondKindWeight = mCourseRecord->mCountB;
    if (!mCourseRecord->mAnimalLists.IsEmpty() && !mCourseRecord->mAnimalLists[0].mAnimals.IsEmpty())
        mActive = Animal::IsEndPieceKind(SInt32(mCourseRecord->mAnimalLists[0].mAnimals[0].mKind));
}

// Key times are made relative to the first piece. For pieces at 2.0, 2.5 and 4.0 the keys fall at
// 0, 0.5 and 2.0, mFirstPieceTime is 2.0 (later used as the start delay), and mPieceInterval is
// 0.5.
void CourseAnimator::BuildTimelines()
{
    mCentreTimeline.ClearKeys();
    mRadiusATimeline.ClearKeys();
    mRadiusBTimeline.ClearKeys();
    mRotationSpeedTimeline.ClearKeys();
    mBaseSpeedTimeline.ClearKeys();
    mEventTimeline.ClearKeys();
    mFirstPieceTime = 0.0f;
    mPieceInterval = 0.0f;
    if (mCourseRecord == nullptr)
        return;
    const Array<PathPiece>& pieces = mCourseRecord->mPathPieces;
    for (SInt32 i = 0; i < pieces.GetCount(); ++i) {
        if (i == 0)
            mFirstPieceTime = pieces[0].mTime;
        else if (i == 1)
            mPieceInterval = pieces[1].mTime - mFirstPieceTime;
        AddPieceKeys(pieces[i].mTime - mFirstPieceTime, pieces[i]);
    }
    if (mRepeat && !pieces.IsEmpty())
        SpeedUpRepeat();
}

// Only the last key's time is moved; earlier keys keep their times.
void CourseAnimator::SpeedUpRepeat()
{
    const Float duration = mCourseRecord->mPathPieces.GetLast().mTime - mFirstPieceTime;
    UInt32 progress = 0;
    if (mGameState != nullptr && mGameState->GetLevel() == 0)
        progress = mGameState->GetRunStars();
    // A run that has cleared nothing yet counts as the first course.
    const UInt32 rounds = std::min<UInt32>(progress == 0 ? 0 : progress - 1, 100);
    const Float shortened = duration - Float(rounds) * duration / 125.0f;
    if (mCentreTimeline.GetNumberOfKeys() >= 2)
        RewriteKeys<Math::Vector<float>>(mCentreTimeline, shortened, nullptr);
    if (mRadiusATimeline.GetNumberOfKeys() >= 2)
        RewriteKeys<Float>(mRadiusATimeline, shortened, nullptr);
    if (mRadiusBTimeline.GetNumberOfKeys() >= 2)
        RewriteKeys<Float>(mRadiusBTimeline, shortened, nullptr);
    if (mRotationSpeedTimeline.GetNumberOfKeys() >= 2)
        RewriteKeys<Float>(mRotationSpeedTimeline, shortened, nullptr);
    if (mBaseSpeedTimeline.GetNumberOfKeys() >= 2) {
        Float value = 0.0f;
        const Float* replaced = nullptr;
        if (mBaseSpeedTimeline.GetNumberOfKeys() >= 3) {
            // With three or more keys, the second-to-last speed becomes Draw(v / 4, v), negated
            // when the low bit of a random number is clear.
            const Float v = mBaseSpeedTimeline.GetKey(mBaseSpeedTimeline.GetNumberOfKeys() - 2).mValue;
            value = Draw(v / 4.0f, v) * ((mRng.Rand() & 1u) != 0 ? 1.0f : -1.0f);
            replaced = &value;
        }
        RewriteKeys<Float>(mBaseSpeedTimeline, shortened, replaced);
    }
}

// A centre key starts from the previous centre key, so a piece that sets only x keeps the last y.
// The first centre key falls back to the ellipse's current centre.
void CourseAnimator::AddPieceKeys(Float t, const PathPiece& piece)
{
    const OptionalValue* v = piece.mValues;
    if (v[CentreX].mSet || v[CentreY].mSet) {
        Math::Vector<float> centre = mCentreTimeline.GetNumberOfKeys() > 0
                                         ? mCentreTimeline.GetKey(mCentreTimeline.GetNumberOfKeys() - 1).mValue
                                         : mEllipsis.GetCentre();
        if (v[CentreX].mSet)
            centre.x = v[CentreX].GetFloat();
        if (v[CentreY].mSet)
            centre.y = v[CentreY].GetFloat();
        centre.z = 0.0f;
        mCentreTimeline.AppendKey(t, centre, InterpolationType::LINEAR);
    }
    if (v[RadiusA].mSet)
        mRadiusATimeline.AppendKey(t, v[RadiusA].GetFloat(), InterpolationType::LINEAR);
    if (v[RadiusB].mSet)
        mRadiusBTimeline.AppendKey(t, v[RadiusB].GetFloat(), InterpolationType::LINEAR);
    if (v[RotationSpeed].mSet)
        mRotationSpeedTimeline.AppendKey(t, v[RotationSpeed].GetFloat(), InterpolationType::LINEAR);
    if (v[BaseSpeed].mSet)
        mBaseSpeedTimeline.AppendKey(t, v[BaseSpeed].GetFloat(), InterpolationType::LINEAR);
    // Every piece adds an event key. An unset event holds 0 from t. A positive length makes a
    // pulse: 1 at t, then 0 at t + length. A zero or negative length adds a single 1 at t +
    // length, which is at or before t.
    if (!v[Event].mSet) {
        mEventTimeline.AppendKey(t, 0u, InterpolationType::CONSTANT);
        return;
    }
    const Float length = v[Event].GetFloat();
    if (length > 0.0f) {
        mEventTimeline.AppendKey(t, 1u, InterpolationType::CONSTANT);
        mEventTimeline.AppendKey(t + length, 0u, InterpolationType::CONSTANT);
    } else {
        mEventTimeline.AppendKey(t + length, 1u, InterpolationType::CONSTANT);
    }
}

// Passes a finished course's key into the state machine.
Bool CourseAnimator::Trigger(UInt32 finishedCourseKey)
{
    return Advance(true, finishedCourseKey);
}

// Advances the state machine with no key, as Step does while the start is delayed.
Bool CourseAnimator::Feed()
{
    return Advance(false, 0);
}

Bool CourseAnimator::Advance(Bool hasKey, UInt32 key)
{
    // The course's own key does not change its state; the call only reports whether it is running.
    if (hasKey && key == mCourseKey)
        return mState == StateRunning;
    if (hasKey && mCourseRecord != nullptr) {
        // The start trigger only acts from waiting. The second trigger is taken once (0 becomes 1)
        // and also starts a waiting course.
        if (mState == StateWaiting && key == mCourseRecord->mStartTrigger)
            mState = StateStarted;
        if (mSecondTriggerState == 0 && key == mCourseRecord->mSecondTrigger) {
            mSecondTriggerState = 1;
            if (mState == StateWaiting)
                mState = StateStarted;
        }
    }
    // The start delay equals the first piece's time, because the tracks were shifted to begin at
    // zero.
    if (mState == StateStarted) {
        mState = StateDelayed;
        mStartDelay = mFirstPieceTime;
    }
    if (mState == StateDelayed) {
        if (mStartDelay > 0.0f)
            return false;
        // If StartChain fails, the state stays delayed; Step counts the new delay down and calls
        // Feed again.
        if (!StartChain()) {
            // Too few free animals: try again a second later.
            mStartDelay = 1.0f;
            return false;
        }
        SetAnimalsVisible();
        RestartSpeedTimelines();
        mState = StateRunning;
        mStartDelay = 0.0f;
    }
    // A second trigger that arrives before the chain runs is held at 1 and applied here once
    // running. State 3 prevents a second retime.
    if (mState == StateRunning && mSecondTriggerState == 1) {
        RetimeFromSecondTrigger();
        mSecondTriggerState = 3;
    }
    return mState == StateRunning;
}

// The check needs listed animals + 20 free. Example: lists of 30 and 25 need 75. The shape tracks
// are restarted and applied before placement, so SetParameter positions the first animals on the
// initial ellipse.
Bool CourseAnimator::StartChain()
{
    if (mCourseRecord == nullptr || mAnimalContainer == nullptr)
        return false;
    const Array<AnimalList>& lists = mCourseRecord->mAnimalLists;
    UInt32 needed = kStartReserve;
    for (SInt32 s = 0; s < lists.GetCount(); ++s)
        needed += UInt32(lists[s].mAnimals.GetCount());
    if (mAnimalContainer->GetNumFree() < needed)
        return false;
    mCentreTimeline.Restart();
    mRadiusATimeline.Restart();
    mRadiusBTimeline.Restart();
    ApplyShapeValues();
    mEllipsis.SetRotation(mCourseRecord->mValue6);
    // Existing segments are emptied and reused; missing ones are appended, so segment s matches
    // list s.
    for (SInt32 s = 0; s < lists.GetCount(); ++s) {
        CourseSegment* segment = GetSegmentAt(s);
        if (segment != nullptr)
            segment->ReleaseAll(*mAnimalContainer);
        else
            segment = AppendSegment();
        if (mRepeat) {
            FillSegmentRandomly(UInt32(s), *segment);
            continue;
        }
        for (SInt32 e = 0; e < lists[s].mAnimals.GetCount(); ++e) {
            const AnimalSlot& slot = lists[s].mAnimals[e];
            Animal* animal = mAnimalContainer->Obtain();
            // An animal that cannot be obtained is skipped, so the segment can be shorter than its
            // list.
            if (animal == nullptr)
                continue;
            // A kind at or beyond KindNone leaves the animal's kind unchanged.
            if (slot.mKind < UInt32(Animal::KindNone))
                animal->SetAnimal(SInt32(slot.mKind));
            if (slot.mFlag != 0)
                animal->SetFrozen(true);
            SetFacing(*animal);
            segment->AppendAnimal(animal);
        }
        if (Animal* first = segment->GetFirstAnimal())
            mEllipsis.SetParameter(*first, lists[s].mValue);
    }
    for (SInt32 s = 0; s < mSegments.GetCount(); ++s) {
        if (mSegments[s]->GetCount() > 0)
            mSegments[s]->RelayoutAndUpdate();
    }
    return true;
}

// Keeps the list's first and last kinds. Each middle animal is picked by mAnimalSelector from the
// kinds found in the list's middle, each with weight 10. A list of one gets only its first animal;
// a list of two gets first and last.
void CourseAnimator::FillSegmentRandomly(UInt32 definition, CourseSegment& segment)
{
    const AnimalList& list = mCourseRecord->mAnimalLists[SInt32(definition)];
    const SInt32 count = list.mAnimals.GetCount();
    if (count == 0)
        return;
    mAnimalSelector.Clear();
    for (SInt32 e = 1; e + 1 < count; ++e) {
        if (list.mAnimals[e].mKind < UInt32(Animal::KindNone))
            mAnimalSelector.Set(SInt32(list.mAnimals[e].mKind), 10);
    }
    UInt32 progress = 0;
    if (mGameState != nullptr && mGameState->GetLevel() == 0)
        progress = mGameState->GetRunStars();
    // A run that has cleared nothing yet counts as the first course.
    const UInt32 rounds = (progress == 0 ? 0 : progress - 1) / 10;
    for (UInt32 round = 0; round < rounds; ++round) {
        // Takes the first kind from 6 to 13 that still has zero weight. Once all are used, a joker
        // at weight 5 is added and the loop stops.
        SInt32 kind = 6;
        while (kind <= 13 && mAnimalSelector.Get(kind) != 0)
            ++kind;
        if (kind > 13) {
            mAnimalSelector.Set(Animal::KindJoker, 5);
            break;
        }
        mAnimalSelector.Set(kind, 10);
    }
    auto append = [&](SInt32 kind) {
        if (kind >= Animal::KindNone)
            return;
        Animal* animal = mAnimalContainer->Obtain();
        if (animal == nullptr)
            return;
        animal->SetAnimal(kind);
        SetFacing(*animal);
        segment.AppendAnimal(animal);
    };
    append(SInt32(list.mAnimals[0].mKind));
    for (SInt32 e = 1; e + 1 < count; ++e)
        append(mAnimalSelector.SelectKind(2));
    if (count > 1)
        append(SInt32(list.mAnimals[count - 1].mKind));
    if (Animal* first = segment.GetFirstAnimal())
        mEllipsis.SetParameter(*first, list.mValue);
}

// Called when the course starts running; the shape tracks were already restarted in StartChain.
void CourseAnimator::RestartSpeedTimelines()
{
    mRotationSpeedTimeline.Restart();
    mBaseSpeedTimeline.Restart();
    mEventTimeline.Restart();
    ApplySpeedValues();
}

void CourseAnimator::ApplyShapeValues()
{
    if (mCentreTimeline.GetNumberOfKeys() > 0)
        mEllipsis.SetCentre(mCentreTimeline.GetValue().x, mCentreTimeline.GetValue().y);
    if (mRadiusATimeline.GetNumberOfKeys() > 0)
        mEllipsis.SetRadiusA(mRadiusATimeline.GetValue());
    if (mRadiusBTimeline.GetNumberOfKeys() > 0)
        mEllipsis.SetRadiusB(mRadiusBTimeline.GetValue());
}

// ShakeAnimals runs on every call while the event track reads 1, not only once when the value
// changes.
void CourseAnimator::ApplySpeedValues()
{
    if (mRotationSpeedTimeline.GetNumberOfKeys() > 0)
        mRotationSpeed = mRotationSpeedTimeline.GetValue();
    if (mBaseSpeedTimeline.GetNumberOfKeys() > 0)
        mBaseSpeed = mBaseSpeedTimeline.GetValue();
    if (mEventTimeline.GetNumberOfKeys() > 0 && mEventTimeline.GetValue() == 1)
        ShakeAnimals();
}

// The period is the record's key frame period minus mFirstPieceTime, because the keys are relative
// to the first piece. Example: period 14 with first time 2 gives a range of 0 to 12, and tracks
// with two or more keys get start time 0.5 when the interval is 0.5. A zero wrap count, or a
// period that is not positive (NaN included), leaves the tracks as they are.
void CourseAnimator::RetimeFromSecondTrigger()
{
    if (mCourseRecord == nullptr)
        return;
    const Float period = mCourseRecord->mKeyFramePeriod - mFirstPieceTime;
    const SInt32 wraps = mCourseRecord->mKeyFrameWrap;
    if (wraps == 0 || !(period > 0.0f))
        return;
    auto retime = [&](Logic::BaseTimeline& owner, UInt32 keys) {
        if (keys == 0)
            return;
        Logic::Timeline* timeline = owner.GetTimeline();
        timeline->SetWrapCount(0);
        timeline->SetTimeRange(0.0f, period);
        // A single-key track keeps wrap count 0 and is only restarted over the range.
        if (keys >= 2) {
            timeline->SetStartTime(mPieceInterval);
            timeline->SetWrapCount(wraps);
        }
        timeline->Start();
    };
    retime(mCentreTimeline, mCentreTimeline.GetNumberOfKeys());
    retime(mRadiusATimeline, mRadiusATimeline.GetNumberOfKeys());
    retime(mRadiusBTimeline, mRadiusBTimeline.GetNumberOfKeys());
    retime(mRotationSpeedTimeline, mRotationSpeedTimeline.GetNumberOfKeys());
    retime(mBaseSpeedTimeline, mBaseSpeedTimeline.GetNumberOfKeys());
    retime(mEventTimeline, mEventTimeline.GetNumberOfKeys());
}

// dt arrives already scaled by the game's time factor. All six tracks step before the values are
// written back.
void CourseAnimator::AdvanceTimelines(Double dt)
{
    mCentreTimeline.GetTimeline()->Step(dt);
    mRadiusATimeline.GetTimeline()->Step(dt);
    mRadiusBTimeline.GetTimeline()->Step(dt);
    mRotationSpeedTimeline.GetTimeline()->Step(dt);
    mBaseSpeedTimeline.GetTimeline()->Step(dt);
    mEventTimeline.GetTimeline()->Step(dt);
    ApplyShapeValues();
    ApplySpeedValues();
}

// Wraps the rear animal's path position into [0, 2π) and shifts every segment by the same amount,
// so spacing is kept. Example: 7.0 becomes about 0.7168 (a shift of -2π); -1 becomes about 5.2832.
// Shifts under 5e-12 are skipped.
void CourseAnimator::NormalisePathPositions()
{
    const Animal* rear = GetAnimalAt(0);
    if (rear == nullptr)
        return;
    const Double p = rear->mPathPosition;
    Double q = std::fmod(p, Math::TwoPi);
    if (q < 0.0)
        q += Math::TwoPi;
    if (!(std::fabs(q - p) >= 5e-12))
        return;
    for (SInt32 s = 0; s < mSegments.GetCount(); ++s)
        mSegments[s]->ShiftPathPositions(q - p);
}

// Each radius holds for 2 s, then shrinks to 50 at 100 units per second. Example: a = 250 gives da
// = 2, so the radius reaches 50 at t = 4 and the range ends at 4.1. The event track turns 1 at
// 0.05 s and stays 1 over a 4.5 s range, so animals shake throughout. The centre and speed tracks
// are left alone.
void CourseAnimator::StartCollapse()
{
    const Double a = mEllipsis.GetRadiusA();
    const Double b = mEllipsis.GetRadiusB();
    const Double da = (a - 50.0) / 100.0;
    const Double db = (b - 50.0) / 100.0;
    mRadiusATimeline.ClearKeys();
    mRadiusBTimeline.ClearKeys();
    mEventTimeline.ClearKeys();
    mRadiusATimeline.AppendKey(0.0f, Float(a), InterpolationType::LINEAR);
    mRadiusATimeline.AppendKey(2.0f, Float(a), InterpolationType::LINEAR);
    mRadiusATimeline.AppendKey(Float(2.0 + da), 50.0f, InterpolationType::LINEAR);
    mRadiusBTimeline.AppendKey(0.0f, Float(b), InterpolationType::LINEAR);
    mRadiusBTimeline.AppendKey(2.0f, Float(b), InterpolationType::LINEAR);
    mRadiusBTimeline.AppendKey(Float(2.0 + db), 50.0f, InterpolationType::LINEAR);
    mEventTimeline.AppendKey(0.05f, 1u, InterpolationType::CONSTANT);
    mRadiusATimeline.Restart(0.0f, Float(2.1 + da));
    mRadiusBTimeline.Restart(0.0f, Float(2.1 + db));
    mEventTimeline.Restart(0.0f, 4.5f);
}

void CourseAnimator::ShakeAnimals()
{
    const UInt32 count = CountAnimals();
    for (UInt32 i = 0; i < count; ++i) {
        Animal* animal = GetAnimalAt(i);
        // Each animal shakes for 2.5 plus Rand() divided by 2^32.
        animal->StartShaking(2.5f + Float(Double(mRng.Rand()) / 4294967296.0));
        animal->PlayIdle();
    }
    if (mSoundContainer != nullptr)
        mSoundContainer->PlayIfIdle(57, false);
}

// During the start delay, dt is not scaled by the time factor.
void CourseAnimator::Step(Double dt)
{
    if (mState == StateDelayed) {
        if (mStartDelay > 0.0f)
            mStartDelay -= Float(dt);
        else
            Feed();
        return;
    }
    if (mState == StateFinished) {
        // The timer starts at 0 in SetFinishValues, so the first sound plays on the first step
        // with positive dt. After that it plays once every mFinishStepDuration, mFinishStepCount
        // times in all.
        if (mFinishStepCount > 0) {
            mFinishStepTimer -= Float(dt);
            if (mFinishStepTimer < 0.0f) {
                mFinishStepTimer = mFinishStepDuration;
                --mFinishStepCount;
                PlaySound(29);
            }
        }
        return;
    }
    if (mState != StateRunning)
        return;
    NormalisePathPositions();
    if (mSlowTimer > 0.0f)
        mSlowTimer = std::max(0.0f, mSlowTimer - Float(dt));
    const Float f = mGameState != nullptr ? mGameState->GetTimeFactor() : 1.0f;
    AdvanceTimelines(Double(f) * dt);
    const SInt32 n = mSegments.GetCount();
    const Float seconds = Float(dt);
    // A single segment moves at base speed only and builds no pull.
    if (n == 1) {
        mPullSpeed = 0.0f;
        mFrontSpeed = mBaseSpeed * f;
        mBackSpeed = mFrontSpeed;
        mSegments[0]->Move(mFrontSpeed * seconds);
    } else if (n >= 2) {
        const Float pullFactor = std::max(f, 0.05f);
        if (!(mSlowTimer > 0.0f) && mCourseRecord != nullptr) {
            mPullSpeed += mCourseRecord->mAcceleration * seconds * pullFactor;
            mPullSpeed = std::min(mPullSpeed, mCourseRecord->mTopSpeed);
        }
        if (mBaseSpeed >= 0.0f) {
            mFrontSpeed = mBaseSpeed * f + mPullSpeed * pullFactor;
            mBackSpeed = -mPullSpeed * pullFactor;
        } else {
            mFrontSpeed = mPullSpeed * pullFactor;
            mBackSpeed = mBaseSpeed * f - mPullSpeed * pullFactor;
        }
        // Front speed is divided by position from the front, and back speed by position from the
        // back. Example with 5 segments: 0 and 1 move at front/1 and front/2, segment 2 is only
        // relaid out, and 3 and 4 move at back/2 and back/1.
        const SInt32 half = n / 2;
        for (SInt32 i = 0; i < half; ++i)
            mSegments[i]->Move(mFrontSpeed / Float(i + 1) * seconds);
        if (n % 2 == 1)
            mSegments[half]->Relayout();
        for (SInt32 i = (n + 1) / 2; i < n; ++i)
            mSegments[i]->Move(mBackSpeed / Float(n - i) * seconds);
    }
    // The blink timer only runs at level 2; UpdateWarning reloads it.
    if (mWarningLevel == 2)
        mWarningTimer -= seconds;
    mEllipsis.AddRotation(mRotationSpeed * f * seconds);
    if (mCourseStrip != nullptr)
        mCourseStrip->UpdateGeometry();
}

// The warning level can only change by one step per call. From 0 it rises below 476; from 1 it
// falls above 477 or rises below 272; from 2 it falls above 273. An inactive course is always
// level 0.
void CourseAnimator::UpdateWarning()
{
    if (mCourseStrip == nullptr)
        return;
    SInt32 level = 0;
    if (mActive) {
        const Float gap = mGap;
        switch (mWarningLevel) {
        case 0:
            level = gap < kUpperWarning ? 1 : 0;
            break;
        case 1:
            level = gap > kUpperWarning + 1.0f ? 0 : gap < kLowerWarning ? 2 : 1;
            break;
        case 2:
            level = gap > kLowerWarning + 1.0f ? 1 : 2;
            break;
        default:
            level = 0;
            break;
        }
    }
    mWarningLevel = level;
    const SInt32 value = std::max(mStripColourIndex, 0) * 3 + level;
    if (value < kNumberOfStripValues)
        mCourseStrip->SetStyle(UInt32(value));
    mCourseStrip->UpdateGeometry();
    // At level 2, end pieces blink red each time the timer runs out, and the timer is set to 0.3.
    // At other levels they get one blink-off call, then -100 silences further calls until level 2
    // returns.
    if (level == 2 ? mWarningTimer > 0.0f : mWarningTimer <= -10.0f)
        return;
    Animal* ends[2] = {GetAnimalAt(0), nullptr};
    const UInt32 count = CountAnimals();
    if (count > 1)
        ends[1] = GetAnimalAt(count - 1);
    for (Animal* end : ends) {
        if (end != nullptr && end->IsEndPiece())
            end->BlinkRed(level == 2);
    }
    mWarningTimer = level == 2 ? 0.3f : -100.0f;
}

// An inactive course counts as cleared when it is empty; an active one when no animal is
// matchable.
Bool CourseAnimator::IsCleared() const
{
    if (!mActive)
        return CountAnimals() == 0;
    const UInt32 count = CountAnimals();
    for (UInt32 i = 0; i < count; ++i) {
        if (GetAnimalAt(i)->IsMatchable())
            return false;
    }
    return true;
}

// Weights are only raised, never lowered, so several courses can share one counter. The second
// weight applies when this course's gap is below kLowerWarning. The return value is the animal
// count.
UInt32 CourseAnimator::AddKindWeights(AnimalCounter& weights) const
{
    const UInt32 weight = mGap < kLowerWarning ? mSecondKindWeight : mFirstKindWeight;
    const UInt32 count = CountAnimals();
    for (UInt32 i = 0; i < count; ++i) {
        const SInt32 kind = GetAnimalAt(i)->GetKind();
        if (weights.Get(kind) < weight)
            weights.Set(kind, weight);
    }
    return count;
}

// Only flying animals whose mCourse is this course are cleared and set moving.
void CourseAnimator::ReleaseFlyers()
{
    if (mFlyingObjectHandler == nullptr)
        return;
    for (UInt32 i = 0; i < mFlyingObjectHandler->GetAnimalCount(); ++i) {
        FlyingAnimal& flying = *mFlyingObjectHandler->GetAnimal(i);
        if (flying.mCourse != this)
            continue;
        flying.ClearContacts();
        flying.mIsStopped = false;
    }
}

void CourseAnimator::ScatterAnimals(const Math::Vector<Float>& target)
{
    for (SInt32 s = 0; s < mSegments.GetCount(); ++s) {
        CourseSegment& segment = *mSegments[s];
        for (SInt32 a = 0; a < segment.GetCount(); ++a) {
            Animal* animal = segment.mAnimals[a];
            if (animal->IsMatchable() && mFlyingObjectHandler != nullptr) {
                FlyingAnimal* flying = mFlyingObjectHandler->SpawnAnimal(animal);
                const Float speed = Draw(400.0f, 1000.0f);
                const Float dx = target.x - animal->mPosition.x;
                const Float dy = target.y - animal->mPosition.y;
                const Float dz = target.z - animal->mPosition.z;
                const Double length = std::sqrt(Double(dx) * dx + Double(dy) * dy + Double(dz) * dz);
                // Flyers head toward the target at a speed from Draw(400, 1000). If an animal
                // already sits on the target, its velocity is zero.
                const Float scale = length > 0.0 ? Float(speed / length) : 0.0f;
                flying->mVelocity = Math::Vector<Float>(dx * scale, dy * scale, dz * scale, 0.0f);
            } else if (mAnimalContainer != nullptr && animal->IsEndPiece()) {
                mAnimalContainer->ReleaseAnimal(animal, 2);
                mAnimalContainer->ReleaseAnimal(animal, 3);
            } else if (mAnimalContainer != nullptr) {
                mAnimalContainer->ReleaseAnimal(animal, 1);
            }
        }
        segment.mAnimals.Clear();
    }
}

void CourseAnimator::CopyFrom(const CourseAnimator& finished)
{
    // Stars are raised before Setup, because SpeedUpRepeat and FillSegmentRandomly read the new
    // count.
    if (mGameState != nullptr) {
        // One a ring, however the run was started: the score bar shows this count as the rings
        // cleared.
        mGameState->SetRunStars(mGameState->GetRunStars() + 1);
        if (PlayerData* player = mGameState->GetCurrentPlayer())
            player->UpdateBestResult(mGameState->GetRun());
        mGameState->SubmitZenScore();
    }
    Setup(finished.mCourseRecord, finished.mCourseKey, finished.mRepeat);
    mStripColourIndex = finished.mStripColourIndex;
    // Started here with the start-of-level key: during play nothing else starts a course that
    // waits on no other, and the finished course's own key is ignored by its repeat.
    Trigger(0);
}

void CourseAnimator::SetAnimalsVisible()
{
    if (mCourseStrip != nullptr)
        mCourseStrip->SetActiveAndVisible(true);
    for (SInt32 s = 0; s < mSegments.GetCount(); ++s)
        mSegments[s]->SetAnimalsVisible();
}

// A finished course is idle once its strip's timeline stops; with no strip, finished alone is
// enough.
Bool CourseAnimator::IsFinishedAndIdle() const
{
    return mState == StateFinished && (mCourseStrip == nullptr || !mCourseStrip->IsTimelineRunning());
}

void CourseAnimator::SetFinishValues(Float stepDuration, UInt32 stepCount)
{
    mFinishStepDuration = stepDuration;
    mFinishStepCount = stepCount;
    // Resetting the timer to zero makes the first finish sound play on the next Step.
    mFinishStepTimer = 0.0f;
    mState = StateFinished;
    if (mCourseStrip != nullptr)
        mCourseStrip->StartTimeline();
}

// Any charred animal makes it score event 13, otherwise 12. The middle index uses nearbyint under
// the default rounding, so 3 animals give 2 (1.5 rounds to even), 5 give 2, and 1 gives 0 through
// the min.
void CourseAnimator::OnRunRemoved(CourseSegment& run)
{
    mPullSpeed = 0.0f;
    const SInt32 count = run.GetCount();
    if (count == 0)
        return;
    Bool charred = false;
    for (SInt32 a = 0; a < count; ++a)
        charred = charred || run.mAnimals[a]->mCharred;
    const SInt32 middle = std::min(SInt32(std::nearbyint(Double(count) * 0.5)), count - 1);
    AddScoreEvent(charred ? 13 : 12, &run.mAnimals[middle]->mPosition, UInt32(count));
}

// Weapon levels 1 or below, 2, and 3 or above scale effects by 0.8, 1.0 and 1.2.
Float CourseAnimator::LevelFactor(const FlyingWeapon& weapon) const
{
    const UInt32 level = weapon.mWeapon->GetLevel();
    return level >= 3 ? 1.2f : level == 2 ? 1.0f : 0.8f;
}

// Tranq and big tranq only set timers, scaled by level. A nuke hits animals within 215 * factor:
// frozen ones thaw and score 15, matchable ones are charred for Draw(4, 6). Other kinds do nothing
// and return true.
Bool CourseAnimator::OnWeaponHit(FlyingWeapon& weapon, const AnimalOnCourseIndex&)
{
    if (weapon.mWeapon == nullptr)
        return true;
    const Float m = LevelFactor(weapon);
    switch (weapon.mWeapon->GetKind()) {
    case Weapon::KindTranq:
        PlaySound(44);
        if (mGameState != nullptr)
            mGameState->SetTranqTime(8.0f * m);
        return true;
    case Weapon::KindBigTranq:
        PlaySound(18);
        if (mGameState != nullptr)
            mGameState->SetBigTranqTime(10.0f * m);
        return true;
    case Weapon::KindNuke:
        break;
    default:
        return true;
    }
    PlaySound(26);
    const Float reach = 215.0f * m;
    const Math::Vector<Float>& centre = weapon.GetPosition();
    for (UInt32 i = CountAnimals(); i-- > 0;) {
        Animal& animal = *GetAnimalAt(i);
        if (!Within(animal, centre, reach))
            continue;
        if (animal.mFrozen) {
            animal.SetFrozen(false);
            if (mExplosionHandler != nullptr)
                mExplosionHandler->StartEffect(ExplosionHandler::EffectIce, animal.mPosition, 0.0f, 0.0f);
            SetFacing(animal);
            AddScoreEvent(15, &animal.mPosition);
        } else if (animal.IsMatchable()) {
            if (mExplosionHandler != nullptr)
                mExplosionHandler->StartEffect(ExplosionHandler::EffectCharred, animal.mPosition, 0.0f, 0.0f);
            animal.SetCharred(Draw(4.0f, 6.0f));
            if (mGameState != nullptr)
                mGameState->SetPoseFlag(true);
        }
    }
    return true;
}

// Returns true only for the blue nuke and the airstrike; every other case returns false, including
// a null weapon or an unknown kind.
Bool CourseAnimator::OnAreaWeapon(FlyingWeapon& weapon, const AnimalOnCourseIndex&)
{
    if (weapon.mWeapon == nullptr)
        return false;
    const UInt32 kind = weapon.mWeapon->GetKind();
    const UInt32 level = weapon.mWeapon->GetLevel();
    const Float m = LevelFactor(weapon);
    const Math::Vector<Float> centre = weapon.GetPosition();
    Float reach = 0.0f;
    Bool result = false;
    UInt32 eventType = 0;
    SInt32 releaseMode = 1;
    switch (kind) {
    case Weapon::KindNukeBlue:
        PlaySound(25);
        reach = level >= 3 ? 150.0f : level == 2 ? 125.0f : 100.0f;
        result = true;
        eventType = 16;
        releaseMode = 5;
        break;
    case Weapon::KindRhino:
        PlaySound(24);
        reach = weapon.GetRadius();
        mPullSpeed = 0.0f;
        mSlowTimer = 0.2f;
        eventType = 18;
        releaseMode = 8;
        break;
    case Weapon::KindHambone:
        if (mSoundContainer != nullptr)
            mSoundContainer->PlayIfIdle(45, false);
        reach = 175.0f * m;
        mPullSpeed = 0.0f;
        mSlowTimer = 0.5f;
        eventType = 17;
        break;
    case Weapon::KindAirstrike: {
        PlaySound(24);
        const Math::Vector<Float> origin(0.0f, 0.0f, 0.0f, 1.0f);
        const Math::Vector<Float>& point = mGameState != nullptr ? mGameState->GetPosition() : origin;
        // Reach grows with the player's distance from the origin and from the hit. Example: 300
        // from the origin and 200 from the hit gives 15 * (3 + 1 + 0.5) = 67.5.
        reach = 15.0f * (Distance(point, origin) / 100.0f + 1.0f + Distance(point, centre) / 400.0f);
        result = true;
        releaseMode = 9;
        break;
    }
    default:
        return false;
    }
    // Animals are walked from the last index down. A run of hit animals is bounded by MarkGapEnd
    // on the kept animal before it and on the first kept animal after it. End pieces are never hit
    // and close any run.
    UInt32 counted = 0;
    Animal* keptInFront = nullptr;
    Bool inStretch = false;
    for (UInt32 i = CountAnimals(); i-- > 0;) {
        Animal* animal = GetAnimalAt(i);
        if (animal->IsEndPiece()) {
            inStretch = false;
            keptInFront = animal;
            continue;
        }
        if (!Within(*animal, centre, reach)) {
            if (inStretch)
                animal->MarkGapEnd();
            inStretch = false;
            keptInFront = animal;
            continue;
        }
        if (!inStretch && keptInFront != nullptr)
            keptInFront->MarkGapEnd();
        // The hambone ejects animals outward at speed 600 rather than removing them. An animal
        // exactly at the centre is pushed along +y. If ejection fails, the animal counts as kept.
        if (kind == Weapon::KindHambone) {
            Math::Vector<Float> away(animal->mPosition.x - centre.x, animal->mPosition.y - centre.y, 0.0f, 0.0f);
            const Float length = Distance(animal->mPosition, centre);
            const Float scale = length > 0.0f ? 600.0f / length : 0.0f;
            away.x *= scale;
            away.y *= scale;
            if (length == 0.0f)
                away.y = 600.0f;
            if (EjectAnimal(i, away)) {
                ++counted;
                inStretch = true;
            } else {
                inStretch = false;
                keptInFront = animal;
            }
            continue;
        }
        if (RemoveAnimalAt(i, releaseMode)) {
            ++counted;
            inStretch = true;
        }
    }
    // The airstrike leaves eventType at 0, so it removes animals without adding a score event.
    if (counted > 0 && eventType != 0)
        AddScoreEvent(eventType, &centre, counted);
    return result;
}

} // namespace App
} // namespace Vorn
