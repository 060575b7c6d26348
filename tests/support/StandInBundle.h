// A small resource bundle for the game's start-up tests, written with the project's own map
// writer until the generated bundle is available: every member of every resource group shares
// one tiny picture, one plain font or one short sound, and the fourteen music tracks are short
// tones. Options break a group or leave out the properties files, to test their failures.
#pragma once

#include <string>

namespace Veze::Test
{

struct StandInBundleOptions
{
    // A group whose resources point at a file the bundle lacks, so that loading it fails.
    std::string mBrokenGroup;
    // Writes "properties/content.xml" with a site prefix and a version.
    bool mContentProperties = true;
    // The text of "properties/default.xml"; empty writes no such file.
    std::string mDefaultProperties;
};

// Writes the bundle into DIR (created when missing); throws when a file cannot be written.
void WriteStandInBundle(const std::string& dir, const StandInBundleOptions& options = {});

// The folder of the bundle the end-to-end tests run on: DARADUVOV_TEST_BUNDLE when it names a
// folder, else the bundle the build generated, else a stand-in bundle written into FALLBACKDIR.
std::string EndToEndBundle(const std::string& fallbackDir);

} // namespace Veze::Test
