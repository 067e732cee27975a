// Commands: world changes a system asks for, applied in order right after the system (so the
// next system sees them). Spawn hands out the entity id at once; its components arrive when
// the commands apply. A command that cannot apply (entity gone) goes to the error handler;
// despawning an entity that is already gone is a warning.
#pragma once

#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/world.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::ecs {

namespace internal {

// Deferred world changes in the order they were asked for. Each command is stored in place,
// its captures too, in blocks the queue keeps between frames: once they have grown, a steady
// frame's commands allocate nothing. A queue made with plain() boxes every command in a
// std::move_only_function instead, the reference the tests compare the blocks with.
class CommandQueue {
public:
    CommandQueue() = default;
    // The reference queue: the same order and contracts, one heap box per command.
    static CommandQueue plain() {
        CommandQueue q;
        q.plain_ = true;
        return q;
    }
    CommandQueue(CommandQueue&& o) noexcept { *this = std::move(o); }
    CommandQueue& operator=(CommandQueue&& o) noexcept;
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;
    ~CommandQueue() { drop(claimed_, tail()); }

    template <class F>
    void push(F&& fn);
    // Applies and empties the queue; commands queued while applying run too, after.
    // Re-entrant: a command may run the same system again (an observer whose command raises
    // its own event), which applies its new commands on this queue before ours go on.
    void apply(World& world);
    bool empty() const { return plain_ ? list_.empty() : claimed_ == tail(); }
    // Bytes of the blocks kept for the next frame's commands.
    std::size_t capacity() const { return capacity_; }

private:
    // A command in a block: this header, then the callable, both 16-aligned.
    struct Record {
        // Runs the callable on the world (when given) and destroys it. Null once taken.
        void (*op)(void* fn, World* world);
        std::uint32_t size;  // of header and callable, a multiple of ALIGN
    };
    struct Block {
        std::unique_ptr<std::byte[]> data;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    // A place between records: block index and byte offset.
    struct Pos {
        std::size_t block = 0;
        std::size_t offset = 0;
        bool operator==(const Pos&) const = default;
    };

    static constexpr std::size_t ALIGN = alignof(std::max_align_t);
    static constexpr std::size_t FIRST_BLOCK = 1024;
    static constexpr std::size_t LAST_BLOCK = 64 * 1024;  // blocks double up to this size
    // Past this much room, a round that used under a quarter of it lets the unused blocks go,
    // so a burst (a map's load) does not keep its room for the rest of the run.
    static constexpr std::size_t KEEP = 1024 * 1024;
    static_assert(sizeof(Record) <= ALIGN);
    static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= ALIGN, "blocks come from new[] with this alignment");

    static constexpr std::size_t round_up(std::size_t n) { return (n + ALIGN - 1) / ALIGN * ALIGN; }
    template <class F>
    static void run_and_drop(void* p, World* world) {
        F& fn = *std::launder(static_cast<F*>(p));
        struct Drop {
            F& fn;
            ~Drop() { std::destroy_at(&fn); }
        } drop{fn};
        if (world) fn(*world);
    }

    Pos tail() const { return blocks_.empty() ? Pos{} : Pos{tail_block_, blocks_[tail_block_].used}; }
    Record* at(Pos p) { return std::launder(reinterpret_cast<Record*>(blocks_[p.block].data.get() + p.offset)); }
    // The next record's place from `p`, past filled blocks; `p` itself when it holds one.
    Pos settle(Pos p) const {
        while (p.block < tail_block_ && p.offset == blocks_[p.block].used) p = {p.block + 1, 0};
        return p;
    }
    // Room for a record of `size` bytes at the tail.
    void* room(std::size_t size) {
        if (tail_block_ < blocks_.size()) {
            Block& b = blocks_[tail_block_];
            if (b.size - b.used >= size) {
                round_ += size;
                std::byte* p = b.data.get() + b.used;
                b.used += size;
                return p;
            }
        }
        return grow(size);
    }
    // Room in a later block, a new one when none fits.
    void* grow(std::size_t size);
    // Runs the records in [from, to), each taken before it runs.
    void run(Pos from, Pos to, World& world);
    // Destroys the records in [from, to) not yet taken, without running them.
    void drop(Pos from, Pos to) noexcept;
    // All records are done: the blocks are refilled from the first.
    void reset() noexcept;
    void apply_plain(World& world);

