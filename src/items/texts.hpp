// Texts that item names are built from but that belong to modules above this one: the
// translations, the numbered global texts, skill names and monster names. The module that
// owns them installs a provider once at start-up; until then built-in English is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace items {

struct Texts {
    virtual ~Texts() = default;
    // The translation of a key (i18n), else the built-in English text of an "items." key, else the key.
    virtual std::string tr(std::string_view key) const;
    // "{key}.one" for 1, else "{key}.other", with "{n}" filled in.
    virtual std::string plural(std::string_view key, std::int64_t n) const;
    // Numbered global text; empty when unknown.
    virtual std::string global(std::uint32_t id) const;
    // Display name of a skill id; empty when unknown.
    virtual std::string skill_name(std::uint16_t id) const;
    // Display name of a monster number; empty when unknown.
    virtual std::string monster_name(std::uint16_t number) const;
};

// The installed provider, else the built-in one. Safe from any thread.
const Texts& texts();
// Installs `provider` (which must outlive every later call); nullptr restores the built-in one.
void use_texts(const Texts* provider);

// Replaces each "{name}" in one pass (a filled value is never expanded again).
std::string fill(std::string_view templ, std::string_view name, std::string_view value);

}  // namespace items
