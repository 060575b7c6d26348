// The generated bundle: the generator writes the same bytes every run; every resource group
// loads through the real resource manager and binds through the real binders and unpackers
// with no handle left empty; the pictures have the shapes the drawing code relies on; every
// sound and music track decodes and is not silent; the character catalogue names the eleven
// characters in order; the launch picture is turned for the landscape window.
#include "framework/app/AppPropertyTables.h"
#include "framework/app/ImageLoading.h"
#include "framework/data/ConfigParser.h"
#include "framework/data/PropertiesParser.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageLib.h"
#include "framework/platform/host/NativeServices.h"
#include "framework/resources/ResourceManager.h"
#include "framework/util/StringUtil.h"
#include "game/board/Hole.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceBinding.h"
#include "game/kit/ResourceGroupTable.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/SunLayout.h"
#include "tests/framework/app/TestApp.h"
#include "tests/support/TempDir.h"
#include "tests/tools/content/LoadedBundle.h"
#include "tools/content/Audio.h"
#include "tools/levels/Cast.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "tests/support/SourceRoot.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

namespace Veze
{
namespace
{

using Test::kBundle;
using Test::kPrefix;
using Test::LoadedBundle;
using Test::PixelOf;

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadTree(const std::string& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = Veze::Test::ReadFile(entry.path().string());
    return files;
}

TEST(ContentGenerator, WritesTheSameBytesOnEveryRunAndNothingOutsideItsFolder)
{
    Veze::Test::TempDir dir("bundle");
    const std::string out = dir.File("again");
    const std::string command = std::string(DARADUVOV_CONTENTGEN) + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto first = ReadTree(kBundle);
    const auto second = ReadTree(out);
    ASSERT_GT(first.size(), 100u);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first)
    {
        auto other = second.find(name);
        ASSERT_NE(other, second.end()) << name;
        EXPECT_TRUE(bytes == other->second) << name << " differs between two runs";
    }
    // Only the bundle itself is left: no temporary or old folder beside it.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(LoadedBundle, EveryGroupLoadsAndEveryIdIsBound)
{
    LoadAll();
    EXPECT_EQ(Manager().mFontMap.size(), 26u);
    EXPECT_EQ(Manager().mSoundMap.size(), 82u);
    EXPECT_EQ(Manager().mAtlasMap.size(), 29u);
    EXPECT_EQ(Manager().mAtlasImageMap.size(), 460u);
    for (int n = FIRST_FONT_ID; n <= LAST_SOUND_ID; ++n)
    {
        const std::string id = GetStringIdById(n);
        if (id.empty())
            continue;
        if (n <= LAST_FONT_ID)
            EXPECT_NE(GetFontById(n), nullptr) << id;
        else if (n <= LAST_IMAGE_ID)
            EXPECT_NE(GetImageById(n), nullptr) << id;
        else
        {
            auto record = Manager().mSoundMap.find(id);
            ASSERT_NE(record, Manager().mSoundMap.end()) << id;
            EXPECT_GE(static_cast<SoundRes*>(record->second.get())->mSoundId, 0) << id;
            EXPECT_EQ(GetSoundById(n), static_cast<SoundRes*>(record->second.get())->mSoundId) << id;
        }
    }
    // Every record sits in the group that the group table names.
    for (const ResourceGroupInfo& group : gResourceGroups)
        for (const ResourceGroupMember& member : group.mMembers)
        {
            const std::string id = GetStringIdById(member.mId);
            const ResourceManager::ResMap& table = member.mKind == ResourceKind::Font    ? Manager().mFontMap
                                                   : member.mKind == ResourceKind::Sound ? Manager().mSoundMap
                                                   : member.mKind == ResourceKind::Atlas
                                                       ? Manager().mAtlasMap
                                                       : Manager().mImageMap;
            auto record = table.find(id);
            ASSERT_NE(record, table.end()) << id;
            EXPECT_EQ(record->second->mResGroup, group.mName) << id;
        }
    for (const AtlasInfo& atlas : gAtlases)
        for (ResourceId sub : atlas.mSubImages)
        {
            auto record = Manager().mAtlasImageMap.find(GetStringIdById(sub));
            ASSERT_NE(record, Manager().mAtlasImageMap.end());
            EXPECT_EQ(record->second->mResGroup, atlas.mGroup);
            EXPECT_EQ(static_cast<AtlasImageRes*>(record->second.get())->mAtlas,
                      Manager().mAtlasMap.at(GetStringIdById(atlas.mAtlasId)).get());
        }
    EXPECT_GT(GetFontById(FONT_STAGE_ID)->StringWidth(L"Stage 1"), 0);
}

// The texts come back as they were written: a line break stays a line break, read by the game's
// own properties reader.
TEST_F(LoadedBundle, TextsKeepTheirLineBreaksAndSpecialCharacters)
{
    AppPropertyTables tables(sApp.get());
    PropertiesParser parser(&tables);
    ASSERT_TRUE(parser.ParsePropertiesFile(kBundle + "properties/default.xml"));
    const VezeString replayDone = sApp->GetString("717", VezeString());
    EXPECT_EQ(std::count(replayDone.begin(), replayDone.end(), L'\n'), 2) << WStringToString(replayDone);
    EXPECT_EQ(replayDone.find(L'&'), VezeString::npos);
    EXPECT_EQ(sApp->GetString("168", VezeString()).find(L'&'), VezeString::npos);
    // A space at the text's start stays: the results put this word right after a label.
    EXPECT_EQ(WStringToString(sApp->GetString("578", VezeString())), " Aced!!");
    // So do two spaces between sentences, which the reader would fold into one.
    EXPECT_EQ(WStringToString(sApp->GetString("423", VezeString())),
              "Your game session will be saved upon leaving.  Do you want to continue?");
}

TEST_F(LoadedBundle, PicturesHaveTheShapesTheDrawingCodeReliesOn)
{
    LoadAll();
    struct Grid
    {
        int mId;
        int mMinRows, mMaxRows, mMinCols, mMaxCols;
    };
    const Grid grids[] = {
        {IMAGE_LIGHTNING_SPARK_ID, 1, 1, 4, 64},
        {IMAGE_01_PULSE_NORMAL_ID, 1, 1, 2, 64},
        {IMAGE_02_PULSE_GOAL_ID, 1, 1, 2, 64},
        {IMAGE_03_PULSE_SCORE_ID, 1, 1, 2, 64},
        {IMAGE_04_PULSE_POWERUP_ID, 1, 1, 2, 64},
        {IMAGE_05_PULSE2_POWERUP_ID, 1, 1, 2, 64},
        {IMAGE_IP_SHOOTER_ID, 3, 3, 1, 1},
        {IMAGE_IP_BANNERS_ID, 11, 11, 2, 2},
        {IMAGE_BUTTON_ORANGE_ID, 2, 2, 1, 1},
        {IMAGE_MM_BUTTON_BLUE_ID, 2, 2, 1, 1},
        {IMAGE_MM_VOVOZE_BUTTON_PURPLE_ID, 2, 2, 1, 1},
        {IMAGE_DLG_PLAYBUTTON3_ID, 2, 2, 1, 1},
        {IMAGE_DLG_BUTTON_GORVEL_ID, 2, 2, 1, 1},
        {IMAGE_DLG_BUTTON_VOVOZE_ID, 2, 2, 1, 1},
        {IMAGE_DLG_BUTTON3_ID, 3, 3, 1, 1},
        {IMAGE_DLG_BUTTON1_ID, 4, 4, 1, 1},
        {IMAGE_DLG_BUTTON2_ID, 3, 3, 1, 1},
        {IMAGE_DLG_GROUPRECT_ID, 3, 3, 3, 3},
        {IMAGE_DLG_TEXTRECT_ID, 3, 3, 3, 3},
        {IMAGE_DLG_SELECTORFRAME_ID, 3, 3, 3, 3},
        {IMAGE_DLG_DIALOGBOX_ID, 3, 3, 3, 3},
        {IMAGE_DLG_TEXTBOX_ID, 3, 3, 3, 3},
        {IMAGE_DLG_THUMBFRAME_ID, 1, 1, 1, 1},
        {IMAGE_CHR_CHARACTERS_ID, 2, 2, 7, 7},
        {IMAGE_HELP_ICONS_ID, 4, 64, 12, 64},
        {IMAGE_TIPARROW_ID, 1, 1, 2, 2},
        {IMAGE_SCREENFRAMEFF_ID, 2, 2, 1, 1},
        {IMAGE_SCREENFRAMEFIRE_ID, 2, 2, 1, 1},
        {IMAGE_COINHILIGHT_ID, 1, 1, 2, 2},
        {IMAGE_SPIN_RIMLIGHT2_ID, 1, 1, 2, 2},
        {IMAGE_FLECK_ID, 1, 1, 4, 4},
        {IMAGE_SPOOKYPOOF1_ID, 1, 1, 2, 2},
        {IMAGE_SPOOKYPOOF2_ID, 1, 1, 2, 2},
    };
    for (const Grid& g : grids)
    {
        const Image* image = ImageOf(g.mId);
        ASSERT_NE(image, nullptr) << GetStringIdById(g.mId);
        SCOPED_TRACE(GetStringIdById(g.mId));
        EXPECT_GE(image->mNumRows, g.mMinRows);
        EXPECT_LE(image->mNumRows, g.mMaxRows);
        EXPECT_GE(image->mNumCols, g.mMinCols);
        EXPECT_LE(image->mNumCols, g.mMaxCols);
        EXPECT_EQ(image->mWidth % image->mNumCols, 0);
        EXPECT_EQ(image->mHeight % image->mNumRows, 0);
    }
    // Cel counts the effects step through.
    for (const auto& [id, cels] : std::vector<std::pair<int, int>>{{IMAGE_STORY_ROCKETFIRE_ID, 30},
                                                                   {IMAGE_SPIN_RANDOMTEXT_ID, 10},
                                                                   {IMAGE_SPIN_RANDOMTEXTON_ID, 10},
                                                                   {IMAGE_XFEVER_ID, 26}})
        EXPECT_GE(ImageOf(id)->mNumRows * ImageOf(id)->mNumCols, cels) << GetStringIdById(id);

    // The thumbnail sheets share one cel size.
    const Image* thumbs = ImageOf(IMAGE_LS_THUMBNAILS_GORVEL_ID);
    for (int id :
         {IMAGE_LS_THUMBNAILS_GORVEL2_ID, IMAGE_LS_THUMBNAILS_VOVOZE_ID, IMAGE_LS_THUMBNAILS_VOVOZE2_ID})
    {
        EXPECT_EQ(ImageOf(id)->GetCelWidth(), thumbs->GetCelWidth());
        EXPECT_EQ(ImageOf(id)->GetCelHeight(), thumbs->GetCelHeight());
    }
    // Runs: bricks with their lit twins four later, bonus pictures five apart, pegs with larger
    // twins, twelve fever stars.
    for (int i = 0; i < 4; ++i)
    {
        const int lit = IMAGE_BRICK0_ID + i + 4;
        EXPECT_EQ(ImageOf(IMAGE_BRICK0_ID + i)->mWidth, ImageOf(lit)->mWidth);
        const uint32_t plain = PixelOf(Manager(), GetStringIdById(IMAGE_BRICK0_ID + i), 32, 12);
        const uint32_t bright = PixelOf(Manager(), GetStringIdById(lit), 32, 12);
        auto luma = [](uint32_t p) { return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF); };
        EXPECT_GT(luma(bright), luma(plain)) << "brick " << i;
    }
    // A bonus hole draws the lit twin 15 board units (19 pixels) higher than its plain picture:
    // the twin reaches as far round the plain one on every side, so that it stands centred on it.
    for (int i = 0; i < 5; ++i)
    {
        const Image* lit = ImageOf(IMAGE_BONUS_00_100000LIGHT_ID + i);
        const Image* plain = ImageOf(IMAGE_BONUS_05_100000_ID + i);
        EXPECT_EQ(lit->mWidth - plain->mWidth, 2 * 19) << GetStringIdById(IMAGE_BONUS_00_100000LIGHT_ID + i);
        EXPECT_EQ(lit->mHeight - plain->mHeight, 2 * 19)
            << GetStringIdById(IMAGE_BONUS_00_100000LIGHT_ID + i);
    }
    for (int i = 0; i < 32; i += 2)
        EXPECT_GT(ImageOf(IMAGE_BALLPEG0_ID + i + 1)->mWidth, ImageOf(IMAGE_BALLPEG0_ID + i)->mWidth);
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(ImageOf(IMAGE_FEVERSTAR00_ID + i), nullptr);

