// The results' layout and drawing: the buttons in rows at the bottom, the scroll area above
// them, the content pass that draws the sections one below the other (and measures them), and
// the character panel drawn again in front of the results.
#include "game/dialogs/EndLevelDialog.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/DialogButton.h"
#include "game/data/GamePosition.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerInfo.h"
#include "game/data/StageMgr.h"
#include "game/effects/LocalizedFormat.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaScrollWidget.h"
#include "game/rules/Board.h"
#include "game/rules/CharacterMgr.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <algorithm>
#include <cstdint>

namespace Veze
{

namespace
{

// Font metrics that read 0 while a font is not loaded (the content is then only measured).
int FontHeight(Font* f)
{
    return f != nullptr ? f->GetHeight() : 0;
}
int MaxCharHeight(Font* f)
{
    return f != nullptr ? f->GetMaxCharHeight() : 0;
}
int Descent(Font* f)
{
    return f != nullptr ? f->GetDescent() : 0;
}
int Decoration(Font* f)
{
    return f != nullptr ? f->GetDecorationOffset() : 0;
}
int LineSpacing(Font* f)
{
    return f != nullptr ? f->GetLineSpacing() : 0;
}
// A null font measures 0 wide, so DrawRight then starts its text at xr and DrawCentered at cx.
int Width(Font* f, const VezeString& s)
{
    return f != nullptr ? f->StringWidth(s) : 0;
}

// Measures with the font currently set on g, so callers must call SetFont before this or the text
// ends at the wrong place.
void DrawRight(Graphics* g, const VezeString& s, int xr, int y)
{
    g->DrawString(s, xr - Width(g->GetFont(), s), y);
}

// Depends on the current font of g in the same way as DrawRight. Half the text width is taken off
// cx, so a 100 pixel string around 200 starts at 150.
void DrawCentered(Graphics* g, const VezeString& s, int cx, int y)
{
    g->DrawString(s, cx - Width(g->GetFont(), s) / 2, y);
}

// The rule is one pixel high and stops just before x2. It leaves its colour set on g, so text
// drawn afterwards needs its own SetColor.
void DrawRule(Graphics* g, int x1, int x2, int y, const Color& color)
{
    g->SetColor(color);
    g->FillRect(x1, y, x2 - x1, 1);
}

// ACED_NOTE, when not empty, follows the label in its own colour.
void DrawBigRow(Graphics* g, int xl, int xr, int y, const VezeString& label, int value, bool line,
                const VezeString& acedNote)
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    const Color labelColor(0x66FFFF);
    // The underline comes first because DrawRule changes the colour; the label colour is set again
    // below it.
    if (line)
        DrawRule(g, xl, xr, y + Decoration(font), labelColor);
    g->SetFont(font);
    g->SetColor(labelColor);
    g->DrawString(label, xl, y);
    if (!acedNote.empty())
    {
        // The note starts exactly where the label ends, with no gap added, so its text has to
        // bring its own leading space.
        g->SetColor(Color(0xFFFF99));
        g->DrawString(acedNote, xl + Width(font, label), y);
    }
    g->SetColor(Color(0xFEED00));
    DrawRight(g, CommaSeperate(value), xr, y);
}

// Updates the duel counter takes to climb from 0 to the higher of the two scores.
constexpr int kDuelCountTicks = 200;
// Updates over which the adventure-complete block goes from transparent to opaque.
constexpr int kCompleteFadeTicks = 20;
// The newest progress segment blinks for 800 updates in half periods of 40, which makes ten
// off-and-on cycles before it stays lit.
constexpr int kBlinkTicks = 800;
constexpr int kBlinkHalf = 40;
// Space kept free below the challenge message before the next section starts.
constexpr int kChallengeTextPad = 100;

} // namespace

void DrawBigStat(Graphics* g, int xl, int xr, int y, const VezeString& label, int value, bool line)
{
    DrawBigRow(g, xl, xr, y, label, value, line, VezeString());
}

void DrawBigStatAced(const AppServices* app, Graphics* g, int xl, int xr, int y, const VezeString& label,
                     int value, bool line)
{
    DrawBigRow(g, xl, xr, y, label, value, line, Localized(app, 578, L" Aced!!"));
}

