/*
 * Builds the argument objects and the one event set that carries them. A caller makes its
 * arguments with a Create method, then triggers an event of the set; listeners get those arguments
 * through the event's info object. Argument classes with a Ctor receive their values through
 * Kelto::New, while the others are made empty and filled field by field. The set itself is made on
 * the first call of get_INS, whose Ctor creates each event under its own name, so a caller can add
 * a listener as soon as it holds the set.
 */
#include "vask/zuv/basal/shared/MainEvents.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/dto/DTO.h"

namespace vask::zuv
{
// The class declares no Ctor with values, so the object is made empty and both fields are filled
// before it is returned.
TipBoxArgs* TipBoxArgs::Create(System::String* tip, float time)
{
    auto* args = Kelto::New<TipBoxArgs>();
    args->tip = tip;
    args->time = time;
    return args;
}

// The list is kept by pointer, not copied: a change made to it after this call shows through
// get_Param. Null is stored as it is.
GuideOperateArgs* GuideOperateArgs::Create(basal::ZuvOperationType type, ParamList* param)
{
    auto* args = Kelto::New<GuideOperateArgs>();
    args->type = type;
    args->param = param;
    return args;
}

ResourceBuyArgs* ResourceBuyArgs::Create(basal::domain::ResourcesType type, int32_t rate)
{
    auto* args = Kelto::New<ResourceBuyArgs>();
    args->type = type;
    args->rate = rate;
    return args;
}

RequestPopBoxCloseArgs* RequestPopBoxCloseArgs::Create(int32_t id)
{
    return Kelto::New<RequestPopBoxCloseArgs>(id);
}

// The parameters are named differently from the fields on purpose of lookup: a parameter called
// box would hide the field, and the assignment would only set the parameter to itself.
void RequestPopBoxOpenArgs::Ctor(int32_t boxID, LudraEngine::GameObject* boxObject)
{
    id = boxID;
    box = boxObject;
}

RequestPopBoxOpenArgs* RequestPopBoxOpenArgs::Create(int32_t id, LudraEngine::GameObject* box)
{
    return Kelto::New<RequestPopBoxOpenArgs>(id, box);
}

LudraEngine::GameObject* RequestPopBoxOpenArgs::get_Box()
{
    return box;
}

void RequestConfirmBoxArgs::Ctor(LudraEngine::GameObject* boxObject)
{
    box = boxObject;
}

RequestConfirmBoxArgs* RequestConfirmBoxArgs::Create(LudraEngine::GameObject* box)
{
    return Kelto::New<RequestConfirmBoxArgs>(box);
}

LudraEngine::GameObject* RequestConfirmBoxArgs::GetBox()
{
    return box;
}

void DTOReceiveArgs::Ctor(dto::DTO* message)
{
    dto = message;
}

DTOReceiveArgs* DTOReceiveArgs::Create(dto::DTO* dto)
{
    return Kelto::New<DTOReceiveArgs>(dto);
}

dto::DTO* DTOReceiveArgs::GetDTO()
{
    return dto;
}

ResourceChangedArgs* ResourceChangedArgs::Create(basal::domain::ResourcesType type)
{
    return Kelto::New<ResourceChangedArgs>(type);
}

// Delegates to the full form, so that the defaults for a box given alone are set in one place.
void RequestMessageBoxOpenEventArgs::Ctor(LudraEngine::GameObject* boxObject)
{
    Ctor(boxObject, LudraEngine::Vector3(0, 0, 0), true);
}

void RequestMessageBoxOpenEventArgs::Ctor(LudraEngine::GameObject* boxObject, LudraEngine::Vector3 at, bool anime)
{
    box = boxObject;
    position = at;
    useAnime = anime;
}

RequestMessageBoxOpenEventArgs* RequestMessageBoxOpenEventArgs::Create(LudraEngine::GameObject* box)
{
    return Kelto::New<RequestMessageBoxOpenEventArgs>(box);
}

// The three values reach the three-argument Ctor; the overload above reaches the one-argument
// form, so the number of arguments decides whether the defaults apply.
RequestMessageBoxOpenEventArgs* RequestMessageBoxOpenEventArgs::Create(LudraEngine::GameObject* box,
                                                                       LudraEngine::Vector3 position, bool useAnime)
{
    return Kelto::New<RequestMessageBoxOpenEventArgs>(box, position, useAnime);
}

LudraEngine::GameObject* RequestMessageBoxOpenEventArgs::get_Box()
{
    return box;
}

SystemErrorCodeArgs* SystemErrorCodeArgs::Create(int32_t code)
{
    return Kelto::New<SystemErrorCodeArgs>(code);
}

namespace
{
// Prefixes the member's name: "onResourceBuy" gives an event named "MainEvents.onResourceBuy", the
// text its get_Type returns.
template <class TArgs>
MainEvents::E<TArgs>* Named(const char* name)
{
    return Kelto::New<MainEvents::E<TArgs>>(Kelto::Str(std::string("MainEvents.") + name));
}
}  // namespace

// Each event member needs its line here, or there is no event object to add a listener to or
// trigger. The text is not tied to the member by the compiler, so a renamed or copied line must
// have its string changed by hand; the template argument must match the type declared for the
// member.
void MainEvents::Ctor()
{
    OnEndDrag = Named<vask::core::EventArgs*>("OnEndDrag");
    onRequestTipBoxOpen = Named<TipBoxArgs*>("onRequestTipBoxOpen");
    onRequestMessageBoxOpen = Named<RequestMessageBoxOpenEventArgs*>("onRequestMessageBoxOpen");
    onRequestConfirmBoxOpen = Named<RequestConfirmBoxArgs*>("onRequestConfirmBoxOpen");
    onRequestConfirmBoxClose = Named<vask::core::EventArgs*>("onRequestConfirmBoxClose");
    onRequestPopBoxOpen = Named<RequestPopBoxOpenArgs*>("onRequestPopBoxOpen");
    onRequestPopBoxClose = Named<RequestPopBoxCloseArgs*>("onRequestPopBoxClose");
    onGameInitCompleted = Named<vask::core::EventArgs*>("onGameInitCompleted");
    onWillEnterManor = Named<vask::core::EventArgs*>("onWillEnterManor");
    onResourceChanged = Named<ResourceChangedArgs*>("onResourceChanged");
    onResourceBuy = Named<ResourceBuyArgs*>("onResourceBuy");
    onDTOReceive = Named<DTOReceiveArgs*>("onDTOReceive");
    onGameInitDataLoaded = Named<System::Object*>("onGameInitDataLoaded");
    onGuideOperate = Named<GuideOperateArgs*>("onGuideOperate");
    onSystemErrorCode = Named<SystemErrorCodeArgs*>("onSystemErrorCode");
    onRequestReconnect = Named<System::Object*>("onRequestReconnect");
    onRequestBack = Named<System::Object*>("onRequestBack");
    onRequestEnterGame = Named<System::Object*>("onRequestEnterGame");
    onClickLoginStateMark = Named<System::Object*>("onClickLoginStateMark");
    onLoginSuccessd = Named<System::Object*>("onLoginSuccessd");
}

// INS keeps the set after the first call, so later callers get the same events, with the listeners
// already added.
MainEvents* MainEvents::get_INS()
{
    if (INS == nullptr)
        INS = Kelto::New<MainEvents>();
    return INS;
}

// The context is unnamed because it is not read; null is accepted too.
MainEvents* MainEventsEx::GetMainEvents(System::Object*)
{
    return MainEvents::get_INS();
}
}  // namespace vask::zuv

