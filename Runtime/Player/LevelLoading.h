// Levels: resolving a name or index to files, the level-load operation in
// both halves, and the replace, additive and main-data completions.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Player/AsyncOperation.h"

class AwakeFromLoadQueue;
class Object;

struct LevelLoading
{
    int32_t loadedLevel = -1;
    std::string loadedLevelPath;
    std::vector<int32_t> dontDestroyOnLoad;
    bool fromAssetBundle = false;
    std::string currentAssetBundleSceneName;
    std::string pendingAssetBundleSceneName;

    void ResetLoadLevel(int index);
    void LoadLevel(int index, const std::string& path, AwakeFromLoadQueue& queue);
};

LevelLoading& GetLevelLoading();

class LoadLevelOperation final : public LoadOperation
{
public:
    enum LoadingMode
    {
        kLoadLevel = 0,
        kLoadLevelAdditive = 1,
        kLoadMainData = 2,
    };

    static LoadLevelOperation* LoadLevel(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                         LoadingMode mode, bool mustCompleteNextFrame);
    ~LoadLevelOperation() override;

    void Perform() override;
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }
    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }

private:
    LoadLevelOperation(const std::string& levelPath, const std::string& assetPath, int levelIndex, LoadingMode mode,
                       bool mustCompleteNextFrame);
    template <class T, class... Args>
    friend T* NewAsyncOperation(Args&&... args);

    std::string m_LevelPath;
    std::string m_AssetPath;
    LoadingMode m_Mode;
    int32_t m_LevelIndex;
    bool m_MustCompleteNextFrame;
    bool m_AllowSceneActivation = true;
    dynamic_array<int32_t> m_PreloadList {kMemSerialization};
    AwakeFromLoadQueue* m_AwakeQueue = nullptr;
};

bool GetLevelAndAssetPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                          std::string& assetPath, int& loadLevelIndex);
void DontDestroyOnLoad(Object& object);
// Fills the manager slots from the loaded managers; a file that brought a
// second manager of a kind counts as a failed load of the data folder (the
// manager's own file, or the one being loaded when a scene's objects no
// longer name theirs). With the load's awake queue, the managers it brought
// awake first and leave the queue, so the rest of the load awakes with the
// slots already filled.
void LoadManagersRecordingDuplicates(const char* loadingPath, AwakeFromLoadQueue* queue = nullptr);
// The file (as the load names it) whose objects are awaking, or empty: a
// scene's objects no longer name their file once its load completed.
std::string GetFileBeingAwoken();
int PlayerGetLoadedLevel();
std::string PlayerGetLoadedLevelName();
void UnloadGameScene();
void CollectSceneGameObjects(std::vector<int32_t>& out);
// Installed by the asset-bundle registry: true and the scene path when a
// loaded bundle holds a scene of that name.
using LateBoundLevelFunction = bool (*)(const std::string& name, std::string& scenePath);
void SetLateBoundLevelFunction(LateBoundLevelFunction function);
// Installed by the asset-bundle registry: completes a scene's preload list
// with what the named bundles require and puts it into loading order. Called
// on the loading thread; without one the list stays as the scene gives it.
using LevelPreloadCollector = void (*)(const std::vector<std::string>& bundleNames, std::vector<int32_t>& list);
void SetLevelPreloadCollector(LevelPreloadCollector collector);
