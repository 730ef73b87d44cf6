/*
 * Makes a graphic into a stencil source and keeps the graphics below it in step. Enabling,
 * disabling and a change of the sibling graphic all end in one notification, which flags the
 * canvas renderer, dirties the graphic's material and has maskable descendants work out their
 * state again. When the graphic's material is next worked out, it gets a private copy that this
 * mask creates, keeps and destroys.
 */
#include "LudraUI/UI/Core/Mask.h"

#include "LudraEngine/Attributes.h"
#include "LudraEngine/CanvasRenderer.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/RectTransformUtility.h"
#include "LudraUI/UI/Core/ComponentListPool.h"
#include "LudraUI/UI/Core/Misc.h"
#include "LudraUI/UI/Core/StencilMaterial.h"

namespace LudraEngine::UI
{
System::Object* Mask::MenuEntry()
{
    return Kelto::New<LudraEngine::AddComponentMenu>(Kelto::Str("UI/Mask"), 13);
}

void Mask::Ctor()
{
    UIBehaviour::Ctor();
    m_ShowMaskGraphic = true;
}

Graphic* Mask::get_graphic()
{
    if (LudraEngine::Object::op_Equality(m_Graphic, nullptr))
        m_Graphic = GetComponent<Graphic>();
    return m_Graphic;
}

RectTransform* Mask::get_rectTransform()
{
    if (m_RectTransform == nullptr)
        m_RectTransform = GetComponent<RectTransform>();
    return m_RectTransform;
}

void Mask::set_showMaskGraphic(bool value)
{
    if (value == m_ShowMaskGraphic)
        return;
    m_ShowMaskGraphic = value;
    if (LudraEngine::Object::op_Inequality(get_graphic(), nullptr))
        get_graphic()->SetMaterialDirty();
}

bool Mask::MaskEnabled()
{
    return IsActive() && LudraEngine::Object::op_Inequality(get_graphic(), nullptr);
}

void Mask::OnSiblingGraphicEnabledDisabled()
{
    NotifyMaskStateChanged();
}

bool Mask::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera)
{
    // The test is against the rectangle, not the drawn shape, so a hit on an empty corner of the
    // graphic still counts as inside.
    return RectTransformUtility::RectangleContainsScreenPoint(get_rectTransform(), sp, eventCamera);
}

Material* Mask::GetModifiedMaterial(Material* baseMaterial)
{
    // The previous copy goes before anything is decided, so a mask holds at most one copy, and
    // none once it is off. Each call with the mask on builds a new one, so a caller must not keep
    // the result across calls.
    ClearCachedMaterial();
    if (!MaskEnabled())
        return baseMaterial;

    System::String* name = System::String::Concat(Kelto::Str("Mask of ("), baseMaterial->get_name());
    m_RenderMaterial = Kelto::New<Material>(baseMaterial);
    m_RenderMaterial->set_name(System::String::Concat(name, Kelto::Str(")")));
    m_RenderMaterial->set_hideFlags(HideFlags::HideAndDontSave);
    if (m_RenderMaterial->HasProperty(Kelto::Str(StencilMaterial::kColorMaskName)))
    {
        m_RenderMaterial->SetInt(Kelto::Str(StencilMaterial::kColorMaskName),
                                 m_ShowMaskGraphic ? kColorMaskAll : kColorMaskNone);
    }
    else
    {
        System::String* text = System::String::Concat(Kelto::Str("Material "), baseMaterial->get_name());
        text = System::String::Concat(
            text, Kelto::Str(" has no _ColorMask property; the mask's graphic is drawn as the material says."));
        Debug::LogWarning(text, baseMaterial);
    }
    return m_RenderMaterial;
}

void Mask::OnEnable()
{
    UIBehaviour::OnEnable();
    NotifyMaskStateChanged();
}

void Mask::OnDisable()
{
    UIBehaviour::OnDisable();
    // A disabled mask would otherwise hold its copy until the next material request. The
    // notification that follows dirties the graphic, so it stops drawing with the destroyed copy.
    ClearCachedMaterial();
    NotifyMaskStateChanged();
}

void Mask::NotifyMaskStateChanged()
{
    Graphic* own = get_graphic();
    if (LudraEngine::Object::op_Inequality(own, nullptr))
    {
        own->get_canvasRenderer()->set_isMask(MaskEnabled());
        own->SetMaterialDirty();
    }

    BorrowedComponents borrowed;
    ComponentListPool::ComponentList* components = borrowed.list;
    GetComponentsInChildren<Component>(components);
    GameObject* self = get_gameObject();
    for (int32_t i = 0; i < components->get_Count(); ++i)
    {
        Component* component = components->get_Item(i);
        // The search also returns components on the mask's own object. A mask clips only what lies
        // below it, so those are passed over.
        if (LudraEngine::Object::op_Equality(component, nullptr) || component->get_gameObject() == self)
            continue;
        if (IMaskable* maskable = dynamic_cast<IMaskable*>(component))
            maskable->ParentMaskStateChanged();
    }
}

void Mask::ClearCachedMaterial()
{
    Misc::DestroyImmediate(m_RenderMaterial);
    m_RenderMaterial = nullptr;
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::Mask)
