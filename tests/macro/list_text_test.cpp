// List text: printing, reading back, the reader's errors, and damaged files.

#include <climits>
#include <locale>
#include <random>
#include <sstream>

#include "MacroTestSupport.h"
#include "macro/List.h"
#include "macro/Printer.h"

using namespace Zumbrelo;

namespace {

class ListTextTest : public MacroTest {
protected:
    // Reads list text from a file; the messages of the reading in mReadMessages.
    bool readText(const std::string& text, List& list, const std::string& name = "data.wst")
    {
        mReadMessages.str("");
        // Messages from the read go to mReadMessages. Afterwards the engine's message stream is
        // set back to mMessages, so later engine messages are not mixed into the read's.
        const bool result = list.readFile(write(name, text), mReadMessages);
        Engine::instance().setMessageStream(&mMessages);
        return result;
    }

    // The test directory is replaced by DIR, so expectations can spell paths as DIR/....
    std::string readMessages() const { return replaceDir(mReadMessages.str()); }

    // Printed, read back and printed again: the same text, and nothing to complain about.
    void expectRoundTrip(Object* value)
    {
        const std::string pretty = prettyText(value);
        List back;
        // Pretty text is read back with a trailing line feed, compact text without one. Each must
        // print back to exactly the same text with no message.
        readText(pretty + "\n", back);
        EXPECT_EQ(readMessages(), "") << pretty;
        EXPECT_EQ(prettyText(back.head()), pretty);

        const std::string compact = compactText(value);
        readText(compact, back);
        EXPECT_EQ(readMessages(), "") << compact;
        EXPECT_EQ(compactText(back.head()), compact);
    }

    static std::string repeat(const std::string& s, int n)
    {
        std::string out;
        while (n-- > 0) {
            out += s;
        }
        return out;
    }

    static std::string prettyText(Object* value)
    {
        std::ostringstream out;
        printPretty(out, value, 0);
        return out.str();
    }

    std::ostringstream mReadMessages;
};

// Random values of every kind the state files hold.
class ValueMaker {
public:
    explicit ValueMaker(uint32_t seed) : mRandom(seed) {}

    // Builds 2 to 6 cells. Each cell is put in front of head, so the chain runs in reverse order
    // of creation. About one tag in four is null, one value in eight is nil, and, below depth 4, a
    // quarter of the rest are nested lists.
    ObjectRef list(int depth)
    {
        const int count = 2 + pick(5);
        ObjectRef head;
        for (int i = 0; i < count; ++i) {
            ObjectRef tag(pick(4) == 0 ? nullptr : makeString(identifier()));
            ObjectRef value = pick(8) == 0 ? ObjectRef() : (depth < 4 && pick(4) == 0 ? list(depth + 1) : scalar());
            head.assign(makeListCell(tag.get(), value.get(), head.get()));
        }
        return head;
    }

    ObjectRef scalar()
    {
        // Half the scalars are integers, a third of them taken from these edge values. Strings are
        // 250 bytes long a third of the time, longer than one printed run of 99; otherwise they
        // are 0 to 39 bytes. About one byte in twenty is NUL.
        static const int32_t edges[] = {0, -1, INT32_MIN, INT32_MAX, 99, -250};
        if (pick(2) == 0) {
            return ObjectRef(makeInteger(pick(3) == 0 ? edges[pick(6)] : static_cast<int32_t>(mRandom())));
        }
        static const char alphabet[] = "abcXYZ019 _\"'\n\r\t\xE9\xFF*&()=>,.;";
        const int length = pick(3) == 0 ? 250 : pick(40);
        std::string s;
        for (int i = 0; i < length; ++i) {
            // The size excludes the array's terminating NUL, so only the listed characters are
            // drawn here.
            s += pick(20) == 0 ? '\0' : alphabet[pick(sizeof alphabet - 1)];
        }
        return ObjectRef(makeString(s));
    }

    std::string identifier()
    {
        // Names start with t and add 0 to 7 characters, so they never begin with a digit.
        std::string s = "t";
        for (int i = pick(8); i > 0; --i) {
            s += "abcxyz_019"[pick(10)];
        }
        return s;
    }

    // Returns a value from 0 to n - 1.
    int pick(int n) { return static_cast<int>(mRandom() % static_cast<uint32_t>(n)); }

private:
    std::mt19937 mRandom;
};

} // namespace

