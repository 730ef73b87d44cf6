// The one-frame draw requests that use an asset (a mesh or a sprite), so the
// asset can tell them it changed its bounds or went away.
#pragma once

#include "Runtime/Containers/LinkedList.h"

enum IntermediateNotify
{
    kImNotifyAssetDeleted = 0,
    kImNotifyBoundsChanged = 1
};

// What a request does when its asset changes; the requests derive from it.
class IntermediateAssetUser
{
public:
    virtual ~IntermediateAssetUser() = default;
    virtual void OnAssetDeleted() = 0;
    virtual void OnAssetBoundsChanged() {}
};

// An intrusive list of the requests' nodes; each request links and unlinks
// its own node.
class IntermediateUsers
{
public:
    using Node = ListNode<IntermediateAssetUser>;

    IntermediateUsers() = default;
    IntermediateUsers(const IntermediateUsers&) = delete;
    IntermediateUsers& operator=(const IntermediateUsers&) = delete;
    ~IntermediateUsers() { m_List.clear(); }

    // A node already in a list leaves it first.
    void AddUser(Node& node)
    {
        if (node.IsInList())
            node.RemoveFromList();
        m_List.push_back(node);
    }
    // From the first node to the last; a request may unlink itself meanwhile.
    void Notify(IntermediateNotify notify);
    // Notifies, then unlinks every node and leaves the list empty.
    void NotifyAndClear(IntermediateNotify notify);
    void Clear() { m_List.clear(); }
    bool IsEmpty() const { return m_List.empty(); }

private:
    List<Node> m_List;
};
