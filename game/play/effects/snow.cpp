/*
 * Animates falling snow as layers of flakes, each flake holding a particle animator from the
 * particle container, kept persistent while it lives. Setup builds a layer from an intensity row
 * and passes it to AddLayer. For each running layer, Step advances the spawn countdown, the cycle
 * clock and the wind and spawns at most one flake; it then moves every flake, erasing those that
 * left the view. A flake owns its animator only while their generations match, so Reset and Step
 * touch only owned animators. One random generator, seeded from the play seed, drives spawning and
 * wind.
 */
#include "game/play/effects/snow.h"

#include "game/game_state.h"
#include "game/play/particles.h"
#include "game/play/play_seed.h"

namespace Vorn {
namespace App {

namespace {

// Flakes start at this depth and sink kFallSpeed per unit of scaled time, so with no vertical
// velocity or wind one reaches kGoneDepth after 2.6 units.
constexpr Float kSpawnDepth = 400.0f;
// Flakes fade in above this depth and out below the next; they are gone below the last.
constexpr Float kFadeInDepth = 250.0f;
constexpr Float kFadeOutDepth = 80.0f;
constexpr Float kGoneDepth = 10.0f;
constexpr Float kFallSpeed = 150.0f;
// Alpha steps are applied once per MoveFlake call, not per unit of time, so a full fade-in takes
// 100 calls.
constexpr Float kFadeInStep = 0.01f;
constexpr Float kFadeOutStep = 0.02f;
// How far past the view's edge a flake drifts before it is removed.
constexpr Float kLeaveMargin = 100.0f;

Bool IsSnowingState(UInt32 playState)
{
    return playState == 4 || playState == 5 || playState == 10 || playState == 13 || playState == 14;
}

} // namespace

SnowHandler::SnowHandler(GameState* gameState, ParticleContainer* particles)
    : mGameState(gameState), mParticles(particles)
{
    mRandom.Seed(GetPlaySeed());
}

SnowHandler::~SnowHandler()
{
}

void SnowHandler::Reset()
{
    for (SnowLayer& layer : mLayers) {
        for (SnowFlake& flake : layer.mFlakes) {
            // Animators whose generation changed are left alone, because they no longer belong to
            // the flake.
            if (OwnsAnimator(flake))
                flake.mAnimator->SetPersistent(false);
        }
    }
    mLayers.clear();
}

Bool SnowHandler::OwnsAnimator(const SnowFlake& flake)
{
    // A flake records the generation at spawn; any later difference means the animator is no
    // longer the one it obtained.
    return flake.mAnimator->GetGeneration() == flake.mGeneration;
}

Float SnowHandler::RandomSign()
{
    return (mRandom.Rand() & 1u) != 0 ? 1.0f : -1.0f;
}

// Wind runs in gusts. After a calm, the speed grows by mWindAcceleration up to mGustTarget, then
// the acceleration turns negative. Once the speed is zero or below and the calm is spent, a new
// target, acceleration and calm are drawn. The acceleration is the target divided by a value from
// 1 to 4, so a rise lasts 1 to 4 units: target 100 with a draw of 0.5 gives acceleration 40 and a
// 2.5-unit rise.
void SnowHandler::StepWind(SnowLayer& layer, Float dt)
{
    if (layer.mWindSpeed > 0.0f || layer.mCalm > 0.0f) {
        // The gust turns at its peak.
        if (layer.mWindSpeed >= layer.mGustTarget)
            layer.mWindAcceleration = -layer.mWindAcceleration;
    } else {
        layer.mGustTarget = mRandom.RandReal(layer.mGustMin, layer.mGustMax);
        layer.mWindAcceleration = layer.mGustTarget / (1.0f + 3.0f * mRandom.RandReal(0.0f, 1.0f));
        layer.mCalm = mRandom.RandReal(layer.mCalmMin, layer.mCalmMax);
    }
    if (layer.mCalm > 0.0f)
        layer.mCalm -= dt;
    // The wind holds its speed while the calm lasts.
    if (layer.mCalm <= 0.0f)
        layer.mWindSpeed += layer.mWindAcceleration * dt;
}

void SnowHandler::SpawnFlake(SnowLayer& layer)
{
    // The countdown restarts even when no animator is available, so the next try waits a full
    // interval.
    layer.mSpawnCountdown = layer.mSpawnInterval;
    ParticleAnimator* animator = mParticles != nullptr ? mParticles->Obtain() : nullptr;
    if (animator == nullptr)
        return;
    layer.mFlakes.push_back(SnowFlake());
    SnowFlake& flake = layer.mFlakes.back();
    flake.mAnimator = animator;
    flake.mGeneration = animator->GetGeneration();
    animator->SetImage(layer.mImageIndex);
    animator->SetPersistent(true);

    const Float x = mRandom.RandReal(layer.mSpawnMin.x, layer.mSpawnMax.x);
    const Float y = mRandom.RandReal(layer.mSpawnMin.y, layer.mSpawnMax.y);
    animator->SetDepthOrder(kDepthOrderBase);
    animator->SetPosition(Math::Vector<Float>(x, y, kSpawnDepth, 1.0f));
    animator->UpdateTransform();

    const Float scale = mRandom.RandReal(layer.mScaleMin, layer.mScaleMax);
    animator->SetScaleFactor(Math::Vector<float>(scale, scale, scale, scale));

    const Float ax = mRandom.RandReal(30.0f, 100.0f) * RandomSign();
    const Float ay = mRandom.RandReal(30.0f, 100.0f) * RandomSign();
    flake.mAcceleration = Math::Vector<float>(ax, ay, 0.0f, 0.0f);
    // For a 32-bit Rand value, the multiply-and-shift maps it onto 0..150, giving sway periods of
    // 50 to 200 calls.
    flake.mSwayPeriod = 50 + UInt32((UInt64(mRandom.Rand()) * 151u) >> 32);
    flake.mSwayCountdown = flake.mSwayPeriod;
    flake.mMaxAlpha = 1.0f;
    // Flakes start invisible and fade in while above kFadeInDepth.
    flake.mAlpha = 0.0f;
    animator->SetColor(1.0f, 1.0f, 1.0f, 0.0f);
}

Bool SnowHandler::MoveFlake(const SnowLayer& layer, SnowFlake& flake, Float dt, Float halfWidth, Float halfHeight)
{
    ParticleAnimator* animator = flake.mAnimator;
    Math::Vector<Float> position = animator->GetPosition();
    // A flake is gone only past the edge it drifts towards by its own motion.
    const Bool left = (flake.mVelocity.x > 0.0f && position.x - kLeaveMargin > halfWidth) ||
                      (flake.mVelocity.x < 0.0f && position.x + kLeaveMargin < -halfWidth) ||
                      (flake.mVelocity.y > 0.0f && position.y - kLeaveMargin > halfHeight) ||
                      (flake.mVelocity.y < 0.0f && position.y + kLeaveMargin < -halfHeight) ||
                      position.z < kGoneDepth;
    // Wind is ignored in this test, so a flake pushed out by wind against its own velocity is kept
    // until it sinks below kGoneDepth.
    if (left) {
        animator->SetPersistent(false);
        return false;
    }

    // Between the two depths alpha stays as it is.
    if (position.z > kFadeInDepth && flake.mAlpha < flake.mMaxAlpha) {
        flake.mAlpha += kFadeInStep;
        animator->SetColor(1.0f, 1.0f, 1.0f, flake.mAlpha);
    } else if (position.z < kFadeOutDepth && flake.mAlpha > 0.0f) {
        flake.mAlpha -= kFadeOutStep;
        animator->SetColor(1.0f, 1.0f, 1.0f, flake.mAlpha);
    }

    // The acceleration flips every sway period, so the flake's own velocity swings back and forth
    // instead of growing.
    if (flake.mSwayCountdown == 0) {
        flake.mAcceleration.x = -flake.mAcceleration.x;
        flake.mAcceleration.y = -flake.mAcceleration.y;
        flake.mSwayCountdown = flake.mSwayPeriod;
    }
    if (flake.mSwayCountdown > 0)
        --flake.mSwayCountdown;

    flake.mVelocity.x += flake.mAcceleration.x * dt;
    flake.mVelocity.y += flake.mAcceleration.y * dt;
    flake.mVelocity.z += flake.mAcceleration.z * dt;

    position.x += (flake.mVelocity.x + layer.mWindDirection.x * layer.mWindSpeed) * dt;
    position.y += (flake.mVelocity.y + layer.mWindDirection.y * layer.mWindSpeed) * dt;
    // Depth drops by kFallSpeed on top of the flake's own z motion and the wind's.
    position.z += (flake.mVelocity.z + layer.mWindDirection.z * layer.mWindSpeed) * dt - kFallSpeed * dt;
    animator->SetPosition(position);
    animator->UpdateTransform();

    flake.mAngle += flake.mAngularSpeed * dt;
    animator->SetRotation(Math::Vector<float>(0.0f, 0.0f, 1.0f, flake.mAngle));
    return true;
}

void SnowHandler::Step(Double dt)
{
    const UInt32 playState = mGameState->GetPlayState();
    // Outside the snowing states a step is skipped unless dt is at least 0.5.
    if (!IsSnowingState(playState) && dt < 0.5)
        return;
    const Float scaled = Float(dt) * mGameState->GetTimeFactor();
    // Flakes spawn only in states 4 and 5; in the other snowing states existing flakes keep
    // moving.
    const Bool canSpawn = playState == 4 || playState == 5;
    const Float halfWidth = mGameState->GetViewWidth() * 0.5f;
    const Float halfHeight = mGameState->GetPlayHeight() * 0.5f;

    for (SnowLayer& layer : mLayers) {
        if (layer.IsRunning()) {
            layer.mSpawnCountdown -= scaled;
            layer.mCycleTime += scaled;
            StepWind(layer, scaled);
            // Passing mCycleLength restarts the cycle clock and counts a cycle; flakes spawn only
            // once mStartDelay has passed within each cycle.
            if (layer.mCycleTime > layer.mCycleLength) {
                ++layer.mCycleCount;
                layer.mCycleTime = 0.0f;
            }
            if (layer.mCycleTime >= layer.mStartDelay && canSpawn && layer.mSpawnCountdown <= 0.0f)
                SpawnFlake(layer);
        }
        // Flakes move whether or not their layer is running. The index advances only for kept
        // flakes, so an erase never skips the next one, and unowned flakes are dropped without
        // touching their animator.
        for (size_t i = 0; i < layer.mFlakes.size();) {
            if (OwnsAnimator(layer.mFlakes[i]) && MoveFlake(layer, layer.mFlakes[i], scaled, halfWidth, halfHeight))
                ++i;
            else
                layer.mFlakes.erase(layer.mFlakes.begin() + std::ptrdiff_t(i));
        }
    }
}

void Setup(SnowHandler* handler, Float startDelay, Float cycleLength, SInt32 cycleLimit, SInt32 intensity)
{
    struct Intensity {
        Float mSpawnInterval;
        Float mGustMin;
        Float mGustMax;
        Float mCalmMax;
    };
    static constexpr Intensity kIntensities[] = {
        {0.05f, 20.0f, 100.0f, 6.0f},
        {0.035f, 30.0f, 200.0f, 5.0f},
        {0.02f, 40.0f, 250.0f, 4.0f},
        {0.015f, 150.0f, 400.0f, 3.0f},
    };
    // Intensity picks a row from 0 to 3, and any other value adds no layer. Later rows spawn more
    // often, blow stronger gusts and have shorter maximum calms.
    if (handler == nullptr || intensity < 0 || intensity > 3)
        return;
    const Intensity& values = kIntensities[intensity];
    SnowLayer layer;
    layer.mSpawnInterval = values.mSpawnInterval;
    layer.mSpawnCountdown = values.mSpawnInterval;
    // Wind blows along +x only, and the spawn rectangle reaches further toward negative x than
    // positive x.
    layer.mSpawnMin = Math::Vector<float>(-640.0f, -400.0f, 0.0f, 1.0f);
    layer.mSpawnMax = Math::Vector<float>(440.0f, 400.0f, 0.0f, 1.0f);
    layer.mScaleMin = 0.3f;
    layer.mScaleMax = 0.7f;
    layer.mImageIndex = 20;
    layer.mWindDirection = Math::Vector<float>(1.0f, 0.0f, 0.0f, 0.0f);
    layer.mGustMin = values.mGustMin;
    layer.mGustMax = values.mGustMax;
    layer.mCalmMin = 0.0f;
    layer.mCalmMax = values.mCalmMax;
    layer.mStartDelay = startDelay;
    layer.mCycleLength = cycleLength;
    layer.mCycleLimit = cycleLimit;
    handler->AddLayer(layer);
}

} // namespace App
} // namespace Vorn
