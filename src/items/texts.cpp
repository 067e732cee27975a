// The built-in English item texts and the process-wide provider of item texts.
#include "items/texts.hpp"

#include <atomic>

#include "i18n/i18n.hpp"

namespace items {
namespace {

// Supplies the texts that item names are made of, from an installed provider or from the built-in
// object. texts() picks the provider through an atomic pointer, and callers then use its virtual
// methods. In the base class, tr() falls back from the translations to the built-in table and then
// to the key, and plural() builds on tr() and fill().
struct Builtin {
    std::string_view key;
    std::string_view text;
};

constexpr Builtin BUILTIN_TEXTS[] = {
    {"items.vazav", "Vazav"},
    {"items.stat_reset", "Stat Reset"},
    {"items.pk_clear_scroll", "PK Clear Scroll"},
    {"items.charm_of_luck", "Charm of Luck"},
    {"items.days.one", "{n} day"},
    {"items.days.other", "{n} days"},
    {"items.golden_member_l", "Golden Member ({l})"},
    {"items.lucky_clover_l", "Lucky Clover ({l})"},
    {"items.golden_cowbell_l", "Golden Cowbell ({l})"},
    {"items.scroll_of_taunt_l", "Scroll of Taunt ({l})"},
};
static_assert(std::size(BUILTIN_TEXTS) == 10);

const Texts BUILTIN;
std::atomic<const Texts*> PROVIDER{nullptr};

}  // namespace

std::string Texts::tr(std::string_view key) const {
    // The translation table first; an unknown key comes back as itself.
    if (auto t = i18n::tr(key); t != key) return std::string(t);
    for (const auto& b : BUILTIN_TEXTS)
        if (b.key == key) return std::string(b.text);
    return std::string(key);
}

std::string Texts::plural(std::string_view key, std::int64_t n) const {
    const std::string full = std::string(key) + (n == 1 ? ".one" : ".other");
    // For "items.days" and 3 this looks up "items.days.other" and fills "{n} days" to "3 days".
    return fill(tr(full), "n", std::to_string(n));
}

// These three have no built-in data; their empty results make the name code keep the base name.
std::string Texts::global(std::uint32_t) const { return {}; }
std::string Texts::skill_name(std::uint16_t) const { return {}; }
std::string Texts::monster_name(std::uint16_t) const { return {}; }

const Texts& texts() {
    // The acquire load pairs with the release store in use_texts(), so a thread that sees the new
    // pointer also sees the provider fully built.
    const Texts* p = PROVIDER.load(std::memory_order_acquire);
    return p ? *p : BUILTIN;
}

void use_texts(const Texts* provider) { PROVIDER.store(provider, std::memory_order_release); }

std::string fill(std::string_view templ, std::string_view name, std::string_view value) {
    const std::string pattern = "{" + std::string(name) + "}";
    std::string out;
    std::size_t at = 0;
    while (true) {
        const auto hit = templ.find(pattern, at);
        if (hit == std::string_view::npos) break;
        out.append(templ.substr(at, hit - at));
        out.append(value);
        // Continues after the placeholder in the template, so filled values are not searched. The
        // pattern holds at least its two braces, so each hit moves forward.
        at = hit + pattern.size();
    }
    out.append(templ.substr(at));
    return out;
}

}  // namespace items
