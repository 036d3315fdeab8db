#pragma once

// The filter-memory classes live in their own namespace because the vector
// primitives already own the global name BiquadState for their opaque
// cascade handle.
namespace KavronDSP
{
// The memory of one second-order section that outlives coefficient
// changes. reset and afterProcess are hooks for memory kinds that need
// them; a filter calls afterProcess after every run of the section.
class BiquadState
{
public:
    virtual ~BiquadState() = default;

    virtual void reset() = 0;
    virtual void afterProcess() = 0;
};
} // namespace KavronDSP