using namespace vask::zuv;

// The script classes of the header are each registered here under the script namespace "vask.zuv",
// with the name given as text. A class renamed in C++ keeps its script name until that text
// changes too.
KELTO_DEFINE_NAMED(TipBoxArgs, "vask.zuv", "TipBoxArgs")
KELTO_DEFINE_NAMED(GuideOperateArgs, "vask.zuv", "GuideOperateArgs")
KELTO_DEFINE_NAMED(ResourceBuyArgs, "vask.zuv", "ResourceBuyArgs")
KELTO_DEFINE_NAMED(RequestPopBoxCloseArgs, "vask.zuv", "RequestPopBoxCloseArgs")
KELTO_DEFINE_NAMED(RequestPopBoxOpenArgs, "vask.zuv", "RequestPopBoxOpenArgs")
KELTO_DEFINE_NAMED(RequestConfirmBoxArgs, "vask.zuv", "RequestConfirmBoxArgs")
KELTO_DEFINE_NAMED(DTOReceiveArgs, "vask.zuv", "DTOReceiveArgs")
KELTO_DEFINE_NAMED(ResourceChangedArgs, "vask.zuv", "ResourceChangedArgs")
KELTO_DEFINE_NAMED(RequestMessageBoxOpenEventArgs, "vask.zuv", "RequestMessageBoxOpenEventArgs")
KELTO_DEFINE_NAMED(SystemErrorCodeArgs, "vask.zuv", "SystemErrorCodeArgs")
KELTO_DEFINE_NAMED(MainEvents, "vask.zuv", "MainEvents")
KELTO_DEFINE_NAMED(MainEventsEx, "vask.zuv", "MainEventsEx")
