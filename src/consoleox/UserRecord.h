#pragma once
// Everything the game remembers about a player: typed records (int, float, bool, string)
// keyed without regard to case, kept in memory for the current user and stored in one
// text file per user, "Users/" + name + ".usr". Without a current user nothing is read or
// written.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class UserRecord {
public:
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    template <class T>
    using RecordMap = std::map<std::string, T, NoCaseLess>;

    static UserRecord* getInstance();
    // Saves the current user's record and deletes the instance.
    static void destroyInstance();

    virtual ~UserRecord();
    UserRecord(const UserRecord&) = delete;
    UserRecord& operator=(const UserRecord&) = delete;

    const std::vector<std::string>& getUsers() const { return mUsers; }
    const std::string& getCurrentUserName() const { return mCurrentUser; }
    bool hasCurrentUser() const { return !mCurrentUser.empty(); }
    // An empty name or one the class-name sanitiser would change is refused (logged).
    void setCurrentUser(const std::string& name);

    bool setInt(const std::string& key, int32_t value);
    bool setFloat(const std::string& key, float value);
    bool setBool(const std::string& key, bool value);
    bool setString(const std::string& key, const std::string& value);
    bool getInt(const std::string& key, int32_t& value) const;
    bool getFloat(const std::string& key, float& value) const;
    bool getBool(const std::string& key, bool& value) const;
    bool getString(const std::string& key, std::string& value) const;

    bool save();
    void forEachIntRecordWithPrefix(const std::string& prefix,
                                     const std::function<void(const std::string&, int32_t)>& functor) const;
    std::string getUserFilePath() const;

    // Reads a user file's text into the records (the user file reader; public for the fuzz
    // harness). False when reading stopped early; what was read stays.
    bool loadCurrent(const std::string& text);
    // The user file's text of the records.
    std::string toText() const;

private:
    UserRecord();
    void scanUsers();
    void clearRecords();
    void loadCurrentUser();
    // Copies the user file to the first free "<path>.<n>.bak"; its name, empty on failure.
    std::string keepBackup(const std::string& path) const;
    // Adds what a new user's record holds where a damaged file left it out.
    void completeRecord();
    // Shows the text on the console.
    static void tellPlayer(const std::string& text);
    bool saveCurrent(const std::string& path);
    void upgrade(int32_t from, int32_t to);

    std::vector<std::string> mUsers;
    std::string mCurrentUser;
    RecordMap<int32_t> mInts;
    RecordMap<float> mFloats;
    RecordMap<bool> mBools;
    RecordMap<std::string> mStrings;
};
