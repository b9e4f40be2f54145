/*
 * Lends pixels out of a shared amount, making a thread wait until its share is free.
 */
#include "convert/pixel_budget.h"

#include <algorithm>

namespace quilmark {

PixelBudget::Lease PixelBudget::Take(std::int64_t pixels) {
    // Cut to the total, since a wait for more would never end: 150 from a budget of 100 takes, and
    // later gives back, 100.
    const std::int64_t taken = std::clamp<std::int64_t>(pixels, 0, total_);
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return free_ >= taken; });
    free_ -= taken;
    return Lease(this, taken);
}

void PixelBudget::Give(std::int64_t pixels) {
    {
        const std::lock_guard lock(mutex_);
        free_ += pixels;
    }
    // Waiters want different amounts, so waking a single one could pick one that still has to
    // wait.
    freed_.notify_all();
}

}  // namespace quilmark
