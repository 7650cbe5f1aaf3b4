#pragma once
// The maker of a holo box's bricks: one brick per class file or per script proxy, of the
// kind the box shows.

#include <string>

#include "consoleox/HoloBoxBrick.h"

class BrickFactory {
public:
    virtual ~BrickFactory() = default;
    virtual RCPtr<HoloBoxBrick> makeBrickFromFile(const std::string& path) = 0;
    virtual RCPtr<HoloBoxBrick> makeBrickFromProxy(const RCPtr<VMProxy>& proxy) = 0;
};

// A factory of one brick class T made from a path or a proxy.
template <class T>
class BrickFactoryOf : public BrickFactory {
public:
    RCPtr<HoloBoxBrick> makeBrickFromFile(const std::string& path) override { return RCPtr<HoloBoxBrick>(new T(path)); }
    RCPtr<HoloBoxBrick> makeBrickFromProxy(const RCPtr<VMProxy>& proxy) override
    {
        return RCPtr<HoloBoxBrick>(new T(proxy));
    }
};
