#pragma once
// The process-wide front end of the console commands: runs single lines, completes
// command words and works off a queue of command lines, one per main-loop pass, with a
// stack of nested queues for command scripts and pauses that hold the queue back.

#include <deque>
#include <set>
#include <string>
#include <vector>

class CommandProcessor {
public:
    // Created on first use and never torn down.
    static CommandProcessor* getInstance();

    CommandProcessor() = default;
    virtual ~CommandProcessor() = default;
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;

    // Runs one line now; the command word is lower-cased, the tokens keep their case.
    std::string executeLine(const std::string& line);
    // Completes the command word of a one-word line in place.
    std::string completeLine(std::string& line);

    void enqueue(const std::string& line);
    void pushNestedQueue();
    void enqueueNested(const std::string& line);
    bool hasWork() const;
    // The next queued line: the innermost script first, then the main queue; empty when
    // nothing is queued.
    std::string popNext();
    // Runs the next queued line unless paused; its reply, or empty.
    std::string processNext();

    // An empty reason is the anonymous pause of the main loop.
    void pauseProcessing(const std::string& reason);
    void resumeProcessing(const std::string& reason);
    bool isPaused() const;

private:
    void logPauseState(const char* operation, const std::string& reason) const;

    std::deque<std::string> mMainQueue;
    std::vector<std::deque<std::string>> mNestedQueues;
    std::set<std::string> mPauseReasons;
    bool mAnonymousPause = true;
};
