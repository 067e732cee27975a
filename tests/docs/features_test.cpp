// docs/features.md sets side by side, per subsystem, what the client does and what it does not.
// What it does not may only be what this platform or the game's own data cannot give, or a
// departure made for soundness: never an excuse of a subsystem still to come, and never a claim
// its own "Does" side makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/paths/paths.hpp"

namespace {

namespace fs = std::filesystem;

struct Section {
    std::string title;
    std::vector<std::string> does, does_not;  // list entries, their lines joined
};

// The sections of the file: "## Title", a "Does..." list and a "Does not..." list.
std::vector<Section> sections(std::istream& in) {
    std::vector<Section> out;
    std::vector<std::string>* list = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) {
            out.push_back({line.substr(3), {}, {}});
            list = nullptr;
        } else if (!out.empty() && line.starts_with("Does not")) {
            list = &out.back().does_not;
        } else if (!out.empty() && line.starts_with("Does")) {
            list = &out.back().does;
        } else if (list && line.starts_with("- ")) {
            list->push_back(line.substr(2));
        } else if (list && !list->empty() && line.starts_with("  ")) {
            list->back() += " " + line.substr(line.find_first_not_of(' '));
        } else if (line.starts_with("#")) {
            list = nullptr;
        }
    }
    return out;
}

std::string lower(std::string s) {
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The words of a text, lower case, letters and digits only.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : lower(text) + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') {
            w += c;
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// The runs of `n` words of a text.
std::set<std::string> runs(const std::string& text, std::size_t n) {
    const std::vector<std::string> ws = words(text);
    std::set<std::string> out;
    for (std::size_t i = 0; i + n <= ws.size(); ++i) {
        std::string r;
        for (std::size_t k = i; k < i + n; ++k) r += ws[k] + " ";
        out.insert(r);
    }
    return out;
}

constexpr std::string_view NEGATIONS[] = {" not ", " no ", " nothing ", " never ", " none ", " without "};

bool negates(const std::string& text) {
    const std::string l = " " + lower(text) + " ";
    return std::ranges::any_of(NEGATIONS, [&](std::string_view n) { return l.find(n) != std::string::npos; });
}

// The clauses of a text: its pieces between full stops and semicolons.
std::vector<std::string> clauses(const std::string& text) {
    std::vector<std::string> out{""};
    for (char c : text) {
        if (c == '.' || c == ';') out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// A does-not entry that denies what the does side states: a clause of it negates something,
// and the same words (a run of eight) stand in a clause of the section's does side that
// negates nothing.
std::optional<std::string> denied(const std::string& entry, const Section& s) {
    constexpr std::size_t RUN = 8;
    for (const std::string& c : clauses(entry)) {
        if (!negates(c)) continue;
        const std::set<std::string> mine = runs(c, RUN);
        for (const std::string& d : s.does)
            for (const std::string& dc : clauses(d))
                if (!negates(dc))
                    for (const std::string& r : runs(dc, RUN))
                        if (mine.contains(r)) return r;
    }
    return std::nullopt;
}

// The excuses that name a subsystem of this client still to come.
constexpr std::string_view WAITING[] = {"not yet", "waits for", "nothing yet", "does not read it yet",
                                        "is still to come", "still missing"};

TEST(Features, WhatIsNotDoneNeitherWaitsForASubsystemNorContradictsWhatIsDone) {
    const fs::path file = fs::path(support::source_dir()) / "docs" / "features.md";
    std::ifstream in(file);
    if (!in) GTEST_SKIP() << file << " is not there";
    const std::vector<Section> all = sections(in);
    ASSERT_FALSE(all.empty()) << "no sections in " << file;
    std::size_t entries = 0;
    for (const Section& s : all) {
        entries += s.does.size() + s.does_not.size();
        for (const std::string& e : s.does_not) {
            const std::string l = lower(e);
            for (std::string_view w : WAITING)
                EXPECT_EQ(l.find(w), std::string::npos) << s.title << ": \"" << w << "\" in\n  " << e;
            if (const auto r = denied(e, s)) ADD_FAILURE() << s.title << ": denies \"" << *r << "\" of its does side:\n  " << e;
        }
    }
    EXPECT_GT(entries, 0u) << "the lists were not found";
}

// The reader and the check on a small page of their own.
TEST(Features, TheCheckCatchesAnExcuseAndADenial) {
    std::istringstream page(
        "# Title\n\n## Pointer\n\nDoes:\n\n- Pointer: the pointer shows what a click would do, attack, talk\n"
        "  and pick up.\n\nDoes not yet:\n\n- Pointer: the pointer never shows what a click would do, attack, talk.\n"
        "- Pointer: the wheel waits for the subsystem.\n- Pointer: SDL reports the wheel in lines only.\n"
        "- Pointer: without a picture file for the hammer, the pointer never shows the hammer at all.\n");
    const std::vector<Section> s = sections(page);
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].does.size(), 1u);
    EXPECT_EQ(s[0].does[0], "Pointer: the pointer shows what a click would do, attack, talk and pick up.");
    ASSERT_EQ(s[0].does_not.size(), 4u);
    EXPECT_TRUE(denied(s[0].does_not[0], s[0]));
    EXPECT_NE(lower(s[0].does_not[1]).find("waits for"), std::string::npos);
    EXPECT_FALSE(denied(s[0].does_not[2], s[0]));
    EXPECT_FALSE(denied(s[0].does_not[3], s[0])) << "the does side says nothing of the hammer";
}

}  // namespace
