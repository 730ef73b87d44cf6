/*
 * Fills the fields of the legacy particle components from description text. Most fields go through
 * three templates that take an accessor returning a reference as a template argument, so one body
 * serves many floats, flags or vectors; values with their own range or layout have separate
 * functions. The registration at the end ties class and field names to these setters. A setter
 * casts the object without a check, so the class name it is registered under must match the type
 * it casts to.
 */
#include "tools/assetwriter/AssetWriter/LegacyParticleDescription.h"

#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/ParticlesLegacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticlesLegacy/MeshParticleEmitter.h"
#include "Runtime/ParticlesLegacy/ParticleAnimator.h"
#include "Runtime/ParticlesLegacy/ParticleRenderer.h"
#include "Runtime/ParticlesLegacy/WorldParticleCollider.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

namespace legacyparticledescription
{
// A field of a component of class T, reached from it.
template <class T, class Field>
using FieldOf = Field& (T::*)();

// The parser gets a reference to the component's own field and writes into it directly; its result
// decides whether the line is accepted. No range is imposed, so a negative size or energy is not
// refused here.
template <class T, FieldOf<T, float> Get>
bool SetFloat(Object& object, const std::string& value)
{
    return ParseDescriptionFloat(value, (static_cast<T&>(object).*Get)());
}

// Accepts 0 or 1 only, and stores nothing when the value is refused.
template <class T, FieldOf<T, bool> Get>
bool SetFlag(Object& object, const std::string& value)
{
    long long on;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    (static_cast<T&>(object).*Get)() = on == 1;
    return true;
}

// The three components are parsed before the field is assigned, so a refused line leaves the old
// vector whole.
template <class T, FieldOf<T, Vector3f> Get>
bool SetVector(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 3, f))
        return false;
    (static_cast<T&>(object).*Get)() = Vector3f(f[0], f[1], f[2]);
    return true;
}

// The first number picks one of five keys and the rest of the line is its colour: "2 10 20 30 40"
// stores (10, 20, 30, 40) in key 2. Key 5 is refused, as it would index past the last one.
bool SetColorKey(Object& object, const std::string& value)
{
    std::istringstream in(value);
    int key = -1;
    std::string rest;
    if (!(in >> key) || key < 0 || key > 4 || !std::getline(in, rest))
        return false;
    ColorRGBA32 color;
    if (!ParseDescriptionColor32(rest.substr(rest.find_first_not_of(' ')), color))
        return false;
    static_cast<ParticleAnimator&>(object).ColorAnimation(key) = color;
    return true;
}

// Takes 0 or 1 like a flag, but the value is stored as an int32_t, so SetFlag with its bool
// accessor would not fit.
bool SetAutodestruct(Object& object, const std::string& value)
{
    long long on;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    static_cast<ParticleAnimator&>(object).Autodestruct() = int32_t(on);
    return true;
}

// The mask is an unsigned 32-bit decimal, read through a long long because 4294967295 exceeds a
// signed int. 256 sets bit 8 alone; -1 is refused rather than wrapped to a full mask.
bool SetCollidesWith(Object& object, const std::string& value)
{
    long long bits;
    if (!ParseDescriptionIntIn(value, 0, 0xFFFFFFFFll, bits))
        return false;
    static_cast<WorldParticleCollider&>(object).CollidesWith().m_Bits = uint32_t(bits);
    return true;
}

// Accepts the modes 0 to 5 and stores the number as it is; 3, for example, is
// ParticleRenderer::kRenderStretch.
bool SetStretchParticles(Object& object, const std::string& value)
{
    long long mode;
    if (!ParseDescriptionIntIn(value, 0, 5, mode))
        return false;
    static_cast<ParticleRenderer&>(object).StretchParticles() = int32_t(mode);
    return true;
}

