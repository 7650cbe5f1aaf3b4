// Until the texture table lands: texture names are not resolved.
#include <string>
int materialTextureIndex(const std::string&)
{
    return 0;
}
