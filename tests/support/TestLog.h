#pragma once
// Each test process logs to a file of its own, so that tests run side by side (ctest -j)
// never truncate or read each other's log.

#include <string>

// "test-<pid>.log": the log name every test process starts with.
const std::string& testLogName();
