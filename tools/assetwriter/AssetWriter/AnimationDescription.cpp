/*
 * Turns the text lines of an asset description into animation objects: clips, controllers, avatars
 * and the components that play them. RegisterAnimationDescriptionSetters ties a class name and a
 * field name to a function that parses the value and returns false when it refuses it. Simple
 * fields go straight into the object. Muscle clips, controller graphs and avatars live in one blob
 * per object, so their lines first change a plain description kept in a static map under the
 * object's instance ID, and the whole blob is then built again from it. The object is thus
 * complete after each accepted line, but many lines depend on earlier ones: a key needs its curve
 * count, a transition its states, a bone its node.
 */
#include "tools/assetwriter/AssetWriter/AnimationDescription.h"

#include <climits>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimatorOverrideController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/cobrel/animation/AvatarConstant.h"
#include "Runtime/cobrel/animation/BlendTree.h"
#include "Runtime/cobrel/animation/ControllerConstant.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace animationdescription
{
// What a description said of one clip's muscle clip so far.
struct MuscleDescription
{
    // Upper bound for the curve numbers of streamedKey lines. While it is 0 StreamedKey accepts no
    // curve at all, so the streamedCurves line has to come first.
    uint32_t streamedCurves = 0;
    // Frames one after another, each a head of two words (the time's bits, the number of keys)
    // followed by five words per key: curve number and four coefficients.
    std::vector<uint32_t> stream;
    // SIZE_MAX means that no frame has been started. It is an index and not a pointer because the
    // vector moves its storage as it grows.
    size_t lastFrame = SIZE_MAX;  // word index of the last frame's head
    float lastTime = 0.0f;
    uint32_t denseCurves = 0;
    float denseRate = 0.0f;
    std::vector<float> dense;
    std::vector<float> constants;
    // Muscle channel row to curve number. A repeated row replaces the earlier curve, and rows that
    // are absent keep the value the constructed constant gives them.
    std::map<int32_t, int32_t> channels;
    float stopTime = 1.0f;
    bool loopTime = false;
};

// The descriptions outlive the single setter call, since each call brings one line and the blob
// has to be rebuilt from all lines so far. An entry appears on the first lookup of an instance ID,
// holding the defaults above.
std::map<int32_t, MuscleDescription>& Muscles()
{
    static std::map<int32_t, MuscleDescription> muscles;
    return muscles;
}

// The cast is unchecked: it relies on these setters being registered under the class name
// "AnimationClip" only.
AnimationClip& Clip(Object& object)
{
    return static_cast<AnimationClip&>(object);
}

// The words of a value; false when there are fewer than `count`.
bool Words(const std::string& value, size_t count, std::vector<std::string>& words)
{
    // Splits at whitespace, so no name or path in a description can contain a space. Extra words
    // are not refused here; callers that want an exact count compare words.size() themselves.
    std::istringstream in(value);
    words.clear();
    for (std::string word; in >> word;)
        words.push_back(word);
    return words.size() >= count;
}

// Parses `count` words from index `first` on. It stops at the first missing or malformed word, by
// which time earlier elements of `out` may already be written, so callers parse into locals and
// copy only after success.
bool Floats(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i)
        if (first + i >= words.size() || !ParseDescriptionFloat(words[first + i], out[i]))
            return false;
    return true;
}

// CRC of the name's characters without a terminator. States, parameters, conditions, skeleton
// nodes and binding paths are all matched through this one hash, so every side of such a match has
// to use it.
uint32_t NameHash(const std::string& name)
{
    return CRCDone(CRCFeed(CRCBegin(), name.data(), name.size()));
}

// The float's bit pattern as a word, for the stream that mixes floats and integers. memcpy avoids
// the undefined behaviour of reading a float through an integer pointer.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Builds the clip's muscle clip afresh from what was described.
void Rebuild(AnimationClip& clip, const MuscleDescription& d)
{
    // The order matters here: the current muscle clip lives in this allocator's memory, so the
    // clip has to let go of it before Reset takes that memory back.
    cobrel::memory::ChainedAllocator& blob = clip.GetBlobAllocator();
    clip.SetMuscleClip(nullptr, 0);
    blob.Reset();
    auto* constant = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    auto* part = blob.Construct<cobrel::animation::Clip>(4);
    constant->m_Clip = part;
    part->m_StreamedClip.curveCount = d.streamedCurves;
    // Empty parts get no array, and their pointer and size stay as constructed. The same holds for
    // the dense and constant parts below.
    if (!d.stream.empty())
    {
        part->m_StreamedClip.data = blob.ConstructArray<uint32_t>(d.stream.size(), 4);
        std::memcpy(part->m_StreamedClip.data.Get(), d.stream.data(), d.stream.size() * 4);
        part->m_StreamedClip.dataSize = uint32_t(d.stream.size());
    }
    part->m_DenseClip.m_CurveCount = d.denseCurves;
    part->m_DenseClip.m_SampleRate = d.denseRate;
    // The curve count is tested first because it is the divisor. Four samples over two curves give
    // m_FrameCount 2; Dense has already made sure that the division leaves no remainder.
    if (d.denseCurves != 0 && !d.dense.empty())
    {
        part->m_DenseClip.m_FrameCount = int32_t(d.dense.size() / d.denseCurves);
        part->m_DenseClip.m_SampleArraySize = uint32_t(d.dense.size());
        part->m_DenseClip.m_SampleArray = blob.ConstructArray<float>(d.dense.size(), 4);
        std::memcpy(part->m_DenseClip.m_SampleArray.Get(), d.dense.data(), d.dense.size() * 4);
    }
    if (!d.constants.empty())
    {
        part->m_ConstantClip.curveCount = uint32_t(d.constants.size());
        part->m_ConstantClip.data = blob.ConstructArray<float>(d.constants.size(), 4);
        std::memcpy(part->m_ConstantClip.data.Get(), d.constants.data(), d.constants.size() * 4);
    }
    part->m_Binding = blob.Construct<cobrel::ValueArrayConstant>(4);
    // Counts the curves of the parts filled in above, so it has to follow them. One delta is made
    // per curve, and none when the clip has no curves.
    const uint64_t curves = cobrel::animation::ClipCurveCount(*part);
    if (curves != 0)
    {
        constant->m_ValueArrayDeltaCount = uint32_t(curves);
        constant->m_ValueArrayDelta = blob.ConstructArray<cobrel::animation::ValueDelta>(size_t(curves), 4);
    }
    // The rows index a fixed array without a check here; Channel has already limited them to 0 up
    // to kMuscleClipChannelCount - 1.
    for (const auto& [row, curve] : d.channels)
        constant->m_IndexArray[row] = curve;
    constant->m_StopTime = d.stopTime;
    constant->m_LoopTime = d.loopTime;
    // The size is computed from the finished constant, so this call stays last: whatever is
    // attached after it would not be counted.
    clip.SetMuscleClip(constant, cobrel::animation::ClipMuscleConstantBlobSize(*constant));
}

