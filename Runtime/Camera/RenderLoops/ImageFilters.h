// A camera's image effects: the filters that run on the opaque picture and
// those that run on the final one. No component adds filters yet, so both
// lists stay empty and the render loop skips the hand-off.
#pragma once

class ImageFilters
{
public:
    bool HasOpaqueFilters() const { return m_OpaqueFilterCount > 0; }
    bool HasFinalFilters() const { return m_FinalFilterCount > 0; }
    bool HasAnyFilters() const { return HasOpaqueFilters() || HasFinalFilters(); }

private:
    int m_OpaqueFilterCount = 0;
    int m_FinalFilterCount = 0;
};
