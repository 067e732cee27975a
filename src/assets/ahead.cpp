// Pictures decoded ahead while the client starts: the list file, the threads and the hand-over.
#include "assets/ahead.hpp"

#include <algorithm>

#include "assets/loader.hpp"
#include "assets/texture.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace assets {

namespace {

// Runs a list of pictures through worker threads and hands each result out once. start_ahead
// parses the stored list into keys, the workers claim slots in list order, take collects a result
// or claims a slot no worker reached, and finish_ahead writes the noted keys back as the next
// list. The slots, next_ and stop_ are shared under lock_, while wanted_ and index_ stay unchanged
// once the threads run and are read without it. The noted keys have no lock, so note must not run
// beside another use of them.
constexpr std::uint64_t AHEAD_FILE_LIMIT = 256 * 1024;

// One file can be wanted in several forms, so the form is part of the name: a.tga is L1a.tga raw
// and L0a.tga as an interface picture.
std::string slot_name(const AheadKey& k) {
    return (k.kind == AheadKind::Hd ? "H" : k.key.raw ? "L1" : "L0") + k.key.path;
}

// `rel` below `root` when it stays there (no root of its own, no "..").
std::optional<std::filesystem::path> below_root(const std::filesystem::path& root, std::string_view rel) {
    const std::filesystem::path p(rel);
    // Joining a rooted path would replace the root instead of extending it, so such a path is
    // refused first.
    if (rel.empty() || p.has_root_path() || p.has_root_name()) return std::nullopt;
    // Compared part by part: "a/../b" is refused, "a..b" is an ordinary name.
    for (const auto& part : p)
        if (part == "..") return std::nullopt;
    return root / p;
}

// `path` relative to `root` when it lies below it.
std::optional<std::string> relative_to(const std::filesystem::path& root, const std::string& path) {
    const std::string r = root.string();
    // A separator must follow the root, so that "data2/x" doesn't count as lying below "data".
    if (r.empty() || path.size() <= r.size() + 1 || path.compare(0, r.size(), r) != 0 ||
        (path[r.size()] != '/' && r.back() != '/'))
        return std::nullopt;
    std::string rel = path.substr(r.back() == '/' ? r.size() : r.size() + 1);
    // The same test parse_ahead applies, so every path written can be read back.
    if (!below_root(root, rel)) return std::nullopt;
    return rel;
}

}  // namespace

Decoded decode_for(const AheadKey& k) {
    const std::filesystem::path path(k.key.path);
    Decoded d;
    if (k.kind == AheadKind::Hd) {
        if (auto file = vorn::read(path)) d.pic = vorn::decode_picture(*file);
        if (d.pic) {
            d.width = d.pic->width;
            d.height = d.pic->height;
        }
        return d;
    }
    auto pic = vorn::load_texture(path);
    // A failed decode is still a result, with no picture and size 0; take hands it on like any
    // other.
    if (!pic) return d;
    // Measured before interface_picture replaces the pixels, since the size kept is the file's.
    d.width = pic->width;
    d.height = pic->height;
    if (!k.key.raw && is_interface_path(path)) {
        // The file's alpha mark is carried over the replacement, whatever the new picture says.
        const bool alpha = pic->alpha;
        pic = interface_picture(path, *pic);
        pic->alpha = alpha;
    }
    d.pic = std::move(pic);
    return d;
}

std::vector<AheadKey> parse_ahead(std::string_view text, const std::filesystem::path& data,
                                  const std::filesystem::path& hd) {
    std::vector<AheadKey> out;
    while (!text.empty() && out.size() < AHEAD_MAX) {
        // Without a final newline find gives npos, and the min turns that into the end of the
        // text, so the last line counts too.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Only the first space splits the line; later ones belong to the path.
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view tag = line.substr(0, space), rel = line.substr(space + 1);
        AheadKey k;
        if (tag == "H") k.kind = AheadKind::Hd;
        else if (tag == "L1") k.key.raw = true;
        else if (tag != "L0") continue;
        const auto full = below_root(k.kind == AheadKind::Hd ? hd : data, rel);
        if (!full) continue;
        k.key.path = full->string();
        out.push_back(std::move(k));
    }
    return out;
}

