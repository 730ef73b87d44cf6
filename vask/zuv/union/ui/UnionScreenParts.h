// What the guild screens share: a component of a part the prefab may leave
// out, a label written only when the prefab has it, other players' text
// escaped before it meets markup, a lead-in and its value in the header's
// two colours, the tip, the pop-up box and the confirmation, the guild's
// owner, the player and the guild's service, and a box loaded from a guild
// bundle.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/GameObject.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace System
{
class String;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::player
{
class Player;
}
namespace vask::zuv::server
{
class UnionService;
class UnionWarService;
}  // namespace vask::zuv::server

namespace vask::zuv::union_
{
class UnionOwner;
class UnionWar;

namespace screenparts
{
using Loaded = Kelto::Delegate<void(LudraEngine::GameObject*)>;

template <class T>
T* ComponentOf(LudraEngine::GameObject* go)
{
    return go != nullptr && LudraEngine::Object::op_Implicit(go) ? go->GetComponent<T>() : nullptr;
}

// The text in the palette colour with a shadow, when the part is there.
void Write(LudraEngine::GameObject* label, System::String* text, basal::domain::ZuvColor color);
void Write(LudraEngine::GameObject* label, const std::string& text, basal::domain::ZuvColor color);
// The same without an effect.
void WritePlain(LudraEngine::GameObject* label, const std::string& text, basal::domain::ZuvColor color);
// The same with a black outline of distance 1 all round (eight copies): the
// war screen's header.
void WriteOutlined(LudraEngine::GameObject* label, System::String* text, basal::domain::ZuvColor color);
void WriteOutlined(LudraEngine::GameObject* label, const std::string& text, basal::domain::ZuvColor color);
// Text another player wrote, safe to put into label markup.
std::string Escaped(System::String* text);
// The lead-in in YELLOW markup, the value in WHITE markup.
std::string Lead(const char* lead, const std::string& value);
std::string Text(System::String* text);

// A reply's success; none is a failure.
bool Succeeded(basal::ZuvResponse* response);
// The grid's layout again, when the part has one.
void Relayout(LudraEngine::GameObject* grid);

void Tip(const std::string& text);
void OpenPopBox(System::Object* sender, LudraEngine::GameObject* box);
void ClosePopBox(System::Object* sender);
void Confirm(const std::string& question, Kelto::Delegate<void()>* action);
void Sound(System::String* name);
// A box of a guild bundle; nothing without the asset storage.
void LoadBox(System::String* bundle, const char* prefab, Loaded* loaded);
void CloseView(const char* key);
void OpenView(const char* key, System::Object* param);

UnionOwner* Owner();
player::Player* Me();
server::UnionService* Guild();
server::UnionWarService* War();
int32_t Held(int32_t resource);
}  // namespace screenparts
}  // namespace vask::zuv::union_
