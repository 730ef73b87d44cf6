/*
 * Keeps a UI canvas placed among the others, fits it to the screen or a camera, merges its
 * elements into batches and draws them. An enabled canvas sits either in the manager's list or in
 * its parent's nested list, and hierarchy messages move it between them. Changes to order or
 * content raise flags on the canvas data; UpdateBatch later reorders, refreshes and merges, and
 * both drawing paths call it first. Overlay drawing goes straight to the device, while the other
 * path queues renderer requests for a camera. Render mode and scale come from the root canvas.
 */
#include "Runtime/UI/Canvas.h"

#include <cmath>
#include <string>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/RectTransform/RectTransform.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/IntermediateRequests.h"
#include "Runtime/Culling/IntermediateRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/Utilities/LogAssert.h"

namespace UI
{
namespace
{
// Recorded with the camera reference in the stored type tree.
constexpr TransferMetaFlags kCameraMetaFlags = TransferMetaFlags(0x800);
// Floor that the scale and pixels-per-unit setters apply. The scale divides the screen size in
// UpdateCanvasRectTransform, so 0 must not get through.
constexpr float kMinimumRootValue = 0.0001f;

// The walk starts at the parent, so a canvas does not find itself, and it reads the transforms
// rather than m_ParentCanvas, which may be out of date when this is called.
Canvas* FindParentCanvas(const Canvas& canvas)
{
    const Transform* transform = canvas.GetGameObject().QueryComponentTransform();
    for (Transform* walk = transform != nullptr ? transform->GetParent() : nullptr; walk != nullptr;
         walk = walk->GetParent())
    {
        Ludra::GameObject* owner = walk->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        auto* found = static_cast<Canvas*>(owner->QueryComponentExactTypeImplementation(ClassID_Canvas));
        // A disabled canvas draws nothing: the search goes on above it.
        if (found != nullptr && found->IsActiveAndEnabled())
            return found;
    }
    return nullptr;
}

void CanvasTransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<Canvas*>(receiver)->TransformChanged(data.GetInt());
}

void CanvasHierarchyChangedMessage(Object* receiver, int, MessageData&)
{
    auto* canvas = static_cast<Canvas*>(receiver);
    if (canvas->IsActiveAndEnabled())
        canvas->SyncTransformParent();
}

// Exact, without a tolerance: any difference counts as a change worth writing, and a NaN component
// never compares equal.
bool VectorsEqual(const Vector3f& a, const Vector3f& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool RotationsEqual(const Quaternionf& a, const Quaternionf& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

Canvas::Canvas(MemLabelId label, ObjectCreationMode mode) : Super(label, mode), m_NestedCanvases(kMemRenderer) {}

Canvas::~Canvas()
{
    // No renderer may keep pointing at a freed canvas's dirty list.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveDirtyRenderers(*this);
    DestroyCanvasData(m_CanvasData);
}

void Canvas::MainThreadCleanup()
{
    // The batch output is released here or in RemoveFromManager; the destructor does not touch it.
    // The destructor does call DestroyCanvasData again, so that call has to accept data already
    // destroyed.
    DestroyBatchOutput(m_BatchOutputs);
    DestroyCanvasData(m_CanvasData);
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveDirtyRenderers(*this);
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void Canvas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera", kCameraMetaFlags);
    // Starts from the held distance, so a transfer that only reads the variable stores the right
    // value.
    float planeDistance = m_PlaneDistance;
    transfer.Transfer(planeDistance, "m_PlaneDistance");
    // A NaN distance would place a camera canvas nowhere; the one held
    // before stays.
    if (!std::isnan(planeDistance))
        m_PlaneDistance = planeDistance;
    transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
    transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
    transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
    transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHideInEditorMask);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHideInEditorMask);
}
const ObjectTransferRedirects<Canvas> Canvas::kTransferRedirects;

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_RenderMode < kRenderModeScreenSpaceOverlay || m_RenderMode > kRenderModeWorldSpace)
    {
        WarningStringObject("Canvas render mode " + std::to_string(m_RenderMode) +
                                " is not 0, 1 or 2; the canvas is drawn in world space (2)",
                            GetInstanceID());
        m_RenderMode = kRenderModeWorldSpace;
    }
    // NaN fails the comparison and is raised too.
    if (!(m_ScaleFactor >= 0.001f))
        m_ScaleFactor = 0.001f;
    if (!IsActiveAndEnabled())
        return;
    // Loading writes the flag directly, so passing the flag its own value makes SetOverrideSorting
    // move the canvas to the list that matches it.
    if (m_ParentCanvas != nullptr)
        SetOverrideSorting(m_OverrideSorting);
    if (GetRenderMode() == kRenderModeScreenSpaceOverlay)
        GetCanvasManager().SortList();
}

