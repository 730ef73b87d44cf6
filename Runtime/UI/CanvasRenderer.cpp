/*
 * Setters store an element's vertices, colour, material and texture and collect dirty flags;
 * SyncDirtyElements later copies the flagged parts into the instructions that the main and unmask
 * handles point at in a CanvasData. AttachToCanvas connects those handles and DetachHandles lets
 * go of them. Hierarchy changes arrive as messages: where they affect the drawing order, the
 * canvas data's orderChanged is set and the copying is left to the rebuild, which attaches again
 * with kDirtyAll. The canvas manager lists the dirty renderers, so teardown and a change of parent
 * take the renderer off that list.
 */
#include "Runtime/UI/CanvasRenderer.h"

#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"

namespace UI
{
namespace
{
// Set on attaching: every instruction field must be written.
constexpr uint16_t kDirtyOnTransform = 0x193;
// Vertex pointer 0x020, bounds 0x004 and canvas rectangle 0x001. The rectangle is computed from
// the bounds, so without its flag new vertices would leave the old rectangle in the instruction.
constexpr uint16_t kDirtyOnVertices = 0x025;
// 0x200 + 0x040 + 0x020 + 0x008 + 0x004 + 0x001: colour, vertex pointer, material, bounds and
// canvas rectangle, plus kDirtyEvenInactive. The last one matters because Clear frees the
// vertices, and an inactive element's instruction must drop its pointer to them too.
constexpr uint16_t kDirtyOnClear = 0x26D;
constexpr int kMaskMaterialHideFlags = 61;

Canvas* FindNearestCanvas(Ludra::GameObject& gameObject)
{
    return static_cast<Canvas*>(FindAncestorComponentExactTypeImpl(gameObject, ClassID_Canvas));
}

// The cast is unchecked. It holds because InitializeClass registers this handler under kClassID,
// with an int parameter that GetInt reads as the change mask.
void RendererTransformChangedMessage(Object* receiver, int, MessageData& data)
{
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(data.GetInt());
}

void CanvasGroupChangedMessage(Object* receiver, int, MessageData&)
{
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

// 1 << shift, where a shift past the word gives 0 rather than undefined
// behaviour.
uint32_t StencilBit(int shift)
{
    return shift >= 0 && shift < 32 ? (1u << shift) : 0u;
}

// Materials are held as instance IDs and resolved at the moment of use, so callers have to handle
// null for an ID that no longer leads to a material.
Ludra::Material* ResolveMaterial(int32_t instanceID)
{
    return dynamic_pptr_cast<Ludra::Material*>(PPtr<Ludra::Material>::FromInstanceID(instanceID));
}
}  // namespace

CanvasRenderer::CanvasRenderer(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

CanvasRenderer::~CanvasRenderer()
{
    // The canvas's handle and dirty lists must not keep pointers into a
    // freed renderer.
    DetachHandles();
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveDirtyRenderer(nullptr, *this);
    ReleaseVertices();
}

void CanvasRenderer::DetachHandles()
{
    // Both handles are tested separately, since a renderer that is not a mask normally has only
    // the main one attached.
    for (CanvasHandle* handle : {&m_MainHandle, &m_UnmaskHandle})
    {
        if (handle->data != nullptr)
            RemoveCanvasRendererFromCanvas(*handle, *handle->data);
    }
}

template <class TransferFunction>
void CanvasRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
const ObjectTransferRedirects<CanvasRenderer> CanvasRenderer::kTransferRedirects;

Canvas* CanvasRenderer::GetCanvas() const
{
    return static_cast<Canvas*>(m_Canvas);
}

// Flags add up until SyncDirtyElements clears them, so several changes between two frames cost one
// copy. The canvas passed to the manager can be null while the element is outside a canvas.
void CanvasRenderer::MarkDirty(uint16_t flags)
{
    m_DirtyFlags |= flags;
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->AddDirtyRenderer(GetCanvas(), *this);
}

// Resets pointer and count together; SetVertices compares against the count to decide whether the
// storage can be reused, so the two must not disagree.
void CanvasRenderer::ReleaseVertices()
{
    if (m_Vertices != nullptr)
        free_alloc_internal(m_Vertices, GetMemoryLabel());
    m_Vertices = nullptr;
    m_VertexCount = 0;
}

void CanvasRenderer::MainThreadCleanup()
{
    // Detaching comes before Clear, so the handles are let go before the vertex storage is freed.
    DetachHandles();
    Clear();
    // Has to follow Clear, whose MarkDirty puts the renderer on the dirty list again.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->RemoveDirtyRenderer(GetCanvas(), *this);
    Super::MainThreadCleanup();
}

// Walks up from the canvas and stops after the first parent that already has instructions. With a
// chain C in B in A, where B is still empty and A is built, all three are marked; canvases above A
// are left alone.
void CanvasRenderer::MarkOrderChangedUpwards(Canvas& canvas)
{
    canvas.SetOrderChanged();
    // A parent that has not built its list yet rebuilds it too, so the
    // element gets its place in the nearest one that has.
    for (Canvas* parent = canvas.GetParentCanvas(); parent != nullptr; parent = parent->GetParentCanvas())
    {
        parent->SetOrderChanged();
        if (!parent->GetCanvasData().instructions.empty())
            break;
    }
}

void CanvasRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // An attached renderer already has its place in the order, and an inactive one needs none yet,
    // so neither forces a rebuild.
    if (!IsActive() || m_MainHandle.IsAttached() || (mode & 1) != 0)
        return;
    if (Canvas* canvas = FindNearestCanvas(GetGameObject()))
        MarkOrderChangedUpwards(*canvas);
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_MainHandle.IsAttached())
        m_MainHandle.data->orderChanged = true;
}

// Unlike SetMaterial, this marks the element without comparing first; the comparison below only
// spares the assignment.
void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    if (!(m_Color == color))
        m_Color = color;
    MarkDirty(kDirtyColor);
}

