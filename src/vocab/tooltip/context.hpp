// What a caller hands the item tooltip besides the item and the hero: the pet details, the
// price to show (tooltip::TipPrice), the hero's class tier and the cash shop's kinds
// (tooltip::TipContext), the items that count as worn, the skill-mana hook and the skills'
// mana costs (tooltip::SkillCosts).
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "items/item.hpp"
#include "tooltip/names.hpp"
#include "vocab/cashshop/kinds.hpp"

namespace tooltip {

// The server's details of one pet item.
struct PetInfo {
    std::uint32_t exp = 0;
    std::uint8_t level = 0;  // D in the pet lines
    std::uint8_t life = 0;
    friend constexpr bool operator==(const PetInfo&, const PetInfo&) = default;
};

// A price above the item's name: a kind and two words whose meaning the kind gives. Kinds 3
// and above are all amounts.
struct TipPrice {
    enum Kind : std::int32_t {
        ValueWithTax = 0,  // the kind's buy value with and without the surcharge; b: percent
        PriceWithTax = 1,  // a: base price, b: surcharge percent
        SellValue = 2,     // the kind's sell value; a: cap flag (non-zero = capped), b: cap
        Amount = 3,        // a: amount, b: currency (tooltip::Currency, low byte)
    };
    std::int32_t kind = Amount;
    std::uint32_t a = 0;
    std::uint32_t b = 0;

    // Kind -1, where the context is stored as a flat record: no price.
    static constexpr std::int32_t NONE = -1;

    bool is_amount() const { return kind >= Amount; }
    static TipPrice value_with_tax(std::uint32_t percent) { return {ValueWithTax, 0, percent}; }
    static TipPrice price_with_tax(std::uint32_t base, std::uint32_t percent) { return {PriceWithTax, base, percent}; }
    static TipPrice sell_value(bool capped, std::uint32_t cap) { return {SellValue, capped ? 1u : 0u, cap}; }
    static TipPrice of_amount(std::uint32_t amount, Currency c) { return {Amount, amount, c.kind}; }
    // A flat record's price: none for kind -1 (or any other negative kind).
    static std::optional<TipPrice> flat(std::int32_t kind, std::uint32_t a, std::uint32_t b) {
        if (kind < 0) return std::nullopt;
        return TipPrice{kind, a, b};
    }
    friend constexpr bool operator==(const TipPrice&, const TipPrice&) = default;
};

// Resource: the server said that every personal store sells for zen; store prices are then
// shown in zen on every map. The trade module sets it when the server says so; it stays set for
// the run.
struct ZenStores {
    bool on = false;
};

// Made by the caller for one tooltip.
struct TipContext {
    std::optional<PetInfo> pet;      // server-given details of a pet item
    std::optional<TipPrice> price;   // the price to show above the name
    std::uint8_t tier = 1;           // the hero's class tier, 1 to 3
    const cashshop::Kinds* shop = nullptr;  // the cash shop's kinds, named in orange; none: no shop yet
};

// The (slot, item) pairs that count as worn for the ancient set lines.
using Worn = std::span<const std::pair<std::uint8_t, items::Item>>;

// The caller's answer to "what does skill n cost in mana": a non-owning view of a callable
// that outlives the call it is passed to. The default answers 0 for every skill, as every
// caller but the game windows does.
class SkillMana {
public:
    SkillMana() = default;
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, SkillMana> && std::invocable<const F&, std::uint16_t>)
    SkillMana(const F& f)  // NOLINT: converts from any callable on purpose
        : object_(&f), call_([](const void* o, std::uint16_t s) {
              return static_cast<std::uint16_t>((*static_cast<const F*>(o))(s));
          }) {}

    std::uint16_t operator()(std::uint16_t skill) const { return call_ ? call_(object_, skill) : 0; }

private:
    const void* object_ = nullptr;
    std::uint16_t (*call_)(const void*, std::uint16_t) = nullptr;
};

// Resource: the mana cost of each skill by number, which the item tooltips' mana lines show;
// the skills' plug-in fills it from its book. A skill past the list costs 0.
struct SkillCosts {
    std::vector<std::uint16_t> mana;
    std::uint16_t operator()(std::uint16_t skill) const { return skill < mana.size() ? mana[skill] : 0; }
};

}  // namespace tooltip
