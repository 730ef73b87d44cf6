/*
 * Decodes ETC, ETC2, EAC, DXT and PVRTC images into tightly packed rows of four bytes per texel.
 * DecompressNativeTextureFormat maps a format to one of two paths. DecodeBlocks handles the
 * formats whose 4x4 blocks stand alone: it walks them row by row, expands each into a small texel
 * array and copies that out clipped. DecodePVRTC handles the format where a texel depends on four
 * neighbouring blocks, which are stored in interleaved order. Both paths read through FetchBlock,
 * so a source that ends early yields zero bytes instead of a read past its end. The only shared
 * data are constant tables.
 */
#include "Runtime/Graphics/TextureDecompression.h"

#include <squish.h>

#include <cstring>

#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// Copies what the source still has and zeroes the rest of the block. With 20 source bytes, offset
// 16 and 8-byte blocks, 4 bytes are copied and 4 become zero; an offset beyond the end gives an
// all-zero block.
inline void FetchBlock(uint8_t* block, int blockBytes, const uint8_t* source, int64_t sourceBytes, int64_t offset)
{
    int64_t available = sourceBytes - offset;
    if (available < 0)
        available = 0;
    const int copied = available < blockBytes ? static_cast<int>(available) : blockBytes;
    if (copied > 0)
        std::memcpy(block, source + offset, static_cast<size_t>(copied));
    if (copied < blockBytes)
        std::memset(block + copied, 0, static_cast<size_t>(blockBytes - copied));
}

// Puts the first byte into bits 63 to 56, the numbering that the bit positions in the ETC and EAC
// decoders rely on. It does not depend on the host's byte order.
inline uint64_t ReadBigEndian64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

inline uint8_t Clamp255(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Writes a decoded 4x4 block at block (bx, by), clipped to the destination.
inline void StoreBlock(uint8_t* destination, int destinationWidth, int destinationHeight, int bx, int by,
                       const uint8_t texels[16][4])
{
    for (int y = 0; y < 4; ++y)
    {
        const int dy = by * 4 + y;
        if (dy >= destinationHeight)
            break;
        for (int x = 0; x < 4; ++x)
        {
            const int dx = bx * 4 + x;
            if (dx >= destinationWidth)
                break;
            // The index is widened to 64 bits before multiplying, so large images do not overflow
            // int.
            std::memcpy(destination + (static_cast<int64_t>(dy) * destinationWidth + dx) * 4, texels[y * 4 + x], 4);
        }
    }
}

// --- ETC1 / ETC2 / EAC, as the Khronos OpenGL ES 3.0 definition gives them ---

constexpr int kETCModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Used by the T and H modes only, with a 3-bit index.
constexpr int kETCDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The row comes from a 4-bit field of the block and the column from each texel's 3-bit index.
// Columns 0 to 3 are negative, columns 4 to 7 are zero or positive.
constexpr int kEACModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// The Extend functions widen a field to 8 bits by repeating its top bits below it, so zero stays 0
// and the largest value becomes 255: Extend5(31) is 248 | 7 = 255, where a plain shift would stop
// at 248.
inline int Extend4(int v) { return (v << 4) | v; }
inline int Extend5(int v) { return (v << 3) | (v >> 2); }
inline int Extend6(int v) { return (v << 2) | (v >> 4); }
inline int Extend7(int v) { return (v << 1) | (v >> 6); }
inline int Bits(uint64_t v, int lowBit, int count) { return static_cast<int>((v >> lowBit) & ((1ull << count) - 1)); }

// The 2-bit index of texel (x, y); the indices are stored column by column.
inline int PixelIndex(uint64_t block, int x, int y)
{
    const int i = x * 4 + y;
    // The high index bits lie in bits 16 to 31 and the low ones in bits 0 to 15. Texel (1, 2) has
    // i = 6 and so uses bits 22 and 6.
    return (Bits(block, 16 + i, 1) << 1) | Bits(block, i, 1);
}

// Gives every texel one of four ready colours, shared by the T and H modes. Paint entries may lie
// outside 0 to 255 because a distance was added or subtracted; they are clamped here.
void DecodeETCPaint(uint64_t block, const int paint[4][3], uint8_t colors[16][3], uint8_t alphas[16],
                    bool transparentIndex2)
{
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int index = PixelIndex(block, x, y);
            const int t = y * 4 + x;
            if (transparentIndex2 && index == 2)
            {
                colors[t][0] = colors[t][1] = colors[t][2] = 0;
                alphas[t] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c)
                colors[t][c] = Clamp255(paint[index][c]);
            alphas[t] = 255;
        }
}
}

