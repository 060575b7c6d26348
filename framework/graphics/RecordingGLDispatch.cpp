// Records GL calls for tests and benchmarks.
#include "framework/graphics/RecordingGLDispatch.h"

#include "framework/graphics/GLConstants.h"

#include <cstdio>
#include <cstring>

namespace Veze
{
namespace
{

// Takes the place of the GL driver: each override turns its arguments into doubles and passes them
// to Record, which adds them to mCalls unless recording is off. A few overrides also update the
// client-side state (array pointers, enable flags, bound texture, current colour), and DrawArrays
// reads that state to copy the vertices a draw would use into mDraws. The state is tracked even
// while mRecordCalls is off, so captured draws stay correct. Queries and name generation return
// fixed or counted answers. The Describe methods turn the recorded calls into text.
double Ptr(const void* p)
{
    return static_cast<double>(reinterpret_cast<uintptr_t>(p));
}

} // namespace

void RecordingGLDispatch::Record(const char* name, std::initializer_list<double> args)
{
    if (mRecordCalls)
        mCalls.push_back(Call{name, std::vector<double>(args)});
}

// Throws std::out_of_range when i is not the index of a recorded call.
std::string RecordingGLDispatch::Describe(size_t i) const
{
    const Call& c = mCalls.at(i);
    std::string s = c.mName + "(";
    for (size_t a = 0; a < c.mArgs.size(); ++a)
    {
        char buf[32];
        // The separator goes before every argument but the first. %g keeps six significant digits,
        // so 3553 prints in full but 1234567 becomes 1.23457e+06; compare mArgs where large values
        // or addresses matter.
        std::snprintf(buf, sizeof buf, "%s%g", a ? ", " : "", c.mArgs[a]);
        s += buf;
    }
    return s + ")";
}

std::vector<std::string> RecordingGLDispatch::Describe() const
{
    std::vector<std::string> out;
    for (size_t i = 0; i < mCalls.size(); ++i)
        out.push_back(Describe(i));
    return out;
}

// The name must match exactly, without the "gl" prefix; the results keep the order of the calls,
// and an unknown name gives an empty list.
std::vector<std::string> RecordingGLDispatch::Calls(const std::string& name) const
{
    std::vector<std::string> out;
    for (size_t i = 0; i < mCalls.size(); ++i)
        if (mCalls[i].mName == name)
            out.push_back(Describe(i));
    return out;
}

void RecordingGLDispatch::EnableClientState(unsigned array)
{
    // The casts are needed because integer to double is a narrowing conversion inside braces; the
    // float arguments of other calls widen without one.
    Record("EnableClientState", {double(array)});
    // Only the colour and texture coordinate arrays are tracked. The vertex array is just
    // recorded, since DrawArrays goes by whether mVertexPtr is set.
    if (array == GL_COLOR_ARRAY)
        mColorArray = true;
    if (array == GL_TEXTURE_COORD_ARRAY)
        mTexCoordArray = true;
}

void RecordingGLDispatch::DisableClientState(unsigned array)
{
    Record("DisableClientState", {double(array)});
    if (array == GL_COLOR_ARRAY)
        mColorArray = false;
    if (array == GL_TEXTURE_COORD_ARRAY)
        mTexCoordArray = false;
}

void RecordingGLDispatch::Enable(unsigned cap)
{
    Record("Enable", {double(cap)});
    // Other capabilities are recorded but change nothing in what a draw captures.
    if (cap == GL_TEXTURE_2D)
        mTexture2D = true;
}

void RecordingGLDispatch::Disable(unsigned cap)
{
    Record("Disable", {double(cap)});
    if (cap == GL_TEXTURE_2D)
        mTexture2D = false;
}

void RecordingGLDispatch::VertexPointer(int size, unsigned type, int stride, const void* ptr)
{
    Record("VertexPointer", {double(size), double(type), double(stride), Ptr(ptr)});
    // Only the address is kept. The vertices are read at DrawArrays, so the memory must stay valid
    // until then, and changes made in between show up in the draw.
    mVertexPtr = ptr;
}

void RecordingGLDispatch::ColorPointer(int size, unsigned type, int stride, const void* ptr)
{
    Record("ColorPointer", {double(size), double(type), double(stride), Ptr(ptr)});
    mColorPtr = ptr;
}

void RecordingGLDispatch::TexCoordPointer(int size, unsigned type, int stride, const void* ptr)
{
    Record("TexCoordPointer", {double(size), double(type), double(stride), Ptr(ptr)});
    mTexCoordPtr = ptr;
}

void RecordingGLDispatch::MatrixMode(unsigned mode)
{
    Record("MatrixMode", {double(mode)});
}

void RecordingGLDispatch::LoadIdentity()
{
    // An empty argument list is described as "LoadIdentity()".
    Record("LoadIdentity", {});
}

void RecordingGLDispatch::Scalef(float x, float y, float z)
{
    Record("Scalef", {x, y, z});
}

void RecordingGLDispatch::Translatef(float x, float y, float z)
{
    Record("Translatef", {x, y, z});
}

void RecordingGLDispatch::Rotatef(float angle, float x, float y, float z)
{
    Record("Rotatef", {angle, x, y, z});
}

void RecordingGLDispatch::Orthof(float l, float r, float b, float t, float n, float f)
{
    Record("Orthof", {l, r, b, t, n, f});
}

void RecordingGLDispatch::Viewport(int x, int y, int w, int h)
{
    Record("Viewport", {double(x), double(y), double(w), double(h)});
}

void RecordingGLDispatch::Scissor(int x, int y, int w, int h)
{
    Record("Scissor", {double(x), double(y), double(w), double(h)});
}

void RecordingGLDispatch::BlendFunc(unsigned src, unsigned dst)
{
    Record("BlendFunc", {double(src), double(dst)});
}

void RecordingGLDispatch::Color4ub(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    Record("Color4ub", {double(r), double(g), double(b), double(a)});
    // Red lands in the lowest byte: (255, 128, 0, 255) gives 0xFF0080FF.
    mCurrentColor = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

void RecordingGLDispatch::DrawArrays(unsigned mode, int first, int count)
{
    Record("DrawArrays", {double(mode), double(first), double(count)});
    // Counted before the early return, so mDrawCount grows even when nothing is captured and can
    // exceed the size of mDraws.
    ++mDrawCount;
    if (!mCaptureVertices || mVertexPtr == nullptr)
        return;
    Draw d;
    d.mMode = mode;
    d.mCount = count;
    d.mColor = mCurrentColor;
    // Texturing takes effect only with both the capability and the coordinate array on; mTexture
    // holds the bound name either way.
    d.mTextured = mTexture2D && mTexCoordArray;
    d.mTexture = mBoundTexture;
    for (int i = first; i < first + count; ++i)
    {
        int16_t rec[4];
        // The layout is fixed, whatever type and stride the pointer calls passed: 8 bytes a
        // vertex, starting with x and y as 16-bit integers, so vertex 3 starts at byte 24. memcpy
        // avoids any alignment demand on the client's memory.
        std::memcpy(rec, static_cast<const char*>(mVertexPtr) + 8 * i, sizeof rec);
        d.mXY.push_back(rec[0]);
        d.mXY.push_back(rec[1]);
        if (d.mTextured && mTexCoordPtr)
        {
            // Texture coordinates also step by 8 bytes, but only the 4 bytes of s and t are read,
            // so nothing past the last pair is touched.
            std::memcpy(rec, static_cast<const char*>(mTexCoordPtr) + 8 * i, 4);
            d.mST.push_back(rec[0]);
            d.mST.push_back(rec[1]);
        }
        // Colours step by 4 bytes. With the array off mColors stays empty, and mColor holds the
        // colour of the whole draw.
        if (mColorArray && mColorPtr)
        {
            uint32_t c;
            std::memcpy(&c, static_cast<const char*>(mColorPtr) + 4 * i, 4);
            d.mColors.push_back(c);
        }
    }
    mDraws.push_back(std::move(d));
}

void RecordingGLDispatch::ClearColor(float r, float g, float b, float a)
{
    Record("ClearColor", {r, g, b, a});
}

void RecordingGLDispatch::Clear(unsigned mask)
{
    Record("Clear", {double(mask)});
}

void RecordingGLDispatch::Flush()
{
    Record("Flush", {});
}

const char* RecordingGLDispatch::GetString(unsigned name)
{
    Record("GetString", {double(name)});
    // The pointer refers to mExtensions itself, so it holds only until that string is changed. A
    // test can set the string to offer other extensions.
    return name == GL_EXTENSIONS ? mExtensions.c_str() : "";
}

void RecordingGLDispatch::GetIntegerv(unsigned name, int* values)
{
    Record("GetIntegerv", {double(name)});
    // Only the first element is written. The texture binding is the name last passed to
    // BindTexture; 4 is GL's initial unpack alignment.
    values[0] = name == GL_TEXTURE_BINDING_2D ? int(mBoundTexture) : name == GL_UNPACK_ALIGNMENT ? 4 : 0;
}

void RecordingGLDispatch::PixelStorei(unsigned name, int value)
{
    Record("PixelStorei", {double(name), double(value)});
}

// The pixel buffer is left untouched, so the caller finds in it what it held before.
void RecordingGLDispatch::ReadPixels(int x, int y, int w, int h, unsigned format, unsigned type, void*)
{
    Record("ReadPixels", {double(x), double(y), double(w), double(h), double(format), double(type)});
}

void RecordingGLDispatch::GenTextures(int n, unsigned* names)
{
    Record("GenTextures", {double(n)});
    // Names count up from 1, because 0 means no texture in GL. A first request for 3 gives 1, 2, 3
    // and the next starts at 4; deleting does not give names back.
    for (int i = 0; i < n; ++i)
        names[i] = mNextTexture++;
}

void RecordingGLDispatch::DeleteTextures(int n, const unsigned* names)
{
    // Only the first name is recorded, next to the count; with n of 0 the list is not read.
    Record("DeleteTextures", {double(n), n > 0 ? double(names[0]) : 0.0});
}

void RecordingGLDispatch::BindTexture(unsigned target, unsigned name)
{
    Record("BindTexture", {double(target), double(name)});
    // Kept for later draws and for the binding query, whatever the target.
    mBoundTexture = name;
}

void RecordingGLDispatch::TexParameteri(unsigned target, unsigned name, int value)
{
    Record("TexParameteri", {double(target), double(name), double(value)});
}

void RecordingGLDispatch::TexImage2D(unsigned target, int level, int internalFormat, int w, int h, int border,
                                     unsigned format, unsigned type, const void* pixels)
{
    // The pixel pointer is recorded as 1 or 0, telling an upload from a bare allocation without an
    // address that differs between runs.
    Record("TexImage2D", {double(target), double(level), double(internalFormat), double(w), double(h),
                          double(border), double(format), double(type), pixels ? 1.0 : 0.0});
}

void RecordingGLDispatch::TexSubImage2D(unsigned target, int level, int x, int y, int w, int h,
                                        unsigned format, unsigned type, const void* pixels)
{
    Record("TexSubImage2D", {double(target), double(level), double(x), double(y), double(w), double(h),
                             double(format), double(type), pixels ? 1.0 : 0.0});
}

void RecordingGLDispatch::GenFramebuffersOES(int n, unsigned* names)
{
    Record("GenFramebuffersOES", {double(n)});
    // Framebuffers have a counter of their own, so a framebuffer and a texture can share a number.
    for (int i = 0; i < n; ++i)
        names[i] = mNextFramebuffer++;
}

void RecordingGLDispatch::DeleteFramebuffersOES(int n, const unsigned* names)
{
    Record("DeleteFramebuffersOES", {double(n), n > 0 ? double(names[0]) : 0.0});
}

void RecordingGLDispatch::BindFramebufferOES(unsigned target, unsigned name)
{
    Record("BindFramebufferOES", {double(target), double(name)});
}

void RecordingGLDispatch::FramebufferTexture2DOES(unsigned target, unsigned attachment, unsigned texTarget,
                                                  unsigned texture, int level)
{
    Record("FramebufferTexture2DOES",
           {double(target), double(attachment), double(texTarget), double(texture), double(level)});
}

unsigned RecordingGLDispatch::CheckFramebufferStatusOES(unsigned target)
{
    Record("CheckFramebufferStatusOES", {double(target)});
    // Reports every framebuffer as complete, whatever is attached, so callers follow their success
    // path.
    return GL_FRAMEBUFFER_COMPLETE_OES;
}

void RecordingGLDispatch::GenRenderbuffersOES(int n, unsigned* names)
{
    Record("GenRenderbuffersOES", {double(n)});
    for (int i = 0; i < n; ++i)
        names[i] = mNextRenderbuffer++;
}

void RecordingGLDispatch::DeleteRenderbuffersOES(int n, const unsigned* names)
{
    Record("DeleteRenderbuffersOES", {double(n), n > 0 ? double(names[0]) : 0.0});
}

void RecordingGLDispatch::BindRenderbufferOES(unsigned target, unsigned name)
{
    Record("BindRenderbufferOES", {double(target), double(name)});
}

void RecordingGLDispatch::RenderbufferStorageOES(unsigned target, unsigned format, int w, int h)
{
    Record("RenderbufferStorageOES", {double(target), double(format), double(w), double(h)});
}

void RecordingGLDispatch::FramebufferRenderbufferOES(unsigned target, unsigned attachment,
                                                     unsigned renderbufferTarget, unsigned renderbuffer)
{
    Record("FramebufferRenderbufferOES",
           {double(target), double(attachment), double(renderbufferTarget), double(renderbuffer)});
}

} // namespace Veze
