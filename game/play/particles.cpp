/*
 * Particle instances of the graph and the pool that plays them. A Particle owns heap-allocated
 * bindings to its instance's namespace, scale, parameters and select nodes, and writes image,
 * colour, scale and rotation through them. ParticleAnimator adds keyed tracks for position, scale,
 * rotation and colour. The pool's Step advances every animator in use and takes back those whose
 * tracks have all stopped and that are not persistent. Reset raises an animator's generation so
 * its holders can detect reuse.
 */
#include "game/play/particles.h"

#include "foundation/attributes.h"
#include "game/game_state.h"
#include "graph/axis_rotation.h"
#include "graph/indexed.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/parameters.h"
#include "graph/transform/scalable.h"

namespace Vorn {
namespace App {

namespace {

// The colour slot of the parameters that SetColor writes.
constexpr UInt32 kDiffuse = 1;

} // namespace

// The particle owns these bindings, and they stay unbound until Init.
Particle::Particle()
    : GraphPositionObject(kDepthOrderBase), mImageIndex(0),
      mNamespaceNode(new Logic::GraphNodeT<Graph::INamespace>()),
      mScaleNode(new Logic::GraphNodeT<Graph::IScalable>()),
      mParametersNode(new Logic::GraphNodeT<Graph::IParameters>()),
      mSelectNode(new Logic::GraphNodeT<Graph::IIndexed>())
{
}

Particle::~Particle()
{
    delete mNamespaceNode;
    delete mScaleNode;
    delete mParametersNode;
    delete mSelectNode;
}

// Requires the bindings made by Init: the scale and parameters nodes are used without a check.
void Particle::Reset()
{
    GraphPositionObject::Reset();
    mImageIndex = 0;
    mScaleNode->Get()->SetScaleFactor(1.0f, 1.0f, 1.0f);
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

Bool Particle::Init(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    Observe(mNamespaceNode->GetReference(nameSpace, path));
    Observe(mScaleNode->GetReference(nameSpace, path + "/scale"));
    Observe(mParametersNode->GetReference(nameSpace, path + "/parameters"));
    Observe(mSelectNode->GetReference(nameSpace, path + "/select"));
    return BindTransform(nameSpace, path + "/transform", index);
}

Graph::INode* Particle::GetRootNode() const
{
    return mNamespaceNode->GetNode();
}

// Always true; the select node is used unchecked, so Init must have bound it.
Bool Particle::SetImage(SInt32 index)
{
    mImageIndex = index;
    mSelectNode->Get()->SetIndex(index);
    return true;
}

void Particle::SetColor(const Math::Vector<float>& color)
{
    SetColor(color.x, color.y, color.z, color.w);
}

void Particle::SetColor(Float red, Float green, Float blue, Float alpha)
{
    mParametersNode->Get()->SetColor(kDiffuse, Color{red, green, blue, alpha});
}

void Particle::SetScaleFactor(const Math::Vector<float>& factor)
{
    mScaleNode->Get()->SetScaleFactor(factor);
}

// Writes straight into the matrix bound by BindTransform, without calling UpdateTransform.
void Particle::SetRotation(const Math::Vector<float>& axisAngle)
{
    Graph::WriteAxisRotation(*mTransformMatrix, axisAngle.x, axisAngle.y, axisAngle.z, axisAngle.w);
}

// Sets only the active flag of the position object.
void Particle::SetActiveAndVisible(Bool on)
{
    SetActive(on);
}

// The cursor goes back to 0 with the keys, so the next fill starts at the first key.
void ParticleTrack::RemoveKeys()
{
    mKeys.SetCount(0);
    mKeyCursor = 0;
}

ParticleAnimator::ParticleAnimator() : mIsPersistent(false), mGeneration(0)
{
}

ParticleAnimator::~ParticleAnimator()
{
}

// Raising the generation lets a user that kept this animator see that it was taken back.
void ParticleAnimator::Reset()
{
    Particle::Reset();
    for (ParticleTrack* track : {&mPositionTrack, &mScaleTrack, &mRotationTrack, &mColorTrack}) {
        track->RemoveKeys();
        track->Reset();
    }
    mIsPersistent = false;
    ++mGeneration;
}

// Tracks without keys are skipped, so an animator with no keys at all gives the pool nothing to
// wait for.
void ParticleAnimator::Start()
{
    SetActiveAndVisible(false);
    for (ParticleTrack* track : {&mPositionTrack, &mScaleTrack, &mRotationTrack, &mColorTrack}) {
        if (track->GetNumberOfKeys() == 0)
            continue;
        track->GetTimeline()->Rewind();
        track->Start();
    }
}

// Each track writes its value only while it runs, so an ended track leaves its last applied value
// in place.
void ParticleAnimator::Update(Double dt)
{
    SetActiveAndVisible(true);
    // The value of the step in which a track ends is not applied.
    mPositionTrack.GetTimeline()->Step(dt);
    if (mPositionTrack.GetTimeline()->IsRunning()) {
        mPosition = mPositionTrack.GetValue();
        UpdateTransform();
    }
    mScaleTrack.GetTimeline()->Step(dt);
    if (mScaleTrack.GetTimeline()->IsRunning())
        SetScaleFactor(mScaleTrack.GetValue());
    mRotationTrack.GetTimeline()->Step(dt);
    if (mRotationTrack.GetTimeline()->IsRunning())
        SetRotation(mRotationTrack.GetValue());
    mColorTrack.GetTimeline()->Step(dt);
    if (mColorTrack.GetTimeline()->IsRunning())
        SetColor(mColorTrack.GetValue());
}

// True while any one of the four tracks runs.
Bool ParticleAnimator::IsAnimating() const
{
    return mPositionTrack.GetTimeline()->IsRunning() || mScaleTrack.GetTimeline()->IsRunning() ||
           mRotationTrack.GetTimeline()->IsRunning() || mColorTrack.GetTimeline()->IsRunning();
}

ParticleContainer::ParticleContainer(GameState* gameState) : mGameState(gameState)
{
}

ParticleContainer::~ParticleContainer()
{
}

Bool ParticleContainer::Init(Graph::INamespace* nameSpace, const String& basePath)
{
    return GraphInstanceContainer<ParticleAnimator>::Init(nameSpace, basePath, "/particle_container", "/particle");
}

// Entries in use are reset before the base class frees them, so each one gets a new generation.
void ParticleContainer::ReleaseAll()
{
    for (UInt32 i = 0; i < GetUsedEnd(); ++i) {
        if (IsEntryUsed(i))
            GetEntry(i)->Reset();
    }
    GraphInstanceContainer<ParticleAnimator>::ReleaseAll();
}

void ParticleContainer::Reset()
{
    ReleaseAll();
}

// Example: with a factor of 0.5 and dt of 0.016, the animators step 0.008 seconds; a factor of 0
// is raised to 0.001, giving 0.000016 seconds.
void ParticleContainer::Step(Double dt)
{
    const Float factor = mGameState != nullptr ? mGameState->GetTimeFactor() : 1.0f;
    // NaN fails the comparison and becomes the floor as well.
    const Double scaled = dt * Double(factor >= kMinTimeFactor ? factor : kMinTimeFactor);
    // Releasing lowers the used end, so the bound is read afresh each time.
    for (UInt32 i = 0; i < GetUsedEnd(); ++i) {
        if (!IsEntryUsed(i))
            continue;
        ParticleAnimator* animator = GetEntry(i);
        if (!animator->IsAnimating() && !animator->IsPersistent()) {
            animator->SetActiveAndVisible(false);
            animator->Reset();
            SetEntryUsed(i, false);
        } else {
            // Particles showing kUnscaledImage step at the raw dt, whatever the game's speed.
            animator->Update(animator->GetImage() == kUnscaledImage ? dt : scaled);
        }
    }
}

} // namespace App
} // namespace Vorn
