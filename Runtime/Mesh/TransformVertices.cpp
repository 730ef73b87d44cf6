/*
 * Writes transformed positions, normals and tangents, along with copied channels, from a vertex
 * buffer into one interleaved target. TransformVerticesStrided checks the request and offers it to
 * TransformWithKernel, which accepts only layouts that source and target share and hands the whole
 * range to a strided kernel. A refusal there comes before anything is written, so the general loop
 * can take over, stepping one pointer per channel. The result is count, or 0 when the request is
 * refused.
 */
#include "Runtime/Mesh/TransformVertices.h"

#include <cstring>

#include "Runtime/Mesh/VertexKernels.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Going through memcpy lets a channel sit at any byte alignment.
void ReadFloat3(const uint8_t* p, float out[3])
{
    std::memcpy(out, p, 3 * sizeof(float));
}

void WriteFloat3(uint8_t* p, const float v[3])
{
    std::memcpy(p, v, 3 * sizeof(float));
}

// The matrix is stored by columns, with the translation in elements 12 to 14; the bottom row is
// not used, so there is no perspective divide. out must not overlap v, which is still read after
// out[0] is written.
void TransformPoint(const Matrix4x4f& m, const float v[3], float out[3])
{
    const float* d = m.m_Data;
    out[0] = d[0] * v[0] + d[4] * v[1] + d[8] * v[2] + d[12];
    out[1] = d[1] * v[0] + d[5] * v[1] + d[9] * v[2] + d[13];
    out[2] = d[2] * v[0] + d[6] * v[1] + d[10] * v[2] + d[14];
}

// Leaves out the translation and does not renormalise, so a matrix that scales also changes the
// length of the result.
void TransformDirection(const Matrix4x4f& m, const float v[3], float out[3])
{
    const float* d = m.m_Data;
    out[0] = d[0] * v[0] + d[4] * v[1] + d[8] * v[2];
    out[1] = d[1] * v[0] + d[5] * v[1] + d[9] * v[2];
    out[2] = d[2] * v[0] + d[6] * v[1] + d[10] * v[2];
}

bool IsFloat3(const ChannelInfo& c)
{
    return c.format == kChannelFormatFloat && c.dimension >= 3;
}
}  // namespace