    // The circle is a white disc on transparency.
    const Image* circle = ImageOf(IMAGE_CIRCLE_ID);
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_CIRCLE", circle->mWidth / 2, circle->mHeight / 2), 0xFFFFFFFFu);
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_CIRCLE", 0, 0) >> 24, 0u);
    // The aiming line is solid white down its middle column.
    const Image* guide = ImageOf(IMAGE_GUIDERECT_ID);
    const uint32_t middle = PixelOf(Manager(), "IMAGE_GUIDERECT", guide->mWidth / 2, guide->mHeight / 2);
    EXPECT_EQ(middle, 0xFFFFFFFFu);
    for (int y = 0; y < guide->mHeight; ++y)
        EXPECT_GT(PixelOf(Manager(), "IMAGE_GUIDERECT", guide->mWidth / 2, y) >> 24, 0u) << y;
    // A stretch box is one box cut in thirds: the middle of its corner cel lies inside it, the
    // dialog frame's top third is a title band over the rows the game's own fill leaves out, its
    // middle third is clear for that fill, and a scroll shadow reaches past the 20 rows the scroll
    // area hides.
    const Image* box = ImageOf(IMAGE_DLG_DIALOGBOX_ID);
    ASSERT_GE(box->mHeight / 3, DIALOG_FILL_MARGIN_TOP);
    EXPECT_GE(PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", 16, 16) >> 24, 0xE0u);
    EXPECT_GE(PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, box->mHeight / 3 - 8) >> 24, 0xE0u);
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, box->mHeight / 2) >> 24, 0u);
    // The band's own colour ends above the update notice's framed text area, which begins
    // UPDATEAVAILSCREEN_WIN_OFFSET_TOP + the inset - the frame's reach down a full-screen page:
    // there the dialog's fill colour goes on.
    const int frameTop = UPDATEAVAILSCREEN_WIN_OFFSET_TOP + ZOZUVA_DIALOG_INSET_Y - 6;
    for (int y = frameTop; y < box->mHeight / 3; ++y)
        EXPECT_NE(PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, y) & 0xFFFFFFu,
                  PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, 16) & 0xFFFFFFu)
            << y;
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, frameTop + 5) & 0xFFFFFFu, 0x520912u)
        << std::hex << PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, frameTop + 5);
    // The titles stand across the band's end: from the band down to the fill (whose stripes begin
    // at frameTop - 1) the rows change by small steps, with no edge and no line behind their
    // letters.
    const auto channel = [&](int y, int shift)
    { return int(PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, y) >> shift & 0xFF); };
    for (int shift : {0, 8, 16})
        for (int y = 17; y < frameTop - 1; ++y)
            EXPECT_LE(std::abs(channel(y, shift) - channel(y - 1, shift)), 4) << "row " << y << ", bits " << shift;
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_DLG_GROUPRECT", 16, 16) >> 24,
              PixelOf(Manager(), "IMAGE_DLG_GROUPRECT", 24, 24) >> 24);
    EXPECT_GT(ImageOf(IMAGE_DLG_SCROLLSHADOW_TOP_ID)->mHeight, 20 + 16);
    // A scroll area draws its shadows across its width, at most the screen's: a shadow narrower
    // than that would be stretched, and its ends would fade into the clear pixels round it on the
    // sheet, lighting the corners of a row that runs on past the area's side.
    EXPECT_GE(ImageOf(IMAGE_DLG_SCROLLSHADOW_TOP_ID)->mWidth, SCREEN_WIDTH);
    EXPECT_GE(ImageOf(IMAGE_DLG_SCROLLSHADOW_BOTTOM_ID)->mWidth, SCREEN_WIDTH);
    // The results' master stage plate holds the stage's five-segment bar where the dialog draws
    // it, with its frame around it.
    const Image* plate = ImageOf(IMAGE_DLG_MASTERSTAGE_ID);
    const Image* bar = ImageOf(IMAGE_DLG_MASTERSTAGEPROGBAR_ID);
    EXPECT_EQ(bar->GetCelWidth(), END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W[5]);
    EXPECT_GE(plate->mWidth, 2 * END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_X + bar->GetCelWidth());
    EXPECT_GT(plate->mHeight, END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y + bar->GetCelHeight());
    EXPECT_GT(ImageOf(IMAGE_DLG_SCROLLSHADOW_BOTTOM_ID)->mHeight, 20 + 16);
}

