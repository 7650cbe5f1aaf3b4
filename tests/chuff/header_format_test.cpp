#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chuff/Chuff.h"
#include "chuff/ChuffHeaderFormatFactory.h"
#include "chuff/ChuffHeaderFormatWithIDs.h"
#include "chuff/ChuffHeaderFormatWithLevels.h"
#include "chuff_test_support.h"

using chuff_test::bytes;

namespace {

// Parses a description the way the reader does; none when it is refused.
struct Parsed {
    // This is the stream the parsed file reads from. Parsed is held on the heap, so this address
    // stays fixed for the ChuffIOIStream that wraps it.
    std::istringstream source;
    // Null when the description was refused.
    std::unique_ptr<Chuff> file;
    ChuffHeaderFormat* format() const { return file ? file->format() : nullptr; }
};

std::unique_ptr<Parsed> parse(const std::string& description)
{
    auto parsed = std::make_unique<Parsed>();
    DescriptionScanner scanner(description);
    parsed->file = parseHeaderFormatDescription(scanner, std::make_unique<ChuffIOIStream>(parsed->source));
    return parsed;
}

std::string describe(ChuffHeaderFormat& format)
{
    std::ostringstream out;
    format.writeDescription(out);
    return out.str();
}

// "name@offset:size" of every entry.
std::string layout(const ChuffHeaderFormat& format)
{
    // Entries come out by offset, with '-' for gaps. For example, ",S8,T2,L4.2" gives "<type>@0:2
    // -@2:2 <length>@4:2 -@6:2".
    std::string text;
    for (std::size_t i = 0; i < format.fieldCount(); ++i) {
        const auto& entry = format.entry(i);
        if (!text.empty())
            text += ' ';
        text += (entry.name.empty() ? std::string("-") : entry.name) + "@" + std::to_string(entry.offset) + ":" +
                std::to_string(entry.field->size());
    }
    return text;
}

enum class Kind { Plain, Levels, IDs };

struct DescriptionCase {
    const char* description;
    bool accepted;
    Kind kind;
    const char* layout;
    const char* printed; // nullptr: printing refuses (missing special field)
};

TEST(ChuffHeaderFormatParse, DescriptionTable)
{
    const DescriptionCase cases[] = {
        {",S5,T2,L2.2,N4.1", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        {",S8,T2,L4.2", true, Kind::Plain, "<type>@0:2 -@2:2 <length>@4:2 -@6:2", ",S8,T2,L4.2"},
        {",S9,T2,L6.2", true, Kind::Plain, "<type>@0:2 -@2:4 <length>@6:2 -@8:1", ",S9,T2,L6.2"},
        {",S10,T2,L5.2", true, Kind::Plain, "<type>@0:2 -@2:3 <length>@5:2 -@7:3", ",S10,T2,L5.2"},
        {",S4,T2,L1.2", false, Kind::Plain, "", ""},
        {",S3,T2,L2.2", false, Kind::Plain, "", ""},
        {",S5,T2,L2.3,N4.1", true, Kind::Levels, "<type>@0:2 -@2:2 <level>@4:1", nullptr},
        {",S5,T2,L2.2,N4.1,I0.1", false, Kind::Plain, "", ""},
        {",S5,T2,L2.2,N4.1\r \t", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        {",S5,T2,L2.2,N4.1\x80\x01", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1",
         ",S5,T2,L2.2,N4.1"},
        {",S5,T2,L2.2,N4.1x", false, Kind::Plain, "", ""},
        {",S5,T2,L2.2,N4.1 7", false, Kind::Plain, "", ""},
        {",S5,T2,L2.2,N4.1,A8", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,A8,N4.1"},
        {",S5,T2,L2.2,A1,N4.1", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        {",S6,T2,L2.2,Fab.4.2", true, Kind::Plain, "<type>@0:2 <length>@2:2 ab@4:2", ",S6,T2,L2.2,Fab.4.2"},
        {",S6,Fab.2,T2.2,L4.2", true, Kind::Plain, "ab@0:2 <type>@2:2 <length>@4:2", ",S6,T2.2,L4.2,Fab.2"},
        // Bad items are passed over, not fatal.
        {",S5,Q9,T2,L2.2,N4.1", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        {",S5,T2,L2.2,N4.1,Fnodot", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1",
         ",S5,T2,L2.2,N4.1"},
        {",S5,T2,L2.2,N4.1,L0.2", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        {",S,S5,T2,L2.2", true, Kind::Plain, "<type>@0:2 <length>@2:2 -@4:1", ",S5,T2,L2.2"},
        {",S20,T4,I8.4,P12.4,L16.4", true, Kind::IDs, "<type>@0:4 -@4:4 <ID>@8:4 <parent>@12:4 <length>@16:4",
         ",S20,T4,L16.4,I8.4,P12.4"},
        {"", true, Kind::Plain, "", nullptr},
        // A bare comma is an empty item, passed over like any bad one, also at the end.
        {",", true, Kind::Plain, "", nullptr},
        {",S,", true, Kind::Plain, "", nullptr},
        {",,S5,T2,L2.2,N4.1", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        {",S5,T2,L2.2,N4.1,", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        {",S5,T2,,L2.2,N4.1,,", true, Kind::Levels, "<type>@0:2 <length>@2:2 <level>@4:1", ",S5,T2,L2.2,N4.1"},
        // Sizes out of reason are refused outright.
        {",S99999,T2,L2.2", false, Kind::Plain, "", ""},
        {",S5,T2,L2.2,Fx.4000000000", false, Kind::Plain, "", ""},
        {",S5,T99999999999999999999,L2.2", false, Kind::Plain, "", ""},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.description);
        chuff_test::LogCapture log;
        const auto parsed = parse(c.description);
        // A refused description must give no file and must log an error naming
        // parseHeaderFormatDescription.
        ASSERT_EQ(parsed->file != nullptr, c.accepted);
        if (!c.accepted) {
            EXPECT_NE(log.allErrors().find("parseHeaderFormatDescription"), std::string::npos) << "logged";
            continue;
        }
        ChuffHeaderFormat& format = *parsed->format();
        EXPECT_TRUE(format.isFinalized());
        switch (c.kind) {
        case Kind::Plain:
            EXPECT_EQ(typeid(format), typeid(ChuffHeaderFormat));
            break;
        case Kind::Levels:
            EXPECT_EQ(typeid(format), typeid(ChuffHeaderFormatWithLevels));
            break;
        case Kind::IDs:
            EXPECT_EQ(typeid(format), typeid(ChuffHeaderFormatWithIDs));
            break;
        }
        EXPECT_EQ(layout(format), c.layout);
        // A format missing a special field, including an empty one, refuses to print.
        if (c.printed == nullptr)
            EXPECT_THROW(describe(format), ChuffHeaderError);
        else
            EXPECT_EQ(describe(format), c.printed);
    }
}

TEST(ChuffHeaderFormatParse, SpecialFieldTwiceRaises)
{
    // A second T or N raises instead of being passed over like other bad items.
    EXPECT_THROW(parse(",S6,T2,T3.2,L5.1"), ChuffHeaderError);
    EXPECT_THROW(parse(",S6,T2,L2.2,N4.1,N5.1"), ChuffHeaderError);
}

TEST(ChuffHeaderFormatParse, FactoryRegistryKeepsFirstEntry)
{
    const HeaderFormatFactoryMap& factories = headerFormatFactories();
    ASSERT_EQ(factories.count('S'), 1u);
    const ChuffHeaderFormatFactory* levels = factories.at('N');
    // Registering a second factory for 'N' leaves the first one in place.
    registerHeaderFormatFactory("N", *factories.at('I'));
    EXPECT_EQ(headerFormatFactories().at('N'), levels);
    EXPECT_TRUE(factories.at('T')->isDefault());
    EXPECT_FALSE(levels->isDefault());
}

TEST(ChuffHeaderFormatBuild, MisuseRaisesHeaderError)
{
    ChuffHeaderFormatWithLevels format;
    // addField returns the index that the setters below take.
    const uint16_t type = format.addField("", std::make_unique<fstring>(2));
    const uint16_t length = format.addField("", std::make_unique<ChuffU16>());
    EXPECT_THROW(format.setTypeField(length), ChuffHeaderError) << "type must be a string field";
    EXPECT_THROW(format.setLengthField(type), ChuffHeaderError) << "length must be an integer field";
    // Index 7 is past the two fields added.
    EXPECT_THROW(format.setTypeField(7), ChuffHeaderError);
    EXPECT_THROW(format.setTypeField(ChuffHeaderFormat::kNone), ChuffHeaderError);
    format.setTypeField(type);
    EXPECT_THROW(format.setTypeField(type), ChuffHeaderError) << "chosen twice";
    format.setLengthField(length);

    std::ostringstream out;
    // With type and length set but no level field, printing throws yet still finalizes the format,
    // after which adding fields or setting the alignment throws.
    EXPECT_THROW(format.writeDescription(out), ChuffHeaderError) << "no level field";
    EXPECT_THROW(format.setHeaderValues(ChuffChunkHeader("CL"), 1), ChuffHeaderError);
    EXPECT_TRUE(format.isFinalized()) << "printing finalizes even when it refuses";
    EXPECT_THROW(format.addField("", std::make_unique<ChuffU8>()), ChuffHeaderError);
    EXPECT_THROW(format.setAlignment(4), ChuffHeaderError);
}

TEST(ChuffHeaderFormatBuild, ClassFileLayoutPrintsItsHeader)
{
    ChuffHeaderFormatWithLevels format;
    format.setUpClassFileLayout();
    EXPECT_EQ(format.totalSize(), 5u);
    EXPECT_EQ(describe(format), ",S5,T2,L2.2,N4.1");

    ChuffChunkHeaderWithLevels header;
    header.type = "CL";
    // Copies the type and the length 23 into the format's fields, while the level stays at the
    // header's 0.
    format.setHeaderValues(header, 23);
    EXPECT_EQ(format.getLength(), 23u);
    std::ostringstream printed;
    format.printHeader(printed);
    EXPECT_EQ(printed.str(), "Chunk header: <type>(CL), <length>(23), <level>(0)\n");
}

TEST(ChuffHeaderFormatBuild, MakeChunkHeaderNestsLevels)
{
    ChuffHeaderFormatWithLevels format;
    const ChuffChunkHeader plain("DM");
    // The level is 0 without a parent and one more than a level parent's, and a plain parent
    // counts as level 0.
    auto top = format.makeChunkHeader(&plain, nullptr, 0);
    auto child = format.makeChunkHeader(&plain, top.get(), 0);
    auto grandChild = format.makeChunkHeader(&plain, child.get(), 0);
    auto underPlain = format.makeChunkHeader(&plain, &plain, 0);
    // A prototype that already has a level keeps it, so this copy of grandChild stays at 2 even
    // under top.
    auto copy = format.makeChunkHeader(grandChild.get(), top.get(), 0);
    auto level = [](const std::unique_ptr<ChuffChunkHeader>& h) {
        return dynamic_cast<ChuffChunkHeaderWithLevels&>(*h).level;
    };
    EXPECT_EQ(level(top), 0);
    EXPECT_EQ(level(child), 1);
    EXPECT_EQ(level(grandChild), 2);
    EXPECT_EQ(level(underPlain), 1);
    EXPECT_EQ(level(copy), 2) << "a level prototype keeps its level";
    EXPECT_EQ(top->type, "DM");
}

TEST(ChuffHeaderFormatBuild, MakeChunkHeaderWithIDs)
{
    ChuffHeaderFormatWithIDs format;
    const ChuffChunkHeader plain("X");
    // The ID comes from the argument and parentID from the parent's ID, with 0 at the top. A
    // parent without IDs raises.
    auto top = format.makeChunkHeader(&plain, nullptr, 7);
    auto child = format.makeChunkHeader(&plain, top.get(), 9);
    const auto& topIDs = dynamic_cast<ChuffChunkHeaderWithIDs&>(*top);
    const auto& childIDs = dynamic_cast<ChuffChunkHeaderWithIDs&>(*child);
    EXPECT_EQ(topIDs.id, 7u);
    EXPECT_EQ(topIDs.parentID, 0u);
    EXPECT_EQ(childIDs.id, 9u);
    EXPECT_EQ(childIDs.parentID, 7u);
    EXPECT_THROW(format.makeChunkHeader(&plain, &plain, 3), ChuffHeaderError);
}

TEST(ChuffHeaderFormatRead, LaterFieldFailureFailsTheStream)
{
    const auto parsed = parse(",S5,T2,L2.2,N4.1");
    ChuffHeaderFormat& format = *parsed->format();
    std::istringstream empty("");
    EXPECT_FALSE(format.readFields(empty));
    EXPECT_TRUE(empty.eof());

    std::istringstream cut(bytes({'C', 'L', 1}));
    // 'C','L' fill the type, but the single byte left cannot complete the two-byte length, so the
    // stream is put into fail.
    EXPECT_FALSE(format.readFields(cut));
    EXPECT_TRUE(cut.fail());

    ChuffHeaderFormat noFields;
    std::istringstream data("abc");
    // With no fields, readFields still returns false and sets failbit without eof.
    EXPECT_FALSE(noFields.readFields(data));
    EXPECT_TRUE(data.fail());
    EXPECT_FALSE(data.eof());
}

} // namespace
