// The kernel's event sets: one shared instance per set, each holding one
// Event per notification, and the argument classes they carry. The sets of
// views, the battle stage, story scenes and the guide join ZuvEvents with
// the classes that send them.
#pragma once

#include "vask/zuv/basal/shared/MainEvents.h"  // the main module's set, which the kernel fires too
#include "vask/zuv/core/Event.h"

namespace vask::zuv::basal
{
class ServerEvents;
}

namespace vask::zuv
{
using StringEvent = vask::core::Event<System::String*, System::Object*>;

class VaskSDKEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor();
    static VaskSDKEvents* get_Instance();
    KELTO_STATIC_MEMBER(VaskSDKEvents*, instance);
    KELTO_MEMBER(StringEvent*, onInitSuccess);
    KELTO_MEMBER(StringEvent*, onLoginSuccess);
    KELTO_MEMBER(StringEvent*, onLogoutSucceed);
};

class SceneChangeArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    static SceneChangeArgs* Create(System::String* name);
    KELTO_MEMBER(System::String*, SceneName);
};

class SceneChangedArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    static SceneChangedArgs* Create(System::String* name);
    KELTO_MEMBER(System::String*, SceneName);
};

class SceneEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ChangeEvent = vask::core::Event<SceneChangeArgs*>;
    using ChangedEvent = vask::core::Event<SceneChangedArgs*>;
    void Ctor();
    KELTO_STATIC_MEMBER(SceneEvents*, instance);
    KELTO_MEMBER(ChangeEvent*, onSceneChange);
    KELTO_MEMBER(ChangedEvent*, onSceneChanged);
};

class SceneEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The one set, whatever container is passed.
    KELTO_METHOD_DECL(static SceneEvents*, GetSceneEvents, (System::Object* context));
};

enum class MenuType : int32_t
{
    SECRET_CHAT = 0,
    JOIN_UNION = 1,
};
KELTO_ENUM(MenuType)

class MenuEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    static MenuEventArgs* Create(MenuType type);
    KELTO_MEMBER(MenuType, Type);
};

class MenuEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ClickEvent = vask::core::Event<MenuEventArgs*, System::Object*>;
    using HideEvent = vask::core::Event<vask::core::EventArgs*, System::Object*>;
    void Ctor();
    KELTO_STATIC_MEMBER(MenuEvents*, instance);
    KELTO_MEMBER(ClickEvent*, OnClickMenu);
    KELTO_MEMBER(HideEvent*, OnHideMenu);
};

class MenuEventsEx : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static MenuEvents*, GetMenuEvents, (System::Object* context));
};

class MenuTypes : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // A private conversation with the named player.
    using SecretChat = Kelto::Delegate<void(System::String*)>;
    // An application to the guild of an id.
    using JoinUnion = Kelto::Delegate<void(int64_t)>;

    // The type's display name; ArgumentException for a type without one.
    KELTO_METHOD_DECL(static System::String*, GetName, (MenuType type));
    // Runs the entry's operation with its parameter. SECRET_CHAT takes the
    // other player's name: it refuses the own name with a tip; otherwise it
    // closes the arena's ranking player view when open and starts the
    // conversation (secretChat, which the chat module installs). JOIN_UNION
    // takes the guild's id (a 32- or 64-bit number; ArgumentException for
    // anything else) and applies to that guild (joinUnion, which the guild
    // module installs, with its checks). ArgumentException for a type
    // without an entry.
    KELTO_METHOD_DECL(static void, DoOperation, (MenuType type, System::Object* parameter));
    KELTO_STATIC_MEMBER(SecretChat*, secretChat);
    KELTO_STATIC_MEMBER(JoinUnion*, joinUnion);
};
}  // namespace vask::zuv
