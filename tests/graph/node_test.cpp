/*
 * Exercises Graph::Node through a logging subclass, Probe, built from XML by a factory that knows
 * Probe and a plain Container. Probe records each pass it enters into gCalls. It makes a heap
 * object in InitSelf, counted in gLiveObjects, and frees it in DeInitSelf, so tests can check both
 * the order of visits and that every created object is released. Minimal traversal states keep
 * node and namespace stacks, a counter and a flag stack. They report fixed frame counts, 7 for
 * Init and 11 for ConfigChanged, which appear as the nodes' frame stamps. A fake animation
 * controller, installed through Node::SetControllerCreateFunction, writes what it is asked into
 * gController. SetUp resets all of this global state, and TearDown destroys the graph and expects
 * no live objects.
 */
#include "graph/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/array.h"
#include "foundation/attributes.h"
#include "graph/attribute_names.h"
#include "graph/controller.h"
#include "graph/factory.h"
#include "graph/namespace.h"
#include "graph/node_class_info.h"
#include "graph/traversal_state.h"
#include "tests/support/graph_fixture.h"

namespace Vorn {
namespace Graph {
namespace {

// What the passes did, in order: "<pass>:<id>".
std::vector<std::string> gCalls;
// Objects a probe made in InitSelf and not yet released.
int gLiveObjects = 0;

struct ProbeAttributes
{
    enum : UInt32
    {
        kInitFailure,
        kSubTreeBits,
        kCount,
    };
    static const AttributeTable& GetTable()
    {
        // Each row's index is the attribute index that DeserializeAttribute switches on. The row
        // with a null name ends the table.
        static const AttributeName rows[] = {
            {"initFailure", 0, AttributeType::kSInt32, 0, nullptr},
            {"subTreeBits", 1, AttributeType::kUInt32, 0, nullptr},
            {nullptr, 2, AttributeType::kNone, 0, nullptr},
        };
        static const AttributeTable table(rows);
        return table;
    }
};

// A node class as the real ones are written: own attributes, a back-end object made in InitSelf
// and released in DeInitSelf, and every step logged.
class Probe : public Node
{
public:
    // These are the values the initFailure attribute carries. 1 fails InitSelf before the object
    // exists; 2 fails it after the object was made, so DeInit must still free it.
    enum InitFailure
    {
        kNoFailure = 0,
        kFailBeforeCreating = 1,
        kFailAfterCreating = 2,
    };

    // A probe destroyed while still holding its object means DeInit never reached it. TearDown's
    // DestroyGraph therefore flags any test that initialises without de-initialising.
    ~Probe() override { EXPECT_EQ(mObject, nullptr) << "probe destroyed with its object"; }