void DrawSmallStat(Graphics* g, int xl, int xr, int y, const VezeString& label, int value)
{
    // Sets font and both colours itself, so callers need not restore anything between rows, but
    // they do find FONT_PLAIN set on g afterwards.
    g->SetFont(FONT_PLAIN);
    g->SetColor(Color(0xE3D540));
    g->DrawString(label, xl, y);
    g->SetColor(Color(0xB9F811));
    DrawRight(g, CommaSeperate(value), xr, y);
}

// ---- layout

void EndLevelDialog::Resize(int x, int y, int width, int height)
{
    // The base class runs first; the code below then corrects the buttons and fits the scroll area
    // to the room they leave.
    ZozuvaDialog::Resize(x, y, width, height);
    DialogButton* yes = mYesButton.get();
    DialogButton* no = mNoButton.get();
    if (yes == nullptr || no == nullptr)
        return;
    const int centredX = x + width / 2 - END_LEVEL_BUTTON_W / 2;
    // A button that stands alone is centred and gets the full END_LEVEL_BUTTON_W. The position
    // includes the dialog's x because YES and NO are not children of the dialog.
    if (!no->mVisible)
        yes->Resize(centredX, yes->mY, END_LEVEL_BUTTON_W, yes->mHeight);
    // NO takes over the row and height of the hidden YES button, lifted by END_LEVEL_GAP_H when
    // the play-button look is on.
    if (!yes->mVisible)
        no->Resize(centredX, yes->mY - (mPlayButtonStyle ? END_LEVEL_GAP_H : 0), END_LEVEL_BUTTON_W,
                   yes->mHeight);
    // Has to follow the centring above, which sets the x and width that the row layout keeps, and
    // precede the search for the topmost button, which needs the final rows.
    if (mShowNewLevelButton)
        LayoutNewLevelRow();

    // Looks for the upper edge of the highest visible button; hidden ones must not take room from
    // the scroll area. With no button visible the screen's bottom edge is the limit.
    int top = SCREEN_HEIGHT;
    for (Widget* button : {static_cast<Widget*>(yes), static_cast<Widget*>(no)})
        if (button->mVisible)
            top = std::min(top, button->mY);
    // This button's y is relative to the dialog, so mY is added before it is compared with the
    // other two.
    if (mNewLevelButton->mVisible)
        top = std::min(top, mNewLevelButton->mY + mY);
    // The inner widget gets the whole measured height, while the scroll area gets just the space
    // above the buttons; the difference is what the player can scroll. mContentHeight must
    // therefore hold a measured value before this call.
    mEndLevelWidget->Resize(0, 0, END_LEVEL_SCROLL_W, mContentHeight);
    mScrollWidget->Resize(width / 2 - END_LEVEL_SCROLL_W / 2, END_LEVEL_SCROLL_Y, END_LEVEL_SCROLL_W,
                          top - END_LEVEL_SCROLL_Y - END_LEVEL_SCROLL_GAP_H);
}

// Moves YES and NO up one row and puts the new-level button in the row they leave. It works from
// the current y of YES, so a second call without placing the buttons again would lift them a
// second time.
void EndLevelDialog::LayoutNewLevelRow()
{
    // The new-level button is a child (dialog coordinates); YES and NO sit in the manager.
    DialogButton* yes = mYesButton.get();
    DialogButton* no = mNoButton.get();
    // Saved before YES moves, since the new-level button needs the old row. With YES at y 400 and
    // 40 high, YES and NO go to 355 and the new-level button to 400, less the dialog's mY.
    const int bottomRowY = yes->mY;
    const int upperRowY = yes->mY - yes->mHeight - 5;
    yes->Resize(yes->mX, upperRowY, yes->mWidth, yes->mHeight);
    no->Resize(no->mX, upperRowY, no->mWidth, no->mHeight);
    mNewLevelButton->Resize(mWidth / 2 - END_LEVEL_EXTRA_BUTTON_W / 2, bottomRowY - mY,
                            END_LEVEL_EXTRA_BUTTON_W, yes->mHeight);
}

// ---- the content pass