TEST_F(ListTextTest, StringRunsPrintAndReadBack)
{
    const std::string letters(250, 'q');
    const std::string runs = "\"" + std::string(99, 'q') + "\" & \"" + std::string(99, 'q') + "\" & \"" +
                             std::string(52, 'q') + "\"";
    // Printable bytes form quoted runs of at most 99 characters, so 250 bytes become 99 + 99 + 52.
    // A line feed, a quote or a high byte turns into an x"..." piece joined by &. Sixty
    // unprintable bytes split into hex runs of 49 and 11 bytes.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"", "\"\""},
        {letters, runs},
        {"a\nb", "\"a\" & x\"0A\" & \"b\""},
        {"say \"hi\"", "\"say \" & x\"22\" & \"hi\" & x\"22\""},
        {"caf\xE9", "\"caf\" & x\"E9\""},
        {std::string(60, '\x01'), "x\"" + repeat("01", 49) + "\" & x\"" + repeat("01", 11) + "\""},
    };
    for (const auto& [bytes, text] : rows) {
        ObjectRef value(makeString(bytes));
        EXPECT_EQ(compactText(value.get()), text);
        List back;
        EXPECT_EQ(readText(text, back), true);
        EXPECT_EQ(readMessages(), "");
        ASSERT_TRUE(isKind(back.head(), Kind::String));
        EXPECT_EQ(back.head()->bytes, bytes);
    }
}

TEST_F(ListTextTest, PrettyFormNestsOnlyListsWithListValues)
{
    List back;
    ASSERT_TRUE(readText("(count => 3, size => (x => 1, y => -2), parts => (first => (a => 1), second => nil))", back));
    std::ostringstream out;
    back.print(out);
    // A list is spread over lines only when one of its values is a list: size stays on one line,
    // while parts and the outer list are spread.
    EXPECT_EQ(out.str(),
              "(\n"
              "    count => 3,\n"
              "    size => (x => 1, y => -2),\n"
              "    parts => (\n"
              "        first => (a => 1),\n"
              "        second => nil\n"
              "    )\n"
              ")");
    // One untagged item in parentheses is a plain value; one tagged item is a list.
    ASSERT_TRUE(readText("(5)", back));
    EXPECT_EQ(compactText(back.head()), "5");
    ASSERT_TRUE(readText("(a => 5)", back));
    EXPECT_EQ(compactText(back.head()), "(a => 5)");
    // Constants fold; named constants in any case; comments.
    ASSERT_TRUE(readText("** a state\n(A => TRUE, b => \"x\" & 'y' & x\"41\", c => 2 * -3, d => 1 .. 4, e => EOL)", back));
    // Constant expressions fold when read: & joins the pieces, 2 * -3 becomes -6, and named
    // constants such as TRUE and EOL are replaced in any case. A 1 .. 4 range stays as written.
    EXPECT_EQ(compactText(back.head()), "(A => 1, b => \"xyA\", c => -6, d => 1 .. 4, e => x\"0A\")");
}

TEST_F(ListTextTest, RandomValuesRoundTrip)
{
    // A fixed seed makes every failure repeat the same way.
    ValueMaker maker(20261214);
    for (int i = 0; i < 60; ++i) {
        ObjectRef value = maker.list(0);
        expectRoundTrip(value.get());
    }
    // An untagged pair holding the smallest and largest 32-bit integers.
    ObjectRef extremes(makeListCell(nullptr, makeInteger(INT32_MIN),
                                    makeListCell(nullptr, makeInteger(INT32_MAX), nullptr)));
    expectRoundTrip(extremes.get());
}

TEST_F(ListTextTest, ReaderErrors)
{
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"1 2", "Zumbrelo compile error in file DIR/data.wst at line 1 (around column 4):\n"
                "    Extraneous information\n"},
        // The whole file has been read when the expression turns out not to be constant.
        {"(a => 1)(b => 2)", "Zumbrelo compile error at end of template file:\n    Non-constant expression\n"},
        {"(a => speed)", "Zumbrelo compile error at end of template file:\n    Non-constant expression\n"},
        {"(1, )", "Zumbrelo compile error in file DIR/data.wst at line 1 (around column 6):\n"
                  "    invalid term \")\" in expression\n"},
    };
    for (const auto& [text, error] : rows) {
        List list;
        // The stale item shows that a failed read leaves the list empty.
        list.addInt("stale", 1);
        EXPECT_FALSE(readText(text, list)) << text;
        EXPECT_EQ(list.head(), nullptr);
        // Every failed read ends with the same Can't read file warning after its own error.
        EXPECT_EQ(readMessages(), error + "Zumbrelo warning:  Can't read file DIR/data.wst.\n") << text;
    }
    List list;
    mReadMessages.str("");
    EXPECT_FALSE(list.readFile(mDir + "/missing.wst", mReadMessages));
    EXPECT_EQ(readMessages(), "Zumbrelo warning:  unable to open file \"DIR/missing.wst\".\n"
                              "Zumbrelo compile error at end of template file:\n"
                              "    Can't open file \"DIR/missing.wst\".\n"
                              "Zumbrelo warning:  Can't read file DIR/missing.wst.\n");
    // Data files are not kept in the dictionary.
    EXPECT_EQ(Engine::instance().dictionary().find(mDir + "/data.wst"), nullptr);
    EXPECT_EQ(Engine::instance().lexer().includeDepth(), 0u);
}