// A muscle-clip line: changes the description, then rebuilds.
template <bool (*Change)(MuscleDescription&, const std::string&)>
bool SetMuscle(Object& object, const std::string& value)
{
    // The entry is found or created before the value is parsed, so a refused first line leaves a
    // default description behind, but the clip itself is not rebuilt.
    MuscleDescription& d = Muscles()[object.GetInstanceID()];
    if (!Change(d, value))
        return false;
    Rebuild(Clip(object), d);
    return true;
}

// Sets the count only. Keys already in the stream are neither removed nor checked again, so
// lowering it later does not affect them.
bool StreamedCurves(MuscleDescription& d, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1 << 20, v))
        return false;
    d.streamedCurves = uint32_t(v);
    return true;
}

// <time> <curve> <four coefficients>. Keys have to arrive in rising time, and those with equal
// times share one frame. With two curves, keys for curves 0 and 1 at time 0 give one frame of 2 +
// 5 + 5 = 12 words; a key at time 1 then starts a new head at word 12.
bool StreamedKey(MuscleDescription& d, const std::string& value)
{
    std::vector<std::string> w;
    float time, coefficients[4];
    long long curve;
    if (!Words(value, 6, w) || !ParseDescriptionFloat(w[0], time) ||
        !ParseDescriptionIntIn(w[1], 0, int64_t(d.streamedCurves) - 1, curve) || !Floats(w, 2, 4, coefficients))
        return false;
    // A first key opens a frame whatever its time, even a negative one, because lastFrame is still
    // SIZE_MAX. After that only a later time does.
    if (d.lastFrame == SIZE_MAX || time > d.lastTime)
    {
        d.lastFrame = d.stream.size();
        d.lastTime = time;
        d.stream.push_back(Bits(time));
        d.stream.push_back(0);
    }
    else if (time < d.lastTime)
        return false;
    // Word 1 of the frame's head counts its keys. It starts at 0 above and is raised for each key,
    // so it matches the five-word records that follow.
    d.stream[d.lastFrame + 1] += 1;
    d.stream.push_back(uint32_t(curve));
    for (float c : coefficients)
        d.stream.push_back(Bits(c));
    return true;
}

// <curve count> <sample rate> <samples>... The samples have to fill whole frames: "2 30 0 1 2 3"
// gives 4 samples for 2 curves and is taken, while "2 30 0 1 2" leaves one over and is refused. A
// second line replaces the first.
bool Dense(MuscleDescription& d, const std::string& value)
{
    std::vector<std::string> w;
    long long curves;
    float rate;
    if (!Words(value, 3, w) || !ParseDescriptionIntIn(w[0], 1, 1 << 16, curves) || !ParseDescriptionFloat(w[1], rate) ||
        (w.size() - 2) % size_t(curves) != 0)
        return false;
    std::vector<float> values(w.size() - 2);
    if (!Floats(w, 2, values.size(), values.data()))
        return false;
    d.denseCurves = uint32_t(curves);
    d.denseRate = rate;
    d.dense = values;
    return true;
}

// Each line appends one constant curve, so the order of the lines is the order of the curves, and
// repeating a line adds another curve.
bool Constant(MuscleDescription& d, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v))
        return false;
    d.constants.push_back(v);
    return true;
}

// <row> <curve number>. The curve may be -1 and is not compared with the curves described so far,
// so channel lines may come before the curves they name.
bool Channel(MuscleDescription& d, const std::string& value)
{
    std::vector<std::string> w;
    long long row, curve;
    if (!Words(value, 2, w) || !ParseDescriptionIntIn(w[0], 0, cobrel::animation::kMuscleClipChannelCount - 1, row) ||
        !ParseDescriptionIntIn(w[1], -1, 1 << 20, curve))
        return false;
    d.channels[int32_t(row)] = int32_t(curve);
    return true;
}

bool StopTime(MuscleDescription& d, const std::string& value)
{
    return ParseDescriptionFloat(value, d.stopTime);
}

bool LoopTime(MuscleDescription& d, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1, v))
        return false;
    d.loopTime = v != 0;
    return true;
}

// Finds the curve of that path, or appends an empty one, so that the keys of one path gather in
// one curve in whatever order the lines come. The reference is valid only until the vector grows
// again, so callers use it at once.
template <class Curve>
Curve& CurveAt(std::vector<Curve>& curves, const std::string& path)
{
    for (Curve& c : curves)
        if (c.path == LudraStr(path.c_str()))
            return c;
    curves.push_back(Curve());
    curves.back().path = path.c_str();
    return curves.back();
}

// <path> <time> <four quaternion components>, passed to Quaternionf in the order written. The
// value is parsed completely before CurveAt runs, so a refused line does not leave an empty curve
// behind.
bool RotationKey(Object& object, const std::string& value)
{
    std::vector<std::string> w;
    float v[5];
    if (!Words(value, 6, w) || !Floats(w, 1, 5, v))
        return false;
    CurveAt(Clip(object).GetRotationCurves(), w[0])
        .curve.AddKey(KeyframeTpl<Quaternionf>(v[0], Quaternionf(v[1], v[2], v[3], v[4])));
    return true;
}

// <path> <time> <x> <y> <z>. The list accessor is a template argument, so one body serves position
// and scale keys and each use is still a plain function pointer for the setter table.
template <std::vector<AnimationClip::Vector3Curve>& (AnimationClip::*Curves)()>
bool VectorKey(Object& object, const std::string& value)
{
    std::vector<std::string> w;
    float v[4];
    if (!Words(value, 5, w) || !Floats(w, 1, 4, v))
        return false;
    CurveAt((Clip(object).*Curves)(), w[0]).curve.AddKey(KeyframeTpl<Vector3f>(v[0], Vector3f(v[1], v[2], v[3])));
    return true;
}

// The clip's curve of that component class and attribute, made when missing.
template <class Curve>
Curve& ComponentCurveAt(std::vector<Curve>& curves, int32_t classID, const std::string& attribute)
{
    for (Curve& c : curves)
        if (c.classID == classID && c.attribute == LudraStr(attribute.c_str()))
            return c;
    curves.push_back(Curve());
    curves.back().classID = classID;
    curves.back().attribute = attribute.c_str();
    return curves.back();
}

// <class ID> <attribute> <time> <value>. Only the class ID and the attribute choose the curve; the
// curve's path is left as constructed.
bool FloatKey(Object& object, const std::string& value)
{
    std::vector<std::string> w;
    long long classID;
    float v[2];
    if (!Words(value, 4, w) || !ParseDescriptionIntIn(w[0], 0, 100000, classID) || !Floats(w, 2, 2, v))
        return false;
    ComponentCurveAt(Clip(object).GetFloatCurves(), int32_t(classID), w[1]).curve.AddKey(KeyframeTpl<float>(v[0], v[1]));
    return true;
}

