// The loader's texture and model operations over assets::Cache. Every answer, failures
// included, is cached under the operation's key and never retried.
#include "assets/loader.hpp"

#include <array>

#include "assets/ahead.hpp"
#include "assets/enlarging.hpp"
#include "assets/upscale.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace assets {

namespace {

// Works on its own copy of the path. Apart from file access, it builds cache keys for derived
// pictures: "a/b.OZT" with ".add" gives "a/b.add", which need not exist on disk.
std::filesystem::path with_ext(std::filesystem::path p, const char* ext) {
    return p.replace_extension(ext);
}

// The order is the search order: a file name present in two folders is taken from the earlier one.
constexpr std::array<const char*, 6> STANDARD_FOLDERS{"Item", "Player", "Skill", "NPC", "Monster", "Effect"};

}  // namespace

engine::render::Sampler engine_sampler(TexSampler s) {
    using engine::render::Wrap;
    engine::render::Sampler out;
    // Nearest needs both directions to be nearest; one linear direction makes the single engine
    // filter linear.
    const bool nearest = s.magnify == Filter::Nearest && s.minify == Filter::Nearest;
    out.filter = nearest ? engine::render::Filter::Nearest : engine::render::Filter::Linear;
    out.wrap_u = out.wrap_v = s.address == Address::Repeat ? Wrap::Repeat : Wrap::Clamp;
    out.mipmaps = s.minify == Filter::Linear;
    return out;
}

// It reads files (the replacement, the enlarged-picture cache): the loader calls it on a
// worker (enlarging.hpp).
vorn::Texture interface_picture(const std::filesystem::path& path, const vorn::Texture& pic) {
    // Widened before multiplying, so a large width cannot wrap around in 32 bits and match a wrong
    // replacement.
    const std::uint64_t w3 = std::uint64_t{pic.width} * 3, h3 = std::uint64_t{pic.height} * 3;
    // Only the last folder and the stem count: ".../Interface/a.OZJ" looks for "Interface/a.png".
    // The extension is appended, so a stem that contains a dot stays whole.
    auto hd = vorn::hd_dir() / path.parent_path().filename() / path.stem();
    hd += ".png";
    std::optional<vorn::Texture> rep;
    if (auto png = vorn::read(hd)) {
        rep = vorn::decode_picture(*png);  // a png that does not decode ends the search
    } else {
        hd.replace_extension(".jpg");
        if (auto jpg = vorn::read(hd)) rep = vorn::decode_picture(*jpg);
    }
    // The size must be exact: a 100x50 picture accepts only a 300x150 replacement. Any other size
    // falls through to the upscale.
    if (rep && rep->width == w3 && rep->height == h3) {
        engine::log::info("assets: hd {}", hd.string());
        return std::move(*rep);
    }
    if (rep)
        engine::log::warn("assets: {} is ({}, {}), not {}x{}; using the original", hd.string(),
                          rep->width, rep->height, w3, h3);
    if (!enlargeable(path, pic)) return pic;
    return upscale3_cached(path, pic);
}

std::optional<Tex> Loader::store(const TexKey& key, std::optional<vorn::Texture> pic, TexSampler sampler,
                                 std::optional<bool> alpha) {
    // The entry is made and emptied first, so both failure returns below leave a remembered "none"
    // that later look-ups find.
    auto& slot = cache.textures[key];
    slot.reset();
    if (!pic) return std::nullopt;
    const std::uint32_t w = pic->width, h = pic->height;
    // A caller's answer overrides the picture's own alpha flag; without one the picture decides.
    const bool a = alpha.value_or(pic->alpha);
    auto image = engine::render::Image::from_rgba(w, h, std::move(pic->rgba), engine_sampler(sampler));
    if (!image) {
        engine::log::error("assets: image of {} refused by the store ({}x{})", key.path, w, h);
        return std::nullopt;
    }
    slot = Tex{images.add(std::move(*image)), w, h, a};
    return slot;
}

