/*
 * Keeps every world object in one ID table, plus three class sets of IDs drawn from that table and
 * a map from address to ID. Registering the same object again returns its existing ID and adds it
 * to another class set. The RegisterX(id) calls add an ID that is already in the table to a set.
 * Lookups cast the table entry to the asked class and throw on a mismatch. Removal takes the ID
 * out of every set, then frees the object and its table slot. Walks copy a set first, so a functor
 * may register or remove objects as it goes.
 */
#include "world/ObjectPool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "util/ErrorLog.h"
#include "vm/IDManager.h"
#include "world/Moving.h"
#include "world/ObjectIDException.h"
#include "world/Thinking.h"
#include "world/Visible.h"

namespace {

using MasterTable = IDManager<int32_t, AbstractWorldObject>;

struct ClassPool {
    // Used only in log and error text.
    const char* name;
    // An ordered set, so walks visit objects in ascending ID order and a repeated insert is
    // ignored.
    std::set<int32_t> ids;
};

struct PoolState {
    MasterTable master{"ObjectID", ObjectPool::MIN_ID, ObjectPool::MAX_ID};
    // The registered objects by address: the "is it registered already" test of
    // registration without scanning the master table.
    std::unordered_map<const AbstractWorldObject*, int32_t> byAddress;
    ClassPool visible{"Visible", {}};
    ClassPool moving{"Moving", {}};
    ClassPool thinking{"Thinking", {}};
};

// Built on first use, so that objects registered from other files' initialisers find it.
PoolState& state()
{
    static PoolState s;
    return s;
}

std::string poolSizes()
{
    PoolState& s = state();
    // The log order is master, moving, visible, thinking.
    return "...poolsizes(M MVT) " + std::to_string(s.master.count()) + ", " +
           std::to_string(s.moving.ids.size()) + ", " + std::to_string(s.visible.ids.size()) + ", " +
           std::to_string(s.thinking.ids.size());
}

// The pool's lines are class 'o'; callers on the hot paths test the class before they
// build a line.
bool poolLogOn() { return ErrorLog::isEnabled('o'); }

void logPool(const std::string& text)
{
    if (poolLogOn())
        ErrorLog::writeLine(text);
}

int32_t registerIn(ClassPool& pool, AbstractWorldObject& object)
{
    PoolState& s = state();
    int32_t id = 0;
    const auto known = s.byAddress.find(&object);
    if (known != s.byAddress.end()) {
        id = known->second;
    } else {
        // Scripts make objects at will: a full pool refuses the object instead of ending
        // the program, and the caller keeps (and frees) it.
        if (s.master.count() > ObjectPool::MAX_ID - ObjectPool::MIN_ID) {
            ErrorLog::error("ObjectPool::Register%s: every object ID (%d to %d) is in use; the object is not "
                            "registered.\n",
                            pool.name, ObjectPool::MIN_ID, ObjectPool::MAX_ID);
            // 0 means refused. That is why registerID and Register(Visible&) treat 0 as no ID.
            return 0;
        }
        id = s.master.create(&object);
        s.byAddress[&object] = id;
    }
    // A known object reaches here too, so registering it under a second class only adds its
    // existing ID.
    pool.ids.insert(id);
    if (poolLogOn())
        logPool(std::string("ObjectPool::Register") + pool.name + " - ID=" + std::to_string(id) + poolSizes());
    return id;
}

bool registerID(ClassPool& pool, int32_t id)
{
    if (id == 0) {
        logPool(std::string("ObjectPool::Register") + pool.name + "(ObjectID): Null object ID passed.");
        return false;
    }
    // Only IDs already in the master table may join a class set.
    if (state().master.lookup(id) == nullptr) {
        logPool(std::string("ObjectPool::Register") + pool.name + "(ObjectID = " + std::to_string(id) +
                "): ObjectID is not valid.");
        return false;
    }
    pool.ids.insert(id);
    return true;
}

template <class T>
T& getAs(int32_t id, const char* className)
{
    // An unknown ID gives a null lookup, whose cast stays null, so unknown IDs and objects of the
    // wrong class both throw.
    if (T* object = dynamic_cast<T*>(state().master.lookup(id)))
        return *object;
    throw ObjectIDException(__FILE__, __LINE__,
                            std::string("ObjectPool: Get") + className + "(" + std::to_string(id) + ") failed.");
}

void forEach(const ClassPool& pool, UnaryObjectFunctorBase& functor)
{
    // The copy keeps the walk valid while a functor changes the set. The lookup skips any ID
    // removed from the table mid-walk.
    const std::vector<int32_t> ids(pool.ids.begin(), pool.ids.end());
    const MasterTable& master = state().master;
    for (int32_t id : ids)
        if (AbstractWorldObject* object = master.lookup(id))
            functor.apply(id, *object);
}

} // namespace

