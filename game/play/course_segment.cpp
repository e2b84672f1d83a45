/*
 * Keeps one chain segment as an ordered array of animal pointers and positions them on the shared
 * ellipse. Relayout places the first animal at its own path parameter and each later one behind
 * its predecessor, so Move and PlaceFirstAnimal shift the whole segment. Insertion is a sequence
 * that shares mCollidingIndex and mCollidingSide: SplitForInsert records the contact and may cut
 * off the tail, MakeRoomFor pushes an end segment clear, and InsertCollidingAnimal consumes that
 * state and inserts the animal. Matching runs FindMatchCandidate to pick a checked animal, then
 * FindMatchRun to cut its run into a segment marked mRemove.
 */
#include "game/play/course_segment.h"

#include "foundation/math.h"
#include "game/play/animal.h"
#include "game/play/animal_container.h"
#include "game/play/animal_selector.h"
#include "game/play/ellipse.h"
#include "game/play/flying_object.h"
#include "game/game_state.h"

#include <algorithm>

namespace Vorn {
namespace App {

namespace {

// Pushing loops stop at this many overlap checks, so a stuck pair cannot hold the step.
constexpr SInt32 MaxOverlapChecks = 100;
// A colliding side closer to zero than this gives MakeRoomFor no direction to push in.
constexpr Float SideEpsilon = 0.0000005f;
constexpr SInt32 QuietRelease = 1;

// Animals overlap only when the centre distance is strictly below the summed radii, so exactly
// touching animals do not overlap; squares are compared to avoid a square root.
Bool Overlap(const Animal& a, const Animal& b)
{
    const Float dx = a.mPosition.x - b.mPosition.x;
    const Float dy = a.mPosition.y - b.mPosition.y;
    const Float reach = a.mRadius + b.mRadius;
    return dx * dx + dy * dy < reach * reach;
}

// Whether b continues a run whose reference animal is r.
Bool ContinuesRun(const Animal& reference, const Animal& b)
{
    // A frozen animal breaks a run even when its colour matches.
    return b.IsMatchable() && !b.mFrozen && reference.Matches(b);
}

// One side of the run around a checked animal.
struct RunSide {
    SInt32 mLength = 1;             // the checked animal plus every match on this side
    const Animal* mReference;       // the reference after the walk (a joker takes a colour)
    Bool mReachedEnd = false;       // the walk ran off the segment
};

// Walks from index in the direction of step while each next animal continues the run. While the
// reference is a joker it is replaced by the animal just walked onto, so a joker takes the colour
// of the first non-joker it meets. Example: from index 2 with step -1 and both earlier animals
// continuing, k ends at -1, so the length is 3 and mReachedEnd is true.
RunSide WalkRun(const Array<Animal*>& animals, SInt32 index, SInt32 step)
{
    RunSide side;
    side.mReference = animals[index];
    SInt32 k = index + step;
    while (k >= 0 && k < animals.GetCount() && ContinuesRun(*side.mReference, *animals[k])) {
        ++side.mLength;
        if (side.mReference->GetKind() == Animal::KindJoker)
            side.mReference = animals[k];
        k += step;
    }
    // This is true only when the walk stopped at the bounds, not at a mismatch. FindMatchCandidate
    // uses it to ask whether the run could go on into the neighbouring segment.
    side.mReachedEnd = k < 0 || k >= animals.GetCount();
    return side;
}

// The jokers directly beside the index in one direction.
SInt32 CountJokers(const Array<Animal*>& animals, SInt32 index, SInt32 step)
{
    SInt32 count = 0;
    // Counts only the unbroken jokers next to index, not index itself.
    for (SInt32 k = index + step; k >= 0 && k < animals.GetCount() && animals[k]->GetKind() == Animal::KindJoker; k += step)
        ++count;
    return count;
}

// The full count around a checked animal, without the neighbouring segments.
struct RunCount {
    RunSide mLeft;
    RunSide mRight;
    SInt32 mJokersLeft = 0;
    SInt32 mJokersRight = 0;
    Bool mJoker = false;
    // Set when the references both walks ended with match each other; a joker between two
    // different colours gets false.
    Bool mSidesMatch = false;
};

// Only a checked joker gets joker counts. For any other animal both stay 0, and the one-sided
// tests can then add nothing over the combined length.
RunCount CountRun(const Array<Animal*>& animals, SInt32 index)
{
    RunCount count;
    count.mJoker = animals[index]->GetKind() == Animal::KindJoker;
    if (count.mJoker) {
        count.mJokersRight = CountJokers(animals, index, 1);
        count.mJokersLeft = CountJokers(animals, index, -1);
    }
    count.mLeft = WalkRun(animals, index, -1);
    count.mRight = WalkRun(animals, index, 1);
    count.mSidesMatch = count.mLeft.mReference->Matches(*count.mRight.mReference);
    return count;
}

} // namespace

CourseSegment::CourseSegment(Ellipsis* ellipse) : mEllipse(ellipse) {}

Bool CourseSegment::HasPendingCheck() const
{
    for (const Animal* animal : mAnimals)
        if (animal->mCheckMatch)
            return true;
    return false;
}

Bool CourseSegment::IsBusy() const
{
    // An insertion is pending while mCollidingIndex points at an animal; InsertCollidingAnimal
    // resets it to -1.
    return mRemove || (mCollidingIndex >= 0 && mCollidingIndex < GetCount());
}

// Index equal to the count yields an empty segment. The caller owns the returned segment.
CourseSegment* CourseSegment::CutFrom(SInt32 index)
{
    CourseSegment* segment = new CourseSegment(mEllipse);
    for (SInt32 k = index; k < GetCount(); ++k)
        segment->mAnimals.Add(mAnimals[k]);
    mAnimals.SetCount(index);
    return segment;
}

Bool CourseSegment::SplitAt(SInt32 index, CourseSegment*& segment)
{
    if (index < 0 || index > GetCount())
        return false;
    segment = CutFrom(index);
    return true;
}

// Records where a shot lands. mCollidingIndex and mCollidingSide name the touched animal and the
// side it was touched from, and the record gets one or two contact animals. Index 0 touches the
// first animal from side +1 without a cut. Any other index makes the animal before the gap the
// contact, with side -1, and a gap inside the segment cuts the tail off; the tail then collides at
// its own first animal from side +1. Example: index 3 of 5 gives mCollidingIndex 2 and a new
// segment of two animals.
Bool CourseSegment::SplitForInsert(SInt32 index, FlyingObject& record, CourseSegment*& segment)
{
    segment = nullptr;
    if (index < 0 || index > GetCount())
        return false;
    if (index == 0) {
        mCollidingIndex = 0;
        mCollidingSide = 1.0f;
        record.mContacts[0] = GetFirstAnimal();
        return true;
    }
    mCollidingIndex = index - 1;
    mCollidingSide = -1.0f;
    record.mContacts[0] = mAnimals[index - 1];
    if (index < GetCount()) {
        record.mContacts[1] = mAnimals[index];
        segment = CutFrom(index);
        segment->mCollidingIndex = 0;
        segment->mCollidingSide = 1.0f;
    }
    return true;
}

// Returns true only when it moved the index. Index 0 becomes 1 when the first animal is an end
// piece, and an index equal to the count becomes count-1 when the last animal is one.
Bool CourseSegment::AdjustInsertIndexAtEnds(SInt32& index) const
{
    if (GetCount() == 0)
        return false;
    if (index == 0 && GetFirstAnimal()->IsEndPiece()) {
        index = 1;
        return true;
    }
    if (index == GetCount() && GetLastAnimal()->IsEndPiece()) {
        index = GetCount() - 1;
        return true;
    }
    return false;
}

// Out-of-range indexes and empty segments are never rejected. At an end, the end animal decides.
// Inside the segment, a matchable animal before the gap accepts at once; otherwise the animal
// after the gap decides.
Bool CourseSegment::RejectsInsertAt(SInt32 index, FlyingObject& record) const
{
    if (index < 0 || index > GetCount() || GetCount() == 0)
        return false;
    const Animal* tested;
    if (index == 0)
        tested = GetFirstAnimal();
    else if (index == GetCount())
        tested = GetLastAnimal();
    else if (mAnimals[index - 1]->IsMatchable())
        return false;
    else
        tested = mAnimals[index];
    if (tested->IsMatchable())
        return false;
    record.mIsFinished = true;
    return true;
}

void CourseSegment::SetFacing(Animal& animal) const
{
    const SInt32 kind = animal.GetKind();
    // Kinds 2 through KindJoker and frozen animals face angle 0; all others are turned by pi.
    const Bool upright = (kind >= 2 && kind <= Animal::KindJoker) || animal.mFrozen;
    animal.SetFacingAngle(upright ? 0.0f : Float(Math::Pi));
}

Bool CourseSegment::InsertAnimal(SInt32 index, Animal* animal)
{
    if (!animal || index < 0 || index > GetCount())
        return false;
    SetFacing(*animal);
    mAnimals.InsertAt(index, animal);
    return true;
}

Bool CourseSegment::AppendAnimal(Animal* animal)
{
    if (!animal)
        return false;
    SetFacing(*animal);
    mAnimals.Add(animal);
    return true;
}

void CourseSegment::MakeRoomFor(SInt32 collidingIndex, const FlyingAnimal& record)
{
    const SInt32 count = GetCount();
    if (!record.mAnimal || collidingIndex < 0 || collidingIndex >= count)
        return;
    // Only a collision at the first or last animal pushes. After SplitForInsert cuts at a gap, the
    // collision lies at this segment's last animal or at the new segment's first.
    if (collidingIndex != 0 && collidingIndex < count - 1)
        return;
    if (Math::Abs(mCollidingSide) <= SideEpsilon)
        return;
    // Each pass moves the whole segment one unit toward mCollidingSide and checks again. After at
    // most 99 moves any remaining overlap is left as it is.
    for (SInt32 checks = 1; Overlap(*record.mAnimal, *mAnimals[collidingIndex]) && checks < MaxOverlapChecks; ++checks)
        Move(mCollidingSide);
}

Bool CourseSegment::InsertCollidingAnimal(SInt32 collidingIndex, FlyingAnimal& record)
{
    // The side is read before the state is cleared, and the state is cleared before any
    // validation, so even a failed call ends the pending insertion for IsBusy.
    const Float side = mCollidingSide;
    mCollidingIndex = -1;
    mCollidingSide = 0.0f;
    if (!record.mAnimal || collidingIndex < 0 || collidingIndex >= GetCount())
        return false;
    // At index 0, a negative side inserts after the first animal (index 1) and any other side
    // inserts before it (index 0). Elsewhere the animal goes after the colliding one:
    // collidingIndex 3 gives index 4.
    const SInt32 index = collidingIndex == 0 ? (side < 0.0f ? 1 : 0) : collidingIndex + 1;
    if (!InsertAnimal(index, record.mAnimal))
        return false;
    Animal& animal = *record.mAnimal;
    // The neighbour is the animal just before the new one, or the old first animal (now at 1) when
    // the insert was at 0.
    const Animal& neighbour = *mAnimals[index == 0 ? 1 : index - 1];
    mEllipse->PlaceBehind(neighbour, animal, index != 0);
    mEllipse->PlaceOnEllipse(animal);
    Relayout();
    return true;
}

// Reads only the first animal's own path parameter; every later position comes from placing that
// animal behind its predecessor, which overwrites positions set elsewhere. Every animal also gets
// the ellipse's current rotation as its second angle.
void CourseSegment::Relayout()
{
    if (GetCount() == 0)
        return;
    const Float rotation = mEllipse->GetRotation();
    Animal* previous = mAnimals[0];
    mEllipse->PlaceOnEllipse(*previous);
    previous->SetSecondAngle(rotation);
    for (SInt32 k = 1; k < GetCount(); ++k) {
        Animal* animal = mAnimals[k];
        mEllipse->PlaceBehind(*previous, *animal, true);
        mEllipse->PlaceOnEllipse(*animal);
        animal->SetSecondAngle(rotation);
        previous = animal;
    }
}

void CourseSegment::Move(Float distance)
{
    if (GetCount() == 0)
        return;
    Animal& first = *mAnimals[0];
    // Moving only the first animal is enough because Relayout rebuilds the rest from it.
    mEllipse->MoveBy(first, distance);
    Relayout();
}

void CourseSegment::ShiftPathPositions(Double delta)
{
    for (Animal* animal : mAnimals)
        animal->AddPathPosition(delta);
}

void CourseSegment::SetAnimalsVisible()
{
    for (Animal* animal : mAnimals)
        animal->SetActive(true);
}

SInt32 CourseSegment::GetAnimals(AnimalCounter* counter) const
{
    if (!counter)
        return 0;
    for (const Animal* animal : mAnimals)
        counter->Increment(animal->GetKind());
    return GetCount();
}

Animal* CourseSegment::GetFirstAnimal() const
{
    return GetCount() > 0 ? mAnimals[0] : nullptr;
}

Animal* CourseSegment::GetLastAnimal() const
{
    return GetCount() > 0 ? mAnimals.GetLast() : nullptr;
}

Animal* CourseSegment::GetAnimal(SInt32 index) const
{
    return index >= 0 && index < GetCount() ? mAnimals[index] : nullptr;
}

// Only the first animal moves here; the others follow at the next Relayout.
void CourseSegment::PlaceFirstAnimal(Double pathPosition)
{
    if (GetCount() == 0)
        return;
    mEllipse->SetParameter(*mAnimals[0], pathPosition);
    mEllipse->PlaceOnEllipse(*mAnimals[0]);
}

Bool CourseSegment::OrderAfter(const CourseSegment& previous)
{
    if (GetCount() == 0 || previous.GetCount() == 0)
        return false;
    const Double previousEnd = previous.GetLastAnimal()->mPathPosition;
    // The negated test also fails for NaN, so only a strictly later end of the previous segment
    // snaps this one; true means this segment was moved.
    if (!(previousEnd > GetFirstAnimal()->mPathPosition))
        return false;
    PlaceFirstAnimal(previousEnd);
    Relayout();
    return true;
}

void CourseSegment::RelayoutAndUpdate()
{
    Relayout();
    for (Animal* animal : mAnimals)
        animal->UpdateTransform();
}

// Always returns true; the segment is left empty but still exists for the caller to delete.
Bool CourseSegment::ReleaseAll(AnimalContainer& container)
{
    for (Animal* animal : mAnimals)
        container.ReleaseAnimal(animal, QuietRelease);
    mAnimals.Clear();
    return true;
}

Bool CourseSegment::RemoveAnimalAt(SInt32 index, AnimalContainer& container)
{
    if (index < 0 || index >= GetCount())
        return false;
    // The remaining animals are not relaid out, so the gap stays until the caller relayouts.
    container.ReleaseAnimal(mAnimals[index], QuietRelease);
    mAnimals.RemoveAt(index);
    return true;
}

Bool CourseSegment::TouchesNext(const CourseSegment& next) const
{
    if (GetCount() == 0 || next.GetCount() == 0)
        return false;
    return Overlap(*GetLastAnimal(), *next.GetFirstAnimal());
}

Bool CourseSegment::SeparateFrom(CourseSegment& next, Bool pushNext, Bool pushThis)
{
    if (GetCount() == 0 || next.GetCount() == 0 || (!pushNext && !pushThis))
        return false;
    // In each pass this segment goes back one unit and/or the next goes forward one unit, for up
    // to 99 passes. The result is true even if they still overlap.
    for (SInt32 checks = 1; Overlap(*GetLastAnimal(), *next.GetFirstAnimal()) && checks < MaxOverlapChecks; ++checks) {
        if (pushThis)
            Move(-1.0f);
        if (pushNext)
            next.Move(1.0f);
    }
    return true;
}

Bool CourseSegment::Join(CourseSegment& next)
{
    Animal* last = GetLastAnimal();
    Animal* first = next.GetFirstAnimal();
    // Only ends that match and were each facing a gap get a pending check, so the match phase
    // tests the closed gap.
    if (last && first && last->Matches(*first)) {
        for (Animal* end : {last, first})
            if (end->mGapEnd)
                end->mCheckMatch = true;
    }
    // Both gap flags are cleared regardless of colour, because the two ends now sit inside one
    // segment.
    for (Animal* end : {last, first})
        if (end)
            end->mGapEnd = false;
    for (Animal* animal : next.mAnimals)
        mAnimals.Add(animal);
    // next is left empty but not deleted; Relayout places its former animals behind this segment's
    // last.
    next.mAnimals.Clear();
    Relayout();
    return true;
}

SInt32 CourseSegment::FindCollidingAnimal(const Math::Vector<Float>& point, Float radius) const
{
    for (SInt32 k = 0; k < GetCount(); ++k) {
        const Animal& animal = *mAnimals[k];
        // Off-screen animals can never be hit, and the lowest overlapping index wins.
        if (!animal.mOnScreen)
            continue;
        const Float dx = animal.mPosition.x - point.x;
        const Float dy = animal.mPosition.y - point.y;
        const Float reach = animal.mRadius + radius;
        if (dx * dx + dy * dy < reach * reach)
            return k;
    }
    return -1;
}

void CourseSegment::ClearMatchFlags()
{
    const SInt32 count = GetCount();
    for (SInt32 k = 0; k < count; ++k) {
        Animal& animal = *mAnimals[k];
        const Bool atEnd = k == 0 || k == count - 1;
        // End animals are cleared only when both flags are set, so an end still facing a gap keeps
        // its pending check or gap flag for a later join. A single animal counts as an end. Inside
        // the segment either flag clears all three.
        const Bool clear = atEnd ? (animal.mCheckMatch && animal.mGapEnd) : (animal.mCheckMatch || animal.mGapEnd);
        if (clear) {
            animal.mCheckMatch = false;
            animal.mShot = false;
            animal.mGapEnd = false;
        }
    }
}

SInt32 CourseSegment::FindMatchCandidate(SInt32 threshold, const Animal* outerLeft, const Animal* outerRight,
                                         Array<ScoreEvent>& events)
{
    for (SInt32 index = 0; index < GetCount(); ++index) {
        Animal& checked = *mAnimals[index];
        if (!checked.mCheckMatch)
            continue;
        const RunCount run = CountRun(mAnimals, index);
        // A run that goes on into a segment that has not joined yet waits for the join.
        const Bool waits = (run.mLeft.mReachedEnd && outerLeft && run.mLeft.mReference->Matches(*outerLeft)) ||
                           (run.mRight.mReachedEnd && outerRight && run.mRight.mReference->Matches(*outerRight));
        if (waits)
            continue;
        // Example with threshold 3 and a non-joker at index 2 of three matching animals: left
        // length 3 and right length 1 give 3+1-1 = 3, a hit. The first two tests count joker runs
        // that reach only one side; the combined test is barred for a joker whose sides disagree.
        const Bool found = run.mJokersRight + run.mLeft.mLength >= threshold ||
                           run.mJokersLeft + run.mRight.mLength >= threshold ||
                           ((!run.mJoker || run.mSidesMatch) && run.mLeft.mLength + run.mRight.mLength - 1 >= threshold);
        ScoreEvent event;
        // A miss event keeps this origin position; only a hit carries the animal's position.
        event.mPosition = Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f);
        if (found) {
            event.mPosition = checked.mPosition;
            event.mType = checked.mShot ? 3 : 4;
            events.Add(event);
            // Only the first hit is reported and returned; later checked animals wait for another
            // call.
            return index;
        }
        if (checked.mShot) {
            event.mType = 5;
            events.Add(event);
            // An end animal facing a gap stays checked until the gap closes, and would be a miss
            // again at every match phase: the miss would sound on and keep clearing the combo.
            checked.mShot = false;
        }
    }
    return -1;
}

// Picks the range first..last from the same run count. Example: a non-joker at index 4 with left
// length 3, right length 2 and threshold 3 gives 3+2-1 = 4, so animals 2 to 5 form the run. A
// joker between different colours takes whichever one-sided run reaches the threshold, or both
// when both do. If none reaches it, first and last stay at index.
Bool CourseSegment::FindMatchRun(SInt32 index, SInt32 threshold, CourseSegment*& run, CourseSegment*& rest)
{
    run = nullptr;
    rest = nullptr;
    if (index < 0 || index > GetCount())
        return false;
    // An index equal to the count is accepted but cuts nothing.
    if (index == GetCount())
        return true;
    const RunCount count = CountRun(mAnimals, index);
    const SInt32 left = count.mLeft.mLength;
    const SInt32 right = count.mRight.mLength;
    SInt32 first = index;
    SInt32 last = index;
    if (count.mJoker && !count.mSidesMatch) {
        if (left + count.mJokersRight >= threshold) {
            first = index - left + 1;
            last = index + count.mJokersRight;
        }
        if (right + count.mJokersLeft >= threshold) {
            last = index + right - 1;
            first = std::min(first, index - count.mJokersLeft);
        }
    } else if (left + right - 1 >= threshold) {
        first = index - left + 1;
        last = index + right - 1;
    }
    // The rest is cut first so that the later cut at first holds only the run.
    if (last + 1 < GetCount()) {
        rest = CutFrom(last + 1);
        rest->mSplit = true;
    }
    // A run that starts at the first animal makes this whole segment the run, marked for removal,
    // and run stays null.
    if (first == 0) {
        mRemove = true;
        mSplit = true;
        return true;
    }
    run = CutFrom(first);
    run->mRemove = true;
    mSplit = true;
    return true;
}

} // namespace App
} // namespace Vorn
