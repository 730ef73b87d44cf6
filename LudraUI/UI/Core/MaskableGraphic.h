// A graphic that masks above it clip: below n enabled masks it draws with
// a shared copy of its material whose stencil reference is 2^n - 1, so it
// shows only where all n masks drew.
#pragma once

#include "LudraUI/UI/Core/Graphic.h"
#include "LudraUI/UI/Core/IMask.h"

namespace LudraEngine::UI
{
class MaskableGraphic : public Graphic, public IMaskable
{
    KELTO_SCRIPT_CLASS(Graphic)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<IMaskable>()))
public:
    // Stencil depths past this share the deepest id (255).
    static constexpr int32_t kMaxStencilDepth = 8;

    KELTO_MEMBER(bool, m_Maskable, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The stencil copy in use, held through StencilMaterial.
    KELTO_MEMBER(Material*, m_MaskMaterial, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // Some ancestor carries a mask, enabled or not.
    KELTO_MEMBER(bool, m_IncludeForMasking, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The number of enabled masks above, at most kMaxStencilDepth.
    KELTO_MEMBER(int32_t, m_StencilValue, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    // The two values above are worked out again at the next material read.
    KELTO_MEMBER(bool, m_ShouldRecalculate, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

    KELTO_METHOD_DECL(void, Ctor, ());

    // A new value is read at the next recalculation (enable, parent change
    // or a mask change above), not at once.
    KELTO_PROPERTY_DECL(bool, maskable, { return m_Maskable; }, ;)

    KELTO_METHOD_DECL(Material*, get_material, ()) override;
    KELTO_METHOD_DECL(void, set_material, (Material * value)) override { Graphic::set_material(value); }
    KELTO_METHOD_DECL(void, SetMaterialDirty, ()) override;
    KELTO_METHOD_DECL(virtual void, ParentMaskStateChanged, ()) override;

    // The number of enabled masks on the ancestors of `transform` (one per
    // transform), at most kMaxStencilDepth; the transform's own is not counted.
    static int32_t GetStencilForGraphic(Transform* transform);

    KELTO_METHOD_DECL(void, OnEnable, ()) override;
    KELTO_METHOD_DECL(void, OnDisable, ()) override;
    KELTO_METHOD_DECL(void, OnTransformParentChanged, ()) override;

private:
    void UpdateInternalState();
    void ClearMaskMaterial();
};
}  // namespace LudraEngine::UI
