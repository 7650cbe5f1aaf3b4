/*
 * Scans the program's arguments once, from left to right, matching each one without regard to
 * case. Most options set a game-state flag or queue work, and start-up then goes on. "/n",
 * "/generate" and "/VERSION" stop the scan and return exit code 0. Any other token goes to
 * fatalError.
 */
#include "app/CommandLine.h"

#include <cstdio>

#include "app/GameState.h"
#include "app/Services.h"
#include "app/StartupRoutines.h"
#include "util/ErrorLog.h"
#include "util/GameVariables.h"
#include "util/StringUtil.h"
#include "util/console/CommandProcessor.h"

std::optional<int> parseCommandLine(const std::vector<std::string>& tokens)
{
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        const auto is = [&token](const char* option) { return compareNoCase(token, option) == 0; };
        // An option's argument is the next token; taking it with ++i keeps it from being read as
        // an option. A trailing /VIEW or /EXEC gets no argument, and /EXEC then does nothing.
        const bool hasArgument = i + 1 < tokens.size();
        if (is("/VERIFY")) {
            GameState::setVerifyMode(true);
        } else if (is("/VIEW") || is("/VIEWER")) {
            GameState::setViewerMode(true);
            if (hasArgument)
                GameState::setViewerFileName(tokens[++i]);
        } else if (is("/SHOWERROR")) {
            showError("Testing showError!  Hit a button to proceed...\n");
        } else if (is("/FATALERROR")) {
            fatalError("Testing fatalError!  Quitting...\n");
        } else if (is("/ASSERT")) {
            ErrorLog::error("Found /ASSERT option, testing ASSERT...");
            ErrorLog::suspend("init", 170, "0");
        } else if (is("/n") || is("/generate")) {
            ErrorLog::error("Generating system source...\n");
            app::services().core->generateHeaders();
            return 0;
        } else if (is("/EXEC")) {
            if (hasArgument) {
                CommandProcessor::getInstance()->pauseProcessing("");
                CommandProcessor::getInstance()->enqueue("exec " + tokens[++i]);
            }
        } else if (is("/VERSION")) {
            // readVersionInfo runs before the "version" variable is read, and the result goes to
            // standard output.
            readVersionInfo();
            std::string version;
            GameVariables::getString("version", version);
            std::printf("Ombrix Version %s\n", version.c_str());
            return 0;
        } else {
            fatalError("Unrecognized command line option: \"%s\"\n", token.c_str());
        }
    }
    // No option ended the program, so the caller goes on with start-up.
    return std::nullopt;
}
