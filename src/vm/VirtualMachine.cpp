/*
 * Runs one script class's objects on one registered machine. Construction registers the machine
 * under an ID and reads an optional tick limit from the registry. loadVMF and loadClass find a
 * class and pass it to instantiateLoadedClass. That function sets the code and builds the object
 * through one of three init paths, chosen by the system-object spec, then pops the object into
 * mThis. Objects are allocated with their fields zeroed on the operand stack. callMethod,
 * invokeHandler and callDestroy all end in invokeMethod, which pushes the frames, runs within a
 * budget, and either keeps a resumable call or unwinds it. getNamedData caches singleton objects
 * per table and name.
 */
#include "vm/VirtualMachine.h"

#include <algorithm>
#include <exception>
#include <iomanip>
#include <sstream>

#include "util/ErrorLog.h"
#include "util/RegistryMap.h"
#include "util/StringUtil.h"
#include "vm/InterpreterCode.h"
#include "vm/Qelsub.h"
#include "vm/VmClassRegistry.h"
#include "vm/VmException.h"
#include "vm/VmHeap.h"

namespace {

// The bytes of "no code": the run loop reads the size without a test of its own.
const std::vector<uint8_t> kNoBytes;

// Callers build the text first; it is written only when the log class is enabled.
void logClass(char messageClass, const std::string& text)
{
    if (ErrorLog::isEnabled(messageClass))
        ErrorLog::writeLine(text);
}

} // namespace

VirtualMachine::AbortCallback& VirtualMachine::abortCallback()
{
    // One callback shared by every machine, null until setAbortCallback is called.
    static AbortCallback callback = nullptr;
    return callback;
}

void VirtualMachine::setAbortCallback(AbortCallback callback)
{
    abortCallback() = callback;
}

VirtualMachine::VirtualMachine()
    : mBytes(&kNoBytes), mThis(VmType(VMCLASS)), mStackOps(std::make_unique<StackOps>(this))
{
    // Without this entry mMaxTicks keeps its default.
    util::RegEntry& maxTicks = util::RegistryMap::instance()->get("user/daruzeviv/world/maxTicks");
    if (maxTicks.exists())
        mMaxTicks = static_cast<uint32_t>(maxTicks.getInt());
    // registerMachine assigns the ID, so getID is meaningful only after this call.
    registerMachine();
    logClass('d', "Creating VM with ID " + std::to_string(getID()));
}

VirtualMachine::~VirtualMachine()
{
    try {
        // Releases the machine's own object while the machine is still registered. A VmException
        // raised by that release is logged, not allowed to escape the destructor.
        mThis.setInt(0);
    } catch (const VmException& e) {
        ErrorLog::error("VirtualMachine::~VirtualMachine: %s\n", e.getMessage());
    }
    logClass('d', "Destroying VM with ID " + std::to_string(getID()));
    // From here on values of this machine are inert: nothing below can reach its heap.
    unregisterMachine();
    mStackOps.reset();
    mCallStack.popToSize(0);
    mNamedData.clear();
}

void VirtualMachine::setCode(VmCode* code)
{
    // mCode is a counted pointer, so the early return spares one release and one acquire per call
    // within the same code.
    if (code == mCode.get())
        return; // calls within one class file: no reference traffic
    mCode = code;
    mBytes = code != nullptr ? &code->getBytes() : &kNoBytes;
}

void VirtualMachine::jumpToMethod(const VmClass& cls, int32_t index)
{
    // With log class 'O', getMethodOffset returns a copy and dumps its table, which costs more
    // than the path below.
    if (ErrorLog::isEnabled('O')) [[unlikely]] {
        const CodeAddress address = cls.getMethodOffset(index); // with its table dump
        setCode(address.code.get());
        mPC = address.offset;
        return;
    }
    // Every call comes here: the address is read in place, without copies or trace frames.
    VM_CHECK(index >= 0);
    VM_CHECK(index < cls.getMethods().Count());
    const CodeAddress& address = cls.getMethods()[index].getOffset();
    setCode(address.code.get());
    mPC = address.offset;
}

