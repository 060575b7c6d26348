/*
 * Shows a player's statistics as a strip of four pages, moved behind a window one page wide.
 * AdventureScreen builds the strip, puts it into a horizontal paging scroll area and paints the
 * backdrop, title and page dots around it. The strip paints the pages that meet the clip, each in
 * the same order: cull, title, font check, first baseline, then rows one line spacing apart. The
 * strip's horizontal position alone tells the dots which page is in view. "Back" leads to the
 * edition choice from which this screen can be opened again.
 */
#include "game/screens/AdventureScreen.h"

#include "framework/app/VezeAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/ScrollWidget.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/GameStats.h"
#include "game/data/HighScoreMgr.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/WidgetMover.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/RulesText.h"
#include "game/screens/Pages.h"

#include <cstdlib>
#include <vector>

namespace Veze
{
namespace
{

// Both score pages centre their block for this many rows and fill it up with bare ranks when there
// are fewer scores.
constexpr int kScoreRows = 10;
// This and kLevelsMax are only written after a value as its maximum; the counts themselves are not
// clamped to them.
constexpr int kChallengesMax = 100;
constexpr int kLevelsMax = 115;
constexpr int kTitleColor = 0xFFD305;
constexpr int kLabelColor = 0xFFFF00;
constexpr int kValueColor = 0x88FF88;

// The localized format ID when it asks for the same conversions as the English one, else the
// English one: a table entry can never make the format read what is not passed.
VezeString CheckedFormat(const AppServices* app, int id, const wchar_t* english)
{
    const VezeString text = Localized(app, id, english);
    const std::wstring englishText(english);
    // A translation of "%d." that holds "%s" fails this test, so the English text is used and the
    // integer passed later is still read as an integer.
    if (SameFormatConversions(WStringToString(text), WStringToString(englishText)))
        return text;
    return englishText;
}

// A font that is not loaded counts as height 0, so the layout sums work without a null check of
// their own.
int FontHeight(Font* font)
{
    return font != nullptr ? font->GetHeight() : 0;
}

int TextWidthIn(Font* font, const VezeString& text)
{
    return font != nullptr ? font->StringWidth(text) : 0;
}

} // namespace

// The player, the score list and the title height are taken once, here. The title font must be
// loaded by now or the height stays 0, and a later change of the current player does not reach
// these pages, though the screen's title reads the player anew at each draw.
AdventureStatsWidget::AdventureStatsWidget(const AppServices* app, GamePosition& position,
                                           GameManagers& managers, bool)
    : mApp(app), mPlayer(position.mCurPlayer),
      mHighScores(managers.HighScores().GetScores("_adventure", false, -1)),
      mTitleHeight(FontHeight(FONT_OVERLOAD16OUTLINE))
{
}

int AdventureStatsWidget::RankColor(int rank)
{
    // Adding 245 modulo 256 is the same as stepping the hue back by 11: rank 1 gives 315 % 256 =
    // 59, rank 2 gives 48, rank 6 gives 4, and rank 7 wraps round to 249. The mask keeps the three
    // colour bytes and drops whatever lies above them.
    return static_cast<int>(VezeAppBase::HSLToRGB((245 * rank + 70) % 256, 255, 128) & 0xFFFFFF);
}

// The order of the offsets is the order of the pages, and so of the dots. A page added here also
// needs kPages raised, since the strip's width and the number of dots come from it.
void AdventureStatsWidget::Draw(Graphics* g)
{
    const int w = DIALOG_STATS_PAGE_WIDTH;
    DrawHighScores(g, 0, 0);
    DrawPersonalHighScores(g, w, 0);
    DrawStats(g, 2 * w, 0, false);
    DrawStats(g, 3 * w, 0, true);
}

bool AdventureStatsWidget::Culled(Graphics* g, int x, int y) const
{
    // The page is given in the widget's coordinates and the clip in translated ones, so the
    // translation is added before the two are compared.
    const TRect<int> page(x + static_cast<int>(g->mTransX), y + static_cast<int>(g->mTransY),
                          DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT);
    return !page.Intersects(g->mClipRect);
}

void AdventureStatsWidget::DrawStatsPageTitle(Graphics* g, int x, int y, int width, int,
                                              const VezeString& title)
{
    Font* font = FONT_OVERLOAD16OUTLINE;
    if (font == nullptr)
        return;
    g->SetFont(font);
    g->SetColor(Color(kTitleColor));
    // The text is centred by its width in the title font, and its baseline lies one title height
    // below the page's top. FirstRowBaseline starts from the same level, so the two must change
    // together.
    g->DrawString(title, x + (width - font->StringWidth(title)) / 2, y + mY + mTitleHeight);
}

// Centres the block of rows in the height left under the title by putting half of the spare space
// above it. With y and mY 0, a height of 300, a title of 20 and ten rows of spacing 16, the spare
// space is 300 - 180 = 120 and top is 60. With ascent 12 and font height 15 the first baseline is
// 20 + 60 - 4 + 15 = 91. More rows than fit make top negative and move the block up.
int AdventureStatsWidget::FirstRowBaseline(int y, int rows) const
{
    Font* font = FONT_OVERLOAD10OUTLINE;
    const int l = font != nullptr ? font->GetLineSpacing() : 0;
    const int ascent = font != nullptr ? font->GetAscent() : 0;
    const int top = (mHeight - (y + mY + mTitleHeight + rows * l)) / 2;
    return y + mY + mTitleHeight + top - (l - ascent) + FontHeight(font);
}

// The row font must be loaded: both callers return early without it. Font and colour are set anew
// for each row, because the score may have left another font in the graphics.
void AdventureStatsWidget::DrawScoreRow(Graphics* g, int x, int baseline, int rank,
                                        const VezeString& rankText, const VezeString* name, int score)
{
    Font* rowFont = FONT_OVERLOAD10OUTLINE;
    const int x1 = x + ADVERNTURE_SCREEN_HS_COL1_OFFSET_X;
    // Each column offset counts from the column before it, not from the page, so changing the
    // first one moves all three.
    const int x2 = x1 + ADVERNTURE_SCREEN_HS_COL2_OFFSET_X;
    const int x3 = x2 + ADVERNTURE_SCREEN_HS_COL3_OFFSET_X;
    g->SetFont(rowFont);
    g->SetColor(Color(RankColor(rank)));
    g->DrawString(rankText, x1, baseline);
    // A null name marks a rank without a score; the score passed with it is not looked at.
    if (name == nullptr)
        return;
    g->DrawString(*name, x2, baseline);
    const VezeString scoreText = CommaSeperate(score);
    // The width has to be measured in the font that draws the score, or the right edges would not
    // line up at the third column.
    Font* scoreFont = FONT_OVERLOADMONO12 != nullptr ? FONT_OVERLOADMONO12 : rowFont;
    g->SetFont(scoreFont);
    g->DrawString(scoreText, x3 - scoreFont->StringWidth(scoreText), baseline);
}

void AdventureStatsWidget::DrawHighScores(Graphics* g, int x, int y)
{
    if (Culled(g, x, y))
        return;
    DrawStatsPageTitle(g, x, y, DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT,
                       Localized(mApp, 0, L"High Scores"));
    Font* rowFont = FONT_OVERLOAD10OUTLINE;
    if (rowFont == nullptr)
        return;
    const int spacing = rowFont->GetLineSpacing();
    int baseline = FirstRowBaseline(y, kScoreRows);
    // The rank runs on from the list into the filler loop below. A list of 3 entries fills ranks 1
    // to 3 and leaves 4 to 10 to the filler; a missing list leaves it all ten.
    int rank = 1;
    const VezeString filledRank = CheckedFormat(mApp, 1, L"%d.");
    if (mHighScores != nullptr)
    {
        for (const HighScoreEntry& entry : *mHighScores)
        {
            if (rank > kScoreRows)
                break;
            const VezeString name = GetLocalizedPlayerName(mApp, entry.mName);
            DrawScoreRow(g, x, baseline, rank, StrFormat(filledRank.c_str(), rank), &name, entry.mScore);
            baseline += spacing;
            ++rank;
        }
    }
    // Ranks beyond the list: the rank alone, in white.
    const VezeString emptyRank = CheckedFormat(mApp, 2, L"%d.");
    g->SetFont(rowFont);
    g->SetColor(Color::White);
    for (; rank <= kScoreRows; ++rank, baseline += spacing)
        g->DrawString(StrFormat(emptyRank.c_str(), rank), x + ADVERNTURE_SCREEN_HS_COL1_OFFSET_X, baseline);
}

// Differs from the high-score page in two ways: the name is the same on every scored row, and
// ranks without a score keep their rank colour instead of turning white.
void AdventureStatsWidget::DrawPersonalHighScores(Graphics* g, int x, int y)
{
    if (Culled(g, x, y))
        return;
    DrawStatsPageTitle(g, x, y, DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT,
                       Localized(mApp, 3, L"Your Best Scores"));
    Font* rowFont = FONT_OVERLOAD10OUTLINE;
    if (rowFont == nullptr)
        return;
    const int spacing = rowFont->GetLineSpacing();
    int baseline = FirstRowBaseline(y, kScoreRows);
    const VezeString rankFormat = CheckedFormat(mApp, 4, L"%d.");
    const VezeString name = mPlayer != nullptr ? GetLocalizedPlayerName(mApp, mPlayer->mName) : VezeString();
    std::vector<int> scores;
    // The stored scores are read from back to front, so the last one stored takes rank 1. Without
    // a player the list stays empty and ten bare ranks are drawn.
    if (mPlayer != nullptr)
        scores.assign(mPlayer->mAdventureScores.rbegin(), mPlayer->mAdventureScores.rend());
    const int count = static_cast<int>(scores.size());
    // Runs to the larger of the two limits: 3 scores still give ten rows, and 12 scores give
    // twelve.
    for (int rank = 1; rank <= count || rank <= kScoreRows; ++rank, baseline += spacing)
    {
        const bool scored = rank <= count;
        DrawScoreRow(g, x, baseline, rank, StrFormat(rankFormat.c_str(), rank), scored ? &name : nullptr,
                     scored ? scores[rank - 1] : 0);
    }
}

void AdventureStatsWidget::DrawStats(Graphics* g, int x, int y, bool current)
{
    if (Culled(g, x, y))
        return;
    DrawStatsPageTitle(g, x, y, DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT,
                       current ? Localized(mApp, 6, L"Your Current Adventure Stats")
                               : Localized(mApp, 7, L"Your All-Time Stats"));
    Font* rowFont = FONT_OVERLOAD10OUTLINE;
    // Without a player the page keeps its title and shows no rows.
    if (rowFont == nullptr || mPlayer == nullptr)
        return;
    g->SetFont(rowFont);
    const GameStats& stats = current ? mPlayer->GetmCurAdventureStats() : mPlayer->mTotalStats;
    // One line of the page: the label's text number, its English wording, the value, and the
    // maximum to write after it, where 0 means none.
    struct Row
    {
        int mId;
        const wchar_t* mLabel;
        int mValue;
        int mMax;
    };
    std::vector<Row> rows = {
        {8, L"Shots:", stats.mNumShots, 0},
        {9, L"Free Balls:", stats.GetTotalFreeBalls(), 0},
        {10, L"Style Shots:", stats.GetTotalStyleShots(), 0},
        {11, L"Best Shot:", stats.mBestShot, 0},
        {12, L"Best Fever:", stats.mBestFever, 0},
    };
    // The extra rows must be added before the first baseline is worked out, as the number of rows
    // decides where the block starts.
    if (current)
    {
        rows.push_back({13, L"Total Score:", mPlayer->GetmAdventureScore(), 0});
        rows.push_back({14, L"Retries:", mPlayer->GetmAdventureNumRetries(), 0});
    }
    else
    {
        // Adds up the player's two sets of a kind, so 30 entries in one and 12 in the other show
        // as "42 / 100" for the challenges.
        const auto both = [](const auto& sets) { return static_cast<int>(sets[0].size() + sets[1].size()); };
        rows.push_back({15, L"Challenges Finished:", both(mPlayer->mTrophySet), kChallengesMax});
        rows.push_back({16, L"Levels 100% Cleared:", both(mPlayer->mClearedLevelSet), kLevelsMax});
        rows.push_back({577, L"Levels Aced:", both(mPlayer->mAcedLevelSet), kLevelsMax});
    }
    int baseline = FirstRowBaseline(y, static_cast<int>(rows.size()));
    for (const Row& row : rows)
    {
        const VezeString label = Localized(mApp, row.mId, row.mLabel);
        DoDrawStat(g, label.c_str(), row.mValue, x + 10, x + DIALOG_STATS_PAGE_WIDTH - 10, baseline,
                   row.mMax);
        baseline += rowFont->GetLineSpacing();
    }
}

// Only builds the value's text; the other overload places it.
void AdventureStatsWidget::DoDrawStat(Graphics* g, const wchar_t* label, int value, int labelX, int rightX,
                                      int y, int max)
{
    VezeString text = CommaSeperate(value);
    if (max > 0)
        text += StrFormat(CheckedFormat(mApp, 5, L" / %d").c_str(), max);
    DoDrawStat(g, VezeString(label), text, labelX, rightX, y);
}

// Uses the font already set in the graphics for drawing as well as for measuring, so the caller
// must set it first.
void AdventureStatsWidget::DoDrawStat(Graphics* g, const VezeString& label, const VezeString& valueText,
                                      int labelX, int rightX, int y)
{
    g->SetColor(Color(kLabelColor));
    g->DrawString(label, labelX, y);
    g->SetColor(Color(kValueColor));
    g->DrawString(valueText, rightX - TextWidthIn(g->GetFont(), valueText), y);
}

AdventureScreen::AdventureScreen(VezeApp& app, ScreenFlow& flow, GamePosition& position,
                                 GameManagers& managers, bool secondEdition)
    : mApp(&app), mFlow(flow), mPosition(position)
{
    const int width = app.mWidth;
    mBackButton = MakeButton(&app, kBackId, this, Localized(&app, 595, L"Back"), nullptr);
    AddWidget(mBackButton);
    mBackButton->Resize((SCREEN_WIDTH - ADVERNTURE_SCREEN_MENU_BUTTON_WIDTH) / 2,
                        ADVERNTURE_SCREEN_MENU_BUTTON_Y, ADVERNTURE_SCREEN_MENU_BUTTON_WIDTH,
                        mBackButton->mHeight);

    mStatsWidget = new AdventureStatsWidget(&app, position, managers, secondEdition);
    // The strip is four pages wide while the scroll area below is exactly one, so that a step of
    // the paging brings the next page into the window.
    mStatsWidget->Resize(0, 0, AdventureStatsWidget::kPages * DIALOG_STATS_PAGE_WIDTH,
                         DIALOG_STATS_PAGE_HEIGHT);

    mScrollWidget = new ScrollWidget();
    mScrollWidget->Resize(width / 2 - DIALOG_STATS_PAGE_WIDTH / 2, ADVERNTURE_SCREEN_SCROLL_TOP_Y,
                          DIALOG_STATS_PAGE_WIDTH, DIALOG_STATS_PAGE_HEIGHT);
    mScrollWidget->SetScrollMode(ScrollWidget::SCROLL_HORIZONTAL);
    mScrollWidget->EnablePaging(true);
    mScrollWidget->AddWidget(mStatsWidget);
    AddWidget(mScrollWidget);
}

AdventureScreen::~AdventureScreen()
{
    RemoveAllWidgets(true, false);
}

// The strip starts at mX 0 and moves left as pages advance; the half page subtracted rounds to the
// nearest one. With pages 400 wide, mX -150 gives 350 / 400 = 0, -250 gives 450 / 400 = 1 and
// -1200 gives 1400 / 400 = 3.
int AdventureScreen::CurrentPage() const
{
    return std::abs(mStatsWidget->mX - DIALOG_STATS_PAGE_WIDTH / 2) / DIALOG_STATS_PAGE_WIDTH;
}

void AdventureScreen::Draw(Graphics* g)
{
    const TRect<int> screen(0, 0, mWidth, mHeight);
    DrawDialogFill(g, screen, 0x120952, 0x170B64);
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        g->DrawImageBox(screen, IMAGE_DLG_DIALOGBOX);

    Font* titleFont = FONT_OVERLOAD24GRAD1;
    if (titleFont != nullptr)
    {
        // A player's name is kept a byte a letter (Latin-1); the format takes it as UTF-8.
        const std::string name = mPosition.mCurPlayer != nullptr
                                     ? WStringToString(StringToWString(mPosition.mCurPlayer->mName))
                                     : std::string();
        g->SetColor(Color::White);
        g->SetFont(titleFont);
        WriteCenteredLine(g, DIALOG_HEADER_FONT_OFFSET_Y,
                          StrFormat(CheckedFormat(mApp, 19, L"%s's Stats").c_str(), name.c_str()));
    }

    const int inflate = ADVERNTURE_TEXTRECT_INFLATE_OFFSET;
    // The dark panel is derived from the scroll area's rectangle, and the dots and the blue frame
    // from the panel, so all of them follow when the scroll area is moved.
    const TRect<int> panel(mScrollWidget->mX - inflate, mScrollWidget->mY - inflate,
                           mScrollWidget->mWidth + 2 * inflate, mScrollWidget->mHeight + 2 * inflate);
    // Colouring stays on for the panel and the dots, which take their tint from the current
    // colour. It has to be off again before the blue frame, which is drawn in its own colours.
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 127));
    MyDrawImageBox(g, panel, IMAGE_DLG_TEXTRECT);

    if (IMAGE_DLG_BULLET != nullptr)
    {
        const int bullet = IMAGE_DLG_BULLET->GetWidth();
        const int current = CurrentPage();
        const int y = panel.mY + panel.mHeight + ADVERNTURE_SCREEN_BULLET_OFFSETY;
        // Four dots with gaps one dot wide take up seven dot widths. On a screen 320 wide with
        // dots of 10 the first starts at 160 - 35 = 125 and the last ends at 195, equally far from
        // the middle.
        int x = mWidth / 2 - 7 * bullet / 2;
        for (int page = 0; page < AdventureStatsWidget::kPages; ++page, x += 2 * bullet)
        {
            g->SetColor(page == current ? Color(255, 255, 0) : Color(127, 127, 255));
            g->DrawImage(IMAGE_DLG_BULLET, x, y);
        }
    }
    g->SetColorizeImages(false);
    const int frame = ADVERNTURE_BLUEFRAME_INFLATE_OFFSET;
    if (IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(TRect<int>(panel.mX - frame, panel.mY - frame, panel.mWidth + 2 * frame,
                                   panel.mHeight + 2 * frame),
                        IMAGE_DLG_BLUEFRAME);
}

void AdventureScreen::ButtonDepress(int id)
{
    if (id != kBackId)
        return;
    // The screen is sent off to the right first, then the edition dialog opens in its statistics
    // mode, whose choice leads back to this screen.
    mFlow.CheckScrollOff(this, SCROLL_RIGHT, false);
    mFlow.ShowGameSelectDialog(GAMESELECT_STATS);
}

Widget* NewAdventureScreen(VezeApp& app, ScreenFlow& flow, GamePosition& position, GameManagers& managers,
                           bool secondEdition)
{
    return new AdventureScreen(app, flow, position, managers, secondEdition);
}

} // namespace Veze
