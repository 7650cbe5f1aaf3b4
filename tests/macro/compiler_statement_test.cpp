/*
 * Checks how statements compile: FOR loops over scalars, constant lists, tagged lists, ranges and
 * variables whose kind is known only at run time, plus IF, CASE, WHILE, labels and mixed-case
 * keywords. Each test compares the printed main chain, where ids are hexadecimal and a nested
 * sub-chain sits between its own braces. Hidden loop state lives in private variables such as the
 * FOR value, tag and GO-IND variables, and a jump target of 0 appears where a loop is left.
 */
#include "MacroTestSupport.h"

#include "macro/Printer.h"

using namespace Zumbrelo;

TEST_F(MacroTest, ForOverScalarsRunsOnce)
{
    bool ok = false;
    // A constant scalar, nil included, makes no loop: the value is assigned to i once and the body
    // follows.
    FileDict* dict = compileText("%FOR i IN 5 LOOP\n%i;\n%END LOOP;\n%FOR i IN nil LOOP\n%END LOOP;\n", &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "1 1 PUSH 5\n"
              "1 2 POP_ASN_VAR i\n"
              "2 3 PUSH i\n"
              "2 4 CALL_BUILTIN DISCARD\n"
              "4 5 PUSH nil\n"
              "4 6 POP_ASN_VAR i\n"
              "}\n");
}

TEST_F(MacroTest, ForOverAConstantListTakesItemsInTurn)
{
    bool ok = false;
    // REVERSE runs at run time and the result is held in the private FOR value; each turn exits on
    // nil, takes first into i and rest back into the value, and END LOOP returns to the nil test
    // at id 4; EXIT WHEN i is a JUMP_TRUE to the exit.
    FileDict* dict = compileText("%FOR i IN REVERSE (a => 1, b => 2) LOOP\n%EXIT WHEN i;\n%END LOOP;\n", &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "1 1 PUSH (a => 1, b => 2)\n"
              "1 2 CALL_BUILTIN REVERSE\n"
              "1 3 POP_ASN_VAR private FOR value\n"
              "1 4 PUSH private FOR value\n"
              "1 5 JUMP_NIL 0\n"
              "1 6 PUSH private FOR value\n"
              "1 7 MAKE_LIST nil\n"
              "1 8 CALL_BUILTIN first\n"
              "1 9 POP_ASN_VAR i\n"
              "1 A PUSH private FOR value\n"
              "1 B MAKE_LIST nil\n"
              "1 C CALL_BUILTIN rest\n"
              "1 D POP_ASN_VAR private FOR value\n"
              "2 E PUSH i\n"
              "2 F JUMP_TRUE 0\n"
              "3 10 GOTO 4\n"
              "}\n");
}

TEST_F(MacroTest, ForTaggedChecksTheKindAtRunTime)
{
    bool ok = false;
    // IF_LIST's sub-chain runs only for a list, storing it and jumping to A; otherwise v goes to
    // i, the value becomes nil and control jumps to the loop end at 23, whose GOTO C reaches the
    // nil test and leaves, so a scalar runs the body once without setting t. For a list, each
    // item's tag is duplicated and matched against "size": a match jumps to 1A to store it in t, a
    // mismatch drops the tag and the item.
    FileDict* dict = compileText("%LOCAL v;\n%FOR i IN v TAGGED t IN \"size\" LOOP\n%END LOOP;\n", &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "2 1 PUSH v\n"
              "2 2 IF_LIST opcode chain at        3\n"
              "{\n"
              "2 4 POP_ASN_VAR private FOR value\n"
              "2 5 GOTO A\n"
              "}\n"
              "2 6 POP_ASN_VAR i\n"
              "2 7 PUSH nil\n"
              "2 8 POP_ASN_VAR private FOR value\n"
              "2 9 GOTO 23\n"
              "2 A PUSH \"size\"\n"
              "2 B POP_ASN_VAR private FOR tag var\n"
              "2 C PUSH private FOR value\n"
              "2 D JUMP_NIL 0\n"
              "2 E PUSH private FOR value\n"
              "2 F MAKE_LIST nil\n"
              "2 10 CALL_BUILTIN tag\n"
              "2 11 CALL_BUILTIN DUPLICATE\n"
              "2 12 MATCH_VAR_EQ private FOR tag var\n"
              "2 13 JUMP_TRUE 1A\n"
              "2 14 CALL_BUILTIN DISCARD\n"
              "2 15 PUSH private FOR value\n"
              "2 16 MAKE_LIST nil\n"
              "2 17 CALL_BUILTIN rest\n"
              "2 18 POP_ASN_VAR private FOR value\n"
              "2 19 GOTO C\n"
              "2 1A POP_ASN_VAR t\n"
              "2 1B PUSH private FOR value\n"
              "2 1C MAKE_LIST nil\n"
              "2 1D CALL_BUILTIN first\n"
              "2 1E POP_ASN_VAR i\n"
              "2 1F PUSH private FOR value\n"
              "2 20 MAKE_LIST nil\n"
              "2 21 CALL_BUILTIN rest\n"
              "2 22 POP_ASN_VAR private FOR value\n"
              "3 23 GOTO C\n"
              "}\n");
}

