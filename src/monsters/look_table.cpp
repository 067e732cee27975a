// The monster looks, written out by hand and pinned by MonsterTables.LooksMatchTheDesignTable's
// digest: one row per look, in the listed order; numbers that share a name, body and scale
// share a row. Lookup goes through a number-to-row index.
#include <iterator>

#include "monsters/look_rows.hpp"

namespace monsters::internal {
namespace {

// [SECTION] Body rows
constexpr std::uint16_t B0[] = {0};
// The number lists are named arrays because a span in a LookRow owns nothing: it needs storage
// that lasts as long as the table. The suffix of a B array is the position of its row in
// LOOK_ROWS, not a monster number; the two agree only for the first rows, where B1 lists 1. The
// code doesn't depend on the suffix, since index_rows goes by the row's place in the table.
constexpr std::uint16_t B1[] = {1};
constexpr std::uint16_t B2[] = {2};
constexpr std::uint16_t B3[] = {3};
// 0, 4 and 8 draw the same body, Monster01, but at 0.8, 1.15 and 1.0 and under different names, so
// they can't share a row. Whatever is looked up by model, such as hand and head bones, is still
// the same for the three.
constexpr std::uint16_t B4[] = {4};
constexpr std::uint16_t B5[] = {5};
constexpr std::uint16_t B6[] = {6};
constexpr std::uint16_t B7[] = {7};
constexpr std::uint16_t B8[] = {8};
constexpr std::uint16_t B9[] = {9};
constexpr std::uint16_t B10[] = {10};
constexpr std::uint16_t B11[] = {11};
constexpr std::uint16_t B12[] = {12};
constexpr std::uint16_t B13[] = {13};
constexpr std::uint16_t B14[] = {14};
constexpr std::uint16_t B15[] = {15};
constexpr std::uint16_t B16[] = {16};
constexpr std::uint16_t B17[] = {17};
constexpr std::uint16_t B18[] = {18};
constexpr std::uint16_t B19[] = {19};
constexpr std::uint16_t B20[] = {20};
constexpr std::uint16_t B21[] = {21};
constexpr std::uint16_t B22[] = {22};
constexpr std::uint16_t B23[] = {23};
constexpr std::uint16_t B24[] = {24};
constexpr std::uint16_t B25[] = {25};
constexpr std::uint16_t B26[] = {26};
constexpr std::uint16_t B27[] = {27};
constexpr std::uint16_t B28[] = {28};
constexpr std::uint16_t B29[] = {29};
constexpr std::uint16_t B30[] = {30};
constexpr std::uint16_t B31[] = {31};
constexpr std::uint16_t B32[] = {32};
constexpr std::uint16_t B33[] = {33};
constexpr std::uint16_t B34[] = {34};
constexpr std::uint16_t B35[] = {35};
constexpr std::uint16_t B36[] = {36};
constexpr std::uint16_t B37[] = {37};
constexpr std::uint16_t B38[] = {38};
constexpr std::uint16_t B39[] = {39};
constexpr std::uint16_t B40[] = {40};
constexpr std::uint16_t B41[] = {41};
// From here on suffix and number drift apart, because 42 has no look: B41 lists 41 and B42 lists
// 43. For such a gap look_row(42) returns null and look(42) is empty, so a gap is a valid state
// and not an error.
constexpr std::uint16_t B42[] = {43};
constexpr std::uint16_t B43[] = {44};
constexpr std::uint16_t B44[] = {45};
constexpr std::uint16_t B45[] = {46};
constexpr std::uint16_t B46[] = {47};
constexpr std::uint16_t B47[] = {48};
constexpr std::uint16_t B48[] = {49};
constexpr std::uint16_t B49[] = {50};
constexpr std::uint16_t B50[] = {51};
constexpr std::uint16_t B51[] = {52};
constexpr std::uint16_t B52[] = {53};
constexpr std::uint16_t B53[] = {54};
// 55 and 56 are skipped as well, so the distance between suffix and number grows from 1 to 3. To
// find the row of a monster, search for the number in braces or in the comment at the end of the
// row, not for the suffix.
constexpr std::uint16_t B54[] = {57};
constexpr std::uint16_t B55[] = {58};
// 58 and 59 share a body and differ in scale, 1.8 against 2.1, and in name. Their weapon rows are
// separate too, so a change to one of these monsters leaves the other alone unless it is made to
// the bones of Monster43.
constexpr std::uint16_t B56[] = {59};
constexpr std::uint16_t B57[] = {60};
constexpr std::uint16_t B58[] = {61};
constexpr std::uint16_t B59[] = {62};
constexpr std::uint16_t B60[] = {63};
constexpr std::uint16_t B61[] = {64};
constexpr std::uint16_t B62[] = {65};
constexpr std::uint16_t B63[] = {66};
constexpr std::uint16_t B64[] = {67};
constexpr std::uint16_t B65[] = {69};
constexpr std::uint16_t B66[] = {70};
constexpr std::uint16_t B67[] = {71};
constexpr std::uint16_t B68[] = {72};
constexpr std::uint16_t B69[] = {73};
constexpr std::uint16_t B70[] = {74};
constexpr std::uint16_t B71[] = {75};
constexpr std::uint16_t B72[] = {76};
constexpr std::uint16_t B73[] = {77};
// 78 has the body and scale of 26, Monster20 at 0.8, and gets its own row for the display name
// alone. The difference in what they hold is kept apart in the weapon table, where both carry
// group 1 index 0, at level 9 for 78 and level 0 for 26.
constexpr std::uint16_t B74[] = {78};
constexpr std::uint16_t B75[] = {79};
constexpr std::uint16_t B76[] = {80};
constexpr std::uint16_t B77[] = {81};
constexpr std::uint16_t B78[] = {82};
constexpr std::uint16_t B79[] = {83};
// One row serves eight numbers, yet they don't all come out at the same size, as the event-set
// bonus depends on the number. From the 1.1 of the row, 84 and 428 stay at 1.1, 90, 96 and 113
// reach 1.15, and 119, 125 and 138 reach 1.2. Changing the scale of the row moves all eight
// together.
constexpr std::uint16_t B80[] = {84, 90, 96, 113, 119, 125, 138, 428};
constexpr std::uint16_t B81[] = {85, 91, 97, 114, 120, 126, 139, 429};
// Sharing a look and sharing weapons are independent. The weapon row for 86 also covers 35, which
// has another body and name, while 430 is in this look row and in no weapon row, so weapons(430)
// comes back empty.
constexpr std::uint16_t B82[] = {86, 92, 98, 115, 121, 127, 140, 430};
constexpr std::uint16_t B83[] = {87, 93, 99, 116, 122, 128, 141, 431};
// This single look is split over several weapon results: 88 and 94 hold group 2 index 6 at level
// 8, the five numbers from 111 to 142 hold the same item at level 0, and 432 holds nothing. A
// number added here gets no weapon until it is also listed in gear.cpp, and the totals checked
// there then change too.
constexpr std::uint16_t B84[] = {88, 94, 111, 117, 123, 129, 142, 432};
constexpr std::uint16_t B85[] = {89, 95, 112, 118, 124, 130, 143, 433};
constexpr std::uint16_t B86[] = {100};
constexpr std::uint16_t B87[] = {101};
constexpr std::uint16_t B88[] = {102};
constexpr std::uint16_t B89[] = {103};
constexpr std::uint16_t B90[] = {105};
constexpr std::uint16_t B91[] = {106};
constexpr std::uint16_t B92[] = {131};
// These three lie between the two upper bonus ranges, 119 to 130 and 138 to 143, so they are drawn
// at the plain 0.8 of their row. Widening either range to close the gap would also enlarge the
// gate at 131 and the monsters at 135 to 137.
constexpr std::uint16_t B93[] = {132, 133, 134};
constexpr std::uint16_t B94[] = {135};
constexpr std::uint16_t B95[] = {136};
constexpr std::uint16_t B96[] = {137};
constexpr std::uint16_t B97[] = {144, 174, 182, 190, 260, 268, 334};
// This list and B101 use the same model file but scales of 1.5 and 1.0, so they are two looks. The
// weapon table joins them again: its row of fourteen numbers is the seven from here plus the seven
// from B101, and both looks therefore hold the same item.
constexpr std::uint16_t B98[] = {145, 175, 183, 191, 261, 269, 336};
constexpr std::uint16_t B99[] = {146, 176, 184, 192, 262, 270, 333};
constexpr std::uint16_t B100[] = {147, 177, 185, 193, 263, 271, 331};
constexpr std::uint16_t B101[] = {148, 178, 186, 194, 264, 272, 332};
constexpr std::uint16_t B102[] = {149, 179, 187, 195, 265, 273, 335};
constexpr std::uint16_t B103[] = {150};
constexpr std::uint16_t B104[] = {151};
// These seven numbers must stay in step with FIRST_GATE, LAST_GATE and GATE_NAMES in look.cpp.
// look() replaces the name of this row with entry number - 152, so 155 becomes "Gate to Dizizi 4".
// A gate listed here but outside those bounds would keep the unfinished name with its trailing
// space.
constexpr std::uint16_t B105[] = {152, 153, 154, 155, 156, 157, 158};
constexpr std::uint16_t B106[] = {160, 180, 188, 196, 266, 274, 337};
// This list has six numbers where B106 has seven. 274 is in B106, but 275, the next number, has a
// row of its own with the same name, another body and scale 2.0. Names are therefore no key: a
// search by name can end at several rows.
constexpr std::uint16_t B107[] = {161, 181, 189, 197, 267, 338};
constexpr std::uint16_t B108[] = {162, 164, 166, 168, 170, 172};
// The odd numbers here and the even ones in B108 share name and scale but not the body, Monster72
// against Monster71. They differ in the hands as well: 162 holds group 0 index 16 in both, while
// 163 holds group 4 index 19 in the main hand only.
constexpr std::uint16_t B109[] = {163, 165, 167, 169, 171, 173};
constexpr std::uint16_t B110[] = {200};
constexpr std::uint16_t B111[] = {204};
constexpr std::uint16_t B112[] = {205};
constexpr std::uint16_t B113[] = {206};
constexpr std::uint16_t B114[] = {207};
constexpr std::uint16_t B115[] = {208};
constexpr std::uint16_t B116[] = {209};
constexpr std::uint16_t B117[] = {216};
constexpr std::uint16_t B118[] = {217, 218};
constexpr std::uint16_t B119[] = {219};
constexpr std::uint16_t B120[] = {220};
constexpr std::uint16_t B121[] = {221};
constexpr std::uint16_t B122[] = {222};
constexpr std::uint16_t B123[] = {223};
constexpr std::uint16_t B124[] = {224};
constexpr std::uint16_t B125[] = {226};
constexpr std::uint16_t B126[] = {229};
constexpr std::uint16_t B127[] = {230};
constexpr std::uint16_t B128[] = {231};
constexpr std::uint16_t B129[] = {232};
// The numbers of a row need not be neighbours or belong to one range. The index has a slot for
// every number up to LAST_NUMBER, so 750 is found in the same single step as 233.
constexpr std::uint16_t B130[] = {233, 750};
constexpr std::uint16_t B131[] = {235};
constexpr std::uint16_t B132[] = {236};
constexpr std::uint16_t B133[] = {237};
constexpr std::uint16_t B134[] = {238};
constexpr std::uint16_t B135[] = {239};
constexpr std::uint16_t B136[] = {240};
constexpr std::uint16_t B137[] = {241};
constexpr std::uint16_t B138[] = {242};
constexpr std::uint16_t B139[] = {243};
constexpr std::uint16_t B140[] = {244};
constexpr std::uint16_t B141[] = {245};
constexpr std::uint16_t B142[] = {246};
constexpr std::uint16_t B143[] = {247};
constexpr std::uint16_t B144[] = {248};
constexpr std::uint16_t B145[] = {249};
constexpr std::uint16_t B146[] = {250};
constexpr std::uint16_t B147[] = {251};
constexpr std::uint16_t B148[] = {253};
constexpr std::uint16_t B149[] = {254};
constexpr std::uint16_t B150[] = {255};
constexpr std::uint16_t B151[] = {256};
constexpr std::uint16_t B152[] = {257};
constexpr std::uint16_t B153[] = {259};
constexpr std::uint16_t B154[] = {275};
constexpr std::uint16_t B155[] = {277};
constexpr std::uint16_t B156[] = {278};
constexpr std::uint16_t B157[] = {283};
constexpr std::uint16_t B158[] = {286};
constexpr std::uint16_t B159[] = {287};
constexpr std::uint16_t B160[] = {288};
constexpr std::uint16_t B161[] = {290};
constexpr std::uint16_t B162[] = {291};
constexpr std::uint16_t B163[] = {292};
constexpr std::uint16_t B164[] = {293};
constexpr std::uint16_t B165[] = {294};
constexpr std::uint16_t B166[] = {295};
constexpr std::uint16_t B167[] = {304};
constexpr std::uint16_t B168[] = {305};
constexpr std::uint16_t B169[] = {306};
constexpr std::uint16_t B170[] = {307};
constexpr std::uint16_t B171[] = {308};
constexpr std::uint16_t B172[] = {309};
constexpr std::uint16_t B173[] = {310};
constexpr std::uint16_t B174[] = {311};
constexpr std::uint16_t B175[] = {312};
constexpr std::uint16_t B176[] = {313};
constexpr std::uint16_t B177[] = {314};
constexpr std::uint16_t B178[] = {315};
// 436 has the same body and scale as these three but is named "Balram (Trainee)", so it stands in
// B222. A change of model or size meant for every monster with this body has to be made in both
// rows; B180 and B223 form the same kind of pair.
constexpr std::uint16_t B179[] = {316, 344, 409};
constexpr std::uint16_t B180[] = {317, 341, 411};
constexpr std::uint16_t B181[] = {340, 440};
constexpr std::uint16_t B182[] = {345, 410};
constexpr std::uint16_t B183[] = {348};
constexpr std::uint16_t B184[] = {349};
constexpr std::uint16_t B185[] = {350};
constexpr std::uint16_t B186[] = {351};
constexpr std::uint16_t B187[] = {352};
constexpr std::uint16_t B188[] = {353};
constexpr std::uint16_t B189[] = {354};
constexpr std::uint16_t B190[] = {355};
constexpr std::uint16_t B191[] = {356, 434};
constexpr std::uint16_t B192[] = {357};
constexpr std::uint16_t B193[] = {358, 438};
constexpr std::uint16_t B194[] = {359};
constexpr std::uint16_t B195[] = {360, 439};
constexpr std::uint16_t B196[] = {361};
constexpr std::uint16_t B197[] = {362};
constexpr std::uint16_t B198[] = {363};
constexpr std::uint16_t B199[] = {364};
constexpr std::uint16_t B200[] = {367};
constexpr std::uint16_t B201[] = {368};
constexpr std::uint16_t B202[] = {369};
constexpr std::uint16_t B203[] = {370};
constexpr std::uint16_t B204[] = {371};
constexpr std::uint16_t B205[] = {376};
constexpr std::uint16_t B206[] = {377};
constexpr std::uint16_t B207[] = {379};
constexpr std::uint16_t B208[] = {380};
constexpr std::uint16_t B209[] = {381};
constexpr std::uint16_t B210[] = {382};
constexpr std::uint16_t B211[] = {383};
constexpr std::uint16_t B212[] = {384};
constexpr std::uint16_t B213[] = {385};
constexpr std::uint16_t B214[] = {406};
constexpr std::uint16_t B215[] = {407};
constexpr std::uint16_t B216[] = {408};
// 412 has the name of 340 and 440 but uses Monster127 at 1.7 instead of Monster93 at 1.5. Merging
// the two rows because the names match would change how 412 is drawn.
constexpr std::uint16_t B217[] = {412};
constexpr std::uint16_t B218[] = {415};
constexpr std::uint16_t B219[] = {416};
constexpr std::uint16_t B220[] = {417};
constexpr std::uint16_t B221[] = {435};
constexpr std::uint16_t B222[] = {436};
constexpr std::uint16_t B223[] = {437};
constexpr std::uint16_t B224[] = {450};
constexpr std::uint16_t B225[] = {451};
constexpr std::uint16_t B226[] = {479};
constexpr std::uint16_t B227[] = {492};
constexpr std::uint16_t B228[] = {540};
constexpr std::uint16_t B229[] = {543};
constexpr std::uint16_t B230[] = {544};
constexpr std::uint16_t B231[] = {545};
constexpr std::uint16_t B232[] = {547};
constexpr std::uint16_t B233[] = {549};
constexpr std::uint16_t B234[] = {550};
constexpr std::uint16_t B235[] = {551};
constexpr std::uint16_t B236[] = {552};
constexpr std::uint16_t B237[] = {553};
constexpr std::uint16_t B238[] = {554};
constexpr std::uint16_t B239[] = {555};
constexpr std::uint16_t B240[] = {556};
constexpr std::uint16_t B241[] = {566};
constexpr std::uint16_t B242[] = {568};
constexpr std::uint16_t B243[] = {579};
// 700 and 701 use the body of monster 0, at 0.8 and 2.3. Bones go by the model, so the larger one
// hangs its weapon on the same bone number as the smaller; the items themselves are set for each
// number in the weapon table.
constexpr std::uint16_t B244[] = {700};
constexpr std::uint16_t B245[] = {701};
constexpr std::uint16_t B246[] = {702};
constexpr std::uint16_t B247[] = {703};
constexpr std::uint16_t B248[] = {704};
constexpr std::uint16_t B249[] = {705};
// The model of this row is empty on purpose: look() fills it from glacier_model(). Its name and
// its scale of 3.0 are used as they stand, so a change to either belongs in the row. Code that
// calls look_row(706) directly sees the empty path and has to expect it.
constexpr std::uint16_t B250[] = {706};
constexpr std::uint16_t B251[] = {707};
// This row lets look_row and table_scale know the number, but look() leaves for clerk_look()
// before reading it. Editing its name or scale therefore doesn't change the clerk as drawn; those
// values are set in clerk_from. table_scale(708) does read the row and gives 0, as 708 has no
// bonus.
constexpr std::uint16_t B252[] = {708};
constexpr std::uint16_t B253[] = {709};
constexpr std::uint16_t B254[] = {732};
constexpr std::uint16_t B255[] = {760};
constexpr std::uint16_t B256[] = {761};
// These six are the numbers of B109 plus 1000, with the same name and scale and a third body,
// Monster73. 1173 is also the highest number the index can take: a greater one would stop the
// build until LAST_NUMBER is raised.
constexpr std::uint16_t B257[] = {1163, 1165, 1167, 1169, 1171, 1173};

// Each row gives its number list, name, model and scale, in the order of the LookRow members. The
// scale is the one before scale_bonus, so a bonus must not be worked into it or it would count
// twice: row 80 says 1.1, and look(119) adds 0.1 to make 1.2. Names and paths are literals, which
// lets look() hand out views of them without copying. Model paths keep the exact case of the file
// name, since "Monster/Monster67.bmd" and "Monster/monster68.bmd" are not spelled alike.
constexpr LookRow LOOK_ROWS[] = {
    {B0, "Bull Fighter", "Monster/Monster01.bmd", 0.8f},  // 0
    {B1, "Hound", "Monster/Monster02.bmd", 0.85f},  // 1
    {B2, "Budge Dragon", "Monster/Monster03.bmd", 0.5f},  // 2
    {B3, "Spider", "Monster/Monster10.bmd", 0.4f},  // 3
    {B4, "Elite Bull Fighter", "Monster/Monster01.bmd", 1.15f},  // 4
    {B5, "Hell Hound", "Monster/Monster02.bmd", 1.1f},  // 5
    {B6, "Lich", "Monster/Monster05.bmd", 0.85f},  // 6
    {B7, "Giant", "Monster/Monster06.bmd", 1.6f},  // 7
    {B8, "Poison Bull", "Monster/Monster01.bmd", 1.0f},  // 8
    {B9, "Thunder Lich", "Monster/Monster05.bmd", 1.1f},  // 9
    {B10, "Dark Knight", "Monster/Monster04.bmd", 0.8f},  // 10
    {B11, "Ghost", "Monster/Monster08.bmd", 0.9f},  // 11
    {B12, "Larva", "Monster/Monster07.bmd", 0.6f},  // 12
    {B13, "Hell Spider", "Monster/Monster09.bmd", 1.1f},  // 13
    {B14, "Skeleton Warrior", "Player/player.bmd", 0.95f},  // 14
    {B15, "Skeleton Archer", "Player/player.bmd", 1.1f},  // 15
    {B16, "Elite Skeleton", "Player/player.bmd", 1.2f},  // 16
    {B17, "Cyclops", "Monster/Monster11.bmd", 0.9f},  // 17
    {B18, "Gorgon", "Monster/Monster12.bmd", 1.5f},  // 18
    {B19, "Yeti", "Monster/Monster13.bmd", 1.1f},  // 19
    {B20, "Elite Yeti", "Monster/Monster14.bmd", 1.4f},  // 20
    {B21, "Assassin", "Monster/Monster15.bmd", 0.95f},  // 21
    {B22, "Ice Monster", "Monster/Monster16.bmd", 0.9f},  // 22
    {B23, "Hommerd", "Monster/Monster17.bmd", 1.15f},  // 23
    {B24, "Worm", "Monster/Monster18.bmd", 0.9f},  // 24
    {B25, "Vud Ovuva", "Monster/Monster19.bmd", 1.1f},  // 25
    {B26, "Goblin", "Monster/Monster20.bmd", 0.8f},  // 26
    {B27, "Chain Scorpion", "Monster/Monster21.bmd", 1.1f},  // 27
    {B28, "Beetle Monster", "Monster/Monster22.bmd", 0.8f},  // 28
    {B29, "Hunter", "Monster/Monster23.bmd", 0.95f},  // 29
    {B30, "Forest Monster", "Monster/Monster24.bmd", 0.75f},  // 30
    {B31, "Agon", "Monster/Monster25.bmd", 1.3f},  // 31
    {B32, "Stone Golem", "Monster/Monster26.bmd", 0.9f},  // 32
    {B33, "Elite Goblin", "Monster/Monster20.bmd", 1.2f},  // 33
    {B34, "Cursed Wizard", "Player/player.bmd", 1.0f},  // 34
    {B35, "Death Gorgon", "Monster/Monster12.bmd", 1.3f},  // 35
    {B36, "Shadow", "Monster/Monster29.bmd", 1.2f},  // 36
    {B37, "Devil", "Monster/Monster27.bmd", 1.1f},  // 37
    {B38, "Balrog", "Monster/Monster28.bmd", 1.6f},  // 38
    {B39, "Poison Shadow", "Monster/Monster29.bmd", 1.2f},  // 39
    {B40, "Death Knight", "Monster/Monster30.bmd", 1.3f},  // 40
    {B41, "Death Cow", "Monster/Monster31.bmd", 1.1f},  // 41
    {B42, "Golden Budge Dragon", "Monster/Monster03.bmd", 0.7f},  // 43
    {B43, "Red Dragon", "Monster/Monster32.bmd", 0.9f},  // 44
    {B44, "Bahamut", "Monster/Monster34.bmd", 0.6f},  // 45
    {B45, "Vepar", "Monster/Monster35.bmd", 1.0f},  // 46
    {B46, "Valkyrie", "Monster/Monster36.bmd", 1.1f},  // 47
    {B47, "Lizard King", "Monster/Monster37.bmd", 1.4f},  // 48
    {B48, "Hydra", "Monster/Monster38.bmd", 1.0f},  // 49
    {B49, "Sea Worm", "Monster/Monster39.bmd", 1.8f},  // 50
    {B50, "Great Bahamut", "Monster/Monster34.bmd", 1.0f},  // 51
    {B51, "Silver Valkyrie", "Monster/Monster36.bmd", 1.4f},  // 52
    {B52, "Golden Titan", "Monster/Monster40.bmd", 1.8f},  // 53
    {B53, "Golden Soldier", "Monster/Monster41.bmd", 1.1f},  // 54
    {B54, "Iron Wheel", "Monster/Monster42.bmd", 1.4f},  // 57
    {B55, "Tantallos", "Monster/Monster43.bmd", 1.8f},  // 58
    {B56, "Zaikan", "Monster/Monster43.bmd", 2.1f},  // 59
    {B57, "Bloody Wolf", "Monster/Monster44.bmd", 2.2f},  // 60
    {B58, "Beam Knight", "Monster/Monster45.bmd", 1.5f},  // 61
    {B59, "Mutant", "Monster/Monster46.bmd", 1.5f},  // 62
    {B60, "Death Beam Knight", "Monster/Monster45.bmd", 1.9f},  // 63
    {B61, "Orc Archer", "Monster/Monster47.bmd", 1.2f},  // 64
    {B62, "Elite Orc", "Monster/Monster48.bmd", 1.3f},  // 65
    {B63, "Cursed King", "Monster/Monster49.bmd", 1.7f},  // 66
    {B64, "Metal Balrog", "Monster/Monster28.bmd", 1.6f},  // 67
    {B65, "Zudodazi", "Monster/Monster51.bmd", 1.0f},  // 69
    {B66, "Queen Rainer", "Monster/Monster52.bmd", 1.3f},  // 70
    {B67, "Mega Crust", "Monster/Monster53.bmd", 1.1f},  // 71
    {B68, "Phantom Knight", "Monster/Monster54.bmd", 1.45f},  // 72
    {B69, "Drakan", "Monster/Monster55.bmd", 0.8f},  // 73
    {B70, "Alpha Crust", "Monster/Monster53.bmd", 1.3f},  // 74
    {B71, "Great Drakan", "Monster/Monster55.bmd", 1.0f},  // 75
    {B72, "Dark Phoenix Shield", "Monster/Monster57.bmd", 0.9f},  // 76
    {B73, "Dark Phoenix", "Monster/Monster56.bmd", 1.0f},  // 77
    {B74, "Golden Goblin", "Monster/Monster20.bmd", 0.8f},  // 78
    {B75, "Golden Dragon", "Monster/Monster32.bmd", 0.9f},  // 79
    {B76, "Golden Lizard King", "Monster/Monster37.bmd", 1.4f},  // 80
    {B77, "Golden Vepar", "Monster/Monster35.bmd", 1.0f},  // 81
    {B78, "Golden Tantallos", "Monster/Monster43.bmd", 1.8f},  // 82
    {B79, "Golden Wheel", "Monster/Monster42.bmd", 1.4f},  // 83
    {B80, "Chief Skeleton Warrior", "Monster/Monster48.bmd", 1.1f},  // 84, 90, 96, 113, 119, 125, 138, 428
    {B81, "Chief Skeleton Archer", "Monster/Monster47.bmd", 1.1f},  // 85, 91, 97, 114, 120, 126, 139, 429
    {B82, "Dark Skull Soldier", "Monster/Monster60.bmd", 1.0f},  // 86, 92, 98, 115, 121, 127, 140, 430
    {B83, "Giant Ogre", "Monster/Monster59.bmd", 0.8f},  // 87, 93, 99, 116, 122, 128, 141, 431
    {B84, "Red Skeleton Knight", "Monster/Monster58.bmd", 1.19f},  // 88, 94, 111, 117, 123, 129, 142, 432
    {B85, "Magic Skeleton", "Monster/Monster63.bmd", 1.2f},  // 89, 95, 112, 118, 124, 130, 143, 433
    {B86, "Lance Trap", "Object2/Object40.bmd", 0.9f},  // 100
    {B87, "Iron Stick Trap", "Object2/Object41.bmd", 0.9f},  // 101
    {B88, "Fire Trap", "Object2/Object52.bmd", 0.9f},  // 102
    {B89, "Meteorite Trap", "Object5/Object26.bmd", 0.9f},  // 103
    {B90, "Canon Trap", "NPC/c_mon.bmd", 1.0f},  // 105
    {B91, "Laser Trap", "Object2/Object52.bmd", 0.9f},  // 106
    {B92, "Castle Gate", "Monster/Monster62.bmd", 0.8f},  // 131
    {B93, "Statue of Saint", "Monster/Monster61.bmd", 0.8f},  // 132-134
    {B94, "White Wizard", "Monster/Monster49.bmd", 1.7f},  // 135
    {B95, "Destructive Ogre Soldier", "Monster/Monster48.bmd", 1.3f},  // 136
    {B96, "Destructive Ogre Archer", "Monster/Monster47.bmd", 1.2f},  // 137
    {B97, "Death Angel", "Monster/Monster64.bmd", 1.2f},  // 144, 174, 182, 190, 260, 268, 334
    {B98, "Death Centurion", "Monster/monster68.bmd", 1.5f},  // 145, 175, 183, 191, 261, 269, 336
    {B99, "Blood Soldier", "Monster/Monster66.bmd", 0.8f},  // 146, 176, 184, 192, 262, 270, 333
    {B100, "Aegis", "Monster/Monster67.bmd", 1.4f},  // 147, 177, 185, 193, 263, 271, 331
    {B101, "Rogue Centurion", "Monster/monster68.bmd", 1.0f},  // 148, 178, 186, 194, 264, 272, 332
    {B102, "Necron", "Monster/monster69.bmd", 1.2f},  // 149, 179, 187, 195, 265, 273, 335
    {B103, "Bali", "Monster/Monster33.bmd", 0.12f},  // 150
    {B104, "Soldier", "Monster/Monster41.bmd", 1.3f},  // 151
    {B105, "Gate to Dizizi ", "Skill/hellgate.bmd", 1.0f},  // 152-158
    {B106, "Schriker", "Monster/Monster70.bmd", 1.2f},  // 160, 180, 188, 196, 266, 274, 337
    {B107, "Illusion of Rirevo", "Monster/Monster70.bmd", 1.5f},  // 161, 181, 189, 197, 267, 338
    {B108, "Zeruz Ozedar", "Monster/Monster71.bmd", 0.9f},  // 162, 164, 166, 168, 170, 172
    {B109, "Zeruz Ozedar", "Monster/Monster72.bmd", 0.9f},  // 163, 165, 167, 169, 171, 173
    {B110, "Soccer Ball", "Skill/Ball01.bmd", 1.8f},  // 200
    {B111, "Wolf Statue", "Object35/Object82.bmd", 0.9f},  // 204
    {B112, "Wolf Altar 1", "Object35/Object57.bmd", 0.9f},  // 205
    {B113, "Wolf Altar 2", "Object35/Object57.bmd", 0.9f},  // 206
    {B114, "Wolf Altar 3", "Object35/Object57.bmd", 0.9f},  // 207
    {B115, "Wolf Altar 4", "Object35/Object57.bmd", 0.9f},  // 208
    {B116, "Wolf Altar 5", "Object35/Object57.bmd", 0.9f},  // 209
    {B117, "Crown", "NPC/NpcCrown.bmd", 0.9f},  // 216
    {B118, "Crown Switch", "NPC/NpcCheckFloor.bmd", 0.9f},  // 217-218
    {B119, "Castle Gate Switch", "NPC/NpcGateSwitch.bmd", 1.1f},  // 219
    {B120, "Guard", "Monster/Monster78.bmd", 1.1f},  // 220
    {B121, "Slingshot Attack", "NPC/Model_Npc_Catapult_Att.bmd", 0.8f},  // 221
    {B122, "Slingshot Defense", "NPC/Model_Npc_Catapult_Def.bmd", 0.8f},  // 222
    {B123, "Senior", "NPC/NpcSenatus.bmd", 1.1f},  // 223
    {B124, "Guardsman", "NPC/NpcClerk.bmd", 1.0f},  // 224
    {B125, "Pet Trainer", "NPC/Breeder.bmd", 0.9f},  // 226
    {B126, "Marlon", "Player/player.bmd", 1.0f},  // 229
    {B127, "Alex", "NPC/Man01.bmd", 0.9f},  // 230
    {B128, "Thompson the Merchant", "NPC/DeviasTrader01.bmd", 0.9f},  // 231
    {B129, "Archangel", "NPC/BloodCastle01.bmd", 1.0f},  // 232
    {B130, "Messenger of Archangel", "NPC/BloodCastle02.bmd", 1.0f},  // 233, 750
    {B131, "Sevina the Priestess", "NPC/Sevina01.bmd", 1.0f},  // 235
    {B132, "Golden Archer", "Player/player.bmd", 1.0f},  // 236
    {B133, "Charon", "NPC/DevilNpc01.bmd", 0.9f},  // 237
    {B134, "Devaz Ododov", "NPC/MixNpc01.bmd", 0.9f},  // 238
    {B135, "Arena Guard", "NPC/Tournament01.bmd", 0.9f},  // 239
    {B136, "Baz The Vault Keeper", "NPC/Storage01.bmd", 0.9f},  // 240
    {B137, "Guild Master", "NPC/Master01.bmd", 0.9f},  // 241
    {B138, "Elf Lala", "NPC/ElfWizard01.bmd", 0.9f},  // 242
    {B139, "Eo the Craftsman", "NPC/ElfMerchant01.bmd", 0.9f},  // 243
    {B140, "Caren the Barmaid", "NPC/SnowMerchant01.bmd", 0.9f},  // 244
    {B141, "Izabel The Wizard", "NPC/SnowWizard01.bmd", 0.9f},  // 245
    {B142, "Zienna The Weapons Merchant", "NPC/SnowSmith01.bmd", 0.9f},  // 246
    {B143, "Crossbow Guard", "Player/player.bmd", 1.0f},  // 247
    {B144, "Wandering Merchant Martin", "NPC/Man01.bmd", 0.9f},  // 248
    {B145, "Berdysh Guard", "Player/player.bmd", 1.0f},  // 249
    {B146, "Wandering Merchant Harold", "NPC/Man01.bmd", 0.9f},  // 250
    {B147, "Hanzo The Blacksmith", "NPC/Smith01.bmd", 0.95f},  // 251
    {B148, "Potion Girl Amy", "NPC/Girl01.bmd", 0.9f},  // 253
    {B149, "Pasi The Mage", "NPC/Wizard01.bmd", 0.9f},  // 254
    {B150, "Lumen the Barmaid", "NPC/Female01.bmd", 0.9f},  // 255
    {B151, "Lahap", "NPC/npc_mulyak.bmd", 0.9f},  // 256
    {B152, "Elf Soldier", "Player/player.bmd", 1.0f},  // 257
    {B153, "Oracle Layla", "NPC/kalnpc.bmd", 0.9f},  // 259
    {B154, "Illusion of Rirevo", "Monster/monster65.bmd", 2.0f},  // 275
    {B155, "Castle Gate", "Monster/Monster74.bmd", 1.0f},  // 277
    {B156, "Life Stone", "Monster/Monster87.bmd", 1.0f},  // 278
    {B157, "Guardian Statue", "Monster/Monster75.bmd", 1.0f},  // 283
    {B158, "Battle Guard", "Monster/Monster77.bmd", 1.0f},  // 286
    {B159, "Battle Guard", "Monster/Monster78.bmd", 1.0f},  // 287
    {B160, "Canon Tower", "Monster/Monster80.bmd", 1.0f},  // 288
    {B161, "Lizard Warrior", "Monster/Monster82.bmd", 1.2f},  // 290
    {B162, "Fire Golem", "Monster/Monster83.bmd", 1.8f},  // 291
    {B163, "Queen Bee", "Monster/Monster84.bmd", 1.4f},  // 292
    {B164, "Poison Golem", "Monster/Monster85.bmd", 1.4f},  // 293
    {B165, "Axe Warrior", "Monster/Monster86.bmd", 0.7f},  // 294
    {B166, "Erohim", "Monster/Monster88.bmd", 2.0f},  // 295
    {B167, "Witch Queen", "Monster/monster101.bmd", 1.4f},  // 304
    {B168, "Blue Golem", "Monster/monster102.bmd", 1.35f},  // 305
    {B169, "Death Rider", "Monster/monster103.bmd", 1.1f},  // 306
    {B170, "Forest Orc", "Monster/monster104.bmd", 1.15f},  // 307
    {B171, "Death Tree", "Monster/monster105.bmd", 1.2f},  // 308
    {B172, "Hell Maine", "Monster/monster106.bmd", 1.8f},  // 309
    {B173, "Hammer Scout", "Monster/Monster99.bmd", 1.2f},  // 310
    {B174, "Lance Scout", "Monster/Monster98.bmd", 1.2f},  // 311
    {B175, "Bow Scout", "Monster/Monster97.bmd", 1.2f},  // 312
    {B176, "Werewolf", "Monster/Monster96.bmd", 1.25f},  // 313
    {B177, "Scout(Hero)", "Monster/Monster99.bmd", 1.6f},  // 314
    {B178, "Werewolf(Hero)", "Monster/Monster96.bmd", 1.65f},  // 315
    {B179, "Balram", "Monster/Monster92.bmd", 1.25f},  // 316, 344, 409
    {B180, "Darez", "Monster/Monster95.bmd", 1.3f},  // 317, 341, 411
    {B181, "Dark Elf", "Monster/Monster93.bmd", 1.5f},  // 340, 440
    {B182, "Death Spirit", "Monster/Monster94.bmd", 1.25f},  // 345, 410
    {B183, "Ballista", "Monster/Monster100.bmd", 1.0f},  // 348
    {B184, "Vidazoz", "Monster/Monster90.bmd", 2.0f},  // 349
    {B185, "Berserker", "Monster/Monster107.bmd", 0.95f},  // 350
    {B186, "Splinter Wolf", "Monster/monster108.bmd", 0.8f},  // 351
    {B187, "Iron Rider", "Monster/monster109.bmd", 1.3f},  // 352
    {B188, "Satyros", "Monster/monster110.bmd", 1.3f},  // 353
    {B189, "Blade Hunter", "Monster/monster111.bmd", 1.3f},  // 354
    {B190, "Kentauros", "Monster/monster112.bmd", 1.1f},  // 355
    {B191, "Gigantis", "Monster/Monster113.bmd", 1.2f},  // 356, 434
    {B192, "Genocider", "Monster/Monster114.bmd", 1.2f},  // 357
    {B193, "Persona", "Monster/Monster115.bmd", 1.0f},  // 358, 438
    {B194, "Twin Tale", "Monster/Monster116.bmd", 1.3f},  // 359
    {B195, "Dreadfear", "Monster/Monster117.bmd", 1.3f},  // 360, 439
    {B196, "Nightmare", "Monster/monster122.bmd", 1.6f},  // 361
    {B197, "Zodo (Hand Left)", "Monster/monster119.bmd", 2.28f},  // 362
    {B198, "Zodo (Hand Right)", "Monster/monster120.bmd", 2.28f},  // 363
    {B199, "Zodo", "Monster/Monster01.bmd", 0.2f},  // 364
    {B200, "Gateway Machine", "NPC/to3gate.bmd", 4.76f},  // 367
    {B201, "Zodivo", "NPC/Elpis.bmd", 2.5f},  // 368
    {B202, "Vevozeza", "NPC/os.bmd", 0.9f},  // 369
    {B203, "Vozedidi", "NPC/je.bmd", 0.9f},  // 370
    {B204, "Leo The Helper", "Player/player.bmd", 1.0f},  // 371
    {B205, "Pamela the Supplier", "NPC/npcpharmercy1.bmd", 1.0f},  // 376
    {B206, "Angela the Supplier", "NPC/npcpharmercy2.bmd", 1.0f},  // 377
    {B207, "Fireworks Girl", "NPC/Wedding.bmd", 1.0f},  // 379
    {B208, "Stone Statue", "NPC/songsom.bmd", 0.9f},  // 380
    {B209, "Vorn Allies General", "NPC/allied.bmd", 1.2f},  // 381
    {B210, "Illusion Sorcery Elder", "NPC/illusion.bmd", 1.2f},  // 382
    {B211, "Alliance Item Storage", "NPC/songko.bmd", 1.8f},  // 383
    {B212, "Illusion Castle Item Storage", "NPC/songk2.bmd", 1.5f},  // 384
    {B213, "Mirage", "NPC/mirazu.bmd", 1.0f},  // 385
    {B214, "Priest Devin", "NPC/devin.bmd", 0.9f},  // 406
    {B215, "Werewolf Quarrel", "NPC/WereQuarrel.bmd", 1.9f},  // 407
    {B216, "Gatekeeper", "NPC/cry2doorhead.bmd", 1.2f},  // 408
    {B217, "Dark Elf", "Monster/Monster127.bmd", 1.7f},  // 412
    {B218, "Silvia", "NPC/silvia.bmd", 1.0f},  // 415
    {B219, "Rhea", "NPC/rhea.bmd", 1.0f},  // 416
    {B220, "Marce", "NPC/marce.bmd", 1.0f},  // 417
    {B221, "Berserk", "Monster/Monster107.bmd", 0.95f},  // 435
    {B222, "Balram (Trainee)", "Monster/Monster92.bmd", 1.25f},  // 436
    {B223, "Darez (Trainee)", "Monster/Monster95.bmd", 1.3f},  // 437
    {B224, "Cherry Blossom Spirit", "NPC/cherryblossom/cherry_blossom.bmd", 1.0f},  // 450
    {B225, "Cherry Blossom Tree", "NPC/cherryblossom/sakuratree.bmd", 1.0f},  // 451
    {B226, "Gatekeeper Titus", "NPC/titus.bmd", 1.0f},  // 479
    {B227, "Moss The Merchant", "NPC/gambler_moss.bmd", 1.0f},  // 492
    {B228, "Lugard", "NPC/Lugard.bmd", 1.0f},  // 540
    {B229, "Gens Duprian", "NPC/duprian.bmd", 1.0f},  // 543
    {B230, "Gens Vanert", "NPC/barnert.bmd", 1.0f},  // 544
    {B231, "Christine the General Goods Merchant", "NPC/UnitedMarketPlace_christine.bmd", 1.0f},  // 545
    {B232, "Market Union Member Julia", "NPC/UnitedMarkedPlace_julia.bmd", 1.0f},  // 547
    {B233, "Bloody Orc", "Monster/monster194.bmd", 1.35f},  // 549
    {B234, "Bloody Death Rider", "Monster/monster195.bmd", 1.2f},  // 550
    {B235, "Bloody Golem", "Monster/Monster196.bmd", 1.4f},  // 551
    {B236, "Bloody Witch Queen", "Monster/monster197.bmd", 1.75f},  // 552
    {B237, "Berserker Warrior", "Monster/Monster198.bmd", 1.15f},  // 553
    {B238, "Kentauros Warrior", "Monster/monster199.bmd", 1.3f},  // 554
    {B239, "Gigantis Warrior", "Monster/Monster200.bmd", 1.5f},  // 555
    {B240, "Genocider Warrior", "Monster/Monster201.bmd", 1.35f},  // 556
    {B241, "Mercenary Guild Felicia", "NPC/tersia.bmd", 1.0f},  // 566
    {B242, "Wandering Merchant Zyro", "NPC/volvo.bmd", 1.0f},  // 568
    {B243, "David", "NPC/LuckyItem/npc_burial.bmd", 1.0f},  // 579
    {B244, "Golden Kessa", "Monster/Monster01.bmd", 0.8f},  // 700
    {B245, "Elite Golden Kessa", "Monster/Monster01.bmd", 2.3f},  // 701
    {B246, "Aurora Queen", "Monster/Monster19.bmd", 1.54f},  // 702
    {B247, "Frost Dragon", "Monster/Monster32.bmd", 1.4f},  // 703
    {B248, "Yeti King", "Monster/YetiKing.bmd", 3.5f},  // 704
    {B249, "Hermit", "NPC/Man01.bmd", 0.9f},  // 705
    {B250, "Glacier Colossus", "", 3.0f},  // 706
    {B251, "Ruin Smith", "NPC/SnowSmith01.bmd", 0.9f},  // 707
    {B252, "Market Clerk", "", 0.0f},  // 708
    {B253, "Sand Golem", "Monster/SandGolem.bmd", 2.2f},  // 709
    {B254, "Ice Elemental", "Monster/IceElemental.bmd", 1.5f},  // 732
    {B255, "Rirevo's Hunger", "Monster/RirevoHunger.bmd", 1.8f},  // 760
    {B256, "Rirevo's Vigil", "Monster/RirevoVigil.bmd", 1.8f},  // 761
    {B257, "Zeruz Ozedar", "Monster/Monster73.bmd", 0.9f},  // 1163, 1165, 1167, 1169, 1171, 1173
};
// This catches a row that was dropped or added, even one whose numbers would still add up. A new
// look needs its B array, its row, this figure and both totals of 381 further down changed
// together.
static_assert(std::size(LOOK_ROWS) == 258, "one row per listed look");

// [SECTION] Part rows
constexpr std::uint16_t P0[] = {14};
// Parts go with a body, they don't replace it: 14 is drawn as "Player/player.bmd" with this one
// part on its skeleton. The ten numbers whose body is that player model are all listed in the P
// arrays, and a new one without a list would be drawn as the bare body.
constexpr std::string_view PARTS0[] = {"Skill/Skeleton01.bmd"};
// Parts are kept apart from the looks because they are shared along other lines. 15 and 236 differ
// in name and scale, 1.1 and 1.0, so they have two look rows, yet they use the same part.
constexpr std::uint16_t P1[] = {15, 236};
constexpr std::string_view PARTS1[] = {"Skill/Skeleton02.bmd"};
constexpr std::uint16_t P2[] = {16};
constexpr std::string_view PARTS2[] = {"Skill/Skeleton03.bmd"};
constexpr std::uint16_t P3[] = {34};
// The order helm, armor, pants, gloves, boots is passed on unchanged to Look::parts, whose order
// is the drawing order. Keep it when a piece is replaced, and keep the pieces of one set together
// in one array, since a row can point at only one.
constexpr std::string_view PARTS3[] = {"Player/HelmMale04.bmd", "Player/ArmorMale04.bmd", "Player/PantMale04.bmd", "Player/GloveMale04.bmd", "Player/BootMale04.bmd"};
// Four look rows with different names share this set. Replacing a piece in PARTS4 changes all four
// figures; to dress one of them differently, take its number out of this list and give it a P
// array, a parts array and a row of its own.
constexpr std::uint16_t P4[] = {229, 247, 249, 371};
constexpr std::string_view PARTS4[] = {"Player/HelmMale10.bmd", "Player/ArmorMale10.bmd", "Player/PantMale10.bmd", "Player/GloveMale10.bmd", "Player/BootMale10.bmd"};
constexpr std::uint16_t P5[] = {257};
constexpr std::string_view PARTS5[] = {"Player/HelmMale25.bmd", "Player/ArmorMale25.bmd", "Player/PantMale25.bmd", "Player/GloveMale25.bmd", "Player/BootMale25.bmd"};
// 230, 248, 250 and 705 all have the body "NPC/Man01.bmd" and are told apart by their parts alone.
// This set mixes the two series, head and boots from 01 with upper body and gloves from 02, so the
// digits in it are not meant to agree.
constexpr std::uint16_t P6[] = {230};
constexpr std::string_view PARTS6[] = {"NPC/ManHead01.bmd", "NPC/ManUpper02.bmd", "NPC/ManGloves02.bmd", "NPC/ManBoots01.bmd"};
// 705 borrows the whole appearance of 248: same body, same scale of 0.9 and the same four parts.
// Only the display name differs, which is why they share a row here but not among the looks.
constexpr std::uint16_t P7[] = {248, 705};
constexpr std::string_view PARTS7[] = {"NPC/ManHead02.bmd", "NPC/ManUpper02.bmd", "NPC/ManGloves02.bmd", "NPC/ManBoots02.bmd"};
constexpr std::uint16_t P8[] = {250};
constexpr std::string_view PARTS8[] = {"NPC/ManHead01.bmd", "NPC/ManUpper01.bmd", "NPC/ManGloves01.bmd", "NPC/ManBoots01.bmd"};
// The sets vary in length: three parts here, four for 255, five for the armor sets and one for the
// skeletons. Code that draws them has to go by the size of the span and can't expect a given piece
// at a fixed position.
constexpr std::uint16_t P9[] = {253};
constexpr std::string_view PARTS9[] = {"NPC/GirlHead01.bmd", "NPC/GirlUpper01.bmd", "NPC/GirlLower01.bmd"};
constexpr std::uint16_t P10[] = {255};
constexpr std::string_view PARTS10[] = {"NPC/FemaleHead02.bmd", "NPC/FemaleUpper02.bmd", "NPC/FemaleLower02.bmd", "NPC/FemaleBoots02.bmd"};

// The order of rows has no effect beyond the positions in PARTS_INDEX. look() asks for the look
// row first and stops when there is none, so a number listed only here would not be drawn at all.
// The numbers listed now all have a look row as well, and a new one needs both.
constexpr PartsRow PARTS_ROWS[] = {
    {P0, PARTS0},  // 14
    {P1, PARTS1},  // 15, 236
    {P2, PARTS2},  // 16
    {P3, PARTS3},  // 34
    {P4, PARTS4},  // 229, 247, 249, 371
    {P5, PARTS5},  // 257
    {P6, PARTS6},  // 230
    {P7, PARTS7},  // 248, 705
    {P8, PARTS8},  // 250
    {P9, PARTS9},  // 253
    {P10, PARTS10},  // 255
};
// Only the number of rows is pinned for the parts. There is no check on repeated numbers as there
// is for the looks, and index_rows keeps the first row for a number listed twice, so a later set
// for the same number would have no effect.
static_assert(std::size(PARTS_ROWS) == 11, "one row per listed part set");

// The index is built while compiling, so a lookup at run time is one bounds test and one array
// read, with no set-up order to respect. It has 1174 slots, 0 to 1173, and those without a look
// hold NO_ROW.
constexpr auto LOOK_INDEX = index_rows(LOOK_ROWS);
// Parts need an index of their own, because a row position is valid only for the table it was
// built from. 705 is in row 249 of the looks and in row 7 of the parts.
constexpr auto PARTS_INDEX = index_rows(PARTS_ROWS);
// This total counts listings, repeated ones included, so alone it doesn't show that the numbers
// differ. It does so together with the next check, which counts filled slots: a number listed
// twice fills one slot but counts as two listings.
static_assert(numbers_in(LOOK_ROWS) == 381, "every number with a look appears once");
// If 433 were added to B84 while still in B85, the listings would rise to 382 and the filled slots
// would stay at 381. Both checks need the same figure, so raise them by one for each new number
// and leave them alone when a number only moves to another row.
static_assert(indexed(LOOK_INDEX) == 381, "no number appears in two look rows");

}  // namespace

// Returns a pointer into the constant table, so it stays valid for the whole run and must not be
// freed. It is null for a gap such as 42 and for numbers above 1173, which makes the null test
// part of each call; look() and table_scale() both do it before reading the row.
const LookRow* look_row(std::uint16_t number) {
    const auto i = at(LOOK_INDEX, number);
    // The optional is tested, not the position in it: monster 0 is in row 0, and a test of the
    // value would turn it into a missing look.
    return i ? &LOOK_ROWS[*i] : nullptr;
}

// A number without parts gives an empty span and not an error, so the caller can loop over the
// result without a test. look_parts(705) finds row 7 and returns its four paths, while
// look_parts(0) returns none. The span points into static arrays and can be kept.
std::span<const std::string_view> look_parts(std::uint16_t number) {
    const auto i = at(PARTS_INDEX, number);
    // The empty span has to be spelled with its type, because bare braces can't stand as an
    // operand of the conditional operator.
    return i ? PARTS_ROWS[*i].parts : std::span<const std::string_view>{};
}

}  // namespace monsters::internal
