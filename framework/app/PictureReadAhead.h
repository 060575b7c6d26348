// Pictures read ahead: image files decoded on a worker thread, in the order given, so that a later
// load of the same file in the same pixel format finds its image made. Reading, inflating and
// converting a large picture, with the first touches of the fresh memory it fills, take most of
// its load, and making its texture most of the rest. Where the host can hand textures over, the
// worker makes the texture in a staging context that shares nothing with the drawing contexts (a
// renderer holds the texture lock of a share group while it gives a new texture its memory, and a
// drawing context of the group waits on it), and the thread that takes the picture gives a texture
// of its own the finished storage; where the host gives workers only contexts that share the main
// one's textures, the worker makes it in one, outside the graphics lock, and hands it over once
// the renderer has finished it; else the thread that asks makes it from the decoded pixels.
#pragma once

#include "framework/graphics/PictureFile.h"

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Veze
{

class DDImage;

class PictureReadAhead
{
public:
    PictureReadAhead() = default;
    // Waits for the workers.
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // Starts decoding the files, one after the other, on a worker of their own; a file already
    // read ahead is passed over.
    void Start(const std::vector<PictureFile>& files);
    // Every picture started has been decoded (or has failed).
    bool Done();
    // Waits until every picture started has been decoded (or has failed).
    void Wait();
    // The image of the file read ahead in the format and in the calling thread's
    // ImageLib::gAlphaComposeColor once the worker is done with it (waiting for it), made from its
    // decoded pixels unless the worker made it, and the picture forgotten; null when the file was
    // not read ahead so, could not be decoded or its texture's storage could not be taken, and
    // the caller loads it as usual. Any thread with a context that shares the main one's textures
    // may ask.
    DDImage* Take(const std::string& path, PixelFormat format);
    // Forgets every picture, waiting for the workers.
    void Clear();

    struct Picture;

private:
    struct Entry
    {
        PictureFile mFile;
        std::future<std::unique_ptr<Picture>> mPicture;
    };

    std::mutex mLock;
    std::vector<Entry> mEntries;
    std::vector<std::future<void>> mWorkers;
};

} // namespace Veze
