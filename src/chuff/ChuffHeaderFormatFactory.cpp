/*
 * Keeps a registry from description letters to header-format factories and uses it to pick the
 * format class for a description. Base-format letters belong to the default factory and subclass
 * letters to special ones. A description that uses the letters of two different special factories,
 * or of two different default ones, is refused. The chosen format then parses the description and
 * makes the file object.
 */
#include "chuff/ChuffHeaderFormatFactory.h"

#include "chuff/Chuff.h"
#include "chuff/ChuffHeaderFormatWithIDs.h"
#include "chuff/ChuffHeaderFormatWithLevels.h"
#include "util/ErrorLog.h"

namespace {

// emplace leaves an existing entry untouched, so a letter cannot be taken over; e.g. registering
// "XN" enters X and then stops at N.
void enterLetters(HeaderFormatFactoryMap& map, const std::string& letters, const ChuffHeaderFormatFactory& factory)
{
    for (const char letter : letters)
        if (!map.emplace(letter, &factory).second)
            return;
}

// Filled on first use, so that no static-initialisation order matters.
HeaderFormatFactoryMap makeRegistry()
{
    // Function-local statics, so the factories outlive every map entry that points at them.
    static const ChuffHeaderFormatFactoryFor<ChuffHeaderFormat, true> plainFactory;
    static const ChuffHeaderFormatFactoryFor<ChuffHeaderFormatWithLevels, false> levelFactory;
    static const ChuffHeaderFormatFactoryFor<ChuffHeaderFormatWithIDs, false> idFactory;
    HeaderFormatFactoryMap map;
    enterLetters(map, "AFLST", plainFactory);
    enterLetters(map, "N", levelFactory);
    enterLetters(map, "IP", idFactory);
    return map;
}

} // namespace

HeaderFormatFactoryMap& headerFormatFactories()
{
    // Built on the first call; later registrations change this same map.
    static HeaderFormatFactoryMap registry = makeRegistry();
    return registry;
}

void registerHeaderFormatFactory(const std::string& letters, const ChuffHeaderFormatFactory& factory)
{
    enterLetters(headerFormatFactories(), letters, factory);
}

std::unique_ptr<Chuff> parseHeaderFormatDescription(DescriptionScanner& scanner, std::unique_ptr<ChuffIO> io)
{
    const std::string& text = scanner.text();
    const ChuffHeaderFormatFactory* defaultFactory = nullptr;
    const ChuffHeaderFormatFactory* specialFactory = nullptr;
    const HeaderFormatFactoryMap& factories = headerFormatFactories();
    // Looks at the letter after every comma from the scanner's position onward. Letters not in the
    // registry are left for parseDescription to judge.
    for (std::size_t i = scanner.position(); i < text.size(); ++i) {
        if (text[i] != ',' || i + 1 >= text.size())
            continue;
        const auto found = factories.find(text[i + 1]);
        if (found == factories.end())
            continue;
        // E.g. ,S8,T0.4,L4.2,N6.1 uses only the level factory as special, so
        // ChuffHeaderFormatWithLevels is made; adding ,I7.1 would mix it with the ID factory and
        // be refused.
        const ChuffHeaderFormatFactory*& slot = found->second->isDefault() ? defaultFactory : specialFactory;
        if (slot == nullptr)
            slot = found->second;
        else if (slot != found->second) {
            ErrorLog::error("parseHeaderFormatDescription(): description \"%s\" mixes header formats\n",
                            text.c_str() + scanner.position());
            return nullptr;
        }
    }
    // A special factory wins over the default one; with no known letter at all, the base format is
    // used.
    std::unique_ptr<ChuffHeaderFormat> format;
    if (specialFactory != nullptr)
        format = specialFactory->create();
    else if (defaultFactory != nullptr)
        format = defaultFactory->create();
    else
        format = std::make_unique<ChuffHeaderFormat>();
    if (!format->parseDescription(scanner)) {
        ErrorLog::error("parseHeaderFormatDescription(): refused header description \"%s\"\n",
                        text.c_str());
        return nullptr;
    }
    // The reference is taken first because the call moves format away.
    const ChuffHeaderFormat& formatRef = *format;
    return formatRef.makeChuff(std::move(format), std::move(io));
}