    Bool DeserializeAttribute(UInt32 index, const IAttributes* attributes, const IAttributes* parameters,
                              Bool* error) override
    {
        // FindAttribute maps the attribute at index to a row of the table. Anything not in the
        // table goes to Node, which handles id, active, visible and the animation attributes in
        // these tests.
        switch (ProbeAttributes::GetTable().FindAttribute(attributes, index)) {
        case ProbeAttributes::kInitFailure:
            attributes->GetValue(index, parameters, &mInitFailure, error);
            return true;
        case ProbeAttributes::kSubTreeBits: {
            UInt32 bits = 0;
            // Only bits inside Node's kSubTreeBits mask are added, which is why the tests use high
            // values such as 2147483648 (0x80000000). A conversion failure is reported through
            // error, and the element's remaining attributes are still read.
            if (attributes->GetValue(index, parameters, &bits, error))
                AddFlags(bits & kSubTreeBits);
            return true;
        }
        default:
            return Node::DeserializeAttribute(index, attributes, parameters, error);
        }
    }

protected:
    Bool InitSelf(IInitState* state) override
    {
        // The call is logged before any check, so a node whose InitSelf fails still appears in
        // gCalls.
        gCalls.push_back("InitSelf:" + std::string(GetId().GetText()));
        // Node::InitSelf runs first. The duplicate-id test shows that registering the node in its
        // namespace happens there and can fail.
        if (!Node::InitSelf(state))
            return false;
        if (mInitFailure == kFailBeforeCreating)
            return false;
        mObject = new int(1);
        ++gLiveObjects;
        // With kFailAfterCreating, the object exists and is counted, yet the node reports failure.
        return mInitFailure != kFailAfterCreating;
    }
    Bool DeInitSelf(IDeInitState* state) override
    {
        gCalls.push_back("DeInitSelf:" + std::string(GetId().GetText()));
        // The object is freed only when one exists; a node that failed before creating one has
        // nothing to release.
        if (mObject != nullptr) {
            delete mObject;
            mObject = nullptr;
            --gLiveObjects;
        }
        return Node::DeInitSelf(state);
    }
    Bool SuspendSelf(IDeInitState*) override
    {
        gCalls.push_back("SuspendSelf:" + std::string(GetId().GetText()));
        return true;
    }
    Bool ResumeSelf(IInitState*) override
    {
        gCalls.push_back("ResumeSelf:" + std::string(GetId().GetText()));
        return true;
    }
    Bool ConfigChangedSelf(IConfigChangedState* state) override
    {
        gCalls.push_back("ConfigChangedSelf:" + std::string(GetId().GetText()));
        return Node::ConfigChangedSelf(state);
    }
    Bool ProcessLogicSelf(IProcessLogicState* state) override
    {
        // "+" marks a node the state reports as just activated in this pass; in PrepareOutput it
        // marks one just made visible.
        gCalls.push_back("ProcessLogicSelf:" + std::string(GetId().GetText()) +
                         (IsJustActivated(state) ? "+" : ""));
        return Node::ProcessLogicSelf(state);
    }
    Bool PrepareOutputSelf(IPrepareOutputState* state) override
    {
        gCalls.push_back("PrepareOutputSelf:" + std::string(GetId().GetText()) +
                         (IsJustMadeVisible(state) ? "+" : ""));
        return Node::PrepareOutputSelf(state);
    }

private:
    // Only the initFailure attribute sets this; otherwise it stays kNoFailure.
    SInt32 mInitFailure = kNoFailure;
    int* mObject = nullptr;
};

INode* CreateProbe()
{
    return new Probe();
}

// Probe and Container are the element names the XML in these tests uses. Container is built by
// Node::Create, so it is a bare Node that holds children.
const NodeClassInfo kProbeInfo(String("Probe"), &CreateProbe);
const NodeClassInfo kPlainContainerInfo(String("Container"), &Node::Create);

// Counts what the controller is asked; created for "animationResourceId".
struct ControllerLog
{
    std::string resourceId;
    int inits = 0;
    int deInits = 0;
    Real timeShift = 0;
    Real timeScale = 1;
    Bool failProcessLogic = false;
};
// Every FakeController shares this log, and SetUp resets it so counts start at zero in each test.
// When failProcessLogic is set, every controller's ProcessLogic fails.
ControllerLog gController;

class FakeController : public IController
{
public:
    Bool Init(IInitState*) override { return ++gController.inits, true; }
    Bool DeInit(IDeInitState*) override { return ++gController.deInits, true; }
    Bool ConfigChanged(IConfigChangedState*) override { return true; }
    void SetTimeShift(Real seconds) override { gController.timeShift = seconds; }
    void SetTimeScale(Real scale) override
    {
        // Non-positive scales are ignored, so SetAnimationTimeScale(0) still succeeds at the node
        // but leaves the previous scale in place.
        if (scale > 0)
            gController.timeScale = scale;
    }
    Bool ProcessLogic(IProcessLogicState*) override { return !gController.failProcessLogic; }
    void DeserializeAttributes(const IAttributes* attributes, const IAttributes* parameters, Bool* error) override
    {
        // Values are read by name from the whole attribute set, not by index. So
        // animationTimeScale counts whether it stands before or after animationResourceId.
        attributes->GetValue(parameters, "animationTimeShift", &gController.timeShift, error);
        attributes->GetValue(parameters, "animationTimeScale", &gController.timeScale, error);
    }
    Bool AddEvaluator(EvaluatorCreateFunction) override { return false; }
};

// The resource id is recorded so tests can see which animation the node asked for.
IController* CreateFakeController(INode*, const String& resourceId)
{
    gController.resourceId = resourceId.GetText();
    return new FakeController();
}

// Minimal traversal states: stacks and counters, no services.
class InitState : public IInitState
{
public:
    Bool Init(IClock*) override { return true; }
    Bool DeInit() override { return true; }
    void SetRoot(IRoot*) override {}
    IRoot* GetRoot() override { return nullptr; }
    void SetCancelled(Bool cancelled) override { mCancelled = cancelled; }
    Bool IsCancelled() const override { return mCancelled; }
    void Begin() override {}
    void End() override {}
    // Init stamps each node it initialises with this frame count, which a test reads back as 7.
    UInt32 GetFrameCount() const override { return 7; }
    IConfiguration* GetConfiguration() override { return nullptr; }
    Factory* GetFactory() override { return nullptr; }
    Input::ITouchableHandler* GetInputDeviceHandler() override { return nullptr; }
    Output::IDeviceHandler* GetOutputDeviceHandler() override { return nullptr; }
    Display::IRenderer* GetDisplayRenderer() override { return nullptr; }
    Audio::IRenderer* GetAudioRenderer() override { return nullptr; }
    Physics::ISimulator* GetPhysicsSimulator() override { return nullptr; }
    Resource::ICollection* GetResourceCollection() override { return nullptr; }
    // The traversal must balance its pushes and pops; a test checks that mNodes is empty after
    // Init.
    void PushNode(INode* node) override { mNodes.Add(node); }
    void PopNode() override { mNodes.RemoveAt(mNodes.GetCount() - 1); }
    INode* GetCurrentNode() override { return mNodes.IsEmpty() ? nullptr : mNodes.GetLast(); }
    void PushNamespace(INamespace* nameSpace) override { mNamespaces.Add(nameSpace); }
    void PopNamespace() override { mNamespaces.RemoveAt(mNamespaces.GetCount() - 1); }
    INamespace* GetCurrentNamespace() override { return mNamespaces.IsEmpty() ? nullptr : mNamespaces.GetLast(); }
    INamespace* GetRootNamespace() override { return mNamespaces.IsEmpty() ? nullptr : mNamespaces[0]; }
    INode* FindNode(const String&) override { return nullptr; }
    void ResetCounter() override { mCounter = 0; }
    void IncrementCounter() override { ++mCounter; }
    UInt32 GetCounter() const override { return mCounter; }

    Array<INode*> mNodes;
    Array<INamespace*> mNamespaces;
    Bool mCancelled = false;
    UInt32 mCounter = 0;
};

class DeInitState : public IDeInitState
{
public:
    Bool Init(IClock*) override { return true; }
    Bool DeInit() override { return true; }
    void SetRoot(IRoot*) override {}
    IRoot* GetRoot() override { return nullptr; }
    void Begin() override {}
    void End() override {}
    UInt32 GetFrameCount() const override { return 0; }
    IConfiguration* GetConfiguration() override { return nullptr; }
    Factory* GetFactory() override { return nullptr; }
    Input::ITouchableHandler* GetInputDeviceHandler() override { return nullptr; }
    Output::IDeviceHandler* GetOutputDeviceHandler() override { return nullptr; }
    Display::IRenderer* GetDisplayRenderer() override { return nullptr; }
    Audio::IRenderer* GetAudioRenderer() override { return nullptr; }
    Physics::ISimulator* GetPhysicsSimulator() override { return nullptr; }
    Resource::ICollection* GetResourceCollection() override { return nullptr; }
    void ResetCounter() override { mCounter = 0; }
    void IncrementCounter() override { ++mCounter; }
    UInt32 GetCounter() const override { return mCounter; }

