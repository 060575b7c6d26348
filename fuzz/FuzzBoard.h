// The application and widget manager that the board fuzz targets put a new board into for each
// input, made once per process with the board object classes registered.
#pragma once

#include "framework/widgets/WidgetManager.h"
#include "game/board/PhysicsClasses.h"
#include "game/rules/Board.h"

#include <memory>

namespace FuzzBoard
{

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
