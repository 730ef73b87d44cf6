// The main module's one event set: screens, boxes and flows ask for tips,
// message, confirm and pop-up boxes through it and announce the milestones of
// login, game data and entry into the main city, without calling each other.
// The argument classes are plain carriers, their fields set on creation.
// Every member's sender is any object. The set sits below the domain owners
// and the context, which fire some of its events (resources, the back key).
#pragma once

#include <cstdint>

#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/core/Event.h"

namespace LudraEngine
{
// Only pointers to it are used in this header, so the declaration is enough; code that uses its
// members must include the full header.
class GameObject;
}
namespace dto
{
class DTO;
}

namespace vask::zuv
{
// Both values have setters, so whoever holds the object can still change them after Create, for
// example a time of 1.5 to 2.
class TipBoxArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static TipBoxArgs* Create(System::String* tip, float time);
    KELTO_PROPERTY_DECL(
        System::String*, Tip, { return tip; }, { tip = value; })
    KELTO_PROPERTY_DECL(
        float, Time, const { return time; }, { time = value; })
    KELTO_MEMBER(System::String*, tip, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, time, .Flags(Kelto::kFieldPrivate));
};

// Names a guide operation with its text parameters. The list belongs to the caller as much as to
// this object, since only the pointer is kept, and it may be null: a reader of get_Param must
// check before walking it.
class GuideOperateArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ParamList = System::Collections::Generic::List<System::String*>;
    static GuideOperateArgs* Create(basal::ZuvOperationType type, ParamList* param);
    KELTO_METHOD_DECL(basal::ZuvOperationType, get_Type, ()) { return type; }
    KELTO_METHOD_DECL(ParamList*, get_Param, ()) { return param; }
    KELTO_MEMBER(basal::ZuvOperationType, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ParamList*, param, .Flags(Kelto::kFieldPrivate));
};

// Carries the resource and the multiple exactly as passed to Create, which checks neither; a range
// check on the rate is up to the code that handles the event.
class ResourceBuyArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static ResourceBuyArgs* Create(basal::domain::ResourcesType type, int32_t rate);
    KELTO_METHOD_DECL(basal::domain::ResourcesType, get_ResType, ()) { return type; }
    // The purchase's multiple: 1 for a plain one.
    KELTO_METHOD_DECL(int32_t, get_Rate, ()) { return rate; }
    KELTO_MEMBER(basal::domain::ResourcesType, type, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, rate, .Flags(Kelto::kFieldPrivate));
};

// Names the box to close by its id alone, with no box object, so a listener has to find the box
// from the number.
class RequestPopBoxCloseArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Runs as part of Kelto::New<RequestPopBoxCloseArgs>(id), which passes its arguments on to the
    // Ctor.
    void Ctor(int32_t boxID) { id = boxID; }
    static RequestPopBoxCloseArgs* Create(int32_t id);
    KELTO_METHOD_DECL(int32_t, get_ID, ()) { return id; }
    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));
};

// Pairs the box object with an id, the same kind of number that a close request carries later.
class RequestPopBoxOpenArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor(int32_t boxID, LudraEngine::GameObject* boxObject);
    static RequestPopBoxOpenArgs* Create(int32_t id, LudraEngine::GameObject* box);
    KELTO_METHOD_DECL(int32_t, get_ID, ()) { return id; }
    KELTO_METHOD_DECL(LudraEngine::GameObject*, get_Box, ());
    KELTO_MEMBER(int32_t, id, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::GameObject*, box, .Flags(Kelto::kFieldPrivate));
};

// Derives from EventArgs, while the classes above derive from System::Object. The event template
// takes either, so the base matters only to code that handles arguments as EventArgs.
class RequestConfirmBoxArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(LudraEngine::GameObject* boxObject);
    static RequestConfirmBoxArgs* Create(LudraEngine::GameObject* box);
    KELTO_METHOD_DECL(LudraEngine::GameObject*, GetBox, ());
    KELTO_MEMBER(LudraEngine::GameObject*, box, .Flags(Kelto::kFieldPrivate));
};

// Wraps one received message. The message is kept by pointer, so listeners that read GetDTO from
// the same arguments share one object, and a change by one is seen by the others.
class DTOReceiveArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(dto::DTO* message);
    static DTOReceiveArgs* Create(dto::DTO* dto);
    KELTO_METHOD_DECL(dto::DTO*, GetDTO, ());
    KELTO_MEMBER(dto::DTO*, dto, .Flags(Kelto::kFieldPrivate));
};

// Says which resource changed, not by how much: there is no old or new amount here, so a listener
// has to read the current value from its owner.
class ResourceChangedArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(basal::domain::ResourcesType resourcesType) { type = resourcesType; }
    static ResourceChangedArgs* Create(basal::domain::ResourcesType type);
    KELTO_METHOD_DECL(basal::domain::ResourcesType, GetResourcesType, ()) { return type; }
    KELTO_MEMBER(basal::domain::ResourcesType, type, .Flags(Kelto::kFieldPrivate));
};

