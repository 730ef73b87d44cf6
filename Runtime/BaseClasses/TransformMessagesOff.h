// A physics manager's transform messages off for a scope, then back as they
// were, also when an exception leaves it: the step writes poses back with
// them off so that its colliders ignore the changes it makes itself.
#pragma once

template <class Manager>
class TransformMessagesOff
{
public:
    explicit TransformMessagesOff(Manager& manager)
        : m_Manager(manager), m_Previous(manager.GetTransformMessageEnabled())
    {
        manager.SetTransformMessageEnabled(false);
    }
    ~TransformMessagesOff() { m_Manager.SetTransformMessageEnabled(m_Previous); }
    TransformMessagesOff(const TransformMessagesOff&) = delete;
    TransformMessagesOff& operator=(const TransformMessagesOff&) = delete;

private:
    Manager& m_Manager;
    bool m_Previous;
};