// Copies the vertices, so the caller's array may go away afterwards. A negative count is treated
// as 0, and with 0 the pointer is not read and may be null; otherwise it must lead to at least
// count entries.
void CanvasRenderer::SetVertices(const UIVertex* vertices, int32_t count)
{
    count = count > 0 ? count : 0;
    // Going from 4 vertices to 4 overwrites the storage in place; going from 4 to 6 frees it and
    // allocates anew. The widening to size_t comes before the multiplication, so the byte size is
    // not computed in 32 bits.
    if (count != m_VertexCount)
    {
        ReleaseVertices();
        if (count > 0)
            m_Vertices = static_cast<UIVertex*>(
                malloc_internal(size_t(count) * sizeof(UIVertex), 16, GetMemoryLabel(), 0, __FILE__, __LINE__));
        m_VertexCount = count;
    }
    if (count > 0)
        std::memcpy(m_Vertices, vertices, size_t(count) * sizeof(UIVertex));
    // The vertex pointer is flagged even when the storage was reused, which also makes the canvas
    // see its instructions as changed.
    MarkDirty(kDirtyOnVertices);
}

void CanvasRenderer::SetMaterial(Ludra::Material* material, Texture* texture)
{
    // ID 0 stands for no material or no texture. Comparing IDs means that setting the same pair
    // again marks nothing.
    const int32_t materialID = material != nullptr ? material->GetInstanceID() : 0;
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    const bool materialChanged = materialID != m_Material;
    if (materialChanged)
    {
        // The new ID must be stored before CreateMaskMaterials runs, because that method clones
        // whatever m_Material resolves to. The old clones go first, since their IDs are about to
        // be overwritten.
        m_Material = materialID;
        CleanupMaskMaterials();
        if (m_IsMask)
            CreateMaskMaterials();
    }
    const bool textureChanged = textureID != m_Texture;
    m_Texture = textureID;
    if (materialChanged || textureChanged)
        MarkDirty(kDirtyMaterial);
}

