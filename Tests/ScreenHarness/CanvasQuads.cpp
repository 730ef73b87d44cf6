/*
 * Builds a vertex list from the component's quads and hands it, with material, texture and mask
 * flag, to the canvas renderer on the same game object. OnEnable runs Fill once; later changes to
 * the fields reach the renderer only when Fill is called again. Without a renderer, Fill logs an
 * error and sends nothing.
 */
#include "Tests/ScreenHarness/CanvasQuads.h"

#include "LudraEngine/Canvas.h"
#include "LudraEngine/CanvasRenderer.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/RectTransform.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/TextGenerator.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"

KELTO_DEFINE_NAMED(CanvasQuad, "Tests", "CanvasQuad")
KELTO_DEFINE_NAMED(CanvasQuads, "Tests", "CanvasQuads")

namespace
{
void AddQuad(LudraEngine::CanvasRenderer::VertexList& vertices, const LudraEngine::Rect& area,
             LudraEngine::Color color)
{
    // Corners counter-clockwise from the lower left; the renderer indexes
    // each quad as two triangles.
    const float x[4] = {area.get_xMin(), area.get_xMin(), area.get_xMax(), area.get_xMax()};
    const float y[4] = {area.get_yMin(), area.get_yMax(), area.get_yMax(), area.get_yMin()};
    // Texture coordinates follow the same corner order. For the rectangle -60 -30 120 60, corner 0
    // is (-60, -30) with uv (0, 0) and corner 2 is (60, 30) with uv (1, 1).
    const float u[4] = {0, 0, 1, 1};
    const float v[4] = {0, 1, 1, 0};
    for (int k = 0; k < 4; ++k)
    {
        LudraEngine::UIVertex vertex = LudraEngine::UIVertex::simpleVert;
        vertex.position = LudraEngine::Vector3(x[k], y[k], 0);
        vertex.color = LudraEngine::Color32::op_Implicit(color);
        vertex.uv0 = LudraEngine::Vector2(u[k], v[k]);
        vertices.Add(vertex);
    }
}
}  // namespace

void CanvasQuads::OnEnable()
{
    EventRecorder::OnEnable();
    Fill();
}

void CanvasQuads::Fill()
{
    LudraEngine::CanvasRenderer* renderer = GetComponent<LudraEngine::CanvasRenderer>();
    if (!LudraEngine::Object::op_Implicit(renderer))
    {
        LudraEngine::Debug::LogError(System::String::FromUTF8("CanvasQuads needs a CanvasRenderer on its game object"));
        return;
    }
    auto* vertices = Kelto::New<LudraEngine::CanvasRenderer::VertexList>();
    if (quads != nullptr && quads->get_Count() > 0)
    {
        // Null items are skipped. A list holding nothing but nulls still counts as filled, so it
        // sends no vertices and doesn't fall back to the white quad.
        for (int32_t i = 0; i < quads->get_Count(); ++i)
            if (CanvasQuad* quad = quads->get_Item(i))
                AddQuad(*vertices, quad->area, quad->color);
    }
    else if (auto* rectTransform = Kelto::Cast<LudraEngine::RectTransform>(get_transform()))
    {
        AddQuad(*vertices, rectTransform->get_rect(), LudraEngine::Color(1, 1, 1, 1));
    }
    renderer->SetVertices(vertices);
    LudraEngine::Material* drawn = LudraEngine::Object::op_Implicit(material.Get())
                                       ? material.Get()
                                       : LudraEngine::Canvas::GetDefaultCanvasMaterial();
    renderer->SetMaterial(drawn, texture);
    renderer->set_isMask(isMask);
}
