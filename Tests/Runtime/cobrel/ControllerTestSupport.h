// In-memory controller constants for the animation runtime's tests: a blob
// builder, blend trees of every kind, and a controller of three states over
// two parameters with an any-state transition.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/generic/ValueArray.h"
#include "Runtime/cobrel/statemachine/StateMachine.h"
#include "Runtime/Serialize/Blobification/ChainedAllocator.h"

namespace controllertest
{
using namespace cobrel;
using namespace cobrel::animation;
using namespace cobrel::statemachine;

// Owns the memory of all records made by the builders and functions in this namespace. They hand
// out bare pointers into this blob and nothing frees them one by one, so the builder has to
// outlive each tree, state, machine and controller made from it.
class BlobBuilder
{
public:
    template <class T>
    T* New()
    {
        return m_Blob.Construct<T>(alignof(T) < 4 ? 4 : alignof(T));
    }
    template <class T>
    T* Array(const std::vector<T>& values)
    {
        // An empty list becomes a null array, which goes with the count of 0 that callers store
        // beside it.
        if (values.empty())
            return nullptr;
        T* storage = m_Blob.ConstructArray<T>(values.size(), alignof(T) < 4 ? 4 : alignof(T));
        // Assigning element by element runs the copy assignment of records that hold pointers,
        // such as LeafInfoConstant, which a byte copy would skip.
        for (size_t i = 0; i < values.size(); ++i)
            storage[i] = values[i];
        return storage;
    }
    template <class T>
    OffsetPtr<T>* Pointers(const std::vector<T*>& records)
    {
        if (records.empty())
            return nullptr;
        OffsetPtr<T>* storage = m_Blob.ConstructArray<OffsetPtr<T>>(records.size(), 4);
        for (size_t i = 0; i < records.size(); ++i)
            storage[i] = records[i];
        return storage;
    }
    memory::ChainedAllocator& Blob() { return m_Blob; }

private:
    memory::ChainedAllocator m_Blob{1 << 16};
};

// Blend-tree nodes, added root first.
class TreeBuilder
{
public:
    explicit TreeBuilder(BlobBuilder& blob) : m_Blob(blob) {}

    // The returned node stays editable after Build, since the tree points to it and does not copy
    // it. State recognises a leaf by a clip ID other than kNoClip.
    BlendTreeNodeConstant* Leaf(uint32_t clipID, float duration = 1.0f, bool mirror = false, float cycleOffset = 0.0f)
    {
        BlendTreeNodeConstant* node = Add();
        node->m_ClipID = clipID;
        node->m_Duration = duration;
        node->m_Mirror = mirror;
        node->m_CycleOffset = cycleOffset;
        return node;
    }

    // Children are given by their position in the order of adding, so they can be named before
    // they exist. In Locomotion the root is node 0 and names 1, 2 and 3, and the three leaves
    // added next take those places. Thresholds and children need the same length, as each count
    // comes from its own list.
    BlendTreeNodeConstant* Node1d(uint32_t parameter, const std::vector<float>& thresholds,
                                  const std::vector<uint32_t>& children)
    {
        BlendTreeNodeConstant* node = Blend(kSimple1D, children);
        node->m_BlendEventID = parameter;
        Blend1dDataConstant* data = m_Blob.New<Blend1dDataConstant>();
        data->m_ChildCount = uint32_t(thresholds.size());
        data->m_ChildThresholdArray = m_Blob.Array(thresholds);
        // Works on the finished data, so the count and the thresholds must be set before it.
        MarkThresholdOrder(*data);
        node->m_Blend1dData = data;
        return node;
    }