void Canvas::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    m_CanvasData.SetChanged();
    if (IsActiveAndEnabled() && mode == kDefaultAwakeFromLoad)
    {
        UpdateCanvasRectTransform(true);
        BroadcastToSubtree(kOnRectTransformDimensionsChange);
    }
    if ((mode & (1 | 4 | 8)) != 0)
    {
        // The stored ID is turned into the layer's current sorting value. Without a tag manager
        // the earlier value stays.
        if (const TagManager* tags = GetTagManagerPtr())
            m_SortingLayerValue = int16_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(m_SortingLayerID)));
    }
}

// The canvas first enters the manager as if it had no parent, because SyncTransformParent takes a
// canvas out of the place it holds before giving it a new one. With no enabled canvas above, the
// search result equals the null parent and it stays where it is.
void Canvas::AddToManager()
{
    m_ParentCanvas = nullptr;
    GetCanvasManager().AddCanvas(*this);
    // This canvas and every one below it look for their parents again; this
    // one then moves into its parent's nested list when it has one.
    BroadcastToSubtree(kCanvasHierarchyChanged);
    // Read after the broadcast, because the parent links decide which canvas is the root.
    m_CanvasData.rootTransform = GetRootCanvasWorldToLocalMatrix();
    m_CanvasData.SetChanged();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_CanvasData.SetChanged();
}

// LeavePlace needs m_ParentCanvas to find the list, so the pointer is cleared afterwards. The
// batch output and canvas data go as well; AddToManager marks the data changed, so they are built
// again on a later update.
void Canvas::RemoveFromManager()
{
    LeavePlace();
    // The canvases below find their parents again, past this one.
    BroadcastToSubtree(kCanvasHierarchyChanged);
    m_ParentCanvas = nullptr;
    DestroyBatchOutput(m_BatchOutputs);
    DestroyCanvasData(m_CanvasData);
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveDirtyRenderers(*this);
}

// The root decides for the whole tree. Camera mode without a camera falls back to overlay, so a
// caller that gets camera mode back may dereference the root's camera, as
// UpdateCanvasRectTransform does.
RenderMode Canvas::GetRenderMode() const
{
    const Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == kRenderModeScreenSpaceCamera && static_cast<Camera*>(root.m_Camera) == nullptr)
        return kRenderModeScreenSpaceOverlay;
    return static_cast<RenderMode>(root.m_RenderMode);
}

// The setting comes from the nearest canvas that overrides it, this one included, and otherwise
// from the root.
bool Canvas::GetPixelPerfect() const
{
    const Canvas* walk = this;
    while (walk->m_ParentCanvas != nullptr && !walk->m_OverridePixelPerfect)
        walk = walk->m_ParentCanvas;
    return walk->m_PixelPerfect;
}

const Canvas& Canvas::GetRootCanvas() const
{
    const Canvas* walk = this;
    while (walk->m_ParentCanvas != nullptr)
        walk = walk->m_ParentCanvas;
    return *walk;
}

Canvas& Canvas::GetRootCanvas()
{
    return const_cast<Canvas&>(static_cast<const Canvas&>(*this).GetRootCanvas());
}

void Canvas::SetOverrideSorting(bool override)
{
    m_OverrideSorting = override;
    if (!IsActiveAndEnabled() || m_ParentCanvas == nullptr)
        return;
    dynamic_array<Canvas*>& siblings = m_ParentCanvas->m_NestedCanvases;
    // List membership is looked up instead of comparing old and new flag, because CheckConsistency
    // calls this with the flag already changed.
    const bool nested = std::find(siblings.begin(), siblings.end(), this) != siblings.end();
    CanvasManager& manager = GetCanvasManager();
    if (override && nested)
    {
        m_ParentCanvas->RemoveNestedCanvas(*this);
        manager.AddCanvas(*this);
    }
    else if (!override && !nested)
    {
        manager.RemoveCanvas(*this);
        m_ParentCanvas->AddNestedCanvas(*this);
    }
}

void Canvas::SetScaleFactor(float scale)
{
    if (m_ParentCanvas != nullptr)
    {
        GetRootCanvas().SetScaleFactor(scale);
        return;
    }
    // std::max below would let NaN through, because NaN < minimum is false and the first argument
    // is returned.
    if (std::isnan(scale))
        return;
    scale = std::max(scale, kMinimumRootValue);
    if (scale == m_ScaleFactor)
        return;
    m_ScaleFactor = scale;
    UpdateCanvasRectTransform(true);
    BroadcastToSubtree(kOnRectTransformDimensionsChange);
}

void Canvas::SetReferencePixelsPerUnit(float pixelsPerUnit)
{
    if (m_ParentCanvas != nullptr)
    {
        GetRootCanvas().SetReferencePixelsPerUnit(pixelsPerUnit);
        return;
    }
    // NaN fails the comparison and is raised too.
    pixelsPerUnit = pixelsPerUnit >= kMinimumRootValue ? pixelsPerUnit : kMinimumRootValue;
    if (pixelsPerUnit == m_ReferencePixelsPerUnit)
        return;
    m_ReferencePixelsPerUnit = pixelsPerUnit;
    BroadcastToSubtree(kOnRectTransformDimensionsChange);
}

