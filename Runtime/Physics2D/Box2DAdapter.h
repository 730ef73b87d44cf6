// The one place the module's Box2D-specific rules live: the tuning values
// the settings push, the calls after which Box2D recomputes a body's mass
// (each followed by the rigid body's own mass data), fixture creation with
// the recorded restitution threshold, and polygon shapes with the recorded
// skin. Box2D's headers stay behind this file, out of the public ones.
#pragma once

#include <box2d/box2d.h>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

class Collider2D;
class Rigidbody2D;

// Degrees to Box2D's radians: π/180 as a float.
inline constexpr float kDegreesToRadians = 0.017453292f;

Box2DTuning& MutableBox2DTuning();

b2Fixture* CreateFixture2D(b2Body& body, b2FixtureDef& definition);
void DestroyFixture2D(b2Body& body, b2Fixture* fixture);
void SetBodyType2D(b2Body& body, b2BodyType type);
void SetFixedRotation2D(b2Body& body, bool fixed);
void ResetMassData2D(b2Body& body);
// The rigid body's mass, inertia and centre into a dynamic body.
void ApplyMassData2D(b2Body& body);

// Contacts switched off until they end. Box2D 2.4.1 re-enables every contact
// at each update and keeps its flags out of reach, so the mark lives here:
// the listener's pre-solve disables each marked contact again and its end
// drops the mark.
void SwitchOffContact2D(b2Contact& contact);
bool IsContactSwitchedOff2D(const b2Contact& contact);
// Drops the mark and enables the contact.
void ForgetSwitchedOffContact2D(b2Contact& contact);
// The world is going: its contacts end without callbacks.
void ForgetAllSwitchedOffContacts2D();

// The contact's manifold in world space, with its bodies' transforms and shapes' radii.
b2WorldManifold ContactWorldManifold2D(const b2Contact& contact);
// The centre of the world box of one child of a fixture's shape, on the given body.
b2Vec2 ShapeBoxCentre2D(const b2Fixture& fixture, const b2Body& body, int32_t childIndex);

// Set (points, count) with the recorded polygon skin as radius.
void SetPolygonShape2D(b2PolygonShape& shape, const b2Vec2* points, int count);

// Box2D gives user data out only through its non-const accessors.
inline Collider2D* FixtureCollider(const b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
inline Rigidbody2D* BodyRigidbody(const b2Body* body)
{
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}
inline b2Vec2 ToB2(const Vector2f& v)
{
    return b2Vec2(v.x, v.y);
}
inline Vector2f FromB2(const b2Vec2& v)
{
    return Vector2f(v.x, v.y);
}
