/*
 * Warms up shader variants by drawing with each one ahead of its first real use. WarmupShaders
 * prepares the device, a frame if none is open and one chunk of three zeroed vertices;
 * WarmupShadersImpl then walks the collection, finds the pass that fits each variant and hands it
 * to a callback, which applies the pass and draws the chunk. The callback passes keywords through
 * the shared pass context, so WarmupShaders saves and restores them around the walk. The Transfer
 * templates store the keyword sets as text.
 */
#include "Runtime/Shaders/GpuPrograms/ShaderVariantCollection.h"

#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraitsMap.h"
#include "Runtime/Shaders/GraphicsHelper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/IntShader.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPass.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// What the warm-up's passes may read: position, normal, colour, two
// texture coordinates and the tangent, 60 bytes a vertex.
DefaultMeshVertexFormat gWarmupShaderVertexFormat(0x9F);
constexpr uint32_t kWarmupVertexStride = 60;
constexpr uint32_t kWarmupVertexCount = 3;

// Draws the shared chunk once with the given pass and keywords, using the shader's default
// properties in place of a material's. It leaves its keywords in the shared context; putting the
// old ones back is the caller's job.
void ShaderWarmupFuncImpl(Shader& shader, int, Vendra::Pass& pass, int passIndex, const ShaderKeywordSet& keywords,
                          DynamicVBO* chunk, void*)
{
    Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
    context.keywords = keywords;
    const Vendra::PropertySheet* sheet = shader.GetIntShader()->GetDefaultProperties();
    if (sheet == nullptr || chunk == nullptr)
        return;
    // A null result means the pass could not be applied, so there are no channels to draw with.
    const ChannelAssigns* channels = pass.ApplyPass(0, *sheet, context, &shader, passIndex);
    if (channels == nullptr)
        return;
    // The declaration is chosen by the channels this pass reads, so it can differ from pass to
    // pass although the vertices stay the same.
    MeshVertexFormat* format = gWarmupShaderVertexFormat.GetVertexFormat();
    VertexDeclaration* declaration =
        format != nullptr ? format->GetVertexDeclaration(channels->GetSourceMap(), nullptr) : nullptr;
    chunk->DrawChunk(*channels, declaration);
}
}  // namespace

// Compares the four keyword words in turn and the pass type last, so two variants rank as equal
// only if all five values agree. A difference in word 0 decides at once, whatever the pass types
// are.
bool ShaderVariantCollection::VariantInfo::operator<(const VariantInfo& other) const
{
    for (int i = 0; i < 4; ++i)
    {
        if (keywords.words[i] != other.keywords.words[i])
            return keywords.words[i] < other.keywords.words[i];
    }
    return passType < other.passType;
}

template <class TransferFunction>
void ShaderVariantCollection::VariantInfo::Transfer(TransferFunction& transfer)
{
    std::string text;
    // On reading, the text stays empty here and is filled by the transfer below.
    if (transfer.IsWriting())
        keywords::KeywordSetToString(keywords, text);
    transfer.Transfer(text, "keywords");
    transfer.Align();
    if (transfer.IsReading())
    {
        // Clears the set first, so no keyword held before the read survives into the new one.
        keywords.Reset();
        keywords::StringToKeywordSet(text, keywords);
    }
    transfer.Transfer(passType, "passType");
}

template <class TransferFunction>
void ShaderVariantCollection::ShaderInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(variants, "variants");
}

template <class TransferFunction>
void ShaderVariantCollection::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}
const ObjectTransferRedirects<ShaderVariantCollection> ShaderVariantCollection::kTransferRedirects;

// Calls the function at most once for a variant: with the first pass of matching light mode in the
// first usable subshader that has one.
void ShaderVariantCollection::WarmupShadersImpl(WarmupFunction function, DynamicVBO* chunk, void* userData) const
{
    const int maximumLOD = Shader::GetGlobalMaximumShaderLOD();
    for (const auto& [pointer, info] : m_Shaders)
    {
        Shader* shader = pointer;
        if (shader == nullptr || shader->GetIntShader() == nullptr)
            continue;
        const Vendra::IntShader& runtime = *shader->GetIntShader();
        for (const VariantInfo& variant : info.variants)
        {
            // The pass type comes from stored data, so values outside 0 to kMaxPassType are
            // skipped.
            if (variant.passType < 0 || variant.passType > kMaxPassType)
                continue;
            for (int s = 0; s < runtime.GetSubShaderCount(); ++s)
            {
                Vendra::SubShader& sub = runtime.GetSubShader(s);
                // Subshaders above the global LOD limit are passed over. With a limit of 200, one
                // of LOD 300 is skipped and the search goes on to the next.
                if (sub.lod > maximumLOD || sub.GetPassCount() == 0)
                    continue;
                int found = -1;
                for (int p = 0; p < sub.GetPassCount() && found < 0; ++p)
                {
                    if (sub.GetPass(p)->GetLightMode() == variant.passType)
                        found = p;
                }
                if (found < 0)
                    continue;
                // Grab passes and passes taken from other shaders draw nothing of their own.
                Vendra::Pass& pass = *sub.GetPass(found);
                if (pass.GetType() == Vendra::Pass::kPassNormal)
                    function(*shader, s, pass, found, variant.keywords, chunk, userData);
                // The search ends at the first subshader with a matching pass, even when that pass
                // is not a normal one and nothing was drawn. Later subshaders are not tried as a
                // substitute.
                break;
            }
        }
    }
}

void ShaderVariantCollection::WarmupShaders()
{
    if (m_WarmedUp)
        return;
    // Set before the checks below, so a call that returns early for an empty collection or a
    // missing device counts as well.
    m_WarmedUp = true;
    if (m_Shaders.empty() || !IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Only a frame begun here is ended here; a frame the caller has open is left open.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            // The frame was begun even though the state is not valid, so it still has to be
            // closed.
            device.EndFrame();
            return;
        }
    }
    // The device of no real renderer has nothing to compile.
    if (device.GetRenderer() != kGfxRendererNull)
    {
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        if (vbo.GetChunk(kWarmupVertexStride, kWarmupVertexCount, 0, kPrimitiveTriangleStrip, &vertices, nullptr))
        {
            // Zeroing all 180 bytes puts the three corners on one point: the draws go through the
            // device but cover no pixels.
            std::memset(vertices, 0, kWarmupVertexStride * kWarmupVertexCount);
            // The vertices are finished and the chunk released before the walk, because each
            // callback draws from this same chunk.
            vbo.ReleaseChunk(kWarmupVertexCount, 0);
            // A degenerate triangle needs no texel offset.
            GraphicsHelper::FullScreenOrthoScope ortho(device);
            Vendra::ShaderPassContext& context = Vendra::GetSharedPassContext();
            // A copy, not a reference: the callback overwrites the context's keywords for each
            // variant it draws.
            const ShaderKeywordSet savedKeywords = context.keywords;
            WarmupShadersImpl(&ShaderWarmupFuncImpl, &vbo, nullptr);
            context.keywords = savedKeywords;
        }
    }
    if (beganFrame)
        device.EndFrame();
}

void RegisterClass_ShaderVariantCollection()
{
    RegisterInitializeClassCallback(ClassID_ShaderVariantCollection, &ShaderVariantCollection::RegisterClass, nullptr,
                                    nullptr, nullptr);
}