TEST_F(ListTextTest, DeepNestingIsAnErrorNotACrash)
{
    // 100000 open parentheses, 100000 unary pluses, 50000 stray ? characters and 300 balanced
    // levels must each fail with a message instead of exhausting the stack.
    for (const std::string& text : {std::string(100000, '(') + "1", std::string(100000, '+') + "1",
                                    "1" + std::string(50000, '?') , std::string(300, '(') + "1" + std::string(300, ')')}) {
        List list;
        EXPECT_FALSE(readText(text, list));
        EXPECT_NE(readMessages().find("Zumbrelo warning:  Can't read file DIR/data.wst."), std::string::npos);
    }
    List list;
    // Forty levels of nesting are still read.
    EXPECT_TRUE(readText(std::string(40, '(') + "a => 1" + std::string(40, ')'), list));
}

TEST_F(ListTextTest, DamagedFilesGiveTheReadersError)
{
    // Pieces of list text, put together at random, and valid state text damaged at random.
    static const char* const pieces[] = {"(", ")", ",", "=>", "a", "nil", "\"x\"", "x\"4", "'", "12", "-", "..",
                                         "&", "**", "\n", " ", "x'1F'", "+", "*", "?", ":", ":=", "f(", "\"",
                                         "x\"", "'q", "\r", "\xE9", "%", "4294967296", ".", "speclist", "arglist"};
    std::mt19937 random(7);
    ValueMaker maker(11);
    for (int i = 0; i < 1500; ++i) {
        std::string text;
        // Even passes join 0 to 29 random pieces. Odd passes take valid text, compact when i % 4
        // is 1 and pretty otherwise, and apply 1 to 4 random edits: erase up to 8 bytes, insert a
        // byte, or overwrite a byte.
        if (i % 2 == 0) {
            for (int n = static_cast<int>(random() % 30); n > 0; --n) {
                text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
            }
        } else {
            ObjectRef value = maker.list(0);
            text = i % 4 == 1 ? compactText(value.get()) : prettyText(value.get());
            for (int n = 1 + static_cast<int>(random() % 4); n > 0 && !text.empty(); --n) {
                const size_t at = random() % text.size();
                switch (random() % 3) {
                case 0: text.erase(at, 1 + random() % 8); break;
                case 1: text.insert(at, 1, static_cast<char>(random() % 256)); break;
                default: text[at] = static_cast<char>(random() % 256); break;
                }
            }
        }
        List list;
        const bool read = readText(text, list);
        const std::string m = readMessages();
        // Any text may be accepted or refused. A refusal must return false and leave the list
        // empty, and every pass must end with no include open and no template on the stack.
        if (m.find("Can't read file") != std::string::npos) {
            EXPECT_FALSE(read) << text;
            EXPECT_EQ(list.head(), nullptr);
        }
        ASSERT_EQ(Engine::instance().lexer().includeDepth(), 0u) << text;
        ASSERT_TRUE(Engine::instance().templateStack().empty()) << text;
    }
    EXPECT_EQ(Engine::instance().dictionary().find(mDir + "/data.wst"), nullptr);
}

TEST_F(ListTextTest, NumbersIgnoreTheProgramLocale)
{
    // A program-wide locale that groups thousands must not reach the record text.
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the new facet. std::locale::global returns the previous global
    // locale, which is restored right after the two prints, so only they run under the grouping
    // locale.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    List list;
    list.addInt("a", 1234567);
    list.addInt("b", -2000);
    std::ostringstream out;
    list.print(out);
    const std::string compact = compactText(list.head());
    std::locale::global(saved);
    EXPECT_EQ(out.str(), "(a => 1234567, b => -2000)");
    EXPECT_EQ(compact, "(a => 1234567, b => -2000)");
}
