// Stand-in for the challenge details panel until its own work brings the full panel: it shows
// the challenge's picture (the first level's thumbnail, or the question mark for a random
// challenge) and its description beside it.
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/app/ResourceIds.h"
#include "game/app/ZozuvaCommon.h"
#include "game/data/StageMgr.h"
#include "game/screens/TrophyDetailsDialog.h"

namespace Veze
{

TrophyDetailsDialog::TrophyDetailsDialog(DaraduvovApp* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(kDialogId, listener), mApp(app)
{
}

TrophyDetailsDialog::~TrophyDetailsDialog() = default;

void TrophyDetailsDialog::DrawContent(Graphics* g)
{
    ThumbnailDialog::DrawContent(g);
    const LevelInfo* first = mLevels[0];
    if (mRandom || first == nullptr)
    {
        if (IMAGE_DLG_QUESTIONMARK != nullptr)
            g->DrawImage(
                IMAGE_DLG_QUESTIONMARK, mPictureRect,
                TRect<int>(0, 0, IMAGE_DLG_QUESTIONMARK->GetWidth(), IMAGE_DLG_QUESTIONMARK->GetHeight()));
    }
    else
    {
        DrawLevelThumbnail(g, first->mStageNum, first->mLevelNum, mPictureRect);
    }
    DrawThumbFrame(g);
    if (Font* font = FONT_OVERLOAD12OUTLINE)
    {
        g->SetFont(font);
        g->SetColor(Color(255, 255, 255));
        WriteWordWrapped(g, mContentRect, mDescription, font->GetLineSpacing(), -1);
    }
}

} // namespace Veze