void CanvasRenderer::SetIsMask(bool isMask)
{
    if (isMask == m_IsMask)
        return;
    m_IsMask = isMask;
    if (isMask)
        CreateMaskMaterials();
    else
        CleanupMaskMaterials();
    // The mask gains or loses its closing instruction: the order changes.
    OnTransformChanged(kSiblingOrderChanged);
    // Needed on its own: the transform flags set by the call above do not include the material,
    // and that call marks nothing when a rebuild is pending.
    MarkDirty(kDirtyMaterial);
}

// Resets the drawing data but leaves m_IsMask as it is, so a material set later gets its mask
// clones again.
void CanvasRenderer::Clear()
{
    ReleaseVertices();
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!(m_Color == white))
        m_Color = white;
    if (m_Material != 0)
    {
        m_Material = 0;
        CleanupMaskMaterials();
        if (m_IsMask)
            CreateMaskMaterials();
    }
    m_Texture = 0;
    MarkDirty(kDirtyOnClear);
}

int32_t CanvasRenderer::GetAbsoluteDepth() const
{
    return m_MainHandle.IsAttached() ? m_MainHandle.absoluteDepth : -1;
}

// Remembers the nearest canvas even when it is not the one asked for; in that case no handle is
// attached and nothing is marked. The mask mode picks the handle, so a mask is attached twice,
// once for its opening and once for its closing instruction.
Canvas* CanvasRenderer::AttachToCanvas(Canvas& canvas, int32_t maskMode)
{
    Canvas* nearest = FindNearestCanvas(GetGameObject());
    m_Canvas = nearest;
    if (nearest == &canvas)
    {
        CanvasHandle& handle = (maskMode & kMaskModeUnmask) != 0 ? m_UnmaskHandle : m_MainHandle;
        AddCanvasRendererToCanvas(handle, canvas.GetCanvasData());
        MarkDirty(kDirtyAll);
    }
    return nearest;
}

