/*
 * Turns the text of a shader into a linked GL program and feeds that program its uniform values
 * and textures at draw time. A new program is first looked up in a folder of saved driver
 * binaries; on a miss both halves are compiled and linked, and the result is saved for a later
 * run. After that the program is made current, its parameters are read back from the driver, and
 * the uniform cache is built from them. A second, simpler kind of program links two shader objects
 * made elsewhere and draws its values from the built-in parameters. The code relies on the global
 * function table, capabilities and device state, and InitBinaryShadersSupportGLES has to run
 * before a program is created for that program to use the disk cache.
 */
#include "Runtime/GfxDevice/opengles/GlslProgramGLES.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/File/ApplicationSpecificPersistentDataPath.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GlslAttributes.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MurmurHash2A.h"

namespace
{
std::string gShaderCachePath;

// Both callers run this after FillParamsBaseGLES has filled the parameters and before MakeReady.
// Without a constant buffer manager in the device state there is nobody to tell, and it does
// nothing.
void AnnounceConstantBuffers(const GpuProgramParameters& params)
{
    ConstantBuffersGLES* buffers = g_DeviceStateGLES->constantBuffers;
    if (buffers == nullptr)
        return;
    for (const GpuProgramParameters::ConstantBuffer& cb : params.GetConstantBuffers())
        buffers->SetCBInfo(cb.name, cb.size);
}

// Binds one attribute of the program named by `context` to its location.
void BindAttributeLocation(void* context, int location, const char* name)
{
    gCoreFuncGLES.glBindAttribLocation(*static_cast<const GLuint*>(context), GLuint(location), name);
}

// Cache file: magic, renderer, version, the vertex and the fragment text,
// then the driver's format word and binary. Strings are a 32-bit length and
// their bytes. The texts make a file answer only for its own program, so the
// name needs no cryptographic digest (whose library's first use costs a
// start milliseconds): two programs whose names agree only miss.
constexpr char kCacheMagic[8] = {'L', 'D', 'G', 'L', 'B', 'I', 'N', '2'};
constexpr uint32_t kMaxHeaderString = 4096;

// Writes the value in the machine's own byte order, which is enough because the header is checked
// by comparing it with one built by the same code.
void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + 4);
}

// The length in front keeps neighbouring strings apart: "ab" then "c" gives 2 ab 1 c, while "a"
// then "bc" gives 1 a 2 bc, so the two headers differ.
void AppendString(std::vector<uint8_t>& out, const std::string& text)
{
    AppendU32(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// glGetString returns null on an error, and a std::string must not be built from null, so both
// that case and an unloaded entry point become an empty string.
std::string DriverString(GLenum name)
{
    const GLubyte* text = gCoreFuncGLES.glGetString != nullptr ? gCoreFuncGLES.glGetString(name) : nullptr;
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// The size is 8 bytes of magic, four 4-byte lengths and the strings. With a renderer of 10
// characters, a version of 20 and texts of 300 and 200, that is 8 + 16 + 530 = 554 bytes; the
// format word then sits at 554 and the binary starts at 558. A change to this layout needs a new
// magic, so that files in the old layout miss.
std::vector<uint8_t> CacheHeader(const std::string& vertex, const std::string& fragment)
{
    std::vector<uint8_t> header(kCacheMagic, kCacheMagic + sizeof(kCacheMagic));
    AppendString(header, DriverString(GL_RENDERER));
    AppendString(header, DriverString(GL_VERSION));
    AppendString(header, vertex);
    AppendString(header, fragment);
    return header;
}

// The whole file when it is no larger than the bound, else empty.
std::vector<uint8_t> ReadBoundedFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        const long size = std::ftell(file);
        // The size test comes before the allocation, so an oversized file costs no memory. It also
        // rejects the -1 that ftell returns on failure.
        if (size > 0 && size_t(size) <= gles::kMaxShaderCacheFileSize && std::fseek(file, 0, SEEK_SET) == 0)
        {
            bytes.resize(size_t(size));
            // A short read empties the result, so callers see either the complete file or nothing.
            if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
                bytes.clear();
        }
    }
    std::fclose(file);
    return bytes;
}

// Writes under a temporary name and renames, so a reader never sees half a file.
void WriteCacheFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Named per process: players sharing the cache folder may store the same program at once.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here even
    // though fwrite succeeded. Both results must be good before the rename replaces an existing
    // file.
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        std::rename(temporary.c_str(), path.c_str());
    else
        std::remove(temporary.c_str());
}