// The planks of the scores a duel halves the buckets to that the resource table has none for:
// picture files where the board loads them, each as large as the table's planks, plain and lit.
TEST_F(LoadedBundle, TheHalvedScoresPlanksLieWhereTheBoardLoadsThem)
{
    LoadAll();
    ASSERT_NE(ImageOf(IMAGE_BONUS_07_25000_ID), nullptr);
    ASSERT_NE(ImageOf(IMAGE_BONUS_02_25000LIGHT_ID), nullptr);
    for (const int score : kHalvedBonusHoleScores)
        for (const bool lit : {false, true})
        {
            SCOPED_TRACE(testing::Message() << score << (lit ? " lit" : ""));
            const Image* table = ImageOf(lit ? IMAGE_BONUS_02_25000LIGHT_ID : IMAGE_BONUS_07_25000_ID);
            const std::unique_ptr<DDImage> plank(GetImageFromFile(
                GetResourceDir() + "images/" + VezeAppBase::mResPathPrefix + HalvedPlankFile(score, lit),
                PixelFormat_Default));
            ASSERT_NE(plank, nullptr);
            EXPECT_EQ(plank->mWidth, table->mWidth);
            EXPECT_EQ(plank->mHeight, table->mHeight);
        }
}

TEST_F(LoadedBundle, TheSunsDiscSitsOnThePointItsGlowTurnsAbout)
{
    LoadAll();
    constexpr int kHeight = 768;
    const int pivotX = SunLayout::Scaled(SunLayout::kGlowPivotX, kHeight);
    const int pivotY = SunLayout::Scaled(SunLayout::kGlowPivotY, kHeight);
    const Image* glow = ImageOf(IMAGE_LOAD_SUNGLOW_LOAD_ID);
    EXPECT_EQ(glow->mWidth, 2 * pivotX);
    EXPECT_EQ(glow->mHeight, 2 * pivotY);
    // Brightest where it turns, fading to nothing at its corners.
    EXPECT_GT(PixelOf(Manager(), "IMAGE_LOAD_SUNGLOW_LOAD", pivotX, pivotY) >> 24,
              PixelOf(Manager(), "IMAGE_LOAD_SUNGLOW_LOAD", pivotX / 2, pivotY) >> 24);
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_LOAD_SUNGLOW_LOAD", 0, 0) >> 24, 0u);
    for (const char* disc : {"IMAGE_MM_BLANKSUN", "IMAGE_LOAD_SUNHEAD"})
    {
        SCOPED_TRACE(disc);
        const Image* image = ImageOf(GetIdByStringId(disc));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(SunLayout::Scaled(SunLayout::kDiscOffsetX, kHeight) + image->mWidth / 2, pivotX);
        EXPECT_EQ(SunLayout::Scaled(SunLayout::kDiscOffsetY, kHeight) + image->mHeight / 2, pivotY);
        EXPECT_EQ(PixelOf(Manager(), disc, image->mWidth / 2, image->mHeight / 2) >> 24, 0xFFu);
    }
}

