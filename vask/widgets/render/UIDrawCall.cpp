/*
 * Draws a panel's quads as one mesh with one material of its own, and recycles the objects that do
 * so. Create takes a draw call from the inactive list or builds one, and Destroy puts it back
 * while the application plays. Between the two, the vertex lists are filled from outside and
 * UpdateGeometry checks them, uploads them to the mesh and empties them. Material changes mostly
 * just raise mRebuildMat, and UpdateMaterials does the work later. Just before rendering,
 * OnWillRenderObject brings the material up to date and writes the panel's clip regions into it.
 */
#include "vask/widgets/render/UIDrawCall.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Material.h"
#include "LudraEngine/Mathf.h"
#include "LudraEngine/Mesh.h"
#include "LudraEngine/Texture.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Literals/LudraAssetwriterLiterals.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/render/UIPanel.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Debug;
using LudraEngine::Material;
using LudraEngine::Mathf;
using LudraEngine::Shader;
using LudraEngine::Vector2;
using LudraEngine::Vector3;
using LudraEngine::Vector4;
namespace Lit = LudraLiterals;

namespace
{
constexpr LudraEngine::HideFlags kMeshHideFlags = static_cast<LudraEngine::HideFlags>(52);
constexpr LudraEngine::HideFlags kMaterialHideFlags = static_cast<LudraEngine::HideFlags>(60);

// The renderer takes its materials as an array, so the single material is wrapped in a new one on
// each call.
Kelto::Array<Material*>* OneMaterial(Material* mat)
{
    Kelto::Array<Material*>* array = Kelto::Array<Material*>::New(1);
    (*array)[0] = mat;
    return array;
}

// A null string reads as empty, so names can be joined without a check at each call.
std::string Text(System::String* s)
{
    return s == nullptr ? std::string() : s->ToUTF8();
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // An empty search text matches at every position, so the loop below would never end.
    if (what.empty())
        return;
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again without end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

Shader* FindShader(const std::string& name)
{
    return Shader::Find(Kelto::Str(name));
}
}  // namespace

void UIDrawCall::Ctor()
{
    KeltoBehaviour::Ctor();
    // The range starts inverted, its start above its end, to mean that no depth is covered yet.
    // OnDisable restores the same state for the next use.
    depthStart = INT32_MAX;
    depthEnd = INT32_MIN;
    verts = Kelto::New<BetterList<Vector3>>();
    norms = Kelto::New<BetterList<Vector3>>();
    tans = Kelto::New<BetterList<Vector4>>();
    uvs = Kelto::New<BetterList<Vector2>>();
    cols = Kelto::New<BetterList<LudraEngine::Color32>>();
    // Raised from the start so that the first UpdateMaterials builds the material.
    mRebuildMat = true;
    mRenderQueue = 3000;
}

// Makes the list on first use, so callers of the two getters never receive null.
BetterList<UIDrawCall*>* UIDrawCall::Pool(Kelto::Ref<BetterList<UIDrawCall*>>& list)
{
    if (list == nullptr)
        list = Kelto::New<BetterList<UIDrawCall*>>();
    return list;
}

BetterList<UIDrawCall*>* UIDrawCall::get_activeList()
{
    return Pool(mActiveList);
}

BetterList<UIDrawCall*>* UIDrawCall::get_inactiveList()
{
    return Pool(mInactiveList);
}

void UIDrawCall::set_renderQueue(int32_t value)
{
    if (mRenderQueue == value)
        return;
    // Kept even while there is no material: RebuildMaterial writes it into the next one.
    mRenderQueue = value;
    if (mDynamicMat != nullptr)
        mDynamicMat->set_renderQueue(value);
}

// The order lives in the renderer alone, which UpdateGeometry adds, so this reads 0 until then.
int32_t UIDrawCall::get_sortingOrder()
{
    return mRenderer != nullptr ? mRenderer->get_sortingOrder() : 0;
}

void UIDrawCall::set_sortingOrder(int32_t value)
{
    if (mRenderer != nullptr && mRenderer->get_sortingOrder() != value)
        mRenderer->set_sortingOrder(value);
}

// Reads the queue from the live material when there is one, since that is what gets rendered;
// otherwise it gives the requested value.
int32_t UIDrawCall::get_finalRenderQueue()
{
    return mDynamicMat != nullptr ? mDynamicMat->get_renderQueue() : mRenderQueue;
}

LudraEngine::Transform* UIDrawCall::get_cachedTransform()
{
    if (mTrans == nullptr)
        mTrans = get_transform();
    return mTrans;
}

// Only marks the material as outdated. Several changes before the next UpdateMaterials therefore
// cost one rebuild.
void UIDrawCall::set_baseMaterial(Material* value)
{
    if (Same(mMaterial.Get(), value))
        return;
    mMaterial = value;
    mRebuildMat = true;
}

// Unlike the base material or the shader, a texture can be swapped in the existing material, so no
// rebuild is requested. RebuildMaterial applies it again to a new one.
void UIDrawCall::set_mainTexture(LudraEngine::Texture* value)
{
    mTexture = value;
    if (mDynamicMat != nullptr)
        mDynamicMat->set_mainTexture(value);
}

void UIDrawCall::set_shader(Shader* value)
{
    if (Same(mShader.Get(), value))
        return;
    mShader = value;
    mRebuildMat = true;
}

int32_t UIDrawCall::get_triangles()
{
    return mMesh != nullptr ? mTriangles : 0;
}

// Picks the shader variant that matches the panel's clipping and builds the material from it. The
// variant found is stored in mShader, so a later rebuild may start from a variant's name; the name
// is first cut back to its base form so that suffixes don't pile up.
void UIDrawCall::CreateMaterial()
{
    mTextureClip = false;
    mLegacyShader = false;
    mClipCount = panel != nullptr ? panel->get_clipCount() : 0;
    std::string shaderName = Alive(mShader)     ? Text(mShader->get_name())
                             : Alive(mMaterial) ? Text(mMaterial->get_shader()->get_name())
                                                : std::string(Lit::kWidgetDefaultShader);
    ReplaceAll(shaderName, Lit::kWidgetLegacyShader, Lit::kWidgetLegacyShaderCurrent);
    const size_t n = shaderName.size();
    // Drops a single digit from 1 to 9 after a space: "Name 2" becomes "Name", while "Name 12"
    // stays whole because the character before its last one is not a space.
    if (n > 2 && shaderName[n - 2] == ' ' && shaderName[n - 1] >= '1' && shaderName[n - 1] <= '9')
        shaderName.resize(n - 2);
    const std::string hidden = Lit::kWidgetHiddenShaderPrefix;
    if (shaderName.compare(0, hidden.size(), hidden) == 0)
        shaderName.erase(0, hidden.size());
    ReplaceAll(shaderName, Lit::kWidgetSoftClipSuffix, "");
    ReplaceAll(shaderName, Lit::kWidgetTextureMaskSuffix, "");

    Shader* found = nullptr;
    const bool textureMask = panel != nullptr && panel->get_clipping() == Clipping::TextureMask;
    if (textureMask)
    {
        mTextureClip = true;
        found = FindShader(hidden + shaderName + Lit::kWidgetTextureMaskSuffix);
    }
    else if (mClipCount != 0)
    {
        // The hidden variant for this number of regions is preferred, then one under the plain
        // name. With exactly one region the soft-clip variant is the last try, and mLegacyShader
        // makes OnWillRenderObject pass the region in the way used for it.
        const std::string suffix = Lit::kWidgetClipCountSeparator + std::to_string(mClipCount);
        found = FindShader(hidden + shaderName + suffix);
        if (!Alive(found))
            found = FindShader(shaderName + suffix);
        if (!Alive(found) && mClipCount == 1)
        {
            mLegacyShader = true;
            found = FindShader(shaderName + Lit::kWidgetSoftClipSuffix);
        }
    }
    else
        found = FindShader(shaderName);
    // This raises mRebuildMat whenever the shader differs, which is why UpdateMaterials lowers the
    // flag only after the rebuild.
    set_shader(found);
    // No variant was found, so the default shader stands in.
    if (!Alive(found))
    {
        found = FindShader(Lit::kWidgetDefaultShader);
        set_shader(found);
    }

    if (Alive(mMaterial))
    {
        // A copy is used because the queue, texture and clip values written later belong to this
        // draw call and must not reach the shared base material.
        mDynamicMat = Kelto::New<Material>(mMaterial.Get());
        mDynamicMat->set_name(Kelto::Str(Lit::kWidgetObjectPrefix + Text(mMaterial->get_name())));
        mDynamicMat->set_hideFlags(kMaterialHideFlags);
        mDynamicMat->CopyPropertiesFromMaterial(mMaterial);
        if (Kelto::Array<System::String*>* keywords = mMaterial->get_shaderKeywords(); keywords != nullptr)
            for (int32_t i = 0; i < keywords->m_Length; ++i)
                mDynamicMat->EnableKeyword((*keywords)[i]);
        // If even the default shader is missing, the copy keeps the base material's own shader,
        // and an error is logged only when clipping was wanted.
        if (Alive(mShader))
            mDynamicMat->set_shader(mShader);
        else if (mClipCount != 0)
            Debug::LogError(Kelto::Str(shaderName + " shader doesn't have a clipped shader version for " +
                                       std::to_string(mClipCount) + " clip regions"));
    }
    else
    {
        mDynamicMat = Kelto::New<Material>(mShader.Get());
        mDynamicMat->set_name(Kelto::Str(Lit::kWidgetObjectPrefix + Text(mShader->get_name())));
        mDynamicMat->set_hideFlags(kMaterialHideFlags);
    }
}

// Replaces the material and carries over what CreateMaterial doesn't set: the render queue, the
// texture and the renderer's reference. Without a live texture, a copied material keeps the one of
// its base.
Material* UIDrawCall::RebuildMaterial()
{
    WexoTools::DestroyImmediate(mDynamicMat);
    CreateMaterial();
    mDynamicMat->set_renderQueue(mRenderQueue);
    if (Alive(mTexture))
        mDynamicMat->set_mainTexture(mTexture);
    if (mRenderer != nullptr)
        mRenderer->set_sharedMaterials(OneMaterial(mDynamicMat));
    return mDynamicMat;
}

// Rebuilds when a setter asked for it, when the material is gone, or when the panel's clip count
// or texture masking no longer matches what the shader was chosen for. Otherwise it only makes
// sure that the renderer still uses this material.
void UIDrawCall::UpdateMaterials()
{
    const bool textureMask = panel != nullptr && panel->get_clipping() == Clipping::TextureMask;
    const int32_t clipCount = panel != nullptr ? panel->get_clipCount() : 0;
    if (mRebuildMat || !Alive(mDynamicMat) || mClipCount != clipCount || mTextureClip != textureMask)
    {
        RebuildMaterial();
        // Lowered after the rebuild, because set_shader inside CreateMaterial may raise it again;
        // the other order would cause a second rebuild on the next call.
        mRebuildMat = false;
    }
    else if (mRenderer != nullptr && !Same(mRenderer->get_sharedMaterial(), mDynamicMat.Get()))
        mRenderer->set_sharedMaterials(OneMaterial(mDynamicMat));
}

void UIDrawCall::ClearBuffers()
{
    verts->Clear();
    uvs->Clear();
    cols->Clear();
    norms->Clear();
    tans->Clear();
}

// Consumes the filled lists: whether the upload succeeds or is refused, they are empty afterwards,
// so the next fill starts from zero. Normals and tangents are optional and are not part of the
// check.
void UIDrawCall::UpdateGeometry(int32_t count)
{
    widgetCount = count;
    const int32_t vertexCount = verts->size;
    // Each vertex needs a texture coordinate and a colour, and vertices come in fours: 8 of each
    // pass, while 6 vertices or 8 vertices with 7 colours are refused.
    const bool valid = vertexCount > 0 && vertexCount == uvs->size && vertexCount == cols->size && (vertexCount % 4) == 0;
    if (!valid)
    {
        if (mFilter != nullptr && mFilter->get_mesh() != nullptr)
            mFilter->get_mesh()->Clear();
        Debug::LogError(Kelto::Str("UIWidgets must fill the buffer with 4 vertices per quad. Found " +
                                   std::to_string(vertexCount)));
        ClearBuffers();
        return;
    }
    if (mFilter == nullptr)
        mFilter = WexoTools::AddMissingComponent<LudraEngine::MeshFilter>(get_gameObject());
    // At the limit or above, nothing is uploaded and the mesh is emptied, but the renderer and
    // material below are still brought up to date.
    if (vertexCount >= kMaxVertices)
    {
        mTriangles = 0;
        if (mFilter->get_mesh() != nullptr)
            mFilter->get_mesh()->Clear();
        Debug::LogError(Kelto::Str("Too many vertices on one panel: " + std::to_string(vertexCount)));
    }
    else
    {
        // Four vertices make two triangles of three indices each: 8 vertices give (8 >> 1) * 3 =
        // 12 indices.
        const int32_t indexCount = (vertexCount >> 1) * 3;
        // The index pattern depends only on the number of quads, so it is sent again only when
        // that number changes or the mesh is new or was cleared.
        bool setIndices = mIndices == nullptr || mIndices->m_Length != indexCount;
        if (mMesh == nullptr)
        {
            mMesh = Kelto::New<LudraEngine::Mesh>();
            mMesh->set_hideFlags(kMeshHideFlags);
            mMesh->set_name(Kelto::Str(Alive(mMaterial) ? Lit::kWidgetObjectPrefix + Text(mMaterial->get_name())
                                                        : std::string(Lit::kWidgetDefaultMeshName)));
            mMesh->MarkDynamic();
            setIndices = true;
        }
        const int32_t storage = verts->Capacity();
        // The lists' storage can be uploaded whole only if all used channels have the same length,
        // as a mesh wants one entry per vertex in each. Any difference forces exact-size arrays.
        bool trim = uvs->Capacity() != storage || cols->Capacity() != storage ||
                    (norms->buffer != nullptr && norms->Capacity() != storage) ||
                    (tans->buffer != nullptr && tans->Capacity() != storage);
        if (!trim && panel != nullptr && panel->renderQueue != UIPanel::RenderQueue::Automatic)
            trim = mMesh == nullptr || mMesh->get_vertexCount() != storage;
        // Storage less than half used is not worth uploading whole: 40 vertices in storage for 100
        // are trimmed, 50 are not.
        if (!trim && 2 * vertexCount < storage)
            trim = true;
        mTriangles = vertexCount >> 1;
        Upload(vertexCount, indexCount, trim, setIndices);
    }
    // The renderer must exist before UpdateMaterials, which hands it the material.
    if (mRenderer == nullptr)
        mRenderer = WexoTools::AddMissingComponent<LudraEngine::MeshRenderer>(get_gameObject());
    UpdateMaterials();
    ClearBuffers();
}

// Sends the lists either whole, with the unused tail of their storage, or cut to the used size.
// The whole form saves copying, and its tail is never drawn because the indices only reach the
// first count vertices.
void UIDrawCall::Upload(int32_t count, int32_t indexCount, bool trim, bool setIndices)
{
    LudraEngine::Mesh* mesh = mMesh;
    const int32_t storage = verts->Capacity();
    if (!trim && storage <= kMaxVertices)
    {
        // Clearing also removes the triangles, so the indices must follow. This covers a mesh that
        // UpdateGeometry emptied after a refused fill, as its vertex count is 0.
        if (mesh->get_vertexCount() != storage)
        {
            mesh->Clear();
            setIndices = true;
        }
        mesh->set_vertices(verts->buffer);
        mesh->set_uv(uvs->buffer);
        mesh->set_colors32(cols->buffer);
        mesh->set_normals(norms->buffer);
        mesh->set_tangents(tans->buffer);
    }
    else
    {
        if (trim || mesh->get_vertexCount() != count)
        {
            mesh->Clear();
            setIndices = true;
        }
        mesh->set_vertices(verts->ToArray());
        mesh->set_uv(uvs->ToArray());
        mesh->set_colors32(cols->ToArray());
        // An empty list gives no array and drops its stale storage, so the
        // mesh has no such channel and the next upload no longer trims for it.
        mesh->set_normals(norms->ToArray());
        mesh->set_tangents(tans->ToArray());
    }
    // Set after the vertices, since the indices refer to them.
    if (setIndices)
    {
        mIndices = GenerateCachedIndexBuffer(count, indexCount);
        mesh->set_triangles(mIndices);
    }
    if (trim || !alwaysOnScreen)
        mesh->RecalculateBounds();
    mFilter->set_mesh(mesh);
}

// Returns an index array shared between meshes. Arrays of equal length hold the same pattern, so
// the length alone identifies one, and callers must not change its contents.
Kelto::Array<int32_t>* UIDrawCall::GenerateCachedIndexBuffer(int32_t vertexCount, int32_t indexCount)
{
    if (mCache == nullptr)
        mCache = Kelto::New<BetterList<Kelto::Array<int32_t>*>>();
    for (int32_t i = 0; i < mCache->size; ++i)
        if (Kelto::Array<int32_t>* cached = mCache->get_Item(i); cached->m_Length == indexCount)
            return cached;
    Kelto::Array<int32_t>* indices = Kelto::Array<int32_t>::New(indexCount);
    int32_t* e = indices->Elements();
    int32_t at = 0;
    // Each quad is split along the diagonal from its first to its third vertex: the quad starting
    // at 4 gives 4, 5, 6 and 6, 7, 4.
    for (int32_t i = 0; i < vertexCount && at + 6 <= indexCount; i += 4)
    {
        e[at++] = i;
        e[at++] = i + 1;
        e[at++] = i + 2;
        e[at++] = i + 2;
        e[at++] = i + 3;
        e[at++] = i;
    }
    // Once the cache has grown past its limit, the entry added earliest makes room; a hit does not
    // move an entry back in line.
    if (mCache->size > maxIndexBufferCache)
        mCache->RemoveAt(0);
    mCache->Add(indices);
    return indices;
}

int32_t UIDrawCall::CachedIndexBufferCount()
{
    return mCache == nullptr ? 0 : mCache->size;
}

UIDrawCall* UIDrawCall::Create(UIPanel* panel, Material* mat, LudraEngine::Texture* tex, Shader* shader)
{
    return Create(nullptr, panel, mat, tex, shader);
}

// Needs a panel, whose layer, queue and sorting order are copied. It sets manager, which Count
// compares, but not panel, which the clipping code reads.
UIDrawCall* UIDrawCall::Create(System::String* name, UIPanel* pan, Material* mat, LudraEngine::Texture* tex,
                               Shader* shader)
{
    UIDrawCall* dc = Create(name);
    dc->get_gameObject()->set_layer(pan->get_cachedGameObject()->get_layer());
    dc->set_baseMaterial(mat);
    dc->set_mainTexture(tex);
    dc->set_shader(shader);
    dc->set_renderQueue(pan->startingRenderQueue);
    dc->set_sortingOrder(pan->get_sortingOrder());
    dc->manager = pan;
    return dc;
}

// A recycled draw call still has its mesh, while OnDisable has removed its material, so the next
// UpdateMaterials builds a new one. With a null name it keeps its old one.
UIDrawCall* UIDrawCall::Create(System::String* name)
{
    BetterList<UIDrawCall*>* inactive = get_inactiveList();
    if (inactive->size > 0)
    {
        UIDrawCall* dc = inactive->Pop();
        get_activeList()->Add(dc);
        if (name != nullptr)
            dc->set_name(name);
        WexoTools::SetActive(dc->get_gameObject(), true);
        return dc;
    }
    LudraEngine::GameObject* go = Kelto::New<LudraEngine::GameObject>(name);
    // Pooled objects outlive the scene they were made in, so the lists stay usable after another
    // scene loads.
    LudraEngine::Object::DontDestroyOnLoad(go);
    UIDrawCall* dc = go->AddComponent<UIDrawCall>();
    get_activeList()->Add(dc);
    return dc;
}

void UIDrawCall::Destroy(UIDrawCall* dc)
{
    if (!Alive(dc))
        return;
    // Cleared here because OnDisable doesn't, and a recycled draw call would otherwise call its
    // former user's handler.
    dc->onRender = nullptr;
    if (LudraEngine::Application::get_isPlaying())
    {
        // Only a draw call that was active is pooled, so destroying it twice can't put it into the
        // inactive list twice.
        if (get_activeList()->Remove(dc))
        {
            // Deactivating runs OnDisable, which drops the panel, textures and material before the
            // object is offered for reuse.
            WexoTools::SetActive(dc->get_gameObject(), false);
            get_inactiveList()->Add(dc);
        }
        return;
    }
    // Outside play nothing is pooled: the object goes at once.
    get_activeList()->Remove(dc);
    WexoTools::DestroyImmediate(dc->get_gameObject());
}

void UIDrawCall::ClearAll()
{
    const bool playing = LudraEngine::Application::get_isPlaying();
    BetterList<UIDrawCall*>* active = get_activeList();
    for (int32_t i = active->size; i > 0;)
    {
        UIDrawCall* dc = active->get_Item(--i);
        if (!Alive(dc))
            continue;
        if (playing)
            WexoTools::SetActive(dc->get_gameObject(), false);
        else
            WexoTools::DestroyImmediate(dc->get_gameObject());
    }
    active->Clear();
}

// The pooled objects survive scene loads, so they stay in memory until they are destroyed here.
void UIDrawCall::ReleaseInactive()
{
    BetterList<UIDrawCall*>* inactive = get_inactiveList();
    for (int32_t i = inactive->size; i > 0;)
    {
        UIDrawCall* dc = inactive->get_Item(--i);
        if (Alive(dc))
            WexoTools::DestroyImmediate(dc->get_gameObject());
    }
    inactive->Clear();
}

void UIDrawCall::ReleaseAll()
{
    // ClearAll only deactivates the active draw calls and forgets them, which
    // would leave their objects behind for good: they are destroyed here.
    BetterList<UIDrawCall*>* active = get_activeList();
    for (int32_t i = active->size; i > 0;)
    {
        UIDrawCall* dc = active->get_Item(--i);
        if (Alive(dc))
            WexoTools::DestroyImmediate(dc->get_gameObject());
    }
    active->Clear();
    ReleaseInactive();
}

int32_t UIDrawCall::Count(UIPanel* panel)
{
    BetterList<UIDrawCall*>* active = get_activeList();
    int32_t count = 0;
    for (int32_t i = 0; i < active->size; ++i)
        if (active->get_Item(i)->manager.Get() == panel)
            ++count;
    return count;
}

// Looks up the ids of the shader's clip properties once, for four clip regions. SetClipping needs
// both arrays.
void UIDrawCall::Awake()
{
    if (ClipRange == nullptr)
    {
        ClipRange = Kelto::Array<int32_t>::New(4);
        ClipArgs = Kelto::Array<int32_t>::New(4);
        for (int32_t i = 0; i < 4; ++i)
        {
            (*ClipRange)[i] = Shader::PropertyToID(Kelto::Str(Lit::kWidgetClipRange[i]));
            (*ClipArgs)[i] = Shader::PropertyToID(Kelto::Str(Lit::kWidgetClipArgs[i]));
        }
    }
}

// Brings the draw call back to an unowned state for the pool. The mesh is kept for reuse, and
// mShader stays until the next set_shader.
void UIDrawCall::OnDisable()
{
    depthStart = INT32_MAX;
    depthEnd = INT32_MIN;
    panel = nullptr;
    manager = nullptr;
    mMaterial = nullptr;
    mTexture = nullptr;
    clipTexture = nullptr;
    // The renderer lets go of the material before it is destroyed, so it never holds a dead one.
    if (mRenderer != nullptr)
        mRenderer->set_sharedMaterials(Kelto::Array<Material*>::New(0));
    WexoTools::DestroyImmediate(mDynamicMat);
    mDynamicMat = nullptr;
}

// The mesh was created by UpdateGeometry and does not go away with the object, so it is destroyed
// explicitly.
void UIDrawCall::OnDestroy()
{
    WexoTools::DestroyImmediate(mMesh);
    mMesh = nullptr;
}

// Writes one clip region, with cr as centre and extents, into the slot at index; a slot past the
// arrays is ignored. The extents are divisors and must not be zero.
void UIDrawCall::SetClipping(int32_t index, Vector4 cr, Vector2 soft, float angle)
{
    // Turns degrees into radians and reverses the direction: 90 becomes about -1.571, with sine -1
    // and cosine 0.
    angle *= -0.017453292f;
    // The sharpness is the extent divided by the softness, so 200 with a softness of 20 gives 10.
    // An axis without softness keeps 1000, which avoids a division by zero.
    Vector2 sharpness(1000.0f, 1000.0f);
    if (soft.x > 0.0f)
        sharpness.x = cr.z / soft.x;
    if (soft.y > 0.0f)
        sharpness.y = cr.w / soft.y;
    if (index < ClipRange->m_Length)
    {
        // An offset and a scale that make the centre 0 and a point one extent away 1. For centre
        // 100 and extent 200 they are -0.5 and 0.005, so 300 gives 1.5 - 0.5 = 1.
        mDynamicMat->SetVector((*ClipRange)[index], Vector4(-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w));
        mDynamicMat->SetVector((*ClipArgs)[index], Vector4(sharpness.x, sharpness.y, Mathf::Sin(angle), Mathf::Cos(angle)));
    }
}

void UIDrawCall::OnWillRenderObject()
{
    // Comes first, as it may replace the material and change the clip count and shader mode that
    // the rest relies on.
    UpdateMaterials();
    if (onRender != nullptr)
        onRender->Invoke(mDynamicMat != nullptr ? mDynamicMat.Get() : mMaterial.Get());
    if (mDynamicMat == nullptr || mClipCount == 0 || panel == nullptr)
        return;
    // A texture mask uses only the panel's own region, in the first slot, together with the mask
    // texture.
    if (mTextureClip)
    {
        const Vector4 cr = panel->drawCallClipRange;
        mDynamicMat->SetVector((*ClipRange)[0], Vector4(-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w));
        mDynamicMat->SetTexture(Kelto::Str(Lit::kWidgetClipTexture), clipTexture);
        return;
    }
    if (!mLegacyShader)
    {
        int32_t index = 0;
        // Walks from the panel up through its parents. Each one that clips takes the next slot, so
        // the innermost region comes first, and panels without clipping use none.
        for (UIPanel* p = panel; p != nullptr; p = p->get_parentPanel())
        {
            if (!p->get_hasClipping())
                continue;
            Vector4 cr = p->drawCallClipRange;
            float angle = 0.0f;
            if (p != panel.Get())
            {
                // A parent's region is given in the parent's space. Subtracting this panel's
                // position there makes it relative to this panel: a centre at 50 with the panel at
                // 30 becomes 20.
                const Vector3 pos = p->get_cachedTransform()->InverseTransformPoint(panel->get_cachedTransform()->get_position());
                cr.x -= pos.x;
                cr.y -= pos.y;
                const Vector3 v0 = p->get_cachedTransform()->get_rotation().get_eulerAngles();
                const Vector3 v1 = panel->get_cachedTransform()->get_rotation().get_eulerAngles();
                Vector3 diff = v0 - v1;
                // Brings a difference of angles into -180 to 180, so that 350 against 10 counts as
                // -20 and not 340.
                auto wrap = [](float a) {
                    while (a > 180.0f)
                        a -= 360.0f;
                    while (a < -180.0f)
                        a += 360.0f;
                    return a;
                };
                diff = Vector3(wrap(diff.x), wrap(diff.y), wrap(diff.z));
                // Only the Z rotation is passed on to the shader, so a tilt between the panels
                // can't be shown and is reported; the region is still applied.
                if (Mathf::Abs(diff.x) > 0.001f || Mathf::Abs(diff.y) > 0.001f)
                    Debug::LogWarning(Kelto::Str("Panel can only be clipped properly if X and Y rotation is left at 0"), p);
                angle = diff.z;
            }
            SetClipping(index++, cr, p->get_clipSoftness(), angle);
        }
        return;
    }
    // The legacy shader takes its single region through the main texture's offset and scale,
    // worked out as in SetClipping, with the sharpness as a separate vector and no rotation.
    const Vector2 soft = panel->get_clipSoftness();
    const Vector4 cr = panel->drawCallClipRange;
    const Vector2 sharpness(soft.x > 0.0f ? cr.z / soft.x : 1000.0f, soft.y > 0.0f ? cr.w / soft.y : 1000.0f);
    mDynamicMat->set_mainTextureOffset(Vector2(-cr.x / cr.z, -cr.y / cr.w));
    mDynamicMat->set_mainTextureScale(Vector2(1.0f / cr.z, 1.0f / cr.w));
    mDynamicMat->SetVector(Kelto::Str(Lit::kWidgetClipSharpness), Vector4(sharpness.x, sharpness.y, 0, 0));
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIDrawCall)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UIDrawCall::Clipping, ::Kelto::kGameAssembly, "vask.widgets", "UIDrawCall/Clipping")
}
