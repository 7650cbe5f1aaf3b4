/*
 * Provides a gtest fixture shared by the macro tests, plus a helper that turns a code dump into
 * compact rows. SetUp makes a fresh temporary directory, points the Engine singleton's message and
 * trace streams at the fixture's string streams and resets ids. TearDown unwinds the lexer and
 * clears options, macro mode, template stack, dictionary, trace letters and streams before
 * deleting the directory, because the singleton outlives each test. write puts template files into
 * the directory, and compile and compileText run the compiler with a template stack entry. dump,
 * rows and messages turn results into text that does not depend on the directory name.
 */
#pragma once
// A clean engine per test: temporary directory for fixture templates, captured message and
// trace streams, default options, and nothing left in the file dictionary afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "macro/Emitter.h"
#include "macro/Engine.h"
#include "macro/Errors.h"
#include "macro/StatementCompiler.h"

class MacroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the created path. On failure
        // ASSERT_NE ends SetUp.
        char pattern[] = "/tmp/ombrix_macro_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
        Zumbrelo::Engine& engine = Zumbrelo::Engine::instance();
        engine.setMessageStream(&mMessages);
        engine.setTraceStream(&mTrace);
        engine.resetIds();
    }

    // The streams are detached here because mMessages and mTrace are destroyed with the fixture,
    // while the Engine would otherwise keep pointing at them.
    void TearDown() override
    {
        Zumbrelo::Engine& engine = Zumbrelo::Engine::instance();
        engine.lexer().unwindTo(0);
        engine.lexer().options() = Zumbrelo::LexOptions();
        engine.lexer().setMacroMode(Zumbrelo::MODE_NONE);
        engine.templateStack().clear();
        engine.dictionary().clear();
        engine.setTraceLetters("");
        engine.setMessageStream(nullptr);
        engine.setTraceStream(nullptr);
        std::filesystem::remove_all(mDir);
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = mDir + "/" + name;
        // The temporary ofstream is flushed and closed at the end of this statement, so the file
        // is complete before any compile reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Compiles as entering would: with a template stack entry for it.
    Zumbrelo::FileDict* compile(const std::string& path, bool* ok = nullptr)
    {
        Zumbrelo::Engine& engine = Zumbrelo::Engine::instance();
        Zumbrelo::FileDict* dict = engine.dictionary().open(path);
        // Any exception other than RaisedError leaves this entry on the stack, and TearDown's
        // clear of the template stack removes it.
        engine.templateStack().push_back(Zumbrelo::TemplateStackEntry{dict, {}, false});
        bool compiled = true;
        try {
            Zumbrelo::HandlerScope handler;
            Zumbrelo::compileTemplate(path, *dict);
        } catch (const Zumbrelo::RaisedError&) {
            compiled = false;
        }
        // The entry is popped after a caught RaisedError as well, so later compiles in the same
        // test start from an empty stack.
        engine.templateStack().pop_back();
        if (ok != nullptr) {
            *ok = compiled;
        }
        return dict;
    }

    // A fresh "t.zmb": the dictionary would otherwise answer the earlier entry.
    Zumbrelo::FileDict* compileText(const std::string& text, bool* ok = nullptr)
    {
        Zumbrelo::Engine::instance().dictionary().clear();
        return compile(write("t.zmb", text), ok);
    }

    // The dump with the file column made independent of the temporary directory.
    static std::string dump(const Zumbrelo::CodeChain& chain)
    {
        std::ostringstream out;
        Zumbrelo::dumpChain(out, chain);
        return normalise(out.str());
    }

    static std::string normalise(const std::string& text)
    {
        // With multiline, ^ matches at each line start. The 12-character prefix "/tmp/ombrix_"
        // becomes "FILE" padded to 12 characters, so the dump's columns keep their widths.
        static const std::regex file("^/tmp/ombrix_", std::regex::multiline);
        return std::regex_replace(text, file, "FILE        ");
    }

    std::string messages() const { return replaceDir(mMessages.str()); }
    std::string replaceDir(std::string text) const
    {
        // Each pass searches from the start again. This ends because "DIR" never contains the
        // directory path.
        for (size_t at; (at = text.find(mDir)) != std::string::npos;) {
            text.replace(at, mDir.size(), "DIR");
        }
        return text;
    }

    std::string mDir;
    std::ostringstream mMessages;
    std::ostringstream mTrace;
};

// One row per instruction of a dump: "line id TYPE operand", sub-chains included.
inline std::string rows(const Zumbrelo::CodeChain& chain)
{
    std::ostringstream out;
    Zumbrelo::dumpChain(out, chain);
    std::istringstream in(out.str());
    // The first 12 characters, the file column, are skipped. Captures are line number, hex id,
    // type and an optional operand, with exactly four spaces between id and type.
    static const std::regex row("^.{12} +([0-9]+) +([0-9A-F]+)    (\\S+) *(.*)$");
    std::string line;
    std::string result;
    while (std::getline(in, line)) {
        std::smatch m;
        if (line.rfind("*****  Dumping", 0) == 0) {
            result += "{\n";
        } else if (line.rfind("*****  End", 0) == 0) {
            result += "}\n";
        } else if (std::regex_match(line, m, row)) {
            result += m[1].str() + " " + m[2].str() + " " + m[3].str();
            // A row without an operand gets no trailing space.
            if (!m[4].str().empty()) {
                result += " " + m[4].str();
            }
            result += "\n";
        } else {
            result += "?? " + line + "\n";
        }
    }
    return result;
}