    // The pair data the freeform rules read: cartesian pairs are the
    // difference of positions over its squared length, directional pairs
    // the angle between the children and their difference in magnitude.
    BlendTreeNodeConstant* Node2d(uint32_t type, uint32_t x, uint32_t y, const std::vector<Vector2f>& positions,
                                  const std::vector<uint32_t>& children)
    {
        BlendTreeNodeConstant* node = Blend(type, children);
        node->m_BlendEventID = x;
        node->m_BlendEventYID = y;
        const uint32_t n = uint32_t(positions.size());
        std::vector<float> magnitudes;
        // Used twice: for the directional pairs below and as the stored child magnitudes.
        for (const Vector2f& p : positions)
            magnitudes.push_back(Magnitude(p));
        // An n by n table; n is widened first so that the product is made in size_t. The loop
        // skips the diagonal, where a child would be paired with itself.
        std::vector<Vector2f> pairs(size_t(n) * n);
        std::vector<float> inverse(size_t(n) * n);
        std::vector<MotionNeighborList> neighbours(n);
        for (uint32_t i = 0; i < n; ++i)
        {
            std::vector<uint32_t> others;
            for (uint32_t j = 0; j < n; ++j)
            {
                if (j == i)
                    continue;
                others.push_back(j);
                // Row j, column i holds the pair that leads from child i to child j. With n = 3,
                // the pair from 0 to 2 is at 6 and the one from 2 to 0 at 2.
                const size_t k = size_t(n) * j + i;
                if (type == kFreeformCartesian2D)
                {
                    pairs[k] = positions[j] - positions[i];
                    // From (0, 0) to (2, 0) the pair is (2, 0) and the inverse 1 / 4 = 0.25.
                    // Positions must differ in this mode, since equal ones have a squared length
                    // of 0.
                    inverse[k] = 1.0f / SqrMagnitude(pairs[k]);
                }
                else
                {
                    const float ai = std::atan2(positions[i].y, positions[i].x);
                    const float aj = std::atan2(positions[j].y, positions[j].x);
                    float angle = aj - ai;
                    // Brings the difference back to the short way round. From 170 to -170 degrees
                    // it is -340, and one added turn makes it 20. One turn is enough because both
                    // angles come from atan2 and lie within half a turn of zero.
                    angle =
                        angle > 3.14159265f ? angle - 6.2831853f : (angle < -3.14159265f ? angle + 6.2831853f : angle);
                    const float mean = (magnitudes[i] + magnitudes[j]) * 0.5f;
                    // The mean is 0 only when both children sit at the origin; 1 then avoids a
                    // division by zero.
                    inverse[k] = mean > 0.0f ? 1.0f / mean : 1.0f;
                    // The second part is relative to the mean: magnitudes 1 and 3 have mean 2 and
                    // inverse 0.5, so it is (3 - 1) * 0.5 = 1.
                    pairs[k] = Vector2f(angle, (magnitudes[j] - magnitudes[i]) * inverse[k]);
                }
            }
            // Each child lists all the others as neighbours, with no pruning by distance. A single
            // child gets a count of 0 and a null array.
            neighbours[i].m_NeighborCount = uint32_t(others.size());
            neighbours[i].m_NeighborArray = m_Blob.Array(others);
        }
        Blend2dDataConstant* data = m_Blob.New<Blend2dDataConstant>();
        data->m_ChildPositionCount = n;
        data->m_ChildPositionArray = m_Blob.Array(positions);
        data->m_ChildMagnitudeCount = n;
        data->m_ChildMagnitudeArray = m_Blob.Array(magnitudes);
        data->m_ChildPairVectorCount = n * n;
        data->m_ChildPairVectorArray = m_Blob.Array(pairs);
        data->m_ChildPairAvgMagInvCount = n * n;
        data->m_ChildPairAvgMagInvArray = m_Blob.Array(inverse);
        data->m_ChildNeighborListCount = n;
        data->m_ChildNeighborListArray = m_Blob.Array(neighbours);
        node->m_Blend2dData = data;
        return node;
    }

