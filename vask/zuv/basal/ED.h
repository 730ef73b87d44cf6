// Small bundles of one to five values (per-operation flags, event
// arguments): public fields V1 to V5 set by the constructor, and the factory N.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace vask::zuv::basal
{
// The values are only carried: nothing is checked, and the fields stay writable after
// construction, so holders of the same object see each other's changes.
template <class T1>
class ED1 : public System::Object
{
    // The registered name ends in the number of type parameters, and the body must name just as
    // many.
    KELTO_GENERIC_CLASS(ED1, System::Object, "vask.zuv.basal", "ED1`1") { c.template GenericArgument<T1>(); }

public:
    void Ctor(T1 v1) { V1 = v1; }
    // Makes a new object on each call, so bundles with equal values are still different objects.
    static ED1* N(T1 v1) { return Kelto::New<ED1>(v1); }
    KELTO_MEMBER(T1, V1);
};

// Not derived from ED1: each size is a separate class directly under System::Object, so a change
// to one has to be repeated in the others.
template <class T1, class T2>
class ED2 : public System::Object
{
    KELTO_GENERIC_CLASS(ED2, System::Object, "vask.zuv.basal", "ED2`2")
    {
        // The arguments are registered in the order of the template parameters, so that ED2 of int
        // and string stays distinct from ED2 of string and int.
        c.template GenericArgument<T1>();
        c.template GenericArgument<T2>();
    }

public:
    void Ctor(T1 v1, T2 v2)
    {
        V1 = v1;
        V2 = v2;
    }
    static ED2* N(T1 v1, T2 v2) { return Kelto::New<ED2>(v1, v2); }
    KELTO_MEMBER(T1, V1);
    KELTO_MEMBER(T2, V2);
};

// Values are told apart by position only, so where neighbouring types match, swapped arguments
// still compile.
template <class T1, class T2, class T3>
class ED3 : public System::Object
{
    KELTO_GENERIC_CLASS(ED3, System::Object, "vask.zuv.basal", "ED3`3")
    {
        c.template GenericArgument<T1>();
        c.template GenericArgument<T2>();
        c.template GenericArgument<T3>();
    }

public:
    void Ctor(T1 v1, T2 v2, T3 v3)
    {
        V1 = v1;
        V2 = v2;
        V3 = v3;
    }
    static ED3* N(T1 v1, T2 v2, T3 v3) { return Kelto::New<ED3>(v1, v2, v3); }
    KELTO_MEMBER(T1, V1);
    KELTO_MEMBER(T2, V2);
    KELTO_MEMBER(T3, V3);
};

template <class T1, class T2, class T3, class T4>
class ED4 : public System::Object
{
    KELTO_GENERIC_CLASS(ED4, System::Object, "vask.zuv.basal", "ED4`4")
    {
        c.template GenericArgument<T1>();
        c.template GenericArgument<T2>();
        c.template GenericArgument<T3>();
        c.template GenericArgument<T4>();
    }

public:
    void Ctor(T1 v1, T2 v2, T3 v3, T4 v4)
    {
        V1 = v1;
        V2 = v2;
        V3 = v3;
        V4 = v4;
    }
    static ED4* N(T1 v1, T2 v2, T3 v3, T4 v4) { return Kelto::New<ED4>(v1, v2, v3, v4); }
    KELTO_MEMBER(T1, V1);
    KELTO_MEMBER(T2, V2);
    KELTO_MEMBER(T3, V3);
    KELTO_MEMBER(T4, V4);
};

// The arguments go to the fields in order: N(1, 2, 3, 4, true) leaves 4 in V4 and true in V5.
template <class T1, class T2, class T3, class T4, class T5>
class ED5 : public System::Object
{
    KELTO_GENERIC_CLASS(ED5, System::Object, "vask.zuv.basal", "ED5`5")
    {
        c.template GenericArgument<T1>();
        c.template GenericArgument<T2>();
        c.template GenericArgument<T3>();
        c.template GenericArgument<T4>();
        c.template GenericArgument<T5>();
    }

public:
    void Ctor(T1 v1, T2 v2, T3 v3, T4 v4, T5 v5)
    {
        V1 = v1;
        V2 = v2;
        V3 = v3;
        V4 = v4;
        V5 = v5;
    }
    static ED5* N(T1 v1, T2 v2, T3 v3, T4 v4, T5 v5) { return Kelto::New<ED5>(v1, v2, v3, v4, v5); }
    KELTO_MEMBER(T1, V1);
    KELTO_MEMBER(T2, V2);
    KELTO_MEMBER(T3, V3);
    KELTO_MEMBER(T4, V4);
    KELTO_MEMBER(T5, V5);
};
}  // namespace vask::zuv::basal
