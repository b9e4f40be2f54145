#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace quilmark {

// The pixels that pictures converted at the same time may hold together, so that threads working
// side by side never multiply what one large picture needs. A picture larger than the whole budget
// waits until it has the budget to itself.
class PixelBudget {
public:
    explicit PixelBudget(std::int64_t pixels) : free_(pixels), total_(pixels) {}

    class Lease {
    public:
        Lease(PixelBudget* budget, std::int64_t pixels) : budget_(budget), pixels_(pixels) {}
        Lease(Lease&& other) noexcept : budget_(other.budget_), pixels_(other.pixels_) { other.budget_ = nullptr; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (budget_) budget_->Give(pixels_);
        }

    private:
        PixelBudget* budget_;
        std::int64_t pixels_;
    };

    // Waits until the pixels are free and holds them until the lease goes.
    Lease Take(std::int64_t pixels);

private:
    void Give(std::int64_t pixels);

    std::mutex mutex_;
    std::condition_variable freed_;
    std::int64_t free_;
    const std::int64_t total_;
};

}  // namespace quilmark
