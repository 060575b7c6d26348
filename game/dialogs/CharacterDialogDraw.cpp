// The character dialog's drawing: the striped background, the portraits (one with its name,
// power and description in single play; two facing each other in a duel), the soft dark band
// behind the tiles, the frame and title, the tiles with the selection frame and, in an overlay
// pass, the duel badges. Everything fades with the dialog.
#include "game/dialogs/CharacterDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/CharacterMgr.h"

#include <algorithm>

namespace Veze
{

namespace
{

constexpr int kFillColor = 0x120952;
constexpr int kStripeColor = 0x170B64;
constexpr int kFadedFillAlpha = 64;
constexpr int kBandAlpha = 80;
constexpr int kEdgeAlphas[3] = {70, 30, 10};
// Used as it stands, not passed through Faded: the badges keep this one faint alpha for as long as
// the dialog is fading.
constexpr int kFadedBadgeAlpha = 10;

// Ids from stored records or challenges are kept inside the portraits and offsets.
int ClampCharacter(int id)
{
    // The upper bound is itself a valid id, the random tile, so the portraits and both offset
    // tables need an entry for it. An id of -3 becomes 0.
    return std::clamp(id, 0, kRandomCharacterTile);
}

// Counts on the large portraits having consecutive resource ids in character order, with the
// random picture last.
Image* Portrait(int id)
{
    return GetImageById(IMAGE_CHARSEL_01_DROSK_LARGE_ID + ClampCharacter(id));
}

int Packed(int rgb, int alpha)
{
    // Alpha goes into the top byte: 0x120952 with alpha 64 gives 0x40120952. The shift is done
    // unsigned because an alpha of 128 or more would reach the sign bit of an int.
    return int((unsigned(alpha & 0xFF) << 24) | unsigned(rgb & 0xFFFFFF));
}

} // namespace

// Paints from back to front, so the order of the steps decides what covers what: the band must
// follow the portraits to darken them, and the tiles must follow the band to stay bright.
void CharacterDialog::Draw(Graphics* g)
{
    const TRect<int> r(0, 0, mWidth, mHeight);
    if (mFadeAlpha < 1.0f)
    {
        // An alpha of 0 would read as opaque: at least 1.
        DrawDialogFill(g, r, Packed(kFillColor, std::max(1, Faded(kFadedFillAlpha))),
                       Packed(kStripeColor, std::max(1, Faded(255))));
        // Stays on until the tiles are done, so that pictures take the alpha of the current colour
        // too.
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, Faded(255)));
    }
    else
    {
        DrawDialogFill(g, r, kFillColor, kStripeColor);
        g->SetColor(Color::White);
    }
    if (mIsDuel)
    {
        DrawLeftCharacter(g, mSelCharacter[0]);
        DrawRightCharacter(g, mSelCharacter[1]);
        if (IMAGE_16_VS != nullptr)
            g->DrawImage(IMAGE_16_VS, CHAR_DIALOG_CHAR_SEL_VS_X, CHAR_DIALOG_CHAR_SEL_VS_Y);
    }
    else
    {
        DrawCharacterInfo(g, mSelCharacter[0]);
    }

    g->SetColor(Color(0, 0, 0, Faded(kBandAlpha)));
    g->FillRect(0, CHAR_DIALOG_LINE_FILL_Y, mWidth, CHAR_DIALOG_LINE_FILL_H);
    for (int i = 0; i < 3; ++i)
    {
        g->SetColor(Color(0, 0, 0, Faded(kEdgeAlphas[i])));
        g->FillRect(0, CHAR_DIALOG_LINE_FILL_Y - (i + 1) * CHAR_DIALOG_LINE_LINE_H, mWidth,
                    CHAR_DIALOG_LINE_LINE_H);
    }

    g->SetColor(Color(255, 255, 255, Faded(255)));
    if (IMAGE_DLG_DIALOGBOX != nullptr)
        MyDrawImageBox(g, r, IMAGE_DLG_DIALOGBOX);
    g->SetFont(FONT_OVERLOAD24GRAD1);
    if (g->GetFont() != nullptr)
        WriteCenteredLine(g, DIALOG_HEADER_FONT_OFFSET_Y, mHeader);

    for (int id = 0; id < kCharacterTileCount; ++id)
    {
        ZozuvaButton* tile = mCharButtons[size_t(id)];
        if (!tile->mVisible)
            continue;
        Image* cels = tile->mDisabled ? IMAGE_CHR_CHARACTERSHADOWS : IMAGE_CHR_CHARACTERS;
        if (cels != nullptr && cels->mNumCols > 0 && cels->mNumRows > 0)
            g->DrawImageCel(cels, tile->mX, tile->mY, id);
        // mPage selects whose choice is framed: slot 0 on the first page, slot 1 on the next. It
        // has to stay a valid index of mSelCharacter.
        if (id == mSelCharacter[size_t(mPage)] && IMAGE_CHARSEL_13_YELLOWFRAME != nullptr)
            MyDrawImageBox(g, TRect<int>(tile->mX, tile->mY, tile->mWidth, tile->mHeight),
                           IMAGE_CHARSEL_13_YELLOWFRAME);
    }
    g->SetColorizeImages(false);
    DeferOverlay(0);
}

