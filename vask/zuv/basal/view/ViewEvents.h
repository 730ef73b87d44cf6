// The views' event set and the arguments it carries; each event's sender is
// the view.
#pragma once

#include "vask/zuv/core/Event.h"

namespace vask::zuv::basal
{
class View;

class ViewEventArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(System::Object* param) { Param = param; }
    KELTO_MEMBER(System::Object*, Param);
};

// Listeners of onSleep may leave data, which is handed back to the wake-up.
class ViewSleepArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    KELTO_METHOD_DECL(void, SetData, (System::Object * value)) { data = value; }
    KELTO_METHOD_DECL(System::Object*, GetData, ()) { return data; }
    KELTO_MEMBER(System::Object*, data);
};

class ViewWakeUpedArgs : public vask::core::EventArgs
{
    KELTO_SCRIPT_CLASS(vask::core::EventArgs)
public:
    void Ctor(System::Object* value) { data = value; }
    // The data as T, or none; another class raises InvalidCastException.
    template <class T>
    T* GetData()
    {
        return Kelto::Cast<T>(static_cast<System::Object*>(data));
    }
    KELTO_MEMBER(System::Object*, data);
};

class ViewEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using ArgsEvent = vask::core::Event<ViewEventArgs*, View*>;
    using SleepEvent = vask::core::Event<ViewSleepArgs*, View*>;
    using SleepedEvent = vask::core::Event<System::Object*, View*>;
    using WakeEvent = vask::core::Event<ViewWakeUpedArgs*, View*>;

    void Ctor();
    static ViewEvents* get_Instance();
    KELTO_STATIC_MEMBER(ViewEvents*, instance);
    KELTO_MEMBER(ArgsEvent*, onOpen);
    KELTO_MEMBER(ArgsEvent*, onOpened);
    KELTO_MEMBER(ArgsEvent*, onClose);
    KELTO_MEMBER(ArgsEvent*, onClosed);
    KELTO_MEMBER(ArgsEvent*, onViewRootLoaded);
    KELTO_MEMBER(SleepEvent*, onSleep);
    KELTO_MEMBER(SleepedEvent*, onSleeped);
    KELTO_MEMBER(WakeEvent*, onWakeUped);
};
}  // namespace vask::zuv::basal
