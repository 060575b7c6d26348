// Formats of texture storage, and their GL format and type.
#pragma once

namespace Veze
{

// Of a fixed type, so that any code read from a file is a value of it (and an unknown one is
// refused where it is used).
enum PixelFormat : int
{
    PixelFormat_Default = 0, // loaders take it as RGBA 8888, render targets as RGBA 4444
    PixelFormat_RGBA8888 = 1,
    PixelFormat_RGBA4444 = 2,
    PixelFormat_RGBA5551 = 3,
    PixelFormat_RGB565 = 4,
};

// GL format and type of a storage format; false for a format that has no storage.
bool GetGLPixelFormat(PixelFormat format, unsigned* glFormat, unsigned* glType);

} // namespace Veze
