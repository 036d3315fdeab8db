#pragma once

#include <atomic>
#include <cmath>

// A run of live values published by the engine (a display entry's buffer,
// DSPKernel::getUiValueBuffer with its getUiValueCount), or by whoever owns
// what a view shows. The audio thread writes the values while the editor
// reads them, hence atomics; a view reads only the values the span holds.
struct LiveValueSpan
{
    const std::atomic<float>* values = nullptr;
    int count = 0;

    bool holds (int needed) const noexcept { return values != nullptr && needed >= 0 && count >= needed; }

    // Value i, or fallback outside the span or for a value that is not finite.
    float at (int i, float fallback = 0.0f) const noexcept
    {
        if (values == nullptr || i < 0 || i >= count)
            return fallback;
        const auto value = values[i].load (std::memory_order_relaxed);
        return std::isfinite (value) ? value : fallback;
    }
};
