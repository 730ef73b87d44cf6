// Fibers for tests of game code that runs them, stepped one frame at a time
// by the test: the first step runs inside Run; then, in each Frame, a fiber
// that yielded null goes on, one that yielded a boxed int32 N goes on N
// frames later (at once for N <= 0), and one that yielded a CResult goes on
// in the first frame that finds it finished. With honourSeconds set, one that
// yielded a WaitForSeconds goes on in the first frame at which `time` (game
// seconds the test advances) has passed its end; otherwise the next frame.
#pragma once

#include <cstdint>
#include <vector>

#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/CResult.h"
#include "vask/zuv/basal/server/ZuvServer.h"

namespace vask::zuv::testing
{
class FiberTestRunner
{
public:
    uint32_t Run(System::Object* fiber)
    {
        m_Slots.push_back(Slot{++m_Last, Kelto::Handle<System::Object>(fiber), 0, {}, false, 0.0f});
        Step(m_Slots.size() - 1);
        return m_Last;
    }
    void Stop(uint32_t id)
    {
        for (Slot& slot : m_Slots)
            if (slot.id == id)
                slot.done = true;
    }
    // One frame of every fiber started before it.
    void Frame()
    {
        size_t count = m_Slots.size();
        for (size_t i = 0; i < count; ++i)
        {
            Slot& slot = m_Slots[i];
            if (slot.done)
                continue;
            if (slot.frames > 1)
            {
                --slot.frames;
                continue;
            }
            if (time < slot.until)
                continue;
            if (auto* wait = dynamic_cast<vask::zuv::basal::CResult*>(slot.wait.Get());
                wait != nullptr && !wait->get_IsFinished())
                continue;
            Step(i);
        }
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Advances the game time by `seconds` in frames of `step`, a frame each.
    void Advance(float seconds, float step = 1.0f / 60.0f)
    {
        for (float end = time + seconds; time + step * 0.5f < end;)
        {
            time += step;
            Frame();
        }
    }
    // The fiber waits for a result that is not finished yet (work on another
    // thread, a socket opened on the pool).
    bool WaitsForAResult(uint32_t id) const
    {
        for (const Slot& slot : m_Slots)
            if (auto* wait = dynamic_cast<vask::zuv::basal::CResult*>(slot.wait.Get()); slot.id == id)
                return !slot.done && wait != nullptr && !wait->get_IsFinished();
        return false;
    }
    bool Running(uint32_t id) const
    {
        for (const Slot& slot : m_Slots)
            if (slot.id == id)
                return !slot.done;
        return false;
    }
    vask::zuv::basal::ServerFibers::Run* RunDelegate()
    {
        return vask::zuv::basal::ServerFibers::Run::FromLambda([this](System::Object* f) { return Run(f); });
    }
    vask::zuv::basal::ServerFibers::Stop* StopDelegate()
    {
        return vask::zuv::basal::ServerFibers::Stop::FromLambda([this](uint32_t id) { Stop(id); });
    }

    bool honourSeconds = false;
    float time = 0.0f;

private:
    struct Slot
    {
        uint32_t id;
        Kelto::Handle<System::Object> fiber;
        int32_t frames;
        Kelto::Handle<System::Object> wait;
        bool done;
        float until;
    };

    void Step(size_t index)
    {
        for (;;)
        {
            auto* e = dynamic_cast<System::Collections::IEnumerator*>(m_Slots[index].fiber.Get());
            if (e == nullptr || !e->MoveNext())
            {
                m_Slots[index].done = true;  // a raise inside the step propagates to the test
                return;
            }
            System::Object* current = e->get_Current();
            Slot& slot = m_Slots[index];  // Run inside the step may have grown the list
            slot.wait = Kelto::Handle<System::Object>();
            slot.frames = 1;
            slot.until = 0.0f;
            if (current != nullptr && current->GetKeltoClass() == Kelto::ClassOf<int32_t>())
            {
                slot.frames = *Kelto::Unbox<int32_t>(current);
                if (slot.frames <= 0)
                    continue;
            }
            else if (auto* seconds = dynamic_cast<LudraEngine::WaitForSeconds*>(current);
                     seconds != nullptr && honourSeconds)
            {
                slot.until = time + seconds->m_Seconds;
            }
            else if (dynamic_cast<vask::zuv::basal::CResult*>(current) != nullptr)
            {
                slot.wait = Kelto::Handle<System::Object>(current);
                slot.frames = 0;
            }
            return;
        }
    }

    std::vector<Slot> m_Slots;
    uint32_t m_Last = 0;
};
}  // namespace vask::zuv::testing
