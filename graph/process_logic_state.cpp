/*
 * Holds the ProcessLogic pass's timeline values, which each Timeline node replaces for its subtree
 * and restores after it, next to the inherited placement state.
 */
#include "graph/process_logic_state.h"

namespace Vorn {
namespace Graph {

Bool ProcessLogicState::Init(IClock* clock)
{
    mTimelineTime = 0.0;
    mTimelineState = 0;
    mTimeline = nullptr;
    return PlacementStateT::Init(clock);
}

Bool ProcessLogicState::DeInit() { return true; }

void ProcessLogicState::BeginStep()
{
    ClearPlacementStacks();
    // BeginStep clears only the placement stacks and the counter; the timeline values stay as the
    // Timeline nodes restored them.
    mCounter = 0;
}

void ProcessLogicState::SetTimelineTime(Double time) { mTimelineTime = time; }

void ProcessLogicState::SetTimelineState(SInt32 state) { mTimelineState = state; }

Double ProcessLogicState::GetTimelineTime() const { return mTimelineTime; }

SInt32 ProcessLogicState::GetTimelineState() const { return mTimelineState; }

void ProcessLogicState::SetTimeline(const ITimeline* timeline) { mTimeline = timeline; }

const ITimeline* ProcessLogicState::GetTimeline() const { return mTimeline; }

const Math::Matrix<float>& ProcessLogicState::GetRelativeTransform() { return mTransforms.GetRelative(); }

void ProcessLogicState::AddProcessable(IProcessable* processable)
{
    if (mRoot)
        mRoot->AddProcessable(processable);
}

// Starts a fresh accumulated transform with identity as an absolute entry.
void ProcessLogicState::ResetTransform() { mTransforms.PushAbsolute(MatrixProduct::Identity()); }

} // namespace Graph
} // namespace Vorn
