/*
 * These tests drive the queue with probe objects that claim chosen class identifiers and write
 * each check and awake call to one shared list. The list is a function static that outlives a
 * test, so the two ordering tests empty it before they start. Probes are created with deferred
 * registration, which is why those tests register the queue's objects before awakening them: the
 * queue finds objects by identifier.
 */
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"

#include <map>

#include "Tests/Runtime/Serialize/Persistent/PersistentTestSupport.h"

using namespace persistenttest;

namespace
{
std::vector<std::pair<std::string, int32_t>>& Order()
{
    static std::vector<std::pair<std::string, int32_t>> order;
    return order;
}

// An object that claims a class identifier and records its calls.
template <int32_t ID>
class Probe : public Object
{
public:
    Probe(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return ID; }
    void AwakeFromLoad(AwakeFromLoadMode) override { Order().push_back({"awake", GetInstanceID()}); }
    void CheckConsistency() override { Order().push_back({"check", GetInstanceID()}); }
};

template <int32_t ID>
Object* MakeProbe(int32_t instanceID)
{
    Object* object = ProduceObject<Probe<ID>>(kMemBaseObject, kCreateDeferRegistration);
    object->SetInstanceID(instanceID);
    object->CalculateCachedClassID();
    return object;
}

std::map<int32_t, int32_t>& ExecutionOrders()
{
    static std::map<int32_t, int32_t> orders;
    return orders;
}

// An identifier missing from the table counts as order 0, which stands in for a behaviour without
// a script.
int32_t OrderOf(Object& behaviour)
{
    auto it = ExecutionOrders().find(behaviour.GetInstanceID());
    return it != ExecutionOrders().end() ? it->second : 0;
}

std::vector<int32_t> AwakeOrder()
{
    std::vector<int32_t> ids;
    for (const auto& [what, id] : Order())
    {
        if (what == "awake")
            ids.push_back(id);
    }
    return ids;
}
}  // namespace

TEST(AwakeFromLoadQueueTest, ClassesGoToTheirQueues)
{
    struct Case
    {
        int32_t classID;
        int queue;
    } cases[] = {{95, 6}, {114, 8}, {156, 7}, {50, 2}, {54, 2}, {58, 3}, {53, 3}, {1, 5}, {223, 4},
                 {65, 5}, {4, 5}, {78, 0}, {11, 0}, {28, 1}, {115, 1}};
    // Canvas (223) is matched ahead of the general component test and gets queue 4, while 65 and 4
    // fall through to queue 5. 28 and 115 match no earlier test and end in the asset queue 1.
    for (const Case& c : cases)
        EXPECT_EQ(AwakeFromLoadQueue::DetermineQueueIndex(c.classID), c.queue) << c.classID;
}

TEST(AwakeFromLoadQueueTest, PersistentManagerOrderIsByQueueThenIdentifier)
{
    Order().clear();
    AwakeFromLoadQueue queue(kMemTempAlloc);
    // Insertion, identifier and queue order all differ here, so no two of them can be confused: 40
    // is added first but awakes last.
    std::vector<Object*> objects = {MakeProbe<1>(40),   MakeProbe<65>(10), MakeProbe<54>(30),
                                    MakeProbe<223>(50), MakeProbe<58>(60), MakeProbe<28>(70),
                                    MakeProbe<78>(80),  MakeProbe<1>(20)};
    for (Object* object : objects)
        queue.Add(*object);
    queue.RegisterObjectInstanceIDs();
    // A destroyed object is skipped.
    DestroySingleObject(objects[5]);
    queue.PersistentManagerAwakeFromLoad();
    // 80, 30, 60 and 50 come from queues 0, 2, 3 and 4; 10, 20 and 40 share queue 5 and are
    // sorted. 70 was destroyed.
    EXPECT_EQ(AwakeOrder(), (std::vector<int32_t>{80, 30, 60, 50, 10, 20, 40}));
    // What was read is checked, every object of a queue before the first awakes.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"check", 80}, {"awake", 80}, {"check", 30}, {"awake", 30}, {"check", 60}, {"awake", 60}, {"check", 50},
        {"awake", 50}, {"check", 10}, {"check", 20}, {"check", 40}, {"awake", 10}, {"awake", 20}, {"awake", 40}};
    EXPECT_EQ(Order(), expected);
    for (Object* object : objects)
    {
        if (object != objects[5])
            DestroySingleObject(object);
    }
}

TEST(AwakeFromLoadQueueTest, BehavioursAwakeInExecutionOrderHigherIdentifiersFirstOnTies)
{
    Order().clear();
    SetScriptExecutionOrderFunction(&OrderOf);
    // 40 is left out on purpose.
    ExecutionOrders() = {{10, 0}, {20, -100}, {30, 0}};
    AwakeFromLoadQueue queue(kMemTempAlloc);
    std::vector<Object*> objects = {MakeProbe<114>(10), MakeProbe<114>(20), MakeProbe<114>(30), MakeProbe<114>(40),
                                    MakeProbe<54>(50)};
    for (Object* object : objects)
        queue.Add(*object);
    queue.RegisterObjectInstanceIDs();
    // 20 leads with -100; the others tie at 0 and run downwards, 40, 30, 10. 50 lies in an earlier
    // queue.
    queue.AwakeFromLoad(kLoadedFromFileAwakeFromLoad, true);
    // 40 has no script: order 0.
    EXPECT_EQ(AwakeOrder(), (std::vector<int32_t>{50, 20, 40, 30, 10}));
    // Every object of a queue is checked before the first of them awakes.
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"check", 50}, {"awake", 50}, {"check", 20}, {"check", 40}, {"check", 30},
        {"check", 10}, {"awake", 20}, {"awake", 40}, {"awake", 30}, {"awake", 10}};
    EXPECT_EQ(Order(), expected);
    // The function is global to the process and would otherwise stay installed for later tests.
    SetScriptExecutionOrderFunction(nullptr);
    for (Object* object : objects)
        DestroySingleObject(object);
}
