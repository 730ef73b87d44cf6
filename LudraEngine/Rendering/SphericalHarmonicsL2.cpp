/*
 * Does the arithmetic, indexing and comparison of spherical-harmonics values, and passes clearing
 * and the adding of lights to the engine. The arithmetic treats the struct as 27 floats in a row,
 * reached through ShCoefficients. Lighting calls go from the public method to a static Internal
 * one and on to its INTERNAL_CALL counterpart, which hands the engine a reference to the same
 * struct to change in place.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/Rendering/SphericalHarmonicsL2.h"

#include "LudraEngine/InternalCall.h"
#include "LudraEngine/ValueHash.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

namespace LudraEngine::Rendering
{
// The engine functions get this struct by reference and go by their own type's layout, so size and
// order must agree. The checks pin shg0 to index 9 and shb8 to index 26; a member added, or moved
// so that these shift, stops the build.
static_assert(sizeof(SphericalHarmonicsL2) == sizeof(::SphericalHarmonicsL2) &&
              offsetof(SphericalHarmonicsL2, shg0) == offsetof(::SphericalHarmonicsL2, sh[9]) &&
              offsetof(SphericalHarmonicsL2, shb8) == offsetof(::SphericalHarmonicsL2, sh[26]));

namespace
{
float* ShCoefficients(SphericalHarmonicsL2& sh)
{
    // Index 0 is shr0, 9 is shg0 and 18 is shb0, so the members' order in the header is the index
    // order.
    return &sh.shr0;
}
const float* ShCoefficients(const SphericalHarmonicsL2& sh)
{
    return &sh.shr0;
}
constexpr int kShCount = 27;

uint32_t ShPosition(int32_t rgb, int32_t coefficient)
{
    // Unsigned arithmetic lets one comparison catch both ends: (2, 8) gives 26, the last position,
    // (3, 0) gives 27 and raises, and (-1, 0) wraps to a huge number and raises. A negative
    // coefficient can still land inside, as (1, -1) gives 8, which is shr8.
    uint32_t index = static_cast<uint32_t>(rgb) * 9u + static_cast<uint32_t>(coefficient);
    if (index >= static_cast<uint32_t>(kShCount))
        Kelto::Raise<System::IndexOutOfRangeException>("Invalid SH index.");
    return index;
}
}  // namespace

void SphericalHarmonicsL2::Clear()
{
    ClearInternal(*this);
}
void SphericalHarmonicsL2::AddAmbientLight(Color color)
{
    AddAmbientLightInternal(color, *this);
}
void SphericalHarmonicsL2::AddDirectionalLight(Vector3 direction, Color color, float intensity)
{
    // An intensity of 0.5 thus leaves the colour as it is, and 1 doubles it.
    AddDirectionalLightInternal(direction, color * (intensity + intensity), *this);
}
float SphericalHarmonicsL2::get_Item(int32_t rgb, int32_t coefficient) const
{
    return ShCoefficients(*this)[ShPosition(rgb, coefficient)];
}
void SphericalHarmonicsL2::set_Item(int32_t rgb, int32_t coefficient, float value)
{
    ShCoefficients(*this)[ShPosition(rgb, coefficient)] = value;
}

SphericalHarmonicsL2 SphericalHarmonicsL2::op_Multiply(SphericalHarmonicsL2 lhs, float rhs)
{
    // r needs no starting values, since the loop writes all 27.
    SphericalHarmonicsL2 r;
    for (int i = 0; i < kShCount; ++i)
        ShCoefficients(r)[i] = ShCoefficients(lhs)[i] * rhs;
    return r;
}
SphericalHarmonicsL2 SphericalHarmonicsL2::op_Multiply(float lhs, SphericalHarmonicsL2 rhs)
{
    SphericalHarmonicsL2 r;
    for (int i = 0; i < kShCount; ++i)
        ShCoefficients(r)[i] = lhs * ShCoefficients(rhs)[i];
    return r;
}
SphericalHarmonicsL2 SphericalHarmonicsL2::op_Addition(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs)
{
    SphericalHarmonicsL2 r;
    for (int i = 0; i < kShCount; ++i)
        ShCoefficients(r)[i] = ShCoefficients(lhs)[i] + ShCoefficients(rhs)[i];
    return r;
}
bool SphericalHarmonicsL2::op_Equality(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs)
{
    for (int i = 0; i < kShCount; ++i)
        if (!(ShCoefficients(lhs)[i] == ShCoefficients(rhs)[i]))
            return false;
    return true;
}
bool SphericalHarmonicsL2::op_Inequality(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs)
{
    return !op_Equality(lhs, rhs);
}
bool SphericalHarmonicsL2::Equals(System::Object* other) const
{
    // The class has to match exactly before Unbox reads the object as this struct.
    if (other == nullptr || other->GetKeltoClass() != KeltoStaticClass())
        return false;
    return op_Equality(*this, *Kelto::Unbox<SphericalHarmonicsL2>(other));
}
int32_t SphericalHarmonicsL2::GetHashCode() const
{
    uint32_t h = 17;
    // Each step multiplies what came before by 23, so order counts: coefficient hashes a and b
    // give 8993 + 23a + b after two steps. Unsigned wraparound is defined, where signed overflow
    // would not be.
    for (int i = 0; i < kShCount; ++i)
        h = h * 23u + static_cast<uint32_t>(value::Hash(ShCoefficients(*this)[i]));
    return static_cast<int32_t>(h);
}

void SphericalHarmonicsL2::ClearInternal(SphericalHarmonicsL2& sh)
{
    INTERNAL_CALL_ClearInternal(sh);
}
void SphericalHarmonicsL2::AddAmbientLightInternal(Color color, SphericalHarmonicsL2& sh)
{
    INTERNAL_CALL_AddAmbientLightInternal(color, sh);
}
void SphericalHarmonicsL2::AddDirectionalLightInternal(Vector3 direction, Color color, SphericalHarmonicsL2& sh)
{
    INTERNAL_CALL_AddDirectionalLightInternal(direction, color, sh);
}
void SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal(SphericalHarmonicsL2& sh)
{
    LUDRA_ICALL(fn, void (*)(SphericalHarmonicsL2&),
                "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_ClearInternal("
                "LudraEngine.Rendering.SphericalHarmonicsL2&)");
    fn(sh);
}
void SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(Color& color, SphericalHarmonicsL2& sh)
{
    LUDRA_ICALL(fn, void (*)(Color&, SphericalHarmonicsL2&),
                "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddAmbientLightInternal(LudraEngine.Color&,"
                "LudraEngine.Rendering.SphericalHarmonicsL2&)");
    fn(color, sh);
}
void SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal(Vector3& direction, Color& color,
                                                                     SphericalHarmonicsL2& sh)
{
    LUDRA_ICALL(fn, void (*)(Vector3&, Color&, SphericalHarmonicsL2&),
                "LudraEngine.Rendering.SphericalHarmonicsL2::INTERNAL_CALL_AddDirectionalLightInternal("
                "LudraEngine.Vector3&,LudraEngine.Color&,LudraEngine.Rendering.SphericalHarmonicsL2&)");
    fn(direction, color, sh);
}
}  // namespace LudraEngine::Rendering

KELTO_DEFINE(LudraEngine::Rendering::SphericalHarmonicsL2)
