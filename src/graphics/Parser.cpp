/*
 * Logs which file is loading, then hands it to a fresh ParseCob reader and returns its result.
 */
#include "graphics/Parser.h"

#include "graphics/ParseCob.h"
#include "util/ErrorLog.h"

bool Parser::load(const std::string& fileName, graphics::Structure& structure, PhysicsData* physicsData)
{
    ErrorLog::info("Parser::load: Loading filename '%s'...\n", fileName.c_str());
    ParseCob reader;
    return reader.load(fileName, structure, physicsData);
}
