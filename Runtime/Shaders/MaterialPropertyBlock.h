// A flat list of property overrides (floats, vectors, colours, matrices,
// texture ids) that a renderer or a command buffer attaches to its draws.
// Entries are kept in insertion order in two arrays, which may start on
// storage the caller provides; growing past it moves the contents to owned
// heap storage. Only the Replace operations look names up.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderImpl/FastPropertyName.h"

class MaterialPropertyBlock
{
public:
    struct Property
    {
        int32_t nameIndex;
        uint8_t rows;
        uint8_t cols;
        uint8_t textureDimension;
        uint32_t arraySize;
        int32_t offset;
    };

    // MurmurHash2A of no bytes, the hash of an empty block.
    static const uint32_t s_ZeroHash;

    MaterialPropertyBlock() = default;
    MaterialPropertyBlock(Property* propertyStorage, unsigned long propertyCapacity, float* bufferStorage,
                          unsigned long bufferCapacity);
    ~MaterialPropertyBlock();
    MaterialPropertyBlock(const MaterialPropertyBlock& other);
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock& other);

    void Clear();
    void AddProperty(Vendra::FastPropertyName name, const float* data, uint8_t rows, uint8_t cols,
                     unsigned long arraySize);
    void AddPropertyFloat(Vendra::FastPropertyName name, float value);
    void AddPropertyVector(Vendra::FastPropertyName name, const Vector4f& value);
    // Red, green and blue are converted to linear space when the project renders in it.
    void AddPropertyColor(Vendra::FastPropertyName name, const ColorRGBAf& value);
    void AddPropertyMatrix(Vendra::FastPropertyName name, const Matrix4x4f& value);
    // The float slot holds the id's bits unchanged.
    void AddPropertyTexture(Vendra::FastPropertyName name, TextureDimension dimension, TextureID id);

    void ReplacePropertyTexture(Vendra::FastPropertyName name, TextureDimension dimension, TextureID id);
    void ReplacePropertyVector(Vendra::FastPropertyName name, const Vector4f& value);
    void ReplacePropertyFloat(Vendra::FastPropertyName name, float value);
    void ReplacePartialFloatProperty(Vendra::FastPropertyName name, float value, uint8_t cols, uint8_t component);
    void ReplacePartialFloatColorProperty(Vendra::FastPropertyName name, float value, uint8_t cols, uint8_t component);

    // The values of the first entry of that name and shape (the array size is not compared).
    const float* Find(Vendra::FastPropertyName name, uint8_t rows, uint8_t cols, unsigned long arraySize) const;
    const float* FindFloat(Vendra::FastPropertyName name) const { return Find(name, 1, 1, 1); }
    const float* FindVector(Vendra::FastPropertyName name) const { return Find(name, 1, 4, 1); }
    // Converted back to gamma when the project renders in linear space.
    bool GetColor(Vendra::FastPropertyName name, ColorRGBAf& out) const;
    uint32_t ComputeHash();

    bool IsEmpty() const { return m_PropertyCount == 0; }
    size_t GetPropertyCount() const { return m_PropertyCount; }
    const Property& GetProperty(size_t i) const { return m_Properties[i]; }
    const float* GetBuffer() const { return m_Buffer; }
    size_t GetBufferSize() const { return m_BufferSize; }
    uint32_t GetHash() const { return m_Hash; }
    // Whether the arrays still live on the caller's storage.
    bool UsesCallerStorage() const { return !m_OwnsProperties && !m_OwnsBuffer; }

private:
    Property* FindEntry(Vendra::FastPropertyName name);
    void ReserveProperties(size_t count);
    void ReserveBuffer(size_t count);
    void ShapeError() const;

    Property* m_Properties = nullptr;
    size_t m_PropertyCount = 0;
    size_t m_PropertyCapacity = 0;
    bool m_OwnsProperties = false;
    float* m_Buffer = nullptr;
    size_t m_BufferSize = 0;
    size_t m_BufferCapacity = 0;
    bool m_OwnsBuffer = false;
    uint32_t m_Hash = 0;
};