// <class ID> <attribute> <time>. The key carries a time only, and its object reference keeps its
// default.
bool ObjectKey(Object& object, const std::string& value)
{
    std::vector<std::string> w;
    long long classID;
    float time;
    if (!Words(value, 3, w) || !ParseDescriptionIntIn(w[0], 0, 100000, classID) || !ParseDescriptionFloat(w[2], time))
        return false;
    AnimationClip::PPtrCurve* curve = &ComponentCurveAt(Clip(object).GetPPtrCurves(), int32_t(classID), w[1]);
    // Times must not fall, though equal ones are accepted. A curve made just now has no keys and
    // cannot fail this test, so a refusal never leaves a new empty curve behind.
    if (!curve->curve.empty() && time < curve->curve.back().time)
        return false;
    AnimationClip::PPtrKeyframe key;
    key.time = time;
    curve->curve.push_back(key);
    return true;
}

// <time> <function name> [<data>]. Events are appended and not sorted, so an event earlier than
// the last one is refused; events at the same time keep the order of their lines.
bool Event(Object& object, const std::string& value)
{
    std::vector<std::string> w;
    AnimationEvent event;
    if (!Words(value, 2, w) || !ParseDescriptionFloat(w[0], event.time))
        return false;
    std::vector<AnimationEvent>& events = Clip(object).GetEvents();
    if (!events.empty() && event.time < events.back().time)
        return false;
    event.functionName = w[1].c_str();
    if (w.size() > 2)
        event.data = w[2].c_str();
    events.push_back(event);
    return true;
}

// <transform path> position|rotation|scale: the next curves of the muscle
// clip (in its streamed, dense, constant order) drive that transform.
bool TransformBinding(Object& object, const std::string& value)
{
    static const char* const kAttributes[] = {"position", "rotation", "scale"};
    std::vector<std::string> w;
    if (!Words(value, 2, w) || w.size() != 2)
        return false;
    for (uint32_t a = 0; a < 3; ++a)
        if (w[1] == kAttributes[a])
        {
            // The attribute is the position in the table plus one, so "Arm rotation" gets 2.
            // Bindings are stored in the clip itself and not in its blob, so no rebuild follows
            // and a later rebuild does not lose them.
            LudraEngine::Animation::GenericBinding binding;
            binding.path = NameHash(w[0]);
            binding.attribute = a + 1;
            binding.classID = uint16_t(Transform::kClassID);
            Clip(object).GetBindingConstant().genericBindings.push_back(binding);
            return true;
        }
    return false;
}

// Written as !(v > 0) and not as v <= 0 so that NaN is refused along with zero and negative rates.
bool SampleRate(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v) || !(v > 0.0f))
        return false;
    Clip(object).SetSampleRate(v);
    return true;
}

// Takes exactly 0 or 1 and passes it through the clip's own setter function, which is a template
// argument so that one body serves several flags.
template <void (AnimationClip::*Set)(bool)>
bool Flag(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1, v))
        return false;
    (Clip(object).*Set)(v != 0);
    return true;
}

bool WrapModeField(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 8, v))
        return false;
    Clip(object).SetWrapMode(int(v));
    return true;
}
// Older versions an object is stored as: (type name, version) pairs that
// its class's type tree takes in the file.
std::map<int32_t, std::vector<std::pair<std::string, int>>>& StoredVersions()
{
    static std::map<int32_t, std::vector<std::pair<std::string, int>>> versions;
    return versions;
}

// INT32_MAX stands for "no older version asked for". Tests such as version <= 2 then come out
// false, and the data is built in its full form.
int StoredVersionOf(const Object& object, const char* type)
{
    const auto found = StoredVersions().find(object.GetInstanceID());
    if (found != StoredVersions().end())
        for (const auto& [name, version] : found->second)
            if (name == type)
                return version;
    return INT32_MAX;
}

// Runs on a type tree made for the object and changes every node whose type name matches, not only
// the root, so a nested type can be given an older version too. Objects without recorded versions
// keep their tree untouched.
void EditStoredVersions(Object& object, TypeTree& tree)
{
    const auto found = StoredVersions().find(object.GetInstanceID());
    if (found == StoredVersions().end())
        return;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        for (const auto& [name, version] : found->second)
            if (name == node.Type())
                tree.GetNodeMutable(node).m_Version = int16_t(version);
    }
}

// <type name> <version>: that type of the object's tree is stored as the
// version (with type trees; a streamed file has no versions).
bool StoredVersion(Object& object, const std::string& value)
{
    std::vector<std::string> w;
    long long version;
    if (!Words(value, 2, w) || w.size() != 2 || !ParseDescriptionIntIn(w[1], 0, 32767, version))
        return false;
    // Versions are limited to 32767 above so that they fit the int16_t version of a tree node
    // without change. This only records the pair; EditStoredVersions applies it.
    StoredVersions()[object.GetInstanceID()].emplace_back(w[0], int(version));
    return true;
}

bool AvatarStoredVersion(Object& object, const std::string& value);

// What a description said of one controller so far: parameters, state
// machines with their states (each a one-leaf tree playing a clip of the
// controller's list), transitions with conditions, and layers.
struct ParameterDescription
{
    std::string name;
    uint32_t type;
    // One float holds the default of every parameter type. RebuildController converts it: an int
    // drops the fraction (2.7 becomes 2), and for bool and trigger any value other than zero means
    // true.
    float value;
};
struct TransitionDescription
{
    int32_t from;  // -1: any state
    // Like `from`, an index into the states of the same machine; a transition cannot lead into
    // another machine.
    uint32_t to;
    float duration;
    float exitTime;
    bool hasExitTime;
    std::vector<cobrel::statemachine::ConditionConstant> conditions;
};
struct StateDescription
{
    std::string name;
    uint32_t clip;
    float speed;
    // A 1D tree over this parameter instead of one clip: leaf k plays clip
    // `clip` + k at thresholds[k].
    uint32_t treeParameter = 0;
    // Empty means that the state plays its single clip. Otherwise Tree has made sure that there
    // are 2 to 64 strictly rising values.
    std::vector<float> thresholds;
};
struct MachineDescription
{
    std::vector<StateDescription> states;
    std::vector<TransitionDescription> transitions;
};
struct LayerDescription
{
    // Index into the controller's machines in the order of their lines, copied into the layer as
    // it was written.
    uint32_t machine;
    float weight;
    int32_t blending;
};
struct ControllerDescription
{
    std::vector<ParameterDescription> parameters;
    std::vector<MachineDescription> machines;
    std::vector<LayerDescription> layers;
};

std::map<int32_t, ControllerDescription>& Controllers()
{
    static std::map<int32_t, ControllerDescription> controllers;
    return controllers;
}

