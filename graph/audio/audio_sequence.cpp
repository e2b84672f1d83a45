/*
 * Implements the AudioSequence node across the graph passes. InitSelf resolves the sound ids read
 * by DeserializeAttribute into sound nodes and creates the back-end playable. ProcessLogicSelf
 * captures the enclosing timeline's time and loop length, and EnqueueOutput rebuilds the
 * playable's buffers, sets its looping and hands it to the audio renderer. mSoundsChanged ties
 * sound list edits, resume and language changes to the buffer rebuild, while mRequestedTime and
 * mEnqueuedTime make each captured time go to the renderer once. DeInitSelf destroys the playable
 * and releases the nodes InitSelf looked up.
 */
#include "graph/audio/audio_sequence.h"

#include <cmath>
#include <new>

#include "audio/renderer.h"
#include "foundation/attributes.h"
#include "foundation/configuration.h"
#include "foundation/debug.h"
#include "graph/animation/animation_evaluators.h"
#include "graph/attribute_names.h"
#include "graph/audio/known_enum.h"
#include "graph/backend_object.h"
#include "graph/controller.h"
#include "graph/node_class_info.h"
#include "graph/time/timeline.h"
#include "graph/traversal_state.h"

namespace Vorn {
namespace Graph {

namespace {

// A timeline's end written from its sounds' length in seconds differs by rounding only: a few
// samples.
constexpr Double kLoopLengthTolerance = 1e-4;

} // namespace

// A time of -1 in either field means no time was captured or handed over. mSoundsChanged starts
// true so the first EnqueueOutput fills the buffers, and a sample format of 0 means none is set.
AudioSequence::AudioSequence()
    : mAudioObject(nullptr),
      mAudioPlayable(nullptr),
      mSoundsChanged(true),
      mRequestedTime(-1.0f),
      mEnqueuedTime(-1.0f),
      mVolume(1.0f),
      mReferenceDistance(1.0f),
      mRolloffFactor(1.0f),
      mMaxDistance(1e37f),
      mSampleFormat(Enums::SoundFormat(0)),
      mLoopLength(-1.0),
      mLooping(false)
{
    // Registers the node for the config-changed, process-logic and prepare-output passes that the
    // methods below handle.
    AddFlags(kNeedsConfigChanged | kNeedsProcessLogic | kNeedsPrepareOutput);
}

AudioSequence::~AudioSequence() {}

INode* AudioSequence::Create()
{
    // Returns null when allocation fails instead of throwing.
    return new (std::nothrow) AudioSequence();
}

const NodeClassInfo& AudioSequence::GetClassInfo()
{
    // The class info is looked up by name once and reused for every later call.
    static const NodeClassInfo& info = *FindBuiltInNodeClassInfo(String("AudioSequence"));
    return info;
}

Bool AudioSequence::DeserializeAttribute(UInt32 index, const IAttributes* attributes, const IAttributes* parameters,
                                         Bool* error)
{
    // Attributes not named here go to Transform.
    switch (AudioSequenceAttributes::GetTable().FindAttribute(attributes, index)) {
    case AudioSequenceAttributes::kSoundIds:
        // Only the ids are stored here; InitSelf turns them into sound nodes.
        attributes->GetValues(index, parameters, &mSoundIds, error, true);
        return true;
    case AudioSequenceAttributes::kVolume:
        attributes->GetValue(index, parameters, &mVolume, error);
        return true;
    case AudioSequenceAttributes::kReferenceDistance:
        attributes->GetValue(index, parameters, &mReferenceDistance, error);
        return true;
    case AudioSequenceAttributes::kRolloffFactor:
        attributes->GetValue(index, parameters, &mRolloffFactor, error);
        return true;
    case AudioSequenceAttributes::kMaxDistance:
        attributes->GetValue(index, parameters, &mMaxDistance, error);
        return true;
    case AudioSequenceAttributes::kSampleFormat:
        GetKnownEnumValue(*attributes, index, parameters, error, Enums::GetSoundFormatTable(), mSampleFormat);
        return true;
    default:
        return Transform::DeserializeAttribute(index, attributes, parameters, error);
    }
}

void AudioSequence::RemoveAllSounds()
{
    // Only the list is emptied: nodes found in InitSelf stay in mReferencedNodes until DeInitSelf.
    mSounds = Array<ISound*>();
    mSoundsChanged = true;
}

void AudioSequence::InsertSound(ISound* sound, UInt32 index)
{
    const UInt32 count = UInt32(mSounds.GetCount());
    // Out-of-range indexes append: with 3 sounds, index 7 inserts at 3.
    mSounds.InsertAt(SInt32(index < count ? index : count), sound);
    mSoundsChanged = true;
}

void AudioSequence::AddSound(ISound* sound)
{
    mSounds.Add(sound);
    mSoundsChanged = true;
}

ISound* AudioSequence::RemoveSoundAt(UInt32 index)
{
    // An out-of-range index changes nothing and does not mark the list as changed.
    if (index >= UInt32(mSounds.GetCount()))
        return nullptr;
    ISound* sound = mSounds[SInt32(index)];
    mSounds.RemoveAt(SInt32(index));
    mSoundsChanged = true;
    return sound;
}

ISound* AudioSequence::RemoveSound(ISound* sound)
{
    // Removes the entry at the position Find reports; an absent sound returns null and leaves the
    // list as it was.
    const SInt32 position = mSounds.Find(sound);
    return position >= 0 ? RemoveSoundAt(UInt32(position)) : nullptr;
}

const Array<ISound*>& AudioSequence::GetSounds() const
{
    return mSounds;
}

ISound* AudioSequence::GetSound(UInt32 index)
{
    return index < UInt32(mSounds.GetCount()) ? mSounds[SInt32(index)] : nullptr;
}

UInt32 AudioSequence::GetNumberOfSounds() const
{
    return UInt32(mSounds.GetCount());
}

void AudioSequence::SetVolume(Float volume)
{
    mVolume = volume;
}

Float AudioSequence::GetVolume() const
{
    return mVolume;
}

Bool AudioSequence::InitSelf(IInitState* state)
{
    const char* id = mId.GetText();
    if (!Transform::InitSelf(state)) {
        Debug::Trace("Graph::AudioSequence::InitSelf(%s): InitSelf() of superclass failed", id);
        return false;
    }
    // Each id must name a sound node, or InitSelf fails at the first one that does not.
    for (const String& soundId : mSoundIds) {
        INode* node = state->FindNode(soundId);
        if (node == nullptr) {
            Debug::Trace("Graph::AudioSequence::InitSelf(%s): Failed to get node \"%s\"", id, soundId.GetText());
            return false;
        }
        // The node is kept before the type check so that DeInitSelf releases it with the others,
        // sound or not.
        mReferencedNodes.Add(node);
        ISound* sound = dynamic_cast<ISound*>(node);
        if (sound == nullptr) {
            Debug::Trace("Graph::AudioSequence::InitSelf(%s): Failed to get sound node \"%s\"", id, soundId.GetText());
            return false;
        }
        AddSound(sound);
    }
    // The playable comes from the state's audio renderer; the distance settings read from
    // attributes are applied before the object is initialised.
    mAudioPlayable = BackEndObject::Create<Audio::IPlayable>(state->GetAudioRenderer(), "Playable", mAudioObject);
    if (mAudioPlayable == nullptr) {
        Debug::Trace("Graph::AudioSequence::InitSelf(%s): Failed to create audio playable", id);
        return false;
    }
    mAudioPlayable->SetReferenceDistance(mReferenceDistance);
    mAudioPlayable->SetRolloffFactor(mRolloffFactor);
    mAudioPlayable->SetMaxDistance(mMaxDistance);
    // A format of 0 is not passed on to the playable.
    if (UInt32(mSampleFormat) != 0)
        mAudioPlayable->SetSampleFormat(mSampleFormat);
    if (!BackEndObject::Init(mAudioObject, LogSite{"AudioSequence", "InitSelf", mId},
                             "Failed to initialize audio playable object"))
        return false;
    // Volume animation is added only when the node has a controller.
    if (mController != nullptr)
        mController->AddEvaluator(&CreateVolumeAnimationEvaluator);
    return true;
}

Bool AudioSequence::DeInitSelf(IDeInitState* state)
{
    // If destroying the back-end object fails, the referenced nodes are kept and the base is not
    // de-initialised.
    if (!BackEndObject::Destroy(state->GetAudioRenderer(), mAudioObject, LogSite{"AudioSequence", "DeInitSelf", mId},
                                "Failed to deinitialize audio playable object"))
        return false;
    mAudioPlayable = nullptr;
    for (INode* node : mReferencedNodes)
        node->RemoveReference();
    mReferencedNodes.Clear();
    return Transform::DeInitSelf(state);
}

Bool AudioSequence::SuspendSelf(IDeInitState* state)
{
    return BackEndObject::Suspend(mAudioObject, state->GetConfiguration(), Enums::MemoryObjectType::AUDIO_PLAYABLE,
                                  LogSite{"AudioSequence", "SuspendSelf", mId},
                                  "Failed to deinitialize audio playable object");
}

Bool AudioSequence::ResumeSelf(IInitState* state)
{
    // When the configuration keeps audio playables over a suspend, there is nothing to rebuild.
    if (!BackEndObject::IsReleasedOnSuspend(state->GetConfiguration(), Enums::MemoryObjectType::AUDIO_PLAYABLE))
        return true;
    if (!BackEndObject::Init(mAudioObject, LogSite{"AudioSequence", "ResumeSelf", mId},
                             "Failed to initialize audio playable object"))
        return false;
    // The playable starts again from nothing: buffers and the next hand-over.
    mSoundsChanged = true;
    mRequestedTime = -1.0f;
    mEnqueuedTime = -1.0f;
    return true;
}

Bool AudioSequence::ConfigChangedSelf(IConfigChangedState* state)
{
    if (!Transform::ConfigChangedSelf(state)) {
        Debug::Trace("Graph::AudioSequence::ConfigChangedSelf(%s): ConfigChangedSelf() of superclass failed",
                     mId.GetText());
        return false;
    }
    IConfiguration* configuration = state->GetConfiguration();
    // A language change makes the next EnqueueOutput take each sound's buffer object again.
    if (configuration != nullptr && configuration->HasLanguageChanged(mFrameStamp))
        mSoundsChanged = true;
    return true;
}

Bool AudioSequence::ProcessLogicSelf(IProcessLogicState* state)
{
    if (!Transform::ProcessLogicSelf(state))
        return false;
    const ITimeline* timeline = state->GetTimeline();
    // Only a timeline with a negative loop count, which loops for ever, gives a loop length: one
    // from 1 to 121 gives 120 seconds. Any other timeline, or none, gives -1 and turns looping
    // off.
    mLoopLength = timeline != nullptr && timeline->GetNumberOfLoops() < 0
                      ? Double(timeline->GetEndTime()) - Double(timeline->GetStartTime())
                      : -1.0;
    // Only state 1 captures the time. Any other state, such as the 0 that a Timeline publishes
    // when it is not running, clears both times so the next captured time is handed over even if
    // it equals the last one.
    if (state->GetTimelineState() == 1) {
        mRequestedTime = Float(state->GetTimelineTime());
    } else {
        mRequestedTime = -1.0f;
        mEnqueuedTime = -1.0f;
    }
    return true;
}

Bool AudioSequence::PrepareOutputSelf(IPrepareOutputState* state)
{
    if (!Transform::PrepareOutputSelf(state))
        return false;
    state->AddRenderable(this, true);
    return true;
}

Bool AudioSequence::CullOutput(ICullOutputState*)
{
    // The node is never culled.
    return true;
}

Bool AudioSequence::EnqueueOutput(IEnqueueOutputState* state)
{
    if (mAudioPlayable == nullptr)
        return true;
    if (mSoundsChanged) {
        // Buffers are rebuilt from the whole list, in list order, rather than edited one by one.
        mAudioPlayable->RemoveAllBuffers();
        for (ISound* sound : mSounds) {
            // A sound not (or no longer) initialised has no buffer to play.
            if (Audio::IBuffer* buffer = sound->GetBufferObject())
                mAudioPlayable->AddBuffer(buffer);
        }
        mSoundsChanged = false;
    }
    // The timeline wraps where the sounds end: the playable plays on through the wrap.
    const Bool looping =
        mLoopLength > 0.0 && std::fabs(mLoopLength - mAudioPlayable->GetDuration()) <= kLoopLengthTolerance;
    // SetLooping is called only when the result changes.
    if (looping != mLooping) {
        mAudioPlayable->SetLooping(looping);
        mLooping = looping;
    }
    Audio::IRenderer* renderer = state->GetAudioRenderer();
    const Math::Matrix<float>* transform = state->GetItemValue1();
    // A time already handed over is not sent again, so a frame without a new logic step sends
    // nothing. Without a renderer or a transform, mEnqueuedTime is left unchanged and the same
    // time is tried again next frame.
    if (mRequestedTime >= 0.0f && mRequestedTime != mEnqueuedTime && renderer != nullptr && transform != nullptr) {
        // The volume reaches the playable only with a hand-over, so a volume change waits for the
        // next one.
        mAudioPlayable->SetVolume(mVolume);
        renderer->AddPlayable(mAudioPlayable, *transform, mRequestedTime);
        mEnqueuedTime = mRequestedTime;
    }
    return true;
}

} // namespace Graph
} // namespace Vorn