    std::vector<Block> blocks_;
    std::size_t tail_block_ = 0;  // the block being filled; those after it are empty
    std::size_t capacity_ = 0;    // bytes of all blocks
    std::size_t round_ = 0;       // bytes of records since the last reset
    Pos claimed_;                 // records before it are taken by a running apply
    int depth_ = 0;               // applies running on this queue (re-entrancy)
    bool plain_ = false;
    std::vector<std::move_only_function<void(World&)>> list_;  // the plain queue's
};

template <class F>
void CommandQueue::push(F&& fn) {
    using Fn = std::decay_t<F>;
    static_assert(std::is_invocable_v<Fn&, World&>, "a command is called with the World&");
    if (plain_) {
        list_.emplace_back(std::forward<F>(fn));
        return;
    }
    if constexpr (alignof(Fn) > ALIGN) {
        // Over-aligned captures are rare: boxed, they keep the blocks' one alignment.
        push([box = std::make_unique<Fn>(std::forward<F>(fn))](World& w) { (*box)(w); });
    } else {
        static_assert(sizeof(Fn) < (std::size_t{1} << 30), "a command's captures are kept under a gigabyte");
        const std::size_t size = ALIGN + round_up(sizeof(Fn));
        void* p = room(size);
        // Taken (op null) until the callable stands, should its move throw.
        auto* r = ::new (p) Record{nullptr, static_cast<std::uint32_t>(size)};
        ::new (static_cast<std::byte*>(p) + ALIGN) Fn(std::forward<F>(fn));
        r->op = &run_and_drop<Fn>;
    }
}

}  // namespace internal

class EntityCommands;

class Commands {
public:
    // Precondition: both outlive the Commands (true for a system parameter).
    Commands(World& world, internal::CommandQueue& queue) : world_(&world), queue_(&queue) {}

    // A new entity now; the components are inserted when the commands apply.
    template <class... C>
    EntityCommands spawn(C... components);
    // Commands for an existing entity (checked when they apply).
    EntityCommands entity(Entity e);

    template <class R>
    void insert_resource(R value) {
        push([v = std::move(value)](World& w) mutable { w.insert_resource(std::move(v)); });
    }
    template <class R>
    void init_resource() {
        push([](World& w) { w.init_resource<R>(); });
    }
    template <class R>
    void remove_resource() {
        push([](World& w) { w.remove_resource<R>(); });
    }
    template <class M>
    void write_message(M message) {
        push([m = std::move(message)](World& w) mutable { w.write_message(std::move(m)); });
    }
    template <class E>
    void trigger(E event) {
        push([ev = std::move(event)](World& w) mutable { w.trigger(std::move(ev)); });
    }
    template <class E>
    void trigger_on(Entity target, E event) {
        push([target, ev = std::move(event)](World& w) mutable { w.trigger_on(target, std::move(ev)); });
    }
    // Any world change, in order with the others: a callable taking World&.
    template <class F>
    void queue(F&& fn) {
        push(std::forward<F>(fn));
    }

    World& world_unsafe() const { return *world_; }

private:
    friend class EntityCommands;
    template <class F>
    void push(F&& fn) {
        queue_->push(std::forward<F>(fn));
    }
    World* world_;
    internal::CommandQueue* queue_;
};

class EntityCommands {
public:
    EntityCommands(Commands c, Entity e) : c_(c), e_(e) {}
    Entity id() const { return e_; }

    // Adds or replaces T.
    template <class T>
    EntityCommands& insert(T value) {
        c_.push([e = e_, v = std::move(value)](World& w) mutable { w.insert(e, std::move(v)); });
        return *this;
    }
    // Adds T unless the entity has one by then.
    template <class T>
    EntityCommands& insert_if_new(T value) {
        c_.push([e = e_, v = std::move(value)](World& w) mutable {
            if (!w.alive(e)) {
                w.report_gone("insert_if_new", internal::type_name<T>(), e);
                return;
            }
            w.insert_if_new(e, std::move(v));
        });
        return *this;
    }
    // Removes T if present.
    template <class T>
    EntityCommands& remove() {
        c_.push([e = e_](World& w) { w.remove<T>(e); });
        return *this;
    }
    // Despawns with all descendants; a gone entity logs a warning.
    void despawn() {
        c_.push([e = e_](World& w) { w.despawn(e); });
    }
    // Makes this entity a child of `parent`.
    EntityCommands& set_parent(Entity parent) { return insert(ChildOf{parent}); }
    EntityCommands& add_child(Entity child) {
        c_.entity(child).insert(ChildOf{e_});
        return *this;
    }
    // Spawns a child carrying the components; returns the child's commands.
    template <class... C>
    EntityCommands with_child(C... components) {
        EntityCommands kid = c_.spawn(std::move(components)...);
        kid.insert(ChildOf{e_});
        return kid;
    }
    // An observer of events aimed at this entity (see World::observe).
    template <class F>
    EntityCommands& observe(F fn);

private:
    Commands c_;
    Entity e_;
};

template <class... C>
EntityCommands Commands::spawn(C... components) {
    Entity e = world_->spawn();
    // One command inserts them all, in order, as one insert each would.
    if constexpr (sizeof...(C) > 0)
        push([e, cs = std::tuple<C...>(std::move(components)...)](World& w) mutable {
            std::apply([&](C&... c) { (w.insert(e, std::move(c)), ...); }, cs);
        });
    return EntityCommands(*this, e);
}

inline EntityCommands Commands::entity(Entity e) { return EntityCommands(*this, e); }

}  // namespace engine::ecs