VmData VirtualMachine::makeString(int32_t n)
{
    VM_CHECK(n >= 0);
    // Beyond the heap's characters it cannot be had; no text of that size is built.
    if (static_cast<int64_t>(n) > static_cast<int64_t>(getHeap().getSize()) * 8)
        throwVmInternalError(__FILE__, __LINE__, "length fits in the heap");
    // The string gets room for n characters but starts empty, with its first character set to the
    // terminator and its length set to 0. Later appends fill that room.
    VmData value = VmData::filledString(*this, n, '?');
    getHeap().getChars(value)[0] = '\0'; // a block always has room for the terminator
    getHeap().setStringLength(value, 0);
    return value;
}

bool VirtualMachine::loadVMF(const std::string& path, bool allowFilesystem, const std::string& spec)
{
    // Set before the load so that failure messages below, and in instantiateLoadedClass, name the
    // path.
    mLoadedName = path;
    VmClassID id = -1;
    if (vmcode::loadVMF(path, id, allowFilesystem) != 0) {
        ErrorLog::error("VirtualMachine::loadVMF(%s): Error loading VmCode from file.\n", path.c_str());
        return false;
    }
    // checkClass can give null. instantiateLoadedClass logs and rejects that case.
    return instantiateLoadedClass(VmClassRegistry::checkClass(id), spec);
}

bool VirtualMachine::loadClass(const std::string& name, const std::string& spec)
{
    VmClassID id = -1;
    VmClass* cls = nullptr;
    if (vmcode::loadClass(name, id) == 0)
        cls = VmClassRegistry::checkClass(id);
    if (cls == nullptr) {
        ErrorLog::error("VirtualMachine::loadClass(%s): Error loading VmCode.\n", name.c_str());
        return false;
    }
    // The name of the class's code, or empty when the class has none.
    mLoadedName = cls->getCode() != nullptr ? cls->getCode()->getName() : std::string();
    return instantiateLoadedClass(cls, spec);
}

bool VirtualMachine::instantiateLoadedClass(VmClass* cls, const std::string& spec)
{
    if (cls == nullptr) {
        ErrorLog::error("VirtualMachine::instantiateLoadedClass(%s): no class\n", mLoadedName.c_str());
        return false;
    }
    const std::string& className = cls->getName();
    logClass('d', "VM(" + std::to_string(getID()) + ") loading class " + className + " from " +
                      mLoadedName);
    // A machine that loads a class again (a design recompiled under the same name) may hold
    // the only reference to the old code. It is kept until the new object has replaced the
    // old one, so the old object's class is still known when it is released and its destroy
    // method runs.
    const RCPtr<VmCode> previousCode = mCode;
    setCode(cls->getCode());
    // The new class's code starts at offset 0.
    mPC = 0;
    // When the registry names this class (ignoring case), tracing is switched on. Nothing here
    // switches it off.
    util::RegEntry& record = util::RegistryMap::instance()->get("user/daruzeviv/world/recordVM");
    if (record.exists() && compareNoCase(record.getString(), className) == 0)
        mTrace = true;
    const uint32_t height = mStackOps->size();
    bool made = false;
    // An empty spec means no system object. One word is a single system class, such as
    // "VehicleSystemObject". A space-separated list lets init's parameter choose from it.
    if (spec.empty())
        made = initWithoutSystemObject(className);
    else if (spec.find(' ') == std::string::npos)
        made = initWithSystemObject(className, spec);
    else
        made = initWithAnySystemObject(className, spec);
    // Every init path leaves the new object on top of the stack. A failure, or a success that did
    // not grow the stack, is trimmed back to the starting height.
    if (!made || mStackOps->size() <= height) {
        // A class file can cause this: the load fails, the process goes on.
        logClass('e', "VirtualMachine::instantiateLoadedClass(" + mLoadedName + ", " + className +
                          ", " + spec + "): couldn't instantiate object");
        mStackOps->popToSize(height);
        return false;
    }
    mName = className;
    // The new object replaces mThis. Only then can the old object, kept alive with previousCode,
    // be released.
    mStackOps->popData(mThis);
    if (compareNoCase(mThis.getClassName(), className) != 0) {
        ErrorLog::error("VirtualMachine::instantiateLoadedClass: "
                        "Identifier(theThisClassName) == theThis.getClassName() failed\n");
        // mName and mThis stay as set above.
        return false;
    }
    return true;
}

