// One touching pair of 2D colliders as the contact listener records it: the
// record a collision message carries, and the hook through which the script
// bridge turns it into the script-side Collision2D.
#pragma once

#include "Runtime/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;
namespace System
{
class Object;
}
using ScriptingObject = System::Object;

// The world manifold of the pair's last pre-solve.
struct WorldManifold2D
{
    Vector2f normal;
    Vector2f points[2];
    float separations[2] = {0, 0};
};

// However many Box2D contacts (fixture pairs) a pair has, it has one record.
// Sides A and B are the fixtures of the contact that started it.
class Collision2D
{
public:
    enum ContactMode : int
    {
        kContactNone = 0,       // dropped at the next report
        kContactEnter = 1,      // began this step
        kContactExit = 2,       // ended
        kContactStay = 3,       // touching since an earlier step
        kContactRecreated = 4,  // a collider was rebuilt while touching: a stay if the pair begins again, else an exit
    };

    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int contactCount = 0;    // manifold points of the last pre-solve
    int referenceCount = 0;  // Box2D contacts of the pair begun and not ended
    WorldManifold2D manifold;
    Vector2f relativeVelocity;  // B's velocity minus A's at manifold point 0
    ContactMode contactMode = kContactNone;
    bool flipped = false;   // true: a conversion describes side B as the other (A is receiving)
    bool trigger = false;   // either fixture is a sensor
    bool reported = false;  // an enter or stay has been queued
    bool enabled = true;    // the Box2D contact's enabled flag after the last begin or pre-solve
};

// What a script receiver of a collision message sees, from the side the
// record's flipped flag names; null when no converter is installed.
using Collision2DScriptConverter = ScriptingObject* (*)(const Collision2D& record);
void SetCollision2DScriptConverter(Collision2DScriptConverter converter);
ScriptingObject* ConvertCollision2DToScripting(const Collision2D& record);
