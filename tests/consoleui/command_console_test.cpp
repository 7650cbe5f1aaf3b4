// The command console: opening and closing, running a line through the real command
// processor, completion, the results kept to 200 rows, "!" and the closed console's last
// line.

#include "KeyCodes.h"
#include "ControlsTestSupport.h"
#include "consoleui/CommandConsole.h"
#include "consoleui/ConsoleColors.h"

using consoletest::ControlsTest;
using consoletest::Names;

namespace {

using namespace keys;

class CommandConsoleTest : public ControlsTest {
protected:
    // A row 150 high at the bottom of a 3000 x 1500 box; the results fill the rest.
    RCPtr<CommandConsole> make()
    {
        RCPtr<CommandConsole> c(new CommandConsole(3000.0f, 1500.0f, 150.0f, 150.0f, 30, 8));
        c->setName("Con");
        c->setParentName("Screen");
        c->setAlpha(1.0f);
        c->setPosition(at(0.0f, 1350.0f));
        c->setSize(3000.0f, 150.0f);
        sent.take();
        return c;
    }
    // The displays ("colour:text") and the other untargeted events the console sent.
    Names pump(CommandConsole& c)
    {
        Names out;
        deliver(c, true, [&](const event::Event& e) {
            if (e.type == event::DoDisplayConsoleString)
                out.push_back(std::to_string(e.i) + ":" + e.s);
            else if (e.target.empty() && e.sender.empty())
                out.push_back(event::eventName(e.type));
        });
        return out;
    }
    static event::Event key(int32_t code, const std::string& character = "")
    {
        return event::Event(event::KeyPress, "", "Con", 0, 0, 0, code, 0.0f, character);
    }
    static event::Event show(const std::string& text, int color = 13)
    {
        return event::Event(event::DoDisplayConsoleString, "", "", 0, 0, 0, color, 0.0f, text);
    }
    static std::vector<std::string> resultRows(CommandConsole& c)
    {
        std::vector<std::string> rows(1);
        for (char ch : c.getResults()->getText()) {
            if (ch == '\n')
                rows.emplace_back();
            else
                rows.back() += ch;
        }
        rows.pop_back(); // the text ends with its last row's break
        return rows;
    }
};

} // namespace

TEST_F(CommandConsoleTest, TheResultsLieAboveTheCommandRowAndOpenWithTheButton)
{
    RCPtr<CommandConsole> c = make();
    EXPECT_FALSE(c->isOpen());
    EXPECT_TRUE(c->getResults()->isHidden());
    EXPECT_EQ(c->getButton()->getArrowKind(), Button::ArrowUp);
    EXPECT_FLOAT_EQ(c->getResults()->getPosition().position.z, -1350.0f);
    EXPECT_FLOAT_EQ(c->getResults()->getHeight(), 1350.0f);
    EXPECT_FLOAT_EQ(c->getButton()->getPosition().position.x, 2850.0f);
    EXPECT_FLOAT_EQ(c->getCommandLine()->getWidth(), 2850.0f);

    c->handleEvent(to("Con.button", event::DoForceClick));
    pump(*c);
    EXPECT_TRUE(c->isOpen());
    EXPECT_FALSE(c->getResults()->isHidden());
    EXPECT_EQ(c->getButton()->getArrowKind(), Button::ArrowDown);
    EXPECT_TRUE(c->getCommandLine()->isEditable());
    EXPECT_EQ(c->getCommandLine()->getTextColor(), ConsoleColors::yellowIndex());
    EXPECT_EQ(c->focusedComponent(), c.get());
}

TEST_F(CommandConsoleTest, EnterEchoesRunsAndAnswersTheLine)
{
    RCPtr<CommandConsole> c = make();
    c->open();
    pump(*c);
    c->getCommandLine()->setText("help");
    c->handleEvent(key(kEnter));
    const Names seen = pump(*c);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "8:help");
    EXPECT_EQ(seen[1].substr(0, 3), "13:");
    EXPECT_GT(seen[1].size(), 3u) << "help answers with the commands";
    EXPECT_EQ(seen[2], "CommandConsoleExecuteUI");
    EXPECT_EQ(c->getCommandLine()->getText(), "");
    EXPECT_TRUE(c->getCommandLine()->hasFocus());
    EXPECT_TRUE(c->isOpen());

    // An empty line is still echoed and run.
    c->handleEvent(key(kEnter));
    EXPECT_EQ(pump(*c), (Names{"8:", "13:", "CommandConsoleExecuteUI"}));
}

