// The level details panel's content: picture, ace score, ribbons and either the top five scores
// or the mode line. The same drawing renders the flip's picture and the open panel.
#include "game/screens/LevelDetailsDialog.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/data/GamePosition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/screens/LevelThumbnailsWidget.h"

namespace Veze
{
namespace
{

const Color kTextColour(0x88FF88, 255);
constexpr int kModeLineOffsetX = -10;
constexpr int kModeLineOffsetY = 30;

} // namespace

Color TopFiveColour(int rank)
{
    // Ranks 1 to 5 give hues 10 to 50, which the fold leaves alone. It first acts at rank 13,
    // where 130 becomes 126.
    int hue = (10 * rank) % 256;
    if (hue > 128)
        hue = 256 - hue;
    return Color(static_cast<int>(VezeAppBase::HSLToRGB(hue, 255, 128) & 0xFFFFFF), 255);
}

// The position is kept by reference and its mode is read at each drawing, so it must outlive the
// dialog.
LevelDetailsDialog::LevelDetailsDialog(AppServices* app, const GamePosition& position,
                                       ThumbnailDialogListener* listener)
    : ThumbnailDialog(app, kDialogId, listener), mPosition(position)
{
}

LevelDetailsDialog::~LevelDetailsDialog() = default;

void LevelDetailsDialog::DrawContent(Graphics* g)
{
    const GameMode mode = mPosition.mGameMode;
    const bool duel = mode == GAMEMODE_DUEL;
    const bool challenge = mode == GAMEMODE_CHALLENGE;
    // An empty ace value is the sign for DrawAceScore() to draw nothing. The clearing is lasting,
    // so the value has to be set again before a later quick-play opening.
    if (duel || challenge)
        mAceValue.clear();

    ThumbnailDialog::DrawContent(g);
    // The stage and level come from the dialog's own fields, not from mPosition, because the
    // picker writes the position only when play starts. Frame and ribbons follow so that they lie
    // on top of the picture.
    DrawLevelThumbnail(g, mStage, mLevel, mPictureRect);
    DrawThumbFrame(g);
    DrawAceScore(g);
    DrawLevelRibbons(g, mPictureRect, mCleared, mAced);
    if (duel)
        DrawModeLine(g, 256, L"Face off against a friend or the computer in this two player game mode!");
    else if (challenge)
        DrawModeLine(g, 257, L"Pick a level for the challenge!");
    else
        DrawTopFive(g);
}

void LevelDetailsDialog::DrawAceScore(Graphics* g)
{
    Font* font = FONT_OVERLOAD12OUTLINE;
    if (mAceValue.empty() || font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(kTextColour);
    const TRect<int>& p = mPictureRect;
    // Both lines are centred under the picture: with a picture 200 wide and a text 80 wide, the
    // text starts 60 to the right of the picture's left edge.
    const int labelY = p.mY + p.mHeight + font->GetLineSpacing();
    g->DrawString(mAceLabel, p.mX + (p.mWidth - font->StringWidth(mAceLabel)) / 2, labelY);
    g->DrawString(mAceValue, p.mX + (p.mWidth - font->StringWidth(mAceValue)) / 2,
                  labelY + font->GetMaxCharHeight());
}

void LevelDetailsDialog::DrawModeLine(Graphics* g, int textId, const wchar_t* text)
{
    Font* font = FONT_OVERLOAD12OUTLINE;
    if (font == nullptr)
        return;
    g->SetColor(kTextColour);
    g->SetFont(font);
    // A copy is shifted, so the shared content rectangle stays where it is for the next drawing.
    TRect<int> rect = mContentRect;
    rect.mX += kModeLineOffsetX;
    rect.mY += kModeLineOffsetY;
    WriteWordWrapped(g, rect, Localized(mAppServices, textId, text), font->GetLineSpacing(), 0);
}

void LevelDetailsDialog::DrawTopFive(Graphics* g)
{
    Font* caption = FONT_OVERLOAD12OUTLINE;
    Font* names = GetFontById(FONT_OVERLOAD10OUTLINE_ID);
    Font* scores = FONT_OVERLOAD10;
    // Checked before anything is drawn, so a missing list or font leaves out the caption as well.
    if (mScoreList == nullptr || caption == nullptr || names == nullptr || scores == nullptr)
        return;
    const TRect<int>& c = mContentRect;
    int y = c.mY + LEVEL_DETAILS_DLG_HIGHSCORE_CAPTION_OFFSET_Y;
    const int xRank = c.mX;
    const int xName = xRank + LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X;
    const int xRight = xName + LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_SCORE_OFFSET_X;

    g->SetFont(caption);
    g->SetColor(kTextColour);
    const VezeString title = Localized(mAppServices, 258, L"Top Five Scores");
    // Shared by all dialogs of the process and measured at the first drawing; a width of 0 is
    // measured again the next time.
    static int titleWidth = 0;
    if (titleWidth < 1)
        titleWidth = caption->StringWidth(title);
    g->DrawString(title, c.mX + c.mWidth / 2 - titleWidth / 2, y);

    y += LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_GAP_Y;
    const int lineHeight = names->GetHeight();
    // Names are cut before the score column.
    Graphics clipped(*g);
    // The clip is set on a copy of the graphics state, so ranks and scores, drawn through g, are
    // not cut by it.
    clipped.SetFont(names);
    clipped.ClipRect(0, 0, xRight - LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_RIGHT_CLIP_X, mHeight);

    int rank = 1;
    // Entries are drawn in the order the list holds them, without sorting. A list shorter than
    // five just leaves the lower lines blank.
    for (const HighScoreEntry& entry : *mScoreList)
    {
        if (rank > kTopFive)
            break;
        const Color colour = TopFiveColour(rank);
        g->SetColor(colour);
        g->SetFont(names);
        g->DrawString(StrFormat(L"%d.", rank), xRank, y);
        clipped.SetColor(colour);
        clipped.DrawString(GetLocalizedPlayerName(mAppServices, entry.mName), xName, y);
        g->SetFont(scores);
        const VezeString score = CommaSeperate(entry.mScore);
        // Scores are aligned on their right edge: with xRight at 400, a score 60 wide starts at
        // 340.
        g->DrawString(score, xRight - scores->StringWidth(score), y);
        y += lineHeight;
        ++rank;
    }
}

} // namespace Veze