// Chooses among five layouts. Individual mode keeps two separate 4-bit colours; otherwise a 5-bit
// colour plus a signed difference gives the second one. A sum outside 0 to 31 is not a colour but
// a mode marker: red selects T, then green selects H, then blue selects planar. The tests must
// keep this order, because a later component may also overflow in a block that an earlier one has
// already claimed.
void DecompressETC2Block(uint64_t block, uint8_t colors[16][3], uint8_t alphas[16], bool punchThrough)
{
    const bool diffBit = Bits(block, 33, 1) != 0;
    // With punch-through the bit says "opaque" and the block is always differential.
    const bool differential = punchThrough || diffBit;
    const bool opaque = !punchThrough || diffBit;
    int base[2][3];
    if (!differential)
    {
        base[0][0] = Extend4(Bits(block, 60, 4));
        base[1][0] = Extend4(Bits(block, 56, 4));
        base[0][1] = Extend4(Bits(block, 52, 4));
        base[1][1] = Extend4(Bits(block, 48, 4));
        base[0][2] = Extend4(Bits(block, 44, 4));
        base[1][2] = Extend4(Bits(block, 40, 4));
    }
    else
    {
        const int r = Bits(block, 59, 5), g = Bits(block, 51, 5), b = Bits(block, 43, 5);
        // Reads three bits as two's complement: 0 to 3 stay, 4 to 7 become -4 to -1.
        auto signed3 = [](int v) { return v >= 4 ? v - 8 : v; };
        const int r2 = r + signed3(Bits(block, 56, 3));
        const int g2 = g + signed3(Bits(block, 48, 3));
        const int b2 = b + signed3(Bits(block, 40, 3));
        // For example, r = 30 with a difference of 3 gives 33, which selects this mode. The red
        // value of the first colour is split around bit 58, leaving that bit free for producing
        // the overflow.
        if (r2 < 0 || r2 > 31)
        {
            // T mode.
            const int c1[3] = {Extend4((Bits(block, 59, 2) << 2) | Bits(block, 56, 2)), Extend4(Bits(block, 52, 4)),
                               Extend4(Bits(block, 48, 4))};
            const int c2[3] = {Extend4(Bits(block, 44, 4)), Extend4(Bits(block, 40, 4)), Extend4(Bits(block, 36, 4))};
            // Bit 33 lies between the two parts of the index and is skipped, as it is the bit read
            // into diffBit.
            const int d = kETCDistances[(Bits(block, 34, 2) << 1) | Bits(block, 32, 1)];
            int paint[4][3];
            for (int c = 0; c < 3; ++c)
            {
                paint[0][c] = c1[c];
                paint[1][c] = c2[c] + d;
                paint[2][c] = c2[c];
                paint[3][c] = c2[c] - d;
            }
            DecodeETCPaint(block, paint, colors, alphas, !opaque);
            return;
        }
        if (g2 < 0 || g2 > 31)
        {
            // H mode.
            const int r1 = Bits(block, 59, 4);
            const int g1 = (Bits(block, 56, 3) << 1) | Bits(block, 52, 1);
            const int b1 = (Bits(block, 51, 1) << 3) | Bits(block, 47, 3);
            const int r2h = Bits(block, 43, 4), g2h = Bits(block, 39, 4), b2h = Bits(block, 35, 4);
            // The block stores only two bits of the distance index; the third is whether the first
            // colour, packed as a 12-bit number, is at least the second. With v1 = 0x123, v2 =
            // 0x122, bit 34 set and bit 32 clear, the index is 4 + 0 + 1 = 5 and the distance 32.
            // The comparison uses the 4-bit components, before they are extended.
            const int v1 = (r1 << 8) | (g1 << 4) | b1;
            const int v2 = (r2h << 8) | (g2h << 4) | b2h;
            const int d =
                kETCDistances[(Bits(block, 34, 1) << 2) | (Bits(block, 32, 1) << 1) | (v1 >= v2 ? 1 : 0)];
            const int c1[3] = {Extend4(r1), Extend4(g1), Extend4(b1)};
            const int c2[3] = {Extend4(r2h), Extend4(g2h), Extend4(b2h)};
            int paint[4][3];
            for (int c = 0; c < 3; ++c)
            {
                paint[0][c] = c1[c] + d;
                paint[1][c] = c1[c] - d;
                paint[2][c] = c2[c] + d;
                paint[3][c] = c2[c] - d;
            }
            DecodeETCPaint(block, paint, colors, alphas, !opaque);
            return;
        }
        if (b2 < 0 || b2 > 31)
        {
            // Planar mode: always opaque.
            const int ro = Extend6(Bits(block, 57, 6));
            const int go = Extend7((Bits(block, 56, 1) << 6) | Bits(block, 49, 6));
            const int bo = Extend6((Bits(block, 48, 1) << 5) | (Bits(block, 43, 2) << 3) | Bits(block, 39, 3));
            const int rh = Extend6((Bits(block, 34, 5) << 1) | Bits(block, 32, 1));
            const int gh = Extend7(Bits(block, 25, 7));
            const int bh = Extend6(Bits(block, 19, 6));
            const int rv = Extend6(Bits(block, 13, 6));
            const int gv = Extend7(Bits(block, 6, 7));
            const int bv = Extend6(Bits(block, 0, 6));
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const int t = y * 4 + x;
                    // Interpolates in quarters, with 2 added for rounding. With ro = 0, rh = 255
                    // and rv = 0, texel (3, 0) gets (765 + 2) >> 2 = 191. The far corner can
                    // overshoot, since x and y both add their slope, hence the clamp.
                    colors[t][0] = Clamp255((x * (rh - ro) + y * (rv - ro) + 4 * ro + 2) >> 2);
                    colors[t][1] = Clamp255((x * (gh - go) + y * (gv - go) + 4 * go + 2) >> 2);
                    colors[t][2] = Clamp255((x * (bh - bo) + y * (bv - bo) + 4 * bo + 2) >> 2);
                    alphas[t] = 255;
                }
            return;
        }
        // Reached only when all three sums are within 0 to 31, so Extend5 gets valid 5-bit input.
        base[0][0] = Extend5(r);
        base[0][1] = Extend5(g);
        base[0][2] = Extend5(b);
        base[1][0] = Extend5(r2);
        base[1][1] = Extend5(g2);
        base[1][2] = Extend5(b2);
    }
    const int table[2] = {Bits(block, 37, 3), Bits(block, 34, 3)};
    const bool flip = Bits(block, 32, 1) != 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // The two base colours cover halves of the block: upper and lower when flip is set,
            // left and right otherwise.
            const int sub = flip ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int index = PixelIndex(block, x, y);
            const int t = y * 4 + x;
            // In a punch-through block that is not opaque, index 2 means transparent black, and
            // index 0 below uses the base colour unchanged.
            if (!opaque && index == 2)
            {
                colors[t][0] = colors[t][1] = colors[t][2] = 0;
                alphas[t] = 0;
                continue;
            }
            const int a = kETCModifiers[table[sub]][0];
            const int b = kETCModifiers[table[sub]][1];
            int modifier;
            switch (index)
            {
            case 0: modifier = opaque ? a : 0; break;
            case 1: modifier = b; break;
            case 2: modifier = -a; break;
            default: modifier = -b; break;
            }
            // One modifier is added to all three channels, so it shifts brightness. A base of 250
            // with table 3 and index 1 gives 250 + 42, clamped to 255.
            for (int c = 0; c < 3; ++c)
                colors[t][c] = Clamp255(base[sub][c] + modifier);
            alphas[t] = 255;
        }
}

