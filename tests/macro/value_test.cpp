/*
 * Exercises the value layer directly, without templates. It covers string and integer conversions,
 * falsity, ordering across value kinds and tag matching. It also covers the cell pool's reuse
 * order, case-blind symbol tables, compact and pretty printing, message formatting and the handler
 * rules. The raised helper opens a HandlerScope, so an error comes back as a RaisedError code;
 * with no handler open, the same errors throw ZumbError instead. ObjectRef holds the test's own
 * references, while values placed in symbol fields or parameter chains get their counts through
 * addRef by hand. The fixture's messages() and mTrace collect what the code writes.
 */
#include "MacroTestSupport.h"

#include "macro/Printer.h"
#include "macro/SymTab.h"
#include "macro/Value.h"

using namespace Zumbrelo;

namespace {

// Runs f under a handler; answers the code it raised (0 when none).
template <class F>
int32_t raised(F f)
{
    // The try block ends the HandlerScope during unwinding, so the handler never outlives one
    // call.
    try {
        HandlerScope handler;
        f();
    } catch (const RaisedError& e) {
        // The error's code is answered instead of failing the test.
        return e.code;
    }
    // 0 means f returned without raising.
    return 0;
}

// Each helper wraps a new object in an ObjectRef, so temporaries in a single expression are
// released when it ends.
ObjectRef str(const std::string& s) { return ObjectRef(makeString(s)); }
ObjectRef num(int32_t v) { return ObjectRef(makeInteger(v)); }

} // namespace

TEST_F(MacroTest, ConversionsFollowTheValueKinds)
{
    // Leading zeros are accepted, and both the empty string and nil convert to 0.
    EXPECT_EQ(integerOf(str("0042").get()), 42);
    EXPECT_EQ(integerOf(str("").get()), 0);
    EXPECT_EQ(integerOf(nullptr), 0);
    EXPECT_EQ(integerOf(str("4294967297").get()), 1); // modulo 2^32
    EXPECT_EQ(textOf(num(-7).get()), "-7");
    EXPECT_EQ(textOf(nullptr), "");

    // A string with an embedded space is not an integer and raises an execution error.
    EXPECT_EQ(raised([] { integerOf(str("4 2").get()); }), CODE_EXECUTE);
    ObjectRef range(makeRange(num(1).get(), num(2).get()));
    // A range has no text form, so converting it raises.
    EXPECT_EQ(raised([&] { textOf(range.get()); }), CODE_EXECUTE);
    EXPECT_EQ(messages(),
              "Zumbrelo execute error:  attempting to convert string \"4 2\" to integer\n"
              "Zumbrelo execute error: invalid string value 1 .. 2\n");
}

TEST_F(MacroTest, VariablesAreDereferencedForValues)
{
    ObjectRef var(makeSymbol("v", SymType::Variable));
    // The variable symbol's first field holds its value, and the symbol needs its own count on it,
    // hence the addRef.
    var->first = makeInteger(12);
    addRef(var->first);
    // Conversion reads through the variable to its value, 12.
    EXPECT_EQ(integerOf(var.get()), 12);
    EXPECT_FALSE(isFalse(var.get()));
    // The empty string, 0 and nil are false, but the string "0" is not.
    EXPECT_TRUE(isFalse(str("").get()));
    EXPECT_TRUE(isFalse(num(0).get()));
    EXPECT_TRUE(isFalse(nullptr));
    EXPECT_FALSE(isFalse(str("0").get()));
}