void Canvas::BroadcastToSubtree(const MessageIdentifier& message)
{
    if (Transform* transform = GetGameObject().QueryComponentTransform())
    {
        MessageData data;
        transform->BroadcastMessageAny(message, data);
    }
}

// --- Nesting ---

void Canvas::AddNestedCanvas(Canvas& child)
{
    // Appended without regard to order: the raised flag makes UpdateBatchOrder sort the list
    // before the next drawing.
    m_NestedCanvases.push_back(&child);
    m_CanvasData.orderChanged = true;
}

void Canvas::RemoveNestedCanvas(Canvas& child)
{
    Canvas** at = std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), &child);
    if (at != m_NestedCanvases.end())
        m_NestedCanvases.erase(at);
    m_CanvasData.orderChanged = true;
}

// Undoes EnterPlace. Both ask IsInManagerPlace, so neither m_ParentCanvas nor the sorting override
// may change between entering and leaving, except through code that moves the canvas between the
// lists itself, as SetOverrideSorting does.
void Canvas::LeavePlace()
{
    if (IsInManagerPlace())
    {
        if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->RemoveCanvas(*this);
    }
    else
    {
        m_ParentCanvas->RemoveNestedCanvas(*this);
    }
}

void Canvas::EnterPlace()
{
    if (IsInManagerPlace())
        GetCanvasManager().AddCanvas(*this);
    else
        m_ParentCanvas->AddNestedCanvas(*this);
}

// An ancestor's cached box includes the nested ones, and EncapsulateChildrenMeshBounds returns the
// cached box without looking below it when its own flag is down. Marking only this canvas would
// leave the root's box stale.
void Canvas::SetBoundsDirtyUpwards()
{
    for (Canvas* walk = this; walk != nullptr; walk = walk->m_ParentCanvas)
        walk->m_BoundsDirty = true;
}

void Canvas::SyncTransformParent()
{
    Canvas* const found = FindParentCanvas(*this);
    if (found == m_ParentCanvas)
        return;
    // The old ancestors lose this canvas's box and the new ones gain it, so the first call must
    // run while m_ParentCanvas still leads to the old chain.
    SetBoundsDirtyUpwards();
    if (found != nullptr)
        found->SetBoundsDirtyUpwards();
    // Leave, relink, enter: LeavePlace has to see the old parent and EnterPlace the new one.
    LeavePlace();
    m_ParentCanvas = found;
    EnterPlace();
}

void Canvas::TransformChanged(int mask)
{
    if (!IsActiveAndEnabled())
        return;
    // Handled first, since the root matrix below depends on the parent links.
    if (mask & kParentingChanged)
        SyncTransformParent();
    if ((mask & kSiblingOrderChanged) && m_ParentCanvas != nullptr)
        m_ParentCanvas->m_CanvasData.orderChanged = true;
    m_CanvasData.rootTransform = GetRootCanvasWorldToLocalMatrix();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->m_CanvasData.instructionsChanged = true;
}

// World units covered by one pixel. Orthographic size 5 at 1000 pixels gives 2 * 5 / 1000 = 0.01;
// a 90 degree field of view at distance 100 gives 2 * 100 * 1 / 1000 = 0.2. A zero or NaN height
// gives 1 instead of a division.
float CameraCanvasPixelSize(bool orthographic, float orthographicSize, float fieldOfView, float planeDistance,
                            float pixelHeight)
{
    if (pixelHeight == 0.0f || std::isnan(pixelHeight))
        return 1.0f;
    if (orthographic)
        return 2.0f * orthographicSize / pixelHeight;
    const double halfAngle = double(fieldOfView) * 0.5 * 3.14159265358979323846 / 180.0;
    return float(2.0 * double(planeDistance) * std::tan(halfAngle) / double(pixelHeight));
}

bool CompareCanvasDepth(const Canvas* lhs, const Canvas* rhs)
{
    if (lhs->GetRenderMode() != kRenderModeScreenSpaceOverlay &&
        lhs->GetSortingLayerValue() != rhs->GetSortingLayerValue())
        return lhs->GetSortingLayerValue() < rhs->GetSortingLayerValue();
    if (lhs->GetSortingOrder() != rhs->GetSortingOrder())
        return lhs->GetSortingOrder() < rhs->GetSortingOrder();
    // A canvas not placed in this rebuild (-1) draws after the placed ones.
    if (lhs->GetNestedOrder() == -1.0f)
        return false;
    // lhs was tested first, so two unplaced canvases end there with false and count as equal;
    // answering true both ways round would break the sort.
    if (rhs->GetNestedOrder() == -1.0f)
        return true;
    return lhs->GetNestedOrder() < rhs->GetNestedOrder();
}