namespace
{
// The EAC 8-bit block (alpha of ETC2 RGBA8).
void DecodeEACAlpha(uint64_t block, uint8_t alphas[16])
{
    const int base = Bits(block, 56, 8);
    const int multiplier = Bits(block, 52, 4);
    const int* modifiers = kEACModifiers[Bits(block, 48, 4)];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int i = x * 4 + y;
            // The 3-bit indices run downwards column by column, from bits 47 to 45 for the first
            // texel to bits 2 to 0 for the last. Base 128, multiplier 2, row 0 and index 7 give
            // 128 + 2 * 14 = 156.
            alphas[y * 4 + x] = Clamp255(base + multiplier * modifiers[Bits(block, 45 - 3 * i, 3)]);
        }
}

// The EAC 11-bit blocks, brought to 8 bits; signed values map -1 .. 1 onto 0 .. 255.
void DecodeEAC11(uint64_t block, bool isSigned, uint8_t out[16])
{
    const int multiplier = Bits(block, 52, 4);
    const int* modifiers = kEACModifiers[Bits(block, 48, 4)];
    int base = Bits(block, 56, 8);
    if (isSigned)
    {
        base = base >= 128 ? base - 256 : base;
        // Folding -128 into -127 keeps the signed range symmetric around zero.
        if (base == -128)
            base = -127;
    }
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
        {
            const int i = x * 4 + y;
            const int m = modifiers[Bits(block, 45 - 3 * i, 3)];
            int v;
            if (!isSigned)
            {
                // Works on an 11-bit scale, where the base counts in steps of 8 and 4 centres it
                // within its step. A multiplier of zero means one eighth, so the modifier is added
                // unscaled. Base 128, multiplier 1 and modifier 2 give 1024 + 4 + 16 = 1044, which
                // becomes 130 in 8 bits.
                v = base * 8 + 4 + (multiplier != 0 ? m * multiplier * 8 : m);
                v = v < 0 ? 0 : (v > 2047 ? 2047 : v);
                out[y * 4 + x] = static_cast<uint8_t>((v * 255 + 1023) / 2047);
            }
            else
            {
                v = base * 8 + (multiplier != 0 ? m * multiplier * 8 : m);
                v = v < -1023 ? -1023 : (v > 1023 ? 1023 : v);
                // Shifts -1023 .. 1023 to 0 .. 2046 before scaling with rounding: -1023 gives 0, 0
                // gives 128 and 1023 gives 255.
                out[y * 4 + x] = static_cast<uint8_t>(((v + 1023) * 255 + 1023) / 2046);
            }
        }
}

