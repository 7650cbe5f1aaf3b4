/*
 * Keeps a main queue of command lines and a stack of nested queues, and runs one line per
 * processNext() call. Lines from the innermost nested queue go first, so a script started from a
 * script runs to its end before its caller continues. Pausing is tracked by reason, and processing
 * starts paused under the anonymous reason until resumeProcessing("") is called.
 */
#include "util/console/CommandProcessor.h"

#include "util/ErrorLog.h"
#include "util/StringUtil.h"
#include "util/console/ConsoleCommand.h"

namespace {

const char* const LINE_DELIMITERS = " \n\t";

} // namespace

CommandProcessor* CommandProcessor::getInstance()
{
    static CommandProcessor processor;
    return &processor;
}

std::string CommandProcessor::executeLine(const std::string& line)
{
    ConsoleCommand::Tokens tokens;
    // A blank or whitespace-only line yields no tokens and an empty reply.
    if (tokenize(line, LINE_DELIMITERS, tokens) == 0)
        return {};
    std::string word = tokens[0];
    toLowerCase(word);
    return ConsoleCommand::execute(word, tokens);
}

std::string CommandProcessor::completeLine(std::string& line)
{
    ConsoleCommand::Tokens tokens;
    // Only a single word is completed; "help fr" or an empty line gives an empty reply and leaves
    // the line unchanged.
    if (tokenize(line, LINE_DELIMITERS, tokens) != 1)
        return {};
    std::string word = tokens[0];
    toLowerCase(word);
    std::string reply = ConsoleCommand::complete(word, tokens);
    // The line becomes the lower-cased and possibly extended word; for example "FRE" becomes
    // "freezecam ".
    line = word;
    return reply;
}

void CommandProcessor::enqueue(const std::string& line)
{
    mMainQueue.push_back(line);
}

void CommandProcessor::pushNestedQueue()
{
    mNestedQueues.emplace_back();
}

void CommandProcessor::enqueueNested(const std::string& line)
{
    // Lines added when no queue has been pushed start a queue of their own.
    if (mNestedQueues.empty())
        pushNestedQueue();
    mNestedQueues.back().push_back(line);
}

bool CommandProcessor::hasWork() const
{
    return !mMainQueue.empty() || !mNestedQueues.empty();
}

std::string CommandProcessor::popNext()
{
    if (!mNestedQueues.empty()) {
        std::deque<std::string>& innermost = mNestedQueues.back();
        std::string line;
        if (!innermost.empty()) {
            line = std::move(innermost.front());
            innermost.pop_front();
        }
        // The queue is dropped with its last line, so hasWork() turns false once every script is
        // drained; an empty queue yields one empty line, which executes as nothing.
        if (innermost.empty())
            mNestedQueues.pop_back();
        return line;
    }
    if (!mMainQueue.empty()) {
        std::string line = std::move(mMainQueue.front());
        mMainQueue.pop_front();
        return line;
    }
    return {};
}

std::string CommandProcessor::processNext()
{
    if (isPaused() || !hasWork())
        return {};
    return executeLine(popNext());
}

void CommandProcessor::pauseProcessing(const std::string& reason)
{
    if (reason.empty()) {
        if (mAnonymousPause)
            return;
        mAnonymousPause = true;
    } else {
        // Named reasons form a set: pausing twice for one reason needs only one resume.
        mPauseReasons.insert(reason);
    }
    logPauseState("pauseProcessing", reason);
}

void CommandProcessor::resumeProcessing(const std::string& reason)
{
    if (reason.empty()) {
        if (!mAnonymousPause)
            return;
        mAnonymousPause = false;
    } else {
        mPauseReasons.erase(reason);
    }
    logPauseState("resumeProcessing", reason);
}

bool CommandProcessor::isPaused() const
{
    return mAnonymousPause || !mPauseReasons.empty();
}

void CommandProcessor::logPauseState(const char* operation, const std::string& reason) const
{
    if (!ErrorLog::isEnabled('R'))
        return;
    ErrorLog::writeLine(std::string("CommandProcessor: ") + operation + "(" + reason +
                        ") - currently " + (isPaused() ? "paused." : "active."));
}
