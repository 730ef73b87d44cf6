// Our stand-in for the platform's GPU interface on a machine that has none:
// the objects the Metal back end and the shell call, with the same numbers
// for formats, actions and types. Buffers and textures hold their bytes
// (shared storage), a pass's Clear load action fills its attachments, blit
// copies copy; draws are recorded, not rasterised. Every encoder call is one
// line of its command buffer's log. The library "compiler" only finds the
// entry points by name and refuses an empty text or unbalanced braces.
//
// Objects are reference counted with shared pointers: a strong reference is
// a Ref, a weak one a raw pointer. A render encoder keeps a strong reference
// to everything bound on it (its command buffer keeps the encoder), as the
// GPU would read it until the buffer completes. Everything runs on the caller's thread
// except completion, which runs on the device's own thread unless the
// device is in manual mode (tests), where CompleteThrough decides.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace mtl
{
template <class T>
using Ref = std::shared_ptr<T>;

// Pixel formats by number (the ones this tree names).
enum PixelFormat : uint32_t
{
    kPixelFormatInvalid = 0,
    kPixelFormatA8Unorm = 1,
    kPixelFormatR8Unorm = 10,
    kPixelFormatR16Unorm = 20,
    kPixelFormatR16Float = 25,
    kPixelFormatB5G6R5Unorm = 40,
    kPixelFormatA1BGR5Unorm = 41,
    kPixelFormatABGR4Unorm = 42,
    kPixelFormatR32Sint = 53,
    kPixelFormatR32Float = 55,
    kPixelFormatRG16Float = 65,
    kPixelFormatRGBA8Unorm = 70,
    kPixelFormatRGBA8Unorm_sRGB = 71,
    kPixelFormatBGRA8Unorm = 80,
    kPixelFormatBGRA8Unorm_sRGB = 81,
    kPixelFormatRGB10A2Unorm = 90,
    kPixelFormatRG11B10Float = 92,
    kPixelFormatRG32Sint = 103,
    kPixelFormatRG32Float = 105,
    kPixelFormatRGBA16Float = 115,
    kPixelFormatRGBA32Sint = 123,
    kPixelFormatRGBA32Float = 125,
    kPixelFormatPVRTC_RGB_2BPP = 160,
    kPixelFormatPVRTC_RGBA_2BPP = 164,
    kPixelFormatPVRTC_RGB_4BPP = 162,
    kPixelFormatPVRTC_RGBA_4BPP = 166,
    kPixelFormatEAC_R11Unorm = 170,
    kPixelFormatEAC_R11Snorm = 172,
    kPixelFormatEAC_RG11Unorm = 174,
    kPixelFormatEAC_RG11Snorm = 176,
    kPixelFormatEAC_RGBA8 = 178,
    kPixelFormatETC2_RGB8 = 180,
    kPixelFormatETC2_RGB8A1 = 182,
    kPixelFormatDepth32Float = 252,
    kPixelFormatStencil8 = 253
};

enum TextureType : uint32_t
{
    kTextureType1D = 0,
    kTextureType2D = 2,
    kTextureType2DMultisample = 4,
    kTextureTypeCube = 5,
    kTextureType3D = 7
};

enum LoadAction : uint32_t
{
    kLoadActionDontCare = 0,
    kLoadActionLoad = 1,
    kLoadActionClear = 2
};

enum StoreAction : uint32_t
{
    kStoreActionDontCare = 0,
    kStoreActionStore = 1,
    kStoreActionMultisampleResolve = 2
};

enum PrimitiveType : uint32_t
{
    kPrimitiveTypePoint = 0,
    kPrimitiveTypeLine = 1,
    kPrimitiveTypeLineStrip = 2,
    kPrimitiveTypeTriangle = 3,
    kPrimitiveTypeTriangleStrip = 4
};

enum IndexType : uint32_t
{
    kIndexTypeUInt16 = 0,
    kIndexTypeUInt32 = 1
};

enum VertexStepFunction : uint32_t
{
    kVertexStepFunctionConstant = 0,
    kVertexStepFunctionPerVertex = 1
};

enum FunctionType : uint32_t
{
    kFunctionTypeVertex = 1,
    kFunctionTypeFragment = 2
};

// Byte sizes of a format: a pixel's, or a compressed block's with its size in pixels.
struct FormatBlock
{
    uint32_t bytes = 0;
    uint32_t width = 1;
    uint32_t height = 1;
};
FormatBlock GetFormatBlock(uint32_t format);
// Bytes of a tight image of the size (0 for an unknown format).
size_t ImageBytes(uint32_t format, size_t width, size_t height);
size_t RowBytes(uint32_t format, size_t width);
size_t RowCount(uint32_t format, size_t height);

struct Origin
{
    size_t x = 0, y = 0, z = 0;
};
struct Size
{
    size_t width = 0, height = 0, depth = 0;
};
struct Region
{
    Origin origin;
    Size size;
    static Region Make2D(size_t x, size_t y, size_t w, size_t h) { return Region{{x, y, 0}, {w, h, 1}}; }
    static Region Make3D(size_t x, size_t y, size_t z, size_t w, size_t h, size_t d)
    {
        return Region{{x, y, z}, {w, h, d}};
    }
};
struct Viewport
{
    double originX = 0, originY = 0, width = 0, height = 0, znear = 0, zfar = 1;
};
struct ScissorRect
{
    size_t x = 0, y = 0, width = 0, height = 0;
};
struct ClearColor
{
    double red = 0, green = 0, blue = 0, alpha = 0;
};

// What a call that can fail reports.
struct Error
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};

