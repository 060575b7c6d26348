// The floating-text manager: ids, the update pass, layers and the snapshot.
#include "game/effects/FloatingTextMgr.h"

#include "framework/data/DataReaderException.h"
#include "game/kit/GameUtil.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/board/BoardTestSupport.h"
#include "tests/game/effects/TextTestSupport.h"

#include <gtest/gtest.h>

namespace Veze::Test
{
namespace
{

// Exercises the list of floating texts as a whole: ids handed out from a running counter, lookup
// and removal by id, an update pass that drops ended texts, drawing by layer, and a saved snapshot
// read back into another list. The first tests need just a bare manager. The drawing test runs in
// a fixture that fixes the display height and holds a font which records each string it is asked
// to write, so draw order can be read from that record.
TEST(FloatingTextMgrTest, IdsNeverRepeatOrReachZero)
{
    FloatingTextMgr mgr;
    EXPECT_EQ(mgr.AddText()->mId, 1);
    EXPECT_EQ(mgr.AddText()->mId, 2);
    mgr.Clear();
    EXPECT_TRUE(mgr.mTexts.empty());
    EXPECT_EQ(mgr.AddText()->mId, 3);
    // From -1 the next step would give 0, which must stay free because looking up 0 means no text;
    // the counter skips on to 1.
    mgr.mNextId = -1;
    EXPECT_EQ(mgr.AddText()->mId, 1);
    // Past the largest int the id wraps to the most negative one, so ids can be negative and code
    // must not test for id > 0.
    mgr.mNextId = 0x7FFFFFFF;
    EXPECT_EQ(mgr.AddText()->mId, static_cast<int>(0x80000000u));
}

TEST(FloatingTextMgrTest, LookupAndErase)
{
    FloatingTextMgr mgr;
    FloatingText* a = mgr.AddText();
    FloatingText* b = mgr.AddText();
    EXPECT_EQ(mgr.GetTextById(2), b);
    EXPECT_EQ(mgr.GetTextById(0), nullptr);
    // Erasing 0 or an id not in the list changes nothing.
    mgr.EraseText(0);
    mgr.EraseText(7);
    EXPECT_EQ(mgr.mTexts.size(), 2u);
    mgr.EraseText(2);
    EXPECT_EQ(mgr.GetTextById(2), nullptr);
    EXPECT_EQ(mgr.GetTextById(1), a);
}

TEST(FloatingTextMgrTest, TextsEndingTogetherLeaveTheOthersUpdated)
{
    FloatingTextMgr mgr;
    // A text of duration 1 survives the first pass (count 1) and ends in the second (count 2), so
    // ids 1 and 3 leave together while 2, 4 and 5 stay.
    for (int duration : {1, 5, 1, 5})
        mgr.AddText()->mDuration = duration;
    mgr.AddText()->mLayer = 5; // never drawn, still updated
    mgr.Update();
    mgr.Update();
    ASSERT_EQ(mgr.mTexts.size(), 3u);
    // A count of exactly 2 shows that removing a neighbour neither skipped a text nor updated it
    // twice.
    for (const FloatingText& text : mgr.mTexts)
        EXPECT_EQ(text.mUpdateCnt, 2);
    EXPECT_EQ(mgr.mTexts.front().mId, 2);
    EXPECT_EQ(mgr.mTexts.back().mId, 5);
}

TEST(FloatingTextMgrTest, SnapshotKeepsOrderIdsAndCounter)
{
    PlainFontScope font;
    FloatingTextMgr saved;
    for (int id : {4, 7, 9})
    {
        FloatingText* text = saved.AddText();
        text->mFontId = BlockFont::kId;
        text->SetText(std::to_string(id));
        text->mId = id;
    }
    saved.mNextId = 9;
    const std::vector<uint8_t> bytes = WriteBytes(87, [&](DataSync& s) { saved.SyncState(s); });
    FloatingTextMgr loaded;
    // This text must be gone after loading, since the snapshot replaces the list.
    loaded.AddText();
    EXPECT_EQ(ReadBytes(bytes, 87, [&](DataSync& s) { loaded.SyncState(s); }), 0u);
    std::vector<int> ids;
    for (const FloatingText& text : loaded.mTexts)
        ids.push_back(text.mId);
    EXPECT_EQ(ids, (std::vector<int>{4, 7, 9}));
    EXPECT_EQ(loaded.mTexts.back().mLines, std::vector<VezeString>{L"9"});
    EXPECT_EQ(loaded.AddText()->mId, 10);

    // A text count the rest of the stream cannot hold is refused before any text is made.
    std::vector<uint8_t> damaged = {9, 0, 0, 0, 0x40, 0x42, 0x0F, 0};
    damaged.resize(200, 0);
    FloatingTextMgr refused;
    EXPECT_THROW(ReadBytes(damaged, 87, [&](DataSync& s) { refused.SyncState(s); }), DataReaderException);
    EXPECT_TRUE(refused.mTexts.empty());
}

class FloatingTextMgrDrawTest : public RecordingFixture
{
protected:
    // Board units to pixels one to one, as on a board's screen.
    void SetUp() override
    {
        RecordingFixture::SetUp();
        mSavedHeight = gPhysicalDisplayHeight;
        gPhysicalDisplayHeight = 600;
    }
    // The height is a global, so it is put back for the tests that follow.
    void TearDown() override
    {
        gPhysicalDisplayHeight = mSavedHeight;
        RecordingFixture::TearDown();
    }

    PlainFontScope mFont;
    int mSavedHeight = 0;
};

TEST_F(FloatingTextMgrDrawTest, DrawsOneLayerInListOrder)
{
    FloatingTextMgr mgr;
    for (const char* s : {"a", "b", "c"})
    {
        FloatingText* text = mgr.AddText();
        text->mFontId = BlockFont::kId;
        text->mColor = 0xFFFFFF;
        text->SetText(s);
        text->mLayer = s[0] == 'b' ? 2 : 1;
    }
    Graphics g;
    mgr.Draw(&g, 1);
    ASSERT_EQ(mFont.mFont.mDraws.size(), 2u);
    EXPECT_EQ(mFont.mFont.mDraws[0][0], 'a');
    EXPECT_EQ(mFont.mFont.mDraws[1][0], 'c');
    // The record is not cleared between draws, so an unused layer leaves it at 2.
    mgr.Draw(&g, 5);
    EXPECT_EQ(mFont.mFont.mDraws.size(), 2u);
}

} // namespace
} // namespace Veze::Test