// The blob refers to such records through an array of offset pointers, each leading to a record of
// its own. The pointer test keeps the loop from writing when no array was returned.
template <class T>
OffsetPtr<T>* BuildRecords(cobrel::memory::Allocator& blob, size_t count)
{
    auto* records = blob.ConstructArray<OffsetPtr<T>>(count, 4);
    for (size_t i = 0; records != nullptr && i < count; ++i)
        records[i] = blob.Construct<T>(alignof(T));
    return records;
}

cobrel::statemachine::TransitionConstant* BuildTransition(cobrel::memory::Allocator& blob,
                                                         const TransitionDescription& t)
{
    auto* transition = blob.Construct<cobrel::statemachine::TransitionConstant>(4);
    transition->m_DestinationState = t.to;
    transition->m_TransitionDuration = t.duration;
    transition->m_ExitTime = t.exitTime;
    transition->m_HasExitTime = t.hasExitTime;
    transition->m_ConditionConstantCount = uint32_t(t.conditions.size());
    transition->m_ConditionConstantArray =
        BuildRecords<cobrel::statemachine::ConditionConstant>(blob, t.conditions.size());
    // Conditions are copied by value, so the blob keeps no link to the description.
    for (size_t c = 0; c < t.conditions.size(); ++c)
        *transition->m_ConditionConstantArray[c] = t.conditions[c];
    return transition;
}

// Builds the controller's graph afresh from what was described.
void RebuildController(AnimatorController& controller, const ControllerDescription& d)
{
    using namespace cobrel;
    using namespace cobrel::statemachine;
    // The old graph lies in the blob, so it is detached before Reset. The table of names is
    // cleared as well, or it would keep hashes that the new graph no longer contains.
    controller.SetController(nullptr, 0);
    memory::ChainedAllocator& blob = controller.GetBlobAllocator();
    blob.Reset();
    std::map<uint32_t, std::string>& names = controller.GetTOS();
    names.clear();
    auto* constant = blob.Construct<animation::ControllerConstant>(4);
    constant->m_LayerCount = uint32_t(d.layers.size());
    constant->m_LayerArray = BuildRecords<animation::LayerConstant>(blob, d.layers.size());
    for (size_t l = 0; l < d.layers.size(); ++l)
    {
        animation::LayerConstant& layer = *constant->m_LayerArray[l];
        layer.m_StateMachineIndex = d.layers[l].machine;
        layer.m_DefaultWeight = d.layers[l].weight;
        layer.m_LayerBlendingMode = d.layers[l].blending;
        // The description has no word for masks, so each layer gets a newly constructed one in
        // place of a null pointer.
        layer.m_SkeletonMask = blob.Construct<skeleton::SkeletonMask>(4);
    }
    constant->m_StateMachineCount = uint32_t(d.machines.size());
    constant->m_StateMachineArray = BuildRecords<StateMachineConstant>(blob, d.machines.size());
    for (size_t m = 0; m < d.machines.size(); ++m)
    {
        const MachineDescription& md = d.machines[m];
        StateMachineConstant& machine = *constant->m_StateMachineArray[m];
        // One motion set goes with the single blend tree, index entry and leaf list that every
        // state gets below.
        machine.m_MotionSetCount = 1;
        machine.m_StateConstantCount = uint32_t(md.states.size());
        machine.m_StateConstantArray = BuildRecords<StateConstant>(blob, md.states.size());
        for (size_t i = 0; i < md.states.size(); ++i)
        {
            const StateDescription& sd = md.states[i];
            StateConstant& state = *machine.m_StateConstantArray[i];
            // The description knows only one name per state, so its hash serves as name, path and
            // full path alike.
            state.m_NameID = NameHash(sd.name);
            state.m_PathID = state.m_NameID;
            state.m_FullPathID = state.m_NameID;
            names[state.m_NameID] = sd.name;
            state.m_Speed = sd.speed;
            state.m_BlendTreeCount = 1;
            state.m_BlendTreeConstantIndexArray = blob.ConstructArray<int32_t>(1, 4);
            // A single clip is a tree of one node, the leaf at index 0. With three thresholds
            // there are three leaves and a root before them: firstLeaf is 1, m_NodeCount is 4, and
            // the leaves are nodes 1 to 3.
            const uint32_t leafCount = sd.thresholds.empty() ? 1 : uint32_t(sd.thresholds.size());
            const uint32_t firstLeaf = sd.thresholds.empty() ? 0 : 1;
            state.m_LeafInfoArray = blob.ConstructArray<LeafInfoConstant>(1, 4);
            state.m_LeafInfoArray[0].m_IDCount = leafCount;
            state.m_LeafInfoArray[0].m_IDArray = blob.ConstructArray<uint32_t>(leafCount, 4);
            state.m_LeafInfoArray[0].m_IndexOffset = sd.clip;
            state.m_BlendTreeConstantCount = 1;
            state.m_BlendTreeConstantArray = BuildRecords<animation::BlendTreeConstant>(blob, 1);
            animation::BlendTreeConstant& tree = *state.m_BlendTreeConstantArray[0];
            tree.m_NodeCount = firstLeaf + leafCount;
            tree.m_NodeArray = BuildRecords<animation::BlendTreeNodeConstant>(blob, tree.m_NodeCount);
            for (uint32_t k = 0; k < leafCount; ++k)
            {
                // Leaves play consecutive clips: a state with clip 4 and three thresholds plays
                // clips 4, 5 and 6. The list of IDs and the tree nodes have to name the same
                // clips.
                state.m_LeafInfoArray[0].m_IDArray[k] = sd.clip + k;
                tree.m_NodeArray[firstLeaf + k]->m_ClipID = sd.clip + k;
                tree.m_NodeArray[firstLeaf + k]->m_Duration = 1.0f;
            }
            if (firstLeaf != 0)
            {
                animation::BlendTreeNodeConstant& root = *tree.m_NodeArray[0];
                root.m_BlendType = animation::kSimple1D;
                root.m_BlendEventID = sd.treeParameter;
                root.m_ChildCount = leafCount;
                root.m_ChildIndices = blob.ConstructArray<uint32_t>(leafCount, 4);
                auto* data = blob.Construct<animation::Blend1dDataConstant>(4);
                data->m_ChildCount = leafCount;
                data->m_ChildThresholdArray = blob.ConstructArray<float>(leafCount, 4);
                for (uint32_t k = 0; k < leafCount; ++k)
                {
                    // Children are named by node index, not by clip: firstLeaf + k skips the root,
                    // so the children of a three-leaf tree are 1, 2 and 3.
                    root.m_ChildIndices[k] = firstLeaf + k;
                    data->m_ChildThresholdArray[k] = sd.thresholds[k];
                }
                // Called once the thresholds and their count are filled in, since it is given
                // nothing else to work from.
                animation::MarkThresholdOrder(*data);
                root.m_Blend1dData = data;
            }
            // Arrays in the blob have a fixed length, so the transitions that leave this state are
            // counted first and built in a second pass. Both passes have to use the same test. The
            // order of the lines is kept.
            size_t outgoing = 0;
            for (const TransitionDescription& t : md.transitions)
                outgoing += t.from == int32_t(i) ? 1 : 0;
            state.m_TransitionConstantCount = uint32_t(outgoing);
            state.m_TransitionConstantArray = blob.ConstructArray<OffsetPtr<TransitionConstant>>(outgoing, 4);
            size_t k = 0;
            for (const TransitionDescription& t : md.transitions)
                if (t.from == int32_t(i))
                    state.m_TransitionConstantArray[k++] = BuildTransition(blob, t);
        }
        // Transitions from any state carry -1, match no state index above, and belong to the
        // machine itself. They are counted and then filled in the same way.
        size_t any = 0;
        for (const TransitionDescription& t : md.transitions)
            any += t.from == -1 ? 1 : 0;
        machine.m_AnyStateTransitionConstantCount = uint32_t(any);
        machine.m_AnyStateTransitionConstantArray = blob.ConstructArray<OffsetPtr<TransitionConstant>>(any, 4);
        size_t k = 0;
        for (const TransitionDescription& t : md.transitions)
            if (t.from == -1)
                machine.m_AnyStateTransitionConstantArray[k++] = BuildTransition(blob, t);
    }
    constant->m_Values = blob.Construct<ValueArrayConstant>(4);
    constant->m_DefaultValues = blob.Construct<ValueArray>(4);
    ValueArrayConstant& layout = *constant->m_Values;
    ValueArray& defaults = *constant->m_DefaultValues;
    layout.m_Count = uint32_t(d.parameters.size());
    layout.m_ValueArray = blob.ConstructArray<ValueConstant>(d.parameters.size(), 4);
    std::vector<bool> bools;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    for (size_t p = 0; p < d.parameters.size(); ++p)
    {
        const ParameterDescription& pd = d.parameters[p];
        ValueConstant& value = layout.m_ValueArray[p];
        value.m_ID = NameHash(pd.name);
        value.m_Type = pd.type;
        names[value.m_ID] = pd.name;
        // m_Index is the position among the defaults of the same kind, not in the parameter list.
        // Parameters float a, bool b, float c get the indexes 0, 0 and 1. Triggers share the bool
        // array.
        if (pd.type == kValueFloat)
        {
            value.m_Index = uint32_t(floats.size());
            floats.push_back(pd.value);
        }
        else if (pd.type == kValueInt)
        {
            value.m_Index = uint32_t(ints.size());
            ints.push_back(int32_t(pd.value));
        }
        else
        {
            value.m_Index = uint32_t(bools.size());
            bools.push_back(pd.value != 0.0f);
        }
    }
    defaults.m_BoolCount = uint32_t(bools.size());
    defaults.m_BoolValues = blob.ConstructArray<bool>(bools.size(), 4);
    // std::vector<bool> packs its elements into bits and has no bool array to memcpy from, so the
    // values are copied one at a time.
    std::copy(bools.begin(), bools.end(), defaults.m_BoolValues.Get());
    defaults.m_IntCount = uint32_t(ints.size());
    defaults.m_IntValues = blob.ConstructArray<int32_t>(ints.size(), 4);
    std::copy(ints.begin(), ints.end(), defaults.m_IntValues.Get());
    defaults.m_FloatCount = uint32_t(floats.size());
    defaults.m_FloatValues = blob.ConstructArray<float>(floats.size(), 4);
    std::copy(floats.begin(), floats.end(), defaults.m_FloatValues.Get());
    controller.SetController(constant, cobrel::animation::ControllerConstantBlobSize(*constant));
}

