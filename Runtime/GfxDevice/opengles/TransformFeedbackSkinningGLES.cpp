/*
 * Turns skinning requests into transform feedback draws. SkinMesh finds or builds a program for
 * the pose's bone count, bone storage, bones per vertex and channel mask, then queues the request;
 * RunQueue draws the queue and captures into the destination buffers. Update must have run on the
 * pose first, because it picks the storage method, which decides the shader text. Programs, the
 * common fragment shader and the queue sit in one process-wide cache that
 * CleanupTransformFeedbackShaders empties.
 */
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/BuffersGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr uint32_t kSkinPosition = 1u << kShaderChannelVertex;
constexpr uint32_t kSkinNormal = 1u << kShaderChannelNormal;
constexpr uint32_t kSkinTangent = 1u << kShaderChannelTangent;

// A bone takes three vec4 uniforms, and ten vec4 are held back. 1024 components give (256 - 10) /
// 3 = 82, and since the test is strict, a rounded count of 80 passes and 88 does not.
bool UniformMethodFits(int boneCount)
{
    return boneCount < (gGraphicsCaps.gles.maxVertexUniforms / 4 - 10) / 3;
}
// 48 bytes are one bone, three rows of four floats. A block of 16384 bytes holds 16384 / 48 = 341
// bones.
bool UniformBufferMethodFits(int boneCount)
{
    return gGraphicsCaps.gles.useBonePaletteInUniformBuffer &&
           gGraphicsCaps.gles.maxUniformBlockSize / 48 >= boneCount;
}

// Keeps the bones in CPU memory and uploads them for each draw, because uniform values belong to
// the program and several poses can share one. The upload goes to the program in use, so RunQueue
// must switch programs first.
class UniformTFMethod final : public gles::TFMethod
{
public:
    UniformTFMethod() : TFMethod(0) {}
    float* MapBoneBuffer(int floatCount) override
    {
        m_Floats.resize(size_t(floatCount));
        return m_Floats.data();
    }
    void UnmapBoneBuffer() override {}
    void BindForRendering(int location) override
    {
        gCoreFuncGLES.glUniform4fv(location, GLsizei(m_Floats.size() / 4), m_Floats.data());
    }
    bool IsBoneCountSupported(int boneCount) const override { return UniformMethodFits(boneCount); }

private:
    std::vector<float> m_Floats;
};

// Keeps the bones in a uniform buffer from the buffer manager, released when it is replaced or the
// method dies. A failed acquire leaves the pointer null, so the later steps test it.
class UniformBufferTFMethod final : public gles::TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(1) {}
    ~UniformBufferTFMethod() override
    {
        if (m_Buffer != nullptr)
            m_Buffer->Release();
    }
    float* MapBoneBuffer(int floatCount) override
    {
        const size_t size = size_t(floatCount) * 4;
        // Takes another buffer when writing to this one would stall or when it is too small. A
        // smaller palette keeps the larger buffer and maps only its first bytes.
        if (m_Buffer != nullptr && (BufferUpdateCausesStallGLES(*m_Buffer) || m_Buffer->GetSize() < size))
        {
            m_Buffer->Release();
            m_Buffer = nullptr;
        }
        if (m_Buffer == nullptr)
            m_Buffer = GetBufferManagerGLES().AcquireBuffer(size, 6);
        if (m_Buffer == nullptr)
            return nullptr;
        m_Buffer->EnsureStorage(m_Buffer->GetSize());
        return static_cast<float*>(m_Buffer->Map(0, size, 0x2A));
    }
    void UnmapBoneBuffer() override
    {
        if (m_Buffer == nullptr)
            return;
        m_Buffer->Unmap();
        m_Buffer->RecordUpdate();
    }
    void BindForRendering(int) override
    {
        if (m_Buffer != nullptr)
            gCoreFuncGLES.glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetBuffer());
    }
    void DoneRendering() override
    {
        if (m_Buffer != nullptr)
            m_Buffer->RecordRender();
    }
    bool IsBoneCountSupported(int boneCount) const override { return UniformBufferMethodFits(boneCount); }

