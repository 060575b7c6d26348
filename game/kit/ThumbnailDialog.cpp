// The thumbnail dialog: layout of the panel, the opening and closing flips, the dim behind it and
// the panel's picture rendered off-screen.
#include "game/kit/ThumbnailDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"

#include <memory>

namespace Veze
{
namespace
{

// Runs a panel that flips open out of a thumbnail and back into it. Resize lays out the frame,
// picture and content rectangles, so it has to run before Show, which renders the panel into
// mPicture at the size of mFrameRect and hands that image to mFlipper. Update advances the flip,
// and once it is complete its direction decides whether the buttons appear or the listener is told
// that the dialog has closed. Draw shows the flipper's image while the flip runs and calls
// DrawContent directly afterwards, so one routine paints both the picture and the open panel.
constexpr int kFrameInsetX = 58;
constexpr int kFrameInsetY = 25;
const Color kPanelColour(20, 24, 50);
const Color kCaptionColour(57, 165, 66);

// A hidden button of IMAGE sized by the blue button's image.
ZozuvaButton* MakeHiddenHalfButton(AppServices* app, Image* image, int id, ButtonListener* listener,
                                   int textId, const wchar_t* text)
{
    ZozuvaButton* button =
        MakeHalfButton(app, image, IMAGE_MM_BUTTON_BLUE, id, listener, Localized(app, textId, text));
    // Stays hidden until Update sees the opening flip finished, because the turning picture is
    // painted without buttons.
    button->SetVisible(false);
    return button;
}

} // namespace

// The listener is called without a null check in Show, Hide, Update and ButtonDepress, so it has
// to be valid for as long as the dialog is in use.
ThumbnailDialog::ThumbnailDialog(AppServices* app, int id, ThumbnailDialogListener* listener)
    : ZozuvaDialog(app, id, true, VezeString(), VezeString(), VezeString(), 0), mListener(listener),
      mPlayButton(MakeHiddenHalfButton(app, IMAGE_MM_BUTTON_BLUE, kPlayButtonId, this, 1011, L"PLAY")),
      mBackButton(MakeHiddenHalfButton(app, IMAGE_BUTTON_ORANGE, kBackButtonId, this, 1010, L"BACK"))
{
    AddWidget(mPlayButton);
    AddWidget(mBackButton);
}

ThumbnailDialog::~ThumbnailDialog()
{
    RemoveAllWidgets(true, false);
    // Still null when the panel was never rendered, which delete accepts.
    delete mPicture;
}

// Null means no caption, while an empty string still counts as one. The width is measured here
// once, so the font has to be bound by now for DrawContent to centre the text. Call it before
// Show, which renders the caption into the flipping picture.
void ThumbnailDialog::SetCaption(const wchar_t* text)
{
    mHasCaption = text != nullptr;
    mCaption = mHasCaption ? VezeString(text) : VezeString();
    mCaptionWidth = mHasCaption && FONT_OVERLOAD16 != nullptr ? FONT_OVERLOAD16->StringWidth(mCaption) : 0;
}

void ThumbnailDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
    // The insets apply on both sides: a dialog of 480 by 320 gets a frame of 364 by 270 at (58,
    // 25).
    mFrameRect = TRect<int>(kFrameInsetX, kFrameInsetY, width - 2 * kFrameInsetX, height - 2 * kFrameInsetY);

    const int thumbW = IMAGE_LS_THUMBNAILS_GORVEL != nullptr ? IMAGE_LS_THUMBNAILS_GORVEL->GetCelWidth() : 0;
    const int thumbH = IMAGE_LS_THUMBNAILS_GORVEL != nullptr ? IMAGE_LS_THUMBNAILS_GORVEL->GetCelHeight() : 0;
    const int fontH = FONT_OVERLOAD16 != nullptr ? FONT_OVERLOAD16->GetHeight() : 0;
    mPictureRect =
        TRect<int>(mFrameRect.mX + THUMBNAIL_DIALOG_INSET_X - IPAD_THUMB_FRAME_OFFSET_X,
                   THUMBNAIL_DIALOG_RECT_OFFSET_Y + fontH + mFrameRect.mY + THUMBNAIL_DIALOG_INSET_Y,
                   thumbW - IPAD_THUMB_FRAME_OFFSET_W, thumbH - IPAD_THUMB_FRAME_OFFSET_H);

    // The content area takes what is left of the frame to the right of the picture, with the same
    // gap on either side and the picture's top and height.
    const int left = mPictureRect.mX + mPictureRect.mWidth + THUMBNAIL_DIALOG_CONTENT_X;
    const int right = mFrameRect.mX + mFrameRect.mWidth - THUMBNAIL_DIALOG_CONTENT_X;
    mContentRect = TRect<int>(left, mPictureRect.mY, right - left, mPictureRect.mHeight);

    mPlayButton->Resize(mFrameRect.mX + mFrameRect.mWidth - mPlayButton->mWidth -
                            THUMBNAIL_DIALOG_BUTTON_INSET_X,
                        THUMBNAIL_DIALOG_BUTTON_Y, mPlayButton->mWidth, mPlayButton->mHeight);
    mBackButton->Resize(mFrameRect.mX + THUMBNAIL_DIALOG_BUTTON_INSET_X, THUMBNAIL_DIALOG_BUTTON_Y,
                        mBackButton->mWidth, mBackButton->mHeight);
}

