#pragma once
// Folders that the tests of one process write into (the program directory, the settings
// folder), put back after every test as they were when last kept: the files a test added
// are removed, the files it changed or removed come back. Tests that share a process so
// each start from the same folders as a process of their own would give them.

#include <string>

namespace testsupport {

// Records the folder's present content as the state to return to after each test (again
// after a fixture's once-per-process set-up has filled it).
void keepFolder(const std::string& folder);

// Puts every kept folder back; the test main calls it after each test.
void restoreKeptFolders();

} // namespace testsupport