    // The parameters are stored in the order given and their count is taken apart from the
    // children's, so pass one per child in the same order. No weights are computed here; the
    // normalized flag is only recorded.
    BlendTreeNodeConstant* Direct(const std::vector<uint32_t>& parameters, bool normalized,
                                  const std::vector<uint32_t>& children)
    {
        BlendTreeNodeConstant* node = Blend(kDirect, children);
        BlendDirectDataConstant* data = m_Blob.New<BlendDirectDataConstant>();
        data->m_ChildBlendEventIDCount = uint32_t(parameters.size());
        data->m_ChildBlendEventIDArray = m_Blob.Array(parameters);
        data->m_NormalizedBlendValues = normalized;
        node->m_BlendDirectData = data;
        return node;
    }

    // Takes the nodes added so far, in order of adding, so that child indices match positions in
    // m_NodeArray. A node added later is not in the tree already built.
    BlendTreeConstant* Build()
    {
        BlendTreeConstant* tree = m_Blob.New<BlendTreeConstant>();
        tree->m_NodeCount = uint32_t(m_Nodes.size());
        tree->m_NodeArray = m_Blob.Pointers(m_Nodes);
        return tree;
    }

private:
    BlendTreeNodeConstant* Add()
    {
        // The position in this list is the node's index in the tree, so the order of the calls
        // decides what child indices mean.
        m_Nodes.push_back(m_Blob.New<BlendTreeNodeConstant>());
        return m_Nodes.back();
    }
    BlendTreeNodeConstant* Blend(uint32_t type, const std::vector<uint32_t>& children)
    {
        BlendTreeNodeConstant* node = Add();
        node->m_BlendType = type;
        node->m_ChildCount = uint32_t(children.size());
        node->m_ChildIndices = m_Blob.Array(children);
        return node;
    }

    BlobBuilder& m_Blob;
    std::vector<BlendTreeNodeConstant*> m_Nodes;
};

// A float parameter layout and its values, one value per identifier.
class Parameters
{
public:
    Parameters(BlobBuilder& blob, const std::vector<ValueConstant>& entries) : m_Blob(blob)
    {
        layout = blob.New<ValueArrayConstant>();
        layout->m_Count = uint32_t(entries.size());
        layout->m_ValueArray = blob.Array(entries);
        uint32_t floats = 0, ints = 0, bools = 0;
        for (const ValueConstant& e : entries)
        {
            // Each count is the highest slot used plus one, not the number of entries: float slots
            // 0 and 2 give 3 floats. Gaps get a value too, so each m_Index stays inside its array.
            if (e.m_Type == kValueFloat)
                floats = e.m_Index + 1 > floats ? e.m_Index + 1 : floats;
            else if (e.m_Type == kValueInt)
                ints = e.m_Index + 1 > ints ? e.m_Index + 1 : ints;
            else if (e.m_Type == kValueBool || e.m_Type == kValueTrigger)
                bools = e.m_Index + 1 > bools ? e.m_Index + 1 : bools;
        }
        values = blob.New<ValueArray>();
        values->m_FloatCount = floats;
        values->m_FloatValues = blob.Array(std::vector<float>(floats, 0.0f));
        values->m_IntCount = ints;
        values->m_IntValues = blob.Array(std::vector<int32_t>(ints, 0));
        values->m_BoolCount = bools;
        if (bools != 0)
        {
            // Allocate gives raw memory, so the flags are cleared by hand; all bools and triggers
            // start false, as the numbers start at 0.
            bool* flags = static_cast<bool*>(blob.Blob().Allocate(bools, 4));
            std::memset(flags, 0, bools);
            values->m_BoolValues = flags;
        }
    }

    // Slots are counted per type: a float and a trigger can both use slot 0. Bools and triggers
    // share one array, though, so a bool and a trigger on the same slot are one flag.
    static ValueConstant Float(uint32_t id, uint32_t slot) { return {id, 0, kValueFloat, slot}; }
    static ValueConstant Int(uint32_t id, uint32_t slot) { return {id, 0, kValueInt, slot}; }
    static ValueConstant Bool(uint32_t id, uint32_t slot) { return {id, 0, kValueBool, slot}; }
    static ValueConstant Trigger(uint32_t id, uint32_t slot) { return {id, 0, kValueTrigger, slot}; }