TEST_F(MacroTest, ComparisonCoversEveryKindPair)
{
    // The list (1, 2, 3) is built from its last cell backwards.
    ObjectRef list(makeListCell(nullptr, num(1).get(),
                                makeListCell(nullptr, num(2).get(), makeListCell(nullptr, num(3).get(), nullptr))));
    ObjectRef oneToFive(makeRange(num(1).get(), num(5).get()));
    ObjectRef twoToThree(makeRange(num(2).get(), num(3).get()));
    struct Case {
        Object* a;
        Object* b;
        bool withCase;
        int32_t expected;
    };
    ObjectRef word = str("Word"), lower = str("word"), twelve = str("12"), letters = str("abc");
    ObjectRef padded = str("ab  "), ab = str("ab"), abc = str("abc");
    ObjectRef n0 = num(0), n1 = num(1), n2 = num(2), n3 = num(3), n4 = num(4), n5 = num(5), n7 = num(7), n12 = num(12);
    // Each row holds a, b, whether case counts, and the answer. Word and word are equal without
    // case and -1 with it. "12" and 12 are equal both ways, and trailing spaces are ignored. A
    // range answers 0 for 3 inside it, -1 against 7 above, and 1 against 0 below. The list answers
    // 0 for 2, which it holds. "abc" against 5, range against range, and the list against 4 answer
    // 2, or -2 when reversed.
    const Case cases[] = {
        {word.get(), lower.get(), false, 0},
        {word.get(), lower.get(), true, -1}, // upper case sorts first
        {lower.get(), word.get(), true, 1},
        {twelve.get(), n12.get(), true, 0},
        {n12.get(), twelve.get(), true, 0},
        {letters.get(), n5.get(), true, 2},
        {n5.get(), letters.get(), true, -2},
        {padded.get(), ab.get(), true, 0},
        {ab.get(), abc.get(), true, -1},
        {nullptr, nullptr, true, 0},
        {nullptr, n1.get(), true, -1},
        {oneToFive.get(), n3.get(), true, 0},
        {oneToFive.get(), n7.get(), true, -1},
        {oneToFive.get(), n0.get(), true, 1},
        {oneToFive.get(), twoToThree.get(), true, 2},
        {list.get(), n2.get(), true, 0},
        {list.get(), n4.get(), true, 2},
        {n2.get(), list.get(), true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareValues(c.a, c.b, c.withCase), c.expected)
            << compactText(c.a) << " vs " << compactText(c.b);
    }
    ObjectRef symbol(makeSymbol("f", SymType::Label));
    // A label symbol is not a comparable value and raises an execution error naming it.
    EXPECT_EQ(raised([&] { compareValues(symbol.get(), n1.get(), true); }), CODE_EXECUTE);
    EXPECT_EQ(messages(), "Zumbrelo execute error: comparing bad object f label\n");
}

TEST_F(MacroTest, TagMatchingIgnoresCaseAndTrailingSpaces)
{
    // Tags match names regardless of case and of trailing spaces on the tag. An integer tag
    // matches its text, and nil matches only the empty name.
    EXPECT_TRUE(tagMatches(str("size").get(), "SIZE"));
    EXPECT_TRUE(tagMatches(str("size  ").get(), "size"));
    EXPECT_FALSE(tagMatches(str("sizes").get(), "size"));
    EXPECT_TRUE(tagMatches(num(7).get(), "7"));
    EXPECT_TRUE(tagMatches(nullptr, ""));
    EXPECT_FALSE(tagMatches(nullptr, "x"));
}

TEST_F(MacroTest, ReleasedCellsAreReusedNewestFirst)
{
    CellPool& pool = CellPool::instance();
    const size_t before = pool.liveCells();
    // Three cells are chained so that releasing the head frees all of them in the order first,
    // second, third.
    Object* third = makeListCell(nullptr, nullptr, nullptr);
    Object* second = makeListCell(nullptr, nullptr, third);
    Object* first = makeListCell(nullptr, nullptr, second);
    addRef(first);
    EXPECT_EQ(pool.liveCells(), before + 3);
    release(first); // the whole chain goes
    EXPECT_EQ(pool.liveCells(), before);
    ObjectRef a(makeInteger(1)), b(makeInteger(2)), c(makeInteger(3));
    // Cells come back newest-freed first: third was freed last, so it is handed out first.
    EXPECT_EQ(a.get(), third);
    EXPECT_EQ(b.get(), second);
    EXPECT_EQ(c.get(), first);
}

