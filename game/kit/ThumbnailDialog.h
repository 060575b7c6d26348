// The details panel that opens out of a thumbnail: the thumbnail turns over like a card while it
// slides and grows into a framed panel with a caption, the item's picture and details and the
// buttons "PLAY" and "BACK"; the screen behind darkens while the panel is open. "BACK" turns the
// panel back into the thumbnail; "PLAY" hands over to the owning screen. The level and challenge
// details dialogs derive from it and draw their content in DrawContent.
#pragma once

#include "game/kit/ImageFlipper.h"
#include "game/kit/ZozuvaDialog.h"

namespace Veze
{

class MemoryImage;
class ZozuvaButton;

// The screen that owns a thumbnail dialog.
class ThumbnailDialogListener
{
public:
    virtual ~ThumbnailDialogListener() = default;

    // "PLAY" was released.
    virtual void PlayPressed() {}
    // The closing flip has finished; called every tick until the owner removes the dialog.
    virtual void Closed() {}
    // The selected thumbnail (a whole image, one face of the flip) and its rectangle in the
    // dialog's coordinates.
    virtual void GetThumbnailInfo(Image** image, TRect<int>* rect) = 0;
};

class ThumbnailDialog : public ZozuvaDialog
{
public:
    static constexpr int kPlayButtonId = 1000;
    static constexpr int kBackButtonId = 1001;
    // Ticks of the flip between thumbnail and panel.
    static constexpr int kFlipTicks = 25;
    // The dim behind the open panel.
    static constexpr int kDimAlpha = 130;

    // APP plays the sounds and reads the button labels (the default texts without one).
    ThumbnailDialog(AppServices* app, int id, ThumbnailDialogListener* listener);
    ~ThumbnailDialog() override;

    // The caption over the picture; a copy is kept.
    void SetCaption(const wchar_t* text);
    // Opens the panel out of the thumbnail.
    void Show();
    // Turns the panel back into the thumbnail.
    void Hide();
    bool IsAnimating() const;

    void Update() override;
    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;
    // The panel as it looks when open, without the buttons; subclasses draw the base first.
    virtual void DrawContent(Graphics* g);
    // Softens the corners of the picture in mPictureRect and frames it.
    void DrawThumbFrame(Graphics* g);
    // The panel rendered into mPicture (made on first use), the back face of the opening flip.
    MemoryImage* GetPicture();

    ThumbnailDialogListener* mListener; // not owned
    TRect<int> mPictureRect;
    TRect<int> mContentRect;
    TRect<int> mFrameRect;
    int mCaptionWidth = 0;
    VezeString mCaption;
    bool mHasCaption = false;
    ZozuvaButton* mPlayButton; // a child
    ZozuvaButton* mBackButton; // a child
    ImageFlipper mFlipper;
    MemoryImage* mPicture = nullptr; // owned
};

} // namespace Veze