void CharacterDialog::DrawOverlay(Graphics* g)
{
    if (mFadeAlpha < 1.0f)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, Faded(kFadedBadgeAlpha)));
    }
    if (mIsDuel && !mIsChallengeDuel)
    {
        for (int id = 0; id < kCharacterTileCount; ++id)
        {
            ZozuvaButton* tile = mCharButtons[size_t(id)];
            if (!tile->mVisible)
                continue;
            if (id == mSelCharacter[0] && IMAGE_CHARSEL_14_ONE != nullptr)
                g->DrawImage(IMAGE_CHARSEL_14_ONE, tile->mX + CHAR_DIALOG_CHAR_SEL_1_X,
                             tile->mY + CHAR_DIALOG_CHAR_SEL_1_Y);
            // The second player's badge waits until the dialog has left its first page. If both
            // chose the same character, one tile carries both badges, each at its own offset.
            if (mPage > 0 && id == mSelCharacter[1] && IMAGE_CHARSEL_15_TWO != nullptr)
                g->DrawImage(IMAGE_CHARSEL_15_TWO, tile->mX + CHAR_DIALOG_CHAR_SEL_2_X,
                             tile->mY + CHAR_DIALOG_CHAR_SEL_2_Y);
        }
    }
    g->SetColorizeImages(false);
}

void CharacterDialog::DrawLeftCharacter(Graphics* g, int id)
{
    id = ClampCharacter(id);
    Image* portrait = Portrait(id);
    if (portrait == nullptr)
        return;
    g->PushState();
    // Across the screen this cuts off only a strip at the left: with a clip of 10 and a width of
    // 800, drawing is allowed from 10 to 800.
    g->ClipRect(CHAR_DIALOG_CHAR_SEL_CLIP_X, 0, SCREEN_WIDTH - CHAR_DIALOG_CHAR_SEL_CLIP_X,
                SCREEN_HEIGHT - CHAR_DIALOG_CHAR_SEL_CLIP_Y);
    g->DrawImage(portrait, CHARACTER_IMAGE_DUEL_OFFSET_X[id], CHARACTER_IMAGE_DUEL_OFFSET_Y[id]);
    g->PopState();
}

void CharacterDialog::DrawRightCharacter(Graphics* g, int id)
{
    id = ClampCharacter(id);
    Image* portrait = Portrait(id);
    if (portrait == nullptr)
        return;
    g->PushState();
    // The doubled margin narrows the area from both sides: the same numbers allow 10 to 790.
    g->ClipRect(CHAR_DIALOG_CHAR_SEL_CLIP_X, 0, SCREEN_WIDTH - 2 * CHAR_DIALOG_CHAR_SEL_CLIP_X,
                SCREEN_HEIGHT - CHAR_DIALOG_CHAR_SEL_CLIP_Y);
    // Measures the offset from the right edge: a portrait 300 wide with offset 20 in a dialog 800
    // wide starts at 480 and ends at 780.
    const int x = mWidth - portrait->GetWidth() - CHARACTER_IMAGE_DUEL_OFFSET_X[id];
    // The question mark reads the same way round.
    g->DrawImageMirror(portrait, x, CHARACTER_IMAGE_DUEL_OFFSET_Y[id], id != kRandomCharacterTile);
    g->PopState();
}

void CharacterDialog::DrawCharacterInfo(Graphics* g, int id)
{
    if (id < 0 || id > kRandomCharacterTile)
        return;
    g->SetFont(FONT_OVERLOAD16OUTLINE);
    g->SetColor(Color(255, 255, 255, Faded(255)));
    // Both texts stay empty for a character the manager doesn't hold, though its portrait is still
    // drawn.
    VezeString name;
    VezeString description;
    if (id == kRandomCharacterTile)
    {
        name = Localized(mAppServices, 59, L"Random");
        description = Localized(mAppServices, 60, L"Choose a random character.");
    }
    else if (mCharacterMgr != nullptr && size_t(id) < mCharacterMgr->mCharacters.size())
    {
        name = mCharacterMgr->GetCharacterName(id);
        description = mCharacterMgr->GetCharacterDesc(id);
    }
    DrawLeftCharacter(g, id);
    const int x = CHAR_DIALOG_INFO_RECT_X;
    const int y0 = CHAR_DIALOG_INFO_RECT_Y;
    if (g->GetFont() != nullptr)
        g->DrawString(name, x, y0);
    g->SetFont(FONT_OVERLOAD12OUTLINE);
    if (g->GetFont() == nullptr)
        return;
    // The step down is the height of the smaller font, which is current by now, not that of the
    // name's font.
    const int y = y0 + g->GetFont()->GetMaxCharHeight();
    // The random tile has no power, so its line stays blank and the description keeps the same
    // place.
    if (id != kRandomCharacterTile)
    {
        g->SetColor(Color(GetColorForCharacter(id), Faded(255)));
        g->DrawString(g_powerup_names[id], x, y);
        g->SetColor(Color(255, 255, 255, Faded(255)));
    }
    WriteWordWrapped(
        g, TRect<int>(x, y + CHAR_DIALOG_INFO_END_GAP_Y, CHAR_DIALOG_INFO_RECT_W, CHAR_DIALOG_INFO_RECT_H),
        description, -1, -1);
}

} // namespace Veze