private:
    DataBufferGLES* m_Buffer = nullptr;
};

// Keeps the bones in textures three texels wide, with a texel per matrix row and a texture row per
// bone. Uploads and draws both use m_Textures[m_Current].
class TextureTFMethod final : public gles::TFMethod
{
public:
    TextureTFMethod() : TFMethod(2) { gCoreFuncGLES.glGenTextures(3, m_Textures); }
    ~TextureTFMethod() override
    {
        if (gCoreFuncGLES.glDeleteTextures != nullptr)
            gCoreFuncGLES.glDeleteTextures(3, m_Textures);
    }
    float* MapBoneBuffer(int floatCount) override
    {
        m_BoneCount = floatCount / 12;
        if (m_Floats.size() < size_t(floatCount))
            m_Floats.resize(size_t(floatCount));
        return m_Floats.data();
    }
    void UnmapBoneBuffer() override
    {
        const CoreFuncGLES& gl = gCoreFuncGLES;
        BindCurrent();
        if (m_Heights[m_Current] < m_BoneCount)
        {
            // ES 3 can't filter this float format linearly without an extension, and the default
            // minification filter expects mipmaps. With either, the texture would be incomplete
            // and the shader couldn't read the bones.
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_BoneCount, 0, GL_RGBA, GL_FLOAT, m_Floats.data());
            m_Heights[m_Current] = m_BoneCount;
        }
        else
            gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_BoneCount, GL_RGBA, GL_FLOAT, m_Floats.data());
    }
    void BindForRendering(int) override { BindCurrent(); }
    void DoneRendering() override
    {
        gCoreFuncGLES.glBindTexture(GL_TEXTURE_2D, 0);
        m_Current = (m_Current + 1) % 3;
    }
    bool IsBoneCountSupported(int boneCount) const override { return gGraphicsCaps.maxTextureSize >= boneCount; }

private:
    void BindCurrent()
    {
        // Unit 0 changes behind the state cache: it forgets that unit.
        DeviceStateGLES& state = *g_DeviceStateGLES;
        gles::ActivateTextureUnit(state, 0);
        gles::Invalidate(state.textures[0]);
        gCoreFuncGLES.glBindTexture(GL_TEXTURE_2D, m_Textures[m_Current]);
    }

    std::vector<float> m_Floats;
    GLuint m_Textures[3] = {};
    int m_Current = 0;
    int m_BoneCount = 0;
    int m_Heights[3] = {};
};

struct ShaderRecord
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    GLint bonesLocation = -1;  // uniform or sampler location, or block index
};

// A request waiting for RunQueue. It owns nothing: the pose and the buffers must stay alive until
// the queue has run, and the record points into the shader map, whose nodes stay in place when
// others are added.
struct SkinOperation
{
    const ShaderRecord* record;
    TransformFeedbackSkinning::SkinSource source;
    DataBufferGLES* destination;
    TransformFeedbackSkinPoseBuffer* pose;
    DataBufferGLES* influences;
    int vertexCount;
    int bonesPerVertex;
    uint32_t channelMask;
};

struct SkinningCaches
{
    std::map<uint64_t, ShaderRecord> shaders;
    GLuint fragmentShader = 0;
    // Keyed by program, so requests that share one run next to each other, in the order they were
    // added.
    std::multimap<GLuint, SkinOperation> queue;
};

SkinningCaches& Skinning()
{
    // Never destroyed, so no destructor runs at process exit; CleanupTransformFeedbackShaders
    // releases the GL objects.
    static SkinningCaches* caches = new SkinningCaches();
    return *caches;
}

// An ES 3 program doesn't link without a fragment shader, so this minimal one is attached. With
// rasterisation off it never runs.
const char* const kSkinFragment = "#version 300 es\n"
                                  "precision lowp float;\n"
                                  "out lowp vec4 color;\n"
                                  "void main() { color = vec4(1.0); }\n";

std::string ShaderLog(GLuint shader)
{
    char log[513] = {};
    GLsizei length = 0;
    gCoreFuncGLES.glGetShaderInfoLog(shader, 512, &length, log);
    return std::string(log, size_t(length < 0 ? 0 : length));
}

