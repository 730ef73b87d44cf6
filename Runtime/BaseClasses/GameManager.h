// Engine-wide settings and services stored in data files: exactly one
// instance of each manager class exists, reached through the manager context.
#pragma once

#include "Runtime/BaseClasses/ObjectDefines.h"

// The network hooks do nothing by default, so a manager overrides just those it needs.
class GameManager : public Object
{
public:
    static constexpr int32_t kClassID = ClassID_GameManager;
    using Super = Object;
    static void RegisterClass() { RegisterObjectClass<GameManager>("GameManager", true); }

    GameManager(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    // ThreadedCleanup is not virtual, so the qualified call names the level to clean. Destroying a
    // GlobalGameManager runs its own clean-up first and then this one, as the destructors unwind
    // from derived to base.
    ~GameManager() override { GameManager::ThreadedCleanup(); }
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    virtual void NetworkOnApplicationQuit() {}
    virtual void NetworkUpdate() {}
    // Every context slot that points at this manager is emptied.
    void MainThreadCleanup() override;

    void ThreadedCleanup() {}
};

class GlobalGameManager : public GameManager
{
public:
    static constexpr int32_t kClassID = ClassID_GlobalGameManager;
    using Super = GameManager;
    static void RegisterClass() { RegisterObjectClass<GlobalGameManager>("GlobalGameManager", true); }

    GlobalGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}
    ~GlobalGameManager() override { GlobalGameManager::ThreadedCleanup(); }
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    // No name is stored per instance: the class name serves, and SetName is not overridden here to
    // change it.
    const char* GetName() const override { return GetClassName(); }

    void ThreadedCleanup() {}
};

// Declares no destructor or clean-up of its own, so destruction goes straight on to the
// GameManager level. A derived class that holds resources needs its own destructor and
// ThreadedCleanup.
class LevelGameManager : public GameManager
{
public:
    static constexpr int32_t kClassID = ClassID_LevelGameManager;
    using Super = GameManager;
    static void RegisterClass() { RegisterObjectClass<LevelGameManager>("LevelGameManager", true); }

    LevelGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    const char* GetName() const override { return GetClassName(); }
    // Managers are written unless a derived class overrides this to opt out.
    virtual bool ShouldWriteForBuild() const { return true; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<LevelGameManager> kTransferRedirects;
};

void RegisterClass_GameManager();
void RegisterClass_GlobalGameManager();
void RegisterClass_LevelGameManager();