// The steps run in a fixed order because later ones read what earlier ones wrote: the canvas
// rectangle needs the transform and bounds, the material needs the mask mode.
void CanvasRenderer::SyncDirtyElements()
{
    int selector = 0;
    if (m_MainHandle.IsAttached())
        selector |= kSyncMain;
    if (m_UnmaskHandle.IsAttached())
        selector |= kSyncUnmask;
    const uint16_t flags = m_DirtyFlags;
    // Returning here keeps the flags, so changes made while detached or inactive wait for a later
    // call.
    if (flags == 0 || selector == 0)
        return;
    // Once kDirtyEvenInactive lets an inactive element through, all its pending flags are applied,
    // not just those that Clear set.
    if (!IsActive() && (flags & kDirtyEvenInactive) == 0)
        return;

    CanvasHandle* handles[2] = {(selector & kSyncMain) ? &m_MainHandle : nullptr,
                                (selector & kSyncUnmask) ? &m_UnmaskHandle : nullptr};
    const auto forEach = [&](auto&& step) {
        for (CanvasHandle* handle : handles)
        {
            if (handle == nullptr)
                continue;
            // Set before the step runs, whether or not the copied value differs from the old one.
            handle->data->instructionsChanged = true;
            step(*handle, handle->data->instructions[size_t(handle->instructionIndex)]);
        }
    };
    const Transform* transform = GetGameObject().QueryComponentTransform();

    if (flags & kDirtySortIndex)
    {
        // Both instructions get the main one's index, so a mask at 0 closing at 2 carries 0 in
        // both; -1 is written when the main handle is not attached.
        const int32_t mainIndex = m_MainHandle.IsAttached() ? m_MainHandle.instructionIndex : -1;
        forEach([&](CanvasHandle&, UIInstruction& instruction) { instruction.sortIndex = mainIndex; });
    }
    if (flags & kDirtyTransform)
    {
        const Matrix4x4f local = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        forEach([&](CanvasHandle& handle, UIInstruction& instruction) {
            MultiplyMatrices3x4(handle.data->rootTransform, local, instruction.transform);
        });
    }
    if (flags & kDirtyVertexPointer)
    {
        forEach([&](CanvasHandle&, UIInstruction& instruction) {
            instruction.vertices = m_Vertices;
            instruction.vertexCount = m_VertexCount;
        });
    }
    if (flags & kDirtyBounds)
    {
        // Without vertices nothing is encapsulated and the bounds stay as constructed, which reads
        // as invalid.
        MinMaxAABB bounds;
        for (int32_t i = 0; i < m_VertexCount; ++i)
            bounds.Encapsulate(m_Vertices[i].position);
        forEach([&](CanvasHandle&, UIInstruction& instruction) { instruction.localBounds = bounds; });
    }
    if (flags & kDirtyCanvasRect)
    {
        forEach([&](CanvasHandle&, UIInstruction& instruction) {
            instruction.canvasRect = CanvasRectOf(instruction.localBounds, instruction.transform);
        });
    }
    if (flags & kDirtyMaskMode)
    {
        forEach([&](CanvasHandle& handle, UIInstruction& instruction) {
            instruction.maskMode = &handle == &m_UnmaskHandle ? kMaskModeUnmask
                                                                : (m_IsMask ? kMaskModeMask : kMaskModeNone);
        });
    }
    if (flags & kDirtyColor)
        forEach([&](CanvasHandle&, UIInstruction& instruction) { instruction.color = m_Color; });
    if (flags & kDirtyInheritedAlpha)
    {
        const Canvas* canvas = GetCanvas();
        // The alpha is gathered from the element upwards, with the canvas's own transform as the
        // stop.
        const Transform* stop = canvas != nullptr ? canvas->GetGameObject().QueryComponentTransform() : nullptr;
        const float alpha = transform != nullptr ? CalculateNestedAlpha(*transform, stop, 1.0f) : 1.0f;
        forEach([&](CanvasHandle&, UIInstruction& instruction) { instruction.inheritedAlpha = alpha; });
    }
    if (flags & kDirtyMaterial)
    {
        // Chosen by the mode stored in the instruction, so one pass gives the opening instruction
        // the mask clone and the closing one the unmask clone.
        forEach([&](CanvasHandle&, UIInstruction& instruction) {
            instruction.material = instruction.maskMode == kMaskModeUnmask ? m_UnmaskMaterial
                                   : instruction.maskMode == kMaskModeMask ? m_MaskMaterial
                                                                           : m_Material;
            instruction.texture = m_Texture;
        });
    }
    m_DirtyFlags = 0;
}

void CanvasRenderer::OnTransformChanged(int mask)
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (mask & kParentingChanged)
    {
        // Must happen while m_Canvas still names the old canvas, as that is the list to leave.
        if (manager != nullptr)
            manager->RemoveDirtyRenderer(GetCanvas(), *this);
        Canvas* nearest = FindNearestCanvas(GetGameObject());
        m_Canvas = nearest;
        if (nearest != nullptr)
        {
            // The canvas left behind has to rebuild as well, or its instructions would keep the
            // moved element.
            if (m_MainHandle.IsAttached() && m_MainHandle.data != &nearest->GetCanvasData())
                m_MainHandle.data->orderChanged = true;
            MarkOrderChangedUpwards(*nearest);
        }
        else if (m_MainHandle.IsAttached())
        {
            m_MainHandle.data->orderChanged = true;
        }
    }
    if ((mask & kSiblingOrderChanged) && m_MainHandle.IsAttached())
        m_MainHandle.data->orderChanged = true;
    if (mask & (kPositionChanged | kRotationChanged | kScaleChanged))
    {
        const Canvas* canvas = GetCanvas();
        if (canvas != nullptr && canvas->GetRenderMode() != kRenderModeWorldSpace && canvas->GetPixelPerfect())
        {
            // The script side snaps again.
            MessageData data;
            GetGameObject().SendMessageAny(kOnRectTransformDimensionsChange, data);
        }
    }
    // A rebuilt order attaches the element again with every flag.
    if (m_MainHandle.IsAttached() && m_MainHandle.data->orderChanged)
        return;
    MarkDirty(kDirtyOnTransform);
}

