/*
 * Stores a group's alpha and flags and tells the subtree when the inherited alpha may have
 * changed. Loading, entering or leaving the manager, a change of parent and the setters defined
 * here all lead to one broadcast, which carries no alpha itself. The nested alpha is not cached:
 * the free function works it out on each call by walking up the parents. Loading and the setter
 * share one clamp, so that walk multiplies values from 0 to 1.
 */
#include "Runtime/UI/CanvasGroup.h"

#include <cmath>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"

namespace UI
{
namespace
{
float ClampedAlpha(float alpha)
{
    // The clamp alone lets NaN through, and the byte quantisation of the
    // batching is then undefined.
    if (!std::isfinite(alpha))
        return 1.0f;
    return alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
}

void ParentChanged(Object* receiver, int, MessageData&)
{
    // The cast holds because InitializeClass registers this handler under the class ID of
    // CanvasGroup.
    static_cast<CanvasGroup*>(receiver)->SendCanvasGroupChanged();
}
}  // namespace

template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha");
    transfer.Transfer(m_Interactable, "m_Interactable");
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts");
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups");
    transfer.Align();
}
const ObjectTransferRedirects<CanvasGroup> CanvasGroup::kTransferRedirects;

void CanvasGroup::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & 5) != 5)
        SendCanvasGroupChanged();
}

void CanvasGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // Transfer writes straight into m_Alpha without the setter, so a loaded value is clamped here.
    m_Alpha = ClampedAlpha(m_Alpha);
}

void CanvasGroup::AddToManager()
{
    SendCanvasGroupChanged();
}

void CanvasGroup::RemoveFromManager()
{
    SendCanvasGroupChanged();
}

void CanvasGroup::SetAlpha(float alpha)
{
    m_Alpha = ClampedAlpha(alpha);
    SendCanvasGroupChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore)
{
    m_IgnoreParentGroups = ignore;
    SendCanvasGroupChanged();
}

void CanvasGroup::SendCanvasGroupChanged()
{
    Ludra::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (Transform* transform = gameObject->QueryComponentTransform())
    {
        MessageData data;
        transform->BroadcastMessageAny(kCanvasGroupChanged, data);
    }
}

void CanvasGroup::RegisterClass()
{
    RegisterObjectClass<CanvasGroup>("CanvasGroup", false);
}

void CanvasGroup::InitializeClass()
{
    Ludra::GameObject::RegisterMessageHandler(kClassID, kTransformParentChanged, &ParentChanged, 0);
}

float CalculateNestedAlpha(const Transform& transform, const Transform* stop, float parentAlpha)
{
    float product = 1.0f;
    // When `transform` is itself `stop`, the loop does not run and the parent alpha comes back
    // unchanged.
    for (const Transform* t = &transform; t != nullptr && t != stop; t = t->GetParent())
    {
        const Ludra::GameObject* gameObject = t->GetGameObjectPtr();
        // This still steps to the parent, so a transform without a game object does not end the
        // walk.
        if (gameObject == nullptr)
            continue;
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            if (gameObject->GetComponentClassIDAtIndex(i) != ClassID_CanvasGroup)
                continue;
            const auto& group = static_cast<const CanvasGroup&>(gameObject->GetComponentAtIndex(i));
            if (!group.GetEnabled())
                continue;
            // Multiplied before the ignore test, so the group that ends the walk still counts.
            // Above a leaf with groups of 0.5 and 0.5 and a parent alpha of 0.8 the result is 0.2;
            // if the nearer group ignores its parents, it is 0.5.
            product *= group.GetAlpha();
            if (group.GetIgnoreParentGroups())
                return product;
        }
    }
    return parentAlpha * product;
}
}  // namespace UI

void RegisterClass_CanvasGroup()
{
    RegisterInitializeClassCallback(ClassID_CanvasGroup, &UI::CanvasGroup::RegisterClass,
                                    &UI::CanvasGroup::InitializeClass, nullptr, nullptr);
}
