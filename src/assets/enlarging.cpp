// The enlargement jobs: one shared pool of workers and, per image store, the images each
// started enlargement goes to and the pictures finished for them.
#include "assets/enlarging.hpp"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/loader.hpp"
#include "assets/upscale.hpp"
#include "engine/log/log.hpp"
#include "engine/sync/pool.hpp"

namespace assets {

namespace {

using ImageHandle = engine::asset::Handle<engine::render::Image>;

// An image an enlargement goes to: its sampler, and the version of the placeholder it holds,
// so a picture put there since (or a store made anew where a gone one was) is left alone.
struct Target {
    ImageHandle image;
    engine::render::Sampler sampler;
    std::uint64_t version = 0;
};

struct Store {
    // The images each started enlargement goes to; the first is its own.
    std::unordered_map<ImageHandle, std::vector<Target>> targets;
    std::vector<std::pair<ImageHandle, vorn::Texture>> done;
};

struct Service {
    std::mutex lock;
    std::condition_variable arrived;
    std::unordered_map<const Images*, Store> stores;
    // Last, so it goes first: the running jobs end while what they fill is still there.
    engine::sync::Pool workers{"enlarge", ENLARGE_WORKERS, ENLARGE_WAITING};
};

// Made on the first enlargement, so it goes before the log and the folders it uses: its end
// drops the waiting jobs and waits for the running ones (a file read or an enlargement each).
Service& service() {
    static Service s;
    return s;
}

}  // namespace

vorn::Texture repeated3(const vorn::Texture& in) {
    vorn::Texture out;
    out.width = in.width * UPSCALE;
    out.height = in.height * UPSCALE;
    out.alpha = in.alpha;
    out.rgba.resize(std::size_t{out.width} * out.height * 4);
    const std::size_t row = std::size_t{out.width} * 4;
    for (std::uint32_t y = 0; y < in.height; ++y) {
        std::uint8_t* to = out.rgba.data() + std::size_t{y} * UPSCALE * row;
        const std::uint8_t* from = in.rgba.data() + std::size_t{y} * in.width * 4;
        for (std::uint32_t x = 0; x < in.width; ++x)
            for (int k = 0; k < UPSCALE; ++k) std::memcpy(to + (std::size_t{x} * UPSCALE + k) * 4, from + std::size_t{x} * 4, 4);
        for (int k = 1; k < UPSCALE; ++k) std::memcpy(to + k * row, to, row);
    }
    return out;
}

bool enlargeable(const std::filesystem::path& path, const vorn::Texture& pic) {
    if (std::uint64_t{pic.width} * UPSCALE * pic.height * UPSCALE * 4 <= vorn::MAX_TEXTURE_BYTES) return true;
    engine::log::warn("assets: {} is too large to enlarge ({}x{})", path.string(), pic.width, pic.height);
    return false;
}

bool start_enlarging(Images& images, ImageHandle image, std::filesystem::path path, vorn::Texture source,
                     engine::render::Sampler sampler) {
    Service& s = service();
    {
        // Filed before the job can finish, so settling always finds where it goes.
        std::lock_guard g(s.lock);
        s.stores[&images].targets[image] = {{image, sampler, images.version(image)}};
    }
    const std::string name = path.string();
    const bool queued = s.workers.run([&s, store = &images, image, path = std::move(path), source = std::move(source)] {
        vorn::Texture big = interface_picture(path, source);
        big.alpha = source.alpha;
        std::lock_guard g(s.lock);
        s.stores[store].done.emplace_back(image, std::move(big));
        s.arrived.notify_all();
    });
    if (queued) return true;
    engine::log::warn("assets: too many pictures wait to be enlarged; {} keeps its plain size", name);
    std::lock_guard g(s.lock);
    s.stores[&images].targets.erase(image);
    return false;
}

void enlarge_also(const Images& images, ImageHandle image, ImageHandle copy, engine::render::Sampler sampler) {
    Service& s = service();
    std::lock_guard g(s.lock);
    const auto store = s.stores.find(&images);
    if (store == s.stores.end()) return;
    if (auto it = store->second.targets.find(image); it != store->second.targets.end())
        it->second.push_back({copy, sampler, images.version(copy)});
}

std::size_t enlarging(const Images& images) {
    Service& s = service();
    std::lock_guard g(s.lock);
    const auto store = s.stores.find(&images);
    return store == s.stores.end() ? 0 : store->second.targets.size();
}

namespace {

// Each finished picture into its images: the last takes the pixels over, the others copy them.
void put(Images& images, const std::vector<Target>& to, vorn::Texture& big) {
    for (std::size_t i = 0; i < to.size(); ++i) {
        if (images.version(to[i].image) != to[i].version) continue;  // removed or changed since
        auto made = i + 1 == to.size() ? engine::render::Image::from_rgba(big.width, big.height, std::move(big.rgba), to[i].sampler)
                                       : engine::render::Image::from_rgba(big.width, big.height, std::span(big.rgba), to[i].sampler);
        if (made) (void)images.insert(to[i].image, std::move(*made));
    }
}

}  // namespace

std::size_t settle_enlarged(Images& images) {
    Service& s = service();
    std::vector<std::pair<std::vector<Target>, vorn::Texture>> ready;
    {
        std::lock_guard g(s.lock);
        const auto store = s.stores.find(&images);
        if (store == s.stores.end() || store->second.done.empty()) return 0;
        for (auto& [image, big] : store->second.done) {
            auto it = store->second.targets.find(image);
            if (it == store->second.targets.end()) continue;
            ready.emplace_back(std::move(it->second), std::move(big));
            store->second.targets.erase(it);
        }
        store->second.done.clear();
    }
    for (auto& [to, big] : ready) put(images, to, big);
    return ready.size();
}

bool finish_enlarging(Images& images, std::chrono::milliseconds limit) {
    Service& s = service();
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        settle_enlarged(images);
        std::unique_lock g(s.lock);
        const auto store = s.stores.find(&images);
        if (store == s.stores.end() || store->second.targets.empty()) return true;
        if (store->second.done.empty() && s.arrived.wait_until(g, until) == std::cv_status::timeout) return false;
    }
}

void enlarged(engine::ecs::ResMut<Images> images) {
    // Read first: most frames bring nothing and must not mark the store changed.
    Service& s = service();
    {
        std::lock_guard g(s.lock);
        const auto store = s.stores.find(&images.read());
        if (store == s.stores.end() || store->second.done.empty()) return;
    }
    settle_enlarged(*images);
}

}  // namespace assets
