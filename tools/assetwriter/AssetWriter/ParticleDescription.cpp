/*
 * Turns the words of a particle system's description into changes on the live ParticleSystem and
 * ParticleSystemRenderer. Most fields share a few setter templates: a small accessor function
 * finds the field, the template parses the text and writes it, and the registration at the end
 * ties a word to that pair. Fields with several values, limits or slots have setters of their own.
 * A setter returns false to refuse its line. Some lines add up, as bursts, collision planes and
 * meshes each fill the next free place, so the order of those lines matters.
 */
#include "tools/assetwriter/AssetWriter/ParticleDescription.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/MeshDescription.h"

namespace particledescription
{
// The cast is unchecked. It holds because the setters that use it are registered under
// "ParticleSystem" only; registering one for another class would break it.
ParticleSystem& AsSystem(Object& object)
{
    return static_cast<ParticleSystem&>(object);
}

// Takes exactly 0 or 1 and leaves out untouched when the text is anything else.
bool ReadFlag(const std::string& value, bool& out)
{
    long long on;
    if (!ParseDescriptionIntIn(value, 0, 1, on))
        return false;
    out = on == 1;
    return true;
}

bool ReadColor(const std::string& value, ColorRGBA32& out)
{
    return ParseDescriptionColor32(value, out);
}

// What a field of the system is, reached from the system.
template <class Field>
using FieldOf = Field& (*)(ParticleSystem&);

// The accessor is a template argument, so each field gets its own plain function that the
// registration can take the address of. The number is parsed straight into the field, with no
// range check here.
template <FieldOf<float> Get>
bool SetFloat(Object& object, const std::string& value)
{
    return ParseDescriptionFloat(value, Get(AsSystem(object)));
}

// Like SetFloat, but for the 0 or 1 fields.
template <FieldOf<bool> Get>
bool SetFlag(Object& object, const std::string& value)
{
    return ReadFlag(value, Get(AsSystem(object)));
}

// A description can give only a constant for a curve. The state is set along with the value, since
// a curve left in another mode would not be read as this one number. The text is parsed first, so
// a bad line leaves the curve as it was.
template <FieldOf<MinMaxCurve> Get>
bool SetCurve(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v))
        return false;
    MinMaxCurve& curve = Get(AsSystem(object));
    curve.SetMinMaxState(kMMCScalar);
    curve.SetScalar(v);
    return true;
}

// The constant-colour counterpart of SetCurve: the mode is switched to a single colour, and that
// colour is kept in maxColor. The gradient's other members are not touched.
template <FieldOf<MinMaxGradient> Get>
bool SetGradientColor(Object& object, const std::string& value)
{
    ColorRGBA32 color;
    if (!ReadColor(value, color))
        return false;
    MinMaxGradient& gradient = Get(AsSystem(object));
    gradient.minMaxState = kMMGColor;
    gradient.maxColor = color;
    return true;
}

// Two numbers, low then high. Equal ends are accepted, so "3 3" passes, while "5 3" is refused.
template <FieldOf<Vector2f> Get>
bool SetRange(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 2, f) || f[0] > f[1])
        return false;
    Get(AsSystem(object)) = Vector2f(f[0], f[1]);
    return true;
}

// A whole number in [Low, High], kept by Store.
template <long long Low, long long High, void (*Store)(ParticleSystem&, long long)>
bool SetWhole(Object& object, const std::string& value)
{
    // The limits are template arguments set at registration. The Store functions narrow the value
    // to 32 bits without checking, so a wider limit there would let values be cut off.
    long long v;
    if (!ParseDescriptionIntIn(value, Low, High, v))
        return false;
    Store(AsSystem(object), v);
    return true;
}

