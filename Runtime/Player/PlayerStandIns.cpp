#include "Runtime/Player/PlayerStandIns.h"

#include <algorithm>
#include <chrono>

#include "Runtime/BaseClasses/ClassTable.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Player/PlayerTransfer.h"

namespace
{
double MonotonicSeconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
RealtimeSource gRealtimeSource = &MonotonicSeconds;
}  // namespace

// --- Time manager ---

void SetRealtimeSource(RealtimeSource source)
{
    gRealtimeSource = source != nullptr ? source : &MonotonicSeconds;
}

TimeManager::TimeManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    m_LastRealtime = GetRealtime();
    SetTimeManagerClocks(this);
}

TimeManager::~TimeManager()
{
    if (GetTimeManagerClocks() == this)
        SetTimeManagerClocks(nullptr);
}

template <class TransferFunction>
void TimeManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_FixedTimestep, "Fixed Timestep");
    transfer.Transfer(m_MaximumTimestep, "Maximum Allowed Timestep");
    transfer.Transfer(m_TimeScale, "m_TimeScale");
}

double TimeManager::GetRealtime() const
{
    return gRealtimeSource();
}

void TimeManager::Update()
{
    const double now = GetRealtime();
    double step;
    if (m_FirstFrameAfterReset)
        step = 0;
    else if (m_AfterPause)
        step = 0.02 * m_TimeScale;
    else
        step = std::min<double>(now - m_LastRealtime, m_MaximumTimestep) * m_TimeScale;
    if (step < 0)
        step = 0;
    m_FirstFrameAfterReset = false;
    m_AfterPause = false;
    m_LastRealtime = now;
    m_DeltaTime = float(step);
    m_FrameTime += step;
    ++m_FrameCount;
}

bool TimeManager::StepFixedTime()
{
    if (m_FixedTimestep > 0 && m_FixedTime + m_FixedTimestep <= m_FrameTime + 1e-9)
    {
        m_FixedTime += m_FixedTimestep;
        m_InsideFixedStep = true;
        return true;
    }
    m_InsideFixedStep = false;
    return false;
}

void TimeManager::ResetTime()
{
    m_FrameTime = 0;
    m_FixedTime = 0;
    m_DeltaTime = 0;
    m_FrameCount = 0;
    m_LastRealtime = GetRealtime();
    m_FirstFrameAfterReset = true;
    m_InsideFixedStep = false;
}

TimeManager* GetTimeManagerPtr()
{
    return static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
}

TimeManager& GetTimeManager()
{
    return *GetTimeManagerPtr();
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(ManagerContext::kInputManager));
}

InputManager& GetInputManager()
{
    return *GetInputManagerPtr();
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerPtrFromContext(ManagerContext::kQualitySettings));
}

const ObjectTransferRedirects<TimeManager> TimeManager::kTransferRedirects;
const ObjectTransferRedirects<InputManager> InputManager::kTransferRedirects;
const ObjectTransferRedirects<QualitySettings> QualitySettings::kTransferRedirects;

// --- Managers that only need to exist ---

namespace
{
template <int32_t ID, class Base>
class StandInManager final : public Base
{
public:
    static constexpr int32_t kClassID = ID;
    using Super = Base;
    static void RegisterClass()
    {
        int count = 0;
        const ClassTableEntry* table = GetClassTable(count);
        for (int i = 0; i < count; ++i)
        {
            if (table[i].classID == ID)
                RegisterObjectClass<StandInManager>(table[i].name, false);
        }
    }
    static const ObjectTransferRedirects<StandInManager> kTransferRedirects;
    StandInManager(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return ID; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }
};
template <int32_t ID, class Base>
const ObjectTransferRedirects<StandInManager<ID, Base>> StandInManager<ID, Base>::kTransferRedirects;

template <class Base, int32_t... IDs>
void RegisterStandIns()
{
    (RegisterInitializeClassCallback(IDs, &StandInManager<IDs, Base>::RegisterClass, nullptr, nullptr, nullptr), ...);
}

void RegisterClass_TimeManager()
{
    RegisterInitializeClassCallback(ClassID_TimeManager, &TimeManager::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_InputManager()
{
    RegisterInitializeClassCallback(ClassID_InputManager, &InputManager::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_QualitySettings()
{
    RegisterInitializeClassCallback(ClassID_QualitySettings, &QualitySettings::RegisterClass, nullptr, nullptr,
                                    nullptr);
}
}  // namespace

void RegisterPlayerStandInClasses()
{
    RegisterClass_TimeManager();
    RegisterClass_InputManager();
    RegisterClass_QualitySettings();
    // Audio, script mapper, script manager, graphics settings, physics,
    // network, master server, navigation areas, 2D physics.
    RegisterStandIns<GlobalGameManager, 11, 94, 116, 30, 55, 149, 155, 126, 19>();
    // Scene settings, render settings, halos, lightmaps, navigation settings.
    RegisterStandIns<LevelGameManager, 29, 104, 127, 157, 196>();
}
