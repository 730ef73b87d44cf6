/*
 * Chooses the material a graphic draws with from the masks on its ancestors. Events only set a
 * flag; the walk up the parents runs at the next material read, and its results stand until the
 * flag is set again. The stencil copy is taken from StencilMaterial on demand and given back when
 * the material is dirtied or the component is disabled.
 */
#include "LudraUI/UI/Core/MaskableGraphic.h"

#include "LudraEngine/Transform.h"
#include "LudraUI/UI/Core/ComponentListPool.h"
#include "LudraUI/UI/Core/StencilMaterial.h"

namespace LudraEngine::UI
{
namespace
{
// Whether `transform` carries a mask, and whether one of them clips.
struct MaskState
{
    bool any = false;
    bool enabled = false;
};

// Refills `components` on each call, so one borrowed list serves a whole walk. It stops at the
// first enabled mask, so two enabled masks on one transform add one level, not two.
MaskState MasksOn(Transform* transform, ComponentListPool::ComponentList* components)
{
    MaskState state;
    transform->GetComponents<Component>(components);
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        IMask* mask = dynamic_cast<IMask*>(components->get_Item(i));
        if (mask == nullptr)
            continue;
        state.any = true;
        if (mask->MaskEnabled())
        {
            state.enabled = true;
            break;
        }
    }
    return state;
}

// The first ancestor of `transform` that carries a mask, enabled or not.
bool AnyMaskAbove(Transform* transform)
{
    BorrowedComponents borrowed;
    bool found = false;
    for (Transform* t = transform->get_parent(); !found && LudraEngine::Object::op_Inequality(t, nullptr); t = t->get_parent())
        found = MasksOn(t, borrowed.list).any;
    return found;
}
}  // namespace

void MaskableGraphic::Ctor()
{
    Graphic::Ctor();
    m_Maskable = true;
    m_ShouldRecalculate = true;
}

void MaskableGraphic::set_maskable(bool value)
{
    if (value == m_Maskable)
        return;
    m_Maskable = value;
    SetMaterialDirty();
}

int32_t MaskableGraphic::GetStencilForGraphic(Transform* transform)
{
    int32_t depth = 0;
    BorrowedComponents borrowed;
    for (Transform* t = transform->get_parent(); LudraEngine::Object::op_Inequality(t, nullptr); t = t->get_parent())
    {
        // The cap keeps the id within eight bits: with ten enabled masks above, depth stays at 8
        // and the id is (1 << 8) - 1 = 255.
        if (MasksOn(t, borrowed.list).enabled && depth < kMaxStencilDepth)
            ++depth;
    }
    return depth;
}

void MaskableGraphic::UpdateInternalState()
{
    if (!m_ShouldRecalculate)
        return;
    m_StencilValue = GetStencilForGraphic(get_transform());
    m_IncludeForMasking = m_Maskable && AnyMaskAbove(get_transform());
    m_ShouldRecalculate = false;
}

Material* MaskableGraphic::get_material()
{
    UpdateInternalState();
    if (m_IncludeForMasking)
    {
        // Each level adds one bit: three enabled masks give (1 << 3) - 1 = 7. If every mask above
        // is disabled the id is 0, Add returns null, and the plain material is returned below.
        if (LudraEngine::Object::op_Equality(m_MaskMaterial, nullptr))
            m_MaskMaterial = StencilMaterial::Add(Graphic::get_material(), (1 << m_StencilValue) - 1);
        if (LudraEngine::Object::op_Inequality(m_MaskMaterial, nullptr))
            return m_MaskMaterial;
    }
    return Graphic::get_material();
}

void MaskableGraphic::SetMaterialDirty()
{
    Graphic::SetMaterialDirty();
    // Released even while inactive, so a disabled graphic holds no copy.
    ClearMaskMaterial();
}

void MaskableGraphic::ParentMaskStateChanged()
{
    // The flag alone would not be enough: get_material reuses a live m_MaskMaterial without
    // looking at the new depth, so the old copy has to be released as well.
    m_ShouldRecalculate = true;
    SetMaterialDirty();
}

void MaskableGraphic::ClearMaskMaterial()
{
    StencilMaterial::Remove(m_MaskMaterial);
    // Forgetting the pointer keeps one hold from being released twice, which would take away the
    // share of another graphic using the same copy.
    m_MaskMaterial = nullptr;
}

void MaskableGraphic::OnEnable()
{
    Graphic::OnEnable();
    m_ShouldRecalculate = true;
}

void MaskableGraphic::OnDisable()
{
    Graphic::OnDisable();
    ClearMaskMaterial();
}

void MaskableGraphic::OnTransformParentChanged()
{
    Graphic::OnTransformParentChanged();
    m_ShouldRecalculate = true;
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::IMask)
KELTO_DEFINE(LudraEngine::UI::IMaskable)
KELTO_DEFINE(LudraEngine::UI::MaskableGraphic)