template <bool (*Change)(ControllerDescription&, const std::vector<std::string>&)>
bool SetController(Object& object, const std::string& value)
{
    std::vector<std::string> words;
    // A minimum of 0 cannot fail. The value is only split here, and each Change function checks
    // its own number of words.
    Words(value, 0, words);
    ControllerDescription& d = Controllers()[object.GetInstanceID()];
    // The Change functions parse into locals and touch the description last, so a refused line
    // leaves both the description and the built graph as they were.
    if (!Change(d, words))
        return false;
    RebuildController(static_cast<AnimatorController&>(object), d);
    return true;
}

// <name> <float|int|bool|trigger> <default>. The default is required for every type, triggers
// included. A repeated name is not merged but adds another parameter.
bool Parameter(ControllerDescription& d, const std::vector<std::string>& w)
{
    static const std::pair<const char*, uint32_t> kTypes[] = {
        {"float", cobrel::kValueFloat}, {"int", cobrel::kValueInt}, {"bool", cobrel::kValueBool},
        {"trigger", cobrel::kValueTrigger}};
    float value = 0.0f;
    if (w.size() != 3 || !ParseDescriptionFloat(w[2], value))
        return false;
    for (const auto& [name, type] : kTypes)
        if (w[1] == name)
        {
            d.parameters.push_back({w[0], type, value});
            return true;
        }
    return false;
}

// Takes no value. It opens a new machine, and the state, tree, transition and condition lines that
// follow all go to the newest one, so a machine has to be finished before the next is begun.
bool StateMachine(ControllerDescription& d, const std::vector<std::string>& w)
{
    if (!w.empty())
        return false;
    d.machines.emplace_back();
    return true;
}

// <name> <clip index> [<speed>], with speed 1 when it is left out. The clip is a number into the
// controller's clip list and is not compared with its length.
bool State(ControllerDescription& d, const std::vector<std::string>& w)
{
    long long clip;
    float speed = 1.0f;
    if (d.machines.empty() || w.size() < 2 || w.size() > 3 || !ParseDescriptionIntIn(w[1], 0, 1 << 16, clip) ||
        (w.size() == 3 && !ParseDescriptionFloat(w[2], speed)))
        return false;
    d.machines.back().states.push_back({w[0], uint32_t(clip), speed, 0, {}});
    return true;
}

// <parameter name> <threshold>...: the last state plays a 1D tree whose
// leaves are its clip and the ones after it, thresholds rising.
bool Tree(ControllerDescription& d, const std::vector<std::string>& w)
{
    // Between 3 and 65 words means one parameter name and 2 to 64 thresholds.
    if (d.machines.empty() || d.machines.back().states.empty() || w.size() < 3 || w.size() > 65)
        return false;
    StateDescription& state = d.machines.back().states.back();
    std::vector<float> thresholds(w.size() - 1);
    // Each threshold has to be greater than the one before. The negated comparison refuses equal
    // values and NaN too.
    for (size_t k = 0; k < thresholds.size(); ++k)
        if (!ParseDescriptionFloat(w[k + 1], thresholds[k]) || (k != 0 && !(thresholds[k] > thresholds[k - 1])))
            return false;
    // Only the hash is stored and the name is not looked up, so the parameter line may come after
    // this one.
    state.treeParameter = NameHash(w[0]);
    state.thresholds = thresholds;
    return true;
}