bool CompileSkinShader(GLuint shader, const std::string& text)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const char* source = text.c_str();
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled != 0;
}

// Normal and tangent inputs and outputs are declared for the channels the
// mesh has (mask bits 1 and 7), the ones transform feedback captures: every
// position-carrying mask would otherwise declare both, reading unbound
// attributes into outputs nobody captures.
std::string SkinVertexShader(int boneCount, int bonesPerVertex, int methodKind, uint32_t channelMask)
{
    const bool normal = (channelMask & kSkinNormal) != 0;
    const bool tangent = (channelMask & kSkinTangent) != 0;
    std::ostringstream s;
    s << "#version 300 es\n\nconst int max_bone_count = " << boneCount << ";\n"
      << "const highp float max_bone_count_inv = 1.0 / float(max_bone_count);\n"
      << "const highp float half_texel = 0.5 * max_bone_count_inv;\n";
    s << "layout(location = 0) in vec3 in_vertex;\n";
    if (normal)
        s << "layout(location = 2) in vec3 in_normal;\n";
    if (tangent)
        s << "layout(location = 3) in vec4 in_tangent;\n";
    if (bonesPerVertex == 2)
        s << "layout(location = 4) in ivec2 in_boneIndices;\nlayout(location = 5) in vec2 in_boneWeights;\n";
    else if (bonesPerVertex == 4)
        s << "layout(location = 4) in ivec4 in_boneIndices;\nlayout(location = 5) in vec4 in_boneWeights;\n";
    else
        s << "layout(location = 4) in int in_boneIndices;\n";
    s << "out vec3 out_pos;\n";
    if (normal)
        s << "out vec3 out_normal;\n";
    if (tangent)
        s << "out vec4 out_tangent;\n";
    // Each variant defines GET_MATRIX with the bone's three rows as columns of a mat4, so the code
    // after it doesn't depend on the storage. The texture variant samples texel centres: 0.166,
    // 0.5 and 0.833 across, and for bone 5 of 24 a height of 5 / 24 + 0.5 / 24 = 0.229.
    if (methodKind == 1)
        s << "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"
          << "#define GET_MATRIX(idx) mat4(Matrices.bones[(idx) * 3 + 0], Matrices.bones[(idx) * 3 + 1], "
             "Matrices.bones[(idx) * 3 + 2], vec4(0.0, 0.0, 0.0, 1.0))\n";
    else if (methodKind == 2)
        // highp: a vertex shader's samplers are lowp by default, and Mesa
        // then reads the bones about 1e-5 (relative) off.
        s << "uniform highp sampler2D bones;\n"
          << "#define GET_MATRIX(idx) mat4(textureLod(bones, vec2(0.166, float(idx) * max_bone_count_inv + "
             "half_texel), 0.0), textureLod(bones, vec2(0.5, float(idx) * max_bone_count_inv + half_texel), 0.0), "
             "textureLod(bones, vec2(0.833, float(idx) * max_bone_count_inv + half_texel), 0.0), "
             "vec4(0.0, 0.0, 0.0, 1.0))\n";
    else
        s << "uniform vec4 bones[max_bone_count*3];\n"
          << "#define GET_MATRIX(idx) mat4(bones[(idx) * 3 + 0], bones[(idx) * 3 + 1], bones[(idx) * 3 + 2], "
             "vec4(0.0, 0.0, 0.0, 1.0))\n";
    s << "void main()\n{\n    vec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 2 || bonesPerVertex == 4)
    {
        static const char* const kLanes = "xyzw";
        s << "    mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights.x;\n";
        // The first bone is taken whatever its weight; the others are fetched only with a weight
        // above zero. Nothing renormalises the weights, so the buffer has to hold ones that sum to
        // 1.
        for (int k = 1; k < bonesPerVertex; ++k)
            s << "    if (in_boneWeights." << kLanes[k] << " > 0.0) localToWorldMatrix += GET_MATRIX(in_boneIndices."
              << kLanes[k] << ") * in_boneWeights." << kLanes[k] << ";\n";
    }
    else
        s << "    mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    // The vector stands left of the matrix because the columns hold bone rows: each component is
    // the dot product of the position with one row, and the w of 1 adds the translation.
    s << "    out_pos = (inpos * localToWorldMatrix).xyz;\n"
      << "    gl_Position = vec4(out_pos.xyz, 1.0);\n";
    // A w of 0 leaves the translation out. Blending and scaling change the length, hence the
    // normalize.
    if (normal)
        s << "    out_normal = normalize((vec4(in_normal.xyz, 0.0) * localToWorldMatrix).xyz);\n";
    if (tangent)
        s << "    out_tangent = vec4(normalize((vec4(in_tangent.xyz, 0.0) * localToWorldMatrix).xyz), "
             "in_tangent.w);\n";
    s << "}\n";
    return s.str();
}

