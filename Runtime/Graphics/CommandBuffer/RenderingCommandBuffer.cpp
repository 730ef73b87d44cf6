/*
 * Plays back a recorded byte stream of rendering commands against the graphics device.
 * ExecuteCommandBuffer saves the targets and the stencil switch, ExecuteCommands decodes and runs
 * the stream, and the saved state is put back afterwards. Each command is a four-byte code
 * followed by a payload whose size is checked before a field is read. Objects are stored as
 * instance IDs and looked up at playback, while render textures can also be named as a built-in
 * type or as a temporary. Temporaries stay in a list on the buffer, across playback, until a
 * release command or ReleaseTempRTs returns them to the pool.
 */
#include "Runtime/Graphics/CommandBuffer/RenderingCommandBuffer.h"

#include <cstring>

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"
#include "Runtime/Shaders/ShaderImpl/PropertySheet.h"
#include "Runtime/Shaders/ShaderImpl/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderImpl/ShaderState.h"
#include "Runtime/Utilities/LogUtility.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Log modes of the buffer's messages: errors without a stack, and warnings.
constexpr int32_t kCommandErrorMode = 256;
constexpr int32_t kCommandWarningMode = 512;

// The size calculation and the copying of records both use a literal 16, so a change to the
// record's layout must stop the build here.
static_assert(sizeof(MaterialPropertyBlock::Property) == 16, "a stored property record is 16 bytes");

// Reads a command's payload field by field; the caller checked its size.
class PayloadReader
{
public:
    explicit PayloadReader(const uint8_t* data) : m_Data(data) {}
    // Copies the bytes, because a field need not be aligned for its type, and advances by exactly
    // sizeof(T). The order and types of the Read calls therefore are the payload's layout, and one
    // wrong type shifts all fields after it.
    template <class T>
    T Read()
    {
        T value;
        std::memcpy(&value, m_Data, sizeof(T));
        m_Data += sizeof(T);
        return value;
    }
    // After the fixed fields have been read, this is the start of the variable part of a draw-mesh
    // command.
    const uint8_t* Position() const { return m_Data; }

private:
    const uint8_t* m_Data;
};

// ID 0 stands for no object. Callers test the result for null or pass it on where null has a
// meaning, such as the frame buffer.
template <class T>
T* Resolve(int32_t instanceID)
{
    return instanceID == 0 ? nullptr : dynamic_pptr_cast<T*>(PPtr<Object>::FromInstanceID(instanceID));
}

// The payload bytes of the command at offset (code read), or 0 when even its
// fixed part runs past size.
size_t PayloadSize(int32_t code, const uint8_t* payload, size_t available)
{
    // Indexes the table without a check, so the caller must have tested the code's range. As 0
    // means failure, a command needs a payload of at least one byte.
    const size_t fixed = kRenderCommandPayloadSizes[code];
    if (fixed > available)
        return 0;
    if (code != kRenderCommandDrawMesh)
        return fixed;
    int32_t propertyCount, floatCount;
    // The counts follow a 64-byte matrix, two four-byte IDs and two two-byte numbers: 64 + 8 + 4 =
    // 76, and the second count is at 80. These offsets must match the order in which the draw-mesh
    // case reads its fields.
    std::memcpy(&propertyCount, payload + 76, 4);
    std::memcpy(&floatCount, payload + 80, 4);
    // With either count at zero no variable part follows, whatever the other says. The draw-mesh
    // case applies the same rule before it reads a property block.
    if (propertyCount == 0 || floatCount == 0)
        return fixed;
    if (propertyCount < 0 || floatCount < 0)
        return 0;
    // Computed in 64 bits, since two large counts would overflow 32. Two records and 20 floats add
    // 2 * 16 + 20 * 4 = 112 bytes to the fixed part.
    const uint64_t total = fixed + uint64_t(propertyCount) * 16u + uint64_t(floatCount) * 4u;
    return total <= available ? size_t(total) : 0;
}