TEST_F(LoadedBundle, FrontEndPicturesHoldWhatTheScreensDrawOnThem)
{
    LoadAll();
    // The certificate, centred on the screen, holds the name field the dialog lays over it with
    // a line under it, the date and the landed stamp.
    const Image* certificate = ImageOf(IMAGE_CERTIFICATE_ID);
    const int left = (SCREEN_WIDTH - certificate->mWidth) / 2;
    EXPECT_GE(NEWUSER_CERTIFICATE_NAME_EDIT_X, left);
    EXPECT_LE(NEWUSER_CERTIFICATE_NAME_EDIT_X + NEWUSER_CERTIFICATE_NAME_EDIT_W, left + certificate->mWidth);
    EXPECT_EQ(NEWUSER_CERTIFICATE_DATE_X, certificate->mWidth / 2);
    EXPECT_GT(certificate->mHeight, NEWUSER_CERTIFICATE_DATE_Y + 20);
    EXPECT_LE(certificate->mHeight, SCREEN_HEIGHT);
    const int stampRadius = ImageOf(IMAGE_MM_VOVOZE_APPROVEDSTAMP_ID)->mHeight / 2;
    EXPECT_LT(NEWUSER_APPROVED_STAMP_Y + stampRadius, certificate->mHeight);
    const int lineY = NEWUSER_CERTIFICATE_NAME_EDIT_Y + NEWUSER_CERTIFICATE_NAME_EDIT_H + 4;
    const int lineX = NEWUSER_CERTIFICATE_NAME_EDIT_X - left + NEWUSER_CERTIFICATE_NAME_EDIT_W / 2;
    const uint32_t onLine = PixelOf(Manager(), "IMAGE_CERTIFICATE", lineX, lineY);
    const uint32_t paper = PixelOf(Manager(), "IMAGE_CERTIFICATE", lineX, lineY - 20);
    EXPECT_LT(onLine & 0xFF, paper & 0xFF) << "a darker line to write the name on";

    // The options dialog's DONE takes the orange button's size and cels on the blue picture.
    EXPECT_EQ(ImageOf(IMAGE_BUTTON_ORANGE_ID)->mWidth, ImageOf(IMAGE_MM_BUTTON_BLUE_ID)->mWidth);
    EXPECT_EQ(ImageOf(IMAGE_BUTTON_ORANGE_ID)->mHeight, ImageOf(IMAGE_MM_BUTTON_BLUE_ID)->mHeight);

    // A volume slider: the bar runs through the knob's centre, and the backdrop drawn left of and
    // above the slider covers the slider and the label's place.
    const Image* bar = ImageOf(IMAGE_DLG_SLIDERHILIGHT_ID);
    EXPECT_EQ(ZOZUVA_BUTTON_SLIDER_OFFSET_Y + bar->mHeight / 2, OPTIONS_SFX_SLIDER_H / 2);
    const Image* backdrop = ImageOf(IMAGE_DLG_SLIDER_ID);
    EXPECT_GE(backdrop->mWidth, -ZOZUVA_BUTTON_SLIDER_X + OPTIONS_SFX_SLIDER_OFFSET_W + bar->mWidth);
    EXPECT_GE(backdrop->mHeight, -ZOZUVA_BUTTON_SLIDER_Y + OPTIONS_SFX_SLIDER_H);
    EXPECT_GT(backdrop->mWidth, 2 * ZOZUVA_BUTTON_TEXT_OFFSET_X);

    // Each thumbnail is its own level's picture; the sheet's row after the edition's last stage
    // stays empty.
    const Image* thumbs = ImageOf(IMAGE_LS_THUMBNAILS_GORVEL_ID);
    const int cw = thumbs->GetCelWidth(), ch = thumbs->GetCelHeight();
    auto cel = [&](const char* sheet, int col, int row)
    {
        const Veze::Test::PicturePixels picture(Manager(), sheet);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < ch; y += 2)
            for (int x = 0; x < cw; x += 2)
                pixels.push_back(picture.At(col * cw + x, row * ch + y));
        return pixels;
    };
    const std::vector<uint32_t> first = cel("IMAGE_LS_THUMBNAILS_GORVEL", 0, 0);
    EXPECT_NE(first, cel("IMAGE_LS_THUMBNAILS_GORVEL", 1, 0));
    EXPECT_NE(first, cel("IMAGE_LS_THUMBNAILS_GORVEL", 0, 1));
    EXPECT_NE(first, cel("IMAGE_LS_THUMBNAILS_VOVOZE", 0, 0));
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_LS_THUMBNAILS_GORVEL2", cw / 2, 5 * ch + ch / 2) >> 24, 0u)
        << "the first edition has eleven stages";
    EXPECT_GT(PixelOf(Manager(), "IMAGE_LS_THUMBNAILS_GORVEL2", cw / 2, 4 * ch + ch / 2) >> 24, 0u);
}