int EndLevelDialog::GetContentHeight()
{
    // Measures by running the real drawing code on a Graphics with no image and an empty clip, so
    // height and drawing cannot drift apart. Each section must therefore cope with this Graphics
    // and with fonts that are not loaded.
    Graphics scratch(nullptr);
    scratch.mClipRect = TRect<int>(0, 0, 0, 0);
    const int savedCount = mUpdateCount;
    const int savedComplete = mAdventureCompleteTicks;
    // Far past every count-up and blink, so the layout is measured in its final form. With the
    // real count, the duel's tally rows could still be absent and the height would come out too
    // small.
    mUpdateCount = 65535;
    // Reserves room for the adventure-complete block before its ticks have started.
    if (mJustBeatAdventure)
        mAdventureCompleteTicks = 65535;
    DrawContents(&scratch);
    // The counters drive the visible animation, so they must be put back. mContentY is left at the
    // bottom of the last section, which is the height returned.
    mUpdateCount = savedCount;
    mAdventureCompleteTicks = savedComplete;
    return mContentY;
}

// mContentY is the running cursor: a section starts at it and leaves it below what it drew. A new
// section has to keep to this, or the following ones overlap and GetContentHeight returns the
// wrong height.
void EndLevelDialog::DrawContents(Graphics* g)
{
    mContentY = 0;
    // The master stage picture and the adventure-complete block exclude each other: as soon as the
    // completion ticks leave 0, the block replaces the picture and scrolling is turned on.
    if (!mShowMasterStage || mAdventureCompleteTicks != 0)
    {
        mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_VERTICAL);
        if (mAdventureCompleteTicks != 0)
            DrawAdventureComplete(g);
    }
    else
    {
        mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_DISABLED);
        DrawAdventureWin(g);
    }
    mScrollWidget->mDrawBottomShadow = false;
    if (mShowTwoPlayer)
        DrawTwoPlayerResult(g);
    if (mShowStats)
        DrawStats(g);
    if (!mMessage.empty())
        DrawChallengeResult(g);
    if (!mTip.empty())
        DrawTip(g);
    if (mShowHighScores)
        DrawHighScores(g);
}

void EndLevelDialog::DrawChallengeResult(Graphics* g)
{
    // The message gets the big band when it is the first section and the small one below others,
    // which is why the cursor has to start at exactly 0.
    const int band = mContentY == 0 ? END_LEVEL_CHALLENGE_TEXT_BIG_H : END_LEVEL_CHALLENGE_TEXT_SMALL_H;
    const int width = END_LEVEL_SCROLL_W - 2;
    Font* font = FONT_OVERLOAD24OUTLINE;
    g->SetFont(font);
    const int h =
        font != nullptr ? g->GetWordWrappedHeight(width, mMessage, LineSpacing(font), nullptr, -1) : 0;
    // Centres the text in the band, 8 pixels high of the middle: a band of 200 and a text of 60
    // give 100 - 30 - 8 = 62. A text too tall for the band would give a negative offset, so 0
    // keeps it from climbing into the section above.
    const int top = mContentY + std::max(0, band / 2 - h / 2 - 8);
    g->SetColor(Color(0xFFFF88));
    int written = 0;
    if (font != nullptr)
        written = WriteWordWrapped(g, TRect<int>(2, END_LEVEL_DIALOG_IPAD_TEXT_OFFSET_Y + top, width, 0),
                                   mMessage, LineSpacing(font), mTextAlign);
    mContentY = top + written + kChallengeTextPad;
}

void EndLevelDialog::DrawTip(Graphics* g)
{
    Font* font = FONT_PLAIN;
    g->SetFont(font);
    g->SetColor(Color(0xFDFD87));
    const int top = mContentY;
    // The text is written before the icon because its wrapped height decides where the icon goes.
    int h = 0;
    if (font != nullptr)
        h = WriteWordWrapped(
            g, TRect<int>(END_LEVEL_TEXT2_X, top, END_LEVEL_TEXT_RIGHT_X - END_LEVEL_TEXT2_X, 0), mTip,
            LineSpacing(font), -1);
    Image* icon = IMAGE_DLG_TIP;
    const int iconH = icon != nullptr ? icon->GetHeight() : 0;
    // Centres the icon on the text: a text 60 high beside an icon of 40 puts the icon 10 pixels
    // below the top.
    if (icon != nullptr)
        g->DrawImage(icon, END_LEVEL_TEXT1_X, top + (h - iconH) / 2);
    // The taller of the two sets the section's height, so neither a short tip nor a missing icon
    // lets the next section overlap.
    mContentY += std::max(h, iconH) + 2;
}

// ---- the score sections

