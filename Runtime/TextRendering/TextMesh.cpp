/*
 * Turns the text settings of a component into a mesh of its own and hands that to the MeshRenderer
 * on the same game object. ApplyToMesh takes the layout from the TextMeshGenerator cache and
 * copies it, moved, scaled and flipped in y, into the mesh that GetMesh creates on first use. The
 * setters in the header only store values, so a change shows after the next ApplyToMesh.
 */
#include "Runtime/TextRendering/TextMesh.h"

#include <vector>

#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Renderer/MeshRenderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace TextRenderingPrivate
{
namespace
{
// Lets a renderer that is added after the text still receive the mesh; when no renderer is there
// yet, the call returns without effect.
void TextMeshComponentAdded(Object* receiver, int, MessageData&)
{
    static_cast<TextMesh*>(receiver)->SetupMeshRenderer();
}

MeshRenderer* ExactMeshRenderer(const GameObject& go)
{
    return static_cast<MeshRenderer*>(go.QueryComponentExactTypeImplementation(ClassID_MeshRenderer));
}
}  // namespace

TextMesh::TextMesh(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

TextMesh::~TextMesh() = default;

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    // The bool before this takes a single byte, so the stream is padded before the font reference.
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}
const ObjectTransferRedirects<TextMesh> TextMesh::kTransferRedirects;
// Called directly as well as through the redirects, which may inline it.
template void TextMesh::Transfer(StreamedBinaryWrite<false>&);
template void TextMesh::Transfer(StreamedBinaryRead<false>&);
template void TextMesh::Transfer(RemapPPtrTransfer&);
template void TextMesh::Transfer(ProxyTransfer&);
template void TextMesh::Transfer(StreamedBinaryRead<true>&);
template void TextMesh::Transfer(SafeBinaryRead&);

// Text, font, font size, style, rich text flag and colour keep their values here.
void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0;
    m_CharacterSize = 1;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1;
    m_TabSize = 4;
}

void TextMesh::MainThreadCleanup()
{
    if (m_Mesh != nullptr)
        DestroySingleObject(m_Mesh);
    // Cleared so that a later GetMesh makes a new mesh instead of returning the destroyed one.
    m_Mesh = nullptr;
    Super::MainThreadCleanup();
}

void TextMesh::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (IsActive())
    {
        SetupMeshRenderer();
        ApplyToMesh();
    }
}

Mesh* TextMesh::GetMesh()
{
    if (m_Mesh == nullptr)
    {
        m_Mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        m_Mesh->Reset();
        m_Mesh->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // The mesh can be rebuilt from the text at any time, so it is kept out of saved data.
        m_Mesh->SetHideFlags(kHideFlagsHideAndDontSave);
    }
    return m_Mesh;
}

Font* TextMesh::GetFont() const
{
    if (Font* font = m_Font)
        return font;
    return GetBuiltinFont();
}

void TextMesh::SetupMeshRenderer()
{
    if (!IsActive())
        return;
    MeshRenderer* renderer = ExactMeshRenderer(GetGameObject());
    if (renderer == nullptr)
        return;
    renderer->SetSharedMesh(PPtr<Mesh>(GetMesh()));
    // Only an existing, empty first slot gets the font's material; one that was assigned already
    // stays.
    if (renderer->GetMaterialCount() > 0 && renderer->GetMaterial(0).GetInstanceID() == 0)
        if (Font* font = GetFont())
            renderer->SetMaterial(font->GetMaterial(), 0);
}

void TextMesh::ApplyToMesh()
{
    Font* font = GetFont();
    TextMeshGenerator* entry =
        TextMeshGenerator::Get(DecodeUTF8Lenient(m_Text), font, m_Anchor, m_Alignment, 0, m_TabSize, m_LineSpacing,
                               m_RichText, false, m_Color, m_FontSize, m_FontStyle);
    Mesh* mesh = GetMesh();
    if (entry == nullptr || font == nullptr)
    {
        mesh->Clear(false);
        return;
    }
    const float w = entry->GetRect().width;
    const float h = entry->GetRect().height;
    // The negative width and doubled height make GetTextOffset place the text around the
    // component's origin: x becomes 0, -w/2 or -w by column, y becomes 0, h/2 or h by row. A text
    // 20 wide and 40 high with anchor 8 gets (-20, 40).
    Vector2f offset = entry->GetTextOffset(Rectf(0, 0, -w, 2 * h));
    // The entry's alignment is read, not m_Alignment, because Get has already resolved 3 and
    // out-of-range values. Anchor 4 with centre alignment and width 20 gives -10 + 10 = 0.
    if (entry->GetAlignment() == kAlignCenter)
        offset.x += w / 2;
    else if (entry->GetAlignment() == kAlignRight)
        offset.x += w;
    const float s = m_CharacterSize * font->GetPixelScale();
    Matrix4x4f matrix;
    // Vertices are scaled first and then moved, so the offset needs its own factor s, while
    // m_OffsetZ is used as it is. The layout's y grows downwards, hence -s.
    matrix.SetTranslate(Vector3f(offset.x * s, offset.y * s, m_OffsetZ));
    matrix.Scale(Vector3f(s, -s, s));
    // The entry's mesh is shared by every text with equal settings and may be collected, so the
    // transform goes into a copy.
    mesh->CopyTransformed(*entry->GetMesh(), matrix);
    // The copy keeps the layout's box untransformed; the renderer culls by
    // this one, so it has to hold the vertices where they are drawn.
    AABB bounds;
    TransformAABB(entry->GetMesh()->GetLocalAABB(), matrix, bounds);
    mesh->SetBounds(bounds);
    if (const GameObject* go = GetGameObjectPtr())
        if (MeshRenderer* renderer = ExactMeshRenderer(*go))
            renderer->SetSharedMesh(PPtr<Mesh>(mesh));
}

// ApplyToMesh does not test IsActive, so inactive text meshes found here are rebuilt too.
void TextMesh::ApplyToAllTextMeshes()
{
    std::vector<Object*> meshes;
    Object::FindObjectsOfType(ClassID_TextMesh, &meshes);
    for (Object* object : meshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}

void TextMesh::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &TextMeshComponentAdded, ClassID_Component);
}
}  // namespace TextRenderingPrivate

void RegisterClass_TextMesh()
{
    using TextRenderingPrivate::TextMesh;
    RegisterInitializeClassCallback(ClassID_TextMesh, &TextMesh::RegisterClass, &TextMesh::InitializeClass, nullptr,
                                    nullptr);
}