TEST_F(MacroTest, ForOverRanges)
{
    bool ok = false;
    // With REVERSE, i takes the top value n and the private value keeps 1 as the floor, tested
    // with TEST_GE and stepped by DEC_VAR; forward, i takes 1, the value holds 3, with TEST_LE and
    // INC_VAR.
    FileDict* dict = compileText("%LOCAL n;\n%FOR i IN REVERSE 1 .. n LOOP\n%END LOOP;\n", &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "2 1 PUSH 1\n"
              "2 2 PUSH n\n"
              "2 3 POP_ASN_VAR i\n"
              "2 4 POP_ASN_VAR private FOR value\n"
              "2 5 PUSH i\n"
              "2 6 PUSH private FOR value\n"
              "2 7 CALL_BUILTIN TEST_GE\n"
              "2 8 JUMP_FALSE 0\n"
              "3 9 DEC_VAR i\n"
              "3 A GOTO 5\n"
              "}\n");
    // Ids are not reset between compiles, so this chain continues at B, and a constant range is
    // pushed as two bounds.
    dict = compileText("%FOR i IN 1 .. 3 LOOP\n%END LOOP;\n", &ok);
    EXPECT_EQ(rows(dict->mainChain),
              "{\n1 B PUSH 1\n1 C PUSH 3\n1 D POP_ASN_VAR private FOR value\n1 E POP_ASN_VAR i\n"
              "1 F PUSH i\n1 10 PUSH private FOR value\n1 11 CALL_BUILTIN TEST_LE\n1 12 JUMP_FALSE 0\n"
              "2 13 INC_VAR i\n2 14 GOTO F\n}\n");
}