void EndLevelDialog::DrawAdventureWin(Graphics* g)
{
    // When the stage or a missing player or picture rules this section out, it returns before
    // touching the cursor or the clip, so the next section is laid out as if it did not exist.
    PlayerInfo* player = mPosition.mCurPlayer;
    Image* picture = IMAGE_DLG_MASTERSTAGE;
    // Only after a level of the pack's last stage.
    if (player == nullptr || player->mLastStage > mStage || picture == nullptr)
        return;
    const int top = mContentY + END_LEVEL_ADV_WIN_DRAW_Y;
    const int left = END_LEVEL_SCROLL_W / 2 - picture->GetWidth() / 2;
    // Within the clip already in force: the measuring pass keeps drawing nothing. The clip stays
    // for the rest of the pass: what follows shows only inside the picture's band (the statistics
    // wait for the adventure-complete block, or for a later play-through).
    g->ClipRect(0, top, mWidth, picture->GetHeight());
    g->DrawImage(picture, left, top);
    // The number of lit segments, blinking between the old and new value. For mLevel 2, n is 3:
    // updates 0 to 39 show 2, 40 to 79 show 3, and from 800 on it stays 3. The lower clamp of 1
    // keeps the index from going below 0 when the blink takes one off.
    int n = std::clamp(mLevel + 1, 1, 5);
    if (mUpdateCount < kBlinkTicks && (mUpdateCount / kBlinkHalf) % 2 == 0)
        --n;
    if (Image* bar = IMAGE_DLG_MASTERSTAGEPROGBAR)
    {
        // Draws just the left part of the bar's cel; the width table says how far the bar reaches
        // for n segments.
        TRect<int> cel = bar->GetCelRect(0);
        cel.mWidth = END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_W[n];
        g->DrawImage(bar, left + END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_X,
                     top + END_LEVEL_MASTER_STAGE_PROGRESS_BAR_SEG_OFFSET_Y, cel);
    }
    mContentY = top + picture->GetHeight() + END_LEVEL_GAP_H;
}

void EndLevelDialog::DrawAdventureComplete(Graphics* g)
{
    // One alpha is shared by the block's texts and rules so that they fade in together. At tick 5
    // it is 5 * 255 / 20 = 63.
    int y = mContentY + END_LEVEL_ADV_COMPLETE_DRAW_Y;
    const int alpha = mAdventureCompleteTicks < kCompleteFadeTicks
                          ? mAdventureCompleteTicks * 255 / kCompleteFadeTicks
                          : 255;
    auto colour = [alpha](int rgb)
    { return Color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha); };
    Font* big = FONT_OVERLOAD24OUTLINE;
    g->SetFont(big);
    g->SetColor(colour(0xFFFF00));
    if (big != nullptr)
        WriteCenteredLine(g, y, Localized(&mApp, 147, L"Adventure Complete!"));
    y += FontHeight(big) + 10;

    Font* font = FONT_OVERLOAD16OUTLINE;
    g->SetFont(font);
    const int step =
        FontHeight(font) + mApp.GetInteger("ENDLEVELDIALOG_ADVENTURECOMPLETE_FONT_LINESPACING", 0);
    const int xl = END_LEVEL_COL_SPACING_W;
    const int xr = END_LEVEL_SCROLL_W - END_LEVEL_COL_SPACING_W;
    // Bonus and final score use the values still being counted, so this block counts along with
    // the tally; the retries are shown at their final value.
    const std::pair<VezeString, VezeString> rows[] = {
        {Localized(&mApp, 148, L"Retries:"), StrFormat(L"%d", mRetries)},
        {Localized(&mApp, 149, L"Efficiency Bonus:"), CommaSeperate(mShownEfficiencyBonus)},
        {Localized(&mApp, 150, L"Final Score:"), CommaSeperate(mShownTotalScore)},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        g->SetColor(colour(0xFFFF88));
        g->DrawString(rows[i].first, xl, y);
        g->SetColor(colour(0x88FF88));
        DrawRight(g, rows[i].second, xr, y);
        // y stays on the last row, because the rules below are placed from that row's text line.
        if (i < 2)
            y += step;
    }
    y += Decoration(font);
    // A white rule directly above a black one gives a two-tone line that fades with the text.
    DrawRule(g, xl, xr, y, colour(0xFFFFFF));
    y += 1;
    DrawRule(g, xl, xr, y, colour(0x000000));
    mContentY = y + END_LEVEL_GAP_H;
}