// --- Fitting ---

void Canvas::UpdateCanvasRectTransform(bool alignWithCamera)
{
    // Drives the rect of a root canvas: size in canvas units, a scale that turns these into pixels
    // or world units, and a place on the screen or before the camera. Writes that skip the
    // notification collect their bits in changed, so one message covers them.
    auto* rect = GetGameObject().QueryComponent<RectTransform>();
    if (rect != nullptr)
    {
        const RenderMode mode = GetRenderMode();
        if (m_RenderMode == kRenderModeWorldSpace || m_ParentCanvas != nullptr)
        {
            // A nested or world-space canvas is placed by its own transform; a claim left from an
            // earlier mode is dropped, but not one held by another object.
            if (rect->GetDrivenByObject() == this)
                rect->SetDrivenByObject(nullptr);
        }
        else
        {
            rect->SetDrivenByObject(this);
            rect->SetDrivenProperties(RectTransform::kDrivenAll);
            rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
            rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
            rect->SetPivot(Vector2f(0.5f, 0.5f));

            float width = 0.0f;
            float height = 0.0f;
            float scale = m_ScaleFactor;
            if (mode == kRenderModeScreenSpaceCamera)
            {
                const Camera& camera = *static_cast<Camera*>(m_Camera);
                const Rectf pixels = camera.GetCameraRect(true);
                width = pixels.width;
                height = pixels.height;
                // At scale factor 2, orthographic size 5 and 1000 pixels of height, scale is 0.01
                // * 2 = 0.02 and the rect below is 500 units high: 10 world units, the full view.
                scale = CameraCanvasPixelSize(camera.GetOrthographic(), camera.GetOrthographicSize(),
                                              camera.GetFov(), m_PlaneDistance, height) *
                        m_ScaleFactor;
            }
            else
            {
                if (const ScreenManager* screen = GetScreenManagerPtr())
                {
                    width = float(screen->GetWidth());
                    height = float(screen->GetHeight());
                }
            }

            // The local scale multiplies this back up: an overlay of 1920 x 1080 at factor 2 gets
            // a rect of 960 x 540 drawn at scale 2.
            const Vector2f size(width / m_ScaleFactor, height / m_ScaleFactor);
            const Vector2f& held = rect->GetSizeDelta();
            if (held.x != size.x || held.y != size.y)
                rect->SetSizeDelta(size);

            int changed = 0;
            const Vector3f uniform(scale, scale, scale);
            if (!VectorsEqual(rect->GetLocalScale(), uniform))
            {
                // Stored without the setter's notification: the one change
                // below carries it.
                rect->SetLocalScaleWithoutNotification(uniform);
                changed = kScaleChanged;
            }
            if (mode == kRenderModeScreenSpaceCamera)
            {
                if (alignWithCamera)
                    AlignCanvasRectTransformWithCamera(changed);
            }
            else
            {
                // The anchors are at the corner and the pivot is in the middle, so half the screen
                // size centres the rect: 960, 540 on a 1920 x 1080 screen.
                rect->SetAnchoredPosition(Vector2f(width * 0.5f, height * 0.5f));
                if (!RotationsEqual(rect->GetRotation(), Quaternionf::identity()))
                {
                    rect->SetRotationWithoutNotification(Quaternionf::identity());
                    changed |= kRotationChanged;
                }
            }
            if (changed != 0)
                rect->SendTransformChanged(changed);
        }
    }
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
        m_NestedCanvases[i]->UpdateCanvasRectTransform(true);
}

void Canvas::AlignCanvasRectTransformWithCamera(int& changeMask)
{
    if (m_ParentCanvas != nullptr || GetRenderMode() != kRenderModeScreenSpaceCamera)
        return;
    Transform* own = GetGameObject().QueryComponentTransform();
    const Camera* camera = static_cast<Camera*>(m_Camera);
    const Transform* cameraTransform = camera != nullptr ? camera->GetGameObject().QueryComponentTransform() : nullptr;
    // A canvas carrying its own camera would chase it.
    if (own == nullptr || cameraTransform == nullptr || IsChildOrSameTransform(*cameraTransform, *own))
        return;
    Vector3f position;
    Quaternionf rotation;
    cameraTransform->GetPositionAndRotation(position, rotation);
    // A point m_PlaneDistance along the camera's own z axis, the same distance
    // CameraCanvasPixelSize scales for; the two must agree for the canvas to fill a perspective
    // view.
    const Vector3f target = position + RotateVectorByQuat(rotation, Vector3f(0.0f, 0.0f, m_PlaneDistance));
    if (!VectorsEqual(own->GetPosition(), target))
    {
        own->SetPositionWithoutNotification(target);
        changeMask |= kPositionChanged;
    }
    if (!RotationsEqual(own->GetRotation(), rotation))
    {
        own->SetRotationWithoutNotification(rotation);
        changeMask |= kRotationChanged;
    }
}

