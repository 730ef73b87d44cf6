// The holder of the user-authorization dialog: while an authorization is
// wanted, the immediate-mode GUI gives its events to the dialog alone.
#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/PPtr.h"

namespace Ludra
{
class GameObject;
class Component;
}

class UserAuthorizationManager
{
public:
    // Non-zero while a dialog is wanted. This platform asks for the camera
    // and microphone itself, so nothing in the engine raises it.
    void SetRequestState(uint32_t state) { m_RequestState = state; }
    uint32_t GetRequestState() const { return m_RequestState; }

    // The dialog's script behaviour, made on first need as a hidden game
    // object; null (and the game object destroyed) while nothing is wanted.
    Ludra::Component* GetAuthorizationDialog();

private:
    uint32_t m_RequestState = 0;
    PPtr<Ludra::GameObject> m_AuthorizationDialog;
};

UserAuthorizationManager& GetUserAuthorizationManager();