    UInt32 mCounter = 0;
};

class ConfigChangedState : public IConfigChangedState
{
public:
    Bool Init(IClock*) override { return true; }
    Bool DeInit() override { return true; }
    void SetRoot(IRoot*) override {}
    IRoot* GetRoot() override { return nullptr; }
    void Begin() override {}
    void End() override {}
    // ConfigChanged stamps nodes with 11, different from Init's 7, so a test can tell which pass
    // stamped last.
    UInt32 GetFrameCount() const override { return 11; }
    IConfiguration* GetConfiguration() override { return nullptr; }
    Factory* GetFactory() override { return nullptr; }
    Input::ITouchableHandler* GetInputDeviceHandler() override { return nullptr; }
    Output::IDeviceHandler* GetOutputDeviceHandler() override { return nullptr; }
    Display::IRenderer* GetDisplayRenderer() override { return nullptr; }
    Audio::IRenderer* GetAudioRenderer() override { return nullptr; }
    Physics::ISimulator* GetPhysicsSimulator() override { return nullptr; }
    Resource::ICollection* GetResourceCollection() override { return nullptr; }
    void ResetCounter() override {}
    void IncrementCounter() override {}
    UInt32 GetCounter() const override { return 0; }
};

// The flag stack of the ProcessLogic and PrepareOutput states.
struct FlagStack
{
    // Push records the entry and ORs its flags into the current set. Pop drops the last entry and
    // makes the current set the entry now on top alone, or 0 when none is left. Tests check that
    // mEntries is empty after a pass to prove every push was popped.
    void Push(UInt32 flags)
    {
        mEntries.Add(flags);
        mCurrent |= flags;
    }
    void Pop()
    {
        mEntries.RemoveAt(mEntries.GetCount() - 1);
        mCurrent = mEntries.IsEmpty() ? 0 : mEntries.GetLast();
    }
    Array<UInt32> mEntries;
    UInt32 mCurrent = 0;
};

// Every time and service query answers zero or null. Only the flags and the counter carry state
// the tests read.
class ProcessLogicState : public IProcessLogicState
{
public:
    Bool Init(IClock*) override { return true; }
    Bool DeInit() override { return true; }
    void SetRoot(IRoot*) override {}
    IRoot* GetRoot() override { return nullptr; }
    void Begin() override {}
    void End() override {}
    void BeginStep() override {}
    void EndStep() override {}
    UInt32 GetFrameCount() const override { return 0; }
    Double GetFrameTime() const override { return 0; }
    Double GetFrameDuration() const override { return 0; }
    UInt32 GetStepCount() const override { return 0; }
    Double GetLogicTime() const override { return 0; }
    Double GetStepDuration() const override { return 0; }
    UInt32 GetNumberOfSteps() const override { return 0; }
    void SetTimelineTime(Double) override {}
    void SetTimelineState(SInt32) override {}
    Double GetTimelineTime() const override { return 0; }
    SInt32 GetTimelineState() const override { return 0; }
    void SetTimeline(const ITimeline*) override {}
    const ITimeline* GetTimeline() const override { return nullptr; }
    Input::ITouchableHandler* GetInputDeviceHandler() override { return nullptr; }
    Physics::ISimulator* GetPhysicsSimulator() override { return nullptr; }
    void PushFlags(UInt32 flags) override { mFlags.Push(flags); }
    void PopFlags() override { mFlags.Pop(); }
    UInt32 GetFlags() const override { return mFlags.mCurrent; }
    void PushView(IView*) override {}
    void PopView() override {}
    IView* GetCurrentView() override { return nullptr; }
    void PushTransform(const Math::Matrix<float>&) override {}
    void PushRelativeTransform(const Math::Matrix<float>&) override {}
    void PopTransform() override {}
    const Math::Matrix<float>& GetRelativeTransform() override { return mMatrix; }
    const Math::Matrix<float>& GetTransform() override { return mMatrix; }
    void PushScaleFactor(const Math::Vector<float>&) override {}
    void PushRelativeScaleFactor(const Math::Vector<float>&) override {}
    void PopScaleFactor() override {}
    const Math::Vector<float>& GetScaleFactor() override { return mVector; }
    void SetDepthOrder(SInt32) override {}
    void AddDepthOrder(SInt32) override {}
    void PopDepthOrder() override {}
    SInt32 GetDepthOrder() const override { return 0; }
    void AddProcessable(IProcessable*) override {}
    void ResetCounter() override { mCounter = 0; }
    void IncrementCounter() override { ++mCounter; }
    UInt32 GetCounter() const override { return mCounter; }
    void ResetTransform() override {}

    FlagStack mFlags;
    UInt32 mCounter = 0;
    Math::Matrix<float> mMatrix;
    Math::Vector<float> mVector;
};

// As with the logic state, only the flags and the counter hold anything a test inspects.
class PrepareOutputState : public IPrepareOutputState
{
public:
    Bool Init(IClock*) override { return true; }
    Bool DeInit() override { return true; }
    void SetRoot(IRoot*) override {}
    IRoot* GetRoot() override { return nullptr; }
    void Begin() override {}
    void End() override {}
    UInt32 GetFrameCount() const override { return 0; }
    Double GetFrameTime() const override { return 0; }
    Double GetFrameDuration() const override { return 0; }
    UInt32 GetNumberOfSteps() const override { return 0; }
    Output::IDeviceHandler* GetOutputDeviceHandler() override { return nullptr; }
    void PushFlags(UInt32 flags) override { mFlags.Push(flags); }
    void PopFlags() override { mFlags.Pop(); }
    UInt32 GetFlags() const override { return mFlags.mCurrent; }
    void PushView(IView*) override {}
    void PopView() override {}
    IView* GetCurrentView() override { return nullptr; }
    void PushTransform(const Math::Matrix<float>&) override {}
    void PushRelativeTransform(const Math::Matrix<float>&) override {}
    void PopTransform() override {}
    const Math::Matrix<float>& GetTransform() override { return mMatrix; }
    void PushScaleFactor(const Math::Vector<float>&) override {}
    void PushRelativeScaleFactor(const Math::Vector<float>&) override {}
    void PopScaleFactor() override {}
    const Math::Vector<float>& GetScaleFactor() override { return mVector; }
    void SetDepthOrder(SInt32) override {}
    void AddDepthOrder(SInt32) override {}
    void PopDepthOrder() override {}
    SInt32 GetDepthOrder() const override { return 0; }
    void AddRenderable(IRenderable*, Bool) override {}
    void ResetCounter() override { mCounter = 0; }
    void IncrementCounter() override { ++mCounter; }
    UInt32 GetCounter() const override { return mCounter; }