const ShaderRecord* FindOrCreateShader(int boneCount, int bonesPerVertex, int methodKind, uint32_t channelMask)
{
    SkinningCaches& caches = Skinning();
    // Packs what the shader text depends on into separate bit ranges. Mask 0x83, 4 bones per
    // vertex, method 1 and 24 bones give 0x83 + 0x40000 + 0x80000 + 0x30000000 = 0x300C0083. A
    // mask wider than 16 bits would run into the next range.
    const uint64_t key = uint64_t(channelMask) + (uint64_t(bonesPerVertex) << 16) + (uint64_t(methodKind) << 19) +
                         (uint64_t(boneCount) << 25);
    auto found = caches.shaders.find(key);
    if (found != caches.shaders.end())
        return &found->second;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (caches.fragmentShader == 0)
    {
        caches.fragmentShader = gl.glCreateShader(GL_FRAGMENT_SHADER);
        if (!CompileSkinShader(caches.fragmentShader, kSkinFragment))
        {
            printf_console("ERROR: Unable to compile Transform Feedback fragment shader!\n Error log:\n%s",
                           ShaderLog(caches.fragmentShader).c_str());
            gl.glDeleteShader(caches.fragmentShader);
            caches.fragmentShader = 0;
            return nullptr;
        }
    }
    ShaderRecord record;
    record.program = gl.glCreateProgram();
    record.vertexShader = gl.glCreateShader(GL_VERTEX_SHADER);
    auto fail = [&]() -> const ShaderRecord* {
        gl.glDeleteShader(record.vertexShader);
        gl.glDeleteProgram(record.program);
        return nullptr;
    };
    if (!CompileSkinShader(record.vertexShader, SkinVertexShader(boneCount, bonesPerVertex, methodKind, channelMask)))
    {
        printf_console("ERROR: Unable to compile Transform Feedback vertex shader!\n Error log:\n%s",
                       ShaderLog(record.vertexShader).c_str());
        return fail();
    }
    gl.glAttachShader(record.program, record.vertexShader);
    gl.glAttachShader(record.program, caches.fragmentShader);
    // The order here is the order in the destination: mask 0x83 writes 3 + 3 + 4 floats, 40 bytes
    // per vertex, and mask 0x1 only 12. The list takes effect at the next link, so it must be set
    // before glLinkProgram.
    const char* varyings[3];
    int varyingCount = 0;
    if (channelMask & kSkinPosition)
        varyings[varyingCount++] = "out_pos";
    if (channelMask & kSkinNormal)
        varyings[varyingCount++] = "out_normal";
    if (channelMask & kSkinTangent)
        varyings[varyingCount++] = "out_tangent";
    gl.glTransformFeedbackVaryings(record.program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    gl.glLinkProgram(record.program);
    GLint linked = 0;
    gl.glGetProgramiv(record.program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        char log[513] = {};
        GLsizei length = 0;
        gl.glGetProgramInfoLog(record.program, 512, &length, log);
        printf_console("ERROR: Unable to link Transform Feedback shader! Error: \n%s", log);
        return fail();
    }
    if (methodKind == 1)
    {
        // GL_INVALID_INDEX becomes -1 as a GLint. The block is then tied to binding point 0, where
        // BindForRendering puts the buffer.
        record.bonesLocation = GLint(gl.glGetUniformBlockIndex(record.program, "MtxBlock"));
        if (record.bonesLocation == GLint(GL_INVALID_INDEX))
            return fail();
        gl.glUniformBlockBinding(record.program, GLuint(record.bonesLocation), 0);
    }
    else
    {
        record.bonesLocation = gl.glGetUniformLocation(record.program, "bones");
        if (record.bonesLocation == -1)
            return fail();
        if (methodKind == 2)
        {
            // glUniform1i writes to the program in use. The value stays with the program, so
            // setting the sampler to unit 0 once is enough.
            gles::UseGLSLProgram(*g_DeviceStateGLES, record.program);
            gl.glUniform1i(record.bonesLocation, 0);
        }
    }
    return &caches.shaders.emplace(key, record).first->second;
}

// Runs the queued requests and empties the queue. Afterwards it turns rasterisation back on,
// without which later draws would give no pixels, and unbinds the uniform and capture buffers.
void RunQueue()
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    SkinningCaches& caches = Skinning();
    gl.glEnable(GL_RASTERIZER_DISCARD);
    for (auto& [program, op] : caches.queue)
    {
        op.destination->EnsureStorage(op.destination->GetSize());
        gl.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, op.destination->GetBuffer());
        gles::UseGLSLProgram(*g_DeviceStateGLES, program);
        // Comes after the program switch because the uniform array is written into the current
        // program. The pose is read now, not when it was queued, so its method and bone count must
        // still match the record.
        op.pose->GetMethod()->BindForRendering(op.record->bonesLocation);

        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (op.channelMask & kSkinNormal)
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        if (op.channelMask & kSkinTangent)
            channels.Bind(kShaderChannelTangent, kVertexCompTexCoord0);
        // The influences take two source channels of their own.
        channels.Bind(kShaderChannelTexCoord1, kVertexCompTexCoord1);
        if (op.bonesPerVertex > 1)
            channels.Bind(kShaderChannelTexCoord2, kVertexCompTexCoord2);
        VertexDeclarationLayoutGLES layout;
        // An entry gives stream, byte offset, format and component count; stream 0 is the mesh,
        // stream 1 the influences. With mask 0x83 the normal starts at byte 12 and the tangent at
        // 24.
        layout.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        uint8_t offset = 12;
        if (op.channelMask & kSkinNormal)
        {
            layout.channels[kShaderChannelNormal] = {0, offset, kChannelFormatFloat, 3};
            offset += 12;
        }
        if (op.channelMask & kSkinTangent)
            layout.channels[kShaderChannelTangent] = {0, offset, kChannelFormatFloat, 4};
        // Weights come before indices: four weights fill 16 bytes, so the indices start at 16 and
        // the stride is 32; two give 8 and 16. A single bone has just its index.
        uint32_t influenceStride = 4;
        if (op.bonesPerVertex == 4)
        {
            layout.channels[kShaderChannelTexCoord2] = {1, 0, kChannelFormatFloat, 4};
            layout.channels[kShaderChannelTexCoord1] = {1, 16, kChannelFormatUInt32, 4};
            influenceStride = 32;
        }
        else if (op.bonesPerVertex == 2)
        {
            layout.channels[kShaderChannelTexCoord2] = {1, 0, kChannelFormatFloat, 2};
            layout.channels[kShaderChannelTexCoord1] = {1, 8, kChannelFormatUInt32, 2};
            influenceStride = 16;
        }
        else
            layout.channels[kShaderChannelTexCoord1] = {1, 0, kChannelFormatUInt32, 1};
        const VertexStreamGLES streams[2] = {{op.source.buffer, op.source.stride}, {op.influences, influenceStride}};
        SetVertexStateGLES(channels, layout, streams, 2, 0);

        // As points, each vertex is captured exactly once, so source vertex n lands in slot n of
        // the destination. The draw mode has to match the one given here.
        gl.glBeginTransformFeedback(GL_POINTS);
        gl.glDrawArrays(GL_POINTS, 0, op.vertexCount);
        gl.glEndTransformFeedback();
        op.pose->GetMethod()->DoneRendering();
        op.destination->RecordUpdate();
    }
    caches.queue.clear();
    gl.glDisable(GL_RASTERIZER_DISCARD);
    gl.glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    if (gl.glBindVertexArray != nullptr)
        gl.glBindVertexArray(0);
    gl.glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    if (gl.glBindTransformFeedback != nullptr)
        gl.glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}
}  // namespace

