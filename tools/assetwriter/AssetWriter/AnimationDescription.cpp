#include "tools/assetwriter/AssetWriter/AnimationDescription.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/cobrel/animation/ClipMuscle.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace animationdescription
{
// What a description said of one clip's muscle clip so far.
struct MuscleDescription
{
    uint32_t streamedCurves = 0;
    std::vector<uint32_t> stream;
    size_t lastFrame = SIZE_MAX;  // word index of the last frame's head
    float lastTime = 0.0f;
    uint32_t denseCurves = 0;
    float denseRate = 0.0f;
    std::vector<float> dense;
    std::vector<float> constants;
    std::map<int32_t, int32_t> channels;
    float stopTime = 1.0f;
    bool loopTime = false;
};

std::map<int32_t, MuscleDescription>& Muscles()
{
    static std::map<int32_t, MuscleDescription> muscles;
    return muscles;
}

AnimationClip& Clip(Object& object)
{
    return static_cast<AnimationClip&>(object);
}

// The words of a value; false when there are fewer than `count`.
bool Words(const std::string& value, size_t count, std::vector<std::string>& words)
{
    std::istringstream in(value);
    words.clear();
    for (std::string word; in >> word;)
        words.push_back(word);
    return words.size() >= count;
}

bool Floats(const std::vector<std::string>& words, size_t first, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i)
        if (first + i >= words.size() || !ParseDescriptionFloat(words[first + i], out[i]))
            return false;
    return true;
}

uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Builds the clip's muscle clip afresh from what was described.
void Rebuild(AnimationClip& clip, const MuscleDescription& d)
{
    cobrel::memory::ChainedAllocator& blob = clip.GetBlobAllocator();
    clip.SetMuscleClip(nullptr, 0);
    blob.Reset();
    auto* constant = blob.Construct<cobrel::animation::ClipMuscleConstant>(16);
    auto* part = blob.Construct<cobrel::animation::Clip>(4);
    constant->m_Clip = part;
    part->m_StreamedClip.curveCount = d.streamedCurves;
    if (!d.stream.empty())
    {
        part->m_StreamedClip.data = blob.ConstructArray<uint32_t>(d.stream.size(), 4);
        std::memcpy(part->m_StreamedClip.data.Get(), d.stream.data(), d.stream.size() * 4);
        part->m_StreamedClip.dataSize = uint32_t(d.stream.size());
    }
    part->m_DenseClip.m_CurveCount = d.denseCurves;
    part->m_DenseClip.m_SampleRate = d.denseRate;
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
    const uint64_t curves = cobrel::animation::ClipCurveCount(*part);
    if (curves != 0)
    {
        constant->m_ValueArrayDeltaCount = uint32_t(curves);
        constant->m_ValueArrayDelta = blob.ConstructArray<cobrel::animation::ValueDelta>(size_t(curves), 4);
    }
    for (const auto& [row, curve] : d.channels)
        constant->m_IndexArray[row] = curve;
    constant->m_StopTime = d.stopTime;
    constant->m_LoopTime = d.loopTime;
    clip.SetMuscleClip(constant, cobrel::animation::ClipMuscleConstantBlobSize(*constant));
}

// A muscle-clip line: changes the description, then rebuilds.
template <bool (*Change)(MuscleDescription&, const std::string&)>
bool SetMuscle(Object& object, const std::string& value)
{
    MuscleDescription& d = Muscles()[object.GetInstanceID()];
    if (!Change(d, value))
        return false;
    Rebuild(Clip(object), d);
    return true;
}

bool StreamedCurves(MuscleDescription& d, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 1 << 20, v))
        return false;
    d.streamedCurves = uint32_t(v);
    return true;
}

bool StreamedKey(MuscleDescription& d, const std::string& value)
{
    std::vector<std::string> w;
    float time, coefficients[4];
    long long curve;
    if (!Words(value, 6, w) || !ParseDescriptionFloat(w[0], time) ||
        !ParseDescriptionIntIn(w[1], 0, int64_t(d.streamedCurves) - 1, curve) || !Floats(w, 2, 4, coefficients))
        return false;
    if (d.lastFrame == SIZE_MAX || time > d.lastTime)
    {
        d.lastFrame = d.stream.size();
        d.lastTime = time;
        d.stream.push_back(Bits(time));
        d.stream.push_back(0);
    }
    else if (time < d.lastTime)
        return false;
    d.stream[d.lastFrame + 1] += 1;
    d.stream.push_back(uint32_t(curve));
    for (float c : coefficients)
        d.stream.push_back(Bits(c));
    return true;
}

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

bool Constant(MuscleDescription& d, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v))
        return false;
    d.constants.push_back(v);
    return true;
}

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

bool ObjectKey(Object& object, const std::string& value)
{
    std::vector<std::string> w;
    long long classID;
    float time;
    if (!Words(value, 3, w) || !ParseDescriptionIntIn(w[0], 0, 100000, classID) || !ParseDescriptionFloat(w[2], time))
        return false;
    AnimationClip::PPtrCurve* curve = &ComponentCurveAt(Clip(object).GetPPtrCurves(), int32_t(classID), w[1]);
    if (!curve->curve.empty() && time < curve->curve.back().time)
        return false;
    AnimationClip::PPtrKeyframe key;
    key.time = time;
    curve->curve.push_back(key);
    return true;
}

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

bool SampleRate(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v) || !(v > 0.0f))
        return false;
    Clip(object).SetSampleRate(v);
    return true;
}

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
}  // namespace animationdescription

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
    SetDescriptionFieldSetter("AnimationClip", "streamedCurves", &SetMuscle<&StreamedCurves>);
    SetDescriptionFieldSetter("AnimationClip", "streamedKey", &SetMuscle<&StreamedKey>);
    SetDescriptionFieldSetter("AnimationClip", "dense", &SetMuscle<&Dense>);
    SetDescriptionFieldSetter("AnimationClip", "constant", &SetMuscle<&Constant>);
    SetDescriptionFieldSetter("AnimationClip", "channel", &SetMuscle<&Channel>);
    SetDescriptionFieldSetter("AnimationClip", "stopTime", &SetMuscle<&StopTime>);
    SetDescriptionFieldSetter("AnimationClip", "loopTime", &SetMuscle<&LoopTime>);
}
