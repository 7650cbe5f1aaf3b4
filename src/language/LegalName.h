#pragma once
// Turns text that a player typed (a vehicle's or a user's name) into a legal Qel class
// name, which also names the class's source and class files.

#include <string>

// Spaces become "_", characters other than ASCII letters, digits and "_" go, a leading
// digit gets "My" in front, and a reserved word (built-in or from
// "text/reservedWords.txt") or a name containing "systemobject" gets a "1" appended.
void makeLegalName(std::string& name);
