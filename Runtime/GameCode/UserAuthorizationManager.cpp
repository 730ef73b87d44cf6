/*
 * Creates the authorization dialog on demand while a request is pending and destroys it once the
 * request state is back to zero, so the getter itself drives the dialog's lifetime.
 */
#include "Runtime/GameCode/UserAuthorizationManager.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GameCode/DestroyObject.h"

namespace
{
constexpr int kDialogHideFlags = 1;
}

Ludra::Component* UserAuthorizationManager::GetAuthorizationDialog()
{
    Ludra::GameObject* dialog = m_AuthorizationDialog;
    if (m_RequestState == 0)
    {
        if (dialog != nullptr)
            DestroyObjectHighLevel(dialog);
        m_AuthorizationDialog = nullptr;
        return nullptr;
    }
    if (dialog == nullptr)
    {
        // Stored in the member, so later calls in the same request reuse this object.
        dialog = &CreateGameObject("", "Transform", "UserAuthorizationDialog", nullptr);
        m_AuthorizationDialog = dialog;
        dialog->SetHideFlags(kDialogHideFlags);
    }
    return dialog->QueryComponentImplementation(ClassID_KeltoBehaviour);
}

UserAuthorizationManager& GetUserAuthorizationManager()
{
    // Constructed on the first call and shared by all callers.
    static UserAuthorizationManager manager;
    return manager;
}
