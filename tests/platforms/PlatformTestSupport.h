/*
 * Each test gets a settings store of its own. The constructor creates a new temporary folder,
 * points OMBRIX_SETTINGS_DIR at it and destroys all singletons, so the registry is rebuilt over
 * the new folder. The destructor destroys the singletons again, restores or removes the variable
 * and deletes the folder.
 */
#pragma once
// Settings in a fresh temporary folder for one test, with the log's trace classes on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/Singleton.h"

class ScopedSettings {
public:
    ScopedSettings()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ombrix-platform-XXXXXX").string();
        // If mkdtemp fails, mDir stays empty and the variable is set to an empty string.
        if (::mkdtemp(pattern.data()) != nullptr)
            mDir = pattern;
        if (const char* old = std::getenv("OMBRIX_SETTINGS_DIR"))
            mOld = old;
        ::setenv("OMBRIX_SETTINGS_DIR", mDir.c_str(), 1);
        SingletonBase::destroyAll();
    }
    ~ScopedSettings()
    {
        SingletonBase::destroyAll();
        if (mOld)
            ::setenv("OMBRIX_SETTINGS_DIR", mOld->c_str(), 1);
        else
            ::unsetenv("OMBRIX_SETTINGS_DIR");
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(mDir, ignored);
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

    // Sets "user/daruzeviv/world/<name>".
    void world(const std::string& name, const std::string& value)
    {
        util::RegistryMap::instance()->get("user/daruzeviv/world/" + name).setString(value);
    }
    void set(const std::string& path, const std::string& value)
    {
        util::RegistryMap::instance()->get(path).setString(value);
    }

private:
    std::string mDir;
    std::optional<std::string> mOld;
};