TEST_F(MacroTest, LongChainsAreReleasedWithoutDeepRecursion)
{
    const size_t before = CellPool::instance().liveCells();
    ObjectRef list;
    // Each new cell takes over the chain, so 200000 cells hang from a single head.
    for (int i = 0; i < 200000; ++i) {
        list.assign(makeListCell(nullptr, makeInteger(i), list.get()));
    }
    // Releasing the head must free every cell without one call level per cell.
    list.release();
    EXPECT_EQ(CellPool::instance().liveCells(), before);
}

TEST_F(MacroTest, SymbolTablesHashAndCompareWithoutCase)
{
    // (h << 1) ^ toupper(c): 'A' = 65, then 130 ^ 66 = 192; 192 mod 53 = 33.
    EXPECT_EQ(hashName("ab", 53), 33u);
    // Hashing upper-cases each letter, so names differing only in case share a bucket.
    EXPECT_EQ(hashName("Speed", 53), hashName("SPEED", 53));

    SymTab table;
    // The format string is used only if the lookup raises an error; here the name is new and is
    // added.
    Object* speed = table.findOrAdd("SPEED", SymType::Variable, "bad %s");
    EXPECT_EQ(table.find("Speed"), speed);
    // A name found in any case answers the existing symbol instead of adding another.
    EXPECT_EQ(table.findOrAdd("speed", SymType::Variable, "bad %s"), speed);
    // A name found with a different symbol type raises a compile error built from the given
    // format.
    EXPECT_EQ(raised([&] { table.findOrAdd("speed", SymType::Label, "bad symbol type for %s"); }), CODE_COMPILE);
    // addNew refuses a name that already exists, in any case.
    EXPECT_EQ(raised([&] { table.addNew("Speed", SymType::Variable, "Symbol %s already defined"); }), CODE_COMPILE);
    EXPECT_EQ(messages(),
              "Zumbrelo compile error at end of template file:\n    bad symbol type for speed\n"
              "Zumbrelo compile error at end of template file:\n    Symbol Speed already defined\n");
    // An unknown label is created as Unresolved until it is defined.
    Object* label = table.findOrAddLabel("there");
    EXPECT_EQ(label->symType, SymType::Unresolved);
    // No handler is open here, so the error for a name that is not a label surfaces as a
    // ZumbError.
    EXPECT_THROW(table.findOrAddLabel("speed"), ZumbError);
}

TEST_F(MacroTest, FreeingATableReleasesEverySymbolAndTracesIt)
{
    const size_t before = CellPool::instance().liveCells();
    // Letter "s" makes the table's freeing write its trace to mTrace.
    Engine::instance().setTraceLetters("s");
    {
        SymTab table(3);
        Object* v = table.findOrAdd("a", SymType::Variable, "%s");
        v->first = makeInteger(5);
        addRef(v->first);
        table.findOrAdd("d", SymType::Label, "%s"); // same bucket as "a": 'D' = 68, 68 mod 3 = 2
    }
    EXPECT_EQ(CellPool::instance().liveCells(), before);
    // Each bucket header is written, followed by its symbols: 'A' = 65 and 65 mod 3 = 2, so "a"
    // and then "d" come under entry 2.
    EXPECT_EQ(mTrace.str(),
              "* * * Freeing symbol table with 3 hash entries * * *\n"
              "hash array entry 0\n"
              "hash array entry 1\n"
              "hash array entry 2\n"
              " a -> 5\n"
              " d label\n"
              "* * * End of freeing symbol table * * * * * * * * * *\n");
}