// The kinds DecodeBlocks can expand. A new one needs care in two places there: the block size is 8
// bytes unless the kind is listed as 16, and a kind without its own case falls into the DXT branch
// and is read as DXT5.
enum class BlockKind
{
    ETC2RGB,
    ETC2RGBA1,
    ETC2RGBA8,
    EACR,
    EACRSigned,
    EACRG,
    EACRGSigned,
    DXT1,
    DXT3,
    DXT5
};

// Width and height describe the compressed image and fix where each block lies; the destination
// sizes only clip. Nothing is scaled, and destination texels beyond the compressed blocks are left
// untouched.
void DecodeBlocks(BlockKind kind, uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width,
                  int height, int destinationWidth, int destinationHeight)
{
    int blockBytes = 8;
    if (kind == BlockKind::ETC2RGBA8 || kind == BlockKind::EACRG || kind == BlockKind::EACRGSigned ||
        kind == BlockKind::DXT3 || kind == BlockKind::DXT5)
        blockBytes = 16;
    // Partial blocks are stored whole, so the count rounds up: a width of 5 takes 2 blocks.
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    uint8_t raw[16];
    uint8_t texels[16][4];
    int64_t offset = 0;
    for (int by = 0; by < blocksY; ++by)
    {
        // The offset advances in the loop header so that blocks skipped by continue still count.
        // Moving it into the body would shift every block after a clipped one.
        for (int bx = 0; bx < blocksX; ++bx, offset += blockBytes)
        {
            if (bx * 4 >= destinationWidth || by * 4 >= destinationHeight)
                continue;
            FetchBlock(raw, blockBytes, source, sourceBytes, offset);
            switch (kind)
            {
            case BlockKind::ETC2RGB:
            case BlockKind::ETC2RGBA1:
            case BlockKind::ETC2RGBA8:
            {
                uint8_t colors[16][3];
                uint8_t alphas[16];
                // ETC2 RGBA8 stores the 8 alpha bytes first and the colour block after them.
                const uint8_t* colorBlock = kind == BlockKind::ETC2RGBA8 ? raw + 8 : raw;
                DecompressETC2Block(ReadBigEndian64(colorBlock), colors, alphas, kind == BlockKind::ETC2RGBA1);
                // Must follow the colour decode, which fills alphas with 255 and would otherwise
                // overwrite the real values.
                if (kind == BlockKind::ETC2RGBA8)
                    DecodeEACAlpha(ReadBigEndian64(raw), alphas);
                for (int t = 0; t < 16; ++t)
                {
                    texels[t][0] = colors[t][0];
                    texels[t][1] = colors[t][1];
                    texels[t][2] = colors[t][2];
                    texels[t][3] = alphas[t];
                }
                break;
            }
            case BlockKind::EACR:
            case BlockKind::EACRSigned:
            case BlockKind::EACRG:
            case BlockKind::EACRGSigned:
            {
                const bool isSigned = kind == BlockKind::EACRSigned || kind == BlockKind::EACRGSigned;
                uint8_t red[16];
                // Stays zero for the one-channel kinds, whose blocks have no second half.
                uint8_t green[16] = {};
                DecodeEAC11(ReadBigEndian64(raw), isSigned, red);
                if (blockBytes == 16)
                    DecodeEAC11(ReadBigEndian64(raw + 8), isSigned, green);
                for (int t = 0; t < 16; ++t)
                {
                    texels[t][0] = red[t];
                    texels[t][1] = green[t];
                    texels[t][2] = 0;
                    texels[t][3] = 255;
                }
                break;
            }
            default:
            {
                const int flags = kind == BlockKind::DXT1 ? squish::kDxt1
                                  : kind == BlockKind::DXT3 ? squish::kDxt3
                                                            : squish::kDxt5;
                squish::Decompress(&texels[0][0], raw, flags);
                // DXT1 carries no alpha: its three-colour blocks stay opaque.
                if (kind == BlockKind::DXT1)
                    for (int t = 0; t < 16; ++t)
                        texels[t][3] = 255;
                break;
            }
            }
            StoreBlock(destination, destinationWidth, destinationHeight, bx, by, texels);
        }
    }
}