// <from state name or "any"> <to state name> <duration> [<exit time>]
bool Transition(ControllerDescription& d, const std::vector<std::string>& w)
{
    if (d.machines.empty() || w.size() < 3 || w.size() > 4)
        return false;
    // Both ends are looked up among the states described so far, so the state lines come first.
    // When two states share a name, the first is found.
    const std::vector<StateDescription>& states = d.machines.back().states;
    const auto find = [&](const std::string& name) {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name)
                return int32_t(i);
        // -2 marks an unknown name, since -1 already means any state.
        return int32_t(-2);
    };
    // "Idle Run 0.25", with Idle and Run as the first two states, gives from 0, to 1, duration
    // 0.25, no exit time and the placeholder 0.9. A fourth word sets hasExitTime and replaces the
    // 0.9. The word "any" is tested before the names.
    TransitionDescription t{w[0] == "any" ? -1 : find(w[0]), 0, 0.0f, 0.9f, w.size() == 4, {}};
    const int32_t to = find(w[1]);
    if (t.from == -2 || to < 0 || !ParseDescriptionFloat(w[2], t.duration) ||
        (t.hasExitTime && !ParseDescriptionFloat(w[3], t.exitTime)))
        return false;
    t.to = uint32_t(to);
    d.machines.back().transitions.push_back(t);
    return true;
}

// <mode> <parameter name> <threshold>, on the last transition.
bool Condition(ControllerDescription& d, const std::vector<std::string>& w)
{
    long long mode;
    cobrel::statemachine::ConditionConstant condition;
    // All three words are required, even for a mode that would not need the threshold.
    if (d.machines.empty() || d.machines.back().transitions.empty() || w.size() != 3 ||
        !ParseDescriptionIntIn(w[0], 0, 7, mode) || !ParseDescriptionFloat(w[2], condition.m_EventThreshold))
        return false;
    condition.m_ConditionMode = uint32_t(mode);
    condition.m_EventID = NameHash(w[1]);
    d.machines.back().transitions.back().conditions.push_back(condition);
    return true;
}

// <state machine index> <default weight> [additive 0|1]
bool Layer(ControllerDescription& d, const std::vector<std::string>& w)
{
    long long machine, additive = 0;
    float weight;
    if (w.size() < 2 || w.size() > 3 || !ParseDescriptionIntIn(w[0], 0, 1 << 16, machine) ||
        !ParseDescriptionFloat(w[1], weight) || (w.size() == 3 && !ParseDescriptionIntIn(w[2], 0, 1, additive)))
        return false;
    // The optional third word is stored as the blending mode, 0 when it is left out.
    d.layers.push_back({uint32_t(machine), weight, int32_t(additive)});
    return true;
}

bool AddControllerClip(Object& object, Object& target)
{
    auto* clip = dynamic_cast<AnimationClip*>(&target);
    if (clip == nullptr)
        return false;
    // The clip goes into the controller's own list and not into the description, so rebuilding the
    // graph does not touch it. The order of these lines fixes the numbers that state lines refer
    // to.
    static_cast<AnimatorController&>(object).GetAnimationClipList().push_back(PPtr<AnimationClip>(clip));
    return true;
}

// What a description said of one avatar: its nodes (names and parents),
// which of them play human bones, the hands, and the root-motion bone.
struct AvatarDescription
{
    // Other entries refer to nodes by their position here, so nodes are only ever appended.
    std::vector<std::pair<std::string, int32_t>> nodes;
    // Bone number to node index. A single entry makes the avatar human, even one whose node is -1,
    // because RebuildAvatar tests only whether the map is empty.
    std::map<uint32_t, int32_t> bones;
    std::map<uint32_t, int32_t> leftHand;
    std::map<uint32_t, int32_t> rightHand;
    int32_t rootMotion = -1;
};

std::map<int32_t, AvatarDescription>& Avatars()
{
    static std::map<int32_t, AvatarDescription> avatars;
    return avatars;
}

// Each call makes a separate skeleton in the blob with the same nodes in the same order. That is
// why the index maps between the avatar, human and root-motion skeletons can be plain identities.
cobrel::skeleton::Skeleton* BuildSkeleton(cobrel::memory::Allocator& blob, const AvatarDescription& d)
{
    cobrel::skeleton::Skeleton* skeleton = cobrel::skeleton::CreateSkeleton(uint32_t(d.nodes.size()), 0, blob);
    for (size_t i = 0; i < d.nodes.size(); ++i)
    {
        skeleton->m_Node[i].m_ParentId = d.nodes[i].second;
        skeleton->m_ID[i] = NameHash(d.nodes[i].first);
    }
    return skeleton;
}

