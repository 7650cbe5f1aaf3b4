#pragma once
// One vehicle design while the player works on it: name and texts, the chassis grids with
// the placed physical components, the logical components and the wires between them.
// The placement side edits it through CSSWiringState, the wiring side through
// WSMWiringState. It tracks whether it differs from its files (dirty), parks the wires of
// a component that is being moved, hands out unique names, and is saved, generated,
// compiled and loaded by the vehicle-file operations (WiringStateFiles.cpp).

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "attachgrid/APGridList.h"
#include "attachgrid/LogicalProxy.h"
#include "attachgrid/PhysicalProxy.h"
#include "macro/List.h"
#include "util/RCObject.h"
#include "wiring/LogicalWire.h"
#include "wiring/WireOwner.h"

// The placement side: grids and physical components.
class VehicleVM;

class CSSWiringState {
public:
    virtual ~CSSWiringState() = default;
    virtual void setGridList(const APGridList& grids) = 0;
    virtual const APGridList& getGridList() const = 0;
    virtual void setChassisModelName(const std::string& name) = 0;
    virtual const std::string& getChassisModelName() const = 0;
    virtual std::string makeUniqueComponentName(const std::string& extraName, const std::string& base) const = 0;
    virtual void clearGrids() = 0;
    virtual void clearGridSelection() = 0;
    virtual bool canPlace(float x, float y, const PhysicalProxy& proxy) = 0;
    virtual bool addGridComponent(float x, float y, PhysicalProxy& proxy) = 0;
    virtual bool hasComponentAt(float x, float y) = 0;
    virtual bool selectAt(float x, float y) = 0;
    virtual bool deleteSelectedComponent() = 0;
    virtual bool deleteComponentAt(float x, float y) = 0;
    virtual void maskAt(float x, float y, const PhysicalProxy& proxy) = 0;
    virtual void clearMasks() = 0;
    virtual bool removeGridComponent(float x, float y, PhysicalProxy& out) = 0;
    virtual PhysicalProxy* getSelectedComponent() = 0;
    virtual int32_t getNumPhysicalProxies() const = 0;
    virtual PhysicalProxy* getPhysicalProxy(int32_t i) = 0;
};

// The wiring side: wires and logical components.
class WSMWiringState {
public:
    virtual ~WSMWiringState() = default;
    virtual LogicalWire& newWire(int32_t sourceId, int32_t destId, char type) = 0;
    virtual bool deleteWire(const LogicalWire& wire) = 0;
    virtual int32_t getNumWires() const = 0;
    virtual const LogicalWire* getWire(int32_t i) const = 0;
    virtual LogicalWire* getWire(int32_t i) = 0;
    virtual std::string makeUniqueWireName(const std::string& base) const = 0;
    virtual LogicalProxy& addLogicalProxy(const LogicalProxy& proxy) = 0;
    virtual bool deleteLogicalProxy(const LogicalProxy& proxy) = 0;
    virtual int32_t getNumProxies() const = 0;
    virtual const ComponentProxy* getProxy(int32_t i) const = 0;
    virtual ComponentProxy* getProxy(int32_t i) = 0;
    virtual const ComponentProxy* getProxyByID(int32_t id) const = 0;
    virtual ComponentProxy* getProxyByID(int32_t id) = 0;
    virtual int32_t getNumLogicalProxies() const = 0;
    virtual const LogicalProxy* getLogicalProxy(int32_t i) const = 0;
    virtual LogicalProxy* getLogicalProxy(int32_t i) = 0;
};

class WiringState : public CSSWiringState, public WSMWiringState, public WireOwner, public RCObject {
public:
    // Where the vehicle files live: the current user's name and the program directory;
    // and the category of the selected scenario, which a state file names as its group.
    // The console installs them; until then the user name and the category are empty and
    // the directory is the asset tree's.
    struct FileContext {
        std::function<std::string()> userName;
        std::function<std::string()> rootDirectory;
        std::function<std::string()> category;
    };
    static void setFileContext(FileContext context);

    WiringState() = default;
    WiringState(const WiringState&) = delete;
    WiringState& operator=(const WiringState&) = delete;
    ~WiringState() override;
    RCOBJECT_DELETE_SELF()

    // CSSWiringState
    void setGridList(const APGridList& grids) override;
    const APGridList& getGridList() const override { return mGrids; }
    void setChassisModelName(const std::string& name) override;
    const std::string& getChassisModelName() const override { return mChassisModelName; }
    std::string makeUniqueComponentName(const std::string& extraName, const std::string& base) const override;
    void clearGrids() override;
    void clearGridSelection() override;
    bool canPlace(float x, float y, const PhysicalProxy& proxy) override;
    bool addGridComponent(float x, float y, PhysicalProxy& proxy) override;
    bool hasComponentAt(float x, float y) override;
    bool selectAt(float x, float y) override;
    bool deleteSelectedComponent() override;
    bool deleteComponentAt(float x, float y) override;
    void maskAt(float x, float y, const PhysicalProxy& proxy) override;
    void clearMasks() override;
    bool removeGridComponent(float x, float y, PhysicalProxy& out) override;
    PhysicalProxy* getSelectedComponent() override;
    int32_t getNumPhysicalProxies() const override;
    PhysicalProxy* getPhysicalProxy(int32_t i) override;