VmClassID VirtualMachine::allocateAndClearObject(const std::string& className)
{
    if (!mCode) {
        ErrorLog::error("VirtualMachine::allocateAndClearObject(%s): no code (!! vc)\n",
                        className.c_str());
        return -1;
    }
    // The name is looked up in the machine's current code, and -1 means it is unknown.
    const VmClassID id = vmcode::classIDByName(*mCode, className);
    if (id == -1) {
        ErrorLog::error("VirtualMachine::allocateAndClearObject(%s): Couldn't find class.\n",
                        className.c_str());
        return -1;
    }
    allocateObject(id);
    // The first object allocated on a machine without a name becomes its mThis. It also stays on
    // the stack.
    if (mName.empty()) {
        mName = className;
        mThis = mStackOps->top();
    }
    return id;
}

void VirtualMachine::allocateObject(VmClassID classID)
{
    const VmClass* cls = VmClassRegistry::checkClass(classID);
    VM_CHECK(cls);
    const int32_t n = cls->getFieldCount();
    // Makes an object with n field cells of class classID. It ends up on top of the operand stack.
    VmData v(*this, VmType(classID), n);
    // Every call of compiled code makes a frame object: the log class is asked once, and
    // the new cells are written in place.
    const bool logged = ErrorLog::isEnabled('N');
    if (logged) {
        std::ostringstream line;
        line << "Allocated new " << v;
        ErrorLog::writeLine(line.str());
    }
    VmData* cells = getHeap().getCells(v);
    const NameTable<VmField>& fields = cls->getFields();
    for (int32_t i = 0; i < n; ++i) {
        const int16_t declared = fields.entry(i).second.getType();
        // Bool fields are stored as integers, so both start as 0.
        const int16_t t = declared == VMBOOL ? static_cast<int16_t>(VMINT) : declared;
        if (logged) {
            std::ostringstream line;
            line << "  initializing field " << cls->fieldEntry(i).first << ": ";
            printVmTypeCode(line, t);
            ErrorLog::writeLine(line.str());
        }
        // Integer fields start at 0, float fields at 0.0, and strings as new empty strings. Cells
        // of any other declared type are left as the object was made.
        if (t == VMINT)
            cells[i].setInt(0);
        else if (t == VMFLOAT)
            cells[i].setFloat(0.0f);
        else if (t == VMSTRING)
            cells[i] = VmData(*this, ""); // the heap's cells never move
    }
    mStackOps->getStack().push(std::move(v));
}

bool VirtualMachine::initWithoutSystemObject(const std::string& className)
{
    const VmClassID id = allocateAndClearObject(className);
    if (id == -1)
        return false;
    const VmClass* cls = VmClassRegistry::checkClass(id);
    // A class without init counts as built. Its object is left on the stack.
    if (cls == nullptr || cls->findMethod("init") < 0)
        return true;
    Qelsub init(this, &mStackOps->top(), "init");
    return init.succeeded();
}

bool VirtualMachine::initWithSystemObject(const std::string& className,
                                          const std::string& systemClassName)
{
    if (systemClassName.empty()) {
        logClass('e', "VirtualMachine::initWithSystemObject(" + className +
                          "): cannot determine appropriate system object type");
        return false;
    }
    const VmClassID id = allocateAndClearObject(className);
    if (id == -1)
        return false;
    const VmClass* cls = VmClassRegistry::checkClass(id);
    VmCode* defining = cls != nullptr ? cls->getCode() : nullptr;
    // The shadow class is looked up in the class's own code under "Shadow" plus the system class
    // name, for example "ShadowVehicleSystemObject".
    const VmClassID shadow =
        defining != nullptr ? vmcode::classIDByName(*defining, "Shadow" + systemClassName) : -1;
    if (shadow == -1) {
        logClass('e', "VirtualMachine::initWithSystemObject(" + className + ", " + systemClassName +
                          "): system object not found, not calling init");
        return false;
    }
    // The call helper is set up on the new object before the shadow object is pushed above it. The
    // shadow object is then init's one argument.
    Qelsub init(this, &mStackOps->top());
    allocateObject(shadow);
    if (init.call("init"))
        return true;
    logClass('e', "VirtualMachine::initWithSystemObject(" + className + ", " + systemClassName +
                      "): init() failed.  Object not properly constructed.");
    return false;
}

