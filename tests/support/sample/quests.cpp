// The sample's quests: Sevina's quest table and dialogue pages (scrambled), the quest
// window's pictures, and the sample's wording of the quests' numbered texts.
#include "support/formats/quest.hpp"
#include "support/sample/internal.hpp"
#include "support/tables/tables.hpp"

namespace sample::internal {

namespace {

namespace q = test_formats;

// The quest: drive off two Hounds for Sevina (NPC 235), who asks 1,000 zen of the hero
// first; the second stays closed until the first is done.
std::vector<q::QuestRecord> quest_table() {
    // The page numbers are positions in the list that pages() returns: 1 offers the task, 2
    // reminds, 3 takes the hand-in and 4 gives thanks. A page inserted before others shifts the
    // numbers used here, in the requests and in the answers.
    q::QuestAct hounds;
    hounds.kind = 2;
    hounds.id = SAMPLE_QUEST_MONSTER;
    hounds.count = SAMPLE_QUEST_KILLS;
    hounds.pages = {1, 2, 3, 4};
    q::QuestAct herbs;
    herbs.kind = 1;
    // Group 14, index 3 is the large healing potion of ITEMS in sample.hpp; the count has to agree
    // with the wording of pages 6 and 7.
    herbs.group = 14, herbs.id = 3, herbs.level = 0, herbs.count = 5;
    herbs.pages = {6, 7, 8, 9};
    // The order counts: `.after = 0` names the Hounds quest by its place in this list. Page 10 is
    // the refusal while that quest is not done, page 5 the one for a hero short of the zen.
    return {
        {.name = "Hounds on the Road", .npc = SAMPLE_QUEST_NPC, .acts = {hounds},
         .requests = {{.tag = 0xFF, .zen = 1000, .page = 5}}},
        {.name = "Potions for the Sick", .npc = SAMPLE_QUEST_NPC, .acts = {herbs},
         .requests = {{.tag = 0xFF, .after = 0, .page = 10}}},
    };
}

std::vector<q::DialoguePage> pages() {
    // Entry 0 is blank so that page numbers match list positions and 0 can stand for no further
    // page. An answer holds its text, the page it leads to and a code: taking the first quest is
    // {2, 1}, handing it in is {4, 3}, and a farewell is {0, 2}.
    return {
        {},
        {"Hounds roam the road to the east and bite whoever passes. Drive two of them off, and the road is yours again.",
         {{"I will do it.", 2, 1}, {"Not now.", 0, 2}}},
        {"Two Hounds, traveller. The road is not safe yet.", {{"I am on my way.", 0, 2}}},
        {"The road is quiet again. Take my blessing with you.", {{"Thank you.", 4, 3}}},
        {"Walk in peace, friend of the road.", {{"Farewell.", 0, 2}}},
        {"An offering of 1,000 zen keeps the shrine lit. Come back when you can spare it.", {{"Farewell.", 0, 2}}},
        {"The sick need healing potions. Bring me five.", {{"I will.", 7, 1}, {"Not now.", 0, 2}}},
        {"Five large healing potions, please.", {{"Farewell.", 0, 2}}},
        {"You brought them all.", {{"Here they are.", 9, 3}}},
        {"They sleep well tonight.", {{"Farewell.", 0, 2}}},
        {"Help me with the Hounds first.", {{"Farewell.", 0, 2}}},
    };
}

// The Elf Soldier's talk (dialogue key 01010000): an introduction of two parts and two answers,
// of which only the one with action 902 is offered.
void soldier_dialogue(Sink& out) {
    // The first number of each pair is the id of a text in the list below; text 1, the
    // introduction, is passed to dialogue_record by itself.
    constexpr std::pair<std::int32_t, std::int32_t> ANSWERS[] = {{2, 902}, {3, 901}};
    out.put("Data/Local/NPCDialogue.bmd", test_tables::dialogue_record(0x01010000, 1, ANSWERS));
    std::vector<std::uint8_t> words;
    for (const auto& [id, text] : {std::pair<std::int32_t, std::string_view>{1, "Hunters of level 20 to 100 may have my blessing "
                                                                               "before they go out.;;Ask, and it is yours."},
                                   {2, "Give me your blessing for the hunt."},
                                   {3, "Farewell."}}) {
        const auto w = test_tables::quest_word(id, text);
        words.insert(words.end(), w.begin(), w.end());
    }
    out.put("Data/Local/Eng/QuestWords_eng.bmd", words);
}

}  // namespace

void quest_files(Sink& out) {
    soldier_dialogue(out);
    const auto quests = quest_table();
    out.put("Data/Local/Eng/Quest_eng.bmd", q::quest_file(quests));
    const auto dialogue = pages();
    out.put("Data/Local/Eng/Dialog_eng.bmd", q::dialogue_file(dialogue));
    out.put("Data/Interface/Quest_tab01.OZT", tf::ozt(panel(166, 22, {60, 50, 40})));
    out.put("Data/Interface/Quest_tab02.OZT", tf::ozt(panel(48, 22, {120, 95, 50})));
    // Three frames of 29 rows stacked make each button picture 36 x 87.
    out.put("Data/Interface/Quest_Bt_open.OZT", tf::ozt(buttons(36, 29, 3, {70, 110, 60})));
    out.put("Data/Interface/Quest_Bt_cast.OZT", tf::ozt(buttons(36, 29, 3, {110, 70, 60})));
}

std::vector<test_texts::Record> quest_texts() {
    return {{609, "Farewell."},
            {699, "Proceed"},
            {930, "You have not taken this quest."},
            {931, "The quest is under way."},
            {932, "The quest is done."},
            {936, "Zen"},
            {1140, "Quests"},
            {2821, "Story"},
            {2824, "Others"},
            {2825, "Quests of the lands you walk. Talk to the townsfolk to find them."}};
}

}  // namespace sample::internal
