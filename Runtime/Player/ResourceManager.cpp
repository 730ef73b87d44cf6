/*
 * Finds assets by name and loads what they depend on, from two separate sources. ResourceManager
 * reads a path map and a dependency list from serialized data, sorts the list by instance ID once
 * it is read, and relies on that order for the binary search when PreloadDependencies walks the
 * graph. BuiltinResourceManager instead turns a fixed table into a list of instance IDs in
 * InitializeAllResources, and its lookups search that list. Both keep IDs rather than objects, and
 * go through PPtr when an object is wanted.
 */
#include "Runtime/Player/ResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/Player/PlayerTransfer.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

template <class T>
void ResourceManager::Ref::Transfer(T& transfer)
{
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
}

template <class T>
void ResourceManager::Dependency::Transfer(T& transfer)
{
    transfer.Transfer(m_Object, "m_Object");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

template <class TransferFunction>
void ResourceManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Container, "m_Container");
    transfer.Transfer(m_DependentAssets, "m_DependentAssets");
    // Walk needs the list ordered by ID and the stored order need not be that, so it is sorted
    // after everything is read. A writing transfer compiles without this step and leaves the order
    // alone.
    if constexpr (TransferFunction::kIsReading)
        SortDependencies();
}

// The sort is stable: stored IDs 5, 3, 5 become 3, 5, 5 with the two fives still in stored order.
// The search in Walk settles on the first of them, so the dependencies used are those of the entry
// stored first.
void ResourceManager::SortDependencies()
{
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(),
                     [](const Dependency& a, const Dependency& b) { return a.m_Object.instanceID < b.m_Object.instanceID; });
}

// One path can name several objects, so all their IDs are returned; an unknown path gives an empty
// list.
std::vector<int32_t> ResourceManager::GetPathRange(const std::string& path) const
{
    // Stored keys are lower case, so the path is folded to match them. Going through c_str() also
    // ends the key at the first zero byte, so a path with zero padding after its text still
    // matches.
    const std::string key = ToLower(path).c_str();
    std::vector<int32_t> out;
    auto range = m_Container.equal_range(key);
    for (auto it = range.first; it != range.second; ++it)
        out.push_back(it->second.instanceID);
    return out;
}

// Goes depth first, loading each dependency before descending to that one's own. The starting
// object is not loaded unless something below refers back to it. visited holds the objects whose
// entries were followed, which ends cycles: if 1 needs 2 and 2 needs 1, a full walk from 1 loads
// 2, then 1, and stops on finding 1 in visited.
void ResourceManager::Walk(int32_t instanceID, bool scriptsOnly, std::vector<int32_t>& visited)
{
    if (std::find(visited.begin(), visited.end(), instanceID) != visited.end())
        return;
    auto it = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), instanceID,
                               [](const Dependency& d, int32_t id) { return d.m_Object.instanceID < id; });
    // lower_bound gives the first entry not below the ID, which may belong to another object,
    // hence the equality test. An object without an entry ends its branch here and is not added to
    // visited, so another parent can reach it again.
    if (it == m_DependentAssets.end() || it->m_Object.instanceID != instanceID)
        return;
    visited.push_back(instanceID);
    // A copy, so that the loop stays valid even if a load below changes m_DependentAssets and
    // moves or frees the entry.
    const std::vector<Ref> dependencies = it->m_Dependencies;
    for (const Ref& dependency : dependencies)
    {
        bool load = !scriptsOnly;
        if (scriptsOnly)
        {
            // The class is asked for by ID, so telling a script from the rest needs no object in
            // hand. Without a persistent manager nothing counts as a script.
            PersistentManager* persistent = GetPersistentManagerPtr();
            load = persistent != nullptr && persistent->GetSerializedClassID(dependency.instanceID) == ClassID_KeltoScript;
        }
        if (load)
            PPtr<Object>::FromInstanceID(dependency.instanceID);
        // Descends even where nothing was loaded, since a script can sit below an object that is
        // not one.
        Walk(dependency.instanceID, scriptsOnly, visited);
    }
}

// Walks the same graph twice, so that the scripts in it have been requested before the second pass
// asks for objects that may need them.
void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    std::vector<int32_t> visited;
    Walk(instanceID, true, visited);
    // With the first pass's entries left in, the second walk would find the starting object
    // already visited and return at once.
    visited.clear();
    Walk(instanceID, false, visited);
}

ResourceManager& GetResourceManager()
{
    return *static_cast<ResourceManager*>(GetManagerFromContext(ManagerContext::kResourceManager));
}