// Builds the avatar's blob afresh. A human (any bone given) uses the whole
// avatar skeleton as its own, node for node.
void RebuildAvatar(Avatar& avatar, const AvatarDescription& d)
{
    using namespace cobrel;
    // As with the other blobs, the avatar lets go of its constant before the memory under it is
    // reset.
    avatar.SetAvatar(nullptr, 0);
    memory::ChainedAllocator& blob = avatar.GetBlobAllocator();
    blob.Reset();
    avatar.GetTOS().clear();
    auto* constant = blob.Construct<animation::AvatarConstant>(16);
    const uint32_t count = uint32_t(d.nodes.size());
    constant->m_AvatarSkeleton = BuildSkeleton(blob, d);
    constant->m_AvatarSkeletonPose = skeleton::CreateSkeletonPose(*constant->m_AvatarSkeleton, blob);
    constant->m_DefaultPose = skeleton::CreateSkeletonPose(*constant->m_AvatarSkeleton, blob);
    constant->m_SkeletonNameIDCount = count;
    constant->m_SkeletonNameIDArray = blob.ConstructArray<uint32_t>(count, 4);
    for (uint32_t i = 0; i < count; ++i)
    {
        constant->m_SkeletonNameIDArray[i] = NameHash(d.nodes[i].first);
        // The table leads from the hash back to the name; the skeleton itself stores only hashes.
        avatar.GetTOS()[constant->m_SkeletonNameIDArray[i]] = d.nodes[i].first;
    }
    auto* human = blob.Construct<human::Human>(16);
    constant->m_Human = human;
    const bool isHuman = !d.bones.empty();
    // An avatar that is not human gets a skeleton of zero nodes and not a null pointer, because
    // the next line dereferences it to make the pose.
    human->m_Skeleton = isHuman ? BuildSkeleton(blob, d) : skeleton::CreateSkeleton(0, 0, blob);
    human->m_SkeletonPose = skeleton::CreateSkeletonPose(*human->m_Skeleton, blob);
    human->m_LeftHand = blob.Construct<hand::Hand>(4);
    human->m_RightHand = blob.Construct<hand::Hand>(4);
    for (const auto& [bone, node] : d.bones)
        human->m_HumanBoneIndex[bone] = node;
    for (const auto& [bone, node] : d.leftHand)
        human->m_LeftHand->m_HandBoneIndex[bone] = node;
    for (const auto& [bone, node] : d.rightHand)
        human->m_RightHand->m_HandBoneIndex[bone] = node;
    // Follows from whether any line named the hand, so a hand whose bones are all -1 still counts
    // as present.
    human->m_HasLeftHand = !d.leftHand.empty();
    human->m_HasRightHand = !d.rightHand.empty();
    // Data of version 2 or older lacks the reverse map, of version 1 the
    // root-motion part: a reader builds them.
    const int version = StoredVersionOf(avatar, "AvatarConstant");
    // The human skeleton repeats the avatar's nodes, so both directions of the map are i to i. For
    // stored versions 2 and 1 the reverse count is set back to 0, which leaves the reverse map
    // out.
    if (isHuman)
    {
        constant->m_HumanSkeletonIndexCount = count;
        constant->m_HumanSkeletonIndexArray = blob.ConstructArray<int32_t>(count, 4);
        constant->m_HumanSkeletonReverseIndexCount = count;
        constant->m_HumanSkeletonReverseIndexArray = blob.ConstructArray<int32_t>(count, 4);
        for (uint32_t i = 0; i < count; ++i)
            constant->m_HumanSkeletonIndexArray[i] = constant->m_HumanSkeletonReverseIndexArray[i] = int32_t(i);
        if (version <= 2)
            constant->m_HumanSkeletonReverseIndexCount = 0;
    }
    constant->m_RootMotionBoneIndex = d.rootMotion;
    // Version 1 gets the empty skeleton even when a root-motion bone is given, while the bone's
    // index above is kept. Version 2 and newer, or no recorded version, get the full part.
    if (d.rootMotion != -1 && version > 1)
    {
        constant->m_RootMotionSkeleton = BuildSkeleton(blob, d);
        constant->m_RootMotionSkeletonIndexCount = count;
        constant->m_RootMotionSkeletonIndexArray = blob.ConstructArray<int32_t>(count, 4);
        for (uint32_t i = 0; i < count; ++i)
            constant->m_RootMotionSkeletonIndexArray[i] = int32_t(i);
    }
    else
        constant->m_RootMotionSkeleton = skeleton::CreateSkeleton(0, 0, blob);
    // Both branches above have set a skeleton, so there is always one to make the pose from.
    constant->m_RootMotionSkeletonPose = skeleton::CreateSkeletonPose(*constant->m_RootMotionSkeleton, blob);
    avatar.SetAvatar(constant, cobrel::animation::AvatarConstantBlobSize(*constant));
}

template <bool (*Change)(AvatarDescription&, const std::vector<std::string>&)>
bool SetAvatar(Object& object, const std::string& value)
{
    std::vector<std::string> words;
    Words(value, 0, words);
    AvatarDescription& d = Avatars()[object.GetInstanceID()];
    if (!Change(d, words))
        return false;
    RebuildAvatar(static_cast<Avatar&>(object), d);
    return true;
}

// <name> <parent node index or -1>; parents come first.
bool AvatarNode(AvatarDescription& d, const std::vector<std::string>& w)
{
    long long parent;
    // The parent has to be an earlier node: the first node can only take -1, and the fourth takes
    // -1 to 2. This rules out cycles and keeps every parent before its children.
    if (w.size() != 2 || !ParseDescriptionIntIn(w[1], -1, int64_t(d.nodes.size()) - 1, parent))
        return false;
    d.nodes.emplace_back(w[0], int32_t(parent));
    return true;
}

// <bone number> <node index or -1>, after the node it names. kBones has to match the fixed array
// that RebuildAvatar writes through this map, because it indexes there without a check. A repeated
// bone replaces its earlier node.
template <std::map<uint32_t, int32_t> AvatarDescription::*Map, uint32_t kBones>
bool AvatarBone(AvatarDescription& d, const std::vector<std::string>& w)
{
    long long bone, node;
    if (w.size() != 2 || !ParseDescriptionIntIn(w[0], 0, kBones - 1, bone) ||
        !ParseDescriptionIntIn(w[1], -1, int64_t(d.nodes.size()) - 1, node))
        return false;
    (d.*Map)[uint32_t(bone)] = int32_t(node);
    return true;
}

// The components that play them: references and modes.
bool SetAnimatorAvatar(Object& object, Object& target)
{
    auto* avatar = dynamic_cast<Avatar*>(&target);
    if (avatar == nullptr)
        return false;
    static_cast<Animator&>(object).m_Avatar = avatar;
    return true;
}

bool SetAnimatorController(Object& object, Object& target)
{
    // Casts to the common base class, so every kind of controller derived from it is accepted.
    auto* controller = dynamic_cast<RuntimeAnimatorController*>(&target);
    if (controller == nullptr)
        return false;
    static_cast<Animator&>(object).m_Controller = controller;
    return true;
}

// Stores a number from 0 to 65536 directly in the member given as template argument. It does not
// check that the number is a mode the component knows.
template <class T, int32_t T::*Field>
bool ModeField(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1 << 16, v))
        return false;
    static_cast<T&>(object).*Field = int32_t(v);
    return true;
}

// The first clip is the one played automatically.
bool AddAnimationClip(Object& object, Object& target)
{
    auto* clip = dynamic_cast<AnimationClip*>(&target);
    if (clip == nullptr)
        return false;
    Animation& animation = static_cast<Animation&>(object);
    // This has to be tested before the push below, since afterwards the list is never empty. Later
    // clips leave the automatic one as it is.
    if (animation.m_Animations.empty())
        animation.m_Animation = clip;
    animation.m_Animations.push_back(PPtr<AnimationClip>(clip));
    return true;
}

// Unlike Flag, this writes the member itself, without a setter function in between.
template <bool Animation::*Field>
bool AnimationFlag(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1, v))
        return false;
    static_cast<Animation&>(object).*Field = v != 0;
    return true;
}

bool SetOverriddenController(Object& object, Object& target)
{
    auto* controller = dynamic_cast<RuntimeAnimatorController*>(&target);
    if (controller == nullptr)
        return false;
    static_cast<AnimatorOverrideController&>(object).m_Controller = controller;
    return true;
}

// "original" starts a pair, "override" completes the last one.
bool AddOverridePair(Object& object, Object& target)
{
    auto* clip = dynamic_cast<AnimationClip*>(&target);
    if (clip == nullptr)
        return false;
    // The override stays empty until an "override" line follows, so a pair may also be left
    // without one.
    static_cast<AnimatorOverrideController&>(object).m_Clips.push_back({PPtr<AnimationClip>(clip), {}});
    return true;
}

bool SetPairOverride(Object& object, Object& target)
{
    auto* clip = dynamic_cast<AnimationClip*>(&target);
    std::vector<AnimationClipOverride>& pairs = static_cast<AnimatorOverrideController&>(object).m_Clips;
    // Without a pair there is nothing to complete, so "override" cannot come first. A second
    // "override" line replaces the clip of the same pair.
    if (clip == nullptr || pairs.empty())
        return false;
    pairs.back().m_OverrideClip = clip;
    return true;
}