    FlagStack mFlags;
    UInt32 mCounter = 0;
    Math::Matrix<float> mMatrix;
    Math::Vector<float> mVector;
};

class NodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every global is reset and the fake controller factory is installed before each test, so
        // logs and counts never carry over.
        gCalls.clear();
        gLiveObjects = 0;
        gController = ControllerLog();
        Node::SetControllerCreateFunction(&CreateFakeController);
        ASSERT_TRUE(mFactory.Init());
        mFactory.RegisterNodeClass(&kProbeInfo);
        mFactory.RegisterNodeClass(&kPlainContainerInfo); // kept out when the real one is built in
    }
    void TearDown() override
    {
        // Probes check in their destructors that DeInit freed their objects. After the graph is
        // gone, gLiveObjects must be back at zero.
        Factory::DestroyGraph(mTop);
        Node::SetControllerCreateFunction(nullptr);
        EXPECT_EQ(gLiveObjects, 0);
    }

    // The tree of the XML graph's elements below its Container; the log of building it.
    INode* Build(const char* xml)
    {
        mGraph = Testing::ParseXmlGraph(xml);
        // A graph that fails to parse returns null without capturing anything, leaving mLog
        // untouched.
        if (mGraph == nullptr)
            return nullptr;
        ::testing::internal::CaptureStderr();
        // Everything the factory logs while building goes into mLog for the error-message tests.
        mTop = mFactory.CreateGraph(mGraph.get(), nullptr);
        mLog = ::testing::internal::GetCapturedStderr();
        return mTop;
    }
    INode* Child(std::initializer_list<UInt32> path)
    {
        // Indices walk down from mTop, the Container itself: {0} is the first element inside it
        // and {0, 1} that element's second child.
        INode* node = mTop;
        for (UInt32 index : path)
            node = node->GetChild(index);
        return node;
    }
    std::string Capture(const std::function<void()>& run)
    {
        ::testing::internal::CaptureStderr();
        // Returns everything written to stderr while run executes.
        run();
        return ::testing::internal::GetCapturedStderr();
    }