TEST_F(LoadedBundle, StripsLinesAndBandsFitWhatTheirScreensLayOut)
{
    LoadAll();
    // A dialog's title band is opaque: nothing behind the dialog shows through it.
    const Image* box = ImageOf(IMAGE_DLG_DIALOGBOX_ID);
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_DLG_DIALOGBOX", box->mWidth / 2, box->GetCelHeight() / 2) >> 24,
              255u);
    // The board's tickers scroll by the font's height: one line fills the pod, and the next
    // starts below the band the pod is clipped to.
    const Font* ticker = GetFontById(FONT_SMALL_DISP_ID);
    EXPECT_EQ(ticker->mHeight, BOARD_SCORE_POD_HEIGHT);
    EXPECT_GE(ticker->mHeight, BOARD_SCORE_POD_CLIP_OFFSET_Y + BOARD_SCORE_POD_CLIP_HEIGHT);
    // The character dialog's second row of tiles starts where its NEXT and DONE buttons do, so
    // the first row ends above them.
    const Image* tiles = ImageOf(IMAGE_CHR_CHARACTERS_ID);
    EXPECT_EQ(CHAR_DIALOG_CHAR_BUTTON_Y + tiles->GetCelHeight() + CHAR_DIALOG_CHAR_BUTTON_SPACE_Y,
              CHAR_DIALOG_NEXT_BUTTON_Y);
}

// The main menu's bottom buttons, dialog buttons 288 wide, stand in two columns whose rectangles
// overlap by 33: the picture draws nothing in that much of either side, so the buttons drawn
// stand apart and a click on the left one's face never lands in the right one's rectangle.
TEST_F(LoadedBundle, TheDialogButtonLeavesItsSidesClearForTheMenusColumns)
{
    LoadAll();
    const Image* button = ImageOf(IMAGE_DLG_BUTTON3_ID);
    const int side = MAINMENU_BUTTON_W - MAINMENU_HORIZONTAL_BUTTONS_GAP;
    const Veze::Test::PicturePixels pixels(Manager(), "IMAGE_DLG_BUTTON3");
    for (int y = 0; y < button->mHeight; ++y)
        for (int x = 0; x < side; ++x)
        {
            ASSERT_EQ(pixels.Alpha(x, y), 0) << x << "," << y;
            ASSERT_EQ(pixels.Alpha(button->mWidth - 1 - x, y), 0) << x << "," << y;
        }
    EXPECT_EQ(pixels.Alpha(button->mWidth / 2, button->GetCelHeight() / 2), 255);
}

