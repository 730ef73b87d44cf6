// Script-facing third-order spherical-harmonics lighting: nine coefficients
// per colour channel in the engine's SphericalHarmonicsL2 layout.
#pragma once

#include "LudraEngine/Color.h"
#include "LudraEngine/Vector3.h"

namespace LudraEngine::Rendering
{
// Holds 27 floats that the engine works on directly, so the members' order matters beyond this
// struct; a static_assert in the .cpp compares the size and two offsets. Clear and the two Add
// methods change the value in place, the arithmetic operators return a new one, and get_Item and
// set_Item reach single coefficients. The static Internal methods at the end carry the changing
// calls to the engine.
struct SphericalHarmonicsL2
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    // Indices 0 to 8, rgb 0.
    KELTO_MEMBER(float, shr0);
    KELTO_MEMBER(float, shr1);
    KELTO_MEMBER(float, shr2);
    KELTO_MEMBER(float, shr3);
    KELTO_MEMBER(float, shr4);
    KELTO_MEMBER(float, shr5);
    KELTO_MEMBER(float, shr6);
    KELTO_MEMBER(float, shr7);
    KELTO_MEMBER(float, shr8);
    // Indices 9 to 17, rgb 1.
    KELTO_MEMBER(float, shg0);
    KELTO_MEMBER(float, shg1);
    KELTO_MEMBER(float, shg2);
    KELTO_MEMBER(float, shg3);
    KELTO_MEMBER(float, shg4);
    KELTO_MEMBER(float, shg5);
    KELTO_MEMBER(float, shg6);
    KELTO_MEMBER(float, shg7);
    KELTO_MEMBER(float, shg8);
    // Indices 18 to 26, rgb 2.
    KELTO_MEMBER(float, shb0);
    KELTO_MEMBER(float, shb1);
    KELTO_MEMBER(float, shb2);
    KELTO_MEMBER(float, shb3);
    KELTO_MEMBER(float, shb4);
    KELTO_MEMBER(float, shb5);
    KELTO_MEMBER(float, shb6);
    KELTO_MEMBER(float, shb7);
    KELTO_MEMBER(float, shb8);

    KELTO_METHOD_DECL(void, Clear, ());
    KELTO_METHOD_DECL(void, AddAmbientLight, (Color color));
    // The colour is scaled by 2 * intensity first.
    KELTO_METHOD_DECL(void, AddDirectionalLight, (Vector3 direction, Color color, float intensity));
    // Position rgb * 9 + coefficient, checked as one index 0..26 only, so
    // (0, 9) reaches shg0 and (-1, 9) shr0.
    KELTO_METHOD_DECL(float, get_Item, (int32_t rgb, int32_t coefficient)) const;
    // Checked the same way as get_Item; an index out of range raises before anything is written.
    KELTO_METHOD_DECL(void, set_Item, (int32_t rgb, int32_t coefficient, float value));

    // Scales all 27 coefficients, as does the overload with the operands exchanged.
    KELTO_STATIC_OVERLOAD_DECL(SphericalHarmonicsL2, op_Multiply, (SphericalHarmonicsL2 lhs, float rhs));
    KELTO_STATIC_OVERLOAD_DECL(SphericalHarmonicsL2, op_Multiply, (float lhs, SphericalHarmonicsL2 rhs));
    KELTO_METHOD_DECL(static SphericalHarmonicsL2, op_Addition, (SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs));
    // Exact, coefficient by coefficient (so -0 equals +0 and NaN nothing).
    KELTO_METHOD_DECL(static bool, op_Equality, (SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs));
    // The plain negation of op_Equality, so a value holding a NaN is unequal to itself.
    KELTO_METHOD_DECL(static bool, op_Inequality, (SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs));
    // False for null and for an object of another class.
    KELTO_METHOD_DECL(bool, Equals, (System::Object* other)) const;
    KELTO_METHOD_DECL(int32_t, GetHashCode, ()) const;

    KELTO_METHOD_DECL(static void, ClearInternal, (SphericalHarmonicsL2& sh));
    KELTO_METHOD_DECL(static void, AddAmbientLightInternal, (Color color, SphericalHarmonicsL2& sh));
    KELTO_METHOD_DECL(static void, AddDirectionalLightInternal, (Vector3 direction, Color color, SphericalHarmonicsL2& sh));
    // These take references even for inputs, as the engine functions do; the Internal wrappers
    // above take colour and direction by value and pass on their own copies.
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_ClearInternal, (SphericalHarmonicsL2& sh));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_AddAmbientLightInternal, (Color& color, SphericalHarmonicsL2& sh));
    KELTO_METHOD_DECL(static void, INTERNAL_CALL_AddDirectionalLightInternal, (Vector3& direction, Color& color, SphericalHarmonicsL2& sh));
};
}  // namespace LudraEngine::Rendering