    ValueArrayConstant* layout;
    ValueArray* values;

private:
    BlobBuilder& m_Blob;
};
inline ConditionConstant* Condition(BlobBuilder& blob, uint32_t mode, uint32_t parameter, float threshold)
{
    ConditionConstant* c = blob.New<ConditionConstant>();
    c->m_ConditionMode = mode;
    c->m_EventID = parameter;
    c->m_EventThreshold = threshold;
    return c;
}

// With no conditions the count is 0 and the array null. The blend time is the same for all;
// callers change it, or add an exit time, through the returned pointer.
inline TransitionConstant* Transition(BlobBuilder& blob, uint32_t destination,
                                      const std::vector<ConditionConstant*>& conditions)
{
    TransitionConstant* t = blob.New<TransitionConstant>();
    t->m_DestinationState = destination;
    t->m_ConditionConstantCount = uint32_t(conditions.size());
    t->m_ConditionConstantArray = blob.Pointers(conditions);
    t->m_TransitionDuration = 0.25f;
    return t;
}

// A state playing one tree in one motion set; leaves play the animation-set
// slots from firstSlot on, in leaf order.
inline StateConstant* State(BlobBuilder& blob, uint32_t nameID, BlendTreeConstant* tree, uint32_t firstSlot,
                            const std::vector<TransitionConstant*>& transitions)
{
    StateConstant* state = blob.New<StateConstant>();
    state->m_NameID = nameID;
    // The offsets keep the three IDs apart, so a test can tell which one a lookup used: name 1 has
    // path 1001 and full path 2001. Name IDs below 1000 keep the ranges from overlapping.
    state->m_PathID = nameID + 1000;
    state->m_FullPathID = nameID + 2000;
    state->m_TransitionConstantCount = uint32_t(transitions.size());
    state->m_TransitionConstantArray = blob.Pointers(transitions);
    state->m_BlendTreeCount = 1;
    state->m_BlendTreeConstantIndexArray = blob.Array(std::vector<int32_t>{0});
    // Collects clip IDs in node order and passes over nodes without a clip. A clip played by two
    // leaves is listed twice, so each leaf has its own slot. For Walk the list is 1, 2, 3, and
    // with firstSlot 1 the leaves play slots 1, 2 and 3.
    std::vector<uint32_t> ids;
    for (uint32_t n = 0; n < tree->m_NodeCount; ++n)
        if (tree->m_NodeArray[n]->m_ClipID != kNoClip)
            ids.push_back(tree->m_NodeArray[n]->m_ClipID);
    LeafInfoConstant leaves;
    leaves.m_IDCount = uint32_t(ids.size());
    leaves.m_IDArray = blob.Array(ids);
    leaves.m_IndexOffset = firstSlot;
    // Copies the local record into the blob; its ID array is already there, so the copy stays
    // valid after this function returns.
    state->m_LeafInfoArray = blob.Array(std::vector<LeafInfoConstant>{leaves});
    state->m_BlendTreeConstantCount = 1;
    state->m_BlendTreeConstantArray = blob.Pointers(std::vector<BlendTreeConstant*>{tree});
    return state;
}

// A state's position in the list is the number that transitions use as destination, so reordering
// states changes where existing transitions lead.
inline StateMachineConstant* Machine(BlobBuilder& blob, const std::vector<StateConstant*>& states,
                                     const std::vector<TransitionConstant*>& anyState,
                                     const std::vector<SelectorStateConstant*>& selectors = {})
{
    StateMachineConstant* machine = blob.New<StateMachineConstant>();
    machine->m_StateConstantCount = uint32_t(states.size());
    machine->m_StateConstantArray = blob.Pointers(states);
    machine->m_AnyStateTransitionConstantCount = uint32_t(anyState.size());
    machine->m_AnyStateTransitionConstantArray = blob.Pointers(anyState);
    machine->m_SelectorStateConstantCount = uint32_t(selectors.size());
    machine->m_SelectorStateConstantArray = blob.Pointers(selectors);
    // Matches the one tree index and one leaf info that State makes per state.
    machine->m_MotionSetCount = 1;
    return machine;
}

// The locomotion controller: "Idle" (slot 0), "Walk" (a 1D tree over Speed
// at thresholds 0, 1, 2 playing slots 1 to 3) and "Jump" (slot 4); Idle goes
// to Walk when Speed > 0.1, Walk back when Speed < 0.1, any state to Jump on
// the Jump trigger, and Jump to Idle at its exit time.
struct Locomotion
{
    static constexpr uint32_t kSpeed = 0x5EED;
    static constexpr uint32_t kJump = 0x1A4B;
    // These are name IDs, not state indices: Walk is named 2 but is state 1 in the machine.
    static constexpr uint32_t kIdle = 1, kWalk = 2, kJumpState = 3;
    // One slot for Idle, three for Walk and one for Jump; an animation set for this controller
    // needs this many.
    static constexpr uint32_t kClipCount = 5;