namespace
{
// The strided kernels cover a source whose masked channels sit in one stream
// exactly as the packed target lays them out (position at 0, the normal at
// 12, then up to five words copied through), with normals turned by the
// matrix itself. Returns false for every other case, which the general loop
// below handles.
bool TransformWithKernel(const StridedTransformTarget& target, const Matrix4x4f& matrix,
                         const Matrix4x4f& normalMatrix, const VertexBufferData& source, uint32_t first,
                         uint32_t count, ShaderChannelMask mask)
{
    // Channels that the mask asks for but the source lacks drop out here and are not compared
    // below.
    const ShaderChannelMask present = mask & source.GetAvailableChannels();
    const int stream = source.channels[kShaderChannelVertex].stream;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((present & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = source.channels[c];
        const ChannelInfo& to = target.channels[c];
        if (from.stream != stream || from.offset != to.offset || from.format != to.format ||
            from.dimension != to.dimension)
            return false;
    }
    const bool normal = (present & (1u << kShaderChannelNormal)) != 0;
    const bool tangent = (present & (1u << kShaderChannelTangent)) != 0;
    if (tangent)
        return false;  // the packed target puts the tangent last, the kernels before the copied words
    const ChannelInfo& normalChannel = source.channels[kShaderChannelNormal];
    if (normal && (!IsFloat3(normalChannel) || normalChannel.dimension != 3 || normalChannel.offset != 12))
        return false;
    if (source.channels[kShaderChannelVertex].offset != 0 || source.channels[kShaderChannelVertex].dimension != 3)
        return false;
    // The kernel receives one matrix for positions and normals, so both 3x3 parts must be exactly
    // equal. Translation is not compared, since it does not act on normals.
    if (normal)
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                if (matrix.m_Data[column * 4 + row] != normalMatrix.m_Data[column * 4 + row])
                    return false;
    const uint32_t base = normal ? 24 : 12;
    uint32_t written = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((present & (1u << c)) != 0)
            written += uint32_t(source.channels[c].ByteSize());
    // The channel sizes must add up to the target stride, so padding, or a target channel the
    // source lacks, leaves the work to the general loop. Position, normal and one 8-byte channel
    // give 12 + 12 + 8 = 32; less the base of 24, that is 2 copied words.
    if (written != target.stride || target.stride < base || (target.stride - base) % 4 != 0 ||
        (target.stride - base) / 4 > 5)
        return false;
    const uint32_t words = (target.stride - base) / 4;
    const uint32_t stride = source.streams[stream].stride;
    const uint8_t* in = source.GetChannelPointer(kShaderChannelVertex, first);
    // The last vertex needs target.stride readable bytes from its position, not a whole source
    // stride. For 10 vertices at stride 40 and a target stride of 32, 9 x 40 + 32 = 392 bytes must
    // follow the first position.
    if (in == nullptr || source.GetChannelPointer(kShaderChannelVertex, first + count - 1) == nullptr ||
        uint64_t(in - source.buffer) + uint64_t(count - 1) * stride + target.stride > source.bufferSize)
        return false;
    const uint8_t* end = in + size_t(count) * stride;
    // The number of copied words, 0 to 5, selects the kernel, and in + base is where those words
    // start in the first vertex.
    if (normal)
        kTransformVerticesStridedXYZN[words](in, end, in + base, matrix.m_Data, target.destination, int(stride));
    else
        kTransformVerticesStridedXYZ[words](in, end, in + base, matrix.m_Data, target.destination, int(stride));
    return true;
}
}  // namespace

uint32_t TransformVerticesStrided(const StridedTransformTarget& target, const Matrix4x4f& matrix,
                                  const Matrix4x4f& normalMatrix, const VertexBufferData& source, uint32_t first,
                                  uint32_t count, ShaderChannelMask mask)
{
    if (target.destination == nullptr || target.channels == nullptr || count == 0)
        return 0;
    if (!IsFloat3(source.channels[kShaderChannelVertex]) || !IsFloat3(target.channels[kShaderChannelVertex]))
        return 0;
    // Widened to 64 bits because first + count could wrap in 32 and pass.
    if (uint64_t(first) + count > source.vertexCount)
        return 0;
    if (TransformWithKernel(target, matrix, normalMatrix, source, first, count, mask))
        return count;

    // Each channel's first and last vertex are checked once; the loop then
    // steps through the streams by their strides.
    struct Stream
    {
        const uint8_t* at = nullptr;
        uint32_t stride = 0;
        uint32_t destOffset = 0;
        uint32_t bytes = 0;
    };
    // Fills s only after both ends of the range are found, so a copied slot whose channel is
    // refused can be used again for the next channel.
    auto open = [&](int channel, Stream& s) {
        const uint8_t* begin = source.GetChannelPointer(channel, first);
        if (begin == nullptr || source.GetChannelPointer(channel, first + count - 1) == nullptr)
            return false;
        s.at = begin;
        s.stride = source.streams[source.channels[channel].stream].stride;
        s.destOffset = target.channels[channel].offset;
        s.bytes = uint32_t(source.channels[channel].ByteSize());
        return true;
    };
    Stream position;
    if (!open(kShaderChannelVertex, position))
        return 0;
    Stream normal, tangent;
    // A normal or tangent that fails one of these tests is skipped without failing the call, and
    // its bytes in the target stay as they were.
    const bool doNormal = (mask & (1u << kShaderChannelNormal)) != 0 && IsFloat3(source.channels[kShaderChannelNormal]) &&
                          IsFloat3(target.channels[kShaderChannelNormal]) && open(kShaderChannelNormal, normal);
    const bool doTangent = (mask & (1u << kShaderChannelTangent)) != 0 &&
                           IsFloat3(source.channels[kShaderChannelTangent]) &&
                           IsFloat3(target.channels[kShaderChannelTangent]) && open(kShaderChannelTangent, tangent);
    // A tangent of four floats has 16 bytes, so 4 remain after the transformed three. A target
    // with room for just three floats gets no extra bytes.
    const uint32_t tangentExtra =
        doTangent && tangent.bytes > 12 && uint32_t(target.channels[kShaderChannelTangent].ByteSize()) >= tangent.bytes
            ? tangent.bytes - 12
            : 0;
    // Channels copied as bytes: those the mask holds with the same size on both sides.
    Stream copied[kShaderChannelCount];
    int copiedCount = 0;
    // Sizes alone are compared, not formats, so a channel whose format differs at equal size is
    // copied bit for bit without conversion.
    for (int c = kShaderChannelColor; c <= kShaderChannelTexCoord3; ++c)
        if ((mask & (1u << c)) != 0 && source.channels[c].IsValid() &&
            source.channels[c].ByteSize() == target.channels[c].ByteSize() && open(c, copied[copiedCount]))
            ++copiedCount;

    uint8_t* out = target.destination;
    for (uint32_t i = 0; i < count; ++i, out += target.stride)
    {
        float in[3], res[3];
        ReadFloat3(position.at, in);
        TransformPoint(matrix, in, res);
        WriteFloat3(out + position.destOffset, res);
        position.at += position.stride;
        if (doNormal)
        {
            ReadFloat3(normal.at, in);
            TransformDirection(normalMatrix, in, res);
            WriteFloat3(out + normal.destOffset, res);
            normal.at += normal.stride;
        }
        if (doTangent)
        {
            // Tangents lie along the surface: the matrix itself, never the
            // normals' inverse transpose.
            ReadFloat3(tangent.at, in);
            TransformDirection(matrix, in, res);
            WriteFloat3(out + tangent.destOffset, res);
            // What follows the third float is not part of the direction, so it passes through
            // unchanged.
            if (tangentExtra != 0)
                std::memcpy(out + tangent.destOffset + 12, tangent.at + 12, tangentExtra);
            tangent.at += tangent.stride;
        }
        for (int k = 0; k < copiedCount; ++k)
        {
            std::memcpy(out + copied[k].destOffset, copied[k].at, copied[k].bytes);
            // Source channels may lie in different streams, so each pointer advances by its own
            // stride, while out moves by the single target stride.
            copied[k].at += copied[k].stride;
        }
    }
    // Positions have been written for the full count; a skipped optional channel does not lower
    // it.
    return count;
}