// Three constant axes.
template <class Module, Module& (ParticleSystem::*GetModule)()>
bool SetAxes(Object& object, const std::string& value)
{
    // Serves the modules that have x, y and z curves. The getter is a member function pointer, so
    // a new module of that kind needs only another registration line.
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 3, f))
        return false;
    // Reached only once the three numbers have been read, so a bad line never changes just some of
    // the axes.
    Module& module = (AsSystem(object).*GetModule)();
    MinMaxCurve* axes[] = {&module.GetXCurve(), &module.GetYCurve(), &module.GetZCurve()};
    for (int i = 0; i < 3; ++i)
    {
        axes[i]->SetMinMaxState(kMMCScalar);
        axes[i]->SetScalar(f[size_t(i)]);
    }
    return true;
}

// Switches one module on or off by its type name. The line must be exactly a name and a flag: a
// missing flag, a third word or a flag other than 0 and 1 refuses it.
bool SetModule(Object& object, const std::string& value)
{
    std::istringstream words(value);
    std::string name, flag, extra;
    bool on;
    if (!(words >> name >> flag) || (words >> extra) || !ReadFlag(flag, on))
        return false;
    ParticleSystem& system = AsSystem(object);
    // This list and the names below run in parallel, so entry i of one must belong to entry i of
    // the other. A new module has to be added at the same place in both, or a name would switch
    // the wrong module.
    ParticleSystemModule* modules[] = {
        &system.GetInitialModule(), &system.GetShapeModule(), &system.GetEmissionModule(),
        &system.GetSizeModule(), &system.GetRotationModule(), &system.GetColorModule(),
        &system.GetUVModule(), &system.GetVelocityModule(), &system.GetForceModule(),
        &system.GetExternalForcesModule(), &system.GetClampVelocityModule(), &system.GetSizeBySpeedModule(),
        &system.GetRotationBySpeedModule(), &system.GetColorBySpeedModule(), &system.GetCollisionModule(),
        &system.GetSubModule()};
    const char* names[] = {InitialModule::GetTypeString(),         ShapeModule::GetTypeString(),
                           EmissionModule::GetTypeString(),        SizeModule::GetTypeString(),
                           RotationModule::GetTypeString(),        ColorModule::GetTypeString(),
                           UVModule::GetTypeString(),              VelocityModule::GetTypeString(),
                           ForceModule::GetTypeString(),           ExternalForcesModule::GetTypeString(),
                           ClampVelocityModule::GetTypeString(),   SizeBySpeedModule::GetTypeString(),
                           RotationBySpeedModule::GetTypeString(), ColorBySpeedModule::GetTypeString(),
                           CollisionModule::GetTypeString(),       SubModule::GetTypeString()};
    // The count comes from names alone. A name without a matching module would make the lookup
    // read past the end of modules.
    for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
    {
        if (name == names[i])
        {
            modules[i]->SetEnabled(on);
            return true;
        }
    }
    // An unknown name refuses the line, so a misspelt module does not pass unnoticed.
    return false;
}

// Goes through the module's own setter, not through a reference to the field as SetFloat does.
bool SetGravityModifier(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v))
        return false;
    AsSystem(object).GetInitialModule().SetGravityModifier(v);
    return true;
}

// Adds a burst given as a time and a particle count, after those already there.
bool AddBurst(Object& object, const std::string& value)
{
    std::vector<float> f;
    // The count is read as a float but stored in 16 bits, so it must be whole and at most 65535:
    // "0.5 30" passes, while "0.5 2.5" and "0.5 70000" are refused.
    if (!ParseDescriptionFloats(value, 2, f) || f[0] < 0.0f || f[1] < 0.0f || f[1] > 65535.0f ||
        f[1] != std::floor(f[1]))
        return false;
    ParticleSystemEmissionData& data = AsSystem(object).GetEmissionModule().GetEmissionData();
    // The arrays have a fixed size, so a burst too many is refused before anything is written.
    if (data.burstCount >= ParticleSystemEmissionData::kMaxNumBursts)
        return false;
    // burstCount is both the number of bursts and the next free index: with 2 stored, the new one
    // goes to index 2 and the count becomes 3. It is raised last, after both arrays have been
    // filled.
    data.burstTime[data.burstCount] = f[0];
    data.burstParticleCount[data.burstCount] = uint16_t(f[1]);
    ++data.burstCount;
    return true;
}

