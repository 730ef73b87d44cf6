/*
 * Walks the linked users of an asset and calls the handler that matches the notification, ignoring
 * other values.
 */
#include "Runtime/Mesh/IntermediateUsers.h"

void IntermediateUsers::Notify(IntermediateNotify notify)
{
    if (notify != kImNotifyAssetDeleted && notify != kImNotifyBoundsChanged)
        return;
    for (List<Node>::iterator it = m_List.begin(); it != m_List.end();)
    {
        IntermediateAssetUser* user = (*it).GetData();
        ++it;  // the successor is read first: the user may unlink itself
        if (user == nullptr)
            continue;
        if (notify == kImNotifyBoundsChanged)
            user->OnAssetBoundsChanged();
        else
            user->OnAssetDeleted();
    }
}

void IntermediateUsers::NotifyAndClear(IntermediateNotify notify)
{
    // Users are told while still linked; clearing first would leave nobody to notify.
    Notify(notify);
    m_List.clear();
}