void Canvas::AlignCanvasRectTransformWithCamera()
{
    // For callers that refit nothing else: sends the message itself. A non-zero mask implies the
    // transform exists, so it is not tested again.
    int changed = 0;
    AlignCanvasRectTransformWithCamera(changed);
    if (changed != 0)
        GetGameObject().QueryComponentTransform()->SendTransformChanged(changed);
}

// --- Elements and batches ---

Matrix4x4f Canvas::GetRootCanvasWorldToLocalMatrix() const
{
    const Transform* transform = GetRootCanvas().GetGameObject().QueryComponentTransform();
    return transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
}

Matrix4x4f Canvas::GetRootCanvasLocalToWorldMatrix() const
{
    const Transform* transform = GetRootCanvas().GetGameObject().QueryComponentTransform();
    return transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
}

// Each level covers the stretch from its own transform to the parent canvas's and is handed the
// parent's result, so the recursion ends at the root, which starts from 1.
float Canvas::CalculateCanvasAlpha() const
{
    const Transform* own = GetGameObject().QueryComponentTransform();
    if (own == nullptr)
        return 1.0f;
    if (m_ParentCanvas == nullptr)
        return CalculateNestedAlpha(*own, nullptr, 1.0f);
    return CalculateNestedAlpha(*own, m_ParentCanvas->GetGameObject().QueryComponentTransform(),
                                m_ParentCanvas->CalculateCanvasAlpha());
}

// Rebuilds the instruction list from the renderers below this canvas, in the order they are found.
// The mask handling relies on a parent being listed before its children and on a subtree being
// contiguous.
void Canvas::UpdateBatchOrder()
{
    if (!m_CanvasData.orderChanged)
        return;
    dynamic_array<Ludra::Component*> found(kMemTempAlloc);
    GetComponentsInChildrenExactTypeImpl(GetGameObject(), ClassID_CanvasRenderer, found);

    ClearCanvasData(m_CanvasData);
    // -1 means not placed yet in this pass; the test for it further down keeps one canvas from
    // getting a placeholder for each of its elements.
    for (Canvas* nested : m_NestedCanvases)
        nested->m_NestedOrder = -1.0f;

    dynamic_array<CanvasRenderer*> masks(kMemTempAlloc);
    int32_t nestedCounter = 0;
    // A mask is attached twice, once to open and once to close. For a mask with one child and a
    // following sibling the calls run mask, child, unmask, sibling.
    const auto closeMask = [&] {
        masks.back()->AttachToCanvas(*this, kMaskModeUnmask);
        masks.pop_back();
    };
    for (Ludra::Component* component : found)
    {
        auto* element = static_cast<CanvasRenderer*>(component);
        const Transform* transform = element->GetGameObject().QueryComponentTransform();
        // Closes the masks whose subtree has ended, innermost first. An element stays inside only
        // if its transform lies strictly below the mask's.
        while (!masks.empty() && masks.back() != element &&
               (transform == nullptr || transform == masks.back()->GetGameObject().QueryComponentTransform() ||
                !IsChildOrSameTransform(*transform, *masks.back()->GetGameObject().QueryComponentTransform())))
            closeMask();
        if (element->GetIsMask())
            masks.push_back(element);
        Canvas* nearest = element->AttachToCanvas(*this, element->GetIsMask() ? kMaskModeMask : kMaskModeNone);
        if (nearest == nullptr || nearest == this)
            continue;
        Canvas* nested = nearest;
        // Climbs from the element's nearest canvas to the one directly below this canvas, because
        // deeper ones get their place from that one.
        while (nested->m_ParentCanvas != nullptr && nested->m_ParentCanvas != this)
            nested = nested->m_ParentCanvas;
        // Only a canvas this one draws gets a place: an element below a
        // disabled or override-sorting canvas draws elsewhere or not at all.
        if (nested->m_ParentCanvas != this || nested->m_NestedOrder != -1.0f ||
            std::find(m_NestedCanvases.begin(), m_NestedCanvases.end(), nested) == m_NestedCanvases.end())
            continue;
        UIInstruction placeholder;
        placeholder.nestedCanvas = true;
        Matrix4x4f nestedMatrix = Matrix4x4f::identity;
        if (const Transform* nestedTransform = nested->GetGameObject().QueryComponentTransform())
            nestedMatrix = nestedTransform->GetLocalToWorldMatrix();
        // World to root space times nested to world: the placeholder's bounds end up in the root
        // space that rootTransform leads to.
        MultiplyMatrices3x4(m_CanvasData.rootTransform, nestedMatrix, placeholder.transform);
        if (auto* nestedRect = nested->GetGameObject().QueryComponent<RectTransform>())
        {
            const Rectf r = nestedRect->GetRect();
            const Vector3f a(r.x, r.y, 0.0f);
            const Vector3f b(r.x + r.width, r.y + r.height, 0.0f);
            placeholder.localBounds = MinMaxAABB(min(a, b), max(a, b));
        }
        else
        {
            placeholder.localBounds = MinMaxAABB(Vector3f::zero, Vector3f::zero);
        }
        placeholder.canvasRect = CanvasRectOf(placeholder.localBounds, placeholder.transform);
        m_CanvasData.instructions.push_back(placeholder);
        // Numbered in the order of the placeholders, which makes the sort below follow them when
        // layer and order are equal.
        nested->m_NestedOrder = float(nestedCounter++);
    }
    while (!masks.empty())
        closeMask();

    // Insertion sort: stable, and no buffer for a handful of canvases.
    InsertionSortStable(m_NestedCanvases.begin(), m_NestedCanvases.end(), &CompareCanvasDepth);
    UpdateEventIndexes();
    m_CanvasData.instructionsChanged = true;
    m_CanvasData.orderChanged = false;
}