// --- PVRTC, after Imagination Technologies' published reference decoder ---

struct PVRTCWord
{
    // 32 bits of blend data: two bits for each of 4x4 texels, or, for 8x4 texels, one bit each or
    // two bits for every second one.
    uint32_t modulation;
    // Bit 0 is the modulation mode, bits 1 to 15 hold the colour read by ColourA and bits 16 to 31
    // the one read by ColourB.
    uint32_t color;
};

// Produces 5-bit red, green and blue and a 4-bit alpha. Bit 15 marks an opaque colour; without it
// the channels shrink to make room for 3 alpha bits. Shorter channels are widened by repeating
// their top bits, while alpha is only shifted and so reaches 14 at most. Blue is one bit shorter
// than in ColourB because bit 0 belongs to the mode.
void ColourA(uint32_t c, int out[4])
{
    if (c & 0x8000)
    {
        out[0] = static_cast<int>((c & 0x7c00) >> 10);
        out[1] = static_cast<int>((c & 0x3e0) >> 5);
        out[2] = static_cast<int>((c & 0x1e) | ((c & 0x1e) >> 4));
        out[3] = 0xf;
    }
    else
    {
        out[0] = static_cast<int>(((c & 0xf00) >> 7) | ((c & 0xf00) >> 11));
        out[1] = static_cast<int>(((c & 0xf0) >> 3) | ((c & 0xf0) >> 7));
        out[2] = static_cast<int>(((c & 0xe) << 1) | ((c & 0xe) >> 2));
        out[3] = static_cast<int>((c & 0x7000) >> 11);
    }
}

void ColourB(uint32_t c, int out[4])
{
    if (c & 0x80000000u)
    {
        out[0] = static_cast<int>((c & 0x7c000000) >> 26);
        out[1] = static_cast<int>((c & 0x3e00000) >> 21);
        out[2] = static_cast<int>((c & 0x1f0000) >> 16);
        out[3] = 0xf;
    }
    else
    {
        out[0] = static_cast<int>(((c & 0xf000000) >> 23) | ((c & 0xf000000) >> 27));
        out[1] = static_cast<int>(((c & 0xf00000) >> 19) | ((c & 0xf00000) >> 23));
        out[2] = static_cast<int>(((c & 0xf0000) >> 15) | ((c & 0xf0000) >> 19));
        out[3] = static_cast<int>((c & 0x70000000) >> 27);
    }
}

// Modulation values and modes of one block on a grid of two by two blocks.
struct ModulationGrid
{
    // Sized for the widest case, two 8x4 blocks each way; blocks of 4x4 use only the left 8
    // columns.
    int value[8][16];  // [y][x]
    int mode[8][16];
};

