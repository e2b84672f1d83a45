/*
 * Implements a Timeline node: a clock that runs from its start time towards its end time, moving
 * by the step duration times the time scale on each ProcessLogic pass. It wraps back to the start
 * at the end and stops at the end after a set number of loops, or never when that number is
 * negative. Start, Pause, Stop and Rewind change the run state and current time directly.
 * ProcessLogicSelf advances the clock and publishes its time, direction and identity for its
 * children, and ProcessLogicChildren puts the enclosing timeline's values back afterwards.
 */
#include "graph/time/timeline.h"

#include <new>

#include "foundation/attributes.h"
#include "foundation/debug.h"
#include "graph/attribute_names.h"
#include "graph/node_class_info.h"
#include "graph/traversal_state.h"

namespace Vorn {
namespace Graph {

// mStopped records that Stop took a running or paused timeline to stopped. Start, Reset, InitSelf
// and the next ProcessLogic pass that finds the timeline not running clear it, so WasStopped reads
// true for one pass.
Timeline::Timeline()
    : mStartTime(0.0f),
      mEndTime(0.0f),
      mNumberOfLoops(0),
      mTimeScale(1.0f),
      mAutoRewind(false),
      mStartOnActivate(false),
      mStopOnDeactivate(false),
      mRunState(kStopped),
      mStopped(false),
      mCurrentTime(0.0),
      mLoopCounter(0),
      mSavedTimelineTime(0.0),
      mSavedTimelineState(0),
      mSavedTimeline(nullptr)
{
    AddFlags(kNeedsProcessLogic);
}

Timeline::~Timeline()
{
}

INode* Timeline::Create()
{
    return new (std::nothrow) Timeline();
}

const NodeClassInfo& Timeline::GetClassInfo()
{
    static const NodeClassInfo& info = *FindBuiltInNodeClassInfo(String("Timeline"));
    return info;
}

Bool Timeline::DeserializeAttribute(UInt32 index, const IAttributes* attributes, const IAttributes* parameters,
                                    Bool* error)
{
    switch (TimelineAttributes::GetTable().FindAttribute(attributes, index)) {
    case TimelineAttributes::kStartTime:
        attributes->GetValue(index, parameters, &mStartTime, error);
        return true;
    case TimelineAttributes::kEndTime:
        attributes->GetValue(index, parameters, &mEndTime, error);
        return true;
    case TimelineAttributes::kNumberOfLoops:
        attributes->GetValue(index, parameters, &mNumberOfLoops, error);
        return true;
    case TimelineAttributes::kTimeScale:
        attributes->GetValue(index, parameters, &mTimeScale, error);
        return true;
    case TimelineAttributes::kAutoRewind:
        attributes->GetValue(index, parameters, &mAutoRewind, error);
        return true;
    case TimelineAttributes::kStartOnActivate:
        attributes->GetValue(index, parameters, &mStartOnActivate, error);
        return true;
    case TimelineAttributes::kStopOnDeactivate:
        attributes->GetValue(index, parameters, &mStopOnDeactivate, error);
        return true;
    default:
        return Node::DeserializeAttribute(index, attributes, parameters, error);
    }
}

void Timeline::SetActive(Bool active)
{
    // Starting or stopping happens only on a real change of activity, and only when the matching
    // flag is set.
    if (active != IsActive()) {
        if (active && mStartOnActivate)
            Start();
        else if (!active && mStopOnDeactivate)
            Stop();
    }
    Node::SetActive(active);
}

void Timeline::Reset()
{
    // Unlike Stop, Reset does not mark the timeline as stopped.
    mRunState = kStopped;
    mStopped = false;
    Rewind();
}

void Timeline::Start(Real startTime, Real endTime)
{
    mStartTime = startTime;
    mEndTime = endTime;
    Rewind();
    Start();
}

// Continues from the current time: after Pause the clock goes on where it was, and after a Stop
// without auto rewind it goes on from where it stopped.
void Timeline::Start()
{
    mRunState = kRunning;
    mStopped = false;
}

void Timeline::Pause()
{
    if (mRunState == kRunning)
        mRunState = kPaused;
}

void Timeline::Stop()
{
    if (mRunState != kStopped) {
        mRunState = kStopped;
        mStopped = true;
    }
    // With auto rewind every Stop, even on a stopped timeline, puts the time back to the start.
    if (mAutoRewind)
        Rewind();
}

void Timeline::Rewind()
{
    mCurrentTime = mStartTime;
    mLoopCounter = 0;
}

void Timeline::SetStartTime(Real seconds)
{
    mStartTime = seconds;
}

void Timeline::SetEndTime(Real seconds)
{
    mEndTime = seconds;
}

void Timeline::SetNumberOfLoops(SInt32 loops)
{
    mNumberOfLoops = loops;
}

void Timeline::SetTimeScale(Real scale)
{
    // Zero and negative scales are ignored, keeping the positive scale that InitSelf requires.
    if (scale > 0.0f)
        mTimeScale = scale;
}

void Timeline::SetAutoRewind(Bool autoRewind)
{
    mAutoRewind = autoRewind;
}

void Timeline::SetStartOnActivate(Bool startOnActivate)
{
    mStartOnActivate = startOnActivate;
}

void Timeline::SetStopOnDeactivate(Bool stopOnDeactivate)
{
    mStopOnDeactivate = stopOnDeactivate;
}

Real Timeline::GetStartTime() const
{
    return mStartTime;
}

Real Timeline::GetEndTime() const
{
    return mEndTime;
}

SInt32 Timeline::GetNumberOfLoops() const
{
    return mNumberOfLoops;
}

Real Timeline::GetTimeScale() const
{
    return mTimeScale;
}

Bool Timeline::GetAutoRewind() const
{
    return mAutoRewind;
}

Bool Timeline::GetStartOnActivate() const
{
    return mStartOnActivate;
}

Bool Timeline::GetStopOnDeactivate() const
{
    return mStopOnDeactivate;
}

Bool Timeline::IsRunning() const
{
    return mRunState == kRunning;
}

Bool Timeline::IsPaused() const
{
    return mRunState == kPaused;
}

Bool Timeline::WasStopped() const
{
    return mStopped;
}

Double Timeline::GetCurrentTime() const
{
    return mCurrentTime;
}

Double Timeline::GetRemainingTime() const
{
    // Negative when the current time lies past the end, as on a timeline counting down.
    return Double(mEndTime) - mCurrentTime;
}

Bool Timeline::InitSelf(IInitState* state)
{
    if (!Node::InitSelf(state)) {
        Debug::Trace("Graph::Timeline::InitSelf(%s): InitSelf() of superclass failed", mId.GetText());
        return false;
    }
    // The negated comparison rejects NaN as well as zero and negative scales.
    if (!(mTimeScale > 0.0f)) {
        Debug::Trace("Graph::Timeline::InitSelf(%s): timeScale must be greater than 0", mId.GetText());
        return false;
    }
    mRunState = kStopped;
    mStopped = false;
    // The time and loop counter restart on every init.
    Rewind();
    if (IsActive() && mStartOnActivate)
        Start();
    return true;
}

SInt32 Timeline::Advance(Double seconds)
{
    const Double step = Double(mTimeScale) * seconds;
    const Double end = mEndTime;
    SInt32 direction;
    // A current time above the end makes the clock count down towards it: with start 5 and end 0
    // the time falls from 5 and wraps back to 5 on reaching 0.
    if (mCurrentTime > end) {
        mCurrentTime -= step;
        direction = kBackwards;
        if (mCurrentTime > end)
            return direction;
    } else {
        mCurrentTime += step;
        direction = kForwards;
        // Reaching the end exactly counts as reaching the end.
        if (mCurrentTime < end)
            return direction;
    }
    // The end is reached: the overshoot is dropped.
    mCurrentTime = mStartTime;
    if (mNumberOfLoops < 0)
        return direction;
    ++mLoopCounter;
    // A loop count of 0 or 1 stops after the first pass through. With 3, the third wrap stops the
    // clock at the end time, or at the start when auto rewind is on.
    if (mLoopCounter >= mNumberOfLoops) {
        mCurrentTime = end;
        Stop();
    }
    // A result of 0 reports a wrap that stopped the timeline; otherwise the direction is returned.
    return mRunState == kRunning ? direction : 0;
}

Bool Timeline::ProcessLogicSelf(IProcessLogicState* state)
{
    if (!Node::ProcessLogicSelf(state)) {
        Debug::Trace("Graph::Timeline::ProcessLogicSelf(%s): ProcessLogicSelf() of superclass failed", mId.GetText());
        return false;
    }
    SInt32 timelineState = 0;
    // A timeline that is not running still publishes its time, with state 0, and its stop mark
    // lasts until this pass.
    if (mRunState == kRunning)
        timelineState = Advance(state->GetStepDuration());
    else
        mStopped = false;
    // The enclosing timeline's values are saved before being replaced, so nested timelines each
    // see their own values and hand the outer ones back.
    mSavedTimelineTime = state->GetTimelineTime();
    mSavedTimelineState = state->GetTimelineState();
    mSavedTimeline = state->GetTimeline();
    state->SetTimelineTime(mCurrentTime);
    state->SetTimelineState(timelineState);
    state->SetTimeline(this);
    return true;
}

Bool Timeline::ProcessLogicChildren(IProcessLogicState* state)
{
    if (!Node::ProcessLogicChildren(state))
        return false;
    // Siblings after this subtree see the enclosing timeline again.
    state->SetTimelineTime(mSavedTimelineTime);
    state->SetTimelineState(mSavedTimelineState);
    state->SetTimeline(mSavedTimeline);
    return true;
}

} // namespace Graph
} // namespace Vorn
