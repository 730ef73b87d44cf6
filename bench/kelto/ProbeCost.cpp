// A small game-like pair of classes (compile-cost.sh builds this file two
// ways): SCRIPT declares them as script classes (members declared once), and
// without it the same classes are plain C++ over the standard library, the
// anchor.
#ifdef SCRIPT
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"
namespace Game
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using System::Collections::Generic::List;
using Text = System::String*;
#else
#include <cstdint>
#include <string>
#include <vector>
namespace Game
{
class Unit;
template <class T>
using List = std::vector<T>;
using Text = std::string;
#endif

#ifdef SCRIPT
#define CLASS(Name_) KELTO_SCRIPT_CLASS(System::Object)
#define FIELD(Type_, Name_) KELTO_MEMBER(Type_, Name_)
#define METHOD(Ret_, Name_, Params_) KELTO_METHOD_DECL(Ret_, Name_, Params_)
#else
#define CLASS(Name_)
#define FIELD(Type_, Name_) Type_ Name_
#define METHOD(Ret_, Name_, Params_) Ret_ Name_ Params_
#endif

class Unit
#ifdef SCRIPT
    : public System::Object
#endif
{
    CLASS(Unit)
public:
    FIELD(int32_t, hp);
    FIELD(int32_t, attack);
    FIELD(Text, title);
    METHOD(bool, Alive, ()) const { return hp > 0; }
    METHOD(void, Hit, (int32_t amount)) { hp -= amount; }
};

class Squad
#ifdef SCRIPT
    : public System::Object
#endif
{
    CLASS(Squad)
public:
#ifdef SCRIPT
    FIELD(List<Unit*>*, members);
#else
    FIELD(List<Unit*>, members);
#endif
    FIELD(Unit*, leader);
    FIELD(int32_t, level);
    METHOD(void, Add, (Unit * unit));
    METHOD(void, Heal, (Unit * target, int32_t amount)) { target->hp += amount; }
    METHOD(int32_t, TotalHp, ());
    METHOD(Unit*, Strongest, ());
#ifdef SCRIPT
    KELTO_PROPERTY_DECL(int32_t, Level, const { return level; }, { level = value; })
#else
    int32_t get_Level() const { return level; }
    void set_Level(int32_t value) { level = value; }
#endif
};

#ifdef SCRIPT
#define EACH(u) for (Unit * u : *members)
#define ADD(u) members->Add(u)
#else
#define EACH(u) for (Unit * u : members)
#define ADD(u) members.push_back(u)
#endif
void Squad::Add(Unit* unit)
{
    ADD(unit);
    if (leader == nullptr)
        leader = unit;
}
int32_t Squad::TotalHp()
{
    int32_t total = 0;
    EACH(u)
    total += u->hp;
    return total;
}
Unit* Squad::Strongest()
{
    Unit* best = nullptr;
    EACH(u)
    if (best == nullptr || u->attack > best->attack)
        best = u;
    return best;
}
}  // namespace Game

#ifdef SCRIPT
KELTO_DEFINE(Game::Unit)
KELTO_DEFINE(Game::Squad)
#endif
