/*
 * Keeps the two-way links of the transform tree: a child's m_Father and its entry in the parent's
 * m_Children. SetParent changes both and then tells the game object, while ClearChild and
 * SetParentInternal each change one side, so their callers must pair them.
 * MergeTransformComponents does that pairing itself and sends no notice.
 */
#include "Runtime/Graphics/Transform/Transform.h"

#include <algorithm>

Transform::Transform(MemLabelId label, ObjectCreationMode mode) : Ludra::Component(label, mode), m_Children(label) {}

Transform::~Transform() = default;

void Transform::ClearChild(Transform* child)
{
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (it->GetTarget() == child)
        {
            // Erasing invalidates the iterator, so the loop must end here.
            m_Children.erase(it);
            return;
        }
    }
}

bool Transform::SetParent(Transform* parent)
{
    // Starting at the parent itself also refuses making a transform its own parent; no link has
    // changed yet when false is returned.
    for (Transform* walk = parent; walk != nullptr; walk = walk->GetParent())
    {
        if (walk == this)
            return false;  // a transform cannot become its own ancestor
    }
    if (m_Father != nullptr)
        m_Father->ClearChild(this);
    m_Father = parent;
    if (parent != nullptr)
        parent->m_Children.push_back(ImmediatePtr<Transform>(this));
    // Comes last so that the game object sees the finished links.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->TransformParentHasChanged();
    return true;
}

void MergeTransformComponents(Transform& source, Transform& target, bool)
{
    if (Transform* parent = source.GetParent())
    {
        source.SetParentInternal(nullptr);
        Transform::TransformComList& siblings = parent->GetChildrenInternal();
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [&](const ImmediatePtr<Transform>& child) { return child.GetTarget() == &source; });
        if (target.GetParent() != nullptr)
        {
            parent->ClearChild(&source);
        }
        else
        {
            // Overwriting the entry in place keeps the sibling order: in A, source, B the target
            // lands between A and B.
            if (it != siblings.end())
                *it = ImmediatePtr<Transform>(&target);
            target.SetParentInternal(parent);
        }
    }
    Transform::TransformComList& targetChildren = target.GetChildrenInternal();
    for (ImmediatePtr<Transform>& child : source.GetChildrenInternal())
    {
        if (child.GetTarget() == nullptr)
            continue;
        // Keeps the target's list free of a second link to the same child.
        const bool already = std::any_of(targetChildren.begin(), targetChildren.end(),
                                         [&](const ImmediatePtr<Transform>& c) { return c.GetTarget() == child; });
        if (already)
            continue;
        child->SetParentInternal(&target);
        targetChildren.push_back(child);
    }
    source.GetChildrenInternal().clear();
}

void RegisterClass_Transform()
{
    RegisterInitializeClassCallback(ClassID_Transform, &Transform::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_RectTransform()
{
    RegisterInitializeClassCallback(ClassID_RectTransform, &RectTransform::RegisterClass, nullptr, nullptr, nullptr);
}