class Object : public std::enable_shared_from_this<Object>
{
public:
    virtual ~Object() = default;
    std::string label;
};

// A descriptor class as the bundle answers it by name; New makes an
// instance of the descriptor type when the class is that type's.
struct Class
{
    std::string name;
    template <class T>
    Ref<T> New() const
    {
        return name == T::kClassName ? std::make_shared<T>() : nullptr;
    }
};

// The framework bundle: classNamed: for the descriptor classes.
class Bundle
{
public:
    static Bundle* Shared();
    const Class* ClassNamed(const std::string& name) const;
};

struct TextureDescriptor;
class Texture;

class Buffer : public Object
{
public:
    explicit Buffer(size_t length) : m_Bytes(length) {}
    size_t Length() const { return m_Bytes.size(); }
    uint8_t* Contents() { return m_Bytes.data(); }
    // A texture over these bytes from offset, rows bytesPerRow apart: what
    // one writes the other reads. It keeps the buffer. Null unless the
    // descriptor is a single-level, single-sample 2D texture of an
    // uncompressed format whose rows fit bytesPerRow and the buffer.
    Ref<Texture> NewTextureWithDescriptor(const TextureDescriptor& descriptor, size_t offset, size_t bytesPerRow);

private:
    std::vector<uint8_t> m_Bytes;
};

struct TextureDescriptor
{
    static constexpr const char* kClassName = "MTLTextureDescriptor";
    static Ref<TextureDescriptor> Texture2DDescriptor(uint32_t format, size_t width, size_t height, bool mipmapped);
    uint32_t textureType = kTextureType2D;
    uint32_t pixelFormat = kPixelFormatRGBA8Unorm;
    size_t width = 1;
    size_t height = 1;
    size_t depth = 1;
    size_t mipmapLevelCount = 1;
    size_t arrayLength = 1;
    size_t sampleCount = 1;
};

class Texture : public Object
{
public:
    explicit Texture(const TextureDescriptor& descriptor);
    // Over a buffer's bytes (Buffer::NewTextureWithDescriptor checks the fit).
    Texture(const TextureDescriptor& descriptor, Ref<Buffer> storage, size_t offset, size_t bytesPerRow);
    // The buffer whose bytes the texture uses, or null.
    Buffer* StorageBuffer() const { return m_Storage.get(); }
    uint32_t TextureType() const { return m_Desc.textureType; }
    uint32_t PixelFormat() const { return m_Desc.pixelFormat; }
    size_t Width() const { return m_Desc.width; }
    size_t Height() const { return m_Desc.height; }
    size_t Depth() const { return m_Desc.depth; }
    size_t MipmapLevelCount() const { return m_Desc.mipmapLevelCount; }
    size_t SampleCount() const { return m_Desc.sampleCount; }
    size_t Slices() const { return m_Desc.textureType == kTextureTypeCube ? 6 : m_Desc.arrayLength; }

