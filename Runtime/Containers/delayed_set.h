// A set whose additions and removals are queued and replayed later, in order,
// so that a walk over the set is never disturbed by its own callbacks.
#pragma once

#include <utility>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

template <class T, class Set>
class delayed_set : public Set
{
public:
    using Set::Set;

    void add_delayed(const T& value) { m_Pending.emplace_back(true, value); }
    void remove_delayed(const T& value) { m_Pending.emplace_back(false, value); }

    void apply_delayed()
    {
        for (const std::pair<bool, T>& change : m_Pending)
        {
            if (change.first)
                this->insert(change.second);
            else
                this->erase(change.second);
        }
        m_Pending.clear();
    }

    bool has_pending() const { return !m_Pending.empty(); }

private:
    std::vector<std::pair<bool, T>, stl_allocator<std::pair<bool, T>, kMemSTL, 16>> m_Pending;
};
