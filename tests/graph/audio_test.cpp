/*
 * Checks Sound, AudioSequence and Listener nodes against the fake audio back end. Each test builds
 * a view from an XML string through the scene fixture, runs frames on a clock with a fixed 0.25 s
 * step, and reads what reached the fake buffers, playables and renderer. Sounds take their data
 * from WAV resources that the fixture adds under "p:a" and "p:b". A sequence hands its playable
 * over only while an enclosing timeline runs forwards. Scenes end in DestroyScene or DeInit, so
 * the fake's list of live objects can be checked empty.
 */
#include "graph/audio/audio_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/audio/listener.h"
#include "graph/audio/sound.h"
#include "graph/time/timeline.h"
#include "resource/wav_sound.h"
#include "tests/support/sound_fixture.h"
#include "tests/support/view_scene_fixture.h"

namespace Vorn {
namespace Graph {
namespace {

using Testing::FakeAudioBuffer;
using Testing::FakePlayable;

class AudioTest : public Testing::ViewSceneFixture
{
protected:
    // Each frame advances the clock by 0.25 s, so the first three running frames hand over 0.25,
    // 0.5 and 0.75. Both resources hold the same 64 zero entries; only their sample rates differ.
    AudioTest()
    {
        mClock.mStepDuration = 0.25;
        AddWav("p:a", 22050);
        AddWav("p:b", 44100);
    }
    // Returns the resource added to the collection, so a test can compare a node's resource with
    // it. Adding again under an id already in use is what the language-change test relies on to
    // rebind that id.
    const Resource::ISound* AddWav(const char* id, UInt32 sampleRate)
    {
        Testing::WavFile wav;
        wav.sampleRate = sampleRate;
        wav.samples.assign(64, 0);
        return dynamic_cast<const Resource::ISound*>(
            mCollection.AddObject(id, &Resource::WavSound::Create, wav.Build()));
    }
    // A view with two sounds and a sequence of both under a timeline of the given attributes (by
    // default ending at 100 s).
    Graph::INamespace* SequenceScene(std::string timeline, const std::string& sequence = "soundIds='a,b'")
    {
        // An endTime the caller gives wins; otherwise the timeline ends at 100 s, far beyond the
        // few 0.25 s frames any test runs.
        if (timeline.find("endTime") == std::string::npos)
            timeline += " endTime='100'";
        Graph::INamespace* scene = Scene("<View><Sound id='a' soundResourceId='p:a'/><Sound id='b' soundResourceId='p:b'/>"
                                         "<Timeline id='tl' " + timeline + "><AudioSequence id='seq' " + sequence +
                                         "/></Timeline></View>");
        // The pointers are set only for a scene that was built, so callers assert the result is
        // not null before using them.
        if (scene != nullptr) {
            mSequence = Find<AudioSequence>(scene, "seq");
            mTimeline = Find<Timeline>(scene, "tl");
        }
        return scene;
    }
    FakePlayable* Playable() { return dynamic_cast<FakePlayable*>(mSequence->GetPlayableObject()); }
    // One frame with its output; the times handed to the audio renderer in it.
    std::vector<Real> Frame()
    {
        // Begin opens the process-logic state for the frame that RunFrame drives. The times come
        // from every submission the fake renderer holds afterwards, so an empty vector means
        // nothing was handed over.
        mProcessLogicState.Begin();
        EXPECT_TRUE(RunFrame());
        std::vector<Real> times;
        for (const auto& submission : mAudio.mPlayables)
            times.push_back(submission.time);
        return times;
    }
    static Audio::IBuffer* Buffer(Graph::INamespace* scene, const char* id)
    {
        // The lookup leaves a reference on the node. Dropping it at once keeps a later DeInit from
        // being refused for a nonzero reference count.
        Graph::INode* node = scene->FindNode(String(id));
        node->RemoveReference();
        return dynamic_cast<ISound*>(node)->GetBufferObject();
    }