// Takes the three box sizes on one line. It does not choose the shape, which is the job of the
// "shapeType" line.
bool SetBox(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 3, f))
        return false;
    ShapeModule& shape = AsSystem(object).GetShapeModule();
    shape.BoxX() = f[0];
    shape.BoxY() = f[1];
    shape.BoxZ() = f[2];
    return true;
}

// The first number is the speed limit, kept as a constant curve, and the second is the damping.
// Only the magnitude curve is set; neither number is checked against a range.
bool SetLimitVelocity(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 2, f))
        return false;
    ClampVelocityModule& limit = AsSystem(object).GetClampVelocityModule();
    limit.GetMagnitudeCurve().SetMinMaxState(kMMCScalar);
    limit.GetMagnitudeCurve().SetScalar(f[0]);
    limit.Dampen() = f[1];
    return true;
}

// Takes the tile counts in x and y and then the number of cycles, so "4 2 1" means 4 by 2 tiles
// played once.
bool SetTextureSheet(Object& object, const std::string& value)
{
    std::vector<float> f;
    if (!ParseDescriptionFloats(value, 3, f))
        return false;
    // Only the two tile counts must be whole and from 1 to 65535; the cycles may be a fraction.
    // Both are checked before the module is touched, and a float holds whole numbers of this size
    // exactly, so the casts below lose nothing.
    for (int i = 0; i < 2; ++i)
    {
        if (f[size_t(i)] < 1.0f || f[size_t(i)] > 65535.0f || f[size_t(i)] != std::floor(f[size_t(i)]))
            return false;
    }
    UVModule& sheet = AsSystem(object).GetUVModule();
    sheet.TilesX() = int(f[0]);
    sheet.TilesY() = int(f[1]);
    sheet.Cycles() = f[2];
    return true;
}