bool VirtualMachine::initWithAnySystemObject(const std::string& className, const std::string& spec)
{
    const std::string message =
        "VirtualMachine::initWithAnySystemObject(" + className + ", " + spec + "): " + className;
    if (!mCode) {
        logClass('e', message + " (!! vc)");
        return false;
    }
    const VmClassID id = vmcode::classIDByName(*mCode, className);
    const VmClass* cls = id == -1 ? nullptr : VmClassRegistry::checkClass(id);
    if (cls == nullptr) {
        logClass('e', message + " not found");
        return false;
    }
    const int32_t init = cls->findMethod("init");
    if (init < 0) {
        logClass('e', message + " has no init() method");
        return false;
    }
    const VmMethod& method = cls->getMethod(init);
    if (method.param_count() != 1) {
        logClass('e', message + ".init() takes " + std::to_string(method.param_count()) +
                          " parameters");
        return false;
    }
    // Bool is read as int. Only codes of 1 and above are looked up as classes.
    int16_t p = method.getParams()[0].type;
    if (p == VMBOOL)
        p = VMINT;
    if (p < 1) {
        std::ostringstream type;
        printVmTypeCode(type, p);
        logClass('e', message + ".init(" + type.str() + ") doesn't match");
        return false;
    }
    const VmClass* param = VmClassRegistry::checkClass(p);
    const std::string paramName = param != nullptr ? param->getName() : std::string();
    bool listed = false;
    // Splits spec on spaces. For example, with "A B": from 0 the word is "A"; from 2, find gives
    // npos and the word runs to the end, "B"; from 4 the loop stops, since 4 is past the size of
    // 3.
    for (std::size_t from = 0; from <= spec.size();) {
        const std::size_t space = std::min(spec.find(' ', from), spec.size());
        listed = listed || spec.compare(from, space - from, paramName) == 0;
        from = space + 1;
    }
    if (!listed) {
        logClass('e', message + ".init(" + paramName + ") doesn't match");
        return false;
    }
    // Nothing has been allocated yet, so this call builds the object with the matched system
    // class.
    return initWithSystemObject(className, paramName);
}

int32_t VirtualMachine::callMethod(const std::string& name, int32_t budget, VmData* target)
{
    // A null target means the machine's own object.
    const VmData& object = target != nullptr ? *target : mThis;
    if (!object.getType().isObject()) {
        ErrorLog::error("VirtualMachine::callMethod(%s): Target VmData MUST be a class.\n", name.c_str());
        return EXIT_BADTARGET;
    }
    const VmClass* cls = object.getClass();
    if (cls == nullptr) {
        ErrorLog::error("VirtualMachine::callMethod(%s): currentClass failed\n", name.c_str());
        return EXIT_BADTARGET;
    }
    const NameTable<VmMethod>& methods = cls->getMethods();
    // Names are compared ignoring case, and the first match is invoked.
    for (int32_t i = 0; i < methods.Count(); ++i)
        if (compareNoCase(methods.entry(i).first, name) == 0)
            return invokeMethod(i, target, budget);
    // A missing destroy method is normal, so it is not logged.
    if (name != "destroy")
        logClass('i', "VirtualMachine::callMethod(" + name + "): Method not found in class " +
                          cls->getName() + "!");
    return EXIT_NOMETHOD;
}

void VirtualMachine::unwindTo(const Invocation& saved, int32_t result)
{
    // The call stack always returns to the saved depth. A successful call keeps its values, so its
    // result stays on the operand stack.
    mCallStack.popToSize(saved.depth);
    // A failed call leaves none of its values either: a handler that keeps failing would
    // otherwise fill the operand stack and break every later call of the machine.
    if (!isRunSuccess(result))
        mStackOps->popToSize(saved.height);
    setCode(saved.code.get());
    mPC = saved.pc;
}