int32_t ObjectPool::Register(Visible& object)
{
    const int32_t id = registerIn(state().visible, object);
    // Only this overload stores the ID in the object; Register(Moving&) only records it in the
    // moving set.
    if (id != 0)
        object.setObjectID(id);
    return id;
}

int32_t ObjectPool::Register(Moving& object) { return registerIn(state().moving, object); }

bool ObjectPool::RegisterVisible(int32_t id) { return registerID(state().visible, id); }
bool ObjectPool::RegisterMoving(int32_t id) { return registerID(state().moving, id); }
bool ObjectPool::RegisterThinking(int32_t id) { return registerID(state().thinking, id); }

Visible& ObjectPool::getVisible(int32_t id) { return getAs<Visible>(id, "Visible"); }
Moving& ObjectPool::getMoving(int32_t id) { return getAs<Moving>(id, "Moving"); }
Thinking& ObjectPool::getThinking(int32_t id) { return getAs<Thinking>(id, "Thinking"); }

AbstractWorldObject* ObjectPool::find(int32_t id) { return state().master.lookup(id); }

bool ObjectPool::MarkForDeletion(int32_t id)
{
    // Only marks the object. It stays in every set and in the table until DeleteObject or
    // removeObject runs.
    if (Visible* object = dynamic_cast<Visible*>(state().master.lookup(id))) {
        object->markDead();
        return true;
    }
    logPool("ObjectPool::MarkForDeletion(" + std::to_string(id) + "): Couldn't find object.");
    return false;
}

bool ObjectPool::DeleteObject(int32_t id)
{
    const bool found = removeObject(id, true);
    // With logging off, the log strings are never built.
    if (!poolLogOn())
        return found;
    if (found)
        logPool("ObjectPool::DeleteObject: ObjectID " + std::to_string(id));
    else
        logPool("ObjectPool::DeleteObject: ObjectID " + std::to_string(id) +
                " wasn't in master list and so WASN'T DELETED!");
    return found;
}

bool ObjectPool::removeObject(int32_t id, bool deleteObject)
{
    PoolState& s = state();
    bool found = s.visible.ids.erase(id) != 0;
    // Each erase stands before the ||, so it runs even when found is already true, and the ID
    // leaves all three sets.
    found = (s.moving.ids.erase(id) != 0) || found;
    found = (s.thinking.ids.erase(id) != 0) || found;
    if (found) {
        AbstractWorldObject* object = s.master.lookup(id);
        // An ID in a class set but not in the table breaks the pool's rule that every set ID names
        // a table entry.
        if (object == nullptr) {
            ErrorLog::suspend(__FILE__, __LINE__, "found != mContainer.end()");
        } else {
            // The slot keeps pointing at the object while its destructor runs, so that
            // nothing the destructor registers can take its ID.
            if (deleteObject)
                delete object;
            // With deleteObject false, the caller keeps the object and only the pool's records are
            // dropped.
            s.byAddress.erase(object);
            s.master.remove(id);
        }
    }
    if (poolLogOn())
        logPool("ObjectPool::removeObject" + poolSizes());
    return found;
}

void ObjectPool::cleanup()
{
    PoolState& s = state();
    std::vector<int32_t> ids;
    ids.reserve(s.byAddress.size());
    for (const auto& entry : s.byAddress)
        ids.push_back(entry.second);
    // Objects are deleted highest ID first. A fresh vector is used because DeleteObject changes
    // byAddress.
    std::sort(ids.begin(), ids.end());
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        DeleteObject(*it);
    // The table is replaced by a fresh one with the same range, and the maps and sets are cleared
    // even if a deletion left entries behind.
    s.master = MasterTable("ObjectID", MIN_ID, MAX_ID);
    s.byAddress.clear();
    s.visible.ids.clear();
    s.moving.ids.clear();
    s.thinking.ids.clear();
    logPool("ObjectPool::cleanup" + poolSizes());
}

void ObjectPool::forEachVisible(UnaryObjectFunctorBase& functor) { forEach(state().visible, functor); }
void ObjectPool::forEachMoving(UnaryObjectFunctorBase& functor) { forEach(state().moving, functor); }
void ObjectPool::forEachThinking(UnaryObjectFunctorBase& functor) { forEach(state().thinking, functor); }

int32_t ObjectPool::count() { return state().master.count(); }
// These are live references: they change as objects are registered or removed.
const std::set<int32_t>& ObjectPool::visibleIDs() { return state().visible.ids; }
const std::set<int32_t>& ObjectPool::movingIDs() { return state().moving.ids; }
const std::set<int32_t>& ObjectPool::thinkingIDs() { return state().thinking.ids; }
