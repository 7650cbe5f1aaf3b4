#pragma once
// The events a layout script binds to a component: posted before (pre) or after (post)
// the component handles an event of a type, or with every event of a name it sends
// (watch). Bindings are copies and are never removed.

#include <map>
#include <string>
#include <vector>

#include "consoleui/NamedEventLists.h"
#include "event/Event.h"

class EventBindings {
public:
    void addPre(int type, const event::Event& event) { mPre[type].push_back(event); }
    void addPost(int type, const event::Event& event) { mPost[type].push_back(event); }
    void addWatch(const std::string& name, const event::Event& event) { mWatch.addEvent(name, event); }

    // Each posts the bound events in order; false (nothing posted) when there are none.
    bool firePre(int type) const { return fire(mPre, type); }
    bool firePost(int type) const { return fire(mPost, type); }
    bool fireWatch(const std::string& name) const { return mWatch.postEvents(name); }

private:
    using TypeLists = std::map<int, std::vector<event::Event>>;
    static bool fire(const TypeLists& lists, int type);

    TypeLists mPre;
    TypeLists mPost;
    NamedEventLists mWatch;
};

// The one clipboard text shared by every edit component.
class EditClipboard {
public:
    static EditClipboard& getInstance();

    const std::string& getText() const { return mText; }
    void setText(const std::string& text) { mText = text; }

private:
    EditClipboard() = default;
    std::string mText;
};
