/*
 * Runs the help overlay from events. HelpSelection picks the topic that fits the current screen,
 * HelpToggle and Escape open and close the overlay, and a choice in the topic list loads that
 * topic at once. The layout's components are looked up once, on the first event, when the topic
 * list is also filled from the help files. Opening fills the overlay through showHelp and
 * parseHelpText, which read a file with readPage, and turns the tutorial off until the overlay
 * closes.
 */
#include "consoleox/HelpScreenManager.h"

#include <set>

#include "consoleox/TutorialStateMachine.h"
#include "consoleui/Button.h"
#include "consoleui/ComponentTree.h"
#include "consoleui/DropdownList.h"
#include "consoleui/StateButton.h"
#include "consoleui/TextBoxUI.h"
#include "event/EventTypes.h"
#include "util/ErrorLog.h"
#include "util/ManagerSlot.h"
#include "util/StringUtil.h"
#include "util/XMsg.h"
#include "util/assets/AssetTree.h"
#include "util/assets/PackedFile.h"
#include "world/WorldLinks.h"

namespace {

const char* const HELP_FOLDER = "text/";
const char* const HELP_EXTENSION = "oxh";
const char* const HELP_LAYOUT = "HelpLayout";
const char* const TOPIC_LIST_NAME = "HelpLayoutComponentName";
const char* const ICON_NAME = "HelpLayoutIcon";
const char* const CLOSE_BUTTON_NAME = "HelpLayoutCloseButton";
const char* const NEXT_PAGE_BUTTON_NAME = "HelpLayoutNextPageButton";
const char* const TEXT_FIELD_NAME = "HelpLayoutTextField";
const char* const GRAPHIC_NAME = "HelpLayoutGraphic";

// One read of at most 255 characters: a longer line comes as several.
constexpr int32_t PIECE_BUFFER = 256;

constexpr int32_t KEY_ESCAPE = 1;

std::unique_ptr<HelpScreenManager>& helpScreenSlot() { return util::managerSlot<HelpScreenManager, ShutdownStage::Screens>(); }

std::string lowerCase(std::string text)
{
    toLowerCase(text);
    return text;
}

std::string trimLineEnd(std::string text)
{
    // Strips trailing spaces, CR and LF only: "Engines \r\n" becomes "Engines", while leading
    // blanks and tabs stay.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// The next piece of the file, or false at its end.
bool readPiece(PackedFile& file, std::string& piece)
{
    char buffer[PIECE_BUFFER];
    // A negative result from gets ends the file; otherwise the text is copied up to its first NUL.
    if (file.gets(buffer, PIECE_BUFFER) < 0)
        return false;
    piece = buffer;
    return true;
}

// The component of the name and type, held; a missing one is logged by the look-up.
template <class T>
void lookUp(ComponentTree& tree, const char* name, RCPtr<T>& held)
{
    T* found = nullptr;
    if (tree.crucialComponentPtrWithName(name, found))
        held = RCPtr<T>(found);
}

void logIfEnabled(char messageClass, const std::string& text)
{
    if (ErrorLog::isEnabled(messageClass))
        ErrorLog::writeLine(text);
}

} // namespace

HelpScreenManager& HelpScreenManager::getInstance()
{
    std::unique_ptr<HelpScreenManager>& manager = helpScreenSlot();
    if (!manager)
        manager = std::make_unique<HelpScreenManager>();
    return *manager;
}

void HelpScreenManager::destroyInstance() { helpScreenSlot().reset(); }

HelpScreenManager::HelpScreenManager() = default;

HelpScreenManager::~HelpScreenManager() = default;

void HelpScreenManager::findLayoutComponents()
{
    if (mLookedUp)
        return;
    // Set before the look-ups, so components missing now are not searched for again.
    mLookedUp = true;
    // A missing component is logged by the look-up; the overlay works without it.
    ComponentTree& tree = ComponentTree::getInstance();
    lookUp(tree, TOPIC_LIST_NAME, mTopicList);
    lookUp(tree, ICON_NAME, mIcon);
    lookUp(tree, CLOSE_BUTTON_NAME, mCloseButton);
    lookUp(tree, NEXT_PAGE_BUTTON_NAME, mNextPageButton);
    lookUp(tree, TEXT_FIELD_NAME, mTextField);
    lookUp(tree, GRAPHIC_NAME, mGraphic);
    if (!mTopicList)
        return;

    mTopicList->clear();
    std::set<std::string> names;
    // The std::set gives the files in sorted order. Each file's key is its name without folder or
    // extension, lower-cased: "text/Wiring.oxh" gives "wiring".
    AssetTree::getInstance().findMatchingFiles("text", HELP_EXTENSION, names);
    bool first = true;
    for (const std::string& name : names) {
        PackedFile file;
        std::string title;
        // A file that cannot be opened or has no first line is left out of the list.
        if (!file.open(name) || !readPiece(file, title))
            continue;
        file.close();
        std::string key = name.substr(name.rfind('/') + 1);
        key = lowerCase(key.substr(0, key.rfind('.')));
        mTopicList->addItem(key, trimLineEnd(title));
        if (first)
            mTopicList->select(0);
        first = false;
    }
}

void HelpScreenManager::showText(const std::string& text)
{
    mShownText = text;
    if (mTextField)
        mTextField->setText(text);
}

bool HelpScreenManager::handleEvent(const event::Event& event)
{
    findLayoutComponents();
    switch (event.type) {
    case event::KeyPress:
        // Escape only closes the overlay, and only while in the console.
        if (event.i == KEY_ESCAPE && mShown && worldLinks().getGameMode() == WorldLinks::InConsole)
            toggle();
        break;
    case event::HelpToggle:
        if (worldLinks().getGameMode() != WorldLinks::InConsole)
            break;
        // An empty topic reopens the overlay on the topic last chosen.
        if (!event.s.empty()) {
            mTopic = event.s;
            mTopicSender = event.sender;
        }
        toggle();
        break;
    case event::MajorChange:
        // The event's text is the key chosen in the list; a key without a readable page shows and
        // logs the HELPFAILURE message.
        if (mTopicList && event.sender == mTopicList->getName() && !parseHelpText(event.s)) {
            const std::string failure = XMsg("HELPFAILURE", xargHelper<std::string>("helpname", event.s)).str();
            showText(failure);
            logIfEnabled('e', failure);
        }
        break;
    case event::HelpSelection: {
        const std::string& sender = event.sender;
        // Example: after a selection from ScenarioMode the filter is "Scenario". Topics from the
        // sender "Scenario" are then taken and others ignored, until VehicleMode, ComponentMode or
        // WiringMode clears the filter. ScenarioMode's own topic is ignored too, since
        // "ScenarioMode" differs from the filter.
        if (sender == "OptionsQuit")
            mFilter = "OptionsQuit";
        else if (sender == "ScenarioMode")
            mFilter = "Scenario";
        else if (sender == "VehicleMode" || sender == "ComponentMode" || sender == "WiringMode")
            mFilter.clear();
        if (mFilter.empty() || mFilter == sender) {
            mTopic = event.s;
            mTopicSender = sender;
            logIfEnabled('H', "HelpSelection: " + event.s + ", " + sender);
        } else {
            logIfEnabled('H', "Ignoring HelpSelection: " + event.s + ", " + sender);
        }
        break;
    }
    default: break;
    }
    return false;
}

void HelpScreenManager::toggle()
{
    ComponentTree& tree = ComponentTree::getInstance();
    // isRootActive reports the root's present state into mShown; false means the layout has no
    // such root, and the overlay state is left as it is.
    if (!tree.isRootActive(HELP_LAYOUT, mShown)) {
        ErrorLog::error("HelpScreenManager::handleEvent(): no layout root \"%s\" (foundLayout)\n", HELP_LAYOUT);
        return;
    }
    TutorialStateMachine& tutorial = TutorialStateMachine::getInstance();
    if (mShown) {
        tree.setRootActive(HELP_LAYOUT, false);
        mShown = false;
        // The tutorial is turned back on only if it was on when the overlay opened.
        if (mTutorialWasOn)
            tutorial.setOn(true);
        return;
    }
    showHelp();
    tree.setRootActive(HELP_LAYOUT, true);
    mShown = true;
    mTutorialWasOn = tutorial.isOn();
    if (mTutorialWasOn)
        tutorial.setOn(false);
}

void HelpScreenManager::showHelp()
{
    logIfEnabled('H', "Displaying help for: " + mTopic + ", " + mTopicSender);
    // The sender's topic is tried only when the topic itself has no page.
    if (parseHelpText(mTopic) || parseHelpText(mTopicSender))
        return;
    logIfEnabled('e', "Help failed on '" + mTopic + "' AND '" + mTopicSender + "'");
    showText("Couldn't even find the help for " + mTopic + " or " + mTopicSender +
             " -- are you sure Ombrix is installed properly?");
}

bool HelpScreenManager::parseHelpText(const std::string& name)
{
    const std::string key = lowerCase(name);
    // A key must be in the topic list, so only files found when the list was filled can open.
    if (!mTopicList || !mTopicList->selectItemWithKey(key))
        return false;
    // Only a listed key opens a file, so no topic text reaches outside the help folder.
    PackedFile file;
    if (!file.open(HELP_FOLDER + key + "." + HELP_EXTENSION))
        return false;
    Page page;
    const bool complete = readPage(file, page);
    file.close();
    // A file with the title and icon lines but no picture line still sets the icon, then returns
    // false so the caller falls back.
    if (page.lines >= 2 && mIcon)
        mIcon->setStateTexture(0, page.icon);
    if (!complete)
        return false;
    if (mGraphic)
        mGraphic->setStateTexture(0, page.picture);
    showText(page.body);
    return true;
}

bool HelpScreenManager::readPage(PackedFile& file, Page& page)
{
    // Each head line is trimmed and counted; a missing one returns false, with lines giving how
    // many were read.
    std::string* const heads[] = {&page.title, &page.icon, &page.picture};
    for (std::string* head : heads) {
        if (!readPiece(file, *head))
            return false;
        *head = trimLineEnd(*head);
        ++page.lines;
    }
    std::string piece;
    while (readPiece(file, piece)) {
        std::string line;
        // A CR directly before an LF in the same piece is dropped, so the piece "Go\r\n" becomes
        // "Go\n" and is added to the body as "Go\n\r".
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (!(piece[i] == '\r' && i + 1 < piece.size() && piece[i + 1] == '\n'))
                line += piece[i];
        if (line.find_first_not_of(" \t\r\n") == std::string::npos)
            page.body += "\n\n"; // a paragraph break
        else
            page.body += line + "\r";
    }
    return true;
}