TEST_F(MacroTest, ForOverAVariableDecidesByKindAtRunTime)
{
    bool ok = false;
    // Three run-time paths share one loop end: lists take the IF_LIST sub-chain, ranges the
    // IF_RANGE one, anything else assigns i directly. Each path stores in the GO-IND variable
    // where END LOOP's GO_INDIRECT continues; the scalar path stores the exit label, so its body
    // runs once.
    FileDict* dict = compileText("%LOCAL v;\n%FOR i IN REVERSE v LOOP\n%END LOOP;\n", &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "2 1 PUSH v\n"
              "2 2 CALL_BUILTIN REVERSE\n"
              "2 3 IF_LIST opcode chain at        4\n"
              "{\n"
              "2 5 POP_ASN_VAR private FOR value\n"
              "2 6 PUSH GO-IND val label\n"
              "2 7 POP_ASN_VAR private FOR GO-IND var\n"
              "2 8 PUSH private FOR value\n"
              "2 9 JUMP_NIL 0\n"
              "2 A PUSH private FOR value\n"
              "2 B MAKE_LIST nil\n"
              "2 C CALL_BUILTIN first\n"
              "2 D POP_ASN_VAR i\n"
              "2 E PUSH private FOR value\n"
              "2 F MAKE_LIST nil\n"
              "2 10 CALL_BUILTIN rest\n"
              "2 11 POP_ASN_VAR private FOR value\n"
              "2 12 GOTO 28\n"
              "}\n"
              "2 13 IF_RANGE opcode chain at       14\n"
              "{\n"
              "2 15 POP_ASN_VAR private FOR value\n"
              "2 16 PUSH private FOR value\n"
              "2 17 TAG_SEARCH \"hi\"\n"
              "2 18 POP_ASN_VAR i\n"
              "2 19 PUSH private FOR value\n"
              "2 1A TAG_SEARCH \"lo\"\n"
              "2 1B POP_ASN_VAR private FOR value\n"
              "2 1C PUSH GO-IND val label\n"
              "2 1D POP_ASN_VAR private FOR GO-IND var\n"
              "2 1E PUSH i\n"
              "2 1F PUSH private FOR value\n"
              "2 20 CALL_BUILTIN TEST_GE\n"
              "2 21 JUMP_FALSE 0\n"
              "2 22 GOTO 28\n"
              "2 23 DEC_VAR i\n"
              "2 24 GOTO 1E\n"
              "}\n"
              "2 25 POP_ASN_VAR i\n"
              "2 26 PUSH FOR loop exit label\n"
              "2 27 POP_ASN_VAR private FOR GO-IND var\n"
              "3 28 GO_INDIRECT private FOR GO-IND var\n"
              "}\n");
    // The labels kept in the GO-IND variable mark the next turn of each kind.
    const Opcode* listLabel = dict->mainChain.head->next->next->subChain->head->next.get();
    // head->next->next is the IF_LIST at id 3, and its sub-chain's second instruction is the PUSH
    // at id 6, whose label must lead to id 8, the list path's nil test.
    ASSERT_TRUE(isSymbol(listLabel->value.get(), SymType::Label));
    EXPECT_EQ((*listLabel->value->position)->id, 0x8u);
}

TEST_F(MacroTest, ControlStructures)
{
    // A false IF test jumps to the next arm and a taken arm, even an empty one, GOTOs E past the
    // statement; CASE stores the selector once and TEST_VAR_EQ compares it with each choice, a
    // list or a range, while WHEN OTHERS needs no test; the label top is id 1E, so GOTO top jumps
    // to itself.
    const std::string text =
        "%LOCAL x;\n"
        "%IF x THEN x; ELSIF 2 THEN ELSEIF 3 THEN ELSE x; END IF;\n"
        "%CASE x IS WHEN 1, 2 => x; WHEN 3 .. 9 => WHEN OTHERS => x; END CASE;\n"
        "%WHILE x LOOP <<top>> GOTO top; END LOOP;\n";
    bool ok = false;
    FileDict* dict = compileText(text, &ok);
    ASSERT_TRUE(ok) << messages();
    EXPECT_EQ(rows(dict->mainChain),
              "{\n"
              "2 1 PUSH x\n"
              "2 2 JUMP_FALSE 6\n"
              "2 3 PUSH x\n"
              "2 4 CALL_BUILTIN DISCARD\n"
              "2 5 GOTO E\n"
              "2 6 PUSH 2\n"
              "2 7 JUMP_FALSE 9\n"
              "2 8 GOTO E\n"
              "2 9 PUSH 3\n"
              "2 A JUMP_FALSE C\n"
              "2 B GOTO E\n"
              "2 C PUSH x\n"
              "2 D CALL_BUILTIN DISCARD\n"
              "3 E PUSH x\n"
              "3 F POP_ASN_VAR private CASE var\n"
              "3 10 PUSH (1, 2)\n"
              "3 11 TEST_VAR_EQ private CASE var\n"
              "3 12 JUMP_FALSE 16\n"
              "3 13 PUSH x\n"
              "3 14 CALL_BUILTIN DISCARD\n"
              "3 15 GOTO 1C\n"
              "3 16 PUSH 3 .. 9\n"
              "3 17 TEST_VAR_EQ private CASE var\n"
              "3 18 JUMP_FALSE 1A\n"
              "3 19 GOTO 1C\n"
              "3 1A PUSH x\n"
              "3 1B CALL_BUILTIN DISCARD\n"
              "4 1C PUSH x\n"
              "4 1D JUMP_FALSE 0\n"
              "4 1E GOTO 1E\n"
              "4 1F GOTO 1C\n"
              "}\n");
}

