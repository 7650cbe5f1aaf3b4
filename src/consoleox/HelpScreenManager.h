#pragma once
// The help overlay: the console layout's root "HelpLayout" with a topic list, an icon, a
// picture and a text box. The manager follows the help topic that fits what the player does
// (HelpSelection events), opens and closes the overlay on HelpToggle and Escape, fills it
// from "text/<topic>.oxh" (falling back to the sender's topic), and pauses the tutorial
// while it is open. It never claims an event.
//
// Help file: line 1 the title (shown in the topic list), line 2 the icon's texture, line 3
// the picture's texture, then the body. Lines are read in pieces of at most 255 characters.

#include <memory>
#include <string>

#include "event/EventHandler.h"

class Button;
class DropdownList;
class PackedFile;
class TextBoxUI;
class vcButton;

class HelpScreenManager : public event::EventHandler {
public:
    static HelpScreenManager& getInstance();
    // Deletes the manager (leaving the handler chain); the next getInstance makes a new one.
    static void destroyInstance();

    HelpScreenManager();
    ~HelpScreenManager() override;

    bool handleEvent(const event::Event& event) override;
    // Fills the overlay for the topic, else the sender's topic, else shows a failure text.
    virtual void showHelp();
    // Fills the overlay from the help file of `name`; false when there is none or it is too short.
    virtual bool parseHelpText(const std::string& name);
    // The one-time look-up of the layout's components and the fill of the topic list.
    void findLayoutComponents();

    const std::string& getTopic() const { return mTopic; }
    const std::string& getTopicSender() const { return mTopicSender; }
    bool isShown() const { return mShown; }
    const std::string& getFilter() const { return mFilter; }
    // The text last given to the text box (which wraps it for showing).
    const std::string& getShownText() const { return mShownText; }

    // A help file as read: its first three lines (trailing " \r\n" removed) and its body
    // as the text box shows it. `lines` counts the first three lines that were there.
    struct Page {
        int lines = 0;
        std::string title;
        std::string icon;
        std::string picture;
        std::string body;
    };
    // True when the file had the three lines a page needs.
    static bool readPage(PackedFile& file, Page& page);

private:
    void toggle();
    void showText(const std::string& text);

    std::string mTopic = "Welcome";
    std::string mTopicSender = "Login"; // the fallback topic
    bool mShown = false;
    bool mTutorialWasOn = false;
    bool mLookedUp = false;
    std::string mFilter;
    std::string mShownText;

    DropdownList* mTopicList = nullptr;
    vcButton* mIcon = nullptr;
    Button* mCloseButton = nullptr;
    Button* mNextPageButton = nullptr;
    TextBoxUI* mTextField = nullptr;
    vcButton* mGraphic = nullptr;
};
