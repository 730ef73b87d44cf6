/*
 * Transforms a range of mesh vertices into an interleaved destination, one output vertex every
 * target.stride bytes. The target, the position formats, the range and the ends of each channel in
 * use are checked before the first write, so a return of 0 leaves the destination untouched. The
 * checks also fill one read cursor per channel, and a single loop then multiplies positions by one
 * matrix, normals and tangents by another, and copies the other channels as raw bytes.
 */
#include "Runtime/Graphics/Mesh/TransformVertices.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Copied bytewise because stream offsets and strides need not place the floats on a four-byte
// boundary.
void ReadFloat3(const uint8_t* p, float out[3])
{
    std::memcpy(out, p, 3 * sizeof(float));
}

void WriteFloat3(uint8_t* p, const float v[3])
{
    std::memcpy(p, v, 3 * sizeof(float));
}

void TransformPoint(const Matrix4x4f& m, const float v[3], float out[3])
{
    // Elements are column-major with the translation in d[12] to d[14]. The bottom row is not
    // read, so there is no perspective divide.
    const float* d = m.m_Data;
    out[0] = d[0] * v[0] + d[4] * v[1] + d[8] * v[2] + d[12];
    out[1] = d[1] * v[0] + d[5] * v[1] + d[9] * v[2] + d[13];
    out[2] = d[2] * v[0] + d[6] * v[1] + d[10] * v[2] + d[14];
}

// Leaves the translation out and does not normalise, so any scale in m shows in the length of the
// result.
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

uint32_t TransformVerticesStrided(const StridedTransformTarget& target, const Matrix4x4f& matrix,
                                  const Matrix4x4f& normalMatrix, const VertexBufferData& source, uint32_t first,
                                  uint32_t count, ShaderChannelMask mask)
{
    if (target.destination == nullptr || target.channels == nullptr || count == 0)
        return 0;
    if (!IsFloat3(source.channels[kShaderChannelVertex]) || !IsFloat3(target.channels[kShaderChannelVertex]))
        return 0;
    // Added in 64 bits: first = 0xFFFFFFFF with count = 1 would wrap to 0 in 32 bits and pass.
    if (uint64_t(first) + count > source.vertexCount)
        return 0;

    // Each channel's first and last vertex are checked once; the loop then
    // steps through the streams by their strides.
    struct Stream
    {
        const uint8_t* at = nullptr;
        uint32_t stride = 0;
        uint32_t destOffset = 0;
        uint32_t bytes = 0;
    };
    // Addresses grow evenly with the vertex index, so both ends lying in the buffer covers all
    // between. Needs count above 0, and the pointer check must precede the streams lookup because
    // it also rejects a bad stream index.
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
    const bool doNormal = (mask & (1u << kShaderChannelNormal)) != 0 && IsFloat3(source.channels[kShaderChannelNormal]) &&
                          IsFloat3(target.channels[kShaderChannelNormal]) && open(kShaderChannelNormal, normal);
    const bool doTangent = (mask & (1u << kShaderChannelTangent)) != 0 &&
                           IsFloat3(source.channels[kShaderChannelTangent]) &&
                           IsFloat3(target.channels[kShaderChannelTangent]) && open(kShaderChannelTangent, tangent);
    // A four-float tangent has 16 bytes, so the 4 after the direction are carried over unchanged.
    // A three-float target gives 0 here and drops them.
    const uint32_t tangentExtra =
        doTangent && tangent.bytes > 12 && uint32_t(target.channels[kShaderChannelTangent].ByteSize()) >= tangent.bytes
            ? tangent.bytes - 12
            : 0;
    // Channels copied as bytes: those the mask holds with the same size on both sides.
    Stream copied[kShaderChannelCount];
    int copiedCount = 0;
    // A channel that fails to open leaves its slot free for the next one, so the copied entries
    // stay contiguous.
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
            ReadFloat3(tangent.at, in);
            TransformDirection(normalMatrix, in, res);
            WriteFloat3(out + tangent.destOffset, res);
            if (tangentExtra != 0)
                std::memcpy(out + tangent.destOffset + 12, tangent.at + 12, tangentExtra);
            tangent.at += tangent.stride;
        }
        for (int k = 0; k < copiedCount; ++k)
        {
            std::memcpy(out + copied[k].destOffset, copied[k].at, copied[k].bytes);
            copied[k].at += copied[k].stride;
        }
    }
    return count;
}