void EndLevelDialog::DrawTwoPlayerResult(Graphics* g)
{
    const LogicMgr* logic = mBoard->mLogicMgr;
    const int s1 = logic->mScore[0];
    const int s2 = logic->mScore[1];
    int y = mContentY + END_LEVEL_TWO_PLAYER_DRAW_Y;
    // The highest value either counter may show at this update; both columns are capped by it and
    // so climb at the same pace. With scores of 50,000 and 30,000, update 100 gives 25,000 for
    // both.
    int top = std::max(s1, s2);
    // In 64 bits: the product passes the int range for scores above 10,737,418.
    if (mUpdateCount < kDuelCountTicks)
        top = static_cast<int>(int64_t(mUpdateCount) * top / kDuelCountTicks);
    // The result is known once the lower score has been reached. With 50,000 and 30,000 that is at
    // update 120, while the winner's number still climbs. Without a count-up it is known at once.
    const bool counted = !mTwoPlayerCountUp || mUpdateCount >= kDuelCountTicks || top >= std::min(s1, s2);
    Font* big = FONT_OVERLOAD24OUTLINE;
    g->SetFont(big);
    g->SetColor(Color(0x88FF88));
    const int w = END_LEVEL_SCROLL_W;
    VezeString title;
    // A tie is announced from the first update, without waiting for the count. Otherwise the title
    // stays empty until the counted test passes.
    if (s1 == s2)
        title = Localized(&mApp, 151, L"It's a Tie!");
    else if (counted && s1 >= s2)
        title =
            FormatLocalized(&mApp, 152, L"%S Wins!", {GetLocalizedPlayerName(&mApp, logic->mPlayerName[0])});
    else if (counted)
    {
        const VezeString name = GetLocalizedPlayerName(&mApp, logic->mPlayerName[1]);
        const std::string key(logic->mPlayerName[1]);
        title = FormatLocalized(&mApp, 153, L"%S Wins!", {mApp.GetString(key, name)});
    }
    DrawCentered(g, title, w / 2, y);
    // Without the count-up the section is just the title line; the columns and tallies are left
    // out.
    if (!mTwoPlayerCountUp)
    {
        mContentY = y + Descent(big) + 10;
        return;
    }
    const int titleY = y;
    for (int p = 0; p < 2; ++p)
    {
        // Both columns start from the same line, so y goes back to the title for the second
        // player.
        y = titleY;
        const int left = p == 0 ? END_LEVEL_COL_SPACING_W : w / 2 + END_LEVEL_COL_SPACING_W;
        const int right = p == 0 ? w / 2 - END_LEVEL_COL_SPACING_W : w - END_LEVEL_COL_SPACING_W;
        const int centre = p == 0 ? w / 4 + END_LEVEL_COL_SPACING_W : 3 * w / 4 - END_LEVEL_COL_SPACING_W;
        g->SetColor(Color(0xFFFF88));
        g->SetFont(FONT_OVERLOAD16OUTLINE);
        y += MaxCharHeight(FONT_OVERLOAD16OUTLINE) + Descent(big);
        DrawCentered(g, GetLocalizedPlayerName(&mApp, logic->mPlayerName[p]), centre, y);
        g->SetFont(big);
        y += MaxCharHeight(big);
        DrawCentered(g, CommaSeperate(std::min(logic->mScore[p], top)), centre, y);
        y += Descent(big);
        DrawRule(g, left, right, y - 2, Color(0xFFFF88));
        Font* plain = FONT_PLAIN;
        y += MaxCharHeight(plain);
        const int rowStep = FontHeight(plain) - 3;
        // The tallies appear together with the winner's name, which makes the section grow during
        // the count; GetContentHeight has already allowed for them.
        if (counted)
        {
            // One streak is stored for the current winner, so the other player's column shows 0.
            const int streak = mPosition.mTwoPlayerWinner == p ? mPosition.mTwoPlayerWinStreak : 0;
            const std::pair<VezeString, int> rows[] = {
                {Localized(&mApp, 154, L"Wins:"), mPosition.mTwoPlayerWins[p]},
                {Localized(&mApp, 155, L"Streak:"), streak},
                {Localized(&mApp, 156, L"Fevers:"), mPosition.mTwoPlayerFevers[p]},
                {Localized(&mApp, 157, L"Points:"), mPosition.mTwoPlayerPoints[p]},
            };
            for (const auto& row : rows)
            {
                DrawSmallStat(g, left, right, y, row.first, row.second);
                y += rowStep;
            }
        }
    }
    // Both columns add the same steps, so the y left by the second one is the bottom of the whole
    // section.
    mContentY = y;
}

