// Test entry: every test process gets a folder of its own as DARADUVOV_HOME, so that documents,
// caches and preferences never touch the user's real folders and parallel tests never meet; the
// log's lines go to standard output.
#include "tests/support/TempDir.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Veze::Test::TempDir home("home");
    setenv("DARADUVOV_HOME", home.Path().c_str(), 1);
    Veze::Test::InstallStdoutLogSink();
    return RUN_ALL_TESTS();
}