// Carries the box with where and how to show it. The two Ctor forms end in the same three
// assignments, so position and useAnime are set whichever Create is used.
class RequestMessageBoxOpenEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    // At position zero, animated.
    void Ctor(LudraEngine::GameObject* boxObject);
    // Takes position and animation as given; the one-argument form calls this with (0, 0, 0) and
    // true.
    void Ctor(LudraEngine::GameObject* boxObject, LudraEngine::Vector3 at, bool anime);
    static RequestMessageBoxOpenEventArgs* Create(LudraEngine::GameObject* box);
    static RequestMessageBoxOpenEventArgs* Create(LudraEngine::GameObject* box, LudraEngine::Vector3 position,
                                                  bool useAnime);
    KELTO_METHOD_DECL(LudraEngine::GameObject*, get_Box, ());
    KELTO_METHOD_DECL(LudraEngine::Vector3, get_Position, ()) { return position; }
    KELTO_METHOD_DECL(bool, get_UseAnime, ()) { return useAnime; }
    KELTO_MEMBER(LudraEngine::GameObject*, box, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(LudraEngine::Vector3, position, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(bool, useAnime, .Flags(Kelto::kFieldPrivate));
};

// The code is a public member without a getter, unlike the private fields of the other argument
// classes.
class SystemErrorCodeArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(int32_t code) { Code = code; }
    static SystemErrorCodeArgs* Create(int32_t code);
    // The failed response's result code.
    KELTO_MEMBER(int32_t, Code);
};

// Holds its events as public members, so callers add listeners and trigger directly on them. Since
// the set stays reachable through INS, a listener stays attached until it is removed; one that
// refers to a shorter-lived object must be taken off before that object goes.
class MainEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Fixes the sender type to System::Object* for the whole set, leaving just the argument type
    // to vary between events.
    template <class TArgs>
    using E = vask::core::Event<TArgs, System::Object*>;

    // Creates the events, and runs when get_INS makes the set. A second MainEvents made elsewhere
    // would have events of its own, and listeners on one set would not hear the other.
    void Ctor();
    // The one set, made on first use.
    static MainEvents* get_INS();
    // Null until the first get_INS call, so read the set through get_INS rather than from here.
    KELTO_STATIC_MEMBER(MainEvents*, INS);

    KELTO_MEMBER(E<vask::core::EventArgs*>*, OnEndDrag);
    KELTO_MEMBER(E<TipBoxArgs*>*, onRequestTipBoxOpen);
    KELTO_MEMBER(E<RequestMessageBoxOpenEventArgs*>*, onRequestMessageBoxOpen);
    KELTO_MEMBER(E<RequestConfirmBoxArgs*>*, onRequestConfirmBoxOpen);
    // Carries plain EventArgs with no id or box, unlike the pop-up close request, so a listener
    // cannot tell from the arguments which confirm box is meant.
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onRequestConfirmBoxClose);
    KELTO_MEMBER(E<RequestPopBoxOpenArgs*>*, onRequestPopBoxOpen);
    KELTO_MEMBER(E<RequestPopBoxCloseArgs*>*, onRequestPopBoxClose);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onGameInitCompleted);
    KELTO_MEMBER(E<vask::core::EventArgs*>*, onWillEnterManor);
    KELTO_MEMBER(E<ResourceChangedArgs*>*, onResourceChanged);
    // A request to buy, with resource and multiple; onResourceChanged is the separate notice that
    // carries the resource alone.
    KELTO_MEMBER(E<ResourceBuyArgs*>*, onResourceBuy);
    KELTO_MEMBER(E<DTOReceiveArgs*>*, onDTOReceive);
    // Declared with System::Object* as its argument, so the type says nothing about what is
    // passed; a listener must check before casting. The same holds for the other events declared
    // this way.
    KELTO_MEMBER(E<System::Object*>*, onGameInitDataLoaded);
    KELTO_MEMBER(E<GuideOperateArgs*>*, onGuideOperate);
    KELTO_MEMBER(E<SystemErrorCodeArgs*>*, onSystemErrorCode);
    // The reconnect view's button; the reconnection waits for it.
    KELTO_MEMBER(E<System::Object*>*, onRequestReconnect);
    // The back key went down; the sender is the game initiator, no argument.
    KELTO_MEMBER(E<System::Object*>*, onRequestBack);
    KELTO_MEMBER(E<System::Object*>*, onRequestEnterGame);
    KELTO_MEMBER(E<System::Object*>*, onClickLoginStateMark);
    KELTO_MEMBER(E<System::Object*>*, onLoginSuccessd);
};

class MainEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one set, whatever container is passed.
    KELTO_METHOD_DECL(static MainEvents*, GetMainEvents, (System::Object * context));
};
}  // namespace vask::zuv