    // WSMWiringState
    LogicalWire& newWire(int32_t sourceId, int32_t destId, char type) override;
    bool deleteWire(const LogicalWire& wire) override;
    int32_t getNumWires() const override { return static_cast<int32_t>(mWires.size()); }
    const LogicalWire* getWire(int32_t i) const override;
    LogicalWire* getWire(int32_t i) override;
    std::string makeUniqueWireName(const std::string& base) const override;
    LogicalProxy& addLogicalProxy(const LogicalProxy& proxy) override;
    bool deleteLogicalProxy(const LogicalProxy& proxy) override;
    int32_t getNumProxies() const override;
    const ComponentProxy* getProxy(int32_t i) const override;
    ComponentProxy* getProxy(int32_t i) override;
    const ComponentProxy* getProxyByID(int32_t id) const override;
    ComponentProxy* getProxyByID(int32_t id) override;
    int32_t getNumLogicalProxies() const override { return static_cast<int32_t>(mLogicalProxies.size()); }
    // Read-only, through the read-only getProxy; the modifiable one marks the state dirty.
    const LogicalProxy* getLogicalProxy(int32_t i) const override;
    LogicalProxy* getLogicalProxy(int32_t i) override;

    // WireOwner
    bool anyWire(const WirePredicate& predicate) const override;

    // The design's own operations.
    // Fills the state from a loaded vehicle class (its machine) and its state file. A state
    // file that is there but cannot be read is logged with the reason, which also goes to
    // `problems` when given.
    virtual bool loadFromVehicle(VehicleVM& vm, std::ostream* problems = nullptr);
    virtual bool newVehicle(const std::string& extends, const std::string& name, const std::string& description);
    virtual std::string makeUniqueVehicleName(const std::set<std::string>& takenNames, const std::string& base) const;
    virtual bool renameVehicle(const std::string& newName);
    virtual bool copyVehicle(const std::string& newName);
    static std::string makeUniqueName(const std::set<std::string>& takenNames, const std::string& base);

    const std::string& getName() const { return mName; }
    const std::string& getExtends() const { return mExtends; }
    const std::string& getDescription() const { return mDescription; }
    void setName(const std::string& name);
    void setDescription(const std::string& text);
    bool isDebugging() const { return mDebugging; }
    int32_t getDirty() const { return mDirty; }
    void setDirty(int32_t dirty) { mDirty = dirty; }

    void removeWiresOf(int32_t id);
    int32_t getNumPendingWires() const { return static_cast<int32_t>(mPendingWires.size()); }

    // Vehicle files.
    static std::string vehicleGamePath(const std::string& vehicle);
    static std::string classGamePath(const std::string& vehicle);
    static std::string vehicleFilePath(const std::string& vehicle);
    static std::string sourceFilePath(const std::string& vehicle);
    static std::string classFilePath(const std::string& vehicle);
    std::string myGamePath() const { return vehicleGamePath(mName); }
    std::string myClassGamePath() const { return classGamePath(mName); }
    std::string myFilePath() const { return vehicleFilePath(mName); }
    std::string mySourcePath() const { return sourceFilePath(mName); }
    std::string myClassPath() const { return classFilePath(mName); }

    bool save(std::ostream& errors);
    bool saveAndCompile(std::ostream& errors);
    bool saveIfDirty(std::ostream& errors);
    bool load(const std::string& basePath, std::ostream& errors);
    void fromList(const Zumbrelo::List& record);
    Zumbrelo::List toList() const;

private:
    void markDirty() { mDirty = 2; }
    void renumberIds();
    bool rebuild(const std::string& newName, const std::string& oldName);
    // Writes text over path through a temporary file; reports a failure on errors.
    bool writeUserFile(const std::string& path, const std::string& text, std::ostream& errors);

    std::string mName;
    std::string mExtends;
    std::string mDescription;
    std::string mUserConst;
    std::string mUserInit;
    std::string mUserVars;
    std::string mVehicleData;
    bool mDebugging = false;
    APGridList mGrids;
    std::string mChassisModelName;
    std::vector<LogicalProxy> mLogicalProxies;
    std::vector<LogicalWire> mWires;
    std::vector<LogicalWire> mPendingWires;
    int32_t mPendingComponentId = -1;
    int32_t mDirty = 0;
};