// The property block of a draw-mesh command: each record names its values
// among the floats; a record whose values lie outside them is dropped.
void ReadPropertyBlock(const uint8_t* records, int32_t propertyCount, const uint8_t* floatBytes, int32_t floatCount,
                       MaterialPropertyBlock& block)
{
    dynamic_array<float> floats(kMemTempAlloc);
    floats.resize_uninitialized(uint32_t(floatCount));
    std::memcpy(floats.data(), floatBytes, size_t(floatCount) * 4u);
    for (int32_t i = 0; i < propertyCount; ++i)
    {
        MaterialPropertyBlock::Property record;
        std::memcpy(&record, records + size_t(i) * 16u, 16);
        // The product is also taken in 64 bits. A 4 by 4 matrix with array size 1 at offset 4
        // needs 16 values, so it is kept when there are 20 floats and dropped when there are 19.
        const uint64_t count = uint64_t(record.rows) * record.cols * record.arraySize;
        if (record.offset < 0 || count == 0 || uint64_t(record.offset) + count > uint64_t(floatCount))
            continue;
        Vendra::FastPropertyName name;
        name.index = record.nameIndex;
        const float* values = floats.data() + record.offset;
        if (record.textureDimension != kTexDimNone)
        {
            TextureID id;
            static_assert(sizeof(id) == sizeof(float));
            // A texture record keeps its ID in a float's slot, so the bits are copied; a
            // conversion of the number would change the ID.
            std::memcpy(&id, values, sizeof(id));
            block.AddPropertyTexture(name, TextureDimension(record.textureDimension), id);
        }
        else
            block.AddProperty(name, values, record.rows, record.cols, record.arraySize);
    }
}

Vendra::FastPropertyName PropertyName(int32_t index)
{
    Vendra::FastPropertyName name;
    name.index = index;
    return name;
}

// A material without a shader gets sub-shader 0.
int ActiveSubShader(Ludra::Material& material)
{
    Shader* shader = material.GetShader();
    return shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
}

// Runs draw for pass (or every pass, -1) of material; any other pass is logged.
template <class Draw>
void ForEachPass(Ludra::Material& material, int pass, const char* command, Vendra::ShaderPassContext& context,
                 Draw&& draw)
{
    const int passCount = material.GetPassCount();
    // With three passes, -1 runs passes 0 to 2, 1 runs pass 1 alone, and 3 or -2 is logged and
    // draws nothing.
    if (pass != -1 && (pass < 0 || pass >= passCount))
    {
        LogRepeatingStringWithFlags(
            Format("RenderingCommandBuffer: invalid pass index %i in %s", pass, command).c_str(), kCommandErrorMode);
        return;
    }
    const int first = pass == -1 ? 0 : pass;
    const int end = pass == -1 ? passCount : pass + 1;
    const int sub = ActiveSubShader(material);
    for (int p = first; p < end; ++p)
    {
        // The channels to draw with come from setting the pass, so draw runs after it; a pass that
        // yields none is skipped and the loop goes on.
        if (const ChannelAssigns* channels = material.SetPass(p, context, sub))
            draw(*channels);
    }
}
}  // namespace

// A null name becomes an empty one, because a std::string cannot be built from a null pointer.
RenderingCommandBuffer::RenderingCommandBuffer(const char* name)
    : m_Stream(kMemRenderer), m_TempRTs(kMemRenderer), m_Name(name != nullptr ? name : "")
{
}

RenderingCommandBuffer::~RenderingCommandBuffer()
{
    ReleaseTempRTs();
}

void RenderingCommandBuffer::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means that this was the last
    // reference. The acquire-release order makes writes by other threads that released earlier
    // visible before the delete. The caller must not touch the buffer afterwards.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void RenderingCommandBuffer::ReleaseTempRTs()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (const TemporaryRT& entry : m_TempRTs)
    {
        if (pool != nullptr && entry.texture != nullptr)
            pool->ReleaseTempBuffer(entry.texture);
    }
    // Emptying the list makes a repeated call harmless, which matters because the destructor calls
    // this too.
    m_TempRTs.resize_uninitialized(0);
}

