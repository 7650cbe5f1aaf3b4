#include "language/QelParser.h"

#include <fstream>
#include <vector>

#include "language/CodeGen.h"
#include "language/CodeStream.h"
#include "language/CompilerError.h"
#include "language/InternalError.h"
#include "language/Types.h"
#include "language/parser/QelYaccClass.h"
#include "util/ErrorLog.h"
#include "util/StringUtil.h"

namespace {

std::unique_ptr<QelParser>& instanceSlot()
{
    static std::unique_ptr<QelParser> instance;
    return instance;
}

} // namespace

void resetCompilerGlobals()
{
    resetCodeStreamState();
    TypeList::instance().reset();
}

QelParser& QelParser::getInstance()
{
    std::unique_ptr<QelParser>& slot = instanceSlot();
    if (!slot)
        slot.reset(new QelParser());
    return *slot;
}

void QelParser::reset()
{
    instanceSlot().reset();
    resetCompilerGlobals();
}

QelParser::QelParser()
    : mClassCache(std::make_unique<VMFCache>()), mClassTable(std::make_unique<ClassSymbolTable>(mClassCache.get()))
{
    resetCompilerGlobals();
}

QelParser::~QelParser()
{
    // Nodes refer to symbols and symbols to nodes: free the tree first, then the classes.
    mArena.clear();
    mClassTable.reset();
    mClassCache.reset();
}

ClassSymbol* QelParser::getCurrentClass() const
{
    if (mCurrentClass == nullptr)
        QEL_INTERNAL_ERROR("mCurrentClass");
    return mCurrentClass;
}

std::string QelParser::getSearchPath() const
{
    return mClassCache->getSearchPath();
}

const char* QelParser::getSourceFileName() const
{
    static std::string name;
    std::vector<std::string> parts;
    splitPath(mSourcePath, parts);
    parts[3] = ".qel";
    name = parts[0] + parts[1] + parts[2] + parts[3];
    return name.c_str();
}

int32_t QelParser::parseFile(const char* sourcePath)
{
    mSourcePath = sourcePath != nullptr ? sourcePath : "";
    std::ifstream in(mSourcePath, std::ios::binary);
    // The game compiles players' vehicles: a failure is logged, never an assertion report
    // (which would end the game), and the compilation reports it as a missing class.
    if (!in) {
        ErrorLog::error("parser error '%s'\n", ("cannot open " + mSourcePath).c_str());
        return -2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    QelYaccClass parser(text.str());
    try {
        if (!parser.parse()) {
            ErrorLog::error("parser error '%s'\n", parser.failure().c_str());
            return -2;
        }
    } catch (const CompilerError&) {
        // Counted and written already.
    }
    return 0;
}

bool QelParser::generate(CodeStream& code)
{
    return generateCode(*mClassTable, code);
}
