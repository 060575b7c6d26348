// The root view controller: answers the rotation questions through the bridge and starts the
// shell's rotation animation; the movie player's controller answers them for the movie.
#pragma once

#include <memory>

namespace Veze
{

class GameView;
class Host;

// World rotation in degrees at the start and at the end of a rotation, by the orientation
// rotated from (row) and to (column); 0 stands for no orientation known yet.
struct RotationAngles
{
    float mStart;
    float mEnd;
};
extern const RotationAngles RotationTab[5][5];

// The movie player's orientation numbering to the interface's: 3 and 4 swap places.
int InterfaceOrientationToUIOrientation(int orientation);

class GameViewController
{
public:
    explicit GameViewController(Host& host);
    ~GameViewController();

    // The view, made on first use (loadView).
    GameView* view();
    void loadView();
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    bool shouldAutorotate() const;
    int supportedInterfaceOrientations() const;
    // Starts the shell's rotation from the last orientation; the duration is not used (the
    // animation always lasts 300 ms).
    void willRotateToInterfaceOrientation(int orientation, double duration);
    void didRotateFromInterfaceOrientation(int orientation) {}
    void didReceiveMemoryWarning() {}
    bool prefersStatusBarHidden() const { return true; }

    int mToOrientation = 0;

private:
    Host& mHost;
    std::unique_ptr<GameView> mView;
};

class MovieViewController
{
public:
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    void viewDidDisappear(bool animated);
};

} // namespace Veze
