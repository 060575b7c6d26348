// A short animated message on the board: the score rising from a zid, a style-shot name spinning
// in, the turns a power still lasts, a turn tip with a shaded box and an arrow. It holds its lines
// (given as composed English and localized when set), how they are drawn (font, colour, anchors,
// layer) and how they move over their life (position and scale keyframes, drift, spin, fades,
// blinking, following a board object).
//
// Texts live by value in the board's FloatingTextMgr. A creator takes one from the manager, sets
// the fields (the font before SetText: the lines are measured in it), calls SetText, then adds
// keyframes; a start delay is a negative mUpdateCnt.
//
// Drawing (FloatingTextDraw.cpp): an unscaled, unrotated text is written glyph by glyph; once it
// is scaled or rotated its lines are rendered once into a texture of its own, the text image,
// which is drawn under a transform from then on.
#pragma once

#include "framework/data/RefCount.h"
#include "framework/graphics/VezeVector.h"
#include "framework/util/StringUtil.h"

#include <string>
#include <vector>

namespace Veze
{

class AppServices;
class DataSync;
class Graphics;
class MemoryImage;
class PhysObj;

class FloatingText
{
public:
    // A position the text reaches at tick mTick of its count.
    struct PosInfo
    {
        PosInfo() = default;
        PosInfo(const VezeVector2& pos, int tick) : mPos(pos), mTick(tick) {}
        void SyncState(DataSync& sync);

        VezeVector2 mPos;
        int mTick = 0;
    };

    // A scale the text reaches at tick mTick of its count.
    struct ScaleInfo
    {
        ScaleInfo() = default;
        ScaleInfo(float scale, int tick) : mScale(scale), mTick(tick) {}
        void SyncState(DataSync& sync);

        float mScale = 0;
        int mTick = 0;
    };

    // APP (not owned, may be null): the application whose string properties a text may name.
    explicit FloatingText(const AppServices* app = nullptr);
    // Takes every field and a new reference to the followed object, but never the text image.
    FloatingText(const FloatingText& other);
    FloatingText& operator=(const FloatingText&) = delete;
    virtual ~FloatingText();

    // No lines, no image, no object; scale 1.0, everything else zero.
    void Reset();
    // Sets the lines from composed English text, split at line feeds and localized line by line
    // (or as a whole when no line alone matched), and measures them. Drops the text image.
    void SetText(const std::string& text);
    // One line localized: a string property of that name, else the pattern manager's rewrite;
    // *MATCHED becomes true when the pattern manager rewrote it (it is never set false).
    VezeString LocalizeString(const std::string& line, bool* matched);
    // Sets the drawn lines from wide text as it is; the source lines and the image stay.
    void SetVezeText(const VezeString& text);
    // Scale keyframe; one at tick 0 also sets the scale at once.
    void AddScale(float scale, int tick);
    // Position keyframe reaching (x, y) TICKS after the later of the last keyframe's tick and
    // the current count. The first keyframe added also records the current position.
    void MoveTo(float x, float y, int ticks);
    // Holds the last keyframe's position for TICKS.
    void HoldPos(int ticks);
    // Follows OBJ (null stops following), starting from its current centre.
    void SetRefObj(PhysObj* obj);

    // One tick; false when the text has ended.
    bool Update();
    void UpdateScale();
    void UpdatePos();
    void UpdateRotation();

    // Draws the text in its current state; may make the text image.
    void Draw(Graphics* g);
    // Renders the lines into a new text image (replacing the old one).
    void CreateTextImage();

    // Reads or writes the text in the layout of the stream's version. Reading rebuilds the lines
    // and their measures from the saved source text in the current font and language.
    void SyncState(DataSync& sync);

    MemoryImage* mTextImage;
    std::vector<std::string> mSourceLines;
    std::vector<VezeString> mLines;
    std::vector<int> mSourceLineWidths;
    std::vector<int> mLineWidths;
    std::vector<ScaleInfo> mScaleKeys;
    std::vector<PosInfo> mPosKeys;
    int mSourceHeight;
    int mTextHeight;
    int mSourceWidth;
    int mTextWidth;
    int mHAlign;
    int mVAlign;
    int mId;
    int mFontId;
    int mColor;
    int mShadowColor;
    int mDuration;
    int mUpdateCnt;
    int mBlinkTicks;
    int mFadeInTicks;
    int mFadeOutTicks;
    int mLayer;
    float mX;
    float mY;
    float mVelX;
    float mVelY;
    float mScale;
    float mAngle;
    float mSpin;
    bool mBackShade;
    bool mColorCodes;
    int mSpinEndTick;
    int mArrow;
    int mTipData[3];
    SmartPtr<PhysObj> mRefObj;
    float mRefX;
    float mRefY;
    bool mRenderingImage;
    bool mFontHeightInBoardUnits;

private:
    // The string property named NAME of the application, when it has one. A number shown as a
    // score is shown as it is.
    bool FindStringProperty(const std::string& name, VezeString* value) const;

    const AppServices* mApp;
    // The tick from which a new position keyframe counts; adds the current position as the first
    // keyframe when there is none.
    int StartNextPosKey();
    // Measures LINES in the text's font into WIDTHS; the widest and the total height go to
    // *WIDTH and *HEIGHT.
    void MeasureLines(const std::vector<VezeString>& lines, std::vector<int>& widths, int* width,
                      int* height);
    // The alpha of the text at its current count (0 to 255; below 1 hides it).
    int GetAlpha() const;
    void DrawImagePath(Graphics* g, int alpha);
    void DrawDirect(Graphics* g, int alpha);
};

} // namespace Veze