bool TryLoadCachedBinary(GLuint program, const std::string& path, const std::vector<uint8_t>& header)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const std::vector<uint8_t> bytes = ReadBoundedFile(path);
    // The smallest useful file is the header, 4 bytes of format and 1 byte of binary. Testing the
    // size first also keeps memcmp inside the buffer. An unreadable file arrives here as empty and
    // fails the same test.
    if (bytes.size() < header.size() + 4 + 1 || std::memcmp(bytes.data(), header.data(), header.size()) != 0)
        return false;
    uint32_t format = 0;
    // Copied rather than read through a pointer, because the header's length depends on the texts
    // and the word may lie at an unaligned address.
    std::memcpy(&format, bytes.data() + header.size(), 4);
    const size_t offset = header.size() + 4;
    gl.glProgramBinary(program, format, bytes.data() + offset, GLsizei(bytes.size() - offset));
    // The driver may refuse a binary it wrote earlier, for instance after an update. The link
    // status tells, and on false the caller compiles from source into the same program object.
    GLint linked = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0;
}

void StoreCachedBinary(GLuint program, const std::string& path, const std::vector<uint8_t>& header)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    GLint length = 0;
    gl.glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    // The bound is the one ReadBoundedFile applies, so no file is written that could not be read
    // back. A length of 0 means that the driver has no binary to give.
    if (length <= 0 || size_t(length) + header.size() + 4 > gles::kMaxShaderCacheFileSize)
        return;
    std::vector<uint8_t> bytes = header;
    // Sized for the length the driver announced, then cut to what it really wrote. With a 554-byte
    // header, 1000 bytes announced and 900 written, the buffer goes from 1558 to 1458 bytes.
    bytes.resize(header.size() + 4 + size_t(length));
    GLenum format = 0;
    GLsizei written = 0;
    gl.glGetProgramBinary(program, length, &written, &format, bytes.data() + header.size() + 4);
    if (written <= 0 || written > length)
        return;
    const uint32_t format32 = format;
    std::memcpy(bytes.data() + header.size(), &format32, 4);
    bytes.resize(header.size() + 4 + size_t(written));
    WriteCacheFile(path, bytes);
}
}  // namespace

