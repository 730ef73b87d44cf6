// What a component beside a canvas graphic implements to rewrite the
// graphic's vertices after the graphic made them and before its renderer
// gets them; every one on the object runs in component order, so they stack.
#pragma once

#include "LudraEngine/TextGenerator.h"
#include "LudraUI/UI/UIAssembly.h"

namespace LudraEngine::UI
{
class IVertexModifier
{
    KELTO_SCRIPT_INTERFACE()
public:
    using VertexList = System::Collections::Generic::List<LudraEngine::UIVertex>;

    // Edited in place; every four consecutive vertices stay one quad.
    KELTO_METHOD_DECL(virtual void, ModifyVertices, (VertexList * verts)) = 0;

protected:
    ~IVertexModifier() = default;
};
}  // namespace LudraEngine::UI