    // False (nothing written or read) for a region outside the level, a
    // level or slice the texture lacks, or a row size that does not fit.
    // A bytesPerRow of 0 takes the tight row size (compressed formats).
    bool ReplaceRegion(const Region& region, size_t level, size_t slice, const void* bytes, size_t bytesPerRow,
                       size_t bytesPerImage);
    bool ReplaceRegion(const Region& region, size_t level, const void* bytes, size_t bytesPerRow)
    {
        return ReplaceRegion(region, level, 0, bytes, bytesPerRow, 0);
    }
    bool GetBytes(void* out, size_t bytesPerRow, const Region& region, size_t level, size_t slice = 0) const;
    // Fills every pixel of a level and slice with one pixel's bytes.
    void Fill(size_t level, size_t slice, const void* pixel, size_t pixelBytes);
    size_t LevelWidth(size_t level) const;
    size_t LevelHeight(size_t level) const;
    size_t LevelDepth(size_t level) const;

private:
    bool Locate(const Region& region, size_t level, size_t slice, size_t& rowBytes, uint8_t*& base) const;

    TextureDescriptor m_Desc;
    // Level-major: each level holds its slices, each slice its depth images.
    // Empty for a texture over a buffer.
    std::vector<std::vector<uint8_t>> m_Levels;
    Ref<Buffer> m_Storage;
    size_t m_StorageOffset = 0;
    size_t m_StorageRowBytes = 0;
};

struct SamplerDescriptor
{
    static constexpr const char* kClassName = "MTLSamplerDescriptor";
    uint32_t minFilter = 0;
    uint32_t magFilter = 0;
    uint32_t mipFilter = 0;  // 0 not mipmapped, 1 nearest, 2 linear
    size_t maxAnisotropy = 1;
    uint32_t sAddressMode = 0;
    uint32_t tAddressMode = 0;
    uint32_t rAddressMode = 0;
    std::string label;
};
class SamplerState : public Object
{
public:
    explicit SamplerState(const SamplerDescriptor& d) : descriptor(d) { label = d.label; }
    SamplerDescriptor descriptor;
};

struct StencilDescriptor
{
    static constexpr const char* kClassName = "MTLStencilDescriptor";
    uint32_t stencilCompareFunction = 7;
    uint32_t stencilFailureOperation = 0;
    uint32_t depthFailureOperation = 0;
    uint32_t depthStencilPassOperation = 0;
    uint32_t readMask = 0xFF;
    uint32_t writeMask = 0xFF;
};
struct DepthStencilDescriptor
{
    static constexpr const char* kClassName = "MTLDepthStencilDescriptor";
    uint32_t depthCompareFunction = 7;
    bool depthWriteEnabled = false;
    Ref<StencilDescriptor> frontFaceStencil;
    Ref<StencilDescriptor> backFaceStencil;
    std::string label;
};
class DepthStencilState : public Object
{
public:
    explicit DepthStencilState(const DepthStencilDescriptor& d) : descriptor(d) { label = d.label; }
    DepthStencilDescriptor descriptor;
};

class Function : public Object
{
public:
    Function(std::string name, uint32_t type) : m_Name(std::move(name)), m_Type(type) {}
    const std::string& Name() const { return m_Name; }
    uint32_t FunctionType() const { return m_Type; }

private:
    std::string m_Name;
    uint32_t m_Type;
};

class Library : public Object
{
public:
    explicit Library(std::vector<Ref<Function>> functions) : m_Functions(std::move(functions)) {}
    Ref<Function> NewFunctionWithName(const std::string& name) const;
    std::vector<std::string> FunctionNames() const;

private:
    std::vector<Ref<Function>> m_Functions;
};

struct VertexAttributeDescriptor
{
    static constexpr const char* kClassName = "MTLVertexAttributeDescriptor";
    uint32_t format = 0;
    size_t offset = 0;
    size_t bufferIndex = 0;
};
struct VertexBufferLayoutDescriptor
{
    static constexpr const char* kClassName = "MTLVertexBufferLayoutDescriptor";
    size_t stride = 0;
    uint32_t stepFunction = kVertexStepFunctionPerVertex;
    size_t stepRate = 1;
};
struct VertexDescriptor
{
    static constexpr const char* kClassName = "MTLVertexDescriptor";
    static constexpr int kMaxAttributes = 31;
    static constexpr int kMaxLayouts = 31;
    Ref<VertexAttributeDescriptor> attributes[kMaxAttributes];
    Ref<VertexBufferLayoutDescriptor> layouts[kMaxLayouts];
};