namespace gles
{
// GLSL ES gives floats in fragment shaders no default precision, yet #version must come before any
// statement, so the new line goes after the leading directives. For "#version 100\n\nvoid
// main(){}" the first pass moves position to 13, the second skips the blank line and stops at the
// 'v' at 14, and the statement is inserted there. An empty text yields the precision statement
// alone.
std::string InsertFragmentPrecision(const std::string& fragment, bool highPrecision)
{
    size_t position = 0;
    while (position < fragment.size())
    {
        size_t lineStart = position;
        while (lineStart < fragment.size() && (fragment[lineStart] == ' ' || fragment[lineStart] == '\t' ||
                                               fragment[lineStart] == '\n' || fragment[lineStart] == '\r'))
            ++lineStart;
        if (lineStart >= fragment.size() || fragment[lineStart] != '#')
        {
            position = lineStart;
            break;
        }
        const size_t end = fragment.find('\n', lineStart);
        position = end == std::string::npos ? fragment.size() : end + 1;
    }
    std::string head = fragment.substr(0, position);
    // The head lacks a final newline when the text ends in a directive or when the first code line
    // is indented. Without the added one, the precision statement would become part of that
    // directive.
    if (!head.empty() && head.back() != '\n')
        head.push_back('\n');
    return head + (highPrecision ? "precision highp float;\n" : "precision mediump float;\n") +
           fragment.substr(position);
}

bool BindGlslAttributes(uint32_t program, const std::string& vertex, ChannelAssigns* channels)
{
    // The callback gets the address of this copy and reads it as a GLuint, so the copy has to live
    // until AssignGlslAttributes returns. GL applies attribute bindings at the next link, which is
    // why callers bind before linking.
    GLuint name = program;
    return glsl::AssignGlslAttributes(vertex, gGraphicsCaps.gles.maxAttributes, channels, &BindAttributeLocation, &name);
}

bool InitBinaryShadersSupportGLES(const std::string& directory)
{
    // Path and capability are cleared first, so every early return below leaves the cache off,
    // even if an earlier call had turned it on. The renderer string and the Vivante flag must
    // already be set when this runs.
    gShaderCachePath.clear();
    gGraphicsCaps.gles.hasBinaryShaders = false;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (std::strstr(gGraphicsCaps.rendererString.c_str(), "Immersion") != nullptr || gGraphicsCaps.gles.isVivanteGpu)
        return false;
    if (gl.glGetProgramBinary == nullptr || gl.glProgramBinary == nullptr)
        return false;
    // A driver can export both entry points and still offer no binary format, in which case
    // nothing could be saved.
    GLint formats = 0;
    gl.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0)
        return false;
    std::string path = directory;
    if (path.empty())
    {
        const LudraStr base = GetTemporaryCachePathApplicationSpecific();
        if (base.empty())
            return false;
        path = std::string(base.c_str()) + "/LudraShaderCache/";
    }
    // File names are appended to this path directly, so the slash must be there. The path cannot
    // be empty here, which back() requires.
    if (path.back() != '/')
        path.push_back('/');
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0 && !CreateDirectoryRecursive(LudraStr(path.c_str())))
        return false;
    // Published only once the folder is there, since a non-empty path is what CompileProgram takes
    // as the sign to use the cache.
    gShaderCachePath = path;
    gGraphicsCaps.gles.hasBinaryShaders = true;
    return true;
}

// Returns the shared string itself, not a copy, so a holder of the reference sees the effect of a
// later initialisation.
const std::string& GetShaderCachePathGLES()
{
    return gShaderCachePath;
}

std::string ShaderCacheFileName(const std::string& vertex, const std::string& fragment)
{
    std::string key = vertex;
    // The NUL separates the halves, so that "ab" with "c" and "a" with "bc" hash different keys.
    key.push_back('\0');
    key += fragment;
    // Four words of the hash under different seeds: 128 bits, so that
    // programs seldom share a file.
    static const char kHex[] = "0123456789abcdef";
    // The seeds and their order are part of the file name. Changing them makes existing cache
    // files impossible to find.
    static constexpr uint32_t kSeeds[4] = {0x9747B28Cu, 0x5BD1E995u, 0x01000193u, 0x85EBCA6Bu};
    std::string name;
    for (uint32_t seed : kSeeds)
    {
        // Each word is written from its highest four bits down, so 0x1234ABCD becomes "1234abcd".
        // Four words of 8 digits make the 32 characters.
        const uint32_t word = MurmurHash2A(key.data(), key.size(), seed);
        for (int shift = 28; shift >= 0; shift -= 4)
            name.push_back(kHex[(word >> shift) & 15]);
    }
    return name;
}
}  // namespace gles

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& text, CreateGpuProgramOutput& output)
{
    m_GpuProgramType = kShaderGpuProgramGLSLCombined;
    if (text.empty())
    {
        m_NotSupported = true;
        return;
    }
    // The program counts as unsupported until every step below has passed, so each early return
    // leaves it marked that way. GL objects made up to that point stay in the members and are
    // released by the destructor.
    m_NotSupported = true;
    ChannelAssigns* channels = &output.CreateChannelAssigns();
    if (!Create(text, channels))
    {
        printf_console("Note: Creation of internal variant of shader '%s' failed.\n", output.shaderName.c_str());
        return;
    }
    GpuProgramParameters& params = output.CreateParams();
    FillParams(m_Program, params, output.propertyNames);
    // Built from the finished parameters, so it has to follow FillParams.
    m_UniformCache.Create(params);
    if (int(params.GetTextureParams().size()) > gGraphicsCaps.maxTexImageUnits)
    {
        printf_console("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.\n",
                       output.shaderName.c_str());
        return;
    }
    m_NotSupported = false;
}

