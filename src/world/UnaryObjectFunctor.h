#pragma once
// A pass over the objects of one class pool: the pool calls apply(ID, object) for every
// object; the template casts to its class and calls the typed operation, skipping objects
// of another class.

#include <cstdint>

#include "world/AbstractWorldObject.h"

class UnaryObjectFunctorBase {
public:
    virtual ~UnaryObjectFunctorBase() = default;
    virtual void apply(int32_t id, AbstractWorldObject& object) = 0;
};

template <class T>
class UnaryObjectFunctor : public UnaryObjectFunctorBase {
public:
    void apply(int32_t id, AbstractWorldObject& object) final
    {
        if (T* typed = dynamic_cast<T*>(&object))
            apply(id, *typed);
    }
    virtual void apply(int32_t id, T& object) = 0;
};
