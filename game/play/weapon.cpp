/*
 * Runs the special weapons of the play field: each Weapon binds the nodes of one pooled graph
 * instance, shows the picture of its kind through a switch, and counts from 5 down to 0 on a hover
 * timeline whose end deactivates it. WeaponContainer holds weighted places and a timetable of
 * kinds. Step scales time into countdowns, and an entry whose countdown runs out puts a weapon of
 * its kind on a randomly drawn free place. StepWeapons updates each standing weapon, frees the
 * slot and place of any that went inactive, and fires the kind's idle effect at intervals. A taken
 * weapon keeps its pool slot but gives up its place until ReleaseWeapon returns it with the kind's
 * end effect.
 */
#include "game/play/weapon.h"

#include <cmath>
#include <limits>

#include "foundation/attributes.h"
#include "foundation/math.h"
#include "foundation/text.h"
#include "game/game_state.h"
#include "game/helpers.h"
#include "game/play/explosion_handler.h"
#include "game/play/play_seed.h"
#include "game/sound_container.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/parameters.h"
#include "graph/switch.h"
#include "graph/text.h"
#include "graph/time/timeline.h"
#include "graph/transform/scalable.h"
#include "graph/transform/transform.h"

namespace Vorn {
namespace App {

namespace {

constexpr UInt32 kSoundExplosion = 24;
constexpr UInt32 kSoundExplBlue = 25;
constexpr UInt32 kSoundExplRed = 26;
constexpr UInt32 kSoundCarrot = 20;
constexpr UInt32 kSoundJingle = 48;
constexpr Float kHighlightPeriod = 0.32f;
constexpr Float kRetryDelay = 1.0f;
// The highlighter stays as the template has it for kinds that set no colour.
constexpr Float kKeepColour = -1.0f;

// Indexed by kind in the order of the Kind constants; GetKindInfo guards the index.
const Weapon::KindInfo kKinds[Weapon::NumberOfKinds] = {
    // radius, damage, idle effect, end effect, hit sound, trail effect
    {35.0f, 15, 14, 2, kSoundExplRed, 32},   // nuke
    {35.0f, 30, 15, 3, kSoundExplBlue, 32},  // nuke_blue
    {35.0f, 15, 20, 1, kSoundExplosion, 0},  // hambone
    {35.0f, 15, 16, 1, 0, 0},                // carrot
    {35.0f, 1, 18, 6, 0, 33},                // tranq
    {35.0f, 1, 19, 7, 0, 33},                // bigtranq
    {20.0f, 1000, 17, 1, 0, 34},             // rhino
    {20.0f, 1000, 21, 1, 0, 0},              // chameleon
    {15.0f, 20, 1, 1, kSoundExplosion, 0},   // airstrike
};

// The highlighter's colour of each kind: every component is base + perBrightness × v.
struct HighlighterColour
{
    Float mBase[4];
    Float mPerBrightness[4];
};

// Indexed by kind like kKinds. At brightness 0.8 the blue nuke row gives 0, 0.24, 0.8, 0.9. The
// airstrike row starts with kKeepColour, which SetType tests to leave the template's colour alone.
const HighlighterColour kHighlighterColours[Weapon::NumberOfKinds] = {
    {{0.0f, 0.0f, 0.0f, 0.8f}, {1.0f, 0.0f, 0.0f, 0.0f}},
    {{0.0f, 0.0f, 0.0f, 0.9f}, {0.0f, 0.3f, 1.0f, 0.0f}},
    {{0.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 0.25f, 0.0f, 0.0f}},
    {{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}},
    {{0.0f, 0.0f, 0.0f, 0.8f}, {1.0f, 0.0f, 0.0f, 0.0f}},
    {{0.0f, 0.0f, 0.0f, 0.8f}, {1.0f, 0.0f, 0.0f, 0.0f}},
    {{0.2f, 0.2f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
    {{0.2f, 0.2f, 0.2f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
    {{kKeepColour, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
};

// Does nothing while the reference is unbound, so optional nodes can be shown or hidden without a
// check at each call.
void Show(Logic::GraphINode& reference, Bool shown)
{
    if (Graph::INode* node = reference.GetNode())
        node->SetActiveAndVisible(shown);
}

// Binds the reference to a child of the namespace when there is one, without a log line.
template <class T>
void BindIfPresent(Logic::GraphNodeT<T>& reference, Graph::INamespace* nameSpace, const char* name)
{
    // Dropping the earlier binding first means a missing child leaves the reference empty instead
    // of pointing into the previous kind's picture.
    reference.Remove();
    if (Graph::INode* node = nameSpace->FindNode(String(name))) {
        reference.GetReference(node);
        node->RemoveReference();
    }
}

// Rejects zero, negatives and NaN, and also positives so small that the reciprocal overflows to
// infinity. An infinite duration passes, with a reciprocal of 0.
Bool IsUsableDuration(Float duration)
{
    return duration > 0.0f && std::isfinite(1.0f / duration);
}

} // namespace

const Weapon::KindInfo* Weapon::GetKindInfo(UInt32 kind)
{
    return kind < NumberOfKinds ? &kKinds[kind] : nullptr;
}

// The container's default variant of -1 falls through to full brightness.
Float Weapon::GetBrightness(SInt32 variant)
{
    if (variant == 1)
        return 0.8f;
    if (variant == 3)
        return 0.6f;
    return 1.0f;
}

// mKind starts as KindNone, which lies outside both kind tables, so nothing kind-specific applies
// before SetType.
Weapon::Weapon()
    : GraphPositionObject(DepthOrderBase), mRadius(35.0f), mRotation(0.0f), mRotationChanged(false), mKind(KindNone),
      mDamage(0), mWasTaken(false), mLevel(0), mDuration(1.0f), mHighlightTimer(0.0f)
{
}

Weapon::~Weapon()
{
    ReleaseKindNodes();
}

// Keeps the fields equal to the constructor's so a pooled instance comes back as new. Kind nodes
// stay bound until the next SetType replaces them.
void Weapon::Reset()
{
    GraphPositionObject::Reset();
    mRadius = 35.0f;
    mRotation = 0.0f;
    mRotationChanged = false;
    mKind = KindNone;
    mDamage = 0;
    mWasTaken = false;
    mLevel = 0;
    mDuration = 1.0f;
    mHighlightTimer = 0.0f;
    Show(mCounterTextTransform, false);
    Show(mHighlighter, false);
    if (Graph::IParameters* color = mColor.Get())
        color->SetColor(1, Color{1.0f, 1.0f, 1.0f, 1.0f});
}

// The result comes only from BindTransform; the other bindings go through Observe and do not
// change it.
Bool Weapon::Init(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    Observe(mRoot.GetReference(nameSpace, path));
    Observe(mHoverTimeline.GetReference(nameSpace, path + "/hover_timeline"));
    Observe(mSelect.GetReference(nameSpace, path + "/select"));
    Observe(mCounterText.GetReference(nameSpace, path + "/counter_text"));
    Observe(mCounterTextTransform.GetReference(nameSpace, path + "/counter_text_transform"));
    Observe(mColor.GetReference(nameSpace, path + "/parameters_color"));
    Observe(mHighlighter.GetReference(nameSpace, path + "/highlighter"));
    Observe(mHighlighterColor.GetReference(nameSpace, path + "/highlighter_color"));
    Observe(mLevelScale.GetReference(nameSpace, path + "/level_scale"));
    return BindTransform(nameSpace, path + "/position", index);
}

Bool Weapon::DeInit()
{
    ReleaseKindNodes();
    return GraphPositionObject::DeInit();
}

void Weapon::ReleaseKindNodes()
{
    mScale.Remove();
    mRotationTransform.Remove();
    mShadowTransform.Remove();
    mBackgroundScale.Remove();
    mBackgroundTransform.Remove();
}

Graph::INode* Weapon::GetRootNode() const
{
    return mRoot.GetNode();
}

void Weapon::UpdateTransform()
{
    // Only a carrot is snapped: it writes the aligned x and y into entries 12 and 13 of the matrix
    // and leaves the rest as it was.
    if (mKind != KindCarrot) {
        GraphPositionObject::UpdateTransform();
        return;
    }
    if (mTransformMatrix == nullptr)
        return;
    (*mTransformMatrix)[12] = AlignToPixelGrid(mPosition.x, 1.0f);
    (*mTransformMatrix)[13] = AlignToPixelGrid(mPosition.y, 1.0f);
}

// Damage falls back to 15 and the radius stays as it was for a kind beyond the table. The depth
// order is reset first, so a former carrot loses its carrot depth.
Bool Weapon::SetType(UInt32 kind, SInt32 variant)
{
    mKind = kind;
    SetDepthOrder(DepthOrderBase);
    mDamage = 15;
    const Float v = GetBrightness(variant);
    if (const KindInfo* info = GetKindInfo(kind)) {
        mDamage = info->mDamage;
        mRadius = info->mRadius;
        const HighlighterColour& colour = kHighlighterColours[kind];
        // Skips the tint when the row asks to keep the template's colour or when the node is
        // unbound.
        if (colour.mBase[0] != kKeepColour && mHighlighterColor.IsValid()) {
            Float c[4];
            for (UInt32 i = 0; i < 4; ++i)
                c[i] = colour.mBase[i] + colour.mPerBrightness[i] * v;
            mHighlighterColor.Get()->SetColor(1, Color{c[0], c[1], c[2], c[3]});
        }
        // Carrots get 5100 instead of 602000, so they stand at a different depth from all other
        // kinds.
        if (kind == KindCarrot)
            SetDepthOrder(CarrotDepthOrder);
    }

    // Released before any check, so a failed call leaves no nodes of the previous kind bound.
    ReleaseKindNodes();
    // The switch index is the kind itself, so the switch's children must follow the Kind
    // constants.
    if (kind >= NumberOfKinds || !mSelect.IsValid() || !mSelect.Get()->SetIndex(SInt32(kind)))
        return false;
    // The picture must be a namespace so its children can be looked up by name.
    auto* picture = dynamic_cast<Graph::INamespace*>(mSelect.Get()->GetSelectedChild());
    if (picture == nullptr)
        return false;
    BindIfPresent(mScale, picture, "scale");
    if (!mScale.IsValid())
        return false;
    BindIfPresent(mRotationTransform, picture, "rotation");
    if (!mRotationTransform.IsValid())
        return false;
    // Shadow and background nodes are optional; the Set and Show calls on them do nothing while
    // unbound.
    BindIfPresent(mShadowTransform, picture, "shadow_transform");
    BindIfPresent(mBackgroundScale, picture, "bg_scale");
    BindIfPresent(mBackgroundTransform, picture, "bg_transform");
    // Applies the stored rotation at once; rhino and chameleon get 0.
    UpdateRotation();
    return true;
}

// Carrots hide background, counter and highlighter. The hover is rewound before starting, so a
// reused weapon counts from 5 again.
void Weapon::Start(Float duration)
{
    mDuration = duration;
    const Bool carrot = mKind == KindCarrot;
    Show(mBackgroundTransform, !carrot);
    Show(mCounterTextTransform, !carrot);
    Show(mHighlighter, !carrot);
    mLevel = StartLevel;
    ShowCounter();
    Graph::ITimeline* hover = mHoverTimeline.Get();
    if (hover == nullptr)
        return;
    hover->Rewind();
    hover->Start();
    // No time to stand: the counter runs out in the next step.
    hover->SetTimeScale(IsUsableDuration(duration) ? 1.0f / duration : std::numeric_limits<Float>::max());
}

// Sixteen bytes hold any 32-bit unsigned value in decimal.
void Weapon::ShowCounter()
{
    if (Graph::IText* text = mCounterText.Get()) {
        char buffer[16];
        Util::PrintToBuffer(buffer, sizeof(buffer), "%u", mLevel);
        text->SetText(String(buffer));
    }
}

void Weapon::Update(const GameState& gameState)
{
    Graph::ITimeline* hover = mHoverTimeline.Get();
    if (hover == nullptr)
        return;
    // The end of the hover is the weapon's expiry: deactivating the root makes IsActive false, and
    // StepWeapons then frees its slot and place.
    if (hover->WasStopped()) {
        SetActive(false);
        hover->Rewind();
        mLevel = 0;
    } else if (hover->IsRunning()) {
        Double t = hover->GetCurrentTime();
        // The negated test also turns NaN into 0.
        if (!(t >= 0.0))
            t = 0.0;
        if (t > 1.0)
            t = 1.0;
        // The time is clamped to 0..1 and split into fifths: t = 0.5 gives trunc(2.5) = 2 and a
        // counter of 3, and t = 1 gives 0.
        const UInt32 counter = StartLevel - UInt32(std::trunc(5.0 * t));
        if (counter != mLevel) {
            mLevel = counter;
            ShowCounter();
        }
    }
    const UInt32 state = gameState.GetPlayState();
    // Outside these play states the counter pauses. Inside them it resumes only while the root is
    // still active, so an expired weapon is not restarted.
    if (state == 4 || state == 5 || state == 7) {
        if (!hover->IsRunning() && IsActive())
            hover->Start();
    } else {
        hover->Pause();
    }
    // SetRotation only flags a change; the nodes are turned here, once per update.
    if (mRotationChanged) {
        mRotationChanged = false;
        UpdateRotation();
    }
}

// Stopping the hover here keeps the timeline's end from expiring a weapon the player holds.
void Weapon::Take()
{
    mWasTaken = true;
    if (Graph::ITimeline* hover = mHoverTimeline.Get()) {
        hover->Stop();
        hover->Rewind();
    }
    Show(mBackgroundTransform, false);
    Show(mCounterTextTransform, false);
    Show(mHighlighter, false);
    // Level 5 becomes 3, and any level of 3 or less becomes 1.
    if (mKind == KindRhino)
        mLevel = mLevel > 3 ? mLevel - 2 : 1;
}

// Wraps into 0..2π: -1 becomes about 5.283.
void Weapon::SetRotation(Float angle)
{
    Float a = Float(std::fmod(Double(angle), Math::TwoPi));
    if (a < 0.0f)
        a += Float(Math::TwoPi);
    if (!(a >= 0.0f && a < Float(Math::TwoPi)))
        a = 0.0f; // NaN and the rounding up to 2 pi
    // An unchanged angle sets no flag, so Update skips turning the nodes.
    if (a != mRotation) {
        mRotation = a;
        mRotationChanged = true;
    }
}

void Weapon::UpdateRotation()
{
    const Float angle = IsRotating() ? mRotation : 0.0f;
    if (Graph::ITransform* rotation = mRotationTransform.Get())
        rotation->SetRotationZ(angle);
    if (Graph::ITransform* shadow = mShadowTransform.Get())
        shadow->SetRotationZ(angle);
}

// Level 0 gives 2, level 10 gives 1.5, and level 25 would give 0.75, which is clamped to 1.
void Weapon::SetCountScale(UInt32 level)
{
    Float s = 1.0f + (20.0f - Float(level)) / 20.0f;
    if (s < 1.0f)
        s = 1.0f;
    if (s > 2.0f)
        s = 2.0f;
    if (Graph::IScalable* scale = mLevelScale.Get())
        scale->SetScaleFactor(s, s, 1.0f);
}

void Weapon::SetScale(Float scale)
{
    if (Graph::IScalable* node = mScale.Get())
        node->SetScaleFactor(scale, scale, 1.0f);
}

void Weapon::SetBackgroundScale(Float scale)
{
    if (Graph::IScalable* node = mBackgroundScale.Get())
        node->SetScaleFactor(scale, scale, 1.0f);
}

void Weapon::SetColor(Float red, Float green, Float blue)
{
    if (Graph::IParameters* color = mColor.Get())
        color->SetColor(1, Color{red, green, blue, 1.0f});
}

// The factor is floored at 0.001 so the counter never stands still. With factor 0.5 and a duration
// of 4 the scale is 0.125.
void Weapon::SetHoverSpeed(Float factor)
{
    if (!IsUsableDuration(mDuration))
        return;
    if (Graph::ITimeline* hover = mHoverTimeline.Get())
        hover->SetTimeScale((factor > 0.001f ? factor : 0.001f) / mDuration);
}

// The timer starts at 0, so the first call fires. With dt 0.1 the next calls leave 0.22, 0.12 and
// 0.02, and the fifth call fires again.
Bool Weapon::UpdateHighlight(Float dt)
{
    mHighlightTimer -= dt;
    if (mHighlightTimer > 0.0f)
        return false;
    mHighlightTimer = kHighlightPeriod;
    return true;
}

Float Weapon::GetLevelFactor() const
{
    if (mLevel >= 3)
        return 1.2f;
    return mLevel == 2 ? 1.0f : 0.8f;
}

// Compares squared distances (8100) so no square root is needed.
Bool Weapon::HitTest(const Math::Vector<Float>& point) const
{
    if (mWasTaken)
        return false;
    const Float dx = point.x - mPosition.x;
    const Float dy = point.y - mPosition.y;
    return dx * dx + dy * dy < TakeRadius * TakeRadius;
}

// The root's visibility marks expiry: Update deactivates it when the hover ends.
Bool Weapon::IsActive() const
{
    const Graph::INode* root = GetRootNode();
    return root != nullptr && root->IsActiveAndVisible();
}

Double Weapon::GetHoverTime() const
{
    return mHoverTimeline.IsValid() ? mHoverTimeline.Get()->GetCurrentTime() : 0.0;
}

Bool Weapon::IsHoverRunning() const
{
    return mHoverTimeline.IsValid() && mHoverTimeline.Get()->IsRunning();
}

// Seeding from the play seed makes timetable periods and place draws follow that seed.
WeaponContainer::WeaponContainer(GameState* gameState, ExplosionHandler* explosionHandler, SoundContainer* sounds)
    : mCycleDuration(0.0f), mCycleCount(0), mWeaponDuration(0.0f), mCarrotDuration(0.0f), mVariant(-1),
      mGameState(gameState), mExplosionHandler(explosionHandler), mSounds(sounds)
{
    mRng.Seed(GetPlaySeed());
}

WeaponContainer::~WeaponContainer() {}

// Checked here because ReleaseWeapon calls the explosion handler without a check.
Bool WeaponContainer::Init(Graph::INamespace* nameSpace, const String& basePath)
{
    if (mExplosionHandler == nullptr)
        return false;
    return GraphInstanceContainer<Weapon>::Init(nameSpace, basePath, "/weapon_container", "/weapon");
}

// Returns the base's result even though the lists are cleared afterwards.
Bool WeaponContainer::DeInit()
{
    const Bool done = GraphInstanceContainer<Weapon>::DeInit();
    mWeaponPlaces.Clear();
    mCarrotPlaces.Clear();
    mTimetable.Clear();
    return done;
}

// Resetting the cycle count to 0 also stops Step from running the timetable until SetCycle is
// called again.
void WeaponContainer::ReleaseAll()
{
    GraphInstanceContainer<Weapon>::ReleaseAll();
    mWeaponPlaces.Clear();
    mCarrotPlaces.Clear();
    mTimetable.Clear();
    mCycleTimeframe.Reset();
    mCycleCount = 0;
    mCycleDuration = 0.0f;
    mWeaponDuration = 0.0f;
    mCarrotDuration = 0.0f;
}

void WeaponContainer::AddWeaponPlace(UInt32 weight, const Math::Vector<Float>& position)
{
    Place place;
    place.mWeight = weight;
    place.mPosition = position;
    mWeaponPlaces.Add(place);
}

void WeaponContainer::AddCarrotPlace(UInt32 weight, const Math::Vector<Float>& position, Float rotation, Float scale)
{
    Place place;
    place.mWeight = weight;
    place.mPosition = position;
    place.mRotation = rotation;
    place.mScale = scale;
    mCarrotPlaces.Add(place);
}

// The entry starts with mIsDone set by its default, so it stays idle until RearmTimetable copies
// the period into its countdown.
void WeaponContainer::AddTimetableEntry(UInt32 kind, Float min, Float max)
{
    TimetableEntry entry;
    entry.mKind = kind;
    entry.mPeriod = min == max ? min : mRng.RandReal(min, max);
    mTimetable.Add(entry);
}

void WeaponContainer::SetCycle(Float duration, UInt32 count)
{
    mCycleDuration = duration;
    mCycleCount = count;
}

void WeaponContainer::SetDurations(Float weaponDuration, Float carrotDuration)
{
    mWeaponDuration = weaponDuration;
    mCarrotDuration = carrotDuration;
}

// Weighted draw over free places only. Weights 1 and 3 give a total of 4; r = 2 skips the first (2
// - 1 = 1) and picks the second because 1 < 3.
WeaponContainer::Place* WeaponContainer::PickPlace(Array<Place>& places)
{
    UInt64 total = 0;
    for (const Place& place : places)
        if (place.mWeapon == nullptr)
            total += place.mWeight;
    // The draw scales a 32-bit total; weights beyond that are cut to it.
    if (total > 0xFFFFFFFFull)
        total = 0xFFFFFFFFull;
    if (total == 0)
        return nullptr;
    // Maps the generator's value into 0..total-1; the walk below skips the same occupied places
    // that the sum skipped, so r always lands on a free one.
    UInt64 r = (UInt64(mRng.Rand()) * total) >> 32;
    for (Place& place : places) {
        if (place.mWeapon != nullptr)
            continue;
        if (r < place.mWeight)
            return &place;
        r -= place.mWeight;
    }
    return nullptr;
}

// The place is claimed before the weapon is set up. SetType runs before UpdateTransform so a
// carrot is snapped by its new kind. SetType's result is not checked.
Bool WeaponContainer::PlaceWeapon(UInt32 kind)
{
    if (kind >= Weapon::NumberOfKinds)
        return false;
    const Bool carrot = kind == Weapon::KindCarrot;
    Place* place = PickPlace(carrot ? mCarrotPlaces : mWeaponPlaces);
    if (place == nullptr)
        return false;
    Weapon* weapon = Obtain();
    if (weapon == nullptr)
        return false;
    place->mWeapon = weapon;
    weapon->SetType(kind, mVariant);
    weapon->SetPosition(place->mPosition);
    weapon->UpdateTransform();
    weapon->SetCountScale(mGameState != nullptr ? mGameState->GetLevel() : 0);
    if (carrot) {
        // The place's rotation takes effect at the weapon's next Update, through the changed flag.
        weapon->SetRotation(place->mRotation);
        weapon->SetScale(place->mScale);
        weapon->Start(mCarrotDuration);
    } else {
        weapon->SetBackgroundScale(mGameState != nullptr && mGameState->IsSmallScreen() ? 1.2f : 1.0f);
        weapon->Start(mWeaponDuration);
    }
    return true;
}

// Scans slots in order and returns the first hit, so overlapping weapons resolve to the lower
// slot.
Weapon* WeaponContainer::FindWeaponAt(const Math::Vector<Float>& point) const
{
    for (UInt32 i = 0; i < GetUsedEnd(); ++i) {
        if (IsEntryUsed(i) && GetEntry(i)->HitTest(point))
            return GetEntry(i);
    }
    return nullptr;
}

// The weapon keeps its pool slot; StepWeapons skips it because WasTaken is set, until
// ReleaseWeapon gives it back.
void WeaponContainer::TakeWeapon(Weapon* weapon)
{
    weapon->Take();
    FreePlace(weapon);
}

Weapon* WeaponContainer::TakeWeaponAt(const Math::Vector<Float>& point)
{
    Weapon* weapon = FindWeaponAt(point);
    if (weapon != nullptr)
        TakeWeapon(weapon);
    return weapon;
}

// Plays the end effect at the weapon's position and frees its slot; its place was already freed
// when it was taken.
Bool WeaponContainer::ReleaseWeapon(Weapon* weapon)
{
    for (UInt32 i = 0; i < GetCount(); ++i) {
        if (GetEntry(i) != weapon)
            continue;
        weapon->SetActive(false);
        SetEntryUsed(i, false);
        if (const Weapon::KindInfo* info = Weapon::GetKindInfo(weapon->GetKind()))
            mExplosionHandler->StartEffect(info->mEndEffect, weapon->GetPosition(), 0.0f, 0.0f);
        return true;
    }
    return false;
}

// Weapon places are searched before carrot places, and only the first match is cleared.
Bool WeaponContainer::FreePlace(Weapon* weapon)
{
    for (Array<Place>* places : {&mWeaponPlaces, &mCarrotPlaces}) {
        for (Place& place : *places) {
            if (place.mWeapon == weapon) {
                place.mWeapon = nullptr;
                return true;
            }
        }
    }
    return false;
}

const WeaponContainer::Place* WeaponContainer::GetWeaponPlace(UInt32 index) const
{
    return index < UInt32(mWeaponPlaces.GetCount()) ? &mWeaponPlaces[SInt32(index)] : nullptr;
}

const WeaponContainer::Place* WeaponContainer::GetCarrotPlace(UInt32 index) const
{
    return index < UInt32(mCarrotPlaces.GetCount()) ? &mCarrotPlaces[SInt32(index)] : nullptr;
}

const WeaponContainer::TimetableEntry* WeaponContainer::GetTimetableEntry(UInt32 index) const
{
    return index < UInt32(mTimetable.GetCount()) ? &mTimetable[SInt32(index)] : nullptr;
}

void WeaponContainer::RearmTimetable()
{
    for (TimetableEntry& entry : mTimetable) {
        entry.mIsDone = false;
        entry.mCountdown = entry.mPeriod;
    }
}

// Runs only from Step, which has checked mGameState. In play state 4 with a cycle set, every entry
// is rearmed and the cycle started on each step.
void WeaponContainer::StepTimetable(Float s)
{
    const UInt32 state = mGameState->GetPlayState();
    if (state == 4 && mCycleDuration != 0.0f) {
        RearmTimetable();
        mCycleTimeframe.Start(mCycleDuration);
    }
    mCycleTimeframe.Step(s);
    // Each finished cycle uses up one count; while counts remain, the cycle restarts and every
    // entry fires again.
    if (mCycleTimeframe.IsEnded()) {
        if (mCycleCount > 0)
            --mCycleCount;
        if (mCycleCount != 0) {
            mCycleTimeframe.Start(Float(mCycleTimeframe.GetElapsedTime()));
            RearmTimetable();
        }
    }
    for (TimetableEntry& entry : mTimetable) {
        if (entry.mIsDone)
            continue;
        entry.mCountdown -= s;
        // The negated test keeps a NaN countdown from ever firing.
        if (!(entry.mCountdown <= 0.0f))
            continue;
        // With no free place or no free weapon the entry retries after kRetryDelay instead of
        // being dropped.
        if (!PlaceWeapon(entry.mKind)) {
            entry.mCountdown += kRetryDelay;
            continue;
        }
        entry.mIsDone = true;
        // Carrots and the other kinds announce themselves with different sounds, played only when
        // idle.
        if (mSounds != nullptr)
            mSounds->PlayIfIdle(entry.mKind == Weapon::KindCarrot ? kSoundCarrot : kSoundJingle, false);
    }
}

// Runs even when the timetable is idle, so standing weapons keep counting and expire.
void WeaponContainer::StepWeapons(Float s)
{
    const Float factor = mGameState->GetTimeFactor();
    for (UInt32 i = 0; i < GetUsedEnd(); ++i) {
        if (!IsEntryUsed(i))
            continue;
        Weapon* weapon = GetEntry(i);
        if (weapon->WasTaken())
            continue;
        weapon->Update(*mGameState);
        if (weapon->IsHoverRunning())
            weapon->SetHoverSpeed(factor);
        // An expired weapon returns its pool slot and its place in the same step.
        if (!weapon->IsActive()) {
            SetEntryUsed(i, false);
            FreePlace(weapon);
            continue;
        }
        // The idle effect stops in the last part of the hover, once its time is above 0.9.
        if (weapon->GetHoverTime() <= 0.9 && weapon->UpdateHighlight(s)) {
            if (const Weapon::KindInfo* info = Weapon::GetKindInfo(weapon->GetKind()))
                mExplosionHandler->StartEffect(info->mIdleEffect, weapon->GetPosition(), 0.0f, 0.0f);
        }
    }
}

// Time is scaled by the game's time factor, floored at 0.001: dt 0.016 at factor 0.5 gives 0.008.
// The timetable runs only while cycles remain and in play states 4, 5 or 7.
void WeaponContainer::Step(Double dt)
{
    if (mGameState == nullptr || mExplosionHandler == nullptr)
        return;
    const Float factor = mGameState->GetTimeFactor();
    const Float s = Float(dt) * (factor > 0.001f ? factor : 0.001f);
    const UInt32 state = mGameState->GetPlayState();
    if (mCycleCount != 0 && (state == 4 || state == 5 || state == 7))
        StepTimetable(s);
    StepWeapons(s);
}

} // namespace App
} // namespace Vorn