    AudioSequence* mSequence = nullptr;
    Timeline* mTimeline = nullptr;
};

TEST_F(AudioTest, ASoundFillsItsBufferFromTheResource)
{
    Graph::INamespace* scene = Scene("<View><Sound id='a' soundResourceId='p:a'/></View>");
    ASSERT_NE(scene, nullptr);
    auto* buffer = dynamic_cast<FakeAudioBuffer*>(Buffer(scene, "a"));
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->IsInitialized());
    EXPECT_EQ(buffer->mSampleRate, 22050u);
    // The 64 entries written by AddWav arrive as 32 samples in the 16-bit mono format checked
    // next.
    EXPECT_EQ(buffer->mNumberOfSamples, 32u);
    EXPECT_EQ(buffer->mFormat, Enums::SoundFormat::MONO_16_BIT);
    EXPECT_NE(buffer->mStream, nullptr);
    // DeInit must release the buffer and its stream, leaving the fake with no live object.
    ASSERT_TRUE(DeInit());
    EXPECT_TRUE(mAudio.mLiveObjects.empty());
}

TEST_F(AudioTest, HandsOverOnlyWhileTheTimelineRunsForwards)
{
    ASSERT_NE(SequenceScene(""), nullptr);
    EXPECT_TRUE(Frame().empty());  // stopped
    // Each running frame advances the timeline by one step and hands over the new time. The first
    // hand-over also fills the playable with both sounds' buffers.
    mTimeline->Start();
    EXPECT_EQ(Frame(), std::vector<Real>{0.25f});
    EXPECT_EQ(Playable()->mBuffers.size(), 2u);
    EXPECT_EQ(Frame(), std::vector<Real>{0.5f});
    // While paused, nothing is handed over and the requested time reads below zero. The paused
    // frame does not advance the timeline, so the next running frame hands over 0.75 rather than
    // 1.0.
    mTimeline->Pause();
    EXPECT_TRUE(Frame().empty());
    EXPECT_LT(mSequence->GetRequestedTime(), 0.0f);
    mTimeline->Start();
    EXPECT_EQ(Frame(), std::vector<Real>{0.75f});
    mTimeline->Stop();
    EXPECT_TRUE(Frame().empty());
    ASSERT_TRUE(DestroyScene());

    // Outside every timeline, and under one that runs backwards.
    ASSERT_NE(Scene("<View><AudioSequence id='seq'/></View>"), nullptr);
    EXPECT_TRUE(Frame().empty());
    ASSERT_TRUE(DestroyScene());
    // A start of 10 and an end of 0 make the timeline run backwards. It is running after
    // startOnActivate, yet nothing is handed over.
    ASSERT_NE(SequenceScene("startTime='10' endTime='0' startOnActivate='true'"), nullptr);
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(mTimeline->IsRunning());
}

TEST_F(AudioTest, AHandOverCarriesTheVolumeAndTheWorldTransform)
{
    // maxDistance reaches the playable when the scene is built, before any frame. Volume and the
    // world transform arrive only with a hand-over.
    ASSERT_NE(SequenceScene("startOnActivate='true'", "soundIds='a' volume='0.5' xw='3' maxDistance='20'"), nullptr);
    EXPECT_EQ(Playable()->mMaxDistance, 20.0f);
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(Playable()->mVolume, 0.5f);
    // xw='3' appears as the translation in row 0, column 3 of the handed-over transform.
    EXPECT_EQ(mAudio.mPlayables[0].transform.Get(0, 3), 3.0f);
    // A volume change waits for the next frame, so the playable still holds 0.5 until Frame runs
    // again.
    mSequence->SetVolume(0.25f);
    EXPECT_EQ(Playable()->mVolume, 0.5f);
    Frame();
    EXPECT_EQ(Playable()->mVolume, 0.25f);
}

TEST_F(AudioTest, ThePlayableLoopsUnderATimelineThatLoopsForEverAndIsAsLongAsItsSounds)
{
    // Sound a lasts 32 / 22050 s (0.001451), b 32 / 44100 s: a and b together 0.002177.
    struct Case
    {
        const char* timeline;
        const char* sequence;
        Bool looping;
    };
    // The playable loops only when the timeline loops without end and its length matches the
    // summed sound lengths. 32/22050 = 0.00145125 s and 32/44100 = 0.00072562 s sum to 0.00217687
    // s, so the rounded end times below still count as matches. An end of 0.002 s leaves a rest
    // after a, so that case does not loop.
    const std::vector<Case> cases{
        {"numberOfLoops='-1' endTime='0.001451'", "soundIds='a'", true},
        {"numberOfLoops='-1' startTime='1' endTime='1.002177'", "soundIds='a,b'", true},
        // A rest before each round, a timeline that ends, and none that loops.
        {"numberOfLoops='-1' endTime='0.002'", "soundIds='a'", false},
        {"numberOfLoops='3' endTime='0.001451'", "soundIds='a'", false},
        {"", "soundIds='a'", false},
        // An attribute the class does not have is passed over: older packages still load.
        {"", "soundIds='a' looping='true'", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.timeline) + " " + test.sequence);
        ASSERT_NE(SequenceScene(test.timeline, test.sequence), nullptr);
        Frame();
        // The sequence reports the same looping state it gives its playable.
        EXPECT_EQ(Playable()->mLooping, test.looping);
        EXPECT_EQ(mSequence->IsLooping(), test.looping);
        if (test.looping) {
            // Played on as a cue, the sound no longer loops.
            mTimeline->SetNumberOfLoops(0);
            // With zero loops, the next frame's hand-over turns looping off.
            Frame();
            EXPECT_FALSE(Playable()->mLooping);
        }
        ASSERT_TRUE(DestroyScene());
    }
}

TEST_F(AudioTest, SoundListChangesRebuildTheBuffersBeforeTheHandOver)
{
    Graph::INamespace* scene = SequenceScene("startOnActivate='true'", "soundIds='a'");
    ASSERT_NE(scene, nullptr);
    Frame();
    ASSERT_EQ(Playable()->mBuffers.size(), 1u);
    ISound* b = dynamic_cast<ISound*>(Find<Sound>(scene, "b"));
    // Inserting b at index 0 puts its buffer ahead of a's. The playable's buffer list is rebuilt
    // only on the next frame.
    mSequence->InsertSound(b, 0);
    Frame();
    EXPECT_EQ(Playable()->mBuffers, (std::vector<Audio::IBuffer*>{Buffer(scene, "b"), Buffer(scene, "a")}));
    // An index past the end removes nothing and returns null. RemoveSound returns the node it took
    // out.
    EXPECT_EQ(mSequence->RemoveSoundAt(5), nullptr);
    EXPECT_EQ(mSequence->RemoveSound(b), b);
    EXPECT_EQ(mSequence->GetNumberOfSounds(), 1u);
    Frame();
    EXPECT_EQ(Playable()->mBuffers, std::vector<Audio::IBuffer*>{Buffer(scene, "a")});
    mSequence->RemoveAllSounds();
    Frame();
    EXPECT_TRUE(Playable()->mBuffers.empty());
}

TEST_F(AudioTest, ALanguageChangeRefillsTheSameBufferOnlyForAnotherResource)
{
    Graph::INamespace* scene = Scene("<View><Sound id='a' soundResourceId='p:a'/></View>");
    ASSERT_NE(scene, nullptr);
    auto* buffer = dynamic_cast<FakeAudioBuffer*>(Buffer(scene, "a"));
    // The stream is kept to see whether the language change refills the buffer.
    IAudioStream* stream = buffer->mStream;
    // A language change alone, with the id still naming the same resource, leaves the buffer's
    // stream as it was.
    mConfiguration.SetLanguageChanged(true);
    ASSERT_TRUE(ConfigChanged());
    EXPECT_EQ(buffer->mStream, stream);
    // A new resource under the same id makes the next configuration change rebind the sound to it.
    // The existing buffer object is refilled at the new rate, not replaced.
    const Resource::ISound* other = AddWav("p:a", 11025);
    ASSERT_TRUE(ConfigChanged());
    EXPECT_EQ(Buffer(scene, "a"), buffer);
    EXPECT_EQ(Find<Sound>(scene, "a")->GetSoundResource(), other);
    EXPECT_EQ(buffer->mSampleRate, 11025u);
    EXPECT_TRUE(buffer->IsInitialized());
}

TEST_F(AudioTest, SuspendReleasesOnlyTheKindsTheConfigurationNames)
{
    Graph::INamespace* scene = SequenceScene("");
    ASSERT_NE(scene, nullptr);
    auto* buffer = dynamic_cast<FakeAudioBuffer*>(Buffer(scene, "a"));
    // With only playables named in the release mask, Suspend de-initialises the playable and keeps
    // the buffer. Resume brings the playable back.
    mConfiguration.SetSuspendReleaseMask(UInt32(Enums::MemoryObjectType::AUDIO_PLAYABLE));
    ASSERT_TRUE(mTop->Suspend(&mDeInitState));
    EXPECT_TRUE(buffer->IsInitialized());
    EXPECT_FALSE(Playable()->IsInitialized());
    ASSERT_TRUE(mTop->Resume(&mInitState));
    EXPECT_TRUE(Playable()->IsInitialized());
    // Naming buffers instead releases the buffer and leaves the playable initialised.
    mConfiguration.SetSuspendReleaseMask(UInt32(Enums::MemoryObjectType::AUDIO_BUFFER));
    ASSERT_TRUE(mTop->Suspend(&mDeInitState));
    EXPECT_FALSE(buffer->IsInitialized());
    EXPECT_TRUE(Playable()->IsInitialized());
}

TEST_F(AudioTest, RefusesMissingSoundsAndHoldsWhatItFoundUntilDeInit)
{
    struct Case
    {
        const char* body;
        const char* message;
    } const cases[] = {
        {"<View><Sound id='s'/></View>", "Graph::Sound::InitSelf(s): No resource ID specified"},
        {"<View><Sound id='s' soundResourceId='p:none'/></View>", "Failed to get resource sound \"p:none\""},
        {"<View><AudioSequence id='seq' soundIds='none'/></View>", "Failed to get node \"none\""},
        {"<View><Transform id='t'/><AudioSequence id='seq' soundIds='t'/></View>", "Failed to get sound node \"t\""},
    };
    // Each body must fail to initialise and log its message.
    for (const Case& c : cases) {
        std::string log;
        EXPECT_FALSE(InitCapturing(c.body, log)) << c.body;
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // Only the last body has a node "t". The sequence keeps the reference it took to t even
        // though initialising failed, and gives it back only in DeInit.
        if (Graph::INode* t = Find<Graph::INode>(dynamic_cast<Graph::INamespace*>(mTop->GetChild(0)), "t")) {
            EXPECT_EQ(static_cast<Node*>(t)->GetReferenceCount(), 1u);
            EXPECT_TRUE(DeInit());
            EXPECT_EQ(static_cast<Node*>(t)->GetReferenceCount(), 0u);
        }
        EXPECT_TRUE(DestroyScene());
    }
}

TEST_F(AudioTest, UnknownEnumerationNamesCountAsAbsent)
{
    Graph::INamespace* scene = Scene("<View><AudioSequence id='seq' sampleFormat='SURROUND'/>"
                                     "<Listener id='l' distanceModel='CUBIC'/></View>");
    ASSERT_NE(scene, nullptr);
    // An unknown enumeration name leaves the default: format 0 for the sequence and
    // INVERSE_CLAMPED for the listener.
    EXPECT_EQ(dynamic_cast<FakePlayable*>(Find<AudioSequence>(scene, "seq")->GetPlayableObject())->mSampleFormat,
              Enums::SoundFormat(0));
    EXPECT_EQ(Find<Listener>(scene, "l")->GetDistanceModel(), Enums::DistanceModel::INVERSE_CLAMPED);
}

TEST_F(AudioTest, AListenerAttachesToItsViewWithItsVolume)
{
    Graph::INamespace* scene = Scene("<View><Listener id='l' volume='0.5' distanceModel='LINEAR' yw='2'/></View>");
    ASSERT_NE(scene, nullptr);
    Listener* listener = Find<Listener>(scene, "l");
    auto* audio = dynamic_cast<Testing::FakeListener*>(listener->GetListenerObject());
    EXPECT_EQ(audio->mDistanceModel, Enums::DistanceModel::LINEAR);
    // The new volume reaches the back-end listener with the next frame. yw='2' appears in row 1,
    // column 3 of the listener's registered transform.
    listener->SetVolume(0.75f);
    Frame();
    EXPECT_EQ(audio->mVolume, 0.75f);
    ASSERT_EQ(mAudio.mListeners.size(), 1u);
    EXPECT_EQ(mAudio.mListeners[0].object, static_cast<Audio::IListener*>(audio));
    EXPECT_EQ(mAudio.mListeners[0].transform.Get(1, 3), 2.0f);
    ASSERT_TRUE(DestroyScene());

    // A second listener in the same view fails the frame's output pass, and the log names the
    // second one, "second", as refused.
    ASSERT_NE(Scene("<View><Listener/><Listener id='second'/></View>"), nullptr);
    ::testing::internal::CaptureStderr();
    mProcessLogicState.Begin();
    EXPECT_FALSE(RunFrame());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  "Graph::Listener::PrepareOutputSelf(second): View already has a listener"),
              std::string::npos);
    ASSERT_TRUE(DestroyScene());
    EXPECT_TRUE(mAudio.mLiveObjects.empty());
}

} // namespace
} // namespace Graph
} // namespace Vorn
