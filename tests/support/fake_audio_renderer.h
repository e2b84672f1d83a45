// An audio renderer for graph tests: recording fake buffers, playables and listeners by class
// name, a live-object count, refusable class names and inits, and the frame's submissions.
#pragma once

#include <string>
#include <vector>

#include "audio/renderer.h"
#include "tests/support/fake_object_registry.h"

namespace Vorn {
namespace Testing {

// Base of every fake audio object.
using FakeAudioObject = FakeRendererObject<Audio::IObject>;

// Records every format setting it is given so a test can read back what the loader chose; each
// setter succeeds, and SetTag accepts any tag without storing it.
class FakeAudioBuffer : public FakeAudioObject, public Audio::IBuffer
{
public:
    using FakeAudioObject::FakeAudioObject;
    Bool SetTag(UInt32) override { return true; }
    Bool SetFormat(Enums::SoundFormat format) override
    {
        mFormat = format;
        return true;
    }
    Bool SetEncoding(Enums::AudioCodec encoding) override
    {
        mEncoding = encoding;
        return true;
    }
    Bool SetSampleRate(UInt32 rate) override
    {
        mSampleRate = rate;
        return true;
    }
    Bool SetNumberOfSamples(UInt32 count) override
    {
        mNumberOfSamples = count;
        return true;
    }
    Bool SetStream(IAudioStream* stream) override
    {
        mStream = stream;
        return true;
    }
    Enums::SoundFormat mFormat = Enums::SoundFormat(0);
    Enums::AudioCodec mEncoding = Enums::AudioCodec::NONE;
    UInt32 mSampleRate = 0;
    UInt32 mNumberOfSamples = 0;
    IAudioStream* mStream = nullptr;
};

// Keeps the buffers in the order they were added, so a test can check both the sequence and the
// count a sound attached; each setter succeeds and keeps its value.
class FakePlayable : public FakeAudioObject, public Audio::IPlayable
{
public:
    using FakeAudioObject::FakeAudioObject;
    Bool SetSampleFormat(Enums::SoundFormat format) override
    {
        mSampleFormat = format;
        return true;
    }
    // Empties the list without destroying the buffers, which stay owned by whoever created them.
    Bool RemoveAllBuffers() override
    {
        mBuffers.clear();
        return true;
    }
    Bool AddBuffer(Audio::IBuffer* buffer) override
    {
        mBuffers.push_back(buffer);
        return true;
    }
    UInt32 GetNumberOfBuffers() const override { return UInt32(mBuffers.size()); }
    // An index at or past the end yields nullptr rather than reading out of range, so a test may
    // probe one past the last buffer.
    Audio::IBuffer* GetBuffer(UInt32 index) override { return index < mBuffers.size() ? mBuffers[index] : nullptr; }
    // Every buffer is reported as starting at time zero, whatever its position in the list.
    Double GetBufferStartTime(UInt32) const override { return 0.0; }
    // Sums samples divided by rate over the attached fake buffers, e.g. 22050 samples at 22050 Hz
    // plus 11025 at 22050 Hz gives 1.5 seconds.
    Double GetDuration() const override
    {
        Double duration = 0.0;
        for (Audio::IBuffer* buffer : mBuffers) {
            const auto* fake = dynamic_cast<const FakeAudioBuffer*>(buffer);
            // Buffers of another class and buffers whose rate is still zero add nothing, which
            // also keeps the division from dividing by zero.
            if (fake != nullptr && fake->mSampleRate > 0)
                duration += Double(fake->mNumberOfSamples) / fake->mSampleRate;
        }
        return duration;
    }
    Bool SetVolume(Real volume) override
    {
        mVolume = volume;
        return true;
    }
    Bool SetReferenceDistance(Real distance) override
    {
        mReferenceDistance = distance;
        return true;
    }
    Bool SetRolloffFactor(Real factor) override
    {
        mRolloffFactor = factor;
        return true;
    }
    Bool SetMaxDistance(Real distance) override
    {
        mMaxDistance = distance;
        return true;
    }
    Bool SetLooping(Bool looping) override
    {
        mLooping = looping;
        return true;
    }
    Enums::SoundFormat mSampleFormat = Enums::SoundFormat(0);
    Bool mLooping = false;
    std::vector<Audio::IBuffer*> mBuffers;
    Real mVolume = 1.0f;
    Real mReferenceDistance = 1.0f;
    Real mRolloffFactor = 1.0f;
    Real mMaxDistance = 1e37f;
};

class FakeListener : public FakeAudioObject, public Audio::IListener
{
public:
    using FakeAudioObject::FakeAudioObject;
    void SetTransform(const Math::Matrix<float>& transform) override { mTransform = transform; }
    const Math::Matrix<float>& GetTransform() const override { return mTransform; }
    const Math::Matrix<float>& GetInverseTransform() const override { return mTransform; }
    void SetVolume(Real volume) override { mVolume = volume; }
    Real GetVolume() const override { return mVolume; }
    void SetDistanceModel(Enums::DistanceModel model) override { mDistanceModel = model; }
    Enums::DistanceModel GetDistanceModel() const override { return mDistanceModel; }
    Bool SetHint(UInt32) override { return true; }
    Math::Matrix<float> mTransform;
    Real mVolume = 1.0f;
    Enums::DistanceModel mDistanceModel = Enums::DistanceModel(1);
};

// Every lifecycle and class-registration call succeeds at once, objects come from the registry by
// class name, and the playables and listeners submitted are kept for the frame in progress.
class FakeAudioRenderer : public Audio::IRenderer, public FakeObjectRegistry<Audio::IObject>
{
public:
    // The object is held as void* so that playables and listeners share one record type;
    // GetCurrentListener casts it back.
    struct Submission
    {
        void* object;
        Math::Matrix<float> transform;
        Real time;
    };

