#include "Runtime/Physics2D/Box2DAdapter.h"

#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>

#include "Runtime/Containers/dynamic_array.h"

namespace
{
Box2DTuning gTuning;
// Few at a time (bodies passing one-way platforms): a plain list.
dynamic_array<const b2Contact*>& SwitchedOff()
{
    static dynamic_array<const b2Contact*> contacts(kMemPhysics2D);
    return contacts;
}
}  // namespace

Box2DTuning& MutableBox2DTuning()
{
    return gTuning;
}

const Box2DTuning& GetBox2DTuning()
{
    return gTuning;
}

b2Fixture* CreateFixture2D(b2Body& body, b2FixtureDef& definition)
{
    definition.restitutionThreshold = gTuning.velocityThreshold;
    // Box2D's own mass update asserts on an inertia that rounding makes
    // non-positive (a shape far from its body's origin): with no density
    // it computes none, and the rigid body's mass data is set here instead.
    definition.density = 0;
    b2Fixture* fixture = body.CreateFixture(&definition);
    ApplyMassData2D(body);
    return fixture;
}

void DestroyFixture2D(b2Body& body, b2Fixture* fixture)
{
    body.DestroyFixture(fixture);
    ApplyMassData2D(body);
}

void SetBodyType2D(b2Body& body, b2BodyType type)
{
    body.SetType(type);
    ApplyMassData2D(body);
}

void SetFixedRotation2D(b2Body& body, bool fixed)
{
    body.SetFixedRotation(fixed);
    ApplyMassData2D(body);
}

void ResetMassData2D(b2Body& body)
{
    body.ResetMassData();
    ApplyMassData2D(body);
}

void ApplyMassData2D(b2Body& body)
{
    const Rigidbody2D* rigidbody = BodyRigidbody(&body);
    if (body.GetType() != b2_dynamicBody || rigidbody == nullptr)
        return;
    // Area-weighted sums over the solid fixtures (density 1), about the body origin.
    float sumMass = 0;
    b2Vec2 weightedCentre(0, 0);
    float inertiaAtOrigin = 0;
    for (const b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        const Collider2D* collider = FixtureCollider(fixture);
        if (fixture->IsSensor() || (collider != nullptr && collider->GetIsTrigger()))
            continue;
        // Colliders weigh their shapes at density 1; the fixtures themselves
        // carry density 0 (see CreateFixture2D).
        b2MassData data;
        fixture->GetShape()->ComputeMass(&data, 1.0f);
        sumMass += data.mass;
        weightedCentre += data.mass * data.center;
        inertiaAtOrigin += data.I;
    }
    b2Vec2 centre(0, 0);
    float centralInertia = 0;
    if (sumMass > 0)
    {
        centre = (1.0f / sumMass) * weightedCentre;
        centralInertia = inertiaAtOrigin - sumMass * b2Dot(centre, centre);
    }
    if (!centre.IsValid())
        centre.SetZero();
    const float mass = rigidbody->GetMass();
    if (rigidbody->HasCustomCenterOfMass())
        centre = ToB2(rigidbody->GetCustomCenterOfMass());
    b2MassData result;
    result.mass = mass;
    result.center = centre;
    if (rigidbody->GetFixedAngle())
        result.I = 0;  // Box2D then keeps inertia and its inverse at 0
    else
    {
        float inertia = 1.0f;
        if (rigidbody->HasCustomInertia())
            inertia = rigidbody->GetCustomInertia();
        else if (centralInertia > 0)
            inertia = centralInertia * mass / sumMass;
        // Box2D takes the inertia about the body origin and subtracts the
        // centre's part again, asserting that something positive is left: a
        // centre so far out that the inertia drowns in the rounding locks
        // the rotation instead.
        result.I = inertia + mass * b2Dot(centre, centre);
        if (!(result.I - mass * b2Dot(centre, centre) > 0))
            result.I = 0;
    }
    body.SetMassData(&result);
}

b2WorldManifold ContactWorldManifold2D(const b2Contact& contact)
{
    const b2Fixture* a = contact.GetFixtureA();
    const b2Fixture* b = contact.GetFixtureB();
    b2WorldManifold world;
    world.Initialize(contact.GetManifold(), a->GetBody()->GetTransform(), a->GetShape()->m_radius,
                     b->GetBody()->GetTransform(), b->GetShape()->m_radius);
    return world;
}

b2Vec2 ShapeBoxCentre2D(const b2Fixture& fixture, const b2Body& body, int32_t childIndex)
{
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, body.GetTransform(), childIndex);
    return box.GetCenter();
}

void SetPolygonShape2D(b2PolygonShape& shape, const b2Vec2* points, int count)
{
    shape.Set(points, count);
    shape.m_radius = gTuning.polygonRadius;
}

void SwitchOffContact2D(b2Contact& contact)
{
    contact.SetEnabled(false);
    if (!IsContactSwitchedOff2D(contact))
        SwitchedOff().push_back(&contact);
}

bool IsContactSwitchedOff2D(const b2Contact& contact)
{
    const dynamic_array<const b2Contact*>& contacts = SwitchedOff();
    return std::find(contacts.begin(), contacts.end(), &contact) != contacts.end();
}

void ForgetSwitchedOffContact2D(b2Contact& contact)
{
    dynamic_array<const b2Contact*>& contacts = SwitchedOff();
    auto it = std::find(contacts.begin(), contacts.end(), &contact);
    if (it != contacts.end())
        contacts.erase(it);
    contact.SetEnabled(true);
}

void ForgetAllSwitchedOffContacts2D()
{
    SwitchedOff().clear();
}
