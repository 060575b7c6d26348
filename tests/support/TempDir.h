// A temporary folder that exists for the lifetime of the object and is removed with everything
// in it afterwards.
#pragma once

#include <map>
#include <string>

namespace Veze::Test
{

class TempDir
{
public:
    explicit TempDir(const std::string& tag = "tmp");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return mPath; }
    // The path of NAME inside the folder.
    std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Whole-file helpers for fixtures.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Every regular file below FOLDER by its path relative to it, with its content; empty when the
// folder does not exist.
std::map<std::string, std::string> ReadTree(const std::string& folder);

} // namespace Veze::Test
