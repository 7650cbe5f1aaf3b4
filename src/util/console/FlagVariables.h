#pragma once
// The bool game variables that console commands switch. `name` must live as long as the
// process (a literal): game variables keep the pointer.

// False, and `value` untouched, when the variable does not exist.
bool findFlag(const char* name, bool& value);
// Raises std::domain_error with the name when the variable does not exist.
bool getFlag(const char* name);
// Creates the variable when it does not exist.
void setFlag(const char* name, bool value);