// A nested canvas's numbers depend on what is drawn before it in its parent, so the counting
// restarts at the nearest canvas drawn on its own.
void Canvas::UpdateEventIndexes()
{
    if (m_ParentCanvas != nullptr && !m_OverrideSorting)
    {
        m_ParentCanvas->UpdateEventIndexes();
        return;
    }
    NumberEventIndexes(0);
}

// Returns the next free number. With one element at instruction 0, a nested canvas of two elements
// at 1 and another element at 2, the first gets 0, the nested ones 1 and 2, and the last gets 3.
int32_t Canvas::NumberEventIndexes(int32_t counter)
{
    size_t nested = 0;
    int32_t position = 0;
    for (CanvasHandle* handle : m_CanvasData.handles)
    {
        if (handle != nullptr)
        {
            // A nested canvas's placeholder stands between the elements.
            while (position < handle->instructionIndex && nested < m_NestedCanvases.size())
            {
                counter = m_NestedCanvases[nested++]->NumberEventIndexes(counter);
                ++position;
            }
            handle->absoluteDepth = counter++;
        }
        ++position;
    }
    while (nested < m_NestedCanvases.size())
        counter = m_NestedCanvases[nested++]->NumberEventIndexes(counter);
    return counter;
}

// The order of the steps matters: UpdateBatchOrder may rebuild the instructions and raise
// instructionsChanged, the dirty renderers are then brought up to date, and the merge comes last.
// Returns whether there is a batch to draw, counting the placeholders of nested canvases.
bool Canvas::UpdateBatch()
{
    const float alpha = CalculateCanvasAlpha();
    UpdateBatchOrder();
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->UpdateDirtyRenderers(*this);
    if (m_CanvasData.instructionsChanged)
    {
        // A fully transparent canvas merges zero instructions and so has no batches and no
        // placeholders.
        const int32_t count = alpha > 0.0f ? int32_t(m_CanvasData.instructions.size()) : 0;
        CreateBatchOutput(m_CanvasData.instructions.data(), count, alpha, m_BatchOutputs);
        m_CanvasData.instructionsChanged = false;
        SetBoundsDirtyUpwards();
    }
    uint32_t batches = 0;
    for (const auto& [index, output] : m_BatchOutputs)
        batches += output.GetBatchCount();
    return batches > 0;
}

AABB Canvas::GetCanvasMeshBounds() const
{
    MinMaxAABB bounds;
    for (const auto& [index, output] : m_BatchOutputs)
    {
        const AABB box = output.mesh != nullptr ? output.mesh->GetLocalAABB() : AABB::zero;
        bounds.Encapsulate(box.GetMin());
        bounds.Encapsulate(box.GetMax());
    }
    return AABB(bounds);
}

AABB Canvas::EncapsulateChildrenMeshBounds()
{
    if (m_BoundsDirty)
    {
        const AABB own = GetCanvasMeshBounds();
        MinMaxAABB bounds;
        // Without outputs the box stays in its initial empty state, which a negative extent marks;
        // the test on child below skips such boxes.
        if (!m_BatchOutputs.empty())
            bounds = ToMinMaxAABB(own);
        for (Canvas* nested : m_NestedCanvases)
        {
            const AABB child = nested->EncapsulateChildrenMeshBounds();
            if (child.GetExtent().x >= 0.0f)
            {
                bounds.Encapsulate(child.GetMin());
                bounds.Encapsulate(child.GetMax());
            }
        }
        m_MeshBounds = bounds;
        m_BoundsDirty = false;
    }
    return AABB(m_MeshBounds);
}

// --- Drawing ---

