// Helpers for code that works with wide paths and either separator ("\" or "/"): emptying,
// creating and copying folders, testing whether a path exists, resolving relative paths,
// formatting into a growing buffer, and conversions between wide strings and UTF-8 or 8-bit text.
#pragma once

#include <cstdarg>
#include <string>

namespace Veze
{

class VezeCommon
{
public:
    // Deletes everything inside the folder and keeps the folder. Symbolic links inside are removed,
    // never followed. False for a path shorter than 2 characters, a folder that cannot be listed,
    // or when any entry could not be deleted (the others still are).
    static bool ClearDir(const std::string& path);
    // A file or folder of exactly that name exists (no wildcards).
    static bool FileExists(const std::wstring& path);
    // Creates every folder along the path (owner-only access); errors are ignored. Always true.
    static bool MkDir(const std::string& path);
    static bool MkDir(const std::wstring& path);
    // Copies the tree of source into destination (created with its parents), overwriting files
    // of the same names. Stops with false at a device, a symbolic link, or a failed copy; what
    // was copied before stays. False when the source cannot be listed, creating nothing.
    static bool CopyDirectory(const std::string& source, const std::string& destination);
    static bool CopyDirectory(const std::wstring& source, const std::wstring& destination);
    // Resolves relative against base like Veze::GetPathFrom, with "\" or "/" as separators,
    // drive and network-share prefixes kept; a "\" in either path makes every separator of the
    // result a "\", otherwise every one is a "/".
    static std::string GetPathFrom(const std::string& relative, const std::string& base);
    static std::wstring GetPathFrom(const std::wstring& relative, const std::wstring& base);
    // printf-style formatting with no fixed limit; the empty string when the text does not fit
    // in 1,310,720 characters or cannot be formatted.
    static std::wstring vformat(const wchar_t* format, va_list args);
    static std::wstring StrFormat(const wchar_t* format, ...);
    static std::wstring StringToUpper(const std::wstring& s);
    // Each byte becomes the code point of the same value.
    static std::wstring StringToWString(const std::string& s);
    // The low 8 bits of each character; allConverted, when given, turns false at the first
    // character from U+0100 up.
    static std::string WStringToString(const std::wstring& s, bool* allConverted = nullptr);
    // UTF-8 over the whole length (U+0000 included); code points from U+110000 up are dropped.
    static std::string WStringToUTF8String(const std::wstring& s);
    // Decodes UTF-8 up to the first malformed sequence.
    static std::wstring UTF8StringToWString(const std::string& s);
    // The text before the last "\" or "/"; empty when there is neither.
    static std::wstring GetFileDir(const std::wstring& path);
};

} // namespace Veze
