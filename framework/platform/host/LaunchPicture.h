// The launch picture: the portrait picture that the window shows from its first moment until the
// first frame, drawn as the present pass draws a frame. The main thread draws it while the
// start-up thread builds the game's GL context and installs the GL dispatch, so it draws with a
// context of the host's own (sharing nothing) and a dispatch of its own.
#pragma once

#include <cstdint>
#include <memory>

namespace Veze
{

class GLDispatch;

class LaunchPicture
{
public:
    LaunchPicture();
    ~LaunchPicture();
    LaunchPicture(const LaunchPicture&) = delete;
    LaunchPicture& operator=(const LaunchPicture&) = delete;

    // Takes the picture (width by height pixels, bytes red, green, blue, alpha, top row first),
    // shown as a frame held in the orientation, into a texture of the calling thread's current
    // context; false when GL is missing.
    bool Load(const uint32_t* pixels, int width, int height, int orientation);
    // Draws it into the bound framebuffer, a window of windowWidth by windowHeight pixels.
    void Draw(int windowWidth, int windowHeight);
    // Deletes the texture; the context it was made in must be current.
    void Release();
    // The dispatch it draws with (null before Load).
    GLDispatch* Dispatch() const { return mGL.get(); }

private:
    std::unique_ptr<GLDispatch> mGL;
    unsigned mTexture = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mOrientation = 3;
};

} // namespace Veze
