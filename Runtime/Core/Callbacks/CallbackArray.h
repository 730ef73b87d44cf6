// A fixed registry of up to 22 plain function callbacks, filled from the
// front; a full array drops further registrations.
#pragma once

// Reports a registration that found no free slot.
void ReportCallbackArrayFull();

template <class... Args>
class CallbackArray
{
public:
    using Callback = void (*)(Args...);
    static constexpr int kMaxCallbacks = 22;

    // Takes the first free slot; false (and nothing stored) when all are taken.
    bool Register(Callback callback)
    {
        if (callback == nullptr)
            return false;
        for (Callback& slot : m_Callbacks)
        {
            if (slot == nullptr)
            {
                slot = callback;
                return true;
            }
        }
        ReportCallbackArrayFull();
        return false;
    }

    // Clears every slot that holds the callback.
    void Unregister(Callback callback)
    {
        for (Callback& slot : m_Callbacks)
        {
            if (slot == callback)
                slot = nullptr;
        }
    }

    // Calls every filled slot, slot 0 first.
    void Invoke(Args... args) const
    {
        for (Callback callback : m_Callbacks)
        {
            if (callback != nullptr)
                callback(args...);
        }
    }

    bool IsRegistered(Callback callback) const
    {
        for (Callback slot : m_Callbacks)
        {
            if (slot == callback && callback != nullptr)
                return true;
        }
        return false;
    }

    int GetRegisteredCount() const
    {
        int count = 0;
        for (Callback slot : m_Callbacks)
            count += slot != nullptr ? 1 : 0;
        return count;
    }

    Callback GetSlot(int index) const { return m_Callbacks[index]; }

    void Clear()
    {
        for (Callback& slot : m_Callbacks)
            slot = nullptr;
    }

private:
    Callback m_Callbacks[kMaxCallbacks] = {};
};