    Factory mFactory;
    std::unique_ptr<Resource::XmlGraph> mGraph;
    INode* mTop = nullptr;
    std::string mLog;
    InitState mInit;
    DeInitState mDeInit;
    ConfigChangedState mConfigChanged;
    ProcessLogicState mProcessLogic;
    PrepareOutputState mPrepareOutput;
};

std::string Joined(const std::vector<std::string>& calls)
{
    // Entries are separated by single spaces, so an empty log gives an empty string.
    std::string text;
    for (const std::string& call : calls)
        text += (text.empty() ? "" : " ") + call;
    return text;
}

TEST_F(NodeTest, FreshNodeIsEnabledActiveAndVisible)
{
    Node node;
    // 0x1A = 0x10 | 0x08 | 0x02. The tests below tie 0x08 to active, 0x10 to visible, and 0x02 to
    // not being a sub-graph instance.
    EXPECT_EQ(node.GetFlags(), 0x1Au);
    EXPECT_TRUE(node.IsActive());
    EXPECT_TRUE(node.IsVisible());
    EXPECT_TRUE(node.IsActiveAndVisible());
    EXPECT_FALSE(node.IsDisabled());
    EXPECT_TRUE(node.IsNotSubGraphInstance());
    EXPECT_EQ(node.GetController(), nullptr);
    // Without a controller, both animation setters report false.
    EXPECT_FALSE(node.SetAnimationTimeScale(2));
    EXPECT_FALSE(node.SetAnimationTimeShift(1));
}

TEST_F(NodeTest, FlagSettersMarkOnlyRealChanges)
{
    Node node;
    // Setting a state the node already has marks nothing. A real change sets the state bit
    // together with its change mark: 0x08 with 0x20 for active, 0x10 with 0x40 for visible.
    node.SetActive(true);
    EXPECT_EQ(node.GetFlags() & 0x20u, 0u) << "already active";
    node.SetActive(false);
    EXPECT_EQ(node.GetFlags() & 0x28u, 0u);
    node.SetActive(true);
    EXPECT_EQ(node.GetFlags() & 0x28u, 0x28u);

    node.SetVisible(false);
    node.SetVisible(true);
    EXPECT_EQ(node.GetFlags() & 0x50u, 0x50u);

    // SetActiveAndVisible(false) clears all four bits. Turning visibility back on alone leaves the
    // node inactive, so IsActiveAndVisible stays false.
    node.SetActiveAndVisible(false);
    EXPECT_EQ(node.GetFlags() & 0x78u, 0u);
    EXPECT_FALSE(node.IsActive());
    node.SetVisible(true);
    EXPECT_FALSE(node.IsActiveAndVisible());
    node.SetActiveAndVisible(true);
    EXPECT_EQ(node.GetFlags() & 0x78u, 0x78u);

    node.SetDisabled(true);
    node.SetSubGraphInstance(true);
    EXPECT_TRUE(node.IsDisabled());
    EXPECT_FALSE(node.IsNotSubGraphInstance());
    // Disabling sets 0x1, and becoming a sub-graph instance clears 0x2, which a fresh node
    // carries.
    EXPECT_EQ(node.GetFlags() & 0x3u, 0x1u);
}

TEST_F(NodeTest, ChildOperationsKeepOrderAndRefuseBadIndices)
{
    Node parent;
    Node a, b, c;
    a.SetId(String("a"));
    b.SetId(String("b"));
    // c gets the same id as b, so FindChild has two candidates.
    c.SetId(String("b"));
    parent.AddChild(&a);
    parent.AddChild(&c);
    parent.InsertChild(&b, 1);
    // Index 4 lies beyond the three children a, b, c, so it is refused with a log line and the
    // list is unchanged.
    EXPECT_EQ(Capture([&] { parent.InsertChild(&a, 4); }),
              "Graph::Node::InsertChild(): Index 4 out of range\n");
    ASSERT_EQ(parent.GetNumberOfChildren(), 3u);
    EXPECT_EQ(parent.GetChild(1), &b);
    EXPECT_EQ(parent.FindChild(String("b")), &b) << "first match in child order";
    EXPECT_EQ(parent.FindChild(String("x")), nullptr);
    EXPECT_EQ(parent.GetChild(3), nullptr);
    // Out-of-range and non-child removals return null and change nothing.
    EXPECT_EQ(parent.RemoveChildAt(3), nullptr);
    EXPECT_EQ(parent.RemoveChild(&parent), nullptr);
    EXPECT_EQ(parent.RemoveChild(&b), &b);
    EXPECT_EQ(parent.RemoveChildAt(0), &a);
    ASSERT_EQ(parent.GetNumberOfChildren(), 1u);
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(parent.GetFlags(), 0x1Au) << "child operations leave the flags";
}

TEST_F(NodeTest, ReferencesCountDownToZeroOnly)
{
    Node node;
    // Removing a reference at zero fails, and the count stays at zero.
    EXPECT_FALSE(node.RemoveReference());
    EXPECT_EQ(node.GetReferenceCount(), 0u);
    EXPECT_TRUE(node.AddReference());
    EXPECT_TRUE(node.RemoveReference());
    EXPECT_EQ(node.GetReferenceCount(), 0u);
}

TEST_F(NodeTest, BaseAttributesSetIdAndFlagBitsOnly)
{
    ASSERT_NE(Build(R"(<Graph>
        <Node id="a" active="false" visible="false"/>
        <Node id="b" active="false"><Node id="c" active="true"/></Node>
        <Node activeAndVisible="false" unknownName="x" Id="skipped"/>
        </Graph>)"),
              nullptr) << mLog;
    // Unknown attribute names are skipped without a log line.
    EXPECT_EQ(mLog, "");
    EXPECT_EQ(Child({0})->GetId(), "a");
    // active and visible set to false leave only 0x02. active="false" alone keeps visible's 0x10,
    // giving 0x12.
    EXPECT_EQ(Child({0})->GetFlags(), 0x02u);
    EXPECT_EQ(Child({1})->GetFlags(), 0x12u);
    // "active" sets bit 3 without marking the node as just activated.
    EXPECT_EQ(Child({1, 0})->GetFlags(), 0x1Au);
    // activeAndVisible="false" clears both state bits at once.
    EXPECT_EQ(Child({2})->GetFlags(), 0x02u);
    EXPECT_EQ(Child({2})->GetId(), "") << "names match byte for byte";
}

TEST_F(NodeTest, BadValuesFailTheNodeAfterAllAttributesWereRead)
{
    // A bad value does not stop the reading. The failure for "maybe" comes first in the log and
    // the one for "many" later; only then does Node fail the element and the factory fail its
    // parent.
    EXPECT_EQ(Build(R"(<Graph><Probe active="maybe" id="late" subTreeBits="many"/></Graph>)"), nullptr);
    EXPECT_EQ(mLog.find("Util::Attributes::GetValue(): Failed to convert value \"maybe\""), 0u) << mLog;
    EXPECT_NE(mLog.find("\"many\""), std::string::npos) << mLog;
    EXPECT_NE(mLog.find("Graph::Node::Deserialize(): Failed parsing attributes\n"
                        "Graph::Factory::CreateGraphFromResourceNode(): Failed deserializing resource node for "
                        "class 'Probe'\n"
                        "Graph::Factory::CreateGraphFromResourceNode(): Failed creating child #0\n"),
              std::string::npos)
        << mLog;
}

TEST_F(NodeTest, InitRunsSelfBeforeChildrenOnceAndGathersSubTreeBits)
{
    ASSERT_NE(Build(R"(<Graph><Probe id="p"><Probe id="a"/><Probe id="b" subTreeBits="2147483648"/></Probe>
        </Graph>)"),
              nullptr) << mLog;
    INode* p = Child({0});
    ASSERT_TRUE(p->Init(&mInit));
    EXPECT_EQ(Joined(gCalls), "InitSelf:p InitSelf:a InitSelf:b");
    // After Init, p carries b's 0x80000000, gathered up from below, plus 0x4. Init adds 0x4 to
    // each node it initialises (0x1A becomes 0x1E), and DeInit clears it again.
    EXPECT_EQ(p->GetFlags(), 0x8000001Eu);
    EXPECT_EQ(Child({0, 0})->GetFlags(), 0x1Eu);
    // The counter rises once per initialised node, three here, and the second Init below leaves it
    // at three.
    EXPECT_EQ(mInit.mCounter, 3u);
    EXPECT_EQ(mInit.mNodes.GetCount(), 0) << "every push is popped";
    EXPECT_EQ(static_cast<Node*>(p)->GetFrameStamp(), 7u);

    gCalls.clear();
    ASSERT_TRUE(p->Init(&mInit));
    EXPECT_EQ(Joined(gCalls), "") << "initialised nodes are walked, not initialised again";
    EXPECT_EQ(mInit.mCounter, 3u);

    // With the state cancelled, Init returns true without initialising the node.
    mInit.mCancelled = true;
    Node fresh;
    EXPECT_TRUE(fresh.Init(&mInit));
    EXPECT_EQ(fresh.GetFlags() & Node::kInitialized, 0u) << "a cancelled Init does nothing";

    gCalls.clear();
    ASSERT_TRUE(p->DeInit(&mDeInit));
    // DeInit goes children first, from the last child, then the node itself.
    EXPECT_EQ(Joined(gCalls), "DeInitSelf:b DeInitSelf:a DeInitSelf:p");
    EXPECT_EQ(mDeInit.mCounter, 3u);
    EXPECT_EQ(p->GetFlags(), 0x8000001Au) << "sub-tree bits stay";
}

TEST_F(NodeTest, DeInitRefusesASubGraphInstanceAndWaitsForReferences)
{
    ASSERT_NE(Build(R"(<Graph><Probe id="p"><Probe id="c"/></Probe></Graph>)"), nullptr) << mLog;
    INode* p = Child({0});
    ASSERT_TRUE(p->Init(&mInit));
    gCalls.clear();

    // A sub-graph instance refuses DeInit before touching anything, so both nodes stay
    // initialised.
    p->SetSubGraphInstance(true);
    EXPECT_EQ(Capture([&] { EXPECT_FALSE(p->DeInit(&mDeInit)); }),
              "Graph::Node::DeInit(p): Remaining sub-graph instance\n");
    EXPECT_NE(p->GetFlags() & Node::kInitialized, 0u);
    EXPECT_NE(Child({0, 0})->GetFlags() & Node::kInitialized, 0u);
    p->SetSubGraphInstance(false);

    // With a reference held, DeInit de-initialises the children and clears p's initialised bit.
    // p's own DeInitSelf waits, so its object stays alive.
    p->AddReference();
    EXPECT_EQ(Capture([&] { EXPECT_FALSE(p->DeInit(&mDeInit)); }),
              "Graph::Node::DeInit(p): Failed, reference count is not zero\n");
    EXPECT_EQ(Joined(gCalls), "DeInitSelf:c");
    EXPECT_EQ(p->GetFlags() & Node::kInitialized, 0u);
    EXPECT_EQ(gLiveObjects, 1) << "the node's own object waits for the reference";

    gCalls.clear();
    p->RemoveReference();
    // Once the reference is gone, a second DeInit runs only p's DeInitSelf, even though p's bit
    // was already cleared.
    EXPECT_TRUE(p->DeInit(&mDeInit));
    EXPECT_EQ(Joined(gCalls), "DeInitSelf:p") << "children are not visited again";
    EXPECT_EQ(gLiveObjects, 0);
}

TEST_F(NodeTest, HalfInitialisedTreeDeInitialisesOnlyWhatInitMade)
{
    // c fails after making its object, d before; e and f are never reached.
    ASSERT_NE(Build(R"(<Graph><Probe id="top">
        <Probe id="a"><Probe id="b"/></Probe>
        <Probe id="c" initFailure="2"><Probe id="x"/></Probe>
        <Probe id="e"/>
        </Probe>
        <Probe id="d" initFailure="1"/><Probe id="f"/></Graph>)"),
              nullptr) << mLog;
    // Init stops at the first failure. c fails after creating its object, so x, e and the later
    // top-level d and f are never initialised. The Container's log lines show an empty id.
    const std::string log = Capture([&] { EXPECT_FALSE(mTop->Init(&mInit)); });
    EXPECT_EQ(log, "Graph::Node::Init(c): InitSelf() failed\n"
                   "Graph::Node::InitChildren(top): Failed for child 1\n"
                   "Graph::Node::Init(top): InitChildren() failed\n"
                   "Graph::Node::InitChildren(): Failed for child 0\n"
                   "Graph::Node::Init(): InitChildren() failed\n");
    EXPECT_EQ(gLiveObjects, 4); // top, a, b, c
    // c is left without the initialised bit even though its object exists.
    EXPECT_EQ(Child({0, 1})->GetFlags() & Node::kInitialized, 0u);

    gCalls.clear();
    // DeInit still visits c first, then b and a, then top, so c's object is released despite its
    // missing bit.
    EXPECT_TRUE(mTop->DeInit(&mDeInit));
    EXPECT_EQ(Joined(gCalls), "DeInitSelf:c DeInitSelf:b DeInitSelf:a DeInitSelf:top");
    EXPECT_EQ(gLiveObjects, 0);

    // The tree can be initialised again, failing node and all, once its fault is gone.
    gCalls.clear();
    // c still has initFailure set, so the second Init fails at the same place and recreates the
    // same four objects, which the following DeInit frees.
    EXPECT_FALSE(Capture([&] { mTop->Init(&mInit); }).empty());
    EXPECT_EQ(Joined(gCalls), "InitSelf:top InitSelf:a InitSelf:b InitSelf:c");
    EXPECT_TRUE(mTop->DeInit(&mDeInit));
    EXPECT_EQ(gLiveObjects, 0);
}

TEST_F(NodeTest, NamedNodesRegisterInTheirNamespaceUntilDeInit)
{
    ASSERT_NE(Build(R"(<Graph><Namespace id="ns"><Node id="a"/><Node/><Namespace id="inner"><Node id="a"/></Namespace>
        </Namespace></Graph>)"),
              nullptr) << mLog;
    Namespace* ns = dynamic_cast<Namespace*>(Child({0}));
    ASSERT_NE(ns, nullptr);
    // Pushing ns first makes it the root namespace that every node below reports.
    mInit.PushNamespace(ns);
    ASSERT_TRUE(ns->Init(&mInit));
    Node* a = static_cast<Node*>(Child({0, 0}));
    EXPECT_EQ(a->GetNamespace(), ns);
    EXPECT_EQ(a->GetRootNamespace(), ns);
    EXPECT_EQ(static_cast<Node*>(Child({0, 1}))->GetNamespace(), nullptr) << "anonymous nodes register nowhere";
    EXPECT_EQ(static_cast<Node*>(Child({0, 2, 0}))->GetRootNamespace(), ns);
    // A path reaches into the nested namespace. The found node's reference is dropped before
    // DeInit.
    INode* found = ns->FindNode(String("inner/a"));
    EXPECT_EQ(found, Child({0, 2, 0}));
    found->RemoveReference();

    mInit.PopNamespace();
    // DeInit unregisters a: its namespace becomes null and lookups find nothing.
    ASSERT_TRUE(ns->DeInit(&mDeInit));
    EXPECT_EQ(a->GetNamespace(), nullptr);
    EXPECT_EQ(ns->FindNode(String("a")), nullptr);
}

TEST_F(NodeTest, NodeRefusedByItsNamespaceLeavesTheHolderRegistered)
{
    ASSERT_NE(Build(R"(<Graph><Namespace><Node id="a"/><Node id="a"/></Namespace></Graph>)"), nullptr) << mLog;
    Namespace* ns = dynamic_cast<Namespace*>(Child({0}));
    ASSERT_NE(ns, nullptr);
    // rfind(text, 0) == 0 checks that the log starts with the text. The second "a" is refused, its
    // InitSelf fails, and with it the namespace's Init.
    const std::string log = Capture([&] { EXPECT_FALSE(ns->Init(&mInit)); });
    EXPECT_EQ(log.rfind("Graph::Namespace::RegisterNode(): Duplicate node \"a\"\n"
                        "Graph::Node::InitSelf(a): Failed registering node\n"
                        "Graph::Node::Init(a): InitSelf() failed\n",
                        0),
              0u)
        << log;
    // The refused node never got a namespace.
    EXPECT_EQ(static_cast<Node*>(Child({0, 1}))->GetNamespace(), nullptr);

    // De-initialising the refused node must not unregister the first holder of its id.
    EXPECT_EQ(Capture([&] { EXPECT_TRUE(Child({0, 1})->DeInit(&mDeInit)); }), "");
    // The first holder is still found; its reference is dropped before ns is de-initialised.
    INode* holder = ns->FindNode(String("a"));
    EXPECT_EQ(holder, Child({0, 0}));
    if (holder != nullptr)
        holder->RemoveReference();
    EXPECT_TRUE(ns->DeInit(&mDeInit));
}

TEST_F(NodeTest, SuspendGoesChildrenFirstFromTheLastResumeSelfFirst)
{
    ASSERT_NE(Build(R"(<Graph><Probe id="p"><Probe id="a"/><Probe id="b"/><Probe id="c"/></Probe></Graph>)"),
              nullptr);
    INode* p = Child({0});
    // Suspend and Resume run even on a tree that was never initialised. Suspend visits the
    // children from the last one before the node; Resume visits the node before its children, in
    // order.
    EXPECT_TRUE(p->Suspend(&mDeInit));
    EXPECT_EQ(Joined(gCalls), "SuspendSelf:c SuspendSelf:b SuspendSelf:a SuspendSelf:p");
    gCalls.clear();
    EXPECT_TRUE(p->Resume(&mInit));
    EXPECT_EQ(Joined(gCalls), "ResumeSelf:p ResumeSelf:a ResumeSelf:b ResumeSelf:c");
}

TEST_F(NodeTest, LogicAndOutputPassesEnterOnlyThroughTheirGuards)
{
    // 3758096384 is 0xE0000000. plain differs from on only in having no sub-tree bits and is
    // skipped by every pass. inactive gets no logic pass and hidden no output pass, yet both still
    // get ConfigChanged.
    ASSERT_NE(Build(R"(<Graph><Probe id="p" subTreeBits="3758096384">
        <Probe id="on" subTreeBits="3758096384"/>
        <Probe id="inactive" active="false" subTreeBits="3758096384"/>
        <Probe id="hidden" visible="false" subTreeBits="3758096384"/>
        <Probe id="plain"/>
        </Probe></Graph>)"),
              nullptr);
    INode* p = Child({0});
    // Nothing runs before Init.
    EXPECT_TRUE(p->ProcessLogic(&mProcessLogic));
    EXPECT_TRUE(p->PrepareOutput(&mPrepareOutput));
    EXPECT_TRUE(p->ConfigChanged(&mConfigChanged));
    EXPECT_EQ(Joined(gCalls), "");

    ASSERT_TRUE(p->Init(&mInit));
    gCalls.clear();
    EXPECT_TRUE(p->ProcessLogic(&mProcessLogic));
    EXPECT_EQ(Joined(gCalls), "ProcessLogicSelf:p ProcessLogicSelf:on ProcessLogicSelf:hidden");
    // The counter counts the three logic visits.
    EXPECT_EQ(mProcessLogic.mCounter, 3u);
    gCalls.clear();
    EXPECT_TRUE(p->PrepareOutput(&mPrepareOutput));
    EXPECT_EQ(Joined(gCalls), "PrepareOutputSelf:p PrepareOutputSelf:on PrepareOutputSelf:inactive");
    gCalls.clear();
    EXPECT_TRUE(p->ConfigChanged(&mConfigChanged));
    EXPECT_EQ(Joined(gCalls),
              "ConfigChangedSelf:p ConfigChangedSelf:on ConfigChangedSelf:inactive ConfigChangedSelf:hidden");
    // ConfigChanged stamps p with the state's frame count, 11.
    EXPECT_EQ(static_cast<Node*>(p)->GetFrameStamp(), 11u);

    gCalls.clear();
    // A disabled node runs none of the three passes, and neither does anything below it.
    p->SetDisabled(true);
    EXPECT_TRUE(p->ProcessLogic(&mProcessLogic));
    EXPECT_TRUE(p->PrepareOutput(&mPrepareOutput));
    EXPECT_TRUE(p->ConfigChanged(&mConfigChanged));
    EXPECT_EQ(Joined(gCalls), "");
    p->SetDisabled(false);
    EXPECT_TRUE(p->DeInit(&mDeInit));
}

TEST_F(NodeTest, JustActivatedReachesTheWholeSubTreeForOnePass)
{
    // 3221225472 is 0xC0000000.
    ASSERT_NE(Build(R"(<Graph><Probe id="p" subTreeBits="3221225472">
        <Probe id="a" subTreeBits="3221225472"><Probe id="b" subTreeBits="3221225472"/></Probe>
        <Probe id="c" subTreeBits="3221225472"/>
        </Probe></Graph>)"),
              nullptr);
    ASSERT_TRUE(Child({0})->Init(&mInit));
    gCalls.clear();
    // Toggling a off and on marks it just activated and just made visible. Both marks reach b
    // below it for one logic and one output pass, but not c beside it, and a's 0x60 bits are
    // cleared afterwards.
    Child({0, 0})->SetActiveAndVisible(false);
    Child({0, 0})->SetActiveAndVisible(true);
    EXPECT_TRUE(Child({0})->ProcessLogic(&mProcessLogic));
    EXPECT_TRUE(Child({0})->PrepareOutput(&mPrepareOutput));
    EXPECT_EQ(Joined(gCalls), "ProcessLogicSelf:p ProcessLogicSelf:a+ ProcessLogicSelf:b+ ProcessLogicSelf:c "
                              "PrepareOutputSelf:p PrepareOutputSelf:a+ PrepareOutputSelf:b+ PrepareOutputSelf:c");
    EXPECT_EQ(Child({0, 0})->GetFlags() & 0x60u, 0u);
    // The flag stack is empty again, so every push during the pass was popped.
    EXPECT_EQ(mProcessLogic.mFlags.mEntries.GetCount(), 0);

    gCalls.clear();
    // A second pass carries no marks, so no "+" appears.
    EXPECT_TRUE(Child({0})->ProcessLogic(&mProcessLogic));
    EXPECT_EQ(Joined(gCalls), "ProcessLogicSelf:p ProcessLogicSelf:a ProcessLogicSelf:b ProcessLogicSelf:c");
    EXPECT_TRUE(Child({0})->DeInit(&mDeInit));
}

// A pass that fails below a just-activated node keeps its bit, so the next pass hands it over.
TEST_F(NodeTest, FailedProcessLogicKeepsTheJustActivatedBit)
{
    ASSERT_NE(Build(R"(<Graph><Probe id="p" subTreeBits="3221225472">
        <Node id="n" animationResourceId="pkg:walk"/></Probe></Graph>)"),
              nullptr)
        << mLog;
    ASSERT_TRUE(Child({0})->Init(&mInit));
    Child({0})->SetActiveAndVisible(false);
    Child({0})->SetActiveAndVisible(true);
    // Failing the controller makes n's logic fail, which fails p's children pass.
    gController.failProcessLogic = true;
    gCalls.clear();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Child({0})->ProcessLogic(&mProcessLogic));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Graph::Node::ProcessLogic(p): ProcessLogicChildren() failed"), std::string::npos) << log;
    EXPECT_NE(Child({0})->GetFlags() & Node::kJustActivated, 0u);

