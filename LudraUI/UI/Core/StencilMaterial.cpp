/*
 * Keeps a list of reference-counted material copies, each set up to draw only where the stencil
 * buffer equals its id. Add searches the list for the same material and id and either raises that
 * entry's count or makes a new copy; Remove finds the entry by its copy and lowers the count. The
 * copy is destroyed when the count reaches 0, so each successful Add needs one matching Remove.
 */
#include "LudraUI/UI/Core/StencilMaterial.h"

#include "LudraEngine/Debug.h"
#include "LudraUI/UI/Core/Misc.h"
#include "Runtime/Kelto/System/Number.h"

namespace LudraEngine::UI
{
namespace
{
System::String* Concat(System::String* a, System::String* b)
{
    return System::String::Concat(a, b);
}

// "Stencil 3 of (Sprite)": which copy a frame debugger or log shows.
System::String* CopyName(int32_t stencilID, Material* baseMat)
{
    System::String* name = Concat(Kelto::Str("Stencil "), System::Int32::ToString(stencilID));
    name = Concat(name, Kelto::Str(" of ("));
    return Concat(Concat(name, baseMat->get_name()), Kelto::Str(")"));
}
}  // namespace

StencilMaterial::EntryList* StencilMaterial::Entries()
{
    if (m_List == nullptr)
        m_List = Kelto::New<EntryList>();
    return m_List;
}

Material* StencilMaterial::Add(Material* baseMat, int32_t stencilID)
{
    // The null check comes before the first call on baseMat. An id of 0 or less needs no copy, so
    // nothing is counted.
    if (stencilID <= 0 || LudraEngine::Object::op_Equality(baseMat, nullptr))
        return nullptr;
    if (!baseMat->HasProperty(Kelto::Str(kStencilIdName)))
    {
        System::String* text = Concat(Kelto::Str("Material "), baseMat->get_name());
        text = Concat(text, Kelto::Str(" has no _Stencil property; it is drawn without the mask's clipping."));
        Debug::LogWarning(text, baseMat);
        return nullptr;
    }
    EntryList* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        MatEntry* entry = entries->get_Item(i);
        // Both parts must match: one material under ids 1 and 3 has two entries and two copies.
        if (LudraEngine::Object::op_Equality(entry->baseMat, baseMat) && entry->stencilID == stencilID)
        {
            ++entry->count;
            return entry->customMat;
        }
    }

    MatEntry* entry = Kelto::New<MatEntry>();
    entry->count = 1;
    entry->baseMat = baseMat;
    entry->stencilID = stencilID;
    Material* copy = Kelto::New<Material>(baseMat);
    copy->set_name(CopyName(stencilID, baseMat));
    copy->set_hideFlags(HideFlags::HideAndDontSave);
    // The comparison property is optional and set only if present; the id property was already
    // checked on baseMat.
    if (copy->HasProperty(Kelto::Str(kStencilCompName)))
        copy->SetInt(Kelto::Str(kStencilCompName), kStencilCompEqual);
    copy->SetInt(Kelto::Str(kStencilIdName), stencilID);
    entry->customMat = copy;
    entries->Add(entry);
    return copy;
}

void StencilMaterial::Remove(Material* customMat)
{
    if (LudraEngine::Object::op_Equality(customMat, nullptr))
        return;
    EntryList* entries = Entries();
    for (int32_t i = 0; i < entries->get_Count(); ++i)
    {
        MatEntry* entry = entries->get_Item(i);
        if (entry->customMat != customMat)
            continue;
        // With two holders the first Remove takes the count from 2 to 1 and the copy lives on; the
        // second takes it to 0 and destroys it.
        if (--entry->count == 0)
        {
            Misc::DestroyImmediate(entry->customMat);
            entry->baseMat = nullptr;
            // Removing inside the loop does not upset the index, because the method returns right
            // after.
            entries->RemoveAt(i);
        }
        return;
    }
}
}  // namespace LudraEngine::UI

KELTO_DEFINE(LudraEngine::UI::StencilMaterial)
KELTO_DEFINE_IN(LudraEngine::UI::StencilMaterial::MatEntry, LudraEngine::UI::kKeltoAssembly, "LudraEngine.UI",
                "StencilMaterial/MatEntry")
