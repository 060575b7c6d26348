// Stand-in for the board's floating texts: the least the rules call, so that the game runs until
// the full floating-text manager with its patterns and drawing lands. Texts keep the fields their
// callers set, age one tick per update and go when their life runs out; nothing is drawn.
#pragma once

#include <list>
#include <string>

namespace Veze
{

class DataSync;
class Graphics;
class PhysObj;

class FloatingText
{
public:
    void SetText(const std::string& text) { mText = text; }
    void AddScale(float, int) {}
    void MoveTo(float x, float y, int) { mX = x, mY = y; }
    void HoldPos(int) {}
    void SetRefObj(PhysObj*) {}

    int mId = 0;
    std::string mText;
    int mFontId = 0;
    bool mBoardUnitFont = false;
    int mJustify = 0;
    int mVAlign = 0;
    int mColor = 0xFFFFFF;
    int mShadowColor = 0;
    bool mDarkBacking = false;
    bool mTextBox = false;
    int mArrow = 0;
    int mLife = 100;
    int mTick = 0;
    int mFadeIn = 0;
    int mFadeOut = 0;
    int mBlink = 0;
    int mLayer = 1;
    float mX = 0;
    float mY = 0;
    float mVelX = 0;
    float mVelY = 0;
    bool mKeepOnScreen = false;
    int mWidth = 0;
};

class FloatingTextMgr
{
public:
    void Clear() { mTexts.clear(); }
    void Update()
    {
        for (auto it = mTexts.begin(); it != mTexts.end();)
        {
            FloatingText& t = *it;
            ++t.mTick;
            if (t.mTick > 0)
            {
                t.mX += t.mVelX;
                t.mY += t.mVelY;
            }
            if (t.mLife > 0 && t.mTick >= t.mLife)
                it = mTexts.erase(it);
            else
                ++it;
        }
    }
    bool AnyActive() const { return !mTexts.empty(); }
    void Draw(Graphics*, int) {}
    void SyncState(DataSync&) {}
    FloatingText* AddText()
    {
        mTexts.emplace_back();
        mTexts.back().mId = ++mLastId;
        return &mTexts.back();
    }
    FloatingText* GetTextById(int id)
    {
        for (FloatingText& t : mTexts)
            if (t.mId == id)
                return &t;
        return nullptr;
    }
    void EraseText(int id)
    {
        for (auto it = mTexts.begin(); it != mTexts.end(); ++it)
            if (it->mId == id)
            {
                mTexts.erase(it);
                return;
            }
    }

    std::list<FloatingText> mTexts;
    int mLastId = 0;
};

} // namespace Veze
