/*
 * Pins the numbering of resource ids and the lookups built on it: number to name, name to number,
 * and number to current handle. Fonts come first, then images, then sounds, with a few unused
 * numbers between the images. The expected numbers are written out because other code does
 * arithmetic on them, and the last test compares the compiled names with the text table. Handles
 * are globals, so the test that sets them also puts them back.
 */
#include "game/kit/ResourceIds.h"

#include "tests/game/kit/TableSource.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Veze
{
namespace
{

TEST(ResourceIdsTest, StringIdOfANumber)
{
    struct Case
    {
        int id;
        const char* stringId;
    } cases[] = {
        {0, "FONT_BONK"},
        {25, "FONT_STAGE"},
        {26, "IMAGE_01_PULSE_NORMAL"},
        {34, "IMAGE_BALL"},
        {554, "IMAGE_ZOOMCAM_RIGHT"},
        {555, "SOUND_AAH"},
        {636, "SOUND_WOOSH"},
        // Unused numbers, the id count and numbers outside the range give the empty string.
        {68, ""},
        {182, ""},
        {206, ""},
        {637, ""},
        {-1, ""},
        {1 << 30, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(GetStringIdById(c.id), c.stringId) << c.id;
}

// A name that is not found gives 637, the id count, which is one past the last valid id. Case, a
// trailing space and a bare prefix all prevent a match, and null is accepted as not found.
TEST(ResourceIdsTest, NumberOfAStringIdMatchesExactly)
{
    struct Case
    {
        const char* stringId;
        int id;
    } cases[] = {
        {"IMAGE_BALL", 34},         {"SOUND_WOOSH", 636},
        {"FONT_BONK", 0},           {"IMAGE_IP_3_B", IMAGE_IP_3_B_ID},
        {"image_ball", 637},        {"", 637},
        {"IMAGE_BALL ", 637},       {"IMAGE_", 637},
        {nullptr, RESOURCE_ID_MAX},
    };
    // Streaming a null character pointer is not allowed, so the message substitutes a text for it.
    for (const auto& c : cases)
        EXPECT_EQ(GetIdByStringId(c.stringId), c.id) << (c.stringId ? c.stringId : "(null)");
}

TEST(ResourceIdsTest, EveryIdRoundTripsAndHasTheNumbersOfItsKind)
{
    int count = 0;
    for (int id = 0; id < RESOURCE_ID_MAX; ++id)
    {
        const std::string name = GetStringIdById(id);
        if (name.empty())
            continue;
        ++count;
        EXPECT_EQ(GetIdByStringId(name.c_str()), id) << name;
        // The kinds occupy consecutive ranges, so two upper bounds are enough to choose the
        // prefix: id 25 is still a font, 26 the first image, 555 the first sound.
        const char* prefix = id <= LAST_FONT_ID ? "FONT_" : id <= LAST_IMAGE_ID ? "IMAGE_" : "SOUND_";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << name;
        EXPECT_EQ(gResources[id] == nullptr, false) << name;
    }
    // Ids 0 to 636 are 637 numbers, and three of them are unused.
    EXPECT_EQ(count, 634);
    // The table is read at 637 too, so it needs a null entry after the last id.
    for (int unused : {68, 182, 206, 637})
        EXPECT_EQ(gResources[unused], nullptr) << unused;
}

// Other code selects a member of these runs as the first id plus an index.
TEST(ResourceIdsTest, IndexedRunsKeepTheirNumbers)
{
    // Both ends are pinned because an id inserted within a run would leave its first number alone
    // and move only the last. For example, 108 to 119 holds the twelve large portraits.
    struct Run
    {
        int first;
        int last;
        int firstNumber;
        int lastNumber;
    } runs[] = {
        {IMAGE_01_PULSE_NORMAL_ID, IMAGE_05_PULSE2_POWERUP_ID, 26, 30},
        {IMAGE_CHARSEL_01_DROSK_LARGE_ID, IMAGE_CHARSEL_12_QUESTIONMARK_ID, 108, 119},
        {IMAGE_CHR_CHARACTER01_ID, IMAGE_CHR_CHARACTER10_ID, 123, 132},
        {IMAGE_CHR_VOVOZE_CHARACTER01_ID, IMAGE_CHR_VOVOZE_CHARACTER11_ID, 135, 145},
        {IMAGE_DLG_INSTRUCTIONS_ID, IMAGE_DLG_INSTRUCTIONS4_ID, 174, 177},
        {IMAGE_FEVERSTAR00_ID, IMAGE_FEVERSTAR11_ID, 217, 228},
        {IMAGE_TR_BADGE00_ID, IMAGE_TR_BADGE12_TROPHY_GRANDMASTER_ID, 490, 502},
        {IMAGE_TR_VOVOZE_PORTRAIT_01_ID, IMAGE_TR_VOVOZE_PORTRAIT_11_ID, 515, 525},
        {SOUND_POWERUP_00_GUIDE_ID, SOUND_POWERUP_10_LIGHTNING_ID, 605, 615},
    };
    for (const auto& r : runs)
    {
        EXPECT_EQ(r.first, r.firstNumber);
        EXPECT_EQ(r.last, r.lastNumber);
    }
    // Samples the inside of two runs, which the end checks do not see: 217 + 7 is 224 and must be
    // star 07, and 605 + 9 is 614 and must be power-up 09.
    EXPECT_STREQ(GetStringIdById(IMAGE_FEVERSTAR00_ID + 7), "IMAGE_FEVERSTAR07");
    EXPECT_STREQ(GetStringIdById(SOUND_POWERUP_00_GUIDE_ID + 9), "SOUND_POWERUP_09_ZEN");
}

TEST(ResourceIdsTest, HandleLookupsReadTheCurrentHandleOfTheirKindOnly)
{
    EXPECT_EQ(GetImageById(34), nullptr);
    EXPECT_EQ(GetFontById(0), nullptr);
    EXPECT_EQ(GetSoundById(555), 0);

    // Only the addresses of these bytes matter. The lookups return the handle without following
    // it, so no real image or font is needed.
    static char fakeImage, fakeFont;
    IMAGE_BALL = reinterpret_cast<Image*>(&fakeImage);
    FONT_BONK = reinterpret_cast<Font*>(&fakeFont);
    SOUND_AAH = 17;
    EXPECT_EQ(GetImageById(34), IMAGE_BALL);
    EXPECT_EQ(GetFontById(0), FONT_BONK);
    EXPECT_EQ(GetSoundById(555), 17);

    // A number of another kind, an unused number or one out of range reads nothing.
    EXPECT_EQ(GetImageById(0), nullptr);
    EXPECT_EQ(GetFontById(34), nullptr);
    EXPECT_EQ(GetSoundById(34), 0);
    // Covers a negative number, the three unused ids, the count itself, the number after it and a
    // very large one.
    for (int outside : {-1, 68, 182, 206, 637, 638, 1 << 30})
    {
        EXPECT_EQ(GetImageById(outside), nullptr) << outside;
        EXPECT_EQ(GetFontById(outside), nullptr) << outside;
        EXPECT_EQ(GetSoundById(outside), 0) << outside;
    }

    // The handles outlive this test, and two of them would go on pointing at objects that are not
    // an image or a font.
    IMAGE_BALL = nullptr;
    FONT_BONK = nullptr;
    SOUND_AAH = 0;
}

// The compiled ids are those of the table they are generated from.
TEST(ResourceIdsTest, MatchesItsTableSource)
{
    std::istringstream table(Veze::Test::ReadTableSource("resource_ids.txt"));
    std::string line;
    int rows = 0;
    while (std::getline(table, line))
    {
        // Blank lines and lines starting with # are not rows, so they are neither compared nor
        // counted.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        int number = -1;
        std::string name;
        row >> number >> name;
        EXPECT_STREQ(GetStringIdById(number), name.c_str()) << line;
        ++rows;
    }
    // The loop checks only rows that are present. The count, equal to that of the named ids,
    // catches a name that is compiled in but has no row.
    EXPECT_EQ(rows, 634);
}

} // namespace
} // namespace Veze