// An avatar's blob leaves out what its stored version lacked.
bool AvatarStoredVersion(Object& object, const std::string& value)
{
    if (!StoredVersion(object, value))
        return false;
    // RebuildAvatar reads the recorded version, so the version has to be stored first and the blob
    // then built again. The line therefore works before or after the node lines; with none
    // described yet it builds an avatar of zero nodes.
    RebuildAvatar(static_cast<Avatar&>(object), Avatars()[object.GetInstanceID()]);
    return true;
}

// The node has to be described already. The value -1 takes the root motion away again.
bool RootMotionBone(AvatarDescription& d, const std::vector<std::string>& w)
{
    long long node;
    if (w.size() != 1 || !ParseDescriptionIntIn(w[0], -1, int64_t(d.nodes.size()) - 1, node))
        return false;
    d.rootMotion = int32_t(node);
    return true;
}
}  // namespace animationdescription

// Fills the table that maps class and field names to the functions above, so it has to run before
// a description that uses these fields is read. Field setters receive the text of the value,
// reference setters the object referred to.
void RegisterAnimationDescriptionSetters()
{
    using namespace animationdescription;
    SetDescriptionFieldSetter("AnimationClip", "sampleRate", &SampleRate);
    SetDescriptionFieldSetter("AnimationClip", "wrapMode", &WrapModeField);
    SetDescriptionFieldSetter("AnimationClip", "legacy", &Flag<&AnimationClip::SetLegacy>);
    SetDescriptionFieldSetter("AnimationClip", "compressed", &Flag<&AnimationClip::SetCompressed>);
    SetDescriptionFieldSetter("AnimationClip", "rotationKey", &RotationKey);
    SetDescriptionFieldSetter("AnimationClip", "positionKey", &VectorKey<&AnimationClip::GetPositionCurves>);
    SetDescriptionFieldSetter("AnimationClip", "scaleKey", &VectorKey<&AnimationClip::GetScaleCurves>);
    SetDescriptionFieldSetter("AnimationClip", "floatKey", &FloatKey);
    SetDescriptionFieldSetter("AnimationClip", "objectKey", &ObjectKey);
    SetDescriptionFieldSetter("AnimationClip", "event", &Event);
    // The fields from here to loopTime share one MuscleDescription per clip and rebuild the muscle
    // clip each time. The curve fields above edit the clip's own curve lists and leave the muscle
    // clip alone.
    SetDescriptionFieldSetter("AnimationClip", "streamedCurves", &SetMuscle<&StreamedCurves>);
    SetDescriptionFieldSetter("AnimationClip", "streamedKey", &SetMuscle<&StreamedKey>);
    SetDescriptionFieldSetter("AnimationClip", "dense", &SetMuscle<&Dense>);
    SetDescriptionFieldSetter("AnimationClip", "constant", &SetMuscle<&Constant>);
    SetDescriptionFieldSetter("AnimationClip", "channel", &SetMuscle<&Channel>);
    SetDescriptionFieldSetter("AnimationClip", "stopTime", &SetMuscle<&StopTime>);
    SetDescriptionFieldSetter("AnimationClip", "loopTime", &SetMuscle<&LoopTime>);
    SetDescriptionFieldSetter("AnimationClip", "binding", &TransformBinding);

    SetDescriptionFieldSetter("AnimatorController", "parameter", &SetController<&Parameter>);
    SetDescriptionFieldSetter("AnimatorController", "stateMachine", &SetController<&StateMachine>);
    SetDescriptionFieldSetter("AnimatorController", "state", &SetController<&State>);
    SetDescriptionFieldSetter("AnimatorController", "tree", &SetController<&Tree>);
    SetDescriptionFieldSetter("AnimatorController", "transition", &SetController<&Transition>);
    SetDescriptionFieldSetter("AnimatorController", "condition", &SetController<&Condition>);
    SetDescriptionFieldSetter("AnimatorController", "layer", &SetController<&Layer>);
    SetDescriptionReferenceSetter("AnimatorController", "clip", &AddControllerClip);
    SetDescriptionFieldSetter("Avatar", "node", &SetAvatar<&AvatarNode>);
    // The numbers are the sizes of the bone ranges: human bones run from 0 to 23 and the bones of
    // each hand from 0 to 14.
    SetDescriptionFieldSetter("Avatar", "humanBone", &SetAvatar<&AvatarBone<&AvatarDescription::bones, 24>>);
    SetDescriptionFieldSetter("Avatar", "leftHand", &SetAvatar<&AvatarBone<&AvatarDescription::leftHand, 15>>);
    SetDescriptionFieldSetter("Avatar", "rightHand", &SetAvatar<&AvatarBone<&AvatarDescription::rightHand, 15>>);
    SetDescriptionFieldSetter("Avatar", "rootMotionBone", &SetAvatar<&RootMotionBone>);
    SetDescriptionReferenceSetter("Animator", "avatar", &SetAnimatorAvatar);
    SetDescriptionReferenceSetter("Animator", "controller", &SetAnimatorController);
    SetDescriptionFieldSetter("Animator", "cullingMode", &ModeField<Animator, &Animator::m_CullingMode>);
    SetDescriptionFieldSetter("Animator", "updateMode", &ModeField<Animator, &Animator::m_UpdateMode>);
    SetDescriptionReferenceSetter("Animation", "clip", &AddAnimationClip);
    SetDescriptionFieldSetter("Animation", "cullingType", &ModeField<Animation, &Animation::m_CullingType>);
    SetDescriptionFieldSetter("Animation", "wrapMode", &ModeField<Animation, &Animation::m_WrapMode>);
    SetDescriptionFieldSetter("Animation", "playAutomatically", &AnimationFlag<&Animation::m_PlayAutomatically>);
    SetDescriptionFieldSetter("Animation", "animatePhysics", &AnimationFlag<&Animation::m_AnimatePhysics>);
    SetDescriptionReferenceSetter("AnimatorOverrideController", "controller", &SetOverriddenController);
    SetDescriptionReferenceSetter("AnimatorOverrideController", "original", &AddOverridePair);
    SetDescriptionReferenceSetter("AnimatorOverrideController", "override", &SetPairOverride);
    // For these classes only the type tree changes. Avatar has its own setter below because its
    // blob has to change with the version.
    for (const char* className : {"AnimatorController", "Animator", "Animation"})
        SetDescriptionFieldSetter(className, "storedVersion", &StoredVersion);
    SetDescriptionFieldSetter("Avatar", "storedVersion", &AvatarStoredVersion);
    // Without this hook the recorded versions would never reach the type trees.
    SetGeneratedTypeTreeEdit(&EditStoredVersions);
}