struct RenderPipelineColorAttachmentDescriptor
{
    static constexpr const char* kClassName = "MTLRenderPipelineColorAttachmentDescriptor";
    uint32_t pixelFormat = 0;
    bool blendingEnabled = false;
    uint32_t sourceRGBBlendFactor = 1;
    uint32_t destinationRGBBlendFactor = 0;
    uint32_t rgbBlendOperation = 0;
    uint32_t sourceAlphaBlendFactor = 1;
    uint32_t destinationAlphaBlendFactor = 0;
    uint32_t alphaBlendOperation = 0;
    uint32_t writeMask = 15;
};
struct RenderPipelineDescriptor
{
    static constexpr const char* kClassName = "MTLRenderPipelineDescriptor";
    static constexpr int kMaxColorAttachments = 8;
    Ref<Function> vertexFunction;
    Ref<Function> fragmentFunction;
    Ref<VertexDescriptor> vertexDescriptor;
    Ref<RenderPipelineColorAttachmentDescriptor> colorAttachments[kMaxColorAttachments];
    uint32_t depthAttachmentPixelFormat = 0;
    uint32_t stencilAttachmentPixelFormat = 0;
    size_t sampleCount = 1;
    std::string label;
};
class RenderPipelineState : public Object
{
public:
    explicit RenderPipelineState(const RenderPipelineDescriptor& d) : descriptor(d) { label = d.label; }
    RenderPipelineDescriptor descriptor;
};

struct RenderPassAttachmentDescriptor
{
    static constexpr const char* kClassName = "MTLRenderPassAttachmentDescriptor";
    Ref<Texture> texture;
    size_t level = 0;
    size_t slice = 0;
    uint32_t loadAction = kLoadActionLoad;
    uint32_t storeAction = kStoreActionStore;
    Ref<Texture> resolveTexture;
};
struct RenderPassColorAttachmentDescriptor : RenderPassAttachmentDescriptor
{
    static constexpr const char* kClassName = "MTLRenderPassColorAttachmentDescriptor";
    ClearColor clearColor;
};
struct RenderPassDepthAttachmentDescriptor : RenderPassAttachmentDescriptor
{
    static constexpr const char* kClassName = "MTLRenderPassDepthAttachmentDescriptor";
    double clearDepth = 1.0;
};
struct RenderPassStencilAttachmentDescriptor : RenderPassAttachmentDescriptor
{
    static constexpr const char* kClassName = "MTLRenderPassStencilAttachmentDescriptor";
    uint32_t clearStencil = 0;
};
struct RenderPassDescriptor
{
    static constexpr const char* kClassName = "MTLRenderPassDescriptor";
    Ref<RenderPassColorAttachmentDescriptor> colorAttachments[8];
    Ref<RenderPassDepthAttachmentDescriptor> depthAttachment;
    Ref<RenderPassStencilAttachmentDescriptor> stencilAttachment;
};

class CommandBuffer;
class Device;

// Where the encoders' lines go: their command buffer's log, when the device
// keeps logs.
class CommandEncoder : public Object
{
public:
    explicit CommandEncoder(CommandBuffer& buffer);
    void EndEncoding();
    bool IsEnded() const { return m_Ended; }

protected:
    void Log(const std::string& line);
    // The device's choice when the encoder was made: a draw asks per call.
    bool Logging() const { return m_Logging; }
    CommandBuffer* m_Buffer;
    bool m_Logging;
    bool m_Ended = false;
};

class RenderCommandEncoder final : public CommandEncoder
{
public:
    RenderCommandEncoder(CommandBuffer& buffer, const RenderPassDescriptor& pass);
    const RenderPassDescriptor& Pass() const { return m_Pass; }

    void SetRenderPipelineState(RenderPipelineState* state);
    void SetDepthStencilState(DepthStencilState* state);
    void SetStencilReferenceValue(uint32_t value);
    void SetCullMode(uint32_t mode);
    void SetFrontFacingWinding(uint32_t winding);
    void SetDepthBias(float bias, float slopeScale, float clamp);
    void SetTriangleFillMode(uint32_t mode);
    void SetViewport(const Viewport& viewport);
    void SetScissorRect(const ScissorRect& rect);
    void SetVertexBuffer(Buffer* buffer, size_t offset, size_t index);
    void SetFragmentBuffer(Buffer* buffer, size_t offset, size_t index);
    void SetVertexTexture(Texture* texture, size_t index);
    void SetFragmentTexture(Texture* texture, size_t index);
    void SetVertexSamplerState(SamplerState* sampler, size_t index);
    void SetFragmentSamplerState(SamplerState* sampler, size_t index);
    void DrawPrimitives(uint32_t type, size_t vertexStart, size_t vertexCount);
    void DrawIndexedPrimitives(uint32_t type, size_t indexCount, uint32_t indexType, Buffer* indexBuffer,
                               size_t indexBufferOffset);

