// Test entry point: gives the process its own log file, runs every test, and removes the
// log again when all passed.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "TestLog.h"
#include "util/ErrorLog.h"

const std::string& testLogName()
{
    static const std::string name = "test-" + std::to_string(::getpid()) + ".log";
    return name;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ErrorLog::setLogName(testLogName().c_str());
    const std::string path = ErrorLog::logPath();
    const int result = RUN_ALL_TESTS();
    if (result == 0)
        std::remove(path.c_str());
    return result;
}