namespace {

// The picture of `k`: decoded ahead while the client starts, else here.
Decoded decoded(Cache& cache, const AheadKey& k) {
    // Without an ahead store the picture is decoded on the calling thread, as it is when the store
    // has nothing for the key.
    if (!cache.ahead) return decode_for(k);
    cache.ahead->note(k);
    if (auto d = cache.ahead->take(k)) return std::move(*d);
    return decode_for(k);
}

// The picture of `k` if a thread of the start decoded it (enlargement and all); none otherwise,
// for the caller to make: an interface picture's enlargement never runs on the frame loop.
std::optional<Decoded> decoded_ahead(Cache& cache, const AheadKey& k) {
    if (!cache.ahead) return std::nullopt;
    cache.ahead->note(k);
    return cache.ahead->take(k, false);
}

// The size stays the file's, whatever the stored picture measures.
std::optional<Tex> sized(Cache& cache, const TexKey& key, std::optional<Tex> tex, std::uint32_t w, std::uint32_t h) {
    // Runs after store, which has cached the stored picture's measures, and overwrites them: a
    // 100x50 file held as 300x150 is still reported as 100x50. A failure stays as store left it.
    if (tex) {
        tex->width = w;
        tex->height = h;
        cache.textures[key] = tex;
    }
    return tex;
}

}  // namespace

std::optional<Tex> Loader::load(const std::filesystem::path& path, bool raw) {
    // raw is part of the key because it changes the sampler and the enlarging, so one file can
    // have two entries.
    const TexKey key{path.string(), raw};
    if (auto it = cache.textures.find(key); it != cache.textures.end()) return it->second;
    if (auto d = decoded_ahead(cache, {AheadKind::Load, key})) {
        if (!d->pic) return store(key, std::nullopt, SAMPLE_PLAIN);
        return sized(cache, key, store(key, std::move(d->pic), raw ? SAMPLE_RAW : SAMPLE_PLAIN), d->width, d->height);
    }
    auto pic = vorn::load_texture(path);
    if (!pic) return store(key, std::nullopt, SAMPLE_PLAIN);
    // Taken before repeated3 makes the picture three times larger; sized needs the file's own
    // measures.
    const std::uint32_t w = pic->width, h = pic->height;
    const bool enlarge = !raw && is_interface_path(path) && enlargeable(path, *pic);
    vorn::Texture source;
    if (enlarge) {
        // The source, repeated to the enlarged size, until a worker brings the enlargement.
        source = std::move(*pic);
        pic = repeated3(source);
    }
    auto tex = store(key, std::move(pic), raw ? SAMPLE_RAW : SAMPLE_PLAIN);
    // Comes after store because the worker's result needs an existing image handle to go to. The
    // source pixels are moved out here and must not be used afterwards.
    if (tex && enlarge) start_enlarging(cache, images, tex->image, path, std::move(source), engine_sampler(SAMPLE_PLAIN));
    return sized(cache, key, tex, w, h);
}

std::optional<Tex> Loader::hd_image(const std::filesystem::path& relative) {
    const auto path = vorn::hd_dir() / relative;
    const TexKey key{path.string(), false};
    if (auto it = cache.textures.find(key); it != cache.textures.end()) return it->second;
    Decoded d = decoded(cache, {AheadKind::Hd, key});
    if (d.pic) engine::log::info("assets: hd {}", path.string());
    // Alpha is declared true whatever the file says, and a missing file is cached as a failure
    // too.
    return store(key, std::move(d.pic), SAMPLE_LINEAR_CLAMP, true);
}

namespace {

// The standard-folder candidates of a path: itself, then its file name in each folder.
std::vector<std::filesystem::path> candidates(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> out{path};
    const auto f = path.filename();
    // A path without a file name, such as one ending in a slash, has nothing to look for in the
    // folders.
    if (f.empty()) return out;
    const auto data = vorn::data_dir();
    for (const char* folder : STANDARD_FOLDERS) out.push_back(data / folder / f);
    return out;
}

}  // namespace

// Each candidate goes through load, which caches misses as well, so repeating a failed search
// decodes nothing again.
std::optional<Tex> Loader::model_texture(const std::filesystem::path& path) {
    for (const auto& c : candidates(path))
        if (auto t = load(c, true)) return t;
    return std::nullopt;
}