void UnpackModulation(const PVRTCWord& word, int offsetX, int offsetY, ModulationGrid& grid, bool twoBit)
{
    uint32_t mode = word.color & 1;
    uint32_t bits = word.modulation;
    if (twoBit)
    {
        if (mode)
        {
            // In this mode only every second texel, in a checkerboard, has a 2-bit value, and the
            // low bits of two of them double as flags. Bit 0 clear keeps mode 1, averaging four
            // neighbours; when it is set, bit 20 chooses vertical (3) or horizontal (2) averaging.
            // The flags must be read before they are overwritten by the copies of bits 21 and 1,
            // which restore those texels to 0 or 3.
            if (bits & 1)
            {
                mode = (bits & (1u << 20)) ? 3 : 2;
                if (bits & (1u << 21))
                    bits |= (1u << 20);
                else
                    bits &= ~(1u << 20);
            }
            if (bits & 2)
                bits |= 1;
            else
                bits &= ~1u;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    grid.mode[y + offsetY][x + offsetX] = static_cast<int>(mode);
                    if (((x ^ y) & 1) == 0)
                    {
                        grid.value[y + offsetY][x + offsetX] = static_cast<int>(bits & 3);
                        bits >>= 2;
                    }
                    else
                        grid.value[y + offsetY][x + offsetX] = 0;
                }
        }
        else
        {
            // One bit per texel, stored as 0 or 3 so that ModulationAt turns it into a weight of 0
            // or 8.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                {
                    grid.mode[y + offsetY][x + offsetX] = 0;
                    grid.value[y + offsetY][x + offsetX] = (bits & 1) ? 3 : 0;
                    bits >>= 1;
                }
        }
        return;
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            int v = static_cast<int>(bits & 3);
            // Turns the raw 2 bits into a weight in eighths: 0, 3, 5, 8 in the plain mode and 0,
            // 4, 14, 8 in the other. These are final weights, unlike the two-bit values, which
            // ModulationAt still has to map.
            if (mode)
                v = v == 1 ? 4 : (v == 2 ? 14 : (v == 3 ? 8 : 0));  // 14: half, with punch-through alpha
            else
                v = v * 3 > 3 ? v * 3 - 1 : v * 3;
            grid.value[y + offsetY][x + offsetX] = v;
            grid.mode[y + offsetY][x + offsetX] = 0;
            bits >>= 2;
        }
}

// Returns the weight of the second colour in eighths. In the interpolated modes, texels without a
// stored value average their neighbours, so x and y must not lie on the grid's edge. DecodePVRTC
// keeps to this: it asks for columns 4 to 11 of 16 and rows 2 to 5 of 8 in the two-bit case.
int ModulationAt(const ModulationGrid& grid, int x, int y, bool twoBit)
{
    if (!twoBit)
        return grid.value[y][x];
    static const int kRepeat[4] = {0, 3, 5, 8};
    const int mode = grid.mode[y][x];
    if (mode == 0 || ((x ^ y) & 1) == 0)
        return kRepeat[grid.value[y][x]];
    if (mode == 1)
        return (kRepeat[grid.value[y - 1][x]] + kRepeat[grid.value[y + 1][x]] + kRepeat[grid.value[y][x - 1]] +
                kRepeat[grid.value[y][x + 1]] + 2) / 4;
    if (mode == 2)
        return (kRepeat[grid.value[y][x - 1]] + kRepeat[grid.value[y][x + 1]] + 1) / 2;
    return (kRepeat[grid.value[y - 1][x]] + kRepeat[grid.value[y + 1][x]] + 1) / 2;
}

