// The OpenGL ES 1.1 enumeration values the graphics code passes through GLDispatch, so that no
// general header needs the GL headers.
#pragma once

namespace Veze
{

// Gives typed constants in place of macros, holding the numbers of the OpenGL ES standard and its
// OES extensions, so a dispatch backed by the real library can pass them on unchanged. They are
// unsigned like the enum parameters of GLDispatch, except the three texture parameter values,
// which are int like the value of TexParameteri. The GL headers define these names as macros, so
// including those first would make the preprocessor rewrite these declarations and break the
// build.
inline constexpr unsigned GL_LINES = 0x0001;
inline constexpr unsigned GL_TRIANGLES = 0x0004;
inline constexpr unsigned GL_TRIANGLE_STRIP = 0x0005;
inline constexpr unsigned GL_TRIANGLE_FAN = 0x0006;

inline constexpr unsigned GL_BYTE = 0x1400;
inline constexpr unsigned GL_UNSIGNED_BYTE = 0x1401;
inline constexpr unsigned GL_SHORT = 0x1402;
inline constexpr unsigned GL_FLOAT = 0x1406;
// The packed types keep a whole pixel in 16 bits; this one and 5_5_5_1 pair with GL_RGBA, 5_6_5
// with GL_RGB.
inline constexpr unsigned GL_UNSIGNED_SHORT_4_4_4_4 = 0x8033;
inline constexpr unsigned GL_UNSIGNED_SHORT_5_5_5_1 = 0x8034;
inline constexpr unsigned GL_UNSIGNED_SHORT_5_6_5 = 0x8363;

inline constexpr unsigned GL_RGB = 0x1907;
inline constexpr unsigned GL_RGBA = 0x1908;

inline constexpr unsigned GL_VERTEX_ARRAY = 0x8074;
inline constexpr unsigned GL_COLOR_ARRAY = 0x8076;
inline constexpr unsigned GL_TEXTURE_COORD_ARRAY = 0x8078;
inline constexpr unsigned GL_BLEND = 0x0BE2;
inline constexpr unsigned GL_TEXTURE_2D = 0x0DE1;

inline constexpr unsigned GL_MODELVIEW = 0x1700;
inline constexpr unsigned GL_PROJECTION = 0x1701;
inline constexpr unsigned GL_TEXTURE = 0x1702;

inline constexpr unsigned GL_ZERO = 0;
inline constexpr unsigned GL_ONE = 1;
inline constexpr unsigned GL_SRC_ALPHA = 0x0302;
inline constexpr unsigned GL_ONE_MINUS_SRC_ALPHA = 0x0303;

inline constexpr unsigned GL_COLOR_BUFFER_BIT = 0x00004000;
inline constexpr unsigned GL_EXTENSIONS = 0x1F03;
inline constexpr unsigned GL_TEXTURE_BINDING_2D = 0x8069;
// Row starts are rounded up to this many bytes, 4 by default: three 2-byte pixels fill 6 bytes but
// advance 8.
inline constexpr unsigned GL_UNPACK_ALIGNMENT = 0x0CF5;
inline constexpr unsigned GL_PACK_ALIGNMENT = 0x0D05;

inline constexpr unsigned GL_TEXTURE_MAG_FILTER = 0x2800;
inline constexpr unsigned GL_TEXTURE_MIN_FILTER = 0x2801;
inline constexpr unsigned GL_TEXTURE_WRAP_S = 0x2802;
inline constexpr unsigned GL_TEXTURE_WRAP_T = 0x2803;
inline constexpr int GL_NEAREST = 0x2600;
inline constexpr int GL_LINEAR = 0x2601;
inline constexpr int GL_CLAMP_TO_EDGE = 0x812F;

inline constexpr unsigned GL_FRAMEBUFFER_OES = 0x8D40;
inline constexpr unsigned GL_COLOR_ATTACHMENT0_OES = 0x8CE0;
inline constexpr unsigned GL_FRAMEBUFFER_COMPLETE_OES = 0x8CD5;
inline constexpr unsigned GL_FRAMEBUFFER_BINDING_OES = 0x8CA6;
inline constexpr unsigned GL_RENDERBUFFER_OES = 0x8D41;
inline constexpr unsigned GL_RENDERBUFFER_BINDING_OES = 0x8CA7;
inline constexpr unsigned GL_DEPTH_ATTACHMENT_OES = 0x8D00;
inline constexpr unsigned GL_DEPTH_COMPONENT16_OES = 0x81A5;
// A real GetIntegerv writes four integers for this name, so the array needs room for four.
inline constexpr unsigned GL_SCISSOR_BOX = 0x0C10;

} // namespace Veze