// The search only finds which candidate loads. The file is then decoded afresh, because the
// conversion changes pixels in place and the plain picture must stay as it is.
std::optional<Tex> Loader::keyed_texture(const std::filesystem::path& path, bool mask) {
    std::optional<std::filesystem::path> found;
    for (const auto& c : candidates(path)) {
        if (load(c, true)) {
            found = c;
            break;
        }
    }
    if (!found) return std::nullopt;
    // Built from the path that was found, not the one asked for, so different requests that end at
    // the same file share one picture.
    const TexKey key{with_ext(*found, mask ? ".mask" : ".add").string(), true};
    if (auto it = cache.textures.find(key); it != cache.textures.end()) return it->second;
    auto pic = vorn::load_texture(*found);
    if (pic) mask ? to_mask(*pic) : to_additive(*pic);
    return store(key, std::move(pic), SAMPLE_RAW, false);
}

std::optional<Tex> Loader::effect_texture(const std::filesystem::path& path, Sampling sampling) {
    const bool raw = sampling == Sampling::NearestClamp;
    const auto t = load(path, raw);
    // Own and LinearRepeat need no clamped copy and use load's picture directly.
    if (!t || sampling == Sampling::Own || sampling == Sampling::LinearRepeat) return t;
    const TexKey key{with_ext(path, ".clamp").string(), raw};
    if (auto it = cache.textures.find(key); it != cache.textures.end()) return it->second;
    const auto* source = images.try_get(t->image);
    if (!source || source->rgba.empty()) return std::nullopt;  // pixels gone: nothing stored
    engine::render::Image copy = *source;
    copy.sampler = engine_sampler(raw ? SAMPLE_NEAREST_CLAMP : SAMPLE_LINEAR_CLAMP);
    const engine::render::Sampler sampler = copy.sampler;
    // Size and alpha carry over from the loaded texture, so a clamped interface picture also
    // reports the file's size; only the image handle differs.
    Tex out = *t;
    out.image = images.add(std::move(copy));
    // A copy of a picture still being enlarged gets the enlargement too.
    enlarge_also(cache, images, t->image, out.image, sampler);
    cache.textures[key] = out;
    return out;
}

// Shared path of the pixel variants: the extension keeps their keys apart, and map edits a freshly
// decoded picture before store sees it. With keep_alpha the picture's flag decides, otherwise the
// result counts as having no alpha.
std::optional<Tex> Loader::variant(const std::filesystem::path& path, const char* ext, bool raw,
                                   TexSampler sampler, void (*map)(vorn::Texture&), bool keep_alpha) {
    const TexKey key{with_ext(path, ext).string(), raw};
    if (auto it = cache.textures.find(key); it != cache.textures.end()) return it->second;
    auto pic = vorn::load_texture(path);
    if (pic) map(*pic);
    return store(key, std::move(pic), sampler, keep_alpha ? std::nullopt : std::optional<bool>(false));
}

std::optional<Tex> Loader::alpha_tested(const std::filesystem::path& path) {
    return variant(path, ".cut", true, SAMPLE_CUT, cut_alpha, true);
}

std::optional<Tex> Loader::blend_tested(const std::filesystem::path& path) {
    // Same pixel change as alpha_tested, but with the plain sampler and a key that is not raw, so
    // the two never share an entry.
    return variant(path, ".at", false, SAMPLE_PLAIN, cut_alpha, true);
}

std::optional<Tex> Loader::inverted(const std::filesystem::path& path) {
    return variant(path, ".inv", false, SAMPLE_PLAIN, invert, false);
}

std::optional<Tex> Loader::screened(const std::filesystem::path& path) {
    return variant(path, ".scr", false, SAMPLE_PLAIN, screen, false);
}

std::optional<std::shared_ptr<const vorn::Bmd>> Loader::bmd(std::string_view relative) {
    // Written into the kept key so that a look-up reuses its room.
    vorn::join_below(cache.model_key, vorn::data_dir().native(), relative);
    // Refers to the shared key buffer, which the next call overwrites; it must not outlive this
    // call.
    const std::string& full = cache.model_key;
    if (auto it = cache.models.find(full); it != cache.models.end()) return it->second;
    // Inserted empty before reading, so a missing or unreadable file is remembered as none. Only a
    // file that was read but did not parse is logged.
    auto& slot = cache.models[full];
    if (auto file = vorn::read(full)) {
        if (auto model = vorn::Bmd::parse(*file))
            slot = std::make_shared<const vorn::Bmd>(std::move(*model));
        else
            engine::log::warn("assets: {} is not a readable model ({} bytes)", full, file->size());
    }
    return slot;
}

}  // namespace assets