    int DrawCount() const { return m_Draws; }
    RenderPipelineState* CurrentPipeline() const { return m_Pipeline; }
    DepthStencilState* CurrentDepthStencil() const { return m_DepthStencil; }
    Buffer* VertexBufferAt(size_t index) const { return index < 31 ? m_VertexBuffers[index] : nullptr; }
    size_t VertexOffsetAt(size_t index) const { return index < 31 ? m_VertexOffsets[index] : 0; }
    Buffer* FragmentBufferAt(size_t index) const { return index < 31 ? m_FragmentBuffers[index] : nullptr; }
    size_t FragmentOffsetAt(size_t index) const { return index < 31 ? m_FragmentOffsets[index] : 0; }
    Texture* FragmentTextureAt(size_t index) const { return index < 31 ? m_FragmentTextures[index] : nullptr; }
    SamplerState* FragmentSamplerAt(size_t index) const { return index < 16 ? m_FragmentSamplers[index] : nullptr; }

private:
    // Keeps a bound object alive as long as the encoder (one made through a
    // Ref; a binding that replaces another keeps both, as the draws encoded
    // before read the first).
    void Keep(Object* object);

    RenderPassDescriptor m_Pass;
    std::unordered_map<const Object*, Ref<Object>> m_Kept;
    RenderPipelineState* m_Pipeline = nullptr;
    DepthStencilState* m_DepthStencil = nullptr;
    Buffer* m_VertexBuffers[31] = {};
    size_t m_VertexOffsets[31] = {};
    Buffer* m_FragmentBuffers[31] = {};
    size_t m_FragmentOffsets[31] = {};
    Texture* m_FragmentTextures[31] = {};
    SamplerState* m_FragmentSamplers[16] = {};
    int m_Draws = 0;
};

class BlitCommandEncoder final : public CommandEncoder
{
public:
    using CommandEncoder::CommandEncoder;
    // Copies at once (the substitute has no queue of its own to wait on).
    bool CopyFromTexture(Texture* source, size_t sourceSlice, size_t sourceLevel, Origin sourceOrigin, Size sourceSize,
                         Texture* destination, size_t destinationSlice, size_t destinationLevel,
                         Origin destinationOrigin);
    void GenerateMipmapsForTexture(Texture* texture);
};

class Drawable;

class CommandBuffer : public Object
{
public:
    using Handler = std::function<void(CommandBuffer&)>;
    explicit CommandBuffer(Device& device) : m_Device(&device) {}

    Ref<RenderCommandEncoder> RenderCommandEncoderWithDescriptor(const RenderPassDescriptor& pass);
    Ref<BlitCommandEncoder> NewBlitCommandEncoder();
    void AddCompletedHandler(Handler handler);
    void PresentDrawable(const Ref<Drawable>& drawable);
    void Commit();
    void WaitUntilCompleted();

    bool IsCommitted() const { return m_Committed; }
    bool IsCompleted() const { return m_Completed.load(); }
    uint64_t CommitNumber() const { return m_CommitNumber; }
    Device& GetDevice() const { return *m_Device; }
    // The lines of every encoder made on this buffer, in order.
    const std::vector<std::string>& Log() const { return m_Log; }
    void AppendLog(const std::string& line) { m_Log.push_back(line); }
    int RenderPassCount() const { return m_Passes; }

private:
    friend class Device;
    void RunCompletion();

    Device* m_Device;
    std::vector<std::string> m_Log;
    std::vector<Handler> m_Handlers;
    std::vector<Ref<Drawable>> m_Presents;
    std::vector<Ref<Object>> m_Encoders;
    bool m_Committed = false;
    std::atomic<bool> m_Completed{false};
    uint64_t m_CommitNumber = 0;
    int m_Passes = 0;
};

class CommandQueue : public Object
{
public:
    explicit CommandQueue(Device& device) : m_Device(&device) {}
    Ref<CommandBuffer> NewCommandBuffer();

private:
    Device* m_Device;
};

