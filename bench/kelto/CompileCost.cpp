// The compile cost of a script class (compile-cost.sh builds this file four
// ways): WITH_CLASS adds one class with 5 fields and 5 methods, WITH_LIST
// makes one of its fields a List<T> instance (whose registration and methods
// are then compiled too).
#include "Runtime/Kelto/System/Object.h"
#ifdef WITH_LIST
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#endif
#ifdef WITH_CLASS
namespace Game
{
class Probe : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, health);
    KELTO_MEMBER(float, speed);
    KELTO_MEMBER(System::String*, title);
    KELTO_MEMBER(bool, alive);
#ifdef WITH_LIST
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, items);
#else
    KELTO_MEMBER(int64_t, score);
#endif
    KELTO_METHOD_DECL(void, Hit, (int32_t amount)) { health -= amount; }
    KELTO_METHOD_DECL(float, Speed, ()) const { return speed; }
    KELTO_METHOD_DECL(void, Rename, (System::String * s)) { title = s; }
    KELTO_METHOD_DECL(bool, Alive, ()) { return alive; }
    KELTO_METHOD_DECL(int32_t, Count, ());
};
}  // namespace Game
int32_t Game::Probe::Count()
{
#ifdef WITH_LIST
    return items ? items->get_Count() : 0;
#else
    return static_cast<int32_t>(score);
#endif
}
KELTO_DEFINE_IN(Game::Probe, "Vask.dll", "Game", "Probe")
#endif
