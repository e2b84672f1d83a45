/*
 * Moving obstacles and fixed rocks of the play field, each kept in a pool of graph instances, with
 * the container that places, moves, hits and destroys them. AddObstacle takes a free entry and
 * sets its picture, position, velocity, life and start delay. The container's Step then moves each
 * obstacle in use by the game's time factor, frees those that have flown out of the view, and
 * plays the buzz and warning sounds. HitTest checks obstacles first and checks rocks only when no
 * obstacle was in reach. An obstacle whose life runs out is destroyed with delayed bursts and
 * sparkles, and a score event is added to the game state.
 */
#include "game/play/obstacle.h"

#include <cmath>

#include "foundation/attributes.h"
#include "foundation/math.h"
#include "foundation/random.h"
#include "game/game_state.h"
#include "game/helpers.h"
#include "game/play/explosion_handler.h"
#include "game/play/play_seed.h"
#include "game/sound_container.h"
#include "graph/display_plane.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/parameters.h"
#include "graph/switch.h"
#include "graph/time/timeline.h"
#include "graph/transform/scalable.h"
#include "graph/transform/transform.h"

namespace Vorn {
namespace App {

namespace {

// Sound and effect ids passed to the sound container and the explosion handler; the score type and
// points fill the score event of a destroyed obstacle.
constexpr UInt32 kSoundBeeHit = 22;
constexpr UInt32 kSoundRockHit = 23;
constexpr UInt32 kSoundExplBlue = 25;
constexpr UInt32 kSoundPop = 28;
constexpr UInt32 kEffectHit = 35;
constexpr UInt32 kEffectSparkle = 1;
constexpr UInt32 kEffectFinale = 38;
constexpr UInt32 kScoreObstacleDestroyed = 10;
constexpr UInt32 kObstaclePoints = 5000;
// The full life bar's scale; Hit shrinks the width in proportion to the life left and keeps the
// height.
constexpr Float kLifeBarWidth = 113.0f;
constexpr Float kLifeBarHeight = 16.0f;
// The y position that SetObstacleType gives the status bar above the picture.
constexpr Float kStatusBarHeight = 100.0f;
// How far a hit that does not destroy the obstacle pushes it away from the hit point, in position
// units.
constexpr Float kPush = 5.0f;
// Seconds of stun per point of damage: a hit of 20 stops the obstacle for 1 second.
constexpr Float kStunPerDamage = 0.05f;
// How far beyond half the view's width or height an obstacle may fly before HasLeftArea reports it
// gone.
constexpr Float kAreaMargin = 160.0f;

// The delays of the bursts that a destroyed obstacle and a finale leave behind.
const Float kDestroyDelays[] = {0.05f, 0.1f, 0.2f, 0.3f, 0.4f};
const Float kSparkleDelays[] = {0.0f, 0.1f, 0.2f};
// Used only by HitTest with withFinale; each delay starts one hit effect, spread over 1.9 seconds.
const Float kFinaleDelays[] = {0.1f, 0.2f, 0.4f, 0.7f, 1.0f, 1.3f, 1.6f, 1.9f};

// Does nothing while the reference is unbound, so the optional nodes of an instance may be absent.
void Show(Logic::GraphINode& reference, Bool shown)
{
    if (Graph::INode* node = reference.GetNode())
        node->SetActiveAndVisible(shown);
}

// Writes colour slot 1 of the parameters node; an unbound reference is skipped.
void SetColour(Logic::GraphNodeT<Graph::IParameters>& reference, Float r, Float g, Float b, Float a)
{
    if (Graph::IParameters* parameters = reference.Get())
        parameters->SetColor(1, Color{r, g, b, a});
}

// The earlier binding is always dropped first, so a failed lookup leaves the reference unbound
// instead of keeping a node of the previous picture.
template <class T>
void BindIfPresent(Logic::GraphNodeT<T>& reference, Graph::INamespace* nameSpace, const char* name)
{
    reference.Remove();
    if (Graph::INode* node = nameSpace->FindNode(String(name))) {
        reference.GetReference(node);
        node->RemoveReference();
    }
}

// The size of the display plane "plane" in the namespace; false when there is none.
Bool ReadPlaneSize(Graph::INamespace* nameSpace, Float& width, Float& height)
{
    // A local binding, released before returning, so the plane is held only while its scale is
    // read.
    Logic::GraphNodeT<Graph::IDisplayPlane> plane;
    BindIfPresent(plane, nameSpace, "plane");
    if (!plane.IsValid())
        return false;
    // The plane's scale factors serve as the picture's width and height.
    width = plane.Get()->GetScaleFactorX();
    height = plane.Get()->GetScaleFactorY();
    plane.Remove();
    return true;
}

// Callers compare it with squared reaches, so no square root is taken per test.
Float SquaredDistance(const Math::Vector<Float>& a, const Math::Vector<Float>& b)
{
    const Float dx = a.x - b.x;
    const Float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

// A new obstacle waits 13 seconds for its first buzz interval to end.
Obstacle::Obstacle()
    : GraphPositionObject(DepthOrderBase), mType(0), mMaxLife(0), mLife(0), mVelocity(0.0f, 0.0f, 0.0f, 0.0f),
      mDelay(0.0f), mBuzzTimer(13.0f), mIsFirstBuzz(true), mPlaneWidth(0.0f), mPlaneHeight(0.0f), mHitTimer(0.0f)
{
}

Obstacle::~Obstacle() {}

// Returns the pool entry to a fresh state: no type, life or velocity, no stun, a white body, the
// status bar and hint hidden, and the life bar at full width with its offset at 0 and its starting
// colour.
void Obstacle::Reset()
{
    GraphPositionObject::Reset();
    mType = 0;
    mMaxLife = 0;
    mLife = 0;
    mVelocity = Math::Vector<Float>(0.0f, 0.0f, 0.0f, 0.0f);
    mDelay = 0.0f;
    mBuzzTimer = 10.0f;
    mIsFirstBuzz = true;
    mHitTimer = 0.0f;
    Show(mStatusBar, false);
    SetBodyColour(1.0f, 1.0f, 1.0f);
    SetColour(mStatusColour, 0.98f, 0.87f, 0.12f, 1.0f);
    if (Graph::IScalable* life = mLifeBar.Get())
        life->SetScaleFactor(kLifeBarWidth, kLifeBarHeight, 1.0f);
    if (Graph::ITransform* offset = mLifeOffset.Get())
        offset->SetPositionX(0.0f);
    Show(mShootMe, false);
}

// Only the position transform decides the result; a missing sub-node leaves its reference unbound,
// and every use of these references checks for that.
Bool Obstacle::Init(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    Observe(mRoot.GetReference(nameSpace, path));
    Observe(mSelect.GetReference(nameSpace, path + "/select"));
    Observe(mStatusColour.GetReference(nameSpace, path + "/parameters"));
    Observe(mLifeBar.GetReference(nameSpace, path + "/life"));
    Observe(mLifeOffset.GetReference(nameSpace, path + "/offset"));
    Observe(mStatusBar.GetReference(nameSpace, path + "/statusbar"));
    Observe(mShootMe.GetReference(nameSpace, path + "/shootme"));
    Observe(mShootMeTimeline.GetReference(nameSpace, path + "/shootme_timeline"));
    Observe(mWings.GetReference(nameSpace, path + "/wings"));
    Observe(mWingsRotation.GetReference(nameSpace, path + "/wings_rotation"));
    Observe(mWingsTimeline.GetReference(nameSpace, path + "/wings_timeline"));
    Observe(mBodyColour.GetReference(nameSpace, path + "/parameters_obstacle"));
    return BindTransform(nameSpace, path + "/position", index);
}

// The rotation nodes are bound by SetObstacleType from the selected picture, not by Init, so they
// are released here before the base class lets go of the rest.
Bool Obstacle::DeInit()
{
    ReleaseTypeNodes();
    return GraphPositionObject::DeInit();
}

void Obstacle::ReleaseTypeNodes()
{
    mRotation.Remove();
    mShadowRotation.Remove();
}

Graph::INode* Obstacle::GetRootNode() const
{
    return mRoot.GetNode();
}

void Obstacle::SetBodyColour(Float red, Float green, Float blue)
{
    SetColour(mBodyColour, red, green, blue, 1.0f);
}

// False for a type out of range, a switch that refuses the index, or a picture without a rotation
// or a plane. The previous type's nodes are released before the new picture's are bound, and the
// first-buzz flag is set again so this obstacle can sound the warning once more.
Bool Obstacle::SetObstacleType(SInt32 type)
{
    if (type < 0 || type >= NumberOfTypes)
        return false;
    mIsFirstBuzz = true;
    mType = type;
    if (Graph::ITransform* statusBar = mStatusBar.Get())
        statusBar->SetPositionY(kStatusBarHeight);
    ReleaseTypeNodes();
    if (!mSelect.IsValid() || !mSelect.Get()->SetIndex(type))
        return false;
    // The selected child must be a namespace so that the picture's nodes can be found by name.
    auto* picture = dynamic_cast<Graph::INamespace*>(mSelect.Get()->GetSelectedChild());
    if (picture == nullptr)
        return false;
    BindIfPresent(mRotation, picture, "rotation");
    if (!mRotation.IsValid())
        return false;
    BindIfPresent(mShadowRotation, picture, "shadow_rotation");
    if (!ReadPlaneSize(picture, mPlaneWidth, mPlaneHeight))
        return false;
    SetBodyColour(1.0f, 1.0f, 1.0f);
    return true;
}

// A life of 0 or below keeps the status bar hidden and makes Hit treat the obstacle as
// unbreakable.
void Obstacle::SetLife(SInt32 life)
{
    mMaxLife = life;
    mLife = life;
    Show(mStatusBar, life > 0);
}

// An obstacle counts as gone only when it is past the margin and still moving away on that axis,
// so one that starts off screen and flies in is kept. For a width of 1000, x must be below -660
// with a negative x velocity.
Bool Obstacle::HasLeftArea(Float width, Float height) const
{
    const Float x = mPosition.x;
    const Float y = mPosition.y;
    return (x + kAreaMargin < -width / 2.0f && mVelocity.x < 0.0f) ||
           (x - kAreaMargin > width / 2.0f && mVelocity.x > 0.0f) ||
           (y + kAreaMargin < -height / 2.0f && mVelocity.y < 0.0f) ||
           (y - kAreaMargin > height / 2.0f && mVelocity.y > 0.0f);
}

// Dt is in seconds, already scaled by the container. While the start delay runs, nothing else
// happens. While the obstacle is stunned by a hit it stands still and its wings pause, and when
// the stun ends its body turns white again.
void Obstacle::Step(Double dt)
{
    if (mDelay > 0.0f) {
        mDelay -= Float(dt);
        return;
    }
    Graph::ITimeline* wings = mWingsTimeline.Get();
    // Written as a negated comparison, so a NaN timer counts as no stun.
    if (!(mHitTimer > 0.0f)) {
        const Float seconds = Float(dt);
        mPosition.x += mVelocity.x * seconds;
        mPosition.y += mVelocity.y * seconds;
        mPosition.z += mVelocity.z * seconds;
        mPosition.w += mVelocity.w * seconds;
        UpdateTransform();
        // The wing timeline restarts whenever it has stopped, so it loops while the obstacle
        // moves.
        if (wings != nullptr && !wings->IsRunning()) {
            wings->Rewind();
            wings->Start();
        }
    } else {
        mHitTimer -= Float(dt);
        if (mHitTimer <= 0.0f)
            SetBodyColour(1.0f, 1.0f, 1.0f);
        if (wings != nullptr && wings->IsRunning())
            wings->Pause();
    }
    Face();
}

// Turns the picture, its shadow and the wings half a turn about y while moving left, and back to 0
// otherwise; unbound transforms are skipped.
void Obstacle::Face()
{
    const Float angle = mVelocity.x < 0.0f ? Float(Math::Pi) : 0.0f;
    for (Logic::GraphNodeT<Graph::ITransform>* transform : {&mRotation, &mShadowRotation, &mWingsRotation})
        if (Graph::ITransform* node = transform->Get())
            node->SetRotationY(angle);
}

// True while the obstacle stands: it has no life to lose, is already at 0, or keeps some life
// after the damage. False only when this hit brings the life to 0, and the caller then destroys
// it.
Bool Obstacle::Hit(SInt32 damage, const Math::Vector<Float>& hitPoint)
{
    if (mMaxLife <= 0)
        return true;
    if (mLife < 1)
        return true;
    // Wide enough that no damage can wrap a life around.
    const SInt64 left = SInt64(mLife) - SInt64(damage);
    mLife = left < 0 ? 0 : SInt32(left > 0x7FFFFFFF ? 0x7FFFFFFF : left);
    if (mLife <= 0)
        return false;
    // Example: with a max of 100 and 25 left, f is 0.25, the bar's width becomes 28.25 and its
    // offset (28.25 - 113) / 2 = -42.375, which keeps the bar's left end in place.
    const Float f = Float(mLife) / Float(mMaxLife);
    SetColour(mStatusColour, 0.98f - 0.09f * f, 0.87f * f, 0.12f * f, 1.0f);
    if (Graph::IScalable* life = mLifeBar.Get())
        life->SetScaleFactor(kLifeBarWidth * f, kLifeBarHeight, 1.0f);
    if (Graph::ITransform* offset = mLifeOffset.Get())
        offset->SetPositionX((kLifeBarWidth * f - kLifeBarWidth) * 0.5f);
    SetBodyColour(0.8f, 0.0f, 0.0f);
    // The stun grows with the damage, and Step keeps the obstacle still until it runs out.
    mHitTimer = Float(damage) * kStunPerDamage;
    // The push runs along the line from the hit point through the obstacle's centre, with length
    // kPush.
    const Float dx = mPosition.x - hitPoint.x;
    const Float dy = mPosition.y - hitPoint.y;
    const Float dz = mPosition.z - hitPoint.z;
    const Float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // A hit right at the centre has no direction to push in.
    if (length > 0.0f && std::isfinite(length)) {
        mPosition.x += dx / length * kPush;
        mPosition.y += dy / length * kPush;
        mPosition.z += dz / length * kPush;
    }
    UpdateTransform();
    return true;
}

// Counts the unscaled dt down once the delay is over. When the timer runs out, it draws a new
// interval of 10 to 15 seconds from a generator seeded with the play seed, and the first such
// run-out after the type was set returns SoundWatchout. Every other call returns SoundBee.
UInt32 Obstacle::BuzzTick(Float dt)
{
    if (mDelay > 0.0f)
        return 0;
    mBuzzTimer -= dt;
    if (mBuzzTimer <= 0.0f) {
        Util::TT800 random;
        random.Seed(GetPlaySeed());
        mBuzzTimer = random.RandReal(10.0f, 15.0f);
        if (mIsFirstBuzz) {
            mIsFirstBuzz = false;
            return SoundWatchout;
        }
    }
    return SoundBee;
}

// The timeline is started only when it is not running, so calling this every step does not restart
// it.
void Obstacle::ShowHint()
{
    if (!IsActive())
        return;
    Show(mShootMe, true);
    Graph::ITimeline* timeline = mShootMeTimeline.Get();
    if (timeline != nullptr && !timeline->IsRunning()) {
        timeline->Rewind();
        timeline->Start();
    }
}

// Near when the centres are closer than the sum of the two radii; an inactive obstacle is never
// near.
Bool Obstacle::IsNear(const Math::Vector<Float>& point, Float r, Float r2) const
{
    return IsActive() && SquaredDistance(mPosition, point) < (r + r2) * (r + r2);
}

// Like IsNear with the obstacle's own HitReach, and only for a type in range.
Bool Obstacle::IsNearTyped(const Math::Vector<Float>& point, Float r) const
{
    return IsActive() && mType >= 0 && mType < NumberOfTypes &&
           SquaredDistance(mPosition, point) < (r + HitReach) * (r + HitReach);
}

ObstacleRock::ObstacleRock() : GraphPositionObject(DepthOrderBase), mPlaneWidth(0.0f), mPlaneHeight(0.0f) {}

ObstacleRock::~ObstacleRock() {}

// False when the position or the plane is missing; the plane's scale is kept as the rock's size
// and the plane binding is released again.
Bool ObstacleRock::Init(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    Observe(mRoot.GetReference(nameSpace, path));
    if (!BindTransform(nameSpace, path + "/position", index))
        return false;
    Logic::GraphNodeT<Graph::IDisplayPlane> plane;
    if (!plane.GetReference(nameSpace, path + "/plane")->IsValid())
        return false;
    mPlaneWidth = plane.Get()->GetScaleFactorX();
    mPlaneHeight = plane.Get()->GetScaleFactorY();
    return plane.Remove();
}

Bool ObstacleRock::DeInit()
{
    return GraphPositionObject::DeInit();
}

// Sets only the translation x and y, elements 12 and 13 of the matrix, from the position passed
// through AlignToPixelGrid with the plane's size; z is left as it was.
void ObstacleRock::UpdateTransform()
{
    if (mTransformMatrix == nullptr)
        return;
    (*mTransformMatrix)[12] = AlignToPixelGrid(mPosition.x, mPlaneWidth);
    (*mTransformMatrix)[13] = AlignToPixelGrid(mPosition.y, mPlaneHeight);
}

Graph::INode* ObstacleRock::GetRootNode() const
{
    return mRoot.GetNode();
}

// Rocks are always bound under this root, whatever base path the container's Init gets.
const char* const ObstacleContainer::RockBasePath = "/framebuffer";

ObstacleContainer::ObstacleContainer(GameState* gameState, ExplosionHandler* explosionHandler, SoundContainer* sounds)
    : mGameState(gameState), mExplosionHandler(explosionHandler), mSounds(sounds), mWarningPlayed(false)
{
}

ObstacleContainer::~ObstacleContainer() {}

// Both pools use "/obstacle" instances in "/obstacle_container"; the rocks are not bound when the
// obstacles fail.
Bool ObstacleContainer::Init(Graph::INamespace* nameSpace, const String& basePath)
{
    return mObstacles.Init(nameSpace, basePath, "/obstacle_container", "/obstacle") &&
           mRocks.Init(nameSpace, RockBasePath, "/obstacle_container", "/obstacle");
}

// Both pools are taken down even when the first fails.
Bool ObstacleContainer::DeInit()
{
    const Bool obstacles = mObstacles.DeInit();
    const Bool rocks = mRocks.DeInit();
    return obstacles && rocks;
}

// Frees every entry and lets the watch-out warning play again.
void ObstacleContainer::Reset()
{
    mObstacles.ReleaseAll();
    mRocks.ReleaseAll();
    mWarningPlayed = false;
}

// Null when the type is out of range or the pool has no free entry. The delay is in seconds before
// the obstacle moves or buzzes, and a life of 0 or below makes it unbreakable.
Obstacle* ObstacleContainer::AddObstacle(SInt32 type, Float x, Float y, Float vx, Float vy, Float delay, SInt32 life)
{
    // A type without a picture would be an invisible bee: it is not placed.
    if (type < 0 || type >= Obstacle::NumberOfTypes)
        return nullptr;
    Obstacle* obstacle = mObstacles.Obtain();
    if (obstacle == nullptr)
        return nullptr;
    obstacle->SetObstacleType(type);
    obstacle->SetPosition(x, y);
    // Placed before the first step, so the obstacle shows where it belongs while its delay runs.
    obstacle->UpdateTransform();
    obstacle->SetVelocity(vx, vy);
    obstacle->SetLife(life);
    obstacle->SetDelay(delay);
    return obstacle;
}

ObstacleRock* ObstacleContainer::AddRock(Float x, Float y)
{
    ObstacleRock* rock = mRocks.Obtain();
    if (rock == nullptr)
        return nullptr;
    rock->SetPosition(x, y);
    rock->UpdateTransform();
    return rock;
}

Bool ObstacleContainer::HasLivingObstacle() const
{
    for (UInt32 i = 0; i < mObstacles.GetUsedEnd(); ++i)
        if (mObstacles.IsEntryUsed(i) && mObstacles.GetEntry(i)->IsAlive())
            return true;
    return false;
}

void ObstacleContainer::StartEffect(UInt32 type, const Math::Vector<Float>& position, Float first, Float second)
{
    if (mExplosionHandler != nullptr)
        mExplosionHandler->StartEffect(type, position, first, second);
}

// Hits at most one thing: the first active obstacle in reach in pool order, or else the first rock
// in reach. A rock only plays its sound and takes no damage. With withFinale, eight delayed hit
// effects and one finale effect start at the obstacle, whether or not it was destroyed.
Bool ObstacleContainer::HitTest(const Math::Vector<Float>& point, Float radius, SInt32 damage, Bool withFinale)
{
    const Float obstacleReach = (radius + Obstacle::HitReach) * (radius + Obstacle::HitReach);
    for (UInt32 i = 0; i < mObstacles.GetUsedEnd(); ++i) {
        if (!mObstacles.IsEntryUsed(i))
            continue;
        Obstacle* obstacle = mObstacles.GetEntry(i);
        if (!obstacle->IsActive() || obstacle->GetType() < 0 || obstacle->GetType() >= Obstacle::NumberOfTypes)
            continue;
        if (!(SquaredDistance(obstacle->GetPosition(), point) < obstacleReach))
            continue;
        // Copied: destroying the obstacle below gives its entry back to the pool.
        const Math::Vector<Float> position = obstacle->GetPosition();
        StartEffect(kEffectHit, position, 0.0f, 0.0f);
        if (obstacle->Hit(damage, point)) {
            if (mSounds != nullptr)
                mSounds->Play(kSoundBeeHit);
        } else {
            DestroyObstacle(i, kEffectHit);
            if (mSounds != nullptr) {
                // The buzz sound is shared by all obstacles and stops here.
                mSounds->Stop(Obstacle::SoundBee);
                mSounds->PlayIfIdle(kSoundExplBlue, false);
                mSounds->PlayIfIdle(kSoundPop, false);
            }
            if (mGameState != nullptr) {
                ScoreEvent& event = mGameState->AddScoreEvent();
                event.mPosition = position;
                event.mType = kScoreObstacleDestroyed;
                event.mValue = kObstaclePoints;
            }
        }
        if (withFinale) {
            for (Float delay : kFinaleDelays)
                StartEffect(kEffectHit, position, 0.0f, delay);
            StartEffect(kEffectFinale, position, 0.0f, 0.0f);
        }
        return true;
    }
    const Float rockReach = (radius + ObstacleRock::HitReach) * (radius + ObstacleRock::HitReach);
    for (UInt32 i = 0; i < mRocks.GetUsedEnd(); ++i) {
        if (!mRocks.IsEntryUsed(i) || !(SquaredDistance(mRocks.GetEntry(i)->GetPosition(), point) < rockReach))
            continue;
        if (mSounds != nullptr)
            mSounds->Play(kSoundRockHit);
        return true;
    }
    return false;
}

void ObstacleContainer::DestroyObstacle(UInt32 index, UInt32 effectType)
{
    Obstacle* obstacle = mObstacles.GetEntry(index);
    if (obstacle == nullptr)
        return;
    obstacle->SetActive(false);
    mObstacles.SetEntryUsed(index, false);
    const Math::Vector<Float> position = obstacle->GetPosition();
    if (effectType >= 1 && effectType <= ExplosionHandler::NumberOfEffects)
        for (Float delay : kDestroyDelays)
            StartEffect(effectType, position, 0.0f, delay);
    for (Float delay : kSparkleDelays)
        StartEffect(kEffectSparkle, position, 0.0f, delay);
}

// Only active obstacles are destroyed; entries in use but inactive keep their place.
void ObstacleContainer::DestroyAll()
{
    for (UInt32 i = 0; i < mObstacles.GetUsedEnd(); ++i)
        if (mObstacles.IsEntryUsed(i) && mObstacles.GetEntry(i)->IsActive())
            DestroyObstacle(i, kEffectHit);
}

// Runs only with a game state and in play states 4, 5 and 10. Obstacles move by dt times the
// game's time factor, while the buzz timer counts unscaled dt. An obstacle that has left the view
// plus the margin is freed without effects or score.
void ObstacleContainer::Step(Double dt)
{
    if (mGameState == nullptr)
        return;
    const UInt32 state = mGameState->GetPlayState();
    if (state != 4 && state != 5 && state != 10)
        return;
    const Float width = mGameState->GetViewWidth();
    const Float height = mGameState->GetPlayHeight();
    const Double scaled = dt * Double(mGameState->GetTimeFactor());
    for (UInt32 i = 0; i < mObstacles.GetUsedEnd(); ++i) {
        if (!mObstacles.IsEntryUsed(i))
            continue;
        Obstacle* obstacle = mObstacles.GetEntry(i);
        if (obstacle->HasLeftArea(width, height)) {
            obstacle->SetActive(false);
            mObstacles.SetEntryUsed(i, false);
            continue;
        }
        obstacle->Step(scaled);
        const UInt32 sound = obstacle->BuzzTick(Float(dt));
        // The warning sounds at most once per Reset of the container, even when several obstacles
        // reach their first buzz.
        if (sound == Obstacle::SoundWatchout) {
            if (!mWarningPlayed && mSounds != nullptr)
                mSounds->PlayIfIdle(Obstacle::SoundWatchout, false);
            mWarningPlayed = true;
        } else if (sound == Obstacle::SoundBee && mSounds != nullptr) {
            mSounds->PlayIfIdle(Obstacle::SoundBee, false);
        }
        // The hint appears only for the obstacle in the first pool slot, and only on HintLevel.
        if (i == 0 && mGameState->GetLevel() == HintLevel && obstacle->IsActive())
            obstacle->ShowHint();
    }
}

} // namespace App
} // namespace Vorn
