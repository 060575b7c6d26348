// Whole files read into memory and written from it: the plain helpers under the application's
// Buffer-based ones, for code that has no application (the content updater, tools).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Veze
{

// The bytes of the file at PATH, at most INT32_MAX of them. False, with BYTES untouched, when the
// file cannot be opened or read whole (a folder cannot).
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
// Replaces the file at PATH with LENGTH bytes of DATA, as AtomicFile does, making its folders
// first; readable by others (a document). False when it could not.
bool WriteBytesToFile(const std::string& path, const void* data, size_t length);

} // namespace Veze
