// The achievement catalogue's rows, in the order the score service's sync walks them.
#include "game/app/AchievementInfo.h"

#include "game/kit/ResourceIds.h"

namespace Veze
{
namespace
{

// Position matters as well as content, since a row is looked up by its index. The picture numbers
// do not give that index: row 16 shows portrait 06 and row 17 portrait 03, so sorting by picture
// would change which achievement an index means. Each row holds the address of a global image
// handle, not the picture, so the table can be a compile-time constant although pictures are bound
// later. The declared size makes a 30th row a compile error, but a missing one compiles and leaves
// a last row of null pointers.
constexpr AchievementInfo kAchievements[kNumAchievementInfos] = {
    {&IMAGE_TR_BADGE00, L"First Drosk", L"First Drosk", "Gorvel_HD_First_Drosk"},
    {&IMAGE_TR_BADGE01, L"Mulitball Madness", L"Mulitball Madness", "Gorvel_HD_Multiball_Madness"},
    {&IMAGE_TR_BADGE02, L"Eye of the Pyramid", L"Eye of the Pyramid", "Gorvel_HD_Eye_of_the_Pyramid"},
    {&IMAGE_TR_BADGE03, L"Big Bang", L"Big Bang", "Gorvel_HD_Big_Bang"},
    {&IMAGE_TR_BADGE04, L"Flipper Maniac", L"Flipper Maniac", "Gorvel_HD_Flipper_Maniac"},
    {&IMAGE_TR_BADGE05, L"Spooktacular", L"Spooktacular", "Gorvel_HD_Spooktacular"},
    {&IMAGE_TR_BADGE06, L"Flower Power", L"Flower Power", "Gorvel_HD_Flower_Power"},
    {&IMAGE_TR_BADGE07, L"Hat Trick", L"Hat Trick", "Gorvel_HD_Hat_Trick"},
    {&IMAGE_TR_BADGE08, L"Hot Stuff", L"Hot Stuff", "Gorvel_HD_Hot_Stuff"},
    {&IMAGE_TR_BADGE09, L"Zen Maniac", L"Zen Maniac", "Gorvel_HD_Zen_Maniac"},
    {&IMAGE_TR_BADGE10_TROPHY_STAGES, L"Gorvel Graduate", L"Gorvel Graduate", "Gorvel_HD_Gorvel_Graduate"},
    {&IMAGE_TR_BADGE11_TROPHY_CHALLENGES, L"Gorvel Professor", L"Gorvel Professor",
     "Gorvel_HD_Gorvel_Professor"},
    // The same badge as the graduate's.
    {&IMAGE_TR_BADGE10_TROPHY_STAGES, L"Gorvel Doctor", L"Gorvel Doctor", "Gorvel_HD_Gorvel_Doctor"},
    {&IMAGE_DLG_TROPHY_ACED, L"Ace of Gorvel", L"Ace of Gorvel", "Gorvel_HD_Ace_of_Gorvel"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_01, L"Undercover Unicorn", L"Undercover Unicorn", "Gorvel_HD_Undercover_Unicorn"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_02, L"Rad Scientist", L"Rad Scientist", "Gorvel_HD_Rad_Scientist"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_06, L"Impressive Painter", L"Impressive Painter", "Gorvel_HD_Impressive_Painter"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_03, L"Circus Daredevil", L"Circus Daredevil", "Gorvel_HD_Circus_Daredevil"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_04, L"Perfect Bowler", L"Perfect Bowler", "Gorvel_HD_Perfect_Bowler"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_05, L"Raging Haiju", L"Raging Haiju", "Gorvel_HD_Raging_Kaiju"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_07, L"World Traveler", L"World Traveler", "Gorvel_HD_World_Traveler"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_09, L"Firefighter", L"Firefighter", "Gorvel_HD_Firefighter"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_08, L"Treasure Hunter", L"Treasure Hunter", "Gorvel_HD_Treasure_Hunter"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_10, L"Rock Legend", L"Rock Legend", "Gorvel_HD_Rock_Legend"},
    {&IMAGE_TR_VOVOZE_PORTRAIT_11, L"Power Surge", L"Power Surge", "Gorvel_HD_Power_Surge"},
    {&IMAGE_TR_VOVOZE_ADV, L"Vovoze Graduate", L"Vovoze Graduate", "Gorvel_HD_Vovoze_Graduate"},
    {&IMAGE_TR_VOVOZE_MASTER3, L"Vovoze Doctor", L"Vovoze Doctor", "Gorvel_HD_Vovoze_Doctor"},
    {&IMAGE_TR_VOVOZE_MASTER2, L"Vovoze Professor", L"Vovoze Professor", "Gorvel_HD_Vovoze_Professor"},
    {&IMAGE_TR_VOVOZE_MASTER1, L"Ace of Aces", L"Ace of Aces", "Gorvel_HD_Ace_of_Aces"},
};

} // namespace

// Gives other sources their way to the table, which has internal linkage here. The caller gets a
// read-only view and must not delete it; the pointer may be kept, as the rows are never rebuilt or
// moved.
const AchievementInfo* GetAchievementInfos()
{
    // The array decays to a pointer to row 0, so its length is lost: callers must bound their
    // index by kNumAchievementInfos, 0 to 28.
    return kAchievements;
}

} // namespace Veze