TEST_F(CommandConsoleTest, TabAndSpaceCompleteACommandName)
{
    RCPtr<CommandConsole> c = make();
    c->open();
    pump(*c);
    c->getCommandLine()->setText("setcon");
    // The processor completes a unique name with its blank.
    EXPECT_TRUE(c->handleEvent(key(kTab)));
    EXPECT_EQ(c->getCommandLine()->getText(), "setconsolelog ");
    int row = 0;
    int column = 0;
    c->getCommandLine()->getPeer().getCursor(&row, &column);
    EXPECT_EQ(column, 14);

    // A complete line: Tab does nothing; after two words Space types the blank.
    EXPECT_TRUE(c->handleEvent(key(kTab)));
    EXPECT_EQ(c->getCommandLine()->getText(), "setconsolelog ");
    c->getCommandLine()->setText("setconsolelog x");
    c->getCommandLine()->getPeer().setCursor(0, 15);
    EXPECT_TRUE(c->handleEvent(key(kSpace, " ")));
    EXPECT_EQ(c->getCommandLine()->getText(), "setconsolelog x ");
    // Space after a partial name completes without typing.
    c->getCommandLine()->setText("setcon");
    EXPECT_TRUE(c->handleEvent(key(kSpace, " ")));
    EXPECT_EQ(c->getCommandLine()->getText(), "setconsolelog ");

    // Closed, the command line has no focus and keys are not used.
    c->close();
    EXPECT_FALSE(c->handleComponentEvent(key(kTab)));
}

TEST_F(CommandConsoleTest, TheResultsKeepTheLast200RowsAndBangEmptiesThem)
{
    RCPtr<CommandConsole> c = make();
    c->open();
    pump(*c);
    for (int n = 0; n < 501; ++n)
        c->handleEvent(show("line " + std::to_string(n)));
    std::vector<std::string> rows = resultRows(*c);
    EXPECT_EQ(c->getResults()->getPeer().getRowCount(), 202);
    ASSERT_GE(rows.size(), 2u);
    // The newest line is the last row but the empty one after it.
    EXPECT_EQ(rows[rows.size() - 2], "line 500");
    EXPECT_EQ(rows[rows.size() - 3], "");
    EXPECT_EQ(c->getLastLine(), "line 500");

    // Empty pieces are dropped: two lines make two rows after the break.
    c->handleEvent(show("a\n\nb\r"));
    rows = resultRows(*c);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end() - 1), (std::vector<std::string>{"", "a", "b"}));

    c->handleEvent(show("!"));
    EXPECT_EQ(c->getResults()->getText(), "");
    EXPECT_EQ(c->getLastLine(), "b");

    // Closing shows the last line in the console's green.
    c->close();
    EXPECT_EQ(c->getCommandLine()->getText(), "b");
    EXPECT_EQ(c->getCommandLine()->getTextColor(), ConsoleColors::greenIndex());
    EXPECT_FALSE(c->getCommandLine()->isEditable());
    // Closed, new output shows in the command line.
    c->handleEvent(show("later"));
    EXPECT_EQ(c->getCommandLine()->getText(), "later");
}

TEST_F(CommandConsoleTest, MouseCoordinatesOnlyWhenSwitchedOn)
{
    RCPtr<CommandConsole> c = make();
    GameVariables::setBool("showMouseCoords", false);
    c->handleEvent(event::Event(event::MouseDownCoords, "", "", 40, 30));
    EXPECT_EQ(pump(*c), Names{});
    GameVariables::setBool("showMouseCoords", true);
    c->handleEvent(event::Event(event::MouseDownCoords, "", "", 40, 30));
    EXPECT_EQ(pump(*c), Names{"13:Mouse coords:  x = 400, y = 300"});
    GameVariables::setBool("showMouseCoords", false);
}

TEST_F(CommandConsoleTest, TheOpenConsoleDrawsItsResultsOnABlackBackdrop)
{
    RCPtr<CommandConsole> c = make();
    auto backdrops = [&] {
        gl.clear();
        c->draw();
        int n = 0;
        for (const std::string& args : argsOf("glColor4ub"))
            n += args == "0, 0, 0, 229" ? 1 : 0;
        return n;
    };
    EXPECT_EQ(backdrops(), 0) << "closed: no results";
    c->open();
    EXPECT_EQ(backdrops(), 1);
}