// Static and given the program as an argument, so it also serves programs that no object of this
// class owns. The program must be linked, since its uniforms are read from the driver.
void GlslGpuProgramGLES::FillParams(uint32_t program, GpuProgramParameters& params, PropertyNamesSet* names)
{
    gles::UseGLSLProgram(*g_DeviceStateGLES, program);
    FillParamsBaseGLES(program, params, names, true);
    AnnounceConstantBuffers(params);
    params.MakeReady();
}

void GlslGpuProgramGLES::ApplyGpuProgramGLES(const GpuProgramParameters& params, const uint8_t* values)
{
    DeviceStateGLES& state = *g_DeviceStateGLES;
    gles::UseGLSLProgram(state, m_Program);
    ConstantBuffersGLES* buffers = state.constantBuffers;
    // Earlier buffer bindings are dropped before the values are applied, because
    // ApplyValuesBaseGLES is handed the same manager.
    if (buffers != nullptr)
        buffers->ResetBinds();
    const GfxDevice* device = GetUncheckedGfxDevice();
    const uint8_t* cursor =
        ApplyValuesBaseGLES(m_UniformCache, params, device != nullptr ? &device->GetBuiltinParamValues() : nullptr,
                            values, buffers);
    // The returned cursor points just past the uniform values, where the texture records start.
    // Null means there are no records to read, so no texture is bound.
    if (cursor == nullptr)
        return;
    // The records carry no names: the n-th record belongs to the n-th texture parameter, so the
    // stream must have been written in this same order.
    for (const GpuProgramParameters::TextureParameter& t : params.GetTextureParams())
    {
        TexEnvData data;
        std::memcpy(&data, cursor, sizeof(data));
        // The step is the stream's own record size, not sizeof(data), which the compiler's padding
        // could change.
        cursor += GpuProgramParameters::kTextureBytes;
        // The dimension is kept in the low four bits, so a stored 0x12 selects dimension 2.
        gles::SetTexture(state, data.textureID, TextureDimension(data.dimension & 0xF), t.index);
    }
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (gl.glDeleteShader == nullptr)
        return;
    // Shaders still attached to a program are merely marked by this call, and GL frees them when
    // the program goes. For a program loaded from the cache both names are 0.
    if (m_VertexShader != 0)
        gl.glDeleteShader(m_VertexShader);
    if (m_FragmentShader != 0)
        gl.glDeleteShader(m_FragmentShader);
    if (m_Program != 0)
        gl.glDeleteProgram(m_Program);
}

bool GlslGpuProgramGLES::Create(const std::string& text, ChannelAssigns* channels)
{
    m_Program = gCoreFuncGLES.glCreateProgram();
    if (m_Program == 0)
        return false;
    // The vertex block is taken out first, then the fragment block from what remains. The text
    // outside both is put in front of each half, so shared declarations reach both shaders.
    std::string rest;
    const std::string vertexBlock = glsl::ExtractDefineBlock("VERTEX", text, &rest);
    std::string outside;
    const std::string fragmentBlock = glsl::ExtractDefineBlock("FRAGMENT", rest, &outside);
    if (!CompileProgram(outside + vertexBlock, outside + fragmentBlock, channels))
    {
        ParseGlslErrors(m_Program, 0, nullptr);
        return false;
    }
    return true;
}

