#pragma once
// A source for statement tests: class B with a private member p, an init(a as integer), a
// sub destroy and a function f(x as integer) as integer, and class className extends B
// whose "sub run()" (opened on line 11) holds the given body.

#include <string>

inline std::string inRunOf(const std::string& className, const std::string& body)
{
    return "class B\n"
           "  private p as integer\n"
           "  sub init(a as integer)\n"
           "  end sub\n"
           "  sub destroy()\n"
           "  end sub\n"
           "  function f(x as integer) as integer\n"
           "  end function\n"
           "end class\n"
           "class " + className + " extends B\n"
           "  sub run()\n" +
           body + "  end sub\nend class\n";
}