TEST_F(MacroTest, KeywordsAndStatementWordsIgnoreCase)
{
    bool ok = false;
    FileDict* dict = compileText(
        "%local x;\n"
        "%if x Then x; ElseIf 2 THEN elsif 3 then Else end If;\n"
        "%case x Is when Others => end case;\n"
        "%for i in Reverse x tagged Loop exit When i; End loop;\n"
        "%function f() is Begin return; end F;\n",
        &ok);
    EXPECT_TRUE(ok) << messages();
    EXPECT_FALSE(dict->mainChain.empty());
    EXPECT_NE(dict->functionTable->find("f"), nullptr);
}

TEST_F(MacroTest, ForTaggedTakesTheTagVariableTheTagOrBoth)
{
    struct Case {
        const char* tagged;
        const char* turn; // from the nil test up to the first item's value
    };
    // Bare TAGGED adds no tag work, TAGGED t IN stores each tag in t, and TAGGED "size" matches
    // the duplicated tag, jumping to 13 to discard it on a match or dropping the item and
    // returning to 5 on a mismatch.
    const Case cases[] = {
        {"TAGGED", "PUSH private FOR value; JUMP_NIL 0; PUSH private FOR value; MAKE_LIST nil; CALL_BUILTIN first"},
        {"TAGGED t IN",
         "PUSH private FOR value; JUMP_NIL 0; PUSH private FOR value; MAKE_LIST nil; CALL_BUILTIN tag; "
         "POP_ASN_VAR t; PUSH private FOR value; MAKE_LIST nil; CALL_BUILTIN first"},
        {"TAGGED \"size\"",
         "PUSH private FOR value; JUMP_NIL 0; PUSH private FOR value; MAKE_LIST nil; CALL_BUILTIN tag; "
         "CALL_BUILTIN DUPLICATE; MATCH_VAR_EQ private FOR tag var; JUMP_TRUE 13; CALL_BUILTIN DISCARD; "
         "PUSH private FOR value; MAKE_LIST nil; CALL_BUILTIN rest; POP_ASN_VAR private FOR value; GOTO 5; "
         "CALL_BUILTIN DISCARD; PUSH private FOR value; MAKE_LIST nil; CALL_BUILTIN first"},
    };
    for (const Case& c : cases) {
        // Resetting ids keeps targets such as 13 and 5 the same for every case.
        Engine::instance().resetIds();
        bool ok = false;
        FileDict* dict = compileText(std::string("%FOR v IN (a => 1) ") + c.tagged + " LOOP END LOOP;\n", &ok);
        ASSERT_TRUE(ok) << messages();
        std::string all;
        std::istringstream in(rows(dict->mainChain));
        for (std::string line; std::getline(in, line);) {
            // A brace line has no space, so npos + 1 wraps to 0, the second search also returns
            // npos and the line is skipped.
            const size_t second = line.find(' ', line.find(' ') + 1);
            if (second != std::string::npos) {
                all += (all.empty() ? "" : "; ") + line.substr(second + 1);
            }
        }
        const size_t from = all.find("PUSH private FOR value; JUMP_NIL");
        const size_t to = all.find("CALL_BUILTIN first");
        ASSERT_NE(from, std::string::npos) << all;
        // 18 is the length of "CALL_BUILTIN first", so the slice ends right after the first item
        // is fetched.
        EXPECT_EQ(all.substr(from, to + 18 - from), c.turn) << c.tagged;
    }
}