// The functions from here on name one field each and are passed to the templates above as
// arguments. Those that take a value are the Store kind for SetWhole, and they rely on its limits
// for their casts.
void RandomSeed(ParticleSystem& s, long long v) { s.GetReadOnlyState().randomSeed = uint32_t(v); }
void MaxNumParticles(ParticleSystem& s, long long v) { s.GetInitialModule().SetMaxNumParticles(int(v)); }
void EmissionType(ParticleSystem& s, long long v) { s.GetEmissionModule().GetEmissionData().type = int32_t(v); }
void ShapeType(ParticleSystem& s, long long v) { s.GetShapeModule().SetType(int(v)); }
// Accessors of this kind return a reference to the live field, so that the setter template can
// write through it. Returning a copy would not match FieldOf.
MinMaxGradient& StartColor(ParticleSystem& s) { return s.GetInitialModule().GetColor(); }
float& LengthInSec(ParticleSystem& s) { return s.GetReadOnlyState().lengthInSec; }
float& StartDelay(ParticleSystem& s) { return s.GetReadOnlyState().startDelay; }
float& Speed(ParticleSystem& s) { return s.GetReadOnlyState().speed; }
bool& Looping(ParticleSystem& s) { return s.GetReadOnlyState().looping; }
bool& Prewarm(ParticleSystem& s) { return s.GetReadOnlyState().prewarm; }
bool& PlayOnAwake(ParticleSystem& s) { return s.GetReadOnlyState().playOnAwake; }
bool& MoveWithTransform(ParticleSystem& s) { return s.GetReadOnlyState().moveWithTransform; }
MinMaxCurve& StartLifetime(ParticleSystem& s) { return s.GetInitialModule().GetLifeTimeCurve(); }
MinMaxCurve& StartSpeed(ParticleSystem& s) { return s.GetInitialModule().GetSpeedCurve(); }
MinMaxCurve& StartSize(ParticleSystem& s) { return s.GetInitialModule().GetSizeCurve(); }
MinMaxCurve& StartRotation(ParticleSystem& s) { return s.GetInitialModule().GetRotationCurve(); }
// The constant emission rate. Bursts live in the same emission data but are added by AddBurst.
MinMaxCurve& Rate(ParticleSystem& s) { return s.GetEmissionModule().GetEmissionData().rate; }
float& Radius(ParticleSystem& s) { return s.GetShapeModule().Radius(); }
float& Angle(ParticleSystem& s) { return s.GetShapeModule().Angle(); }
float& Length(ParticleSystem& s) { return s.GetShapeModule().Length(); }
float& Arc(ParticleSystem& s) { return s.GetShapeModule().Arc(); }
bool& RandomDirection(ParticleSystem& s) { return s.GetShapeModule().RandomDirection(); }
float& ExternalMultiplier(ParticleSystem& s) { return s.GetExternalForcesModule().Multiplier(); }
// Colour over lifetime and colour by speed are separate modules, and so are the pairs for size and
// rotation below. Each by-speed module also has a range, set by a line of its own.
MinMaxGradient& LifetimeColor(ParticleSystem& s) { return s.GetColorModule().GetGradient(); }
MinMaxGradient& SpeedColor(ParticleSystem& s) { return s.GetColorBySpeedModule().GetGradient(); }
Vector2f& SpeedColorRange(ParticleSystem& s) { return s.GetColorBySpeedModule().Range(); }
MinMaxCurve& LifetimeSize(ParticleSystem& s) { return s.GetSizeModule().GetCurve(); }
MinMaxCurve& SpeedSize(ParticleSystem& s) { return s.GetSizeBySpeedModule().GetCurve(); }
Vector2f& SpeedSizeRange(ParticleSystem& s) { return s.GetSizeBySpeedModule().Range(); }
MinMaxCurve& LifetimeRotation(ParticleSystem& s) { return s.GetRotationModule().GetCurve(); }
MinMaxCurve& SpeedRotation(ParticleSystem& s) { return s.GetRotationBySpeedModule().GetCurve(); }
Vector2f& SpeedRotationRange(ParticleSystem& s) { return s.GetRotationBySpeedModule().Range(); }
void CollisionType(ParticleSystem& s, long long v) { s.GetCollisionModule().Type() = int32_t(v); }
void CollisionQuality(ParticleSystem& s, long long v) { s.GetCollisionModule().Quality() = int32_t(v); }
// A bit mask. The registration allows the full 32 bits, so 4294967295 sets each bit.
void CollidesWith(ParticleSystem& s, long long v) { s.GetCollisionModule().CollidesWith().m_Bits = uint32_t(v); }
float& CollisionDampen(ParticleSystem& s) { return s.GetCollisionModule().Dampen(); }
float& CollisionBounce(ParticleSystem& s) { return s.GetCollisionModule().Bounce(); }
float& CollisionEnergyLoss(ParticleSystem& s) { return s.GetCollisionModule().EnergyLossOnCollision(); }
float& CollisionMinKillSpeed(ParticleSystem& s) { return s.GetCollisionModule().MinKillSpeed(); }
float& CollisionParticleRadius(ParticleSystem& s) { return s.GetCollisionModule().ParticleRadius(); }
float& CollisionVoxelSize(ParticleSystem& s) { return s.GetCollisionModule().VoxelSize(); }
bool& CollisionMessages(ParticleSystem& s) { return s.GetCollisionModule().CollisionMessages(); }

