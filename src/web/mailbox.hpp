// web::Mailbox<T>: the channel a feature's background web jobs answer over: every job gets a
// clone of the sending end, and one system drains the receiving end each frame under its lock,
// never waiting. Movable, so it can be a resource. Header-only.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/sync/channel.hpp"

namespace web {

template <class T>
struct Mailbox {
    Mailbox() : Mailbox(engine::sync::channel<T>()) {}

    engine::sync::Sender<T> tx;

    // Every answer waiting now, in the order the jobs sent them.
    std::vector<T> drain() const {
        std::vector<T> out;
        std::lock_guard guard(inbox->lock);
        while (auto a = inbox->rx.try_recv()) out.push_back(std::move(*a));
        return out;
    }

private:
    struct Inbox {
        explicit Inbox(engine::sync::Receiver<T> r) : rx(std::move(r)) {}
        std::mutex lock;
        engine::sync::Receiver<T> rx;
    };
    explicit Mailbox(std::pair<engine::sync::Sender<T>, engine::sync::Receiver<T>> ends)
        : tx(std::move(ends.first)), inbox(std::make_shared<Inbox>(std::move(ends.second))) {}
    std::shared_ptr<Inbox> inbox;  // shared so the resource stays movable
};

}  // namespace web
