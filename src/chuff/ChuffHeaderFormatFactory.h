#pragma once
// Chooses the header format class from the letters of a description.

#include <map>
#include <memory>
#include <string>

#include "chuff/ChuffHeaderFormat.h"

class ChuffHeaderFormatFactory {
public:
    virtual ~ChuffHeaderFormatFactory() = default;
    virtual bool isDefault() const = 0;
    virtual std::unique_ptr<ChuffHeaderFormat> create() const = 0;
};

template <class Format, bool Default>
class ChuffHeaderFormatFactoryFor : public ChuffHeaderFormatFactory {
public:
    bool isDefault() const override { return Default; }
    std::unique_ptr<ChuffHeaderFormat> create() const override { return std::make_unique<Format>(); }
};

using HeaderFormatFactoryMap = std::map<char, const ChuffHeaderFormatFactory*>;

// The process-wide registry: "AFLST" for the base format, "N" for levels, "IP" for IDs.
HeaderFormatFactoryMap& headerFormatFactories();
// Enters each letter, stopping at the first letter already present.
void registerHeaderFormatFactory(const std::string& letters, const ChuffHeaderFormatFactory& factory);

// Builds the file object for the description that starts at the scanner's position;
// none when the description is refused (the source is then dropped).
std::unique_ptr<Chuff> parseHeaderFormatDescription(DescriptionScanner& scanner, std::unique_ptr<ChuffIO> io);