void EndLevelDialog::DrawStats(Graphics* g)
{
    // As the first section the statistics use their own top offset; below another one they need
    // just the normal gap.
    const int y0 = mContentY + (mContentY == 0 ? END_LEVEL_STATS_DRAW_Y : END_LEVEL_GAP_H);
    const int h = FontHeight(FONT_OVERLOAD16OUTLINE);
    const bool adventureWon = mMode == END_MODE_ADVENTURE_WON;
    // The rows of a won adventure level are underlined, so they get 5 more pixels each.
    const int step = adventureWon ? h + 5 : h;
    int y = y0 + h - 5;
    const int xl = END_LEVEL_STATS_X1A_X;
    const int xr = END_LEVEL_STATS_X1B_X;
    // While the adventure-complete block is up it already shows the total as the final score, so
    // the row is dropped here and a gap takes its place.
    if (mAdventureCompleteTicks == 0)
    {
        if (adventureWon)
        {
            DrawBigStat(g, xl, xr, y, Localized(&mApp, 134, L"Total Score:"), mShownTotalScore, true);
            y += step;
        }
    }
    else
        y += END_LEVEL_GAP_H;
    const bool won = mBoard->mLogicMgr->BeatLevel();
    if (won && mAceScore > 0)
    {
        DrawBigStat(g, xl, xr, y, Localized(&mApp, 579, L"Ace Score:"), mAceScore, adventureWon);
        y += step;
    }
    const int gameMode = mBoard->mGameMode;
    const VezeString scoreLabel = gameMode == GAMEMODE_ADVENTURE || gameMode == GAMEMODE_ADVENTURE_VOVOZE
                                      ? Localized(&mApp, 135, L"Level Score:")
                                      : Localized(&mApp, 136, L"Score:");
    // Tests the score on screen, not the final one, so the ace mark follows the counter instead of
    // giving the result away early.
    if (won && AcesLevel(mShownLevelScore, mAceScore))
        DrawBigStatAced(&mApp, g, xl, xr, y, scoreLabel, mShownLevelScore, adventureWon);
    else
        DrawBigStat(g, xl, xr, y, scoreLabel, mShownLevelScore, adventureWon);
    y += step;
    // The final bonus decides whether the row exists, and the counting value is what it prints.
    // The row thus holds its place from the start and the lines below do not jump.
    if (adventureWon && mTryBonus > 0)
    {
        static const std::pair<int, const wchar_t*> kTries[] = {
            {137, L"Win on 1st Try:"}, {138, L"Win on 2nd Try:"}, {139, L"Win on 3rd Try:"}};
        // Keeps the label index within the three entries of kTries whatever the play count is.
        const int plays = std::clamp(mBoard->mLogicMgr->mAdventurePlays, 1, 3);
        DrawBigStat(g, xl, xr, y, Localized(&mApp, kTries[plays - 1].first, kTries[plays - 1].second),
                    mShownTryBonus, true);
        y += step;
    }
    // The row pitch comes from this font although DrawSmallStat draws in FONT_PLAIN, so a change
    // to either font affects how tightly the rows sit.
    const int small = FontHeight(FONT_OVERLOAD12OUTLINE);
    const int leftL = END_LEVEL_STATS_X2A_X;
    // The second and third column constants are distances from the column before, not positions;
    // moving the first column moves the others along.
    const int leftR = END_LEVEL_STATS_X2A_X + END_LEVEL_STATS_X2B_X;
    const int rightL = leftR + END_LEVEL_STATS_X3A_X;
    const std::pair<VezeString, int> left[] = {{Localized(&mApp, 141, L"Shots:"), mShots},
                                               {Localized(&mApp, 142, L"Free Balls:"), mFreeBalls},
                                               {Localized(&mApp, 143, L"% Cleared:"), mPercentCleared}};
    const std::pair<VezeString, int> right[] = {{Localized(&mApp, 144, L"Shot Points:"), mShotPoints},
                                                {Localized(&mApp, 145, L"Fever Points:"), mFeverPoints},
                                                {Localized(&mApp, 146, L"Style Points:"), mStylePoints}};
    for (int i = 0; i < 3; ++i)
    {
        DrawSmallStat(g, leftL, leftR, y + i * small, left[i].first, left[i].second);
        DrawSmallStat(g, rightL, xr, y + i * small, right[i].first, right[i].second);
    }
    mContentY = y + 3 * small;
}

