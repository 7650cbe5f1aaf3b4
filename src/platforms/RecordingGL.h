#pragma once
// A GL function table for tests: every call is recorded with its arguments, in order.
// Answers are fixed and simple: glGetString gives the strings below, glGetError
// GL_NO_ERROR, glGenLists and glGenTextures count up from 1, glIsEnabled remembers
// glEnable/glDisable, glGetIntegerv/glGetFloatv give zeros (16 for matrices, 4 for the
// viewport and colours), glReadPixels fills RGB/RGBA bytes with `pixel`. The wgl entry
// points succeed with a fake context unless their name is in `failing`.
//
//     RecordingGL gl;           // installed while it lives
//     drawSomething();
//     EXPECT_EQ(gl.names(), (std::vector<std::string>{"glPushMatrix", "glPopMatrix"}));

#include <array>
#include <set>
#include <string>
#include <vector>

#include "platforms/GLEntryPoints.h"

class RecordingGL {
public:
    struct Call {
        std::string name;
        std::string args; // the arguments, ", "-separated; pointers print as "ptr" or "null"
    };

    // Builds the table and installs it in place of the bound one.
    RecordingGL();
    // Puts the bound table back.
    ~RecordingGL();
    RecordingGL(const RecordingGL&) = delete;
    RecordingGL& operator=(const RecordingGL&) = delete;

    GLFunctionTable& table() { return mTable; }
    const std::vector<Call>& calls() const { return mCalls; }
    std::vector<std::string> names() const;
    // "name(args)" for every call, in order.
    std::vector<std::string> lines() const;
    int count(const std::string& name) const;
    void clear() { mCalls.clear(); }

    std::string vendor = "Ombrix";
    std::string renderer = "Recording GL";
    std::string version = "1.1.0";
    std::string extensions;
    std::array<GLubyte, 4> pixel{0, 0, 0, 0};
    std::set<std::string> failing;

    // Used by the table's functions.
    static RecordingGL* active() { return sActive; }
    void record(const char* name, std::string args) { mCalls.push_back({name, std::move(args)}); }
    bool fails(const char* name) const { return failing.count(name) != 0; }
    GLuint nextList = 1;
    GLuint nextTexture = 1;
    std::set<GLenum> enabled;

private:
    static inline RecordingGL* sActive = nullptr;
    RecordingGL* mPrevious = nullptr;
    GLFunctionTable mTable;
    std::vector<Call> mCalls;
};