bool SetUVAnimation(Object& object, const std::string& value)
{
    std::istringstream in(value);
    long long x = 0, y = 0;
    float cycles = 0.0f;
    std::string extra;
    // Exactly three values: the read into extra has to fail. Tile counts are at least 1 and are
    // held to the int32_t maximum, so the casts below keep their value. Writing the cycle test as
    // a negated >= also refuses NaN, and isfinite refuses infinity. "4 2 1.5" passes, "0 1 1" does
    // not.
    if (!(in >> x >> y >> cycles) || (in >> extra) || x < 1 || y < 1 || x > 0x7FFFFFFF || y > 0x7FFFFFFF ||
        !(cycles >= 0.0f) || !std::isfinite(cycles))
        return false;
    static_cast<ParticleRenderer&>(object).GetUVAnimation() = {int32_t(x), int32_t(y), cycles};
    return true;
}

// Reference setters get the target as an already created object. The class test has to come before
// the cast; a "ref mesh" naming an animator, say, is refused.
bool SetEmitterMesh(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_Mesh))
        return false;
    static_cast<MeshParticleEmitter&>(object).MeshReference() = PPtr<Mesh>(&static_cast<Mesh&>(target));
    return true;
}
}  // namespace legacyparticledescription

// Must run before a description that uses these fields is written. The strings are the spelling a
// description has to use, so renaming one changes the accepted format.
void RegisterLegacyParticleDescriptionSetters()
{
    using namespace legacyparticledescription;
    using E = ParticleEmitter;
    // Registered under the base class name, yet used on lines of the concrete emitters: an
    // EllipsoidParticleEmitter object may set minEmission. Fields common to both emitter kinds
    // therefore belong here.
    const char* const kEmitter = "ParticleEmitter";
    SetDescriptionFieldSetter(kEmitter, "enabled", &SetFlag<E, &E::Enabled>);
    SetDescriptionFieldSetter(kEmitter, "emit", &SetFlag<E, &E::EmitFlag>);
    SetDescriptionFieldSetter(kEmitter, "rndRotation", &SetFlag<E, &E::RndRotation>);
    SetDescriptionFieldSetter(kEmitter, "useWorldSpace", &SetFlag<E, &E::UseWorldSpace>);
    SetDescriptionFieldSetter(kEmitter, "oneShot", &SetFlag<E, &E::OneShot>);
    SetDescriptionFieldSetter(kEmitter, "minSize", &SetFloat<E, &E::MinSize>);
    SetDescriptionFieldSetter(kEmitter, "maxSize", &SetFloat<E, &E::MaxSize>);
    SetDescriptionFieldSetter(kEmitter, "minEnergy", &SetFloat<E, &E::MinEnergy>);
    SetDescriptionFieldSetter(kEmitter, "maxEnergy", &SetFloat<E, &E::MaxEnergy>);
    SetDescriptionFieldSetter(kEmitter, "minEmission", &SetFloat<E, &E::MinEmission>);
    SetDescriptionFieldSetter(kEmitter, "maxEmission", &SetFloat<E, &E::MaxEmission>);
    SetDescriptionFieldSetter(kEmitter, "emitterVelocityScale", &SetFloat<E, &E::EmitterVelocityScale>);
    SetDescriptionFieldSetter(kEmitter, "angularVelocity", &SetFloat<E, &E::AngularVelocity>);
    SetDescriptionFieldSetter(kEmitter, "rndAngularVelocity", &SetFloat<E, &E::RndAngularVelocity>);
    SetDescriptionFieldSetter(kEmitter, "worldVelocity", &SetVector<E, &E::WorldVelocity>);
    SetDescriptionFieldSetter(kEmitter, "localVelocity", &SetVector<E, &E::LocalVelocity>);
    SetDescriptionFieldSetter(kEmitter, "rndVelocity", &SetVector<E, &E::RndVelocity>);
    SetDescriptionFieldSetter(kEmitter, "tangentVelocity", &SetVector<E, &E::TangentVelocity>);

    using Ellipsoid = EllipsoidParticleEmitter;
    // These two fields exist on the ellipsoid emitter only, so they are registered under its own
    // name.
    SetDescriptionFieldSetter("EllipsoidParticleEmitter", "ellipsoid", &SetVector<Ellipsoid, &Ellipsoid::Ellipsoid>);
    SetDescriptionFieldSetter("EllipsoidParticleEmitter", "minEmitterRange",
                              &SetFloat<Ellipsoid, &Ellipsoid::MinEmitterRange>);

    using M = MeshParticleEmitter;
    const char* const kMesh = "MeshParticleEmitter";
    SetDescriptionFieldSetter(kMesh, "interpolateTriangles", &SetFlag<M, &M::InterpolateTriangles>);
    SetDescriptionFieldSetter(kMesh, "systematic", &SetFlag<M, &M::Systematic>);
    SetDescriptionFieldSetter(kMesh, "minNormalVelocity", &SetFloat<M, &M::MinNormalVelocity>);
    SetDescriptionFieldSetter(kMesh, "maxNormalVelocity", &SetFloat<M, &M::MaxNormalVelocity>);
    // The mesh is another object of the description, hence a "ref" line instead of a "set" line.
    SetDescriptionReferenceSetter(kMesh, "mesh", &SetEmitterMesh);

    using A = ParticleAnimator;
    const char* const kAnimator = "ParticleAnimator";
    SetDescriptionFieldSetter(kAnimator, "doesAnimateColor", &SetFlag<A, &A::DoesAnimateColor>);
    SetDescriptionFieldSetter(kAnimator, "stopSimulation", &SetFlag<A, &A::StopSimulation>);
    // Has a setter of its own because the field is an integer, unlike the two flags above.
    SetDescriptionFieldSetter(kAnimator, "autodestruct", &SetAutodestruct);
    SetDescriptionFieldSetter(kAnimator, "colorAnimation", &SetColorKey);
    SetDescriptionFieldSetter(kAnimator, "worldRotationAxis", &SetVector<A, &A::WorldRotationAxis>);
    SetDescriptionFieldSetter(kAnimator, "localRotationAxis", &SetVector<A, &A::LocalRotationAxis>);
    SetDescriptionFieldSetter(kAnimator, "rndForce", &SetVector<A, &A::RndForce>);
    SetDescriptionFieldSetter(kAnimator, "force", &SetVector<A, &A::Force>);
    SetDescriptionFieldSetter(kAnimator, "sizeGrow", &SetFloat<A, &A::SizeGrow>);
    SetDescriptionFieldSetter(kAnimator, "damping", &SetFloat<A, &A::Damping>);

    using C = WorldParticleCollider;
    const char* const kCollider = "WorldParticleCollider";
    SetDescriptionFieldSetter(kCollider, "bounceFactor", &SetFloat<C, &C::BounceFactor>);
    SetDescriptionFieldSetter(kCollider, "collisionEnergyLoss", &SetFloat<C, &C::CollisionEnergyLoss>);
    SetDescriptionFieldSetter(kCollider, "minKillVelocity", &SetFloat<C, &C::MinKillVelocity>);
    // The layer mask needs the full unsigned range, which neither the flag nor the float template
    // offers.
    SetDescriptionFieldSetter(kCollider, "collidesWith", &SetCollidesWith);
    SetDescriptionFieldSetter(kCollider, "sendCollisionMessage", &SetFlag<C, &C::SendCollisionMessage>);

    using R = ParticleRenderer;
    const char* const kRenderer = "ParticleRenderer";
    SetDescriptionFieldSetter(kRenderer, "stretchParticles", &SetStretchParticles);
    SetDescriptionFieldSetter(kRenderer, "uvAnimation", &SetUVAnimation);
    SetDescriptionFieldSetter(kRenderer, "lengthScale", &SetFloat<R, &R::LengthScale>);
    SetDescriptionFieldSetter(kRenderer, "velocityScale", &SetFloat<R, &R::VelocityScale>);
    SetDescriptionFieldSetter(kRenderer, "maxParticleSize", &SetFloat<R, &R::MaxParticleSize>);
    SetDescriptionFieldSetter(kRenderer, "cameraVelocityScale", &SetFloat<R, &R::CameraVelocityScale>);
    // Goes through the shared renderer material setter, not one from this namespace.
    SetDescriptionReferenceSetter(kRenderer, "material", &AddDescribedRendererMaterial);
}
