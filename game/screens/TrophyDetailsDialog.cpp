// The challenge details panel's content: the question mark with the level count, the three
// thumbnails of a three-level challenge or the first level's picture, the description and the
// master badge of a won challenge. The same drawing renders the flip's picture and the open panel.
#include "game/screens/TrophyDetailsDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/data/StageMgr.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{
namespace
{

// The level counts the question mark can show.
const wchar_t* const kNumbers[] = {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"};
constexpr int kMaxShownCount = 10;

void DrawStretched(Graphics* g, Image* image, const TRect<int>& dest)
{
    if (image != nullptr)
        g->DrawImage(image, dest, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()));
}

} // namespace

TrophyDetailsDialog::TrophyDetailsDialog(AppServices* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(app, kDialogId, listener)
{
}

TrophyDetailsDialog::~TrophyDetailsDialog() = default;

void TrophyDetailsDialog::Update()
{
    ThumbnailDialog::Update();
    if (IsAnimating() || !mCompleted)
        return;
    if (mBadgeDelay > 0)
    {
        if (--mBadgeDelay == 0)
            mBadgeFade = 0;
    }
    else if (mBadgeFade < kBadgeFadeTicks)
    {
        ++mBadgeFade;
    }
}

void TrophyDetailsDialog::DrawPicture(Graphics* g)
{
    const TRect<int>& p = mPictureRect;
    if (mRandom)
    {
        DrawStretched(g, IMAGE_DLG_QUESTIONMARK, p);
        Font* font = FONT_OVERLOAD16OUTLINE;
        // A count the table has no text for draws no number.
        if (font != nullptr && mNumLevels >= 0 && mNumLevels <= kMaxShownCount)
        {
            g->SetFont(font);
            g->SetColor(Color(255, 255, 255));
            const int offset = mNumLevels < 10 ? TROPHY_DETAILS_LEVEL_NUM_SMALL_OFFSET_X
                                               : TROPHY_DETAILS_LEVEL_NUM_BIG_OFFSET_X;
            g->DrawString(kNumbers[mNumLevels], p.mX + p.mWidth - offset,
                          p.mY + p.mHeight - 2 * font->GetDecorationOffset());
        }
        DrawThumbFrame(g);
        return;
    }
    if (mNumLevels == kMaxLevels)
    {
        const int w = TROPHY_DETAILS_W;
        const int h = TROPHY_DETAILS_H;
        const TRect<int> rects[kMaxLevels] = {
            TRect<int>(p.mX + p.mWidth / 2 - w / 2, p.mY + 2, w, h),
            TRect<int>(p.mX + 2, p.mY + p.mHeight - h - 4, w, h),
            TRect<int>(p.mX + p.mWidth - w - 2, p.mY + p.mHeight - h - 4, w, h),
        };
        g->SetColor(Color(0x80, 0x80, 0x80));
        // Level 0 lies on top where they overlap.
        for (int i = kMaxLevels - 1; i >= 0; --i)
        {
            if (const LevelInfo* level = mLevels[i])
                DrawLevelThumbnail(g, level->mStageNum, level->mLevelNum, rects[i]);
            g->DrawRect(rects[i]);
        }
        return;
    }
    if (const LevelInfo* first = mLevels[0])
        DrawLevelThumbnail(g, first->mStageNum, first->mLevelNum, p);
    DrawThumbFrame(g);
}

void TrophyDetailsDialog::DrawContent(Graphics* g)
{
    ThumbnailDialog::DrawContent(g);
    DrawPicture(g);
    if (Font* font = FONT_OVERLOAD12OUTLINE)
    {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 0));
        TRect<int> text = mContentRect;
        text.mY += 30;
        text.mHeight -= 40;
        WriteWordWrapped(g, text, mDescription, -1, 0);
    }
    if (mCompleted && mBadgeDelay == 0 && IMAGE_MASTERBADGE != nullptr)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, mBadgeFade * 255 / kBadgeFadeTicks));
        DrawStretched(g, IMAGE_MASTERBADGE, mPictureRect);
        g->SetColorizeImages(false);
    }
}

} // namespace Veze
