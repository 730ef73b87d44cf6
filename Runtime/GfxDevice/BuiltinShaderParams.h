// The uniforms every shader gets without declaring them as material
// properties: their names and indices by kind, the device's store of the
// vector and matrix values, and each program stage's record of the
// per-instance matrices. The built-in texture slots are the shader layer's
// (they register with texture objects, which sit above the device); the
// device reads them through the installed property services.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"

inline constexpr int kShaderVecCount = 180;
inline constexpr int kShaderMatCount = 17;
inline constexpr int kShaderTexEnvCount = 24;
inline constexpr int kShaderInstanceMatCount = 7;

// Indices the device itself writes.
enum BuiltinShaderVectorParam : int32_t
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecProjectionParams = 36,
    kShaderVecLightShadowBias = 48,
    kShaderVecLODFade = 58,
    kShaderVecLightmapST = 59,
    kShaderVecFFColor = 155,
    kShaderVecFFTextureEnvColor0 = 156,
    kShaderVecFFTextureST0 = 160,
    kShaderVecFFMaterialEmission = 164,  // then ambient, diffuse, specular, shininess
    kShaderVecFFAlphaTestRef = 169,
    kShaderVecFFFogColor = 170,
    kShaderVecFFFogParams = 171,
    kShaderVecFFLightColor0 = 172
};

enum BuiltinShaderMatrixParam : int32_t
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
    kShaderMatLightmap = 9
};

enum ShaderInstanceMatrixParam : int32_t
{
    kShaderInstanceMatMVP = 0,
    kShaderInstanceMatMV = 1,
    kShaderInstanceMatM = 2,
    kShaderInstanceMatInvM = 3,
    kShaderInstanceMatTransMV = 4,
    kShaderInstanceMatInvTransMV = 5,
    kShaderInstanceMatNormalMatrix = 6
};

class BuiltinShaderParamValues
{
public:
    BuiltinShaderParamValues();

    const Vector4f& GetVectorParam(int index) const { return m_Vectors[index]; }
    void SetVectorParam(int index, const Vector4f& value) { m_Vectors[index] = value; }
    const Matrix4x4f& GetMatrixParam(int index) const { return m_Matrices[index]; }
    void SetMatrixParam(int index, const Matrix4x4f& value) { m_Matrices[index] = value; }

private:
    Vector4f m_Vectors[kShaderVecCount];
    Matrix4x4f m_Matrices[kShaderMatCount];
};

struct MatrixParamData
{
    int32_t gpuIndex = -1;
    uint16_t rows = 0;
    uint16_t cols = 0;
    int32_t cbID = 0;
    // The constant buffer's position in the program's list, -1 for a plain
    // uniform (an identifier of 0 may name a real buffer).
    int32_t cbIndex = -1;
};

struct BuiltinShaderParamIndices
{
    MatrixParamData mat[kShaderInstanceMatCount];

    // Fills the entry of a per-instance matrix name; false (and no change) otherwise.
    bool CheckMatrixParam(const char* name, int gpuIndex, int rows, int cols, int cbID);
};

void InitializeBuiltinShaderParamNames();
void CleanupBuiltinShaderParamNames();

// Exact, case-sensitive matches (synonyms included); the index is written
// when the pointer is not null.
bool IsShaderInstanceMatrixParam(const char* name, int* index = nullptr);
bool IsVectorBuiltinParam(const char* name, int* index = nullptr);
bool IsMatrixBuiltinParam(const char* name, int* index = nullptr);
bool IsTexEnvBuiltinParam(const char* name, int* index = nullptr);

const char* GetShaderInstanceMatrixParamName(int index);
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinTexEnvParamName(int index);