void ThumbnailDialog::Show()
{
    Image* image = nullptr;
    TRect<int> rect;
    mListener->GetThumbnailInfo(&image, &rect);
    // Rendered anew for each opening, so a caption changed since the last one shows on the flip.
    GetPicture();
    mFlipper.StartFlip(image, rect, mPicture, mFrameRect, ImageFlipper::FLIP_FORWARD, kFlipTicks);
}

void ThumbnailDialog::Hide()
{
    Image* image = nullptr;
    TRect<int> rect;
    // Asked again rather than remembered from Show, so the panel shrinks to wherever the listener
    // places the thumbnail now. The panel's face is the picture the last Show rendered.
    mListener->GetThumbnailInfo(&image, &rect);
    mPlayButton->SetVisible(false);
    mBackButton->SetVisible(false);
    mFlipper.StartFlip(mPicture, mFrameRect, image, rect, ImageFlipper::FLIP_BACKWARD, kFlipTicks);
}

bool ThumbnailDialog::IsAnimating() const
{
    // The exact comparison relies on the flipper reporting precisely 100 at its end; Draw tests
    // the same value, so both switch over together.
    return mFlipper.GetPercentComplete() != 100.0f;
}

MemoryImage* ThumbnailDialog::GetPicture()
{
    if (mPicture == nullptr)
    {
        mPicture = new MemoryImage();
        // The image is created once and keeps the size mFrameRect has at this moment.
        mPicture->Create(mFrameRect.mWidth, mFrameRect.mHeight, PixelFormat_RGBA8888);
    }
    // Drawn over the previous picture: the panel covers the whole image.
    std::unique_ptr<Graphics> g(mPicture->GetGraphics());
    // DrawContent works in dialog coordinates; the shift brings the frame's top left corner to
    // pixel (0, 0) of the image.
    g->Translate(-mFrameRect.mX, -mFrameRect.mY);
    DrawContent(g.get());
    return mPicture;
}

void ThumbnailDialog::Update()
{
    mFlipper.Update();
    MarkDirty();
    if (IsAnimating())
        return;
    if (mFlipper.mDirection == ImageFlipper::FLIP_FORWARD)
    {
        mPlayButton->SetVisible(true);
        mBackButton->SetVisible(true);
    }
    else
    {
        mListener->Closed();
    }
}

void ThumbnailDialog::Draw(Graphics* g)
{
    const float percent = mFlipper.GetPercentComplete();
    // The dim follows the flip: at 40 percent an opening panel has alpha 52, and a closing one 130
    // - 52 = 78.
    int alpha = int(percent / 100.0f * float(kDimAlpha));
    if (mFlipper.mDirection == ImageFlipper::FLIP_BACKWARD)
        alpha = kDimAlpha - alpha;
    g->SetColor(Color(0, 0, 0, alpha));
    g->FillRect(0, 0, mWidth, mHeight);
    if (percent == 100.0f)
        DrawContent(g);
    else
        mFlipper.Draw(g);
}

void ThumbnailDialog::DrawContent(Graphics* g)
{
    g->SetColor(kPanelColour);
    g->FillRect(mFrameRect.mX + INFLATE_OFFSET, mFrameRect.mY + INFLATE_OFFSET,
                mFrameRect.mWidth - 2 * INFLATE_OFFSET, mFrameRect.mHeight - 2 * INFLATE_OFFSET);
    MyDrawImageBox(g, mFrameRect, IMAGE_DLG_SELECTORFRAME);
    if (!mHasCaption || FONT_OVERLOAD16 == nullptr)
        return;
    g->SetColor(kCaptionColour);
    g->SetFont(FONT_OVERLOAD16);
    // Centred on the dialog, not on the picture: with a width of 480 and a caption 100 wide, the
    // text starts at 240 - 50 = 190.
    g->DrawString(mCaption, mWidth / 2 - mCaptionWidth / 2,
                  mPictureRect.mY - FONT_OVERLOAD16->GetMaxCharHeight() / 2);
}

// Call it after the picture has been drawn. The corner pieces take the panel's colour, so they
// cover the picture's corners as if the panel showed through; tinting ends before the frame so
// that it keeps its own colours.
void ThumbnailDialog::DrawThumbFrame(Graphics* g)
{
    const TRect<int>& r = mPictureRect;
    g->SetColorizeImages(true);
    g->SetColor(kPanelColour);
    if (Image* tl = IMAGE_DLG_THUMBCORNER_TL)
        g->DrawImage(tl, r.mX, r.mY);
    if (Image* tr = IMAGE_DLG_THUMBCORNER_TR)
        g->DrawImage(tr, r.mX + r.mWidth - tr->GetWidth(), r.mY);
    if (Image* bl = IMAGE_DLG_THUMBCORNER_BL)
        g->DrawImage(bl, r.mX, r.mY + r.mHeight - bl->GetHeight());
    if (Image* br = IMAGE_DLG_THUMBCORNER_BR)
        g->DrawImage(br, r.mX + r.mWidth - br->GetWidth(), r.mY + r.mHeight - br->GetHeight());
    g->SetColorizeImages(false);
    if (IMAGE_DLG_THUMBFRAME != nullptr)
        g->DrawImage(IMAGE_DLG_THUMBFRAME, r.mX, r.mY);
}

void ThumbnailDialog::ButtonDepress(int id)
{
    // Every id other than the play button's closes the panel.
    if (id == kPlayButtonId)
        mListener->PlayPressed();
    else
        Hide();
}

} // namespace Veze