void EndLevelDialog::DrawHighScores(Graphics* g)
{
    // A dialog rebuilt from a saved game has no list; the section then takes no space.
    if (mHighScores == nullptr)
        return;
    Font* font = FONT_OVERLOAD12OUTLINE;
    g->SetFont(font);
    int y = mContentY;
    DrawRule(g, END_LEVEL_STATS_X1A_X, END_LEVEL_STATS_X1B_X, y, Color::White);
    y += MaxCharHeight(font);
    g->SetColor(Color::White);
    if (font != nullptr)
        WriteCenteredLine(g, y, Localized(&mApp, 133, L"New High Score!"));
    y += MaxCharHeight(font);
    // These are running distances too. c1 and c2 are left edges for rank and name, while c3 is the
    // right edge the scores end at.
    const int c1 = END_LEVEL_HIGHSCORE_COL1_X;
    const int c2 = c1 + END_LEVEL_HIGHSCORE_COL2_X;
    const int c3 = c2 + END_LEVEL_HIGHSCORE_COL3_X;
    const int rowStep = FontHeight(font);
    int rank = 1;
    for (const HighScoreEntry& entry : *mHighScores)
    {
        if (rank > HighScoreMgr::MAX_ENTRIES)
            break;
        // The entry just submitted runs through the hues, one step per update and starting over
        // after 255; the others stay white.
        const Color colour = entry.mJustSubmitted
                                 ? Color(int(VezeAppBase::HSLToRGB(mUpdateCount % 255, 255, 128)))
                                 : Color::White;
        g->SetColor(colour);
        // Set again for each entry because the score at the end of the row switches to the
        // monospaced font.
        g->SetFont(font);
        g->DrawString(StrFormat(L"%d.", rank), c1, y);
        g->DrawString(GetLocalizedPlayerName(&mApp, entry.mName), c2, y);
        g->SetFont(FONT_OVERLOADMONO12);
        DrawRight(g, CommaSeperate(entry.mScore), c3, y);
        y += rowStep;
        ++rank;
    }
    // Fills the table with bare rank numbers, so its height does not depend on how many entries
    // exist. After a list of 3 this goes on with rank 4; after a full list it does nothing.
    g->SetColor(Color::White);
    for (; rank <= HighScoreMgr::MAX_ENTRIES; ++rank)
    {
        g->DrawString(StrFormat(L"%d.", rank), c1, y);
        y += rowStep;
    }
    mContentY = y + END_LEVEL_HIGHSCORE_GAP_H;
}

// ---- the overlay

void EndLevelDialog::Draw(Graphics*)
{
    // Paints nothing itself; it just asks for DrawOverlay, which can then draw over the results
    // instead of beneath them.
    DeferOverlay(0);
}

void EndLevelDialog::DrawOverlay(Graphics* g)
{
    // The panel is drawn in front only while the dialog sits at y 0, not while it is sliding. It
    // also means that just x needs converting below.
    if (mY != 0)
        return;
    // Works on a copy, so the shift and the clip do not carry over to whatever is drawn next with
    // g.
    Graphics overlay(*g);
    // Moves the origin from the dialog to the board, whose coordinates the panel uses. A board at
    // 0 under a dialog at 80 gives a shift of -80.
    overlay.Translate(mBoard->mX - mX, 0);
    overlay.ClipRect(END_LEVEL_OVERLAY_CLIP_X, END_LEVEL_OVERLAY_CLIP_Y, END_LEVEL_OVERLAY_CLIP_W,
                     END_LEVEL_OVERLAY_CLIP_H);
    // The character panel goes first and the interface's back over it; swapping the two would
    // change which one covers the other.
    if (mBoard->mCharacterMgr != nullptr)
        mBoard->mCharacterMgr->DrawPanel(&overlay, mBoard);
    if (mBoard->mInterfaceMgr != nullptr)
        mBoard->mInterfaceMgr->DrawBack(&overlay);
}

} // namespace Veze
