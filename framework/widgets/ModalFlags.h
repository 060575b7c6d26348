// The widget flags handed down every update and draw pass, and the per-pass record that gives
// widgets behind the base modal widget other flags than those in front of it.
#pragma once

#include "framework/widgets/FlagsMod.h"

namespace Veze
{

constexpr int WIDGET_UPDATE = 0x01;
constexpr int WIDGET_MARK_DIRTY = 0x02;
constexpr int WIDGET_DRAW = 0x04;
constexpr int WIDGET_CLIP = 0x08;
constexpr int WIDGET_ALLOW_MOUSE = 0x10;
constexpr int WIDGET_ALLOW_FOCUS = 0x20;

class ModalFlags
{
public:
    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
    void ModFlags(const FlagsMod& mod)
    {
        Veze::ModFlags(mOverFlags, mod);
        Veze::ModFlags(mUnderFlags, mod);
    }

    int mOverFlags = 0;
    int mUnderFlags = 0;
    bool mIsOver = false;
};

// Applies a modifier to both flag words for one scope. mIsOver is left alone on purpose: once a
// pass has met the base modal widget inside a subtree, what follows the subtree is over it too.
class AutoModalFlags
{
public:
    AutoModalFlags(ModalFlags* flags, const FlagsMod& mod)
        : mModalFlags(flags), mOldOverFlags(flags->mOverFlags), mOldUnderFlags(flags->mUnderFlags)
    {
        flags->ModFlags(mod);
    }
    ~AutoModalFlags()
    {
        mModalFlags->mOverFlags = mOldOverFlags;
        mModalFlags->mUnderFlags = mOldUnderFlags;
    }
    AutoModalFlags(const AutoModalFlags&) = delete;
    AutoModalFlags& operator=(const AutoModalFlags&) = delete;

    ModalFlags* mModalFlags;
    int mOldOverFlags;
    int mOldUnderFlags;
};

} // namespace Veze
