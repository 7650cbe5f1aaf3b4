#pragma once
// An optional transcript of the messages shown to the player on the console. Lines are
// lost until a transcript file is opened. It is an event handler like the other console
// listeners, but is never registered with the queue and takes no event.

#include <fstream>
#include <memory>
#include <string>

#include "event/EventHandler.h"
#include "util/Singleton.h"

class MessageLogger : public event::EventHandler, public Singleton<MessageLogger> {
public:
    bool handleEvent(const Event&) override { return false; }

    static MessageLogger* getInstance() { return instance(); }

    // Closes any open transcript, then appends to `path` (created when missing). When the
    // file can't be opened, later lines are dropped until the next openLogFile.
    void openLogFile(const std::string& path);
    void closeLogFile();
    // Writes the text and a line feed, then flushes.
    void writeLine(const std::string& text);
    bool isLogging() const { return mFile != nullptr; }

private:
    std::unique_ptr<std::ofstream> mFile; // null: lines go nowhere
};
