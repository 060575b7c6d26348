// The framework's string layer: the text type VezeString and its conversions to and from 8-bit
// strings.
#pragma once

#include <string>

namespace Veze
{

// One Unicode code point per element (wchar_t is 32 bits on this platform).
using VezeString = std::wstring;

// Each byte becomes the code point of the same value (no UTF-8 decoding).
std::wstring StringToWString(const std::string& s);
// Encodes as UTF-8; a code point that is not a valid scalar value becomes '?'.
std::string WStringToString(const std::wstring& s);

inline VezeString StringToVezeString(const std::string& s) { return StringToWString(s); }
inline VezeString WStringToVezeString(const std::wstring& s) { return s; }
inline std::string VezeStringToString(const VezeString& s) { return WStringToString(s); }
inline std::string ToString(const std::wstring& s) { return WStringToString(s); }
inline VezeString ToVezeString(const std::wstring& s) { return s; }

} // namespace Veze
