// A widget's vertex buffers: quads in widget space, four vertices each, and
// the same vertices transformed into its panel's space, which the panel
// copies into the draw call that batches the widget.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Matrix4x4.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace vask::widgets
{
class UIGeometry : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(BetterList<LudraEngine::Vector3>*, verts);
    KELTO_MEMBER(BetterList<LudraEngine::Vector2>*, uvs);
    KELTO_MEMBER(BetterList<LudraEngine::Color32>*, cols);

    KELTO_METHOD_DECL(void, Ctor, ());
    KELTO_PROPERTY_GET_DECL(bool, hasVertices, const { return verts->size > 0; })
    KELTO_PROPERTY_GET_DECL(bool, hasTransformed, const {
        return mRtpVerts != nullptr && mRtpVerts->size > 0 && mRtpVerts->size == verts->size;
    })
    // Sizes to 0; the storage stays.
    KELTO_METHOD_DECL(void, Clear, ());
    KELTO_METHOD_DECL(void, ApplyTransform, (LudraEngine::Matrix4x4 widgetToPanel, bool generateNormals));
    // Appends the transformed vertices; n and t (given together) take the
    // plane's normal and tangent per vertex.
    KELTO_METHOD_DECL(void, WriteToBuffers,
                      (BetterList<LudraEngine::Vector3> * v, BetterList<LudraEngine::Vector2>* u,
                       BetterList<LudraEngine::Color32>* c, BetterList<LudraEngine::Vector3>* n,
                       BetterList<LudraEngine::Vector4>* t));

private:
    KELTO_MEMBER(BetterList<LudraEngine::Vector3>*, mRtpVerts, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector3, mRtpNormal, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Vector4, mRtpTan, WEXO_STATE);
};
}  // namespace vask::widgets