    std::vector<Submission> mPlayables;
    std::vector<Submission> mListeners;

    Bool Init() override { return true; }
    Bool DeInit() override { return true; }
    Bool Start() override { return true; }
    Bool Stop() override { return true; }
    Bool RegisterObjectClass(const Audio::ClassInfo&) override { return true; }
    Bool UnregisterObjectClass(const Audio::ClassInfo&) override { return true; }
    // Only the class names "Buffer", "Playable" and "Listener" have makers here; the registry's
    // MakeObject decides what any other name gets.
    Audio::IObject* CreateObject(const String& className) override
    {
        return MakeObject(className, {{"Buffer", Make<FakeAudioBuffer>},
                                      {"Playable", Make<FakePlayable>},
                                      {"Listener", Make<FakeListener>}});
    }
    Bool DestroyObject(Audio::IObject*& object) override { return DestroyFake(object); }
    // Clearing here means the two lists hold only what was submitted since the last BeginFrame, so
    // a test reads a single frame's submissions.
    void BeginFrame() override
    {
        mPlayables.clear();
        mListeners.clear();
    }
    void ProcessObjects() override {}
    void Render() override {}
    void AddPlayable(Audio::IPlayable* playable, const Math::Matrix<float>& transform, Real time) override
    {
        mPlayables.push_back(Submission{playable, transform, time});
    }
    void AddListener(Audio::IListener* listener, const Math::Matrix<float>& transform) override
    {
        // Listeners carry no time, so their records get 0.
        mListeners.push_back(Submission{listener, transform, 0.0f});
    }
    Audio::IListener* GetCurrentListener() override
    {
        // The listener added last in the current frame counts as current; before any listener is
        // added, or right after BeginFrame, there is none and nullptr is returned.
        return mListeners.empty() ? nullptr : static_cast<Audio::IListener*>(mListeners.back().object);
    }
};

} // namespace Testing
} // namespace Vorn