// The bundle says how much of each button picture's sides lies clear, as its pixels show it: the
// screen checks fit every caption to the face between. The dialog button's are the menu columns'
// overlap.
TEST_F(LoadedBundle, TheClearSidesTheBundleNamesAreThoseOfTheButtonPictures)
{
    LoadAll();
    AppPropertyTables tables(sApp.get());
    PropertiesParser parser(&tables);
    ASSERT_TRUE(parser.ParsePropertiesFile(kBundle + "properties/default.xml"));
    const int side = MAINMENU_BUTTON_W - MAINMENU_HORIZONTAL_BUTTONS_GAP;
    EXPECT_EQ(sApp->GetInteger(ButtonClearSideProperty("IMAGE_DLG_BUTTON3", false), 0), side);
    EXPECT_EQ(sApp->GetInteger(ButtonClearSideProperty("IMAGE_DLG_BUTTON3", true), 0), side);
    int named = 0;
    for (int n = FIRST_IMAGE_ID; n <= LAST_IMAGE_ID; ++n)
    {
        const std::string id = GetStringIdById(n);
        const int left = sApp->GetInteger(ButtonClearSideProperty(id, false), 0);
        const int right = sApp->GetInteger(ButtonClearSideProperty(id, true), 0);
        if (left == 0 && right == 0)
            continue;
        SCOPED_TRACE(id);
        ++named;
        const Image* picture = ImageOf(n);
        const Veze::Test::PicturePixels pixels(Manager(), id);
        const auto clearColumn = [&](int x)
        {
            for (int y = 0; y < picture->mHeight; ++y)
                if (pixels.Alpha(x, y) != 0)
                    return false;
            return true;
        };
        for (int x = 0; x < left; ++x)
            ASSERT_TRUE(clearColumn(x)) << x;
        EXPECT_FALSE(clearColumn(left)) << "the face begins at " << left;
        for (int x = 0; x < right; ++x)
            ASSERT_TRUE(clearColumn(picture->mWidth - 1 - x)) << x;
        EXPECT_FALSE(clearColumn(picture->mWidth - 1 - right)) << "the face ends " << right << " from the right";
    }
    EXPECT_GT(named, 10) << "every button picture says its sides";
}

// The board's MENU button stands 8 pixels left of the screen: its picture leaves those columns
// clear, and its face is a whole rounded button in each cel, not one cut off at the top.
TEST_F(LoadedBundle, TheBoardsMenuButtonLeavesItsLeftColumnsClearAndRoundsItsTop)
{
    LoadAll();
    const Image* menu = ImageOf(IMAGE_IP_MENU_ID);
    const int clear = -BOARD_MENU_BUTTON_X;
    const Veze::Test::PicturePixels pixels(Manager(), "IMAGE_IP_MENU");
    for (int y = 0; y < menu->mHeight; ++y)
        for (int x = 0; x < clear; ++x)
            ASSERT_EQ(pixels.Alpha(x, y), 0) << x << "," << y;
    for (int top = 0; top < menu->mHeight; top += menu->GetCelHeight())
    {
        SCOPED_TRACE(top);
        EXPECT_EQ(pixels.Alpha(clear + 8, top + 1), 0) << "a rounded corner";
        EXPECT_EQ(pixels.Alpha(menu->mWidth - 8, top + 1), 0) << "a rounded corner";
        EXPECT_EQ(pixels.Alpha((clear + menu->mWidth) / 2, top + menu->GetCelHeight() / 2), 255);
    }
}

TEST(GeneratedMoreGames, EveryListedTileCarriesItsGamesNameBesideItsPicture)
{
    // The list draws the pictures alone, so each tile holds its game's name: white lettering in
    // the part right of the creature, on a panel that is nowhere near white.
    const std::string folder = kBundle + "net_content/" + kPrefix;
    const std::string list = Veze::Test::ReadFile(folder + "more_games.xml");
    const std::regex entry("<entry image=\"([^\"]+)\" link=\"https://[^\"]+\"");
    int tiles = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), entry); it != std::sregex_iterator(); ++it)
    {
        SCOPED_TRACE((*it)[1].str());
        ++tiles;
        std::unique_ptr<ImageLib::Image> tile(ImageLib::GetImage(folder + (*it)[1].str(), false));
        ASSERT_NE(tile, nullptr);
        auto whiteIn = [&](int from, int to)
        {
            int white = 0;
            for (int y = 0; y < tile->mHeight; ++y)
                for (int x = from; x < to; ++x)
                {
                    const uint32_t p = tile->mBits[size_t(y * tile->mWidth + x)];
                    white += (p & 0xFF) > 235 && (p >> 8 & 0xFF) > 235 && (p >> 16 & 0xFF) > 235 &&
                             p >> 24 == 0xFF;
                }
            return white;
        };
        EXPECT_GT(tile->mWidth, 2 * tile->mHeight) << "room for a name beside the creature";
        EXPECT_GT(whiteIn(tile->mHeight, tile->mWidth), 1000) << "the name's lettering";
    }
    EXPECT_EQ(tiles, 3);
}

