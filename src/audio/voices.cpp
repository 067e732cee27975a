// Creature voices and player cries: the voice of a monster number (from its model's file name
// and the voice table), the kind remap, the class cries, the weapon swings and the ground
// sounds of the hero's steps. Every random choice draws from audio::Rng.
#include <algorithm>
#include <cctype>
#include <charconv>

#include "audio/audio.hpp"
#include "monsters/look.hpp"
#include "worlds/worlds.hpp"

namespace audio {

// Chooses sound names for creatures, players and steps; nothing here loads or plays them. A
// monster number goes from voice through its model's file name in voice_of_model to a row of this
// table, which monster splits into a Voice. The player side is separate: cries adds the pet's
// sounds on top of voice_of, and swing picks by the weapons held. The step functions at the end
// are the ones the footsteps system calls, first the action, then the frame, then the ground.
// Random picks advance the Rng the caller passes in, and the returned names view string literals,
// so they stay valid.
const std::array<VoiceRow, VOICE_ROWS> VOICE_TABLE{{
    VoiceRow{1, "mBull1 mBull2 mBullAttack1 mBullAttack2 mBullDie"},
    VoiceRow{2, "mHound1 mHound2 mHoundAttack1 mHoundAttack2 mHoundDie"},
    VoiceRow{3, "mBudge1 mBudgeAttack1 mBudgeAttack1 mBudgeAttack1 mBudgeDie"},
    VoiceRow{4, "mDarkKnight1 mDarkKnight2 mDarkKnightAttack1 mDarkKnightAttack2 mDarkKnightDie"},
    VoiceRow{5, "mWizard1 mWizard2 mWizardAttack1 mWizardAttack2 mWizardDie"},
    VoiceRow{6, "mGiant1 mGiant2 mGiantAttack1 mGiantAttack2 mGiantDie"},
    VoiceRow{7, "mLarva1 mLarva2 mLarva1 mLarva2 mLarva2"},
    VoiceRow{8, "mGhost1 mGhost2 mGhostAttack1 mGhostAttack2 mGhostDie"},
    VoiceRow{9, "mHellSpider1 mHellSpiderAttack1 mHellSpiderAttack1 mHellSpiderAttack1 mHellSpiderDie"},
    VoiceRow{10, "mSpider1 mSpider1 mSpider1 mSpider1 mSpider1"},
    VoiceRow{11, "mOgre1 mOgre2 mOgreAttack1 mOgreAttack2 mOgreDie"},
    VoiceRow{12, "mGorgon1 mGorgon2 mGorgonAttack1 mGorgonAttack2 mGorgonDie"},
    VoiceRow{13, "mYeti1 mYeti1 mYetiAttack1 mYetiAttack1 mYetiDie"},
    VoiceRow{14, "mYeti1 mYeti2 mYetiAttack1 mYetiAttack1 mYetiDie"},
    VoiceRow{15, "- - mAssassinAttack1 mAssassinAttack2 mAssassinDie"},
    VoiceRow{16, "mIceMonster1 mIceMonster2 mIceMonster1 mIceMonster1 mIceMonsterDie"},
    VoiceRow{17, "mHomord1 mHomord2 mHomordAttack1 mHomordAttack1 mHomordDie"},
    VoiceRow{18, "mWorm1 mWorm1 mWormDie mWormDie mWormDie"},
    VoiceRow{19, "mIceQueen1 mIceQueen2 mIceQueenAttack1 mIceQueenAttack2 mIceQueenDie"},
    VoiceRow{20, "mGoblin1 mGoblin2 mGoblinAttack1 mGoblinAttack2 mGoblinDie"},
    VoiceRow{21, "mScorpion1 mScorpion2 mScorpionAttack1 mScorpionAttack2 mScorpionDie"},
    VoiceRow{22, "mBeetle1 mBeetle1 mBeetleAttack1 mBeetleAttack1 mBeetleDie"},
    VoiceRow{23, "mHunter1 mHunter2 mHunterAttack1 mHunterAttack2 mHunterDie"},
    VoiceRow{24, "mWoodMon1 mWoodMon2 mWoodMonAttack1 mWoodMonAttack2 mWoodMonDie"},
    VoiceRow{25, "mArgon1 mArgon2 mArgonAttack1 mArgonAttack2 mArgonDie"},
    VoiceRow{26, "mGolem1 mGolem2 mGolemAttack1 mGolemAttack2 mGolemDie"},
    VoiceRow{27, "mYeti1 mYeti1 mSatanAttack1 mSatanAttack1 mYetiDie"},
    VoiceRow{28, "mBalrog1 mBalrog2 mWizardAttack2 mGorgonAttack2 mBalrogDie"},
    VoiceRow{29, "mShadow1 mShadow2 mShadowAttack1 mShadowAttack2 mShadowDie"},
    VoiceRow{30, "mDarkKnight1 mDarkKnight2 mDarkKnightAttack1 mDarkKnightAttack2 mDarkKnightDie"},
    VoiceRow{31, "mBull1 mBull2 mBullAttack1 mBullAttack2 mBullDie"},
    VoiceRow{32, "mYeti1 mYeti1 mBullAttack1 mBullAttack1 mYetiDie"},
    VoiceRow{33, "mBali1 mBali2 mBaliAttack1 mBaliAttack2 mBali2"},
    VoiceRow{34, "mBahamut1 mBahamut1 mYeti1 mYeti1 mBahamut1"},
    VoiceRow{35, "mBepar1 mBepar2 - - mBepar2"},
    VoiceRow{36, "mValkyrie1 mValkyrie1 mBaliAttack2 mBaliAttack2 mValkyrieDie"},
    VoiceRow{37, "mLizardKing1 mLizardKing2 mLizardKing1 mLizardKing2 mGorgonDie"},
    VoiceRow{38, "mHydra1 mHydra1 mHydraAttack1 mHydraAttack1 mHydra1"},
    VoiceRow{40, "mDarkKnight1 mDarkKnight2 mDarkKnightAttack1 mDarkKnightAttack2 mDarkKnightDie"},
    VoiceRow{41, "mLizardKing1 mLizardKing2 mLizardKing1 mLizardKing2 mGorgonDie"},
    VoiceRow{42, "iron1 iron1 iron_attack1 iron_attack1 iron_attack1"},
    VoiceRow{43, "jaikan1 jaikan2 jaikan_attack1 jaikan_attack2 jaikan_die"},
    VoiceRow{44, "blood1 blood1 blood_attack1 blood_attack2 blood_die"},
    VoiceRow{45, "death1 death1 death_attack1 death_attack1 death_die"},
    VoiceRow{46, "mutant1 mutant2 mutant_attack1 mutant_attack1 mutant_attack1"},
    VoiceRow{47, "- - mOrcArcherAttack1 mOrcArcherAttack1 mBullDie"},
    VoiceRow{48, "mHunter2 mHunter2 mOrcCapAttack1 mOrcCapAttack1 mBullDie"},
    VoiceRow{49, "mCursedKing1 mCursedKing2 - - mCursedKingDie1"},
    VoiceRow{50, "mMolt1 mMolt1 mMoltAttack1 mMoltAttack1 mMoltDie"},
    VoiceRow{51, "mZudodaziAttack1 mZudodaziAttack1 mZudodaziAttack1 mZudodaziAttack1 mZudodaziDie"},
    VoiceRow{52, "mRainner1 - mRainnerAttack1 mRainnerAttack1 mRainnerDie"},
    VoiceRow{53, "mMegaCrust1 mMegaCrust1 mMegaCrustAttack1 mMegaCrustAttack1 mMegaCrustDie"},
    VoiceRow{54, "mPhantom1 mPhantom1 mPhantomAttack1 mPhantomAttack1 mPhantomDie"},
    VoiceRow{55, "mDrakan1 mDrakan1 mDrakanAttack1 mDrakanAttack1 mDrakanDie"},
    VoiceRow{56, "mPhoenix1 - mPhoenixAttack1 mPhoenixAttack1 -"},
    VoiceRow{58, "mRedSkull - mRedSkullAttack - mRedSkullDie"},
    VoiceRow{59, "mHunter2 - - - mGhaintOrgerDie"},
    VoiceRow{60, "mHunter2 - mBlackSkullAttack - mBlackSkullDie"},
    VoiceRow{63, "mMagicSkull - - - mMagicSkull"},
    VoiceRow{64, "mDAngelIdle mDAngelIdle mDAngelAttack mDAngelAttack mDAngelDeath"},
    VoiceRow{65, "mRirevoIdle mRirevoIdle mRirevoAttack1 mRirevoAttack2 -"},
    VoiceRow{66, "mBSoldierIdle1 mBSoldierIdle2 mBSoldierAttack1 mBSoldierAttack2 mBSoldierDeath"},
    VoiceRow{67, "mEsisIdle mEsisIdle mEsisAttack1 mEsisAttack2 mEsisDeath"},
    VoiceRow{68, "mDsIdle1 mDsIdle2 mDsAttack1 mDsAttack2 mDsDeath"},
    VoiceRow{69, "mNecronIdle1 mNecronIdle2 mNecronAttack1 mNecronAttack2 mNecronDeath"},
    VoiceRow{70, "mSvIdle1 mSvIdle2 mSvAttack1 mSvAttack2 mSvDeath"},
    VoiceRow{71, "- - mOrcCapAttack1 mOrcCapAttack1 -"},
    VoiceRow{72, "- - mOrcCapAttack1 mOrcCapAttack1 -"},
    VoiceRow{73, "- - mOrcArcherAttack1 mOrcArcherAttack1 -"},
    VoiceRow{74, "- - - - BattleCastle/oCDoorDis"},
    VoiceRow{77, "- - BattleCastle/mBowMercAttack BattleCastle/mBowMercAttack BattleCastle/mBowMercDeath"},
    VoiceRow{78, "- - BattleCastle/mSpearMercAttack BattleCastle/mSpearMercAttack BattleCastle/mSpearMercDeath"},
    VoiceRow{157, "mGoblin1 mGoblin2 mGoblinAttack1 mGoblinAttack2 mGoblinDie"},
}};
// The size tested is VOICE_ROWS, not the number of rows written above. An std::array with fewer
// initializers than its size still compiles and fills up with default rows, so the constant, this
// number and the rows must change together.
static_assert(VOICE_TABLE.size() == 73);

namespace {

// Splits a row at single spaces and fills the slots in order, so a name's position decides its
// slot. "- - mOrcCapAttack1 mOrcCapAttack1 -" leaves the first, second and fifth empty and names
// the other two. The views point into the row, which therefore has to outlive the Voice. Two
// spaces in a row would use up a slot with an empty name.
Voice monster(std::string_view row) {
    Voice v;
    for (std::size_t i = 0; i < v.names.size() && !row.empty(); ++i) {
        std::size_t sp = row.find(' ');
        std::string_view name = row.substr(0, sp);
        // "-" holds the place of a missing sound, so the names after it keep their slots.
        v.names[i] = name == "-" ? std::string_view{} : name;
        // Without the npos test, npos + 1 would wrap to 0 and the last name would be read again
        // into every slot left.
        row = sp == std::string_view::npos ? std::string_view{} : row.substr(sp + 1);
    }
    return v;
}

// Searches by model number, since the position in the table does not give it: there are gaps, such
// as 39 and 57, and the last row jumps to 157.
std::optional<Voice> numbered(std::uint32_t n) {
    auto it = std::ranges::find(VOICE_TABLE, n, &VoiceRow::model);
    if (it == VOICE_TABLE.end()) return std::nullopt;
    return monster(it->names);
}

// Kept outside the table because this model is found by its file name and has no number to look
// up. The row has the same format.
constexpr std::string_view SAND_GOLEM = "mSandGolem1 mSandGolem2 mSandGolemAttack1 mSandGolemAttack2 mSandGolemDie";

}  // namespace

// Works on the file name alone, whatever the folder. Fixed names are tried first; some give a
// voice directly, others are renamed to a numbered model and carry on to the number parsing below.
// Everything else must be "monster" plus a number, so "Monster/Monster01.bmd" ends at row 1.
std::optional<Voice> voice_of_model(std::string_view model, std::size_t extra_parts) {
    std::size_t slash = model.rfind('/');
    std::string_view file = slash == std::string_view::npos ? model : model.substr(slash + 1);
    // The extension is matched in exact case, unlike the "monster" prefix further down.
    if (!file.ends_with(".bmd")) return std::nullopt;
    std::string_view stem = file.substr(0, file.size() - 4);
    if (stem == "player") {
        // A player model without extra parts falls through and ends with no voice, as it lacks the
        // "monster" prefix.
        if (extra_parts > 0) return Voice{Voice::Kind::Bones, {}};
    } else if (stem == "Smith01") {
        return Voice{Voice::Kind::Smith, {}};
    } else if (stem == "MixNpc01") {
        return Voice{Voice::Kind::Mixer, {}};
    } else if (stem == "ElfWizard01") {
        return Voice{Voice::Kind::Harper, {}};
    } else if (stem == "SandGolem") {
        return monster(SAND_GOLEM);
    } else if (stem == "YetiKing") {
        // Borrows row 14 by taking its file name. The comparisons above are exact, so renaming
        // here cannot set off another branch.
        stem = "Monster14";
    } else if (stem == "GlacierGiant" || stem == "GlacierColossus") {
        stem = "Monster16";
    }
    std::string lower(stem);
    // tolower needs a value in unsigned char range; a plain char may be negative for non-ASCII
    // bytes.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // A view into `lower`, which has to stay alive and unchanged until the number is parsed.
    std::string_view rest(lower);
    if (!rest.starts_with("monster")) return std::nullopt;
    rest.remove_prefix(7);
    // from_chars does not accept a plus sign, so one is taken off first: "Monster+12" reads as 12.
    if (rest.starts_with('+')) rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // Every character left must belong to the number. "01" gives 1, while "01b", 0 and values too
    // large for 32 bits give no voice.
    if (ec != std::errc{} || end != rest.data() + rest.size() || n == 0) return std::nullopt;
    return numbered(n);
}

// None when the number has no look, or when its model leads to no voice.
std::optional<Voice> voice(std::uint16_t number) {
    auto look = monsters::look(number);
    if (!look) return std::nullopt;
    return voice_of_model(look->model, look->parts.size());
}

// Kinds not listed come back unchanged.
std::uint16_t remap(std::uint16_t kind, std::uint16_t id) {
    switch (kind) {
        case 721: return 19;
        case 722: return 23;
        case 723: return 20;
        case 163: case 165: case 167: case 169: case 171: case 173:
            // Picks one of two kinds from the id alone, so the same id gets the same answer on
            // every call and no Rng is used. Id 1 gives 40503, which has bit 15 set, so 163
            // becomes 1163; id 2 gives 81006, whose low 16 bits are 15470, and stays 163. The
            // unsigned 32-bit product avoids signed overflow for large ids.
            return (std::uint16_t(std::uint32_t(id) * 40503u) & 0x8000) ? std::uint16_t(kind + 1000) : kind;
        default: return kind;
    }
}

namespace {
// The picks below use & 1 for this list and % 3 for the next, so a change in length means changing
// those too.
constexpr std::array<std::string_view, 2> FEMALE{"Sound/pFemaleScream1.wav", "Sound/pFemaleScream2.wav"};
constexpr std::array<std::string_view, 3> MALE{"Sound/pMaleScream1.wav", "Sound/pMaleScream2.wav",
                                               "Sound/pMaleScream3.wav"};
}  // namespace

// Deaths use a fixed sound and draw nothing from the Rng. Otherwise one number is drawn, and class
// 5 draws a second when the first is a multiple of 5: about one cry in five comes from the MALE
// list, the rest are pDarkPain.
std::string_view voice_of(std::uint32_t class_, Rng& rng, bool dying) {
    if (class_ == 3) return dying ? "Sound/pFemaleScream2.wav" : FEMALE[rng.next() & 1];
    if (class_ == 5) {
        if (dying) return "Sound/pDarkDeath.wav";
        if (rng.next() % 5 != 0) return "Sound/pDarkPain.wav";
        return MALE[rng.next() % 3];
    }
    return dying ? "Sound/pMaleDie.wav" : MALE[rng.next() % 3];
}

// The item in slot 8 decides. With group 13, index 37 there, a death gives two sounds, while a hit
// gives one sound about one time in three and otherwise an empty list. Without it there is exactly
// one cry, from voice_of.
std::vector<std::string_view> cries(std::uint32_t class_, const net::WornSet& look, Rng& rng, bool dying) {
    const auto& pet = look[8];
    if (pet && pet->group == 13 && pet->index == 37) {
        if (dying) {
            std::string_view v = voice_of(class_, rng, true);
            return {v, "Sound/pWdeath.wav"};
        }
        if (rng.next() % 3 != 0) return {};
        return {(rng.next() & 1) ? "Sound/pWpain2.wav" : "Sound/pWpain1.wav"};
    }
    return {voice_of(class_, rng, dying)};
}

std::string_view swing(const std::optional<net::Worn>& right, const std::optional<net::Worn>& left, Rng& rng) {
    // Drawn before any weapon is looked at, so each call advances the Rng by one step whatever is
    // held.
    std::string_view generic = (rng.next() & 1) ? "Sound/eSwingWeapon2.wav" : "Sound/eSwingWeapon1.wav";
    // Tested before the right hand, so a left item of group 4 wins over anything held there. Index
    // 7 is left out and goes on to the tests below.
    if (left && left->group == 4 && left->index != 7) return "Sound/eBow.wav";
    // With the right hand empty, any item left over in the left hand swings with the generic
    // sound; two empty hands give an empty name.
    if (!right) return left ? generic : std::string_view{};
    if ((right->group == 0 && right->index == 10) || (right->group == 3 && right->index == 0))
        return "Sound/eSwingLightSword.wav";
    if (right->group == 4 && right->index != 15) return "Sound/eCrossbow.wav";
    return generic;
}

// Accepts 15 to 37 without 34 and 35, and also 143 and 144.
bool step_action(std::size_t action) {
    return (action >= 15 && action <= 37 && action != 34 && action != 35) || action == 143 || action == 144;
}

// True when the frame passes 1.5 or 4.5 between two calls. From 1.4 to 1.6 it sounds; from 1.6 to
// 1.9 it does not, so each mark counts once. A jump from 1.0 to 5.0 passes both but still gives a
// single footfall. After a wrap the caller has to pass 0 as `prev`, or the mark at 1.5 would be
// missed.
bool footfall(float prev, float now) { return (now >= 1.5f && prev < 1.5f) || (now >= 4.5f && prev < 4.5f); }

// The texture matters on three maps: 0 is grass on the first two, and on MAP_DEVIAS anything below
// 10 except 3 is snow. `safe` matters only on water maps, where it turns swimming into soil steps.
// All else is soil.
std::string_view ground_sound(std::uint16_t map, std::uint8_t texture, bool safe) {
    constexpr std::string_view SOIL = "Sound/pWalk(Soil).wav";
    if (map == worlds::MAP_DODIDUZE || map == worlds::MAP_NORIA) return texture == 0 ? "Sound/pWalk(Grass).wav" : SOIL;
    if (map == worlds::MAP_DEVIAS) return texture < 10 && texture != 3 ? "Sound/pWalk(Snow).wav" : SOIL;
    if (worlds::is_water_map(map)) return safe ? SOIL : "Sound/pSwim.wav";
    return SOIL;
}

}  // namespace audio
