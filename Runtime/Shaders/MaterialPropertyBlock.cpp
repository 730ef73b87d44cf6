/*
 * Appends, looks up and overwrites entries in two stores: a Property record for each entry, and
 * one float array holding the values, with Property::offset linking the two. The typed Add methods
 * go through AddProperty, which grows both arrays as needed and appends. The Replace methods
 * search for the name first and add an entry when it is absent. Colours are converted on the way
 * in and converted back by GetColor. Hashing is a separate step: ComputeHash has to run after the
 * last change for GetHash to describe the current content.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <cstring>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MurmurHash2A.h"

namespace
{
constexpr uint32_t kHashSeed = 0x9747B28Cu;

// Asked again on each call and not stored in the block, so values already written are not
// revisited if the active colour space changes later.
bool BlockInLinearSpace()
{
    return Texture::GetActiveColorSpace() == kLinearColorSpace;
}
}  // namespace

// Uses the same seed as ComputeHash; with different seeds an empty block would no longer compare
// equal to this constant.
const uint32_t MaterialPropertyBlock::s_ZeroHash = MurmurHash2A(nullptr, 0, kHashSeed);

// The block borrows both arrays: the ownership flags stay false, so the caller must keep the
// storage alive while the block uses it. A null pointer forces the capacity to 0, which makes the
// first add allocate instead of writing through null.
MaterialPropertyBlock::MaterialPropertyBlock(Property* propertyStorage, unsigned long propertyCapacity,
                                             float* bufferStorage, unsigned long bufferCapacity)
    : m_Properties(propertyStorage),
      m_PropertyCapacity(propertyStorage != nullptr ? propertyCapacity : 0),
      m_Buffer(bufferStorage),
      m_BufferCapacity(bufferStorage != nullptr ? bufferCapacity : 0)
{
}

MaterialPropertyBlock::~MaterialPropertyBlock()
{
    if (m_OwnsProperties)
        delete[] m_Properties;
    if (m_OwnsBuffer)
        delete[] m_Buffer;
}

// The member initialisers give an empty, non-owning block first, so the assignment has valid state
// to work on. A copy with content therefore lives on its own heap arrays, even if the source uses
// caller storage.
MaterialPropertyBlock::MaterialPropertyBlock(const MaterialPropertyBlock& other)
{
    *this = other;
}

MaterialPropertyBlock& MaterialPropertyBlock::operator=(const MaterialPropertyBlock& other)
{
    if (this == &other)
        return *this;
    // Zeroing the counts first stops the two Reserve calls from copying old contents that are
    // about to be overwritten. Storage that is already large enough is reused, including borrowed
    // storage.
    m_PropertyCount = 0;
    m_BufferSize = 0;
    ReserveProperties(other.m_PropertyCount);
    ReserveBuffer(other.m_BufferSize);
    if (other.m_PropertyCount != 0)
        std::memcpy(m_Properties, other.m_Properties, other.m_PropertyCount * sizeof(Property));
    if (other.m_BufferSize != 0)
        std::memcpy(m_Buffer, other.m_Buffer, other.m_BufferSize * sizeof(float));
    m_PropertyCount = other.m_PropertyCount;
    m_BufferSize = other.m_BufferSize;
    m_Hash = other.m_Hash;
    return *this;
}

// Keeps the arrays and their capacity for refilling, and leaves m_Hash as it was.
void MaterialPropertyBlock::Clear()
{
    m_PropertyCount = 0;
    m_BufferSize = 0;
}

// Exactly the count asked for: blocks stay as small as their content.
void MaterialPropertyBlock::ReserveProperties(size_t count)
{
    if (count <= m_PropertyCapacity)
        return;
    auto* grown = new Property[count];
    if (m_PropertyCount != 0)
        std::memcpy(grown, m_Properties, m_PropertyCount * sizeof(Property));
    // Borrowed storage is left alone here; from the first growth on, the flag set below makes
    // later growth and the destructor free the array.
    if (m_OwnsProperties)
        delete[] m_Properties;
    m_Properties = grown;
    m_PropertyCapacity = count;
    m_OwnsProperties = true;
}

void MaterialPropertyBlock::ReserveBuffer(size_t count)
{
    if (count <= m_BufferCapacity)
        return;
    auto* grown = new float[count];
    if (m_BufferSize != 0)
        std::memcpy(grown, m_Buffer, m_BufferSize * sizeof(float));
    if (m_OwnsBuffer)
        delete[] m_Buffer;
    m_Buffer = grown;
    m_BufferCapacity = count;
    m_OwnsBuffer = true;
}

// Appends without checking for an existing entry of that name, so duplicates are possible. A null
// data pointer gives zero-filled values, and arraySize 0 gives an entry that takes no floats.
void MaterialPropertyBlock::AddProperty(Vendra::FastPropertyName name, const float* data, uint8_t rows, uint8_t cols,
                                        unsigned long arraySize)
{
    const size_t floats = size_t(rows) * cols * arraySize;
    // Records grow by doubling, for example 0, 4, 8, or 2, 4, 8 from caller storage of two. The
    // value array below grows to the exact size needed.
    if (m_PropertyCount == m_PropertyCapacity)
        ReserveProperties(m_PropertyCapacity == 0 ? 4 : m_PropertyCapacity * 2);
    ReserveBuffer(m_BufferSize + floats);
    Property& p = m_Properties[m_PropertyCount++];
    p.nameIndex = name.index;
    p.rows = rows;
    p.cols = cols;
    p.textureDimension = 0;
    p.arraySize = uint32_t(arraySize);
    // The offset is the buffer size before this entry's floats are counted, which is why
    // m_BufferSize is raised last.
    p.offset = int32_t(m_BufferSize);
    if (floats != 0 && data != nullptr)
        std::memcpy(m_Buffer + m_BufferSize, data, floats * sizeof(float));
    else if (floats != 0)
        std::memset(m_Buffer + m_BufferSize, 0, floats * sizeof(float));
    m_BufferSize += floats;
}

void MaterialPropertyBlock::AddPropertyFloat(Vendra::FastPropertyName name, float value)
{
    AddProperty(name, &value, 1, 1, 1);
}

void MaterialPropertyBlock::AddPropertyVector(Vendra::FastPropertyName name, const Vector4f& value)
{
    AddProperty(name, value.GetPtr(), 1, 4, 1);
}

void MaterialPropertyBlock::AddPropertyColor(Vendra::FastPropertyName name, const ColorRGBAf& value)
{
    const ColorRGBAf c = BlockInLinearSpace() ? GammaToLinearSpace(value) : value;
    AddProperty(name, c.GetPtr(), 1, 4, 1);
}

void MaterialPropertyBlock::AddPropertyMatrix(Vendra::FastPropertyName name, const Matrix4x4f& value)
{
    AddProperty(name, value.GetPtr(), 4, 4, 1);
}

// Stored in the same 1x1 shape as a float, so FindFloat also returns texture entries.
void MaterialPropertyBlock::AddPropertyTexture(Vendra::FastPropertyName name, TextureDimension dimension, TextureID id)
{
    float bits;
    static_assert(sizeof(bits) == sizeof(id));
    std::memcpy(&bits, &id, sizeof(bits));
    AddProperty(name, &bits, 1, 1, 1);
    // AddProperty sets the dimension to 0, so it has to be filled in afterwards, on the entry just
    // appended.
    m_Properties[m_PropertyCount - 1].textureDimension = uint8_t(dimension);
}

// Matches on the name alone and returns the first hit, whatever its shape; callers must compare
// rows, cols and arraySize before writing to the buffer.
MaterialPropertyBlock::Property* MaterialPropertyBlock::FindEntry(Vendra::FastPropertyName name)
{
    for (size_t i = 0; i < m_PropertyCount; ++i)
        if (m_Properties[i].nameIndex == name.index)
            return &m_Properties[i];
    return nullptr;
}

void MaterialPropertyBlock::ShapeError() const
{
    ErrorString("The material property is different from already stored property.");
}

void MaterialPropertyBlock::ReplacePropertyTexture(Vendra::FastPropertyName name, TextureDimension dimension,
                                                   TextureID id)
{
    Property* p = FindEntry(name);
    if (p == nullptr)
    {
        AddPropertyTexture(name, dimension, id);
        return;
    }
    // A float entry of the same name also passes this check and becomes a texture entry through
    // the dimension written below.
    if (p->rows != 1 || p->cols != 1 || p->arraySize != 1)
    {
        ShapeError();
        return;
    }
    std::memcpy(m_Buffer + p->offset, &id, sizeof(id));
    p->textureDimension = uint8_t(dimension);
}

void MaterialPropertyBlock::ReplacePropertyVector(Vendra::FastPropertyName name, const Vector4f& value)
{
    Property* p = FindEntry(name);
    if (p == nullptr)
    {
        AddPropertyVector(name, value);
        return;
    }
    if (p->rows != 1 || p->cols != 4 || p->arraySize != 1)
    {
        ShapeError();
        return;
    }
    std::memcpy(m_Buffer + p->offset, value.GetPtr(), 4 * sizeof(float));
}

void MaterialPropertyBlock::ReplacePropertyFloat(Vendra::FastPropertyName name, float value)
{
    ReplacePartialFloatProperty(name, value, 1, 0);
}

// Sets one component of a 1 x cols entry and leaves the others alone. A component outside cols is
// ignored without a message, which also rules out cols 0.
void MaterialPropertyBlock::ReplacePartialFloatProperty(Vendra::FastPropertyName name, float value, uint8_t cols,
                                                        uint8_t component)
{
    if (component >= cols)
        return;
    Property* p = FindEntry(name);
    if (p == nullptr)
    {
        // 256 slots cover any uint8_t index. With cols 4, component 1 and value 2, a new entry
        // holds 0, 2, 0, 0.
        float values[256] = {};
        values[component] = value;
        AddProperty(name, values, 1, cols, 1);
        return;
    }
    if (p->rows != 1 || p->cols != cols || p->arraySize != 1)
    {
        ShapeError();
        return;
    }
    m_Buffer[p->offset + component] = value;
}

void MaterialPropertyBlock::ReplacePartialFloatColorProperty(Vendra::FastPropertyName name, float value, uint8_t cols,
                                                             uint8_t component)
{
    ReplacePartialFloatProperty(name, BlockInLinearSpace() ? GammaToLinearSpace(value) : value, cols, component);
}

// The pointer leads into m_Buffer, so an add that grows the buffer invalidates it. Entries with
// the right name but another shape are skipped, not treated as an error.
const float* MaterialPropertyBlock::Find(Vendra::FastPropertyName name, uint8_t rows, uint8_t cols,
                                         unsigned long) const
{
    for (size_t i = 0; i < m_PropertyCount; ++i)
    {
        const Property& p = m_Properties[i];
        if (p.nameIndex == name.index && p.rows == rows && p.cols == cols)
            return m_Buffer + p.offset;
    }
    return nullptr;
}

// Leaves out untouched when there is no 1x4 entry of that name.
bool MaterialPropertyBlock::GetColor(Vendra::FastPropertyName name, ColorRGBAf& out) const
{
    const float* v = FindVector(name);
    if (v == nullptr)
        return false;
    const ColorRGBAf c(v[0], v[1], v[2], v[3]);
    out = BlockInLinearSpace() ? LinearToGammaSpace(c) : c;
    return true;
}

// Covers the value bytes alone: names, shapes and texture dimensions do not contribute.
uint32_t MaterialPropertyBlock::ComputeHash()
{
    m_Hash = MurmurHash2A(m_Buffer, m_BufferSize * sizeof(float), kHashSeed);
    return m_Hash;
}
