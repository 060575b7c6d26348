// Files replaced whole: the contents go to a temporary file in the target's folder, which is
// flushed to the disk and renamed over the target only when every step succeeded. A crash, a full
// disk or a failed write never leaves a half-written file where the old one was.
#pragma once

#include <cstddef>
#include <string>

namespace Veze
{

// Owner-only: preferences, settings and anything secret.
constexpr unsigned kPrivateFileMode = 0600;
// Readable by others: documents, saves and data files.
constexpr unsigned kDocumentFileMode = 0644;

// Replaces the file at path (its folder must exist) with the bytes given and the mode given;
// false when it could not, and the old file is then unchanged.
bool WriteFileAtomically(const std::string& path, const void* data, size_t length, unsigned mode);

} // namespace Veze