// Each "collisionPlane" line fills the next of the six plane slots with a
// transform (a game object gives its own).
bool AddCollisionPlane(Object& object, Object& target)
{
    // Ends up as the transform to store: the target itself, or the one found on the target when it
    // is a game object.
    Object* transform = &target;
    if (target.IsDerivedFrom(ClassID_GameObject))
        transform = static_cast<GameObject&>(target).QueryComponent<Transform>();
    // The null test comes first because a game object may have no transform. It also catches
    // targets of any other class before the cast below.
    if (transform == nullptr || !transform->IsDerivedFrom(ClassID_Transform))
        return false;
    CollisionModule& collision = AsSystem(object).GetCollisionModule();
    for (int slot = 0; slot < CollisionModule::kMaxPlanes; ++slot)
    {
        // An instance id of 0 marks a free slot. The first free one is taken, so the planes keep
        // the order of their lines, and naming the same transform twice uses two slots.
        if (collision.PlaneReference(slot).GetInstanceID() == 0)
        {
            collision.PlaneReference(slot) = PPtr<Transform>(static_cast<Transform*>(transform));
            return true;
        }
    }
    // No slot was free, so a seventh plane is refused and the first six stay as they are.
    return false;
}

// A sub-emitter slot names another particle system (a cycle is refused when
// the player awakes the systems).
template <int Slot>
bool SetSubEmitter(Object& object, Object& target)
{
    // The slot is fixed by the word used in the description, so unlike planes and meshes these
    // lines may come in any order.
    if (!target.IsDerivedFrom(ClassID_ParticleSystem))
        return false;
    AsSystem(object).GetSubModule().SetSlot(Slot, PPtr<ParticleSystem>(&static_cast<ParticleSystem&>(target)));
    return true;
}

// The counterpart of AsSystem for the renderer, with the same condition: it is right only for
// setters registered under "ParticleSystemRenderer".
ParticleSystemRendererData& RendererData(Object& object)
{
    return static_cast<ParticleSystemRenderer&>(object).GetData();
}

// The renderer's data is a plain struct, so a member pointer is enough to name the field and no
// accessor function is needed.
template <float ParticleSystemRendererData::*Field>
bool SetRendererFloat(Object& object, const std::string& value)
{
    return ParseDescriptionFloat(value, RendererData(object).*Field);
}

// High is the last mode accepted, not the number of modes: with 4, the values 0 to 4 pass and 5 is
// refused.
template <int32_t ParticleSystemRendererData::*Field, long long High>
bool SetRendererMode(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, High, v))
        return false;
    RendererData(object).*Field = int32_t(v);
    return true;
}

// Each "mesh" line fills the next of the four mesh slots.
bool AddRendererMesh(Object& object, Object& target)
{
    // The class is checked before the cast, as SetRendererMesh lines may name any object by its
    // id.
    if (!target.IsDerivedFrom(ClassID_Mesh))
        return false;
    ParticleSystemRenderer& renderer = static_cast<ParticleSystemRenderer&>(object);
    for (int slot = 0; slot < ParticleSystemRenderer::kMaxMeshes; ++slot)
    {
        // Works like the collision planes: an id of 0 means free, and the first free slot is used.
        if (renderer.GetMesh(slot).GetInstanceID() == 0)
        {
            renderer.SetMesh(slot, PPtr<Mesh>(&static_cast<Mesh&>(target)));
            return true;
        }
    }
    // The four slots are taken, so a further mesh refuses the line and replaces none.
    return false;
}
}  // namespace particledescription