int32_t VirtualMachine::invokeMethod(int32_t index, VmData* target, int32_t budget)
{
    // A copy: the target may live in a cell that the call changes.
    const VmData object = target != nullptr ? *target : mThis;
    // The state the call must give back: call-stack depth, code, pc and operand-stack height.
    const Invocation saved{mCallStack.size(), mCode, mPC, mStackOps->size()};
    // Restores the outer invocation's base depth, base height and nesting count on every return,
    // so nested invocations undo their changes one by one.
    struct Nesting {
        VirtualMachine& vm;
        int32_t depth;
        uint32_t height;
        ~Nesting()
        {
            vm.mBaseDepth = depth;
            vm.mBaseHeight = height;
            --vm.mInvokeNesting;
        }
    } nesting{*this, mBaseDepth, mBaseHeight};
    ++mInvokeNesting;
    mBaseDepth = saved.depth;
    mBaseHeight = saved.height;
    int32_t result = EXIT_ABORT;
    try {
        // The caller's pc is pushed first, then a frame whose return pc is -1, below the method's
        // own frames.
        mCallStack.push(mPC, mCode.get());
        mCallStack.push(-1, mCode.get());
        const VmClass* currentClass = object.getType().isObject() ? object.getClass() : nullptr;
        VM_CHECK(currentClass);
        jumpToMethod(*currentClass, index);
        // The target object is pushed as the method's receiver after the jump to its first
        // instruction.
        mStackOps->pushData(object);
        mResumable = true;
        // A budget of 1 returns a time slice without running. A budget of 0 runs without a limit
        // and is never kept resumable. A budget of 5 runs with 4.
        result = budget == 1 ? EXIT_TIMESLICE : run(budget == 0 ? 0 : budget - 1);
        if (budget == 0)
            mResumable = false;
    } catch (const VmException& e) {
        reportAbort(e.getMessage());
    } catch (const std::exception& e) {
        reportAbort(e.what());
    } catch (...) {
        reportAbort("unknown exception");
    }
    // Only a yield, a breakpoint or a time slice can be resumed. Every other result ends the call.
    if (!(result == EXIT_YIELD || result == EXIT_BREAKPOINT || result == EXIT_TIMESLICE))
        mResumable = false;
    if (mResumable) {
        // A later run resumes this call; when that run ends for good, it unwinds.
        if (mInvokeNesting == 1)
            mSuspended = saved;
        return result;
    }
    // A run that cannot resume (an unlimited run that yielded included) leaves no frames
    // behind and gives the caller its context back.
    if (result != EXIT_RANUNTILRETURN)
        unwindTo(saved, result);
    return result;
}

namespace {

std::string handlerText(const VmData& handler)
{
    std::ostringstream text;
    text << handler;
    return text.str();
}

} // namespace

int32_t VirtualMachine::invokeHandler(const VmData& handler, int32_t budget)
{
    // findVM gives null when the handler's machine no longer exists.
    if (handler.findVM() == nullptr) {
        logClass('e', "VirtualMachine::invokeHandler(): VM is dead for handler " + handlerText(handler));
        return EXIT_DEADVM;
    }
    if (!handler.isa(VMHANDLER) || handler.getInt() == 0) {
        ErrorLog::error("VirtualMachine::invokeHandler(): handler.isa(VMHANDLER) failed\n");
        return EXIT_BADTARGET;
    }
    // Member 0 is the object and member 1 the method index. The object is held locally so that
    // invokeMethod has a target it can point to.
    VmData object = handler[0];
    if (object.findVM() == nullptr) {
        logClass('e', "VirtualMachine::invokeHandler(): VM is dead for handler's object " +
                          handlerText(handler));
        return EXIT_DEADVM;
    }
    const VmData& methodID = handler[1];
    if (!object.getType().isObject() || !methodID.isa(VMINT)) {
        ErrorLog::error("VirtualMachine::invokeHandler(): handlerObj.isObject() && "
                        "methodID.isa(VMINT) failed\n");
        return EXIT_BADTARGET;
    }
    return invokeMethod(methodID.getInt(), &object, budget);
}

