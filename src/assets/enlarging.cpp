// The enlargement jobs of one loader cache: its two workers, the images each started
// enlargement goes to and the pictures finished for them.
#include "assets/enlarging.hpp"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/loader.hpp"
#include "assets/upscale.hpp"
#include "engine/log/log.hpp"
#include "engine/render/plugin.hpp"
#include "engine/sync/pool.hpp"

namespace assets {

namespace {

// An image an enlargement goes to: its sampler, and the version of the placeholder it holds,
// so a picture put there since (or an image removed) is left alone.
struct Target {
    ImageHandle image;
    engine::render::Sampler sampler;
    std::uint64_t version = 0;
};

}  // namespace

class Enlarging {
public:
    std::mutex lock;
    std::condition_variable arrived;
    // The images each started enlargement goes to; the first is its own.
    std::unordered_map<ImageHandle, std::vector<Target>> targets;
    std::vector<std::pair<ImageHandle, vorn::Texture>> done;
    // Last, so it goes first: its end drops the waiting jobs and waits for the running ones
    // (a file read or an enlargement each) while what they fill is still there.
    // No frame waits for an enlargement (the plain picture shows meanwhile): on a busy machine
    // a start's enlargements took the main thread's time before the first frame.
    engine::sync::Pool workers{"enlarge", ENLARGE_WORKERS, ENLARGE_WAITING, engine::sync::Weight::Behind};
};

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

bool start_enlarging(Cache& cache, const Images& images, ImageHandle image, std::filesystem::path path,
                     vorn::Texture source, engine::render::Sampler sampler) {
    if (!cache.enlarging) cache.enlarging = std::make_shared<Enlarging>();
    Enlarging& s = *cache.enlarging;
    {
        // Filed before the job can finish, so settling always finds where it goes.
        std::lock_guard g(s.lock);
        s.targets[image] = {{image, sampler, images.version(image)}};
    }
    const std::string name = path.string();
    const bool queued = s.workers.run([&s, image, path = std::move(path), source = std::move(source)] {
        vorn::Texture big = interface_picture(path, source);
        big.alpha = source.alpha;
        std::lock_guard g(s.lock);
        s.done.emplace_back(image, std::move(big));
        s.arrived.notify_all();
    });
    if (queued) return true;
    engine::log::warn("assets: too many pictures wait to be enlarged; {} keeps its plain size", name);
    std::lock_guard g(s.lock);
    s.targets.erase(image);
    return false;
}

void enlarge_also(const Cache& cache, const Images& images, ImageHandle image, ImageHandle copy,
                  engine::render::Sampler sampler) {
    if (!cache.enlarging) return;
    Enlarging& s = *cache.enlarging;
    std::lock_guard g(s.lock);
    if (auto it = s.targets.find(image); it != s.targets.end()) it->second.push_back({copy, sampler, images.version(copy)});
}

std::size_t enlarging(const Cache& cache) {
    if (!cache.enlarging) return 0;
    std::lock_guard g(cache.enlarging->lock);
    return cache.enlarging->targets.size();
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

std::size_t settle_enlarged(const Cache& cache, Images& images) {
    if (!cache.enlarging) return 0;
    Enlarging& s = *cache.enlarging;
    std::vector<std::pair<std::vector<Target>, vorn::Texture>> ready;
    bool last = false;
    {
        std::lock_guard g(s.lock);
        if (s.done.empty()) return 0;
        for (auto& [image, big] : s.done) {
            auto it = s.targets.find(image);
            if (it == s.targets.end()) continue;
            ready.emplace_back(std::move(it->second), std::move(big));
            s.targets.erase(it);
        }
        s.done.clear();
        last = s.targets.empty();
    }
    for (auto& [to, big] : ready) put(images, to, big);
    // The workers' float rows of a start's enlargements, kept by the heap until now.
    if (last && !ready.empty()) engine::render::release_freed_memory();
    return ready.size();
}

bool finish_enlarging(const Cache& cache, Images& images, std::chrono::milliseconds limit) {
    if (!cache.enlarging) return true;
    Enlarging& s = *cache.enlarging;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        settle_enlarged(cache, images);
        std::unique_lock g(s.lock);
        if (s.targets.empty()) return true;
        if (s.done.empty() && s.arrived.wait_until(g, until) == std::cv_status::timeout) return false;
    }
}

void enlarged(engine::ecs::Res<Cache> cache, engine::ecs::ResMut<Images> images) {
    // Read first: most frames bring nothing and must not mark the store changed.
    if (!cache->enlarging) return;
    {
        std::lock_guard g(cache->enlarging->lock);
        if (cache->enlarging->done.empty()) return;
    }
    settle_enlarged(*cache, *images);
}

}  // namespace assets