// Decides which texture a command means: a built-in type comes first, then a temporary's name, and
// otherwise the texture passed in stands. The result replaces the argument. True with a null
// texture is a valid answer and means the frame buffer; false means the command must not run, and
// a warning has been logged.
bool RenderingCommandBuffer::GetAndCheckRT(int builtin, int temporaryName, const char* commandText,
                                           RenderTexture*& texture)
{
    if (builtin >= kBuiltinRenderTextureFirst && builtin <= kBuiltinRenderTextureLast)
    {
        const Camera* camera = GetRenderManager().GetCurrentCameraPtr();
        texture = camera != nullptr ? camera->GetBuiltinRenderTexture(builtin) : nullptr;
        // Without a texture the first two types are the frame buffer.
        if (texture != nullptr || builtin == 1 || builtin == 2)
            return true;
        LogRepeatingStringWithFlags(Format("CommandBuffer: built-in render texture type %i not found while executing "
                                           "%s (%s)",
                                           builtin, m_Name.c_str(), commandText)
                                        .c_str(),
                                    kCommandWarningMode);
        return false;
    }
    // A name of -1 means that no temporary was asked for, so the caller's own texture, perhaps
    // null, is left as it is.
    if (temporaryName == -1)
        return true;
    for (const TemporaryRT& entry : m_TempRTs)
    {
        if (entry.name == temporaryName && entry.texture != nullptr)
        {
            texture = entry.texture;
            return true;
        }
    }
    texture = nullptr;
    LogRepeatingStringWithFlags(Format("CommandBuffer: temporary render texture %s not found while executing %s (%s)",
                                       PropertyName(temporaryName).GetName(), m_Name.c_str(), commandText)
                                    .c_str(),
                                kCommandWarningMode);
    return false;
}

