// The worker pool: workers sleep on a condition variable between batches and take jobs by an
// atomic counter, so a batch costs one wake-up per worker however many jobs it holds.
#include "assets/workers.hpp"

namespace assets {

Workers::Workers(std::size_t extra) {
    threads_.reserve(extra);
    for (std::size_t i = 0; i < extra; ++i) threads_.emplace_back([this, slot = i + 1] { work(slot); });
}

Workers::~Workers() {
    {
        std::lock_guard g(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void Workers::drain(std::size_t slot) {
    for (std::size_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) (*fn_)(i, slot);
}

void Workers::work(std::size_t slot) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock g(lock_);
            wake_.wait(g, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        drain(slot);
        {
            std::lock_guard g(lock_);
            if (--busy_ == 0) done_.notify_one();
        }
    }
}

void Workers::run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& fn) {
    if (threads_.empty() || count < 2) {
        for (std::size_t i = 0; i < count; ++i) fn(i, 0);
        return;
    }
    {
        std::lock_guard g(lock_);
        fn_ = &fn;
        count_ = count;
        next_.store(0);
        busy_ = threads_.size();
        ++generation_;
    }
    wake_.notify_all();
    drain(0);
    std::unique_lock g(lock_);
    done_.wait(g, [&] { return busy_ == 0; });
    fn_ = nullptr;
}

}  // namespace assets