TEST_F(LoadedBundle, TheDetailsPanelsRingAndCornersOnlyEdgeItsPicture)
{
    LoadAll();
    // The panel's picture is a thumbnail cel less its trim; the ring is that size and clear
    // inside, the corner pieces are small and clear where the picture shows.
    const Image* thumbs = ImageOf(IMAGE_LS_THUMBNAILS_GORVEL_ID);
    const Image* ring = ImageOf(IMAGE_DLG_THUMBFRAME_ID);
    EXPECT_EQ(ring->mWidth, thumbs->GetCelWidth() - IPAD_THUMB_FRAME_OFFSET_W);
    EXPECT_EQ(ring->mHeight, thumbs->GetCelHeight() - IPAD_THUMB_FRAME_OFFSET_H);
    EXPECT_GT(PixelOf(Manager(), "IMAGE_DLG_THUMBFRAME", ring->mWidth / 2, 1) >> 24, 0u);
    for (int x : {8, ring->mWidth / 2, ring->mWidth - 9})
        for (int y : {8, ring->mHeight / 2, ring->mHeight - 9})
            EXPECT_EQ(PixelOf(Manager(), "IMAGE_DLG_THUMBFRAME", x, y) >> 24, 0u) << x << "," << y;
    struct Corner
    {
        const char* mId;
        int mOuterX, mOuterY;
    };
    for (const Corner& c :
         {Corner{"IMAGE_DLG_THUMBCORNER_TL", 0, 0}, Corner{"IMAGE_DLG_THUMBCORNER_TR", 1, 0},
          Corner{"IMAGE_DLG_THUMBCORNER_BL", 0, 1}, Corner{"IMAGE_DLG_THUMBCORNER_BR", 1, 1}})
    {
        SCOPED_TRACE(c.mId);
        const Image* corner = ImageOf(GetIdByStringId(c.mId));
        ASSERT_NE(corner, nullptr);
        EXPECT_LE(corner->mWidth, ring->mWidth / 8);
        EXPECT_LE(corner->mHeight, ring->mHeight / 8);
        const int last = corner->mWidth - 1;
        EXPECT_GT(PixelOf(Manager(), c.mId, c.mOuterX * last, c.mOuterY * last) >> 24, 0u);
        EXPECT_EQ(PixelOf(Manager(), c.mId, (1 - c.mOuterX) * last, (1 - c.mOuterY) * last) >> 24, 0u);
    }
}

TEST_F(LoadedBundle, TheSpotlightJoinsTheDarknessRoundItAndIsClearInTheMiddle)
{
    LoadAll();
    // The progress page tints the mask with the darkness it fills round it: opaque at the edges,
    // so no lighter square shows round the light.
    const Image* light = ImageOf(IMAGE_TR_VOVOZE_SPOTLIGHT_ID);
    ASSERT_NE(light, nullptr);
    const int w = light->mWidth, h = light->mHeight;
    for (auto [x, y] :
         {std::pair{0, 0}, std::pair{w / 2, 0}, std::pair{w - 1, h / 2}, std::pair{w - 1, h - 1}})
        EXPECT_EQ(PixelOf(Manager(), "IMAGE_TR_VOVOZE_SPOTLIGHT", x, y) >> 24, 255u) << x << "," << y;
    EXPECT_EQ(PixelOf(Manager(), "IMAGE_TR_VOVOZE_SPOTLIGHT", w / 2, h / 2) >> 24, 0u);
}

TEST_F(LoadedBundle, CharacterPortraitsStandInsideTheFrameWhereverTheyAreDrawn)
{
    LoadAll();
    // The story page and the character dialog draw a portrait at an offset (scaled on the story
    // page, and the update notice with the story page's offsets) that may lie left of or above the
    // screen's frame: what falls under the frame is clear.
    constexpr int kFrame = 28;
    for (int c = 0; c < 11; ++c)
    {
        SCOPED_TRACE(c);
        const std::string id = GetStringIdById(IMAGE_CHARSEL_01_DROSK_LARGE_ID + c);
        const Image* portrait = ImageOf(IMAGE_CHARSEL_01_DROSK_LARGE_ID + c);
        ASSERT_NE(portrait, nullptr);
        const int w = portrait->mWidth, h = portrait->mHeight;
        const Veze::Test::PicturePixels pixels(Manager(), id);
        EXPECT_GT(pixels.Alpha(w - w / 3, h - h / 3), 0) << "the character is there";
        struct Placement
        {
            int mX, mY;
            float mScale;
        };
        for (const Placement& p :
             {Placement{CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[c], CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[c],
                        CHARACTER_IMAGE_STORY_SCREEN_SCALE[c]},
              Placement{CHARACTER_IMAGE_DUEL_OFFSET_X[c], CHARACTER_IMAGE_DUEL_OFFSET_Y[c], 1.0f}})
        {
            const int hiddenX = static_cast<int>((kFrame - p.mX) / p.mScale);
            const int hiddenY = static_cast<int>((kFrame - p.mY) / p.mScale);
            for (int y = 0; y < h; y += 4)
                for (int x = 0; x < std::min(hiddenX, w); x += 4)
                    ASSERT_EQ(pixels.Alpha(x, y), 0) << x << "," << y;
            for (int y = 0; y < std::min(hiddenY, h); y += 4)
                for (int x = 0; x < w; x += 4)
                    ASSERT_EQ(pixels.Alpha(x, y), 0) << x << "," << y;
        }
    }
}

struct Decoded
{
    SF_INFO mInfo{};
    std::vector<float> mSamples;
};

Decoded Decode(const std::string& path)
{
    Decoded d;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &d.mInfo);
    if (file == nullptr)
        return d;
    d.mSamples.resize(size_t(d.mInfo.frames) * size_t(d.mInfo.channels));
    d.mSamples.resize(size_t(sf_read_float(file, d.mSamples.data(), sf_count_t(d.mSamples.size()))));
    sf_close(file);
    return d;
}