void RegisterClass_ResourceManager()
{
    RegisterInitializeClassCallback(ClassID_ResourceManager, &ResourceManager::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<ResourceManager> ResourceManager::kTransferRedirects;

// --- Built-in resources ---

namespace
{
// A name alone does not identify a row: Arial.ttf stands for a material, a font and a texture,
// told apart by className. fileID is the object's ID within the resources file.
struct BuiltinEntry
{
    int64_t fileID;
    const char* name;
    const char* className;
};

// Beside the resources every player has, the deferred lighting passes (69,
// 70) and the reflection probes' filtering (10760 to 10762) draw with
// built-in hidden shaders of their own.
const BuiltinEntry kBuiltins[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {69, "Internal-PrePassLighting.shader", "Shader"},
    {70, "Internal-DeferredShading.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {10760, "Internal-CubeCopy.shader", "Shader"},
    {10761, "Internal-CubeBlur.shader", "Shader"},
    {10762, "Internal-CubeBlend.shader", "Shader"},
    {11000, "GameSkin/GameSkin.guiskin", "KeltoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "KeltoScript"},
    {11999, "UserAuthorizationDialog", "KeltoScript"},
    {12001, "GUISkin", "KeltoScript"},
};

const char* const kEarlyResources[] = {"Internal-Halo.shader", "Internal-GUITexture.shader", "Soft.psd",
                                       "UI/UI-Default.shader", "UI/UI-DefaultFont.shader", "Normal-Diffuse.shader"};

BuiltinResourceManager gBuiltinResourceManager;
}  // namespace

BuiltinResourceManager& GetBuiltinResourceManager()
{
    return gBuiltinResourceManager;
}

// Can be run again: the list is cleared and rebuilt, and each instance ID is asked for afresh.
void BuiltinResourceManager::InitializeAllResources()
{
    m_ResourcePath = "Library/ludra default resources";
    m_AllResources = true;
    m_Resources.clear();
    PersistentManager* persistent = GetPersistentManagerPtr();
    for (const BuiltinEntry& entry : kBuiltins)
    {
        Resource resource;
        resource.name = entry.name;
        resource.classID = Object::StringToClassID(entry.className);
        resource.fileID = entry.fileID;
        // Without a persistent manager the row is kept with ID 0, which GetResource treats as not
        // found.
        resource.instanceID =
            persistent != nullptr ? persistent->GetInstanceIDFromPathAndFileID(m_ResourcePath.c_str(), entry.fileID) : 0;
        m_Resources.push_back(resource);
    }
    // Names are compared as text because the pointers say nothing about order. The class breaks
    // ties, which gives the three Arial.ttf rows a fixed order. The lookup scans the whole list,
    // so it does not depend on this sorting.
    std::sort(m_Resources.begin(), m_Resources.end(), [](const Resource& a, const Resource& b) {
        const int order = std::strcmp(a.name, b.name);
        return order != 0 ? order < 0 : a.classID < b.classID;
    });
}

// The class must match exactly, so asking for a base class of the listed one finds nothing, and
// letter case in the name counts. For Arial.ttf with the Font class, the scan passes over the
// material and texture rows. No match gives 0, the same value as a row that has no ID.
int32_t BuiltinResourceManager::GetResourceInstanceID(int32_t classID, const char* name) const
{
    for (const Resource& resource : m_Resources)
    {
        if (resource.classID == classID && std::strcmp(resource.name, name) == 0)
            return resource.instanceID;
    }
    return 0;
}

// name must not be null: it is compared as text and put into the messages.
Object* BuiltinResourceManager::GetResource(int32_t classID, const char* name)
{
    // Before InitializeAllResources has run, a name outside the early list gets null with no error
    // logged, unlike the failures further down.
    if (!m_AllResources)
    {
        bool early = false;
        for (const char* allowed : kEarlyResources)
            early = early || std::strcmp(allowed, name) == 0;
        if (!early)
            return nullptr;
    }
    const int32_t instanceID = GetResourceInstanceID(classID, name);
    Object* object = instanceID != 0 ? PPtr<Object>::FromInstanceID(instanceID) : nullptr;
    // The ID was chosen by the table's class, but the object is whatever the file held, so its
    // real type is checked before a caller may cast it. A missing row, a failed load and a wrong
    // type all end in the same error.
    if (object != nullptr && object->IsDerivedFrom(classID))
        return object;
    ErrorString(std::string("The resource ") + name + " could not be loaded from the resource file!");
    // The failure is filed under the resources file's absolute path, which the persistent manager
    // works out; without one, the logged error is the only trace.
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        RecordDataFileFailure(persistent->RemapToAbsolutePath(m_ResourcePath.c_str()).c_str(),
                              std::string("has no resource ") + name);
    return nullptr;
}