void DecodePVRTC(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width, int height,
                 int destinationWidth, int destinationHeight, bool twoBit)
{
    const int blockW = twoBit ? 8 : 4;
    const int blockH = 4;
    // Each side has at least 2 blocks, so a 4x4 image in the four-bit format is still read as 2 x
    // 2 blocks.
    const int blocksX = (twoBit ? width / 8 : width / 4) > 2 ? (twoBit ? width / 8 : width / 4) : 2;
    const int blocksY = height / 4 > 2 ? height / 4 : 2;
    const int fullW = blocksX * blockW;
    const int fullH = blocksY * blockH;
    auto word = [&](int bx, int by) {
        uint8_t raw[8];
        FetchBlock(raw, 8, source, sourceBytes,
                   static_cast<int64_t>(TwiddlePVRTC(static_cast<uint32_t>(bx), static_cast<uint32_t>(by),
                                                     static_cast<uint32_t>(blocksX), static_cast<uint32_t>(blocksY))) *
                       8);
        PVRTCWord w;
        // Assembled from single bytes in little-endian order, so the result is the same on every
        // host.
        w.modulation = static_cast<uint32_t>(raw[0]) | (static_cast<uint32_t>(raw[1]) << 8) |
                       (static_cast<uint32_t>(raw[2]) << 16) | (static_cast<uint32_t>(raw[3]) << 24);
        w.color = static_cast<uint32_t>(raw[4]) | (static_cast<uint32_t>(raw[5]) << 8) |
                  (static_cast<uint32_t>(raw[6]) << 16) | (static_cast<uint32_t>(raw[7]) << 24);
        return w;
    };
    ModulationGrid grid;
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx)
        {
            // Neighbours wrap around, so the last column blends with the first and the last row
            // with the top one.
            const int qx = (bx + 1) % blocksX;
            const int ry = (by + 1) % blocksY;
            const PVRTCWord p = word(bx, by), q = word(qx, by), r = word(bx, ry), s = word(qx, ry);
            UnpackModulation(p, 0, 0, grid, twoBit);
            UnpackModulation(q, blockW, 0, grid, twoBit);
            UnpackModulation(r, 0, blockH, grid, twoBit);
            UnpackModulation(s, blockW, blockH, grid, twoBit);
            int a[4][4], b[4][4];
            ColourA(p.color, a[0]);
            ColourA(q.color, a[1]);
            ColourA(r.color, a[2]);
            ColourA(s.color, a[3]);
            ColourB(p.color, b[0]);
            ColourB(q.color, b[1]);
            ColourB(r.color, b[2]);
            ColourB(s.color, b[3]);
            for (int y = 0; y < blockH; ++y)
            {
                // Colours belong to block centres, so each pass fills the area between four
                // centres, starting half a block in. For a height of 8 and by = 1 it covers rows
                // 6, 7, 0 and 1. Because of this wrap, a row outside the destination is skipped
                // with continue; a later one may be inside again.
                const int py = (by * blockH + blockH / 2 + y) % fullH;
                if (py >= destinationHeight)
                    continue;
                for (int x = 0; x < blockW; ++x)
                {
                    const int px = (bx * blockW + blockW / 2 + x) % fullW;
                    if (px >= destinationWidth)
                        continue;
                    // Bilinear weights of the four block colours, summing to blockW * blockH.
                    const int wp = (blockW - x) * (blockH - y);
                    const int wq = x * (blockH - y);
                    const int wr = (blockW - x) * y;
                    const int ws = x * y;
                    int ca[4], cb[4];
                    for (int c = 0; c < 4; ++c)
                    {
                        const int va = a[0][c] * wp + a[1][c] * wq + a[2][c] * wr + a[3][c] * ws;
                        const int vb = b[0][c] * wp + b[1][c] * wq + b[2][c] * wr + b[3][c] * ws;
                        if (twoBit)
                        {
                            // Removes the weight sum of 32 and widens to 8 bits in one step. A
                            // colour of 31 gives 992, then 7 + 248 = 255; an alpha of 15 gives
                            // 480, then 15 + 240 = 255. The branch below does the same for a sum
                            // of 16.
                            ca[c] = c == 3 ? (va >> 5) + (va >> 1) : (va >> 7) + (va >> 2);
                            cb[c] = c == 3 ? (vb >> 5) + (vb >> 1) : (vb >> 7) + (vb >> 2);
                        }
                        else
                        {
                            ca[c] = c == 3 ? (va >> 4) + va : (va >> 6) + (va >> 1);
                            cb[c] = c == 3 ? (vb >> 4) + vb : (vb >> 6) + (vb >> 1);
                        }
                    }
                    int mod = ModulationAt(grid, x + blockW / 2, y + blockH / 2, twoBit);
                    bool punchThrough = false;
                    // Only 14 exceeds 10. Taking 10 off leaves the half weight 4 for the colours,
                    // and alpha is cleared after the blend has written it.
                    if (mod > 10)
                    {
                        punchThrough = true;
                        mod -= 10;
                    }
                    uint8_t* out = destination + (static_cast<int64_t>(py) * destinationWidth + px) * 4;
                    for (int c = 0; c < 4; ++c)
                        out[c] = Clamp255((ca[c] * (8 - mod) + cb[c] * mod) / 8);
                    if (punchThrough)
                        out[3] = 0;
                }
            }
        }
    }
}
}

// Spreads the low 16 bits onto the even bit positions, so 5 (binary 101) becomes 17 (binary
// 10001). Higher input bits are dropped.
uint32_t TwiddleX_PVRTC(uint32_t x)
{
    uint32_t out = 0;
    for (int bit = 0; bit < 16; ++bit)
        out |= ((x >> bit) & 1u) << (2 * bit);
    return out;
}

uint32_t TwiddleY_PVRTC(uint32_t y)
{
    return TwiddleX_PVRTC(y) << 1;
}

