// The compile cost of a script class (compile-cost.sh builds this file four
// ways): WITH_CLASS adds one class with 5 fields and 5 methods, WITH_LIST
// makes one of its fields a List<T> instance (whose registration and methods
// are then compiled too). HAND_LISTED lists the fields in the definition
// block instead of declaring them with KELTO_MEMBER, as older trees did.
#include "Runtime/Kelto/System/Object.h"
#ifdef WITH_LIST
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#endif
#ifdef WITH_CLASS
namespace Game
{
class Probe : public System::Object
{
    KELTO_CLASS(Probe, System::Object)
public:
#ifdef HAND_LISTED
    int32_t health;
    float speed;
    System::String* title;
    bool alive;
#ifdef WITH_LIST
    System::Collections::Generic::List<int32_t>* items;
#else
    int64_t score;
#endif
#define FIELDS KELTO_FIELD(health); KELTO_FIELD(speed); KELTO_FIELD(title); KELTO_FIELD(alive); FIELD5
#ifdef WITH_LIST
#define FIELD5 KELTO_FIELD(items)
#else
#define FIELD5 KELTO_FIELD(score)
#endif
#else
    KELTO_MEMBER(int32_t, health);
    KELTO_MEMBER(float, speed);
    KELTO_MEMBER(System::String*, title);
    KELTO_MEMBER(bool, alive);
#ifdef WITH_LIST
    KELTO_MEMBER(System::Collections::Generic::List<int32_t>*, items);
#else
    KELTO_MEMBER(int64_t, score);
#endif
#define FIELDS
#endif
    void Hit(int32_t amount) { health -= amount; }
    float Speed() const { return speed; }
    void Rename(System::String* s) { title = s; }
    bool Alive() { return alive; }
    int32_t Count();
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
KELTO_DEFINE_CLASS(Game::Probe, "Vask.dll", "Game", "Probe")
{
    FIELDS;
    KELTO_METHOD(Hit);
    KELTO_METHOD(Speed);
    KELTO_METHOD(Rename);
    KELTO_METHOD(Alive);
    KELTO_METHOD(Count);
}
#endif
