// A canvas element for screen tests: a behaviour that hands the canvas
// renderer on its game object quads of given rectangles and colours, a
// material and a texture, so that a description builds a whole canvas:
//
//   object 20 GameObject
//   set name Panel
//   set active 1
//   ref component 21
//   ref component 22
//   ref component 23
//   object 21 RectTransform
//   ref parent 11
//   set anchorMin 0 0
//   set anchorMax 0 0
//   set anchoredPosition 100 80
//   set sizeDelta 120 60
//   object 22 CanvasRenderer
//   behaviour 23 Vask.dll Tests CanvasQuads
//   field material ref 40 Material
//   field texture ref 0 Texture
//   field isMask bool false
//   field quads list CanvasQuad
//   item
//   field area rect -60 -30 120 60
//   field color color 1 0.5 0 1
//   end
//
// (lines after "behaviour" in the class's declaration order; every field may
// be left out). It fills the renderer as it is enabled and again on Fill.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Rect.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace LudraEngine
{
class Material;
class Texture;
}  // namespace LudraEngine

// One quad: a rectangle in the element's rect transform's local space, the
// colour of its four vertices.
class CanvasQuad : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Serializable())
    static constexpr const char* kKeltoAssembly = ::Kelto::kGameAssembly;
public:
    KELTO_MEMBER(LudraEngine::Rect, area);
    KELTO_MEMBER(LudraEngine::Color, color);
};

// Derived from EventRecorder, so that its messages are logged too.
class CanvasQuads : public EventRecorder
{
    KELTO_SCRIPT_CLASS(EventRecorder)
public:
    // None: the canvas's default material.
    KELTO_MEMBER(LudraEngine::Material*, material);
    KELTO_MEMBER(LudraEngine::Texture*, texture);
    // The renderer draws the quads as a mask: what lies below it in the
    // hierarchy is clipped to them by materials that test the stencil.
    KELTO_MEMBER(bool, isMask);
    // None or empty: one white quad over the rect transform's rectangle.
    KELTO_MEMBER(System::Collections::Generic::List<CanvasQuad*>*, quads);

    KELTO_METHOD_DECL(void, OnEnable, ());
    // The quads, material, texture and mask flag to the renderer again;
    // without a canvas renderer on the game object, an error is logged.
    KELTO_METHOD_DECL(void, Fill, ());
};