TEST_F(MacroTest, CompactStringsSplitIntoRunsThatReadBack)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Printable runs are quoted, while newlines, quotes and high bytes appear as x"HH". A quoted
    // run holds at most 99 characters, so 250 q's split as 99 + 99 + 52.
    const Case cases[] = {
        {"", "\"\""},
        {"a\nb", "\"a\" & x\"0A\" & \"b\""},
        {"say \"hi\"", "\"say \" & x\"22\" & \"hi\" & x\"22\""},
        {"caf\xE9", "\"caf\" & x\"E9\""},
        {std::string(250, 'q'), "\"" + std::string(99, 'q') + "\" & \"" + std::string(99, 'q') + "\" & \"" +
                                    std::string(52, 'q') + "\""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(compactText(str(cases[i].bytes).get()), cases[i].text);
    }
    std::string hex49;
    for (int i = 0; i < 49; ++i) {
        hex49 += "01";
    }
    // Hex runs hold at most 49 bytes, so 50 bytes of 0x01 give a run of 49 followed by a run of 1.
    EXPECT_EQ(compactText(str(std::string(50, '\x01')).get()), "x\"" + hex49 + "\" & x\"01\"");
}

TEST_F(MacroTest, CompactAndPrettyListText)
{
    // A nullptr tag gives an untagged item.
    auto item = [](const char* tag, Object* value, Object* next) {
        return makeListCell(tag != nullptr ? makeString(tag) : nullptr, value, next);
    };
    ObjectRef size(item("x", makeInteger(1), item("y", makeInteger(2), nullptr)));
    ObjectRef first(item("a", makeInteger(1), nullptr));
    ObjectRef parts(item("first", first.get(), item("second", nullptr, nullptr)));
    ObjectRef state(item("count", makeInteger(3), item("size", size.get(), item("parts", parts.get(), nullptr))));
    std::ostringstream pretty;
    // printPretty answers the number of characters it wrote.
    const size_t written = printPretty(pretty, state.get(), 0);
    // A list holding a sublist is broken over lines with four spaces per level, while a list of
    // scalars stays on one line.
    const std::string expected =
        "(\n"
        "    count => 3,\n"
        "    size => (x => 1, y => 2),\n"
        "    parts => (\n"
        "        first => (a => 1),\n"
        "        second => nil\n"
        "    )\n"
        ")";
    EXPECT_EQ(pretty.str(), expected);
    EXPECT_EQ(written, expected.size());
    EXPECT_EQ(compactText(state.get()),
              "(count => 3, size => (x => 1, y => 2), parts => (first => (a => 1), second => nil))");

    // A tag with a space is quoted, an integer tag prints bare, and an empty string value prints
    // as "".
    ObjectRef odd(item("two words", makeInteger(-4), makeListCell(makeInteger(7), makeString(""), nullptr)));
    EXPECT_EQ(compactText(odd.get()), "(\"two words\" => -4, 7 => \"\")");
    ObjectRef single(item(nullptr, makeInteger(5), nullptr));
    // An untagged item prints without an arrow.
    EXPECT_EQ(compactText(single.get()), "(5)");
    EXPECT_EQ(compactText(nullptr), "nil");
}

TEST_F(MacroTest, SymbolsPrintByType)
{
    ObjectRef fn(makeSymbol("f", SymType::Function));
    Object* p1 = makeSymbol("a", SymType::Variable);
    Object* p2 = makeSymbol("b", SymType::Variable);
    p1->next = p2;
    addRef(p2);
    addRef(p1);
    fn->function->params = p1;
    // A function prints its parameter chain with each variable's current value.
    EXPECT_EQ(compactText(fn.get()), "f(a -> nil, b -> nil)");
    {
        // Within this scope, variable values are left out.
        HideVariableValues hidden;
        EXPECT_EQ(compactText(fn.get()), "f(a, b)");
    }
    ObjectRef global(makeSymbol("g", SymType::GlobalRef));
    ObjectRef unresolved(makeSymbol("u", SymType::Unresolved));
    EXPECT_EQ(compactText(global.get()), "g global");
    EXPECT_EQ(compactText(unresolved.get()), "u unresolved");
}

