// One batch of widget geometry the engine draws at once: a run of widgets
// that share material, texture and shader, uploaded into a dynamic mesh with
// a cached quad index buffer and drawn with a private material chosen for
// its panel's clipping. Draw calls live in a class-level pool of active and
// inactive ones, so a panel that rebuilds its batches reuses game objects,
// meshes and renderers.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Vector2.h"
#include "LudraEngine/Vector3.h"
#include "LudraEngine/Vector4.h"
#include "vask/widgets/core/BetterList.h"
#include "vask/widgets/core/WidgetSupport.h"

namespace LudraEngine
{
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Shader;
class Texture;
class Texture2D;
class Transform;
}  // namespace LudraEngine

namespace vask::widgets
{
class UIPanel;

class UIDrawCall : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Clipping : int32_t
    {
        None = 0,
        TextureMask = 1,
        SoftClip = 3,
        ConstrainButDontClip = 4,
    };
    using OnRenderCallback = Kelto::Delegate<void(LudraEngine::Material*)>;

    static constexpr int32_t maxIndexBufferCache = 10;
    // Batches of this many vertices or more are not drawn.
    static constexpr int32_t kMaxVertices = 65000;

    KELTO_MEMBER(int32_t, widgetCount, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(int32_t, depthStart, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(int32_t, depthEnd, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(UIPanel*, manager, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(UIPanel*, panel, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(LudraEngine::Texture2D*, clipTexture, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(bool, alwaysOnScreen, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BetterList<LudraEngine::Vector3>*, verts, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BetterList<LudraEngine::Vector3>*, norms, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BetterList<LudraEngine::Vector4>*, tans, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BetterList<LudraEngine::Vector2>*, uvs, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(BetterList<LudraEngine::Color32>*, cols, WEXO_PUBLIC_STATE);

    KELTO_METHOD_DECL(void, Ctor, ());

    KELTO_STATIC_PROPERTY_GET_DECL(BetterList<UIDrawCall*>*, list, { return get_activeList(); })
    KELTO_STATIC_PROPERTY_GET_DECL(BetterList<UIDrawCall*>*, activeList, ;)
    KELTO_STATIC_PROPERTY_GET_DECL(BetterList<UIDrawCall*>*, inactiveList, ;)
    KELTO_PROPERTY_DECL(int32_t, renderQueue, const { return mRenderQueue; }, ;)
    KELTO_PROPERTY_DECL(int32_t, sortingOrder, ;, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, finalRenderQueue, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Transform*, cachedTransform, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Material*, baseMaterial, { return mMaterial; }, ;)
    KELTO_PROPERTY_GET_DECL(LudraEngine::Material*, dynamicMaterial, { return mDynamicMat; })
    KELTO_PROPERTY_DECL(LudraEngine::Texture*, mainTexture, { return mTexture; }, ;)
    KELTO_PROPERTY_DECL(LudraEngine::Shader*, shader, { return mShader; }, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, triangles, ;)
    KELTO_PROPERTY_GET_DECL(bool, isClipped, const { return mClipCount != 0; })
    KELTO_MEMBER(bool, isDirty, WEXO_PUBLIC_STATE);
    KELTO_MEMBER(OnRenderCallback*, onRender, WEXO_PUBLIC_STATE);

    // Uploads the buffers the panel filled, then clears them (their storage
    // stays).
    KELTO_METHOD_DECL(void, UpdateGeometry, (int32_t widgetCount));
    KELTO_STATIC_OVERLOAD_DECL(UIDrawCall*, Create,
                               (UIPanel * panel, LudraEngine::Material* mat, LudraEngine::Texture* tex,
                                LudraEngine::Shader* shader));
    // Back into the pool (while playing), or destroyed.
    KELTO_STATIC_OVERLOAD_DECL(void, Destroy, (UIDrawCall * dc));
    // Deactivates (or destroys) every active draw call; they leave the pool.
    KELTO_METHOD_DECL(static void, ClearAll, ());
    KELTO_METHOD_DECL(static void, ReleaseInactive, ());
    // Destroys every draw call, the active ones included.
    KELTO_METHOD_DECL(static void, ReleaseAll, ());
    KELTO_METHOD_DECL(static int32_t, Count, (UIPanel * panel));

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ()) { mRebuildMat = true; }
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, OnWillRenderObject, ());

    // The cached index arrays, oldest first (at most 11).
    static int32_t CachedIndexBufferCount();
    static Kelto::Array<int32_t>* CachedIndexBuffer(int32_t i) { return mCache->get_Item(i); }

private:
    KELTO_STATIC_OVERLOAD_DECL(UIDrawCall*, Create,
                               (System::String * name, UIPanel* pan, LudraEngine::Material* mat, LudraEngine::Texture* tex,
                                LudraEngine::Shader* shader));
    KELTO_STATIC_OVERLOAD_DECL(UIDrawCall*, Create, (System::String * name));
    KELTO_METHOD_DECL(void, CreateMaterial, ());
    KELTO_METHOD_DECL(LudraEngine::Material*, RebuildMaterial, ());
    KELTO_METHOD_DECL(void, UpdateMaterials, ());
    KELTO_METHOD_DECL(Kelto::Array<int32_t>*, GenerateCachedIndexBuffer, (int32_t vertexCount, int32_t indexCount));
    KELTO_METHOD_DECL(void, SetClipping,
                      (int32_t index, LudraEngine::Vector4 cr, LudraEngine::Vector2 soft, float angle));
    void ClearBuffers();
    void Upload(int32_t count, int32_t indexCount, bool trim, bool setIndices);
    static BetterList<UIDrawCall*>* Pool(Kelto::Ref<BetterList<UIDrawCall*>>& list);

    KELTO_MEMBER(LudraEngine::Material*, mMaterial, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Texture*, mTexture, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Shader*, mShader, WEXO_STATE);
    KELTO_MEMBER(int32_t, mClipCount, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Transform*, mTrans, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Mesh*, mMesh, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::MeshFilter*, mFilter, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::MeshRenderer*, mRenderer, WEXO_STATE);
    KELTO_MEMBER(LudraEngine::Material*, mDynamicMat, WEXO_STATE);
    KELTO_MEMBER(Kelto::Array<int32_t>*, mIndices, WEXO_STATE);
    KELTO_MEMBER(bool, mRebuildMat, WEXO_STATE);
    KELTO_MEMBER(bool, mLegacyShader, WEXO_STATE);
    KELTO_MEMBER(int32_t, mRenderQueue, WEXO_STATE);
    KELTO_MEMBER(int32_t, mTriangles, WEXO_STATE);
    KELTO_MEMBER(bool, mTextureClip, WEXO_STATE);

    KELTO_STATIC_MEMBER(BetterList<UIDrawCall*>*, mActiveList);
    KELTO_STATIC_MEMBER(BetterList<UIDrawCall*>*, mInactiveList);
    KELTO_STATIC_MEMBER(BetterList<Kelto::Array<int32_t>*>*, mCache);
    KELTO_STATIC_MEMBER(Kelto::Array<int32_t>*, ClipRange);
    KELTO_STATIC_MEMBER(Kelto::Array<int32_t>*, ClipArgs);
};
KELTO_ENUM(UIDrawCall::Clipping)
}  // namespace vask::widgets