void TransformFeedbackSkinPoseBuffer::Update(const Matrix4x4f* bones, int boneCount)
{
    if (bones == nullptr || boneCount < 0)
        return;
    // Rounds up to a multiple of 8: 20 bones give (20 + 7) / 8 * 8 = 24. The count is part of the
    // shader key, so poses with 17 to 24 bones can share a program.
    const int rounded = (boneCount + 7) / 8 * 8;
    // A method stays as long as it can hold the new count, even if the chain below would now
    // choose another one.
    if (rounded != m_BoneCount && m_Method != nullptr && !m_Method->IsBoneCountSupported(rounded))
        m_Method.reset();
    m_BoneCount = rounded;
    if (m_Method == nullptr)
    {
        if (UniformMethodFits(rounded))
            m_Method = std::make_unique<UniformTFMethod>();
        else if (UniformBufferMethodFits(rounded))
            m_Method = std::make_unique<UniformBufferTFMethod>();
        else
            m_Method = std::make_unique<TextureTFMethod>();
    }
    float* rows = m_Method->MapBoneBuffer(rounded * 12);
    if (rows == nullptr)
        return;
    // The bones past the given ones stay as they were (rounding only).
    const int written = std::min(rounded, boneCount);
    for (int b = 0; b < written; ++b)
    {
        // Turns column-major into rows: the y translation, row 1 and column 3, moves from m[13] to
        // float 7 of the bone. The fourth row is dropped; the shader supplies (0, 0, 0, 1).
        const float* m = bones[b].GetPtr();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                rows[b * 12 + r * 4 + c] = m[r + c * 4];
    }
    m_Method->UnmapBoneBuffer();
}