void VirtualMachine::callDestroy(const VmData& object)
{
    // The destructor resets mStackOps, so destroy calls made during destruction do nothing.
    if (!mStackOps || !object.getType().isObject())
        return;
    const VmClass* cls = object.getClass();
    if (cls == nullptr || cls->getDestroyMethod() == -1)
        return;
    VmData target = object;
    // A budget of 0 runs destroy to its end without a tick limit.
    invokeMethod(cls->getDestroyMethod(), &target, 0);
}

void VirtualMachine::reset()
{
    // The call stack is left as it is; only the pc and the operand stack are cleared.
    mPC = 0;
    mStackOps->clear();
}

bool VirtualMachine::isInstanceOf(const VmData& value, const std::string& className)
{
    if (!mCode)
        return false;
    return isInstanceOfClassID(value, vmcode::classIDByName(*mCode, className));
}

bool VirtualMachine::isInstanceOfClassID(const VmData& value, VmClassID classID)
{
    if (!value.getType().isObject())
        return false;
    const VmClass* dataClass = value.getClass();
    return dataClass != nullptr && dataClass->isSubclassOf(classID);
}

VmData VirtualMachine::getNamedData(uint16_t table, const std::string& className,
                                    const std::string& name)
{
    // Tables grow on demand. For example, table 3 on an empty vector makes the size 4.
    if (table >= mNamedData.size())
        mNamedData.resize(static_cast<std::size_t>(table) + 1);
    // The lookup adds a null entry for a new name. A failed creation leaves that entry null, so
    // the next request tries again.
    VmData& stored = mNamedData[table][name];
    if (!stored.isNull())
        return stored;
    if (!mCode || !vmcode::isSubclass(*mCode, className, "NamedData")) {
        ErrorLog::error("VirtualMachine::getNamedData(%u, %s, %s): class isn't derived from NamedData\n",
                        table, className.c_str(), name.c_str());
        return VmData();
    }
    if (allocateAndClearObject(className) == -1) {
        ErrorLog::error("VirtualMachine::getNamedData(%u, %s, %s): can't instantiate this class\n",
                        table, className.c_str(), name.c_str());
        return VmData();
    }
    VmData object;
    mStackOps->popData(object);
    // The object is stored before init runs, so a lookup of the same name from within init finds
    // it instead of making a second one.
    mNamedData[table][name] = object;
    const uint32_t height = mStackOps->size();
    {
        Qelsub init(this, &object);
        init.pushString(name);
        init.call("init");
    }
    // Whatever init left on the stack, its result included, is trimmed off.
    mStackOps->popToSize(height); // init's result is not wanted
    return object;
}

void VirtualMachine::printState(std::ostream& out)
{
    out << "in VM " << getID() << " running " << mName << std::endl;
    out << "  call stack:" << std::endl;
    const int32_t count = mCallStack.size();
    if (count == 0) {
        out << "    empty" << std::endl;
    } else {
        // Frame 0 is skipped. Each frame's position is the next frame's return pc, and the newest
        // frame uses mPC. For example, with 3 frames, frame 1 shows frame 2's returnPC and frame 2
        // shows mPC.
        for (int32_t i = 1; i < count; ++i) {
            const CallFrame& frame = mCallStack.at(i);
            const bool newest = i == count - 1;
            const int32_t pc = newest ? mPC : mCallStack.at(i + 1).returnPC;
            const VmCode* code = newest ? mCode.get() : mCallStack.at(i + 1).code;
            out << "    at offset " << std::hex << pc << std::dec << " in ";
            if (frame.thisObject.getType().isObject())
                out << frame.thisObject.getClassName();
            else
                out << "<<no stack frame>>";
            out << " from " << (code != nullptr ? code->getName() : std::string("<<no code>>"))
                << std::endl;
        }
    }
    out << "  data stack:" << std::endl;
    mStackOps->dumpStack(out);
}
