// The stencil copies of materials that graphics under masks draw with,
// shared between graphics: one copy per (material, stencil id) pair, kept
// while any graphic holds it and destroyed when the last one lets go.
#pragma once

#include "LudraEngine/Material.h"
#include "LudraUI/UI/UIAssembly.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine::UI
{
class StencilMaterial : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The material properties masks write: the reference value, the
    // comparison (3 tests for equality) and the channels written.
    static constexpr const char* kStencilIdName = "_Stencil";
    static constexpr const char* kStencilCompName = "_StencilComp";
    static constexpr const char* kColorMaskName = "_ColorMask";
    static constexpr int32_t kStencilCompEqual = 3;

    // One shared copy and the number of graphics holding it. An entry whose
    // count reaches 0 is removed, so no entry has count 0.
    class MatEntry : public System::Object
    {
        KELTO_SCRIPT_CLASS(System::Object)
    public:
        KELTO_MEMBER(Material*, baseMat);
        KELTO_MEMBER(Material*, customMat);
        KELTO_MEMBER(int32_t, count);
        KELTO_MEMBER(int32_t, stencilID);
    };
    using EntryList = System::Collections::Generic::List<MatEntry*>;

    // The copy of `baseMat` that tests against `stencilID`, shared with
    // every earlier caller of the same pair; null for an id of 0 or less, a
    // null material, or one whose shader has no stencil property (warned).
    // Each non-null result is handed back to Remove once.
    KELTO_METHOD_DECL(static Material*, Add, (Material* baseMat, int32_t stencilID));
    // Lets go of a copy Add gave; anything else is ignored.
    KELTO_METHOD_DECL(static void, Remove, (Material* customMat));

    // The entries, for tests and tools that look at the cache.
    static EntryList* Entries();

private:
    // Made on first use.
    KELTO_STATIC_MEMBER(EntryList*, m_List, .Flags(Kelto::kFieldPrivate));
};
}  // namespace LudraEngine::UI
