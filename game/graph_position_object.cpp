/*
 * Keeps a pooled object's position and depth order and writes them into one bound graph transform.
 * Init binds the transform through BindTransform, which checks every reference in the object's
 * observer before it keeps the pool index and a pointer to the matrix. DeInit drops that pointer
 * and releases the references. Reset and UpdateTransform touch the matrix only while it is bound,
 * and SetPosition only stores, so a move shows after the next UpdateTransform. A free function
 * snaps the translations of a whole subtree to a pixel grid.
 */
#include "game/graph_position_object.h"

#include "game/helpers.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/transform/transform.h"

namespace Vorn {
namespace App {

// The transform reference is owned here and freed by the destructor; the matrix pointer stays null
// until a bind succeeds.
GraphPositionObject::GraphPositionObject(SInt32 depthOrderBase)
    : mDepthOrderBase(depthOrderBase), mDepthOrderOffset(0), mPosition(0.0f, 0.0f, 0.0f, 1.0f),
      mTransformNode(new Logic::GraphNodeT<Graph::ITransform>()), mTransformMatrix(nullptr)
{
}

GraphPositionObject::~GraphPositionObject()
{
    delete mTransformNode;
}

void GraphPositionObject::Reset()
{
    mPosition = Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f);
    if (mTransformMatrix != nullptr)
        mTransformMatrix->SetIdentity();
    SetDepthOrder(mDepthOrderBase);
}

Logic::GraphINode* GraphPositionObject::Observe(Logic::GraphINode* reference)
{
    mNodeObserver.GetNodeObserver()->Add(reference);
    return reference;
}

Bool GraphPositionObject::BindTransform(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    // The reference is observed before the check, so even a failed bind leaves it in the observer
    // for DeInit to release.
    Observe(mTransformNode->GetReference(nameSpace, path));
    if (!mNodeObserver.GetNodeObserver()->AreAllValid())
        return false;
    mDepthOrderOffset = SInt32(index);
    // Taken only after every reference resolved, so the pointer is never set for a half-bound
    // object.
    mTransformMatrix = &mTransformNode->Get()->GetTransform();
    return true;
}

Bool GraphPositionObject::Init(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    return BindTransform(nameSpace, path, index);
}

Bool GraphPositionObject::DeInit()
{
    mTransformMatrix = nullptr;
    return mNodeObserver.GetNodeObserver()->RemoveAll();
}

void GraphPositionObject::UpdateTransform()
{
    // Unbound objects write nothing; entries 12, 13 and 14 are the matrix's translation, and every
    // other entry is left as it is.
    if (mTransformMatrix == nullptr)
        return;
    (*mTransformMatrix)[12] = mPosition.x;
    (*mTransformMatrix)[13] = mPosition.y;
    (*mTransformMatrix)[14] = mPosition.z;
}

Graph::INode* GraphPositionObject::GetRootNode() const
{
    return mTransformNode->GetNode();
}

void GraphPositionObject::SetActive(Bool active)
{
    if (Graph::INode* root = GetRootNode())
        root->SetActiveAndVisible(active);
}

void GraphPositionObject::SetDepthOrder(SInt32 base)
{
    // Without a resolved transform the depth order is not set; with base 100 and pool index 3 the
    // node gets 103.
    if (mTransformNode->IsValid())
        mTransformNode->Get()->SetDepthOrder(base + mDepthOrderOffset);
}

void GraphPositionObject::SetPosition(Float x, Float y, Float z)
{
    mPosition.x = x;
    mPosition.y = y;
    mPosition.z = z;
}

void SnapTransformsToPixelGrid(Graph::INode* node, Float step)
{
    for (UInt32 i = 0; i < node->GetNumberOfChildren(); ++i) {
        Graph::INode* child = node->GetChild(i);
        if (auto* transform = dynamic_cast<Graph::ITransform*>(child)) {
            // Only nonzero coordinates are snapped, with size 0, so each lands on a whole step of
            // the grid.
            const Math::Matrix<float>& matrix = static_cast<const Graph::ITransform*>(transform)->GetTransform();
            if (matrix[12] != 0.0f)
                transform->SetPositionX(AlignToPixelGrid(matrix[12], 0.0f, step));
            if (matrix[13] != 0.0f)
                transform->SetPositionY(AlignToPixelGrid(matrix[13], 0.0f, step));
        }
        // Recurses into every child, transform or not, so the whole subtree below the node is
        // snapped.
        SnapTransformsToPixelGrid(child, step);
    }
}

} // namespace App
} // namespace Vorn