bool GlslGpuProgramGLES::CompileProgram(const std::string& vertex, const std::string& fragment,
                                        ChannelAssigns* channels)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    const std::string& cacheDirectory = gles::GetShaderCachePathGLES();
    std::string cachePath;
    std::vector<uint8_t> header;
    if (!cacheDirectory.empty())
    {
        header = CacheHeader(vertex, fragment);
        cachePath = cacheDirectory + gles::ShaderCacheFileName(vertex, fragment);
        // A separate object, so that a failed lookup leaves the caller's assignments untouched;
        // they are copied over once the binary has loaded.
        ChannelAssigns cachedChannels;
        if (gles::BindGlslAttributes(m_Program, vertex, &cachedChannels) &&
            TryLoadCachedBinary(m_Program, cachePath, header))
        {
            if (channels != nullptr)
                *channels = cachedChannels;
            m_FromCache = true;
            return true;
        }
    }
    // A plain substring search, so a longer name such as texture2DLod matches too. It runs after
    // the cache lookup, so a hit never gets this far.
    if (gGraphicsCaps.gles.maxVertexTextureUnits <= 0 &&
        (vertex.find("texture2D") != std::string::npos || vertex.find("tex2D") != std::string::npos))
    {
        printf_console("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    m_VertexShader = gl.glCreateShader(GL_VERTEX_SHADER);
    // Starts from empty assignments, so that nothing the caller's object held before mixes with
    // those of this vertex text.
    if (channels != nullptr)
        *channels = ChannelAssigns();
    gles::BindGlslAttributes(m_Program, vertex, channels);
    if (!CompileGlslShader(m_VertexShader, 1, vertex))
        return false;
    m_FragmentShader = gl.glCreateShader(GL_FRAGMENT_SHADER);
    // The precision line goes only into the text given to the compiler. The cache name and header
    // are built from the text without it, in lookup and store alike.
    const std::string fragmentText =
        gles::InsertFragmentPrecision(fragment, gGraphicsCaps.gles.hasHighpFragmentDefault);
    if (!CompileGlslShader(m_FragmentShader, 2, fragmentText))
        return false;
    if (!LinkGlslProgram(m_Program, m_VertexShader, m_FragmentShader))
        return false;
    // The path is set together with the header and only when the cache is on. A failed store is
    // silent and does not affect the result, as the program is already linked.
    if (!cachePath.empty())
        StoreCachedBinary(m_Program, cachePath, header);
    return true;
}

bool GlslGpuProgramGLES::CompileGlslShader(uint32_t shader, int kind, const std::string& text)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    if (shader == 0)
        return false;
    const char* source = text.c_str();
    // With null for the lengths, GL reads the source up to its terminating NUL.
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = 0;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0)
    {
        ParseGlslErrors(shader, kind, source);
        return false;
    }
    return true;
}

bool GlslGpuProgramGLES::LinkGlslProgram(uint32_t program, uint32_t vertexShader, uint32_t fragmentShader)
{
    // A name of 0 means that the object could not be created. The function is also used for the
    // fixed-function programs, whose shaders come from outside.
    if (program == 0 || vertexShader == 0 || fragmentShader == 0)
        return false;
    const CoreFuncGLES& gl = gCoreFuncGLES;
    gl.glAttachShader(program, vertexShader);
    gl.glAttachShader(program, fragmentShader);
    gl.glLinkProgram(program);
    GLint linked = 0;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0)
    {
        ParseGlslErrors(program, 0, nullptr);
        return false;
    }
    return true;
}

