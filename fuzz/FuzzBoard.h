// The application and widget manager that the board fuzz targets put a new board into for each
// input, made once per process with the board object classes registered.
#pragma once

#include "framework/widgets/WidgetManager.h"
#include "game/board/Ball.h"
#include "game/board/Emitter.h"
#include "game/board/Gun.h"
#include "game/board/Line.h"
#include "game/board/Mover.h"
#include "game/board/PhysicsClasses.h"
#include "game/board/Poly.h"
#include "game/effects/EffectMgr.h"
#include "game/effects/FloatingTextMgr.h"
#include "game/rules/Board.h"
#include "game/rules/InterfaceMgr.h"
#include "game/rules/LogicMgr.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>

namespace FuzzBoard
{

// Every place and speed on a board that a file put there or the ticks made from it: the
// objects (balls, pegs, shapes' points and lines, movers' paths), the launcher, the emitters,
// the effects, the floating texts, the ball stack, the zoom and the replay's ball tracks. The
// first that is not a finite number is told and the run aborts, so that a read which lets one
// through is a finding.
class FinitePlaces
{
public:
    static void Require(const Veze::Board& board)
    {
        FinitePlaces check;
        for (const Veze::SmartPtr<Veze::PhysObj>& obj : board.mObjects)
            check.Object(obj.get(), "object");
        for (const Veze::SmartPtr<Veze::Ball>& ball : board.mBalls)
            check.Object(ball.get(), "ball");
        if (const Veze::Gun* gun = board.mGun.get())
        {
            check.Object(gun, "launcher");
            check.Values("launcher", {gun->mAngle, gun->mTargetAngle, gun->mBallX, gun->mBallY, gun->mSpeed,
                                      gun->mShotAngle, gun->mShotX, gun->mShotY, gun->mShotSpeed});
            check.Object(gun->mBall.get(), "launcher's ball");
            check.Object(gun->mGuideBall.get(), "launcher's guide ball");
        }
        for (const Veze::SmartPtr<Veze::Emitter>& emitter : board.mEmitters)
        {
            check.Object(emitter.get(), "emitter");
            check.Values("emitter", {emitter->mEmitPos.x, emitter->mEmitPos.y, emitter->mEmitVel.x,
                                     emitter->mEmitVel.y});
        }
        check.mClass = -1;
        for (const std::list<Veze::Effect>& list : board.mEffectMgr->mLists)
            for (const Veze::Effect& effect : list)
                check.Values("effect", {effect.mX, effect.mY, effect.mVelX, effect.mVelY});
        for (const Veze::FloatingText& text : board.mFloatingTextMgr->mTexts)
            check.Values("floating text", {text.mX, text.mY, text.mVelX, text.mVelY});
        for (const Veze::InterfaceMgr::BallInfo& ball : board.mInterfaceMgr->mBalls)
            check.Values("stacked ball", {ball.mY, ball.mVelY});
        check.Values("zoom", {board.mZoom, board.mZoomX, board.mZoomY});
        for (const Veze::LogicMgr::BallPosInfo& point : board.mLogicMgr->mBallPositions)
            check.Values("ball track", {point.mX, point.mY});
    }

private:
    // Tells the first of VALUES that is not finite (by its place in the list) and aborts.
    void Values(const char* what, std::initializer_list<float> values)
    {
        int index = 0;
        for (const float value : values)
        {
            if (!std::isfinite(value))
            {
                std::fprintf(stderr, "not finite: value %d of a %s (object class %d): %f\n", index, what, mClass,
                             static_cast<double>(value));
                std::abort();
            }
            ++index;
        }
    }

    int mClass = -1;

    void Object(const Veze::PhysObj* obj, const char* what)
    {
        if (obj == nullptr)
            return;
        mClass = obj->GetClass();
        const Veze::VezeVector2 center = obj->GetCenter();
        Values(what, {center.x, center.y, obj->mMinX, obj->mMinY, obj->mMaxX, obj->mMaxY});
        for (const Veze::Mover* mover = obj->mMover.get(); mover != nullptr; mover = mover->mBaseMover.get())
            Values("mover", {mover->mPos.x, mover->mPos.y, mover->mCenter.x, mover->mCenter.y, mover->mBasePos.x,
                             mover->mBasePos.y, mover->mAngle});
        if (const auto* ball = dynamic_cast<const Veze::Ball*>(obj))
            Values(what, {ball->mX, ball->mY, ball->mLastX, ball->mLastY, ball->mVelX, ball->mVelY, ball->mDrawX,
                          ball->mDrawY});
        if (const auto* line = dynamic_cast<const Veze::Line*>(obj))
            Values("line", {line->mX1, line->mY1, line->mX2, line->mY2, line->mVelX, line->mVelY});
        if (const auto* poly = dynamic_cast<const Veze::Poly*>(obj))
        {
            Values("shape", {poly->mCenterX, poly->mCenterY, poly->mRotation, poly->mAngularVel});
            for (const std::vector<Veze::VezeVector2>* points : {&poly->mPoints, &poly->mRotatedPoints})
                for (const Veze::VezeVector2& point : *points)
                    Values("shape's point", {point.x, point.y});
            for (const Veze::SmartPtr<Veze::Line>& line : poly->mLines)
                Object(line.get(), "shape's line");
        }
    }
};

// A board on the manager of APP (an application class made once); it leaves the manager when it
// goes.
template <class App> class OnScreen
{
public:
    OnScreen() : mBoard(std::make_unique<Veze::Board>(Veze::BoardRoles::Of(Host().mApp)))
    {
        Host().mManager.AddWidget(mBoard.get());
    }
    ~OnScreen() { Host().mManager.RemoveWidget(mBoard.get()); }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

    Veze::Board& operator*() const { return *mBoard; }
    Veze::Board* operator->() const { return mBoard.get(); }
    // The manager the board and the dialogs it opens over itself are on.
    Veze::WidgetManager& Manager() const { return Host().mManager; }

private:
    struct Process
    {
        Process() { Veze::RegisterPhysicsClasses(); }
        App mApp;
        Veze::WidgetManager mManager{nullptr};
    };
    static Process& Host()
    {
        static Process process;
        return process;
    }

    std::unique_ptr<Veze::Board> mBoard;
};

} // namespace FuzzBoard