void RenderingCommandBuffer::ExecuteCommandBuffer(Vendra::ShaderPassContext& context)
{
    // Returns before anything is saved, so an empty buffer costs no device calls.
    if (m_Stream.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState matrices(device);
    RenderTexture* savedActive = RenderTexture::GetActive();
    int savedCount = device.GetActiveRenderTargetCount();
    // The count is limited to the size of the array below, which the loop then fills.
    if (savedCount > kRenderCommandMaxColorTargets)
        savedCount = kRenderCommandMaxColorTargets;
    RenderSurfaceHandle savedColors[kRenderCommandMaxColorTargets] = {};
    for (int i = 0; i < savedCount; ++i)
        savedColors[i] = device.GetActiveRenderColorSurface(i);
    const RenderSurfaceHandle savedDepth = device.GetActiveRenderDepthSurface();
    const int savedFace = device.GetActiveCubemapFace();
    const bool savedStencil = Vendra::g_GlobalAllowShaderStencil;
    Vendra::g_GlobalAllowShaderStencil = true;

    // Set by commands that switch targets, so a buffer that merely draws or sets values causes no
    // needless switch back.
    bool targetsChanged = false;
    ExecuteCommands(context, targetsChanged);

    // ExecuteCommands also returns here after a bad command, so targets changed before the error
    // are restored as well.
    if (targetsChanged)
    {
        // Without a saved colour surface there is no list to set, so the saved render texture
        // alone is made active.
        if (savedCount > 0)
            RenderTexture::SetActive(savedCount, savedColors, savedDepth, savedActive, 0, savedFace, 0);
        else
            RenderTexture::SetActive(savedActive, 0, savedFace);
    }
    Vendra::g_GlobalAllowShaderStencil = savedStencil;
}

void RenderingCommandBuffer::ExecuteCommands(Vendra::ShaderPassContext& context, bool& targetsChanged)
{
    GfxDevice& device = GetGfxDevice();
    // Values set by the global commands, and temporaries when created, go into this sheet of the
    // context. They are not taken back when the buffer ends.
    Vendra::PropertySheet& sheet = *context.properties;
    const uint8_t* const stream = m_Stream.data();
    const size_t size = m_Stream.size();
    size_t offset = 0;
    int32_t previous = -1;
    while (offset < size)
    {
        // Codes start at multiples of four. A payload that ends at 34 is followed by two bytes of
        // padding, and the next code is at 36.
        offset = (offset + 3u) & ~size_t(3);
        // Fewer than four bytes are left, which is too little for a code; playback ends without a
        // message.
        if (offset + 4u > size)
            break;
        int32_t code;
        std::memcpy(&code, stream + offset, 4);
        offset += 4;
        // The length of an unknown command cannot be known, so the next one cannot be found and
        // playback stops. The previous code is logged because a wrong length there is a likely
        // cause.
        if (code < 0 || code >= kRenderCommandTypeCount)
        {
            LogRepeatingStringWithFlags(Format("Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s",
                                               code, previous, m_Name.c_str())
                                            .c_str(),
                                        kCommandErrorMode);
            return;
        }
        // The reader below checks nothing, so the whole payload, with a draw-mesh command's
        // variable part, must be known to fit first.
        const size_t payloadSize = PayloadSize(code, stream + offset, size - offset);
        if (payloadSize == 0)
        {
            LogRepeatingStringWithFlags(
                Format("RenderingCommandBuffer: truncated command %d in %s", code, m_Name.c_str()).c_str(),
                kCommandErrorMode);
            return;
        }
        PayloadReader in(stream + offset);
        // Moves past the payload before the command runs, so a case may leave at any point with
        // break and the next command is still found.
        offset += payloadSize;
        previous = code;
        switch (code)
        {
            case kRenderCommandDrawRenderer:
            {
                Renderer* renderer = Resolve<Renderer>(in.Read<int32_t>());
                Ludra::Material* material = Resolve<Ludra::Material>(in.Read<int32_t>());
                const int subMesh = in.Read<int16_t>();
                const int pass = in.Read<int16_t>();
                // The break leaves the switch, not the loop: a missing object costs this one draw,
                // and later commands still run.
                if (renderer == nullptr || material == nullptr || material->GetShader() == nullptr)
                    break;
                // Refreshes the transform information when it is dirty.
                renderer->GetWorldAABB();
                const TransformInfo& info = renderer->GetTransformInfo();
                device.SetWorldMatrixAndType(info.worldMatrix, info.transformType);
                // The stored sub-mesh number is translated by the renderer into its own subset
                // number, which is what Render takes.
                const int subset = renderer->GetSubsetIndex(subMesh);
                ForEachPass(*material, pass, "DrawRenderer", context,
                            [&](const ChannelAssigns& channels) { renderer->Render(subset, channels); });
                break;
            }
            case kRenderCommandDrawMesh:
            {
                const Matrix4x4f matrix = in.Read<Matrix4x4f>();
                Mesh* mesh = Resolve<Mesh>(in.Read<int32_t>());
                Ludra::Material* material = Resolve<Ludra::Material>(in.Read<int32_t>());
                const int subMesh = in.Read<int16_t>();
                const int pass = in.Read<int16_t>();
                const int32_t propertyCount = in.Read<int32_t>();
                const int32_t floatCount = in.Read<int32_t>();
                if (mesh == nullptr || material == nullptr)
                    break;
                MaterialPropertyBlock block;
                // The float values begin right after the last 16-byte record. PayloadSize has
                // already shown that both parts lie within the stream.
                if (propertyCount > 0 && floatCount > 0)
                    ReadPropertyBlock(in.Position(), propertyCount, in.Position() + size_t(propertyCount) * 16u,
                                      floatCount, block);
                device.SetWorldMatrixAndType(matrix, 1);
                ForEachPass(*material, pass, "DrawMesh", context, [&](const ChannelAssigns& channels) {
                    // Applied for each pass, between setting the pass and drawing.
                    device.SetMaterialProperties(block);
                    DrawUtil::DrawMeshRaw(channels, *mesh, subMesh);
                });
                break;
            }
            case kRenderCommandSetRenderTarget:
            {
                RenderTexture* texture = Resolve<RenderTexture>(in.Read<int32_t>());
                const int builtin = in.Read<int32_t>();
                const int name = in.Read<int32_t>();
                // The lookup may replace the texture read from the stream. If it fails, the
                // earlier target stays active and later draws go there.
                if (GetAndCheckRT(builtin, name, "SetRenderTarget", texture))
                {
                    RenderTexture::SetActive(texture, 0, -1, 0);
                    targetsChanged = true;
                }
                break;
            }
            case kRenderCommandSetRenderTargets:
            {
                int count = in.Read<int32_t>();
                int32_t colorIDs[kRenderCommandMaxColorTargets], colorBuiltins[kRenderCommandMaxColorTargets],
                    colorNames[kRenderCommandMaxColorTargets];
                // The three arrays are stored at full length whatever the count, so all slots are
                // read to reach the depth fields behind them.
                for (int32_t& id : colorIDs)
                    id = in.Read<int32_t>();
                for (int32_t& builtin : colorBuiltins)
                    builtin = in.Read<int32_t>();
                for (int32_t& name : colorNames)
                    name = in.Read<int32_t>();
                RenderTexture* depthTexture = Resolve<RenderTexture>(in.Read<int32_t>());
                const int depthBuiltin = in.Read<int32_t>();
                const int depthName = in.Read<int32_t>();
                // Limited before it is used as a loop bound, since it comes from the stream and
                // the arrays have a fixed size.
                count = count < 0 ? 0 : (count > kRenderCommandMaxColorTargets ? kRenderCommandMaxColorTargets : count);
                RenderSurfaceHandle colors[kRenderCommandMaxColorTargets] = {};
                RenderTexture* active = nullptr;
                bool ok = true;
                for (int i = 0; i < count; ++i)
                {
                    RenderTexture* texture = Resolve<RenderTexture>(colorIDs[i]);
                    // The call stands to the left of &&, so it runs even after an earlier failure
                    // and each missing target gets its own warning.
                    ok = GetAndCheckRT(colorBuiltins[i], colorNames[i], "SetRenderTarget color buffer", texture) && ok;
                    // A null texture at this point stands for the frame buffer, and the back
                    // buffer's surface takes its place.
                    texture = EnsureRenderTextureIsCreated(texture);
                    colors[i] = texture != nullptr ? texture->GetColorSurface() : device.GetBackBufferColorSurface();
                    if (i == 0)
                        active = texture;
                }
                ok = GetAndCheckRT(depthBuiltin, depthName, "SetRenderTarget depth buffer", depthTexture) && ok;
                depthTexture = EnsureRenderTextureIsCreated(depthTexture);
                const RenderSurfaceHandle depth =
                    depthTexture != nullptr ? depthTexture->GetDepthSurface() : device.GetBackBufferDepthSurface();
                // One missing target cancels the whole change, and so does a count of zero, even
                // if the depth target was found.
                if (ok && count > 0)
                {
                    RenderTexture::SetActive(count, colors, depth, active, 0, -1, 0);
                    targetsChanged = true;
                }
                break;
            }
            case kRenderCommandBlit:
            {
                Texture* source = Resolve<Texture>(in.Read<int32_t>());
                const int sourceBuiltin = in.Read<int32_t>();
                const int sourceName = in.Read<int32_t>();
                RenderTexture* destination = Resolve<RenderTexture>(in.Read<int32_t>());
                const int destinationBuiltin = in.Read<int32_t>();
                const int destinationName = in.Read<int32_t>();
                Ludra::Material* material = Resolve<Ludra::Material>(in.Read<int32_t>());
                const int pass = in.Read<int16_t>();
                // The source may be a texture of another kind, which the lookup cannot hold. It
                // therefore gets its own variable and replaces the source only when a built-in or
                // temporary texture was found.
                RenderTexture* resolved = nullptr;
                const bool sourceOK = GetAndCheckRT(sourceBuiltin, sourceName, "Blit source", resolved);
                if (resolved != nullptr)
                    source = resolved;
                // Looked up even when the source failed, so both problems are logged in one run.
                const bool destinationOK =
                    GetAndCheckRT(destinationBuiltin, destinationName, "Blit destination", destination);
                if (!sourceOK || !destinationOK)
                    break;
                if (material != nullptr)
                    ImageFilters::Blit(source, destination, material, pass, true, -1);
                else
                    ImageFilters::Blit(source, destination);
                targetsChanged = true;
                break;
            }
            case kRenderCommandClearRenderTarget:
            {
                const ColorRGBAf color = in.Read<ColorRGBAf>();
                const uint32_t flags = in.Read<uint32_t>();
                const float depth = in.Read<float>();
                const int stencil = in.Read<int32_t>();
                // Acts on whatever target is active, so its place among the commands matters; the
                // target itself is not switched.
                device.Clear(flags, color, depth, stencil);
                break;
            }
            case kRenderCommandGetTemporaryRT:
            {
                const int32_t name = in.Read<int32_t>();
                const int width = in.Read<int32_t>();
                const int height = in.Read<int32_t>();
                const int colorFormat = in.Read<int32_t>();
                const int depthFormat = in.Read<int32_t>();
                const int filterMode = in.Read<int32_t>();
                const int readWrite = in.Read<int32_t>();
                const int antiAliasing = in.Read<int32_t>();
                RenderBufferManager* pool = GetRenderBufferManagerPtr();
                RenderTexture* texture =
                    pool != nullptr
                        ? pool->GetTempBuffer(width, height, depthFormat, colorFormat, 0, readWrite, antiAliasing)
                        : nullptr;
                // When no texture can be had, the name stays unregistered. A later command that
                // uses it logs a warning and is skipped.
                if (texture == nullptr)
                    break;
                texture->SetFilterMode(filterMode);
                // Bound under its name at once, so shaders can sample it without a separate
                // command; the list entry lets later commands find it by the same name and lets it
                // be released.
                sheet.SetTexture(PropertyName(name), texture);
                m_TempRTs.push_back(TemporaryRT {name, texture});
                break;
            }
            case kRenderCommandReleaseTemporaryRT:
            {
                const int32_t name = in.Read<int32_t>();
                for (size_t i = 0; i < m_TempRTs.size(); ++i)
                {
                    if (m_TempRTs[i].name != name)
                        continue;
                    if (RenderBufferManager* pool = GetRenderBufferManagerPtr(); pool != nullptr)
                        pool->ReleaseTempBuffer(m_TempRTs[i].texture);
                    // The last entry fills the gap, so the list's order is not kept. That does not
                    // upset the loop, which ends right after one entry has been released.
                    m_TempRTs[i] = m_TempRTs.back();
                    m_TempRTs.pop_back();
                    break;
                }
                break;
            }
            case kRenderCommandSetGlobalFloat:
            {
                // The name is read in a statement of its own, because the order in which function
                // arguments are evaluated is not fixed and two reads in one call could change
                // places.
                const int32_t name = in.Read<int32_t>();
                sheet.SetFloat(PropertyName(name), in.Read<float>());
                break;
            }
            case kRenderCommandSetGlobalVector:
            {
                const int32_t name = in.Read<int32_t>();
                sheet.SetVector(PropertyName(name), in.Read<Vector4f>());
                break;
            }
            case kRenderCommandSetGlobalMatrix:
            {
                const int32_t name = in.Read<int32_t>();
                sheet.SetMatrix(PropertyName(name), in.Read<Matrix4x4f>());
                break;
            }
            case kRenderCommandSetGlobalTexture:
            {
                // This is the property to set; the name read last is that of the temporary texture
                // to look up.
                const int32_t property = in.Read<int32_t>();
                RenderTexture* texture = Resolve<RenderTexture>(in.Read<int32_t>());
                const int builtin = in.Read<int32_t>();
                const int name = in.Read<int32_t>();
                if (GetAndCheckRT(builtin, name, "SetGlobalTexture", texture))
                    sheet.SetTexture(PropertyName(property), texture);
                break;
            }
            // Reached by a code within range that has no case; its payload has already been passed
            // over, so playback goes on.
            default:
                break;
        }
    }
}