class Device : public Object
{
public:
    // Manual devices complete committed buffers only when told to.
    enum class Completion
    {
        OwnThread,
        Manual
    };
    static Ref<Device> Create(std::string name, Completion completion);
    ~Device() override;

    const std::string& Name() const { return m_Name; }
    Ref<CommandQueue> NewCommandQueue();
    // Null for a length of 0 or above 256 MiB.
    Ref<Buffer> NewBufferWithLength(size_t length, uint32_t options);
    Ref<Buffer> NewBufferWithBytes(const void* bytes, size_t length, uint32_t options);
    // Null for a zero size, an invalid format or more than 4 samples.
    Ref<Texture> NewTextureWithDescriptor(const TextureDescriptor& descriptor);
    Ref<SamplerState> NewSamplerStateWithDescriptor(const SamplerDescriptor& descriptor);
    Ref<DepthStencilState> NewDepthStencilStateWithDescriptor(const DepthStencilDescriptor& descriptor);
    // Null with an error for a missing or mismatched function, an attribute
    // of invalid format or outside the layouts.
    Ref<RenderPipelineState> NewRenderPipelineStateWithDescriptor(const RenderPipelineDescriptor& descriptor,
                                                                  Error* error);
    // Null with an error for an empty text or unbalanced braces.
    Ref<Library> NewLibraryWithSource(const std::string& source, Error* error);

    // The encoders' lines are kept (on by default); off, nothing is written.
    void SetLogging(bool on) { m_Logging = on; }
    bool Logging() const { return m_Logging; }
    // Counts what was made, for tests and the run summary.
    int PipelinesCreated() const { return m_Pipelines; }
    int LibrariesCompiled() const { return m_Libraries; }
    const std::string& LastLibrarySource() const { return m_LastSource; }
    int PassesEncoded() const { return m_Passes.load(); }
    int DrawsEncoded() const { return m_Draws.load(); }
    void CountPass() { m_Passes++; }
    void CountDraw() { m_Draws++; }

    // Called on the committing thread as each buffer is committed, before it
    // can complete: how a test reads a frame's whole log.
    using CommitObserver = std::function<void(const CommandBuffer&)>;
    void SetCommitObserver(CommitObserver observer) { m_CommitObserver = std::move(observer); }

    // Manual completion: runs the completion of every committed buffer
    // whose commit number is at most the given one, in commit order.
    void CompleteThrough(uint64_t commitNumber);
    // Waits until every committed buffer has completed (own thread) or
    // completes them all (manual).
    void WaitIdle();
    uint64_t LastCommitNumber() const { return m_CommitCount; }

private:
    friend class CommandBuffer;
    Device(std::string name, Completion completion);
    void Submit(const Ref<CommandBuffer>& buffer);
    void Wait(CommandBuffer& buffer);
    void Worker();

    std::string m_Name;
    Completion m_Completion;
    bool m_Logging = true;
    CommitObserver m_CommitObserver;
    int m_Pipelines = 0;
    int m_Libraries = 0;
    std::string m_LastSource;
    std::atomic<int> m_Passes{0};
    std::atomic<int> m_Draws{0};
    uint64_t m_CommitCount = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::deque<Ref<CommandBuffer>> m_Pending;
    bool m_Stop = false;
    std::thread m_Thread;
};

// A drawable of a layer: its texture until presented.
class Drawable : public Object
{
public:
    explicit Drawable(Ref<Texture> texture) : m_Texture(std::move(texture)) {}
    const Ref<Texture>& GetTexture() const { return m_Texture; }
    bool Presented() const { return m_Presented; }
    void MarkPresented() { m_Presented = true; }

private:
    Ref<Texture> m_Texture;
    bool m_Presented = false;
};

// The view's Metal layer: its settings, its size and the drawables it hands
// out. nextDrawable is null when the layer has no device or size, or when a
// test withholds drawables.
class MetalLayer : public Object
{
public:
    Ref<Drawable> NextDrawable();

    bool presentsWithTransaction = true;
    bool drawsAsynchronously = false;
    float backgroundColor[4] = {0, 0, 0, 0};
    Ref<Device> device;
    uint32_t pixelFormat = kPixelFormatBGRA8Unorm;
    bool framebufferOnly = true;
    size_t drawableWidth = 0;
    size_t drawableHeight = 0;
    bool withholdDrawables = false;
    bool drawablesWithoutTexture = false;
    int drawablesHandedOut = 0;
    int presents = 0;
};
}  // namespace mtl
