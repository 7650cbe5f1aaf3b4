/*
 * Sets up one scratch folder per process for the fuzz harnesses and gives them file helpers.
 * `initialise` makes the folder once under TMPDIR, with program, work and settings subfolders. It
 * points the settings folder, the home directory and the error log into it, turns assertion
 * reports into aborts, and removes the folder at exit. `nextInput` counts inputs so the log can be
 * restarted now and then. `confineWrites` reads the scratch root, so it needs `initialise` to run
 * first.
 */
#include "FuzzSupport.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"

namespace fuzz {

namespace {

// An empty `root` means `initialise` has not run yet; `initialise` and `removeScratch` both test
// for this.
struct Scratch {
    std::string root;
    std::string program;
    std::string work;
    unsigned long inputs = 0;
};

Scratch& scratch()
{
    static Scratch s;
    return s;
}

// Registered with atexit. The error code makes a failed removal silent, and an empty root skips
// the removal.
void removeScratch()
{
    std::error_code ignored;
    if (!scratch().root.empty())
        std::filesystem::remove_all(scratch().root, ignored);
}

// An assertion report inside a harness is a finding: end the way the fuzzer notices.
void abortOnAssertion(const char* file, int line, const char* text)
{
    // Null file or text pointers print as "?" or an empty string, so the report itself cannot
    // crash.
    std::fprintf(stderr, "assertion report: %s:%d: %s\n", file != nullptr ? file : "?", line,
                 text != nullptr ? text : "");
    std::abort();
}

} // namespace

// Only the first call does any work; later calls return at once because `root` is already set.
void initialise()
{
    Scratch& s = scratch();
    if (!s.root.empty())
        return;
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X characters in place,
    // so `pattern` becomes the path of the new folder.
    std::string pattern = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/ombrix_fuzz_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    s.root = pattern;
    s.program = s.root + "/program";
    s.work = s.root + "/work";
    std::filesystem::create_directories(s.program);
    std::filesystem::create_directories(s.work);
    std::filesystem::create_directories(s.root + "/settings");
    // This is registered only after the folders exist, so the exit handler always has a real root
    // to remove.
    std::atexit(removeScratch);
    ::setenv("OMBRIX_SETTINGS_DIR", (s.root + "/settings").c_str(), 1);
    GameVariables::setString("homeDirectory", s.program);
    ErrorLog::setLogDirectory(s.root);
    ErrorLog::setLogName("fuzz.log");
    ErrorLog::setFilter("e");
    // Any assertion report now ends the process through `abortOnAssertion`.
    ErrorLog::setSuspendHook(abortOnAssertion);
}

const std::string& scratchDirectory() { return scratch().root; }
const std::string& programDirectory() { return scratch().program; }
const std::string& workDirectory() { return scratch().work; }

void nextInput()
{
    // On the 4096th input, the 8192th, and so on, the log file is reopened, so it does not grow
    // without limit over a long run.
    if (++scratch().inputs % 4096 == 0)
        ErrorLog::openLogFile(); // starts the file afresh
}

// Any missing parent folders are made first, and an existing file is truncated. Open and write
// failures are not reported.
void writeFile(const std::string& path, std::string_view bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void clearDirectory(const std::string& path)
{
    std::error_code error;
    // An error on opening or advancing stops the loop, so a missing folder is left alone. The
    // folder itself is kept; only its entries are removed.
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

// This is a plain sliding comparison, case-insensitive through tolower. "Plate.TGA" contains
// "tga", matching at i = 6. An empty needle matches at i = 0.
bool containsNoCase(std::string_view haystack, std::string_view needle)
{
    if (needle.size() > haystack.size())
        return false;
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    for (size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lower(haystack[i + k]) == lower(needle[k]))
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

// Returns false without confining anything when the headers lack Landlock, when the kernel reports
// ABI below 1, or when the ruleset cannot be made.
bool confineWrites()
{
#ifdef LANDLOCK_ACCESS_FS_MAKE_SYM
    const long abi = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1)
        return false;
    // Reading and removing stay free (no harness input can remove anything, and the scratch
    // folder itself must go at the end); making and changing files is denied outside the
    // allowed folders.
    uint64_t writes = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR |
                      LANDLOCK_ACCESS_FS_MAKE_REG | LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                      LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
    // Rights known only to newer ABIs are added only when the kernel reports that ABI: refer needs
    // ABI 2 or more, truncate needs ABI 3 or more.
    if (abi >= 2)
        writes |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (abi >= 3)
        writes |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    landlock_ruleset_attr attributes{};
    attributes.handled_access_fs = writes;
    const int ruleset = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0)
        return false;
    std::vector<std::string> allowed;
    if (const char* more = std::getenv("OMBRIX_FUZZ_WRITABLE"))
        tokenize(more, ":", allowed);
    allowed.push_back(scratch().root);
    allowed.push_back("/dev");
    bool ok = true;
    for (const std::string& folder : allowed) {
        // A listed folder that cannot be opened is skipped; it does not count as a failure.
        const int fd = ::open(folder.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0)
            continue;
        landlock_path_beneath_attr rule{};
        rule.allowed_access = writes;
        rule.parent_fd = fd;
        // A failed rule sets `ok` to false, but the loop still adds the remaining rules.
        ok = ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0 && ok;
        ::close(fd);
    }
    // The process restricts itself only if every rule was added. No_new_privs is set first,
    // because Landlock requires it of unprivileged processes.
    ok = ok && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    ::close(ruleset);
    return ok;
#else
    return false;
#endif
}

} // namespace fuzz