// Ties each word of the description to its setter. The words are the text that description files
// use, so renaming one breaks existing descriptions. A template's arguments choose the field and
// its limits here, which makes this the place to change a range.
void RegisterParticleDescriptionSetters()
{
    using namespace particledescription;
    const char* const kClass = "ParticleSystem";
    SetDescriptionFieldSetter(kClass, "lengthInSec", &SetFloat<&LengthInSec>);
    SetDescriptionFieldSetter(kClass, "startDelay", &SetFloat<&StartDelay>);
    SetDescriptionFieldSetter(kClass, "speed", &SetFloat<&Speed>);
    SetDescriptionFieldSetter(kClass, "randomSeed", &SetWhole<0, 0xFFFFFFFFll, &RandomSeed>);
    SetDescriptionFieldSetter(kClass, "looping", &SetFlag<&Looping>);
    SetDescriptionFieldSetter(kClass, "prewarm", &SetFlag<&Prewarm>);
    SetDescriptionFieldSetter(kClass, "playOnAwake", &SetFlag<&PlayOnAwake>);
    SetDescriptionFieldSetter(kClass, "moveWithTransform", &SetFlag<&MoveWithTransform>);
    // The only line that switches modules on or off. The value setters do not enable the module
    // they write to, so a description that sets "force" also needs a "module" line if that module
    // is off.
    SetDescriptionFieldSetter(kClass, "module", &SetModule);
    SetDescriptionFieldSetter(kClass, "startLifetime", &SetCurve<&StartLifetime>);
    SetDescriptionFieldSetter(kClass, "startSpeed", &SetCurve<&StartSpeed>);
    SetDescriptionFieldSetter(kClass, "startSize", &SetCurve<&StartSize>);
    SetDescriptionFieldSetter(kClass, "startRotation", &SetCurve<&StartRotation>);
    SetDescriptionFieldSetter(kClass, "startColor", &SetGradientColor<&StartColor>);
    SetDescriptionFieldSetter(kClass, "gravityModifier", &SetGravityModifier);
    // From 0 to one million, both included.
    SetDescriptionFieldSetter(kClass, "maxNumParticles", &SetWhole<0, 1000000, &MaxNumParticles>);
    SetDescriptionFieldSetter(kClass, "emissionType", &SetWhole<0, 1, &EmissionType>);
    SetDescriptionFieldSetter(kClass, "rate", &SetCurve<&Rate>);
    SetDescriptionFieldSetter(kClass, "burst", &AddBurst);
    SetDescriptionFieldSetter(kClass, "shapeType", &SetWhole<0, 12, &ShapeType>);
    SetDescriptionFieldSetter(kClass, "radius", &SetFloat<&Radius>);
    SetDescriptionFieldSetter(kClass, "angle", &SetFloat<&Angle>);
    SetDescriptionFieldSetter(kClass, "length", &SetFloat<&Length>);
    SetDescriptionFieldSetter(kClass, "arc", &SetFloat<&Arc>);
    SetDescriptionFieldSetter(kClass, "box", &SetBox);
    SetDescriptionFieldSetter(kClass, "randomDirection", &SetFlag<&RandomDirection>);
    // The module class and its getter are passed together and must agree, or the template does not
    // compile.
    SetDescriptionFieldSetter(kClass, "velocity", &SetAxes<VelocityModule, &ParticleSystem::GetVelocityModule>);
    SetDescriptionFieldSetter(kClass, "force", &SetAxes<ForceModule, &ParticleSystem::GetForceModule>);
    SetDescriptionFieldSetter(kClass, "limitVelocity", &SetLimitVelocity);
    // Sets the multiplier only, not the module's enabled state.
    SetDescriptionFieldSetter(kClass, "externalForces", &SetFloat<&ExternalMultiplier>);
    SetDescriptionFieldSetter(kClass, "colorOverLifetime", &SetGradientColor<&LifetimeColor>);
    SetDescriptionFieldSetter(kClass, "colorBySpeed", &SetGradientColor<&SpeedColor>);
    SetDescriptionFieldSetter(kClass, "colorBySpeedRange", &SetRange<&SpeedColorRange>);
    SetDescriptionFieldSetter(kClass, "sizeOverLifetime", &SetCurve<&LifetimeSize>);
    SetDescriptionFieldSetter(kClass, "sizeBySpeed", &SetCurve<&SpeedSize>);
    SetDescriptionFieldSetter(kClass, "sizeBySpeedRange", &SetRange<&SpeedSizeRange>);
    SetDescriptionFieldSetter(kClass, "rotationOverLifetime", &SetCurve<&LifetimeRotation>);
    SetDescriptionFieldSetter(kClass, "rotationBySpeed", &SetCurve<&SpeedRotation>);
    SetDescriptionFieldSetter(kClass, "rotationBySpeedRange", &SetRange<&SpeedRotationRange>);
    SetDescriptionFieldSetter(kClass, "textureSheet", &SetTextureSheet);
    SetDescriptionFieldSetter(kClass, "collisionType", &SetWhole<0, 1, &CollisionType>);
    SetDescriptionFieldSetter(kClass, "dampen", &SetFloat<&CollisionDampen>);
    SetDescriptionFieldSetter(kClass, "bounce", &SetFloat<&CollisionBounce>);
    SetDescriptionFieldSetter(kClass, "energyLossOnCollision", &SetFloat<&CollisionEnergyLoss>);
    SetDescriptionFieldSetter(kClass, "minKillSpeed", &SetFloat<&CollisionMinKillSpeed>);
    SetDescriptionFieldSetter(kClass, "particleRadius", &SetFloat<&CollisionParticleRadius>);
    SetDescriptionFieldSetter(kClass, "collidesWith", &SetWhole<0, 0xFFFFFFFFll, &CollidesWith>);
    SetDescriptionFieldSetter(kClass, "quality", &SetWhole<0, 2, &CollisionQuality>);
    SetDescriptionFieldSetter(kClass, "voxelSize", &SetFloat<&CollisionVoxelSize>);
    SetDescriptionFieldSetter(kClass, "collisionMessages", &SetFlag<&CollisionMessages>);
    SetDescriptionReferenceSetter(kClass, "collisionPlane", &AddCollisionPlane);
    // The slot numbers go in pairs: 0 and 1 for birth, 2 and 3 for collision, 4 and 5 for death.
    // Changing a number moves that word's sub-emitter to another event.
    SetDescriptionReferenceSetter(kClass, "subEmitterBirth", &SetSubEmitter<0>);
    SetDescriptionReferenceSetter(kClass, "subEmitterBirth1", &SetSubEmitter<1>);
    SetDescriptionReferenceSetter(kClass, "subEmitterCollision", &SetSubEmitter<2>);
    SetDescriptionReferenceSetter(kClass, "subEmitterCollision1", &SetSubEmitter<3>);
    SetDescriptionReferenceSetter(kClass, "subEmitterDeath", &SetSubEmitter<4>);
    SetDescriptionReferenceSetter(kClass, "subEmitterDeath1", &SetSubEmitter<5>);

    // From here on the words belong to the renderer, a separate object in the description with its
    // own id.
    const char* const kRenderer = "ParticleSystemRenderer";
    using Data = ParticleSystemRendererData;
    // The number is the highest mode accepted, so renderMode takes 0 to 4 and sortMode 0 to 3.
    SetDescriptionFieldSetter(kRenderer, "renderMode", &SetRendererMode<&Data::renderMode, 4>);
    SetDescriptionFieldSetter(kRenderer, "sortMode", &SetRendererMode<&Data::sortMode, 3>);
    SetDescriptionFieldSetter(kRenderer, "maxParticleSize", &SetRendererFloat<&Data::maxParticleSize>);
    SetDescriptionFieldSetter(kRenderer, "cameraVelocityScale", &SetRendererFloat<&Data::cameraVelocityScale>);
    SetDescriptionFieldSetter(kRenderer, "velocityScale", &SetRendererFloat<&Data::velocityScale>);
    SetDescriptionFieldSetter(kRenderer, "lengthScale", &SetRendererFloat<&Data::lengthScale>);
    SetDescriptionFieldSetter(kRenderer, "sortingFudge", &SetRendererFloat<&Data::sortingFudge>);
    SetDescriptionFieldSetter(kRenderer, "normalDirection", &SetRendererFloat<&Data::normalDirection>);
    SetDescriptionReferenceSetter(kRenderer, "material", &AddDescribedRendererMaterial);
    SetDescriptionReferenceSetter(kRenderer, "mesh", &AddRendererMesh);
}