TEST_F(MacroTest, MessagePrefixesAndTheOFormat)
{
    // "plain" gets a colon and two spaces after the prefix. A leading space is appended directly,
    // and a leading colon also directly.
    warning("plain %d", {3});
    warning(" leading space");
    warning(": colon %s", {"x"});
    ObjectRef list(makeListCell(makeString("k"), makeString("v"), nullptr));
    // %O prints the list in compact form, and %5.2s cuts "abcdef" to "ab" and pads it to width 5.
    EXPECT_EQ(raised([&] { executionError(" bad %O and %5.2s|", {list.get(), "abcdef"}); }), CODE_EXECUTE);
    EXPECT_EQ(messages(),
              "Zumbrelo warning:  plain 3\n"
              "Zumbrelo warning leading space\n"
              "Zumbrelo warning: colon x\n"
              "Zumbrelo execute error:  bad (k => \"v\") and    ab|\n");
    // The usual printf conversions apply, and %% writes a single percent sign.
    EXPECT_EQ(formatMessage("%02X %u %ld %c %%", {10, 7u, -5L, 'q'}), "0A 7 -5 q %");
    const std::string longText(5000, 'z');
    // The text is not cut: 5000 characters plus the two brackets make 5002.
    EXPECT_EQ(formatMessage("<%s>", {longText}).size(), 5002u);
}

TEST_F(MacroTest, ErrorsWithoutAHandlerBecomeFatal)
{
    // With no handler, each error writes its own message, then a fatal line, and throws ZumbError.
    EXPECT_THROW(compileError("oops"), ZumbError);
    EXPECT_THROW(executionError("oops"), ZumbError);
    // Code 5 has no handler of its own, so the fatal line names the code.
    EXPECT_THROW(raiseError(5), ZumbError);
    EXPECT_EQ(messages(),
              "Zumbrelo compile error at end of template file:\n    oops\n"
              "Zumbrelo error:  template compilation error was not intercepted\n"
              "Zumbrelo execute error: oops\n"
              "Zumbrelo error:  template execution error was not intercepted\n"
              "Zumbrelo error:  error code 5 was raised with no unused handlers\n");
    // Fatal errors leave no handler open.
    EXPECT_EQ(Engine::instance().handlerDepth(), 0);
}

TEST_F(MacroTest, ItemsAreFoundByTheKindOfTheirValue)
{
    ObjectRef sub(makeListCell(nullptr, makeInteger(1), nullptr));
    // ("s", 5, nil, (1), "t")
    Object* e = makeListCell(nullptr, makeString("t"), nullptr);
    Object* d = makeListCell(nullptr, sub.get(), e);
    Object* c = makeListCell(nullptr, nullptr, d);
    Object* b = makeListCell(nullptr, makeInteger(5), c);
    ObjectRef list(makeListCell(nullptr, makeString("s"), b));
    // The search answers the cell whose value has the kind, not the value itself.
    EXPECT_EQ(firstItemOfKind(list.get(), Kind::String), list.get());
    EXPECT_EQ(nextItemOfKind(list.get(), Kind::String), e);
    EXPECT_EQ(firstItemOfKind(list.get(), Kind::Integer), b);
    // No integer follows b, so the search ends with nullptr.
    EXPECT_EQ(nextItemOfKind(b, Kind::Integer), nullptr);
    EXPECT_EQ(firstItemOfKind(list.get(), Kind::ListCell), c); // nil counts as a list
    EXPECT_EQ(nextItemOfKind(c, Kind::ListCell), d);
    ObjectRef scalar(makeInteger(3));
    // A scalar is not a list, so there is no item to find.
    EXPECT_EQ(firstItemOfKind(scalar.get(), Kind::Integer), nullptr);
}