// The launch picture is portrait, as the shell shows a frame, with the loading screen's scene
// turned for the window held in landscape 3: the hills (the scene's bottom) along the
// picture's left edge, the sky (its top) along its right.
TEST(GeneratedLaunchPicture, IsPortraitWithTheSceneTurnedForTheLandscapeWindow)
{
    const std::unique_ptr<ImageLib::Image> picture(ImageLib::GetPNGImage(kBundle + "Default-Portrait~ipad.png"));
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->mWidth, 768);
    ASSERT_EQ(picture->mHeight, 1024);
    const auto at = [&picture](int x, int y) { return picture->mBits[size_t(y) * 768 + size_t(x)]; };
    const auto green = [](uint32_t p) { return int((p >> 8) & 0xFF); };
    const auto blue = [](uint32_t p) { return int((p >> 16) & 0xFF); };
    for (int y : {50, 512, 980})
    {
        SCOPED_TRACE(y);
        EXPECT_GT(green(at(10, y)), blue(at(10, y)) + 40) << "hills";
        EXPECT_GT(blue(at(757, y)), green(at(757, y)) + 40) << "sky";
        EXPECT_EQ(at(384, y) >> 24, 0xFFu) << "opaque";
    }
}

float PeakOf(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Every effect and track decodes, at its level: loud enough to be heard, and with the mix's
// headroom (at the default volumes a track's loudest and two effects' loudest together stay under
// full scale).
TEST(GeneratedSounds, EveryEffectAndTrackDecodesAtItsLevel)
{
    constexpr float kDefaultVolume = 0.85f;
    float loudestEffect = 0.0f;
    float loudestTrack = 0.0f;
    int effects = 0;
    for (const auto& entry : fs::directory_iterator(kBundle + "sounds"))
    {
        const Decoded d = Decode(entry.path().string());
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(d.mInfo.samplerate, Content::kEffectRate);
        EXPECT_GT(d.mInfo.frames, Content::kEffectRate / 20);
        EXPECT_LT(d.mInfo.frames, Content::kEffectRate * 5);
        const float peak = PeakOf(d.mSamples);
        EXPECT_GT(peak, 0.9f * float(Content::kEffectPeak));
        EXPECT_LE(peak, float(Content::kEffectPeak));
        loudestEffect = std::max(loudestEffect, peak);
        ++effects;
    }
    EXPECT_EQ(effects, 82);
    for (const std::string& name : Content::MusicTrackNames())
    {
        const Decoded d = Decode(kBundle + "music/" + name + ".caf");
        SCOPED_TRACE(name);
        ASSERT_EQ(d.mInfo.channels, 2);
        EXPECT_EQ(d.mInfo.samplerate, Content::kMusicRate);
        EXPECT_GT(d.mInfo.frames, Content::kMusicRate * 10);
        const float peak = PeakOf(d.mSamples);
        EXPECT_GT(peak, 0.9f * float(Content::kMusicPeak));
        EXPECT_LE(peak, float(Content::kMusicPeak));
        loudestTrack = std::max(loudestTrack, peak);
        // The loop point joins without a jump: the last frame is close to the first.
        const size_t n = d.mSamples.size();
        EXPECT_LT(std::fabs(d.mSamples[n - 2] - d.mSamples[0]), 0.1f);
        EXPECT_LT(std::fabs(d.mSamples[n - 1] - d.mSamples[1]), 0.1f);
    }
    EXPECT_EQ(Content::MusicTrackNames().size(), 14u);
    EXPECT_EQ(Content::MusicTrackNames().front(), "feveranthem");
    EXPECT_LT(kDefaultVolume * (loudestTrack + 2.0f * loudestEffect), 1.0f);
}

TEST(GeneratedCharacters, TheCatalogueNamesElevenCharactersWithTheirStripsMasksAndPowers)
{
    const std::string folder = kBundle + "characters/" + kPrefix;
    ConfigParser parser(false);
    ASSERT_TRUE(parser.Open(folder + "characters.cfg", true));
    std::vector<std::wstring> names, powers;
    while (parser.ReadNext())
    {
        if (parser.GetType() == ConfigParser::ITEM_GROUP_START)
            names.push_back(parser.GetGroupName());
        else if (parser.GetType() == ConfigParser::ITEM_KEY && parser.KeyIs(L"Powerup"))
            powers.push_back(parser.GetValue());
        else if (parser.GetType() == ConfigParser::ITEM_KEY && parser.KeyIs(L"image"))
        {
            const std::string value(parser.GetValue().begin(), parser.GetValue().end());
            const std::string base = folder + value.substr(0, value.find(','));
            std::unique_ptr<ImageLib::Image> strip(ImageLib::GetImage(base, false));
            std::unique_ptr<ImageLib::Image> mask(ImageLib::GetImage(base + "mask", false));
            std::unique_ptr<ImageLib::Image> mask2(ImageLib::GetImage(base + "mask2", false));
            ASSERT_TRUE(strip && mask && mask2) << base;
            EXPECT_EQ(mask->mWidth, strip->mWidth);
            EXPECT_EQ(mask->mHeight, strip->mHeight);
            EXPECT_EQ(mask2->mHeight, strip->mHeight);
            EXPECT_EQ(strip->mHeight % 5, 0);
        }
    }
    EXPECT_TRUE(parser.GetError().empty());
    ASSERT_EQ(names.size(), Content::kCast.size());
    ASSERT_EQ(powers.size(), Content::kCast.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string name = Content::kCast[i].mName, power = Content::kCast[i].mPower;
        EXPECT_EQ(names[i], std::wstring(name.begin(), name.end()));
        EXPECT_EQ(powers[i], std::wstring(power.begin(), power.end()));
    }
    EXPECT_EQ(names.front(), L"Drosk");
    EXPECT_EQ(names.back(), L"Oskra");
    std::unique_ptr<ImageLib::Image> pupil(ImageLib::GetImage(folder + "pupil", false));
    EXPECT_NE(pupil, nullptr);
}

} // namespace
} // namespace Veze
