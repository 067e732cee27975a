// The command queue's blocks: finding room, running and dropping records, and the reset
// after the outermost apply.
#include "engine/ecs/commands.hpp"

#include <algorithm>

namespace engine::ecs::internal {

CommandQueue& CommandQueue::operator=(CommandQueue&& o) noexcept {
    if (this == &o) return *this;
    drop(claimed_, tail());
    blocks_ = std::exchange(o.blocks_, {});
    tail_block_ = std::exchange(o.tail_block_, 0);
    capacity_ = std::exchange(o.capacity_, 0);
    round_ = std::exchange(o.round_, 0);
    claimed_ = std::exchange(o.claimed_, {});
    depth_ = std::exchange(o.depth_, 0);
    plain_ = o.plain_;
    list_ = std::move(o.list_);
    o.list_.clear();
    return *this;
}

void* CommandQueue::grow(std::size_t size) {
    round_ += size;
    for (;;) {
        if (tail_block_ < blocks_.size()) {
            Block& b = blocks_[tail_block_];
            if (b.size - b.used >= size) {
                std::byte* p = b.data.get() + b.used;
                b.used += size;
                return p;
            }
            // Full, or the next one is too small: later blocks stay empty until they fit.
            if (tail_block_ + 1 < blocks_.size()) {
                ++tail_block_;
                continue;
            }
            if (b.used == 0) {
                // The last block, empty and too small: a larger one takes its place.
                capacity_ -= b.size;
                blocks_.pop_back();
            } else {
                ++tail_block_;
            }
        }
        const std::size_t doubled = blocks_.empty() ? FIRST_BLOCK : std::min(blocks_.back().size * 2, LAST_BLOCK);
        const std::size_t n = std::max(doubled, size);
        blocks_.push_back(Block{std::make_unique_for_overwrite<std::byte[]>(n), n, 0});
        capacity_ += n;
        tail_block_ = blocks_.size() - 1;
    }
}

void CommandQueue::run(Pos from, Pos to, World& world) {
    // `to` is compared before settling: a batch may end where its block was full.
    for (Pos p = from; p != to;) {
        p = settle(p);
        Record* r = at(p);
        const Pos next{p.block, p.offset + r->size};
        if (auto op = std::exchange(r->op, nullptr)) {
            try {
                op(reinterpret_cast<std::byte*>(r) + ALIGN, &world);
            } catch (...) {
                drop(next, to);  // the rest of the batch goes, as its vector once went
                throw;
            }
        }
        p = next;
    }
}

void CommandQueue::drop(Pos from, Pos to) noexcept {
    if (blocks_.empty()) return;
    for (Pos p = from; p != to;) {  // as in run()
        p = settle(p);
        Record* r = at(p);
        if (auto op = std::exchange(r->op, nullptr)) op(reinterpret_cast<std::byte*>(r) + ALIGN, nullptr);
        p.offset += r->size;
    }
}

void CommandQueue::reset() noexcept {
    if (capacity_ > KEEP && round_ < capacity_ / 4) {
        for (std::size_t i = tail_block_ + 1; i < blocks_.size(); ++i) capacity_ -= blocks_[i].size;
        blocks_.resize(tail_block_ + 1);
    }
    for (std::size_t i = 0; i <= tail_block_ && i < blocks_.size(); ++i) blocks_[i].used = 0;
    tail_block_ = 0;
    claimed_ = {};
    round_ = 0;
}

void CommandQueue::apply(World& world) {
    if (plain_) return apply_plain(world);
    ++depth_;
    struct Leave {
        CommandQueue& q;
        ~Leave() {
            // The outermost apply has seen every record run or dropped.
            if (--q.depth_ == 0 && q.claimed_ == q.tail()) q.reset();
        }
    } leave{*this};
    while (claimed_ != tail()) {
        const Pos from = claimed_, to = tail();
        claimed_ = to;
        run(from, to, world);
    }
}

void CommandQueue::apply_plain(World& world) {
    while (!list_.empty()) {
        std::vector<std::move_only_function<void(World&)>> batch;
        batch.swap(list_);
        for (auto& fn : batch) fn(world);
        batch.clear();
        if (list_.empty()) list_.swap(batch);  // keeps the capacity for the next frame
    }
}

}  // namespace engine::ecs::internal