int GlslGpuProgramGLES::ParseGlslErrors(uint32_t object, int kind, const char* text)
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    // Zero-filled and passed one byte short, so the log is terminated in every case; a longer log
    // is cut off.
    char log[4096] = {};
    GLsizei length = 0;
    if (kind == 0)
        gl.glGetProgramInfoLog(object, sizeof(log) - 1, &length, log);
    else
        gl.glGetShaderInfoLog(object, sizeof(log) - 1, &length, log);
    if (length <= 0 || log[0] == '\0')
        return 0;
    // Program logs come with null here, as there is no single source to print beside them.
    if (text != nullptr)
        printf_console("-------- failed compiling %s:\n%s\n", kind == 1 ? "vertex program" : "fragment shader", text);
    ErrorString(std::string("-------- GLSL error: ") + log + "\n\n");
    return 1;
}

FfpGpuProgramGLES::FfpGpuProgramGLES(uint32_t vertexShader, uint32_t fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader), m_Params(new GpuProgramParameters())
{
    const CoreFuncGLES& gl = gCoreFuncGLES;
    m_Program = gl.glCreateProgram();
    GLuint name = m_Program;
    // There is no vertex text to search for names here, so the attributes are bound without regard
    // to which ones the shader uses. As above, this has to precede the link.
    glsl::ForEveryGlslAttribute(gGraphicsCaps.gles.maxAttributes, &BindAttributeLocation, &name);
    if (!GlslGpuProgramGLES::LinkGlslProgram(m_Program, vertexShader, fragmentShader))
    {
        // After a failed link the program is 0 and the parameters stay allocated but empty, so
        // GetParams still returns a valid object. The two shader objects remain the caller's.
        gl.glDeleteProgram(m_Program);
        m_Program = 0;
        return;
    }
    // glUniform1i below writes to the current program, so this one must be current before the
    // samplers are set.
    gles::UseGLSLProgram(*g_DeviceStateGLES, m_Program);
    FillParamsBaseGLES(m_Program, *m_Params, nullptr, false);
    for (int unit = 0; unit < 4; ++unit)
    {
        const std::string sampler = "u_sampler" + std::to_string(unit);
        const GLint location = gl.glGetUniformLocation(m_Program, sampler.c_str());
        // The location is -1 when the shader does not use that sampler. Otherwise the numbers
        // match: u_sampler2 reads from unit 2.
        if (location != -1)
            gl.glUniform1i(location, unit);
    }
    AnnounceConstantBuffers(*m_Params);
    m_Params->MakeReady();
    m_UniformCache.Create(*m_Params);
    if (gGraphicsCaps.gles.hasDebugLabels && gExtFuncGLES.glLabelObjectEXT != nullptr)
        gExtFuncGLES.glLabelObjectEXT(GL_PROGRAM_OBJECT_EXT, m_Program, 0, "FFP emulation");
}

FfpGpuProgramGLES::~FfpGpuProgramGLES()
{
    if (m_Program != 0 && gCoreFuncGLES.glDeleteProgram != nullptr)
    {
        // GL keeps a deleted program alive while it is current and may later hand out its number
        // again. Switching to 0 first lets it go at once and keeps the recorded state from naming
        // a program that is gone.
        if (g_DeviceStateGLES->program == m_Program)
            gles::UseGLSLProgram(*g_DeviceStateGLES, 0);
        gCoreFuncGLES.glDeleteProgram(m_Program);
    }
    delete m_Params;
}

void FfpGpuProgramGLES::ApplyGpuProgramGLES(const BuiltinShaderParamValues& builtins, ConstantBuffersGLES* buffers)
{
    gles::UseGLSLProgram(*g_DeviceStateGLES, m_Program);
    if (buffers != nullptr && gGraphicsCaps.gles.hasUniformBuffers)
        buffers->ResetBinds();
    // No value stream is passed, so the values come from the built-in parameters. The returned
    // cursor is ignored because no texture records follow.
    ApplyValuesBaseGLES(m_UniformCache, *m_Params, &builtins, nullptr, buffers);
}