    gController.failProcessLogic = false;
    gCalls.clear();
    EXPECT_TRUE(Child({0})->ProcessLogic(&mProcessLogic));
    // n logs nothing because it is a plain Node. p is still marked just activated on the retry and
    // loses the mark only after a pass that succeeds.
    EXPECT_EQ(Joined(gCalls), "ProcessLogicSelf:p+");
    EXPECT_EQ(Child({0})->GetFlags() & Node::kJustActivated, 0u);
    EXPECT_TRUE(Child({0})->DeInit(&mDeInit));
}

TEST_F(NodeTest, AnimationControllerLivesWithTheNode)
{
    // n names its time scale before its resource id. The controller is made for the resource id
    // and reads the scale from the same element.
    ASSERT_NE(Build(R"(<Graph><Node animationTimeScale="2" id="n" animationResourceId="pkg:walk"/>
        <Node animationTimeShift="5"/></Graph>)"),
              nullptr) << mLog;
    INode* animated = Child({0});
    ASSERT_NE(animated->GetController(), nullptr);
    EXPECT_EQ(gController.resourceId, "pkg:walk");
    EXPECT_EQ(gController.timeScale, 2.0f) << "read wherever it stands";
    EXPECT_EQ(gController.timeShift, 0.0f) << "the other element's shift has no effect";
    EXPECT_EQ(Child({1})->GetController(), nullptr);

    // The node passes 0 on and reports true; the fake ignores non-positive scales, so 2 remains.
    EXPECT_TRUE(animated->SetAnimationTimeScale(0));
    EXPECT_EQ(gController.timeScale, 2.0f);
    EXPECT_TRUE(animated->SetAnimationTimeShift(1.5f));
    EXPECT_EQ(gController.timeShift, 1.5f);

    ASSERT_TRUE(mTop->Init(&mInit));
    // Init sets 0x60000000 on the node with a controller, and those bits are gathered into its
    // ancestors up to mTop.
    EXPECT_EQ(animated->GetFlags() & 0x60000000u, 0x60000000u);
    EXPECT_EQ(mTop->GetFlags() & 0x60000000u, 0x60000000u);
    // The controller's Init and DeInit run once each, together with the node's.
    EXPECT_EQ(gController.inits, 1);
    ASSERT_TRUE(mTop->DeInit(&mDeInit));
    EXPECT_EQ(gController.deInits, 1);
}

TEST_F(NodeTest, AnimationControllerThatCannotBeMadeFailsTheNode)
{
    // A create function that returns null makes deserialising fail with the log line below.
    // TearDown resets the function anyway.
    Node::SetControllerCreateFunction([](INode*, const String&) -> IController* { return nullptr; });
    EXPECT_EQ(Build(R"(<Graph><Node id="n" animationResourceId="pkg:walk"/></Graph>)"), nullptr);
    EXPECT_EQ(mLog.rfind("Graph::Node::DeserializeAttribute(n): Failed creating animation controller for "
                         "\"pkg:walk\"\n",
                         0),
              0u)
        << mLog;
}

} // namespace
} // namespace Graph
} // namespace Vorn