namespace
{
// One draw per batch of the output, through each pass of the batch's
// material that draws always (other light modes belong to the cameras).
void DrawRawMesh(const BatchOutput& output, uint32_t batch)
{
    Ludra::Material* material = output.materials[batch];
    if (material == nullptr || output.mesh == nullptr)
        return;
    Shader* shader = material->GetShader();
    const Vendra::IntShader* runtime = shader != nullptr ? shader->GetIntShader() : nullptr;
    if (runtime == nullptr)
        return;
    const Vendra::SubShader& subShader = runtime->GetActiveSubShader();
    const int passCount = std::min(material->GetPassCount(), subShader.GetPassCount());
    for (int pass = 0; pass < passCount; ++pass)
    {
        if (subShader.GetPass(pass)->GetLightMode() != Vendra::kLightModeAlways)
            continue;
        const ChannelAssigns* channels =
            material->SetPass(pass, Vendra::GetSharedPassContext(), runtime->GetActiveSubShaderIndex());
        if (channels == nullptr)
            continue;
        if (const MaterialPropertyBlock* block = output.propertyBlocks[batch])
            GetGfxDevice().SetMaterialProperties(*block);
        DrawUtil::DrawMeshRaw(*channels, *output.mesh, int32_t(batch));
    }
}
}  // namespace

// Adding 32768 moves a signed 16-bit value to the range 0 to 65535, so unsigned keys sort like the
// signed pairs, layer first. Layer -1 with order 5 gives 0x7FFF8005, below 0x80008000 for layer 0
// with order 0.
uint32_t SortingKeyOf(int16_t sortingLayerValue, int16_t sortingOrder)
{
    return (uint32_t(int32_t(sortingLayerValue) + 32768) & 0xFFFFu) << 16 |
           (uint32_t(int32_t(sortingOrder) + 32768) & 0xFFFFu);
}

void Canvas::SetupOverlayMatrices(GfxDevice& device)
{
    float width = 0.0f;
    float height = 0.0f;
    if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        width = float(screen->GetWidth());
        height = float(screen->GetHeight());
    }
    Matrix4x4f ortho;
    // One unit is one pixel, with the origin in a corner. The root's matrix is folded into the
    // projection, and view and world stay identity, because the batches are built in root space.
    ortho.SetOrtho(0.0f, width, 0.0f, height, -1000.0f, 1000.0f);
    m_OverlayProjection = ortho;
    m_OverlayProjection *= GetRootCanvasLocalToWorldMatrix();
    device.SetProjectionMatrix(m_OverlayProjection);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
}

// Visits batches in drawing order. The n-th batch flagged as nested stands for the n-th entry of
// m_NestedCanvases, so the list must still be in the order UpdateBatchOrder gave it.
template <class DrawNested, class DrawBatch>
void Canvas::WalkBatches(DrawNested drawNested, DrawBatch drawBatch)
{
    size_t nested = 0;
    for (const auto& [index, output] : m_BatchOutputs)
    {
        for (uint32_t batch = 0; batch < output.GetBatchCount(); ++batch)
        {
            if (output.nestedFlags[batch])
            {
                if (nested < m_NestedCanvases.size())
                    drawNested(*m_NestedCanvases[nested++]);
            }
            else
            {
                drawBatch(output, batch);
            }
        }
    }
}

bool Canvas::HasNoBatches() const
{
    for (const auto& [index, output] : m_BatchOutputs)
    {
        if (output.GetBatchCount() > 0)
            return false;
    }
    return true;
}

