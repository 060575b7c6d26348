// Path helpers for 8-bit paths with "/" as the separator: taking a path apart, trailing
// separators, folding "/../" steps, resolving a relative path against a base folder, creating
// folder chains, deleting files, and sleeping for a number of milliseconds.
#pragma once

#include <string>

namespace Veze
{

// The part after the last "/" (the whole path when there is none). Without extension: the part
// between the last "/" and the last "." when that "." comes after the last "/".
std::string GetFileName(const std::string& path, bool withoutExtension = false);
// The part before the last "/", with that "/" when keepSlash is set; empty when there is no "/".
std::string GetFileDir(const std::string& path, bool keepSlash = false);
// Appends "/" unless the path already ends with one; the empty path stays empty.
std::string AddTrailingSlash(const std::string& path);
// Drops one trailing "/".
std::string RemoveTrailingSlash(const std::string& path);
// Folds each "/../" with the component before it. False when a "/../" has no component before
// it; the path keeps the folds done until then.
bool RemovePathDots(std::string& path);
// Resolves relative against the base folder, folding leading "." and ".." steps; a relative
// path starting with "/" keeps only the base's drive, one naming a drive ("X:") is kept as is.
std::string GetPathFrom(const std::string& relative, const std::string& base);
// Creates every folder along the path with mode 01755 less the creation mask (others may read
// and search: a folder that must stay private is made with a mode of its own); existing folders
// and other errors are ignored.
void MkDir(const std::string& path);
// Removes the file; true also when it did not exist.
bool DeleteFile(const char* path);
// Suspends the calling thread for the given number of milliseconds.
void Sleep(unsigned int milliseconds);

} // namespace Veze

// Suspends the calling thread for the given number of milliseconds.
void Sleep(unsigned int milliseconds);