// Interleaves the coordinates over a square as large as the shorter side and puts the rest of the
// longer coordinate above it. For 8 x 2 blocks, x = 5 and y = 1: shift is 1, the interleaved part
// is 1 | 2 = 3, the rest is 5 >> 1 = 2, and the index is 3 | (2 << 2) = 11. The indices run
// without gaps when both sides are powers of two.
uint32_t TwiddlePVRTC(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY)
{
    const uint32_t smaller = blocksX < blocksY ? blocksX : blocksY;
    uint32_t interleaved = 0;
    int shift = 0;
    while ((1u << shift) < smaller)
        ++shift;
    const uint32_t low = (1u << shift) - 1u;
    interleaved = TwiddleX_PVRTC(x & low) | TwiddleY_PVRTC(y & low);
    const uint32_t rest = blocksX < blocksY ? (y >> shift) : (x >> shift);
    return interleaved | (rest << (2 * shift));
}

// The results stay at 5 bits per colour channel and 4 bits for alpha; they are not scaled to 0 to
// 255.
void Unpack5554Colour(uint32_t colorData, int colorA[4], int colorB[4])
{
    ColourA(colorData, colorA);
    ColourB(colorData, colorB);
}

// The destination must hold destinationWidth * destinationHeight * 4 bytes, and every opaque texel
// gets alpha 255.
void DecompressETC2_RGB8(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width, int height,
                         int destinationWidth, int destinationHeight)
{
    DecodeBlocks(BlockKind::ETC2RGB, destination, source, sourceBytes, width, height, destinationWidth,
                 destinationHeight);
}

void DecompressETC2_RGB8_A1(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width,
                            int height, int destinationWidth, int destinationHeight)
{
    DecodeBlocks(BlockKind::ETC2RGBA1, destination, source, sourceBytes, width, height, destinationWidth,
                 destinationHeight);
}

void DecompressETC2_RGBA8(uint8_t* destination, const uint8_t* source, int64_t sourceBytes, int width, int height,
                          int destinationWidth, int destinationHeight)
{
    DecodeBlocks(BlockKind::ETC2RGBA8, destination, source, sourceBytes, width, height, destinationWidth,
                 destinationHeight);
}

// Returns false, with the destination untouched, for null pointers, sizes below one and formats
// without a decoder. A source that is too short still returns true, with the absent blocks decoded
// from zeros.
bool DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* source, int64_t sourceBytes,
                                   int destinationWidth, int destinationHeight, uint8_t* destination)
{
    if (source == nullptr || destination == nullptr || width <= 0 || height <= 0 || destinationWidth <= 0 ||
        destinationHeight <= 0)
        return false;
    BlockKind kind;
    switch (format)
    {
    // The RGB and RGBA variants share a decoder because each block colour carries its own opaque
    // flag.
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        DecodePVRTC(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight, true);
        return true;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        DecodePVRTC(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight, false);
        return true;
    // ETC1 needs no decoder of its own: ETC2 extends it, using only bit patterns that valid ETC1
    // blocks do not contain.
    case kTexFormatETC_RGB4:
    case kTexFormatETC2_RGB: kind = BlockKind::ETC2RGB; break;
    case kTexFormatETC2_RGBA1: kind = BlockKind::ETC2RGBA1; break;
    case kTexFormatETC2_RGBA8: kind = BlockKind::ETC2RGBA8; break;
    case kTexFormatEAC_R: kind = BlockKind::EACR; break;
    case kTexFormatEAC_R_SIGNED: kind = BlockKind::EACRSigned; break;
    case kTexFormatEAC_RG: kind = BlockKind::EACRG; break;
    case kTexFormatEAC_RG_SIGNED: kind = BlockKind::EACRGSigned; break;
    case kTexFormatDXT1: kind = BlockKind::DXT1; break;
    case kTexFormatDXT3: kind = BlockKind::DXT3; break;
    case kTexFormatDXT5: kind = BlockKind::DXT5; break;
    default: return false;
    }
    DecodeBlocks(kind, destination, source, sourceBytes, width, height, destinationWidth, destinationHeight);
    return true;
}

// The level number is ignored, so width, height and source must already be those of the wanted
// level, not of the whole chain.
bool DecompressNativeTextureFormatWithMipLevel(int format, int width, int height, int, const uint8_t* source,
                                               int64_t sourceBytes, int destinationWidth, int destinationHeight,
                                               uint8_t* destination)
{
    return DecompressNativeTextureFormat(format, width, height, source, sourceBytes, destinationWidth,
                                         destinationHeight, destination);
}