    explicit Locomotion(BlobBuilder& blob)
        : parameters(blob, {Parameters::Float(kSpeed, 0), Parameters::Trigger(kJump, 0)})
    {
        TreeBuilder idleTree(blob);
        idleTree.Leaf(0);
        TreeBuilder walkTree(blob);
        walkTree.Node1d(kSpeed, {0.0f, 1.0f, 2.0f}, {1, 2, 3});
        // Added right after the root so that the leaves become nodes 1 to 3, the children named
        // above. Here clip ID, node index and slot happen to be equal.
        for (uint32_t clip = 1; clip <= 3; ++clip)
            walkTree.Leaf(clip);
        TreeBuilder jumpTree(blob);
        jumpTree.Leaf(4);
        // Destinations are indices into the state list passed to Machine below, so transitions can
        // be made before the states they lead to.
        TransitionConstant* toWalk = Transition(blob, 1, {Condition(blob, kConditionModeGreater, kSpeed, 0.1f)});
        TransitionConstant* toIdle = Transition(blob, 0, {Condition(blob, kConditionModeLess, kSpeed, 0.1f)});
        toJump = Transition(blob, 2, {Condition(blob, kConditionModeIf, kJump, 0.0f)});
        TransitionConstant* jumpEnds = Transition(blob, 0, {});
        // This transition has no conditions, so the exit time is what it waits for.
        jumpEnds->m_HasExitTime = true;
        idle = State(blob, kIdle, idleTree.Build(), 0, {toWalk});
        walk = State(blob, kWalk, walkTree.Build(), 1, {toIdle});
        jump = State(blob, kJumpState, jumpTree.Build(), 4, {jumpEnds});
        // The order gives Idle 0, Walk 1 and Jump 2, the destinations used above.
        machine = Machine(blob, {idle, walk, jump}, {toJump});

        LayerConstant* layer = blob.New<LayerConstant>();
        controller = blob.New<ControllerConstant>();
        controller->m_LayerCount = 1;
        controller->m_LayerArray = blob.Pointers(std::vector<LayerConstant*>{layer});
        controller->m_StateMachineCount = 1;
        controller->m_StateMachineArray = blob.Pointers(std::vector<StateMachineConstant*>{machine});
        controller->m_Values = parameters.layout;
        // The controller points at the same records as parameters, so a test that writes to
        // parameters.values also changes the controller's defaults.
        controller->m_DefaultValues = parameters.values;
    }

    // Filled in the initializer list, before the constructor body hands its layout and values to
    // the controller.
    Parameters parameters;
    TransitionConstant* toJump;
    StateConstant* idle;
    StateConstant* walk;
    StateConstant* jump;
    StateMachineConstant* machine;
    ControllerConstant* controller;
};
}  // namespace controllertest