void CanvasRenderer::OnCanvasGroupChanged()
{
    MarkDirty(kDirtyInheritedAlpha);
}

// Clones the material twice. With _Stencil at 1 the bit is 1 << 1 = 2: the opening clone reads
// with mask 1, writes with mask 2 and refers to 3; the closing clone reads with mask 3 and writes
// with mask 2. Both leave the bits of enclosing masks alone. Old clones must be cleaned up before
// the call, since their IDs are overwritten.
void CanvasRenderer::CreateMaskMaterials()
{
    Ludra::Material* source = ResolveMaterial(m_Material);
    if (source == nullptr)
        return;
    static const Vendra::FastPropertyName kStencil("_Stencil");
    static const Vendra::FastPropertyName kStencilOp("_StencilOp");
    static const Vendra::FastPropertyName kReadMask("_StencilReadMask");
    static const Vendra::FastPropertyName kWriteMask("_StencilWriteMask");
    static const Vendra::FastPropertyName kColorMask("_ColorMask");

    const bool hasStencil = source->HasProperty(kStencil);
    const int stencilValue = hasStencil ? int(source->GetFloat(kStencil)) : 0;
    const uint32_t stencil = uint32_t(stencilValue);
    const uint32_t bit = StencilBit(stencilValue);
    const bool hasRead = hasStencil && source->HasProperty(kReadMask);
    const bool hasWrite = hasStencil && source->HasProperty(kWriteMask);
    const bool hasOp = source->HasProperty(kStencilOp);

    Ludra::Material* mask = Ludra::Material::CreateMaterial(*source, kMaskMaterialHideFlags);
    if (mask != nullptr)
    {
        if (hasOp)
            mask->SetFloat(kStencilOp, 2.0f);
        if (hasRead)
            mask->SetFloat(kReadMask, float(stencil));
        if (hasWrite)
            mask->SetFloat(kWriteMask, float(bit));
        if (hasStencil)
            mask->SetFloat(kStencil, float(stencil | bit));
        m_MaskMaterial = mask->GetInstanceID();
    }
    Ludra::Material* unmask = Ludra::Material::CreateMaterial(*source, kMaskMaterialHideFlags);
    if (unmask != nullptr)
    {
        unmask->SetFloat(kStencilOp, 1.0f);
        // Colour mask 0 keeps the closing pass out of the picture; it touches the stencil only.
        unmask->SetFloat(kColorMask, 0.0f);
        if (hasRead)
            unmask->SetFloat(kReadMask, float(stencil | bit));
        if (hasWrite)
            unmask->SetFloat(kWriteMask, float(bit));
        if (hasStencil)
            unmask->SetFloat(kStencil, float(stencil | bit));
        m_UnmaskMaterial = unmask->GetInstanceID();
    }
}

// Zeroing the IDs makes a second call harmless, and a clone that no longer resolves is skipped.
void CanvasRenderer::CleanupMaskMaterials()
{
    for (int32_t* id : {&m_MaskMaterial, &m_UnmaskMaterial})
    {
        if (Ludra::Material* material = ResolveMaterial(*id))
            DestroyObjectHighLevel(material);
        *id = 0;
    }
}

void CanvasRenderer::RegisterClass()
{
    RegisterObjectClass<CanvasRenderer>("CanvasRenderer", false);
}

void CanvasRenderer::InitializeClass()
{
    // The parameter kinds given here must match what the handlers read: the first takes an int,
    // the second ignores its data.
    Ludra::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &RendererTransformChangedMessage,
                                              kMessageParameterInt);
    Ludra::GameObject::RegisterMessageHandler(kClassID, kCanvasGroupChanged, &CanvasGroupChangedMessage,
                                              kMessageParameterNone);
}
}  // namespace UI

void RegisterClass_CanvasRenderer()
{
    RegisterInitializeClassCallback(ClassID_CanvasRenderer, &UI::CanvasRenderer::RegisterClass,
                                    &UI::CanvasRenderer::InitializeClass, nullptr, nullptr);
}
