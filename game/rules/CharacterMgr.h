// The characters catalogue: the characters read from "characters/<prefix>characters.cfg" in id
// order, each with its texts, power and portrait frames cut out of image strips with masks, the
// character in play, the lookups of the dialogs and the challenge catalogue, and the manager's
// record in saved games. It also draws the character in play: the portrait whose pupils follow
// the action, the launcher head turning with the launcher with the ball lying in it, and the
// power banner with the count of uses left.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/graphics/VezeVector.h"
#include "game/data/PowerupType.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Veze
{

class AppServices;
class Board;
class ConfigParser;
class DataSync;
class Graphics;
class Image;
class ImageMgr;
class MemoryImage;

namespace ImageLib
{
class Image;
}

// One portrait frame; copies share the pointers, which it does not own.
class CharacterImage
{
public:
    Image* mImage = nullptr;       // the strip texture
    Image* mCutoutImage = nullptr; // holds this frame's eye-area cut-out
    ImageLib::Image* mEyeArea = nullptr;
    TRect<int> mSrcRect;
    TRect<int> mCutoutRect;
    TRect<int> mEyeAreaRect;
    TRect<int> mMaskBorder;
    TPoint<int> mCutoutOffset;
    TPoint<int> mEyeAreaOffset;
    // Eye centres in frame pixels; an eye whose x is negative does not exist.
    VezeVector2 mEyePos[2];
    int mCharOffX = 0;
    int mCharOffY = 0;
};

class CharacterInfo
{
public:
    // A character named "Name", or NAME.
    CharacterInfo() = default;
    explicit CharacterInfo(std::wstring name) : mName(std::move(name)) {}

    // The frame mCurImage, or null when it is outside the frames.
    CharacterImage* GetCurImage();

    std::vector<CharacterImage> mImages;
    std::vector<std::wstring> mTips;
    int mCurImage = 0;
    Image* mEyeImage = nullptr; // from the manager's image cache
    Image* mEyeImage2 = nullptr;
    std::wstring mName = L"Name";
    std::wstring mDesc;
    std::wstring mTrophyWin;
    std::wstring mTrophyWinAdventure;
    std::wstring mTrophyWinAce;
    std::wstring mTrophyWinAllClear;
    std::wstring mTrophyWinChallenge;
    std::vector<std::wstring> mTrophyIdle;
    // Centre of the portrait in board units of the whole 800 by 600 screen.
    float mPos[2] = {0, 0};
    PowerupType mPowerupType = POWERUP_GUIDE;
    int mTweenSpeed = 6;
    int mTurnLine = 50;
    bool mLookLeft = true;
};

class CharacterMgr
{
public:
    // APP (not owned, may be null) loads the pictures and gives the default name's text and the
    // interface orientation; a manager without one loads no pictures.
    explicit CharacterMgr(AppServices* app);
    virtual ~CharacterMgr();
    CharacterMgr(const CharacterMgr&) = delete;
    CharacterMgr& operator=(const CharacterMgr&) = delete;

    // Reads the catalogue of the resolution from the bundle.
    void Load();
    // Reads the whole file at PATH into the table; on any error prints "Character error: " and
    // the error, and keeps the single default character instead.
    void ReadConfig(const std::string& path);
    // Applies the parser's current key item to INFO; errors throw through the parser.
    void ReaderCharacterConfig(ConfigParser& parser, CharacterInfo& info);
    PowerupType ReadPowerupType(ConfigParser& parser, const std::wstring& name);
    // The frame the reader's next "eyes" or "charoff" line addresses, or null.
    CharacterImage* GetCurCharFrame(CharacterInfo& info);
    // One character at (320, 40) with every other field at its initial value.
    void InitDefault();
    // Resets the power indicator, the yin-yang eye and the computer's look point; with ALL also
    // empties the table and the image cache. The character in play is kept.
    void Clear(bool all);

    // Where the character looks this tick: the ball in play, the aim, the touch or the computer.
    void CalcLookPos(Board* board, bool force);
    // Sets mEyesHeld when the look point is just above or on the portrait's eyes.
    void CheckCrossEyeFix();
    // Moves the pupils toward their targets (SNAP: onto them) and takes a turning step when due.
    void CalcEyePos(bool snap);
    // The board's per-tick calls: a full, a paused and a slow-motion tick.
    virtual void Update();
    void UpdatePaused();
    void UpdateSlowMo();
    void SetYinYangEye(bool on) { mYinYangEye = on; }
    void Resync() { CalcEyePos(true); }
    // The power banner blinks N times (40 ticks each); the power count blinks for 239 ticks.
    void DoPowerupBlink(int n) { mPowerBlinkTime = n * 40 - 1; }
    void DoPowerupCountBlink() { mCountBlinkTime = 239; }
    // Whether the current player's power is active, and its count of uses left (-1: none shown).
    void CalcPowerupActive(Board* board);
    // The banner is lit now (the power active and not in a dark blink phase); the count shows.
    bool IsBannerLit(PowerupType type) const;
    bool IsCountShown(int count) const;
    // The launcher's back plate, the launcher head in its pose and the loaded ball (BALLS: the
    // board's context the balls draw on, G: the widget's).
    void DrawBack(Graphics* balls, Graphics* g, Board* board);
    // The power banner and the count of uses left, when the portrait was drawn.
    void DrawFront(Graphics* unused, Graphics* g, Board* board);
    // Rebuilds mShooterImage, the launcher head's three poses in one render target, for the
    // present interface orientation. The colour is not used: the head's pictures carry their own.
    void CreateShooterImage(int colour);
    // The portrait with its pupils; BOARD may be null.
    void Draw(Graphics* g, Board* board);
    // The character's panel over the end-of-level dialog, on one context: the launcher's back
    // plate, then the portrait (the head and ball stay hidden while that dialog shows).
    void DrawPanel(Graphics* g, Board* board)
    {
        DrawBack(g, g, board);
        Draw(g, board);
    }
    bool CharMoving() const { return mMoveLeft != 0; }
    VezeVector2 GetLastLookPos() const { return mLookPos; }
    // Where the computer player's character looks while it is on turn and no ball is in play or
    // loaded (board units of the play area), set by the computer opponent as it thinks. Without
    // one the look point stays where it was (a forced look takes the touch). Clear drops it.
    void SetComputerLookPos(const VezeVector2& look)
    {
        mComputerLook = look;
        mHasComputerLook = true;
    }
    void ClearComputerLookPos() { mHasComputerLook = false; }

    // Nothing on an empty table; otherwise the character ID modulo the count.
    void SetCurCharacter(int id);
    int GetCurCharacter() const { return mCurCharacter; }
    // Null when ID is outside the table.
    CharacterInfo* GetCharacterInfo(int id);
    // The record ID modulo the count; the table must not be empty.
    CharacterInfo* GetCharacterInfoSafe(int id);
    const std::wstring& GetCharacterName(int id);
    const std::wstring& GetCharacterDesc(int id);
    // Tip N modulo the character's tip count; "" without tips or character.
    const std::wstring& GetCharacterTip(int id, unsigned long n);
    // The first id whose name equals NAME ignoring case; -1 when there is none.
    int GetCharacterIdByName(const std::wstring& name) const;
    bool DoCharMove(int, int, bool flag) { return flag; }
    void SyncState(DataSync& sync);

    ImageMgr* mImageMgr;                  // owned: the pupil images and the strip textures
    MemoryImage* mShooterImage = nullptr; // owned
    std::vector<CharacterInfo> mCharacters;
    int mCurCharacter = 0;
    int mFramesLeft = 0;
    int mFrameCount = 0;
    int mTurnDelay = 0;
    int mCountBlinkTime = 0;
    int mPowerBlinkTime = 0;
    int mShownCount[2] = {-2, -2};
    int mTicks = 0;
    bool mPowerupActive = false;
    bool mYinYangEye = false;
    float mYinYangFade = 0;
    int mShooterOrientation = 0;
    VezeVector2 mEyeTarget[2];
    VezeVector2 mEyeShown[2];
    VezeVector2 mLookPos;
    bool mEyesHeld = true;
    int mPosOffsetX = 400;
    int mPosOffsetY = 70;
    VezeVector2 mMoveTarget;
    int mMoveTicks = 0;
    int mMoveLeft = 0;
    bool mDrawn = false;

private:
    // A character of the default name, localized.
    CharacterInfo DefaultCharacter() const;
    // The application's interface orientation; 0 without one.
    int CurrentOrientation() const;
    void ReadImageItem(ConfigParser& parser, CharacterInfo& info);
    void ReadEyeImages(ConfigParser& parser, CharacterInfo& info);

    AppServices* mApp;
    // Where the last ball in play was, board units of the play area.
    VezeVector2 mLastBallPos;
    VezeVector2 mComputerLook;
    bool mHasComputerLook = false;
    // The decoded buffers the frames keep: cut-outs and eye areas.
    std::vector<std::unique_ptr<ImageLib::Image>> mDeleteItems;
};

// Where a pupil sits: from the eye centre EYE of the frame at CORNER (screen pixels) toward a point
// 250 units below LOOK, as far as the eye-area mask AREA lets it go (mode 1: its left half, 2: its
// right half, 0: all of it), less the pupil's size; 5 pixels out when HELD or without an area.
// PREVIOUS when no direction can be formed.
VezeVector2 FindEyePos(ImageLib::Image* area, Image* pupil, const VezeVector2& eye, const VezeVector2& mid,
                       const VezeVector2& corner, const VezeVector2& look, const VezeVector2& previous,
                       bool held, const TRect<int>& areaRect, const TPoint<int>& areaOffset, int mode);
// Lets a context that draws through a transform clip nothing on the screen.
void TransformClipRect(Graphics& g);
// Moves POINT toward TARGET by half the distance, 0.5 to 3 pixels; onto it when closer than 1.
void ConvergeVectors(VezeVector2& point, const VezeVector2& target);

// The alpha border of RECT in IMAGE: the box of the first run of rows holding pixels whose alpha
// is not 255; its width and height are not positive when there is none.
TRect<int> FindAlphaBorder(ImageLib::Image& image, const TRect<int>& rect);
// A new decoded image holding RECT of IMAGE.
ImageLib::Image* CopyImage(ImageLib::Image& image, const TRect<int>& rect);
// Cuts RECT of SRC through the alpha of MASK (at maskX, maskY) into DST at (dstX, dstY), then
// premultiplies the whole of DST.
void CutoutImageRectFromAlpha(ImageLib::Image& src, ImageLib::Image& mask, const TRect<int>& rect,
                              ImageLib::Image& dst, int maskX, int maskY, int dstX, int dstY);

} // namespace Veze
