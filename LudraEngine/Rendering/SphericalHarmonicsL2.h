// Script-facing third-order spherical-harmonics lighting: nine coefficients
// per colour channel in the engine's SphericalHarmonicsL2 layout.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine::Rendering
{
struct SphericalHarmonicsL2
{
    KELTO_VALUETYPE(SphericalHarmonicsL2)
public:
    float shr0, shr1, shr2, shr3, shr4, shr5, shr6, shr7, shr8;
    float shg0, shg1, shg2, shg3, shg4, shg5, shg6, shg7, shg8;
    float shb0, shb1, shb2, shb3, shb4, shb5, shb6, shb7, shb8;

    void Clear();
    void AddAmbientLight(Color color);
    // The colour is scaled by 2 * intensity first.
    void AddDirectionalLight(Vector3 direction, Color color, float intensity);
    // Position rgb * 9 + coefficient, checked as one index 0..26 only, so
    // (0, 9) reaches shg0 and (-1, 9) shr0.
    float get_Item(int32_t rgb, int32_t coefficient) const;
    void set_Item(int32_t rgb, int32_t coefficient, float value);

    static SphericalHarmonicsL2 op_Multiply(SphericalHarmonicsL2 lhs, float rhs);
    static SphericalHarmonicsL2 op_Multiply(float lhs, SphericalHarmonicsL2 rhs);
    static SphericalHarmonicsL2 op_Addition(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs);
    // Exact, coefficient by coefficient (so -0 equals +0 and NaN nothing).
    static bool op_Equality(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs);
    static bool op_Inequality(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs);
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;

    static void ClearInternal(SphericalHarmonicsL2& sh);
    static void AddAmbientLightInternal(Color color, SphericalHarmonicsL2& sh);
    static void AddDirectionalLightInternal(Vector3 direction, Color color, SphericalHarmonicsL2& sh);
    static void INTERNAL_CALL_ClearInternal(SphericalHarmonicsL2& sh);
    static void INTERNAL_CALL_AddAmbientLightInternal(Color& color, SphericalHarmonicsL2& sh);
    static void INTERNAL_CALL_AddDirectionalLightInternal(Vector3& direction, Color& color, SphericalHarmonicsL2& sh);
};
}  // namespace LudraEngine::Rendering