std::string format_ahead(std::span<const AheadKey> keys, const std::filesystem::path& data,
                         const std::filesystem::path& hd) {
    std::string out;
    for (const AheadKey& k : keys) {
        const auto rel = relative_to(k.kind == AheadKind::Hd ? hd : data, k.key.path);
        // A newline in a path would break the entry into two lines.
        if (!rel || rel->find('\n') != std::string::npos) continue;
        out += k.kind == AheadKind::Hd ? "H " : k.key.raw ? "L1 " : "L0 ";
        out += *rel;
        out += '\n';
    }
    return out;
}

Ahead::Ahead(std::vector<AheadKey> wanted, std::size_t threads) : wanted_(std::move(wanted)), slots_(wanted_.size()) {
    // For a key listed twice, emplace keeps the first slot's index.
    for (std::size_t i = 0; i < wanted_.size(); ++i) index_.emplace(slot_name(wanted_[i]), i);
    // clamp needs a high bound of at least 1, so an empty list is handled apart. Three pictures
    // with four threads asked for start three.
    const std::size_t n = wanted_.empty() ? 0 : std::clamp<std::size_t>(threads, 1, wanted_.size());
    // Threads start last because work reads the list and slots at once.
    for (std::size_t i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
}

Ahead::~Ahead() {
    {
        std::lock_guard g(lock_);
        // Workers look at this only between pictures, so each join waits for one decode at most.
        stop_ = true;
    }
    for (std::thread& t : threads_) t.join();
}

void Ahead::work() {
    for (;;) {
        std::size_t i = 0;
        {
            std::lock_guard g(lock_);
            while (next_ < slots_.size() && slots_[next_].begun) ++next_;
            if (stop_ || next_ == slots_.size()) return;
            i = next_++;
            // Marked under the lock, so neither another worker nor take decodes the same picture.
            slots_[i].begun = true;
        }
        // Decoded without the lock, so the other workers and take go on meanwhile.
        Decoded d = decode_for(wanted_[i]);
        {
            std::lock_guard g(lock_);
            slots_[i].done = std::move(d);
        }
        // All are woken because each waiter looks for its own slot; waking just one could pick a
        // thread whose picture isn't done.
        ready_.notify_all();
    }
}

std::optional<Decoded> Ahead::take(const AheadKey& k, bool here) {
    const auto it = index_.find(slot_name(k));
    if (it == index_.end()) return std::nullopt;
    Slot& s = slots_[it->second];
    std::unique_lock g(lock_);
    if (s.taken) return std::nullopt;
    // Set before any waiting, so a second call for the same key gets none at once.
    s.taken = true;
    if (!s.begun) {
        // Claimed even when the caller will decode it, so that no worker repeats the work.
        s.begun = true;
        g.unlock();
        if (!here) return std::nullopt;
        return decode_for(k);
    }
    ready_.wait(g, [&] { return s.done.has_value(); });
    std::optional<Decoded> out = std::move(s.done);
    // A moved-from optional still holds a value; the reset empties the slot.
    s.done.reset();
    return out;
}

void Ahead::note(const AheadKey& k) { noted_.push_back(k); }

std::shared_ptr<Ahead> start_ahead() {
    std::vector<AheadKey> wanted;
    // A missing list, as on a first start, is normal and gives no warning.
    if (vorn::exists(vorn::user_dir() / AHEAD_FILE)) {
        if (auto text = vorn::read_user_file(AHEAD_FILE, AHEAD_FILE_LIMIT)) {
            const std::string_view s(reinterpret_cast<const char*>(text->data()), text->size());
            wanted = parse_ahead(s, vorn::data_dir(), vorn::hd_dir());
        } else {
            engine::log::warn("assets: {}; no pictures decoded ahead", text.error());
        }
    }
    // A few threads: the main thread goes on with the start meanwhile.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    // Made even for an empty list, since it also gathers the keys for the next start.
    return std::make_shared<Ahead>(std::move(wanted), threads);
}

void finish_ahead(Cache& cache) {
    if (!cache.ahead) return;
    // Both lists go through the same formatting, so they differ only when pictures or their order
    // changed, and an unchanged start writes nothing.
    const std::string now = format_ahead(cache.ahead->noted(), vorn::data_dir(), vorn::hd_dir());
    const std::string before = format_ahead(cache.ahead->wanted(), vorn::data_dir(), vorn::hd_dir());
    if (now != before)
        if (auto w = vorn::write_user_file(AHEAD_FILE, now); !w)
            engine::log::warn("assets: the list of pictures to decode ahead is not kept: {}", w.error());
    // Comes after the lists are read, as it may destroy the object they belong to. A later call
    // then finds none and returns.
    cache.ahead.reset();
}

}  // namespace assets
