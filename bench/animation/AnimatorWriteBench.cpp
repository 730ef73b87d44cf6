// An animator's transform writes: 60 bound values (the position, rotation
// and scale of 20 transforms) stored from the evaluation's output through
// SetGenericTransformPropertyValues, against its anchor: a bare loop over
// the same 20 transforms storing the same output slots with the same
// job-side setters and the same rotation normalisation, its transform
// pointers and slots laid out beforehand. Same transforms, same value
// array, nothing skipped. The binding writes may cost at most 2 times the
// bare stores.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBinding.h"
#include "Runtime/Animation/AnimatorGenericBindings.h"
#include "Runtime/Animation/GenericAnimationBindingCache.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/cobrel/animation/AnimationSet.h"
#include "Runtime/cobrel/animation/ControllerBinding.h"
#include "Runtime/cobrel/generic/Memory.h"
#include "Runtime/cobrel/generic/ValueArray.h"

namespace
{
using namespace LudraEngine::Animation;
// Sizes the hierarchy, the binding layout, the value fill and the item count together, so changing
// it keeps both benchmarks on equal work.
constexpr uint32_t kTransforms = 20;

// Builds the hierarchy, the value layout and the bindings outside the timed loops. Both benchmarks
// construct their own, so neither sees transforms the other has already written.
struct Rig
{
    Rig()
    {
        // The static initialiser runs the engine's class registration once per process, however
        // many rigs are built.
        static const bool started = [] {
            RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
            RegisterAnimationClasses();
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClass();
            return true;
        }();
        (void)started;
        root = Make("root", nullptr);
        // Bones are direct children of the root, so a bone's path below it is just its name. The
        // binding loop hashes the same "bone" + i strings; the two spellings must stay in step for
        // the paths to match.
        for (uint32_t i = 0; i < kTransforms; ++i)
            bones.push_back(Make(("bone" + std::to_string(i)).c_str(), root));
        // The set's layout: positions, rotations, scales of every bone.
        for (uint32_t kind = kBindTransformPosition; kind <= kBindTransformScale; ++kind)
            for (uint32_t i = 0; i < kTransforms; ++i)
                transforms.push_back({HashName(("bone" + std::to_string(i)).c_str()), kind});
        layout = cobrel::CreateValueArrayConstant(cobrel::kValueFloat, uint32_t(transforms.size()), heap);
        uint32_t rank[3] = {};
        // Each entry gets its value type from bindType and its index from a running count per
        // type, since every type has an array of its own. For v = 25 the binding is bone5's
        // rotation: bindType - 1 is 1, and rank[1] has already counted bones 0 to 4, so the index
        // is 5, the slot filled below as m_QuaternionValues[5].
        for (uint32_t v = 0; v < transforms.size(); ++v)
            layout->m_ValueArray[v] = {transforms[v].path, 0, cobrel::kValuePosition + transforms[v].bindType - 1,
                                       rank[transforms[v].bindType - 1]++};
        set.m_ValuesConstant = layout;
        // Equal counts mark all 60 bindings as non-constant.
        bindings.transformBindingsNonConstantCount = uint32_t(transforms.size());
        bindings.transformBindingsCount = uint32_t(transforms.size());
        // Borrows the vector's storage, so nothing may be added to transforms after this point.
        bindings.transformBindings = transforms.data();
        bindings.animationSet = &set;
        constant = CreateAnimatorGenericBindings(bindings, *root, nullptr, nullptr, false, heap);
        // Borrowed from the binding constant, so the destructor has no separate release for it.
        values = constant->controllerBindingConstant->m_DynamicValuesDefault;
        for (uint32_t i = 0; i < kTransforms; ++i)
        {
            // Slot i belongs to bone i in all three arrays. The rotation is already unit length
            // (0.36 + 0.64 = 1), so normalising leaves it essentially unchanged.
            values->m_PositionValues[i] = math::float4(float(i), 1, 2, 0);
            values->m_QuaternionValues[i] = math::float4(0, 0.6f, 0, 0.8f);
            values->m_ScaleValues[i] = math::float4(1, 1.5f, 1, 1);
        }
    }
    ~Rig()
    {
        // The constant was created from bindings that refer to the layout, so it goes first. Both
        // are returned to the heap they came from.
        DestroyAnimatorGenericBindings(constant, heap);
        cobrel::DestroyValueArrayConstant(layout, heap);
        DestroyObjectHighLevel(root->GetGameObjectPtr(), true);
    }
    Transform* Make(const char* name, Transform* parent)
    {
        auto* gameObject = static_cast<Ludra::GameObject*>(
            Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->SetName(name);
        auto* transform =
            static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
        Ludra::GameObject::AddComponentInternal(*gameObject, *transform);
        if (parent != nullptr)
            transform->SetParent(parent);
        return transform;
    }

    // Declared first and therefore destroyed last, after the members that were allocated from it
    // or point into such memory.
    cobrel::memory::CobrelAllocator heap{kMemAnimation};
    Transform* root = nullptr;
    std::vector<Transform*> bones;
    std::vector<TransformBinding> transforms;
    cobrel::ValueArrayConstant* layout = nullptr;
    cobrel::animation::AnimationSet set;
    AnimationSetBindings bindings{};
    AnimatorGenericBindingConstant* constant = nullptr;
    cobrel::ValueArray* values = nullptr;
};

void BM_AnimatorTransformWrites(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
    {
        SetGenericTransformPropertyValues(*rig.constant, *rig.values, nullptr);
        // Makes the compiler treat the transforms' memory as observed, so the stores of an
        // iteration can't be dropped or merged with the next one's.
        benchmark::ClobberMemory();
    }
    // Three values per transform, 60 items an iteration; the anchor reports the same number, so
    // the items per second compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * kTransforms);
}
BENCHMARK(BM_AnimatorTransformWrites);

void BM_AnimatorTransformWritesAnchor(benchmark::State& state)
{
    Rig rig;
    // Pointers are fetched before timing starts, leaving only reads, setters and normalisation in
    // the loop.
    Transform* const* bones = rig.bones.data();
    const math::float4* positions = rig.values->m_PositionValues.Get();
    const math::float4* rotations = rig.values->m_QuaternionValues.Get();
    const math::float4* scales = rig.values->m_ScaleValues.Get();
    for (auto _ : state)
    {
        // Three separate passes follow the layout's order, all positions, then rotations, then
        // scales, instead of finishing one bone at a time.
        for (uint32_t i = 0; i < kTransforms; ++i)
            bones[i]->SetLocalPositionWithoutNotification(Vector3f(positions[i].x, positions[i].y, positions[i].z));
        for (uint32_t i = 0; i < kTransforms; ++i)
            bones[i]->SetLocalRotationWithoutNotification(
                NormalizeSafe(Quaternionf(rotations[i].x, rotations[i].y, rotations[i].z, rotations[i].w)));
        for (uint32_t i = 0; i < kTransforms; ++i)
            bones[i]->SetLocalScaleWithoutNotification(Vector3f(scales[i].x, scales[i].y, scales[i].z));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * kTransforms);
}
BENCHMARK(BM_AnimatorTransformWritesAnchor);
}  // namespace
