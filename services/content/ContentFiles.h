// File and folder steps shared by the patch archive and the content-update driver: file digests,
// entry names checked before they become paths, private work folders beside a target, and
// replacing a folder whole by a prepared one with a rename. Nothing here follows a symbolic link.
#pragma once

#include <cstdint>
#include <string>

namespace DynamicContent
{

// The SHA-256 of the file's whole content, read in 2048-byte pieces; false when it cannot be
// opened (a symbolic link is not opened) or read.
bool HashFile(const std::string& path, uint8_t digest[32]);

// The relative path that an archive entry name stands for, parts joined by "/" ("\" also
// separates). False for an empty name or part, a "." or ".." part, an absolute name, or a NUL.
bool EntryNameToPath(const std::wstring& name, std::string* path);

// A new empty folder (mode 0700) with a unique name beside FOLDER, in the same parent, so that
// it can later be renamed onto FOLDER; "" when none can be made.
std::string MakeFolderBeside(const std::string& folder);

// Creates the folders along the path's directory part below ROOT (mode 0700); false when one
// cannot be made or an existing part is not a real folder.
bool MakeParentFolders(const std::string& root, const std::string& relative);

// Removes the file or the whole tree; links inside are removed, never followed. True also when
// nothing was there.
bool RemoveTree(const std::string& path);

// Puts REPLACEMENT (a folder beside FOLDER) in FOLDER's place in one rename and removes what was
// there before. On failure FOLDER is as it was and REPLACEMENT is removed.
bool ReplaceFolder(const std::string& folder, const std::string& replacement);

// Replaces FOLDER by a copy of SOURCE: the copy is made beside it and renamed into place, so a
// failed copy leaves FOLDER as it was.
bool ReplaceFolderWithCopy(const std::string& folder, const std::string& source);

// Copies SOURCE over FOLDER, keeping FOLDER's files that SOURCE lacks. The merge is made in a
// copy beside FOLDER and renamed into place, so nothing is written through a link FOLDER holds
// (a link or other non-file in it makes the merge fail) and a failed merge leaves FOLDER as it
// was. A missing FOLDER takes a plain copy.
bool MergeFolderWithCopy(const std::string& folder, const std::string& source);

} // namespace DynamicContent