namespace TransformFeedbackSkinning
{
void SkinMesh(const SkinSource& source, DataBufferGLES* destination, TransformFeedbackSkinPoseBuffer& pose,
              DataBufferGLES* boneInfluences, int vertexCount, int bonesPerVertex, uint32_t channelMask,
              bool runNow)
{
    // A request that fails this test is skipped without a message, yet runNow still runs what was
    // queued before.
    if (source.buffer != nullptr && destination != nullptr && boneInfluences != nullptr && pose.GetMethod() != nullptr &&
        vertexCount > 0)
    {
        const ShaderRecord* record =
            FindOrCreateShader(pose.GetBoneCount(), bonesPerVertex, pose.GetMethod()->GetKind(), channelMask);
        if (record != nullptr)
            Skinning().queue.emplace(record->program, SkinOperation {record, source, destination, &pose,
                                                                     boneInfluences, vertexCount, bonesPerVertex,
                                                                     channelMask});
    }
    if (runNow && !Skinning().queue.empty())
        RunQueue();
}

void CleanupTransformFeedbackShaders()
{
    SkinningCaches& caches = Skinning();
    const CoreFuncGLES& gl = gCoreFuncGLES;
    // The queue goes first because its entries point into the shader map cleared below.
    caches.queue.clear();
    if (gl.glDeleteProgram == nullptr)
        return;
    for (auto& [key, record] : caches.shaders)
    {
        // GL only flags a program in use for deletion, and the state cache would keep a name that
        // GL may hand out again, so the program is switched off first.
        if (g_DeviceStateGLES->program == record.program)
            gles::UseGLSLProgram(*g_DeviceStateGLES, 0);
        gl.glDeleteProgram(record.program);
        gl.glDeleteShader(record.vertexShader);
    }
    caches.shaders.clear();
    if (caches.fragmentShader != 0)
        gl.glDeleteShader(caches.fragmentShader);
    caches.fragmentShader = 0;
}

size_t GetCachedProgramCount()
{
    return Skinning().shaders.size();
}
}  // namespace TransformFeedbackSkinning
