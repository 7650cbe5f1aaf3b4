#pragma once
// A chunk-file source over a game file opened by game path (packs and loose files);
// owns the file.

#include "chuff/ChuffIO.h"
#include "util/assets/PackedFile.h"

class ChuffIOPacked : public ChuffIOInput {
public:
    explicit ChuffIOPacked(const std::string& gamePath);
    ~ChuffIOPacked() override;

    bool isOpen() const override { return true; }
    // Reads pieces until one ends in a line feed; only a non-empty line counts.
    bool readLine(std::string& line) override;
    std::istream* inputStream() override;
    void close() override;

private:
    PackedFile mFile;
    bool mOpen = false;
    std::istream* mStream = nullptr;
};