void Canvas::RenderOverlays()
{
    if (!UpdateBatch() && m_NestedCanvases.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetSRGBWrite(Texture::GetActiveColorSpace() == kLinearColorSpace);
    // Without batches there are no placeholders to walk either, for example when this canvas's
    // alpha is 0, so the nested canvases are drawn from the list.
    if (HasNoBatches())
    {
        for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
            m_NestedCanvases[i]->RenderOverlays();
    }
    else
    {
        // Set before the first batch and again after a nested canvas drew
        // (with matrices of its own), not before every batch.
        bool matricesSet = false;
        WalkBatches(
            [&](Canvas& nested) {
                nested.RenderOverlays();
                matricesSet = false;
            },
            [&](const BatchOutput& output, uint32_t batch) {
                if (!matricesSet)
                    SetupOverlayMatrices(device);
                matricesSet = true;
                DrawRawMesh(output, batch);
            });
    }
    device.SetSRGBWrite(false);
}

// counter runs through the whole tree by reference and gives each batch the next distance order.
// Starting from 0, a canvas with one batch, a nested canvas of two and another batch hands out 1,
// 2, 3 and 4.
void Canvas::EmitWorldGeometry(Camera* camera, uint16_t& counter)
{
    // A null camera is allowed and passed on; a disabled one gets nothing.
    if (camera != nullptr && !camera->IsActiveAndEnabled())
        return;
    if (!UpdateBatch() && m_NestedCanvases.empty())
        return;
    if (HasNoBatches())
    {
        for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
            m_NestedCanvases[i]->EmitWorldGeometry(camera, counter);
        return;
    }
    // What every batch of this canvas shares, worked out once: its place,
    // layer, bounds and sorting key.
    WorldBatches shared;
    shared.layer = int(GetGameObject().GetLayer());
    shared.matrix = GetRootCanvasLocalToWorldMatrix();
    shared.bounds = GetRootCanvas().EncapsulateChildrenMeshBounds();
    // The sorting values of the nearest canvas drawn on its own.
    const Canvas* sorting = this;
    // Stops at the first canvas with override sorting, or at the root, so a nested canvas sorts
    // with the canvas it is drawn in.
    while (sorting->m_ParentCanvas != nullptr && !sorting->m_OverrideSorting)
        sorting = sorting->m_ParentCanvas;
    int16_t layerValue = 0;
    if (const TagManager* tags = GetTagManagerPtr())
        layerValue = int16_t(tags->GetSortingLayerValueFromUniqueID(uint32_t(sorting->m_SortingLayerID)));
    shared.sortingKey = SortingKeyOf(layerValue, sorting->m_SortingOrder);
    // A nested canvas's update may change the tree's bounds: again after one.
    bool boundsCurrent = true;
    WalkBatches(
        [&](Canvas& nested) {
            nested.EmitWorldGeometry(camera, counter);
            boundsCurrent = false;
        },
        [&](const BatchOutput& output, uint32_t batch) {
            if (!boundsCurrent)
                shared.bounds = GetRootCanvas().EncapsulateChildrenMeshBounds();
            boundsCurrent = true;
            ++counter;
            DrawIntermediateRenderer(output, shared, batch, camera, counter);
        });
}

void Canvas::DrawIntermediateRenderer(const BatchOutput& output, const WorldBatches& shared, uint32_t batch,
                                      Camera* camera, uint16_t distanceOrder)
{
    MeshIntermediateRenderer* request = AddMeshIntermediateRendererWithDistanceSortOrder(
        shared.matrix, output.mesh, distanceOrder, shared.bounds, output.materials[batch], shared.layer, 0, false,
        int(batch), camera);
    if (request == nullptr)
        return;
    if (const MaterialPropertyBlock* block = output.propertyBlocks[batch])
    {
        // The request gets a copy and points at that copy, so it does not depend on the output's
        // block, which a later rebuild may release. The hash is taken after the copy, from the
        // final contents.
        request->GetProperties() = *block;
        request->GetProperties().ComputeHash();
        request->SetCustomProperties(&request->GetProperties());
    }
    request->SetSortingKey(shared.sortingKey);
}

namespace
{
constexpr int kDefaultMaterialHideFlags = 61;

Ludra::Material* DefaultMaterial(PPtr<Ludra::Material>& kept, const char* shaderName, const char* name)
{
    // Created on the first call and then reused as long as the reference still resolves to a
    // material.
    if (Ludra::Material* material = kept)
        return material;
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr;
    // A material is always made over a shader here: without the UI shader
    // the engine's default one stands in, so the canvas still draws.
    if (shader == nullptr)
        shader = Shader::GetDefault();
    if (shader == nullptr)
        return nullptr;
    Ludra::Material* material = Ludra::Material::CreateMaterial(*shader, kDefaultMaterialHideFlags);
    if (material != nullptr)
        material->SetName(name);
    kept = material;
    return material;
}

PPtr<Ludra::Material> gDefaultUIMaterial;
PPtr<Ludra::Material> gDefaultUITextMaterial;
}  // namespace

Ludra::Material* GetDefaultUIMaterial()
{
    return DefaultMaterial(gDefaultUIMaterial, "UI/Default", "Default UI Material");
}

Ludra::Material* GetDefaultUITextMaterial()
{
    return DefaultMaterial(gDefaultUITextMaterial, "UI/Default Font", "Default Text Material");
}

void Canvas::RegisterClass()
{
    RegisterObjectClass<Canvas>("Canvas", false);
}

void Canvas::InitializeClass()
{
    // The parameter type must match the handler: CanvasTransformChangedMessage reads the mask with
    // GetInt, and the hierarchy handler reads no data.
    Ludra::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &CanvasTransformChangedMessage,
                                              kMessageParameterInt);
    Ludra::GameObject::RegisterMessageHandler(kClassID, kCanvasHierarchyChanged, &CanvasHierarchyChangedMessage,
                                              kMessageParameterNone);
    InitializeCanvasManager();
}

void Canvas::CleanupClass()
{
    // Pairs with InitializeCanvasManager. Code that can run after this has to use
    // GetCanvasManagerPtr and test for null, as the destructor does.
    CleanupCanvasManager();
}
}  // namespace UI

void RegisterClass_Canvas()
{
    RegisterInitializeClassCallback(ClassID_Canvas, &UI::Canvas::RegisterClass, &UI::Canvas::InitializeClass,
                                    nullptr, &UI::Canvas::CleanupClass);
}
