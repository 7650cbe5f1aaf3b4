#pragma once
// The constant pool of one compilation: each distinct integer, float and string literal
// that the code loads, with its use count. When the class file is written the entries are
// numbered from the most used down, so that the most used get the short load form.

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "language/Operand.h"

class ConstantLists;

// The pool's order of floats: numbers by value, then NaNs; floats of equal value (0.0 and
// -0.0) and NaNs by their bits. Each bit pattern is its own constant: a NaN is never taken
// for another entry, which comparing NaN by value alone would do.
inline bool floatLess(float a, float b)
{
    const bool aIsNaN = std::isnan(a);
    if (aIsNaN != std::isnan(b))
        return !aIsNaN;
    if (!aIsNaN && a != b)
        return a < b;
    return std::bit_cast<uint32_t>(a) < std::bit_cast<uint32_t>(b);
}

class ConstantBase {
public:
    ConstantBase() = default;
    ConstantBase(const ConstantBase&) = default;
    ConstantBase& operator=(const ConstantBase&) = default;
    virtual ~ConstantBase() = default;

    // Adds the constant, under its pool index, to the class file's constant chunks.
    virtual void addToLists(ConstantLists& lists, uint16_t index) const = 0;
    // 0 integer, 1 float, 2 string.
    virtual int kind() const = 0;
    // The pool's order: by kind, then by value.
    virtual bool less(const ConstantBase& other) const = 0;
    virtual void print(std::ostream& out) const = 0;
    virtual std::string text() const = 0;
    virtual std::unique_ptr<ConstantBase> clone() const = 0;
};

template <class T>
class Constant : public ConstantBase {
public:
    explicit Constant(T value) : mValue(std::move(value)) {}

    void addToLists(ConstantLists& lists, uint16_t index) const override;
    int kind() const override
    {
        if constexpr (std::is_same_v<T, int32_t>)
            return 0;
        else if constexpr (std::is_same_v<T, float>)
            return 1;
        else
            return 2;
    }
    bool less(const ConstantBase& other) const override
    {
        if (kind() != other.kind())
            return kind() < other.kind();
        if constexpr (std::is_same_v<T, float>)
            return floatLess(mValue, static_cast<const Constant<T>&>(other).mValue);
        else
            return mValue < static_cast<const Constant<T>&>(other).mValue;
    }
    void print(std::ostream& out) const override { out << mValue; }
    // Integers in decimal, floats in the stream's default format, strings quoted.
    std::string text() const override;
    std::unique_ptr<ConstantBase> clone() const override { return std::make_unique<Constant<T>>(*this); }

    const T& value() const { return mValue; }

protected:
    T mValue;
};

template <>
void Constant<int32_t>::addToLists(ConstantLists& lists, uint16_t index) const;
template <>
void Constant<float>::addToLists(ConstantLists& lists, uint16_t index) const;
template <>
void Constant<std::string>::addToLists(ConstantLists& lists, uint16_t index) const;
template <>
std::string Constant<int32_t>::text() const;
template <>
std::string Constant<float>::text() const;
template <>
std::string Constant<std::string>::text() const;

// The class of string constants (Constant<std::string> itself is never pooled).
class ConstantString : public Constant<std::string> {
public:
    explicit ConstantString(std::string value) : Constant<std::string>(std::move(value)) {}
    void addToLists(ConstantLists& lists, uint16_t index) const override;
    std::unique_ptr<ConstantBase> clone() const override { return std::make_unique<ConstantString>(*this); }
};

class ConstantPool {
public:
    struct Entry {
        uint32_t useCount = 0;
        uint32_t index = 0; // assigned by sortByUse; 16 bits in the file
    };

    // Designates one pool entry; entries never move while the pool exists.
    class handle : public Operand {
    public:
        handle() = default;
        handle(const ConstantBase* constant, const Entry* entry) : mConstant(constant), mEntry(entry) {}
        std::string text() const override { return mConstant != nullptr ? mConstant->text() : std::string(); }
        uint32_t index() const { return mEntry != nullptr ? mEntry->index : 0; }
        const ConstantBase* constant() const { return mConstant; }
        bool valid() const { return mConstant != nullptr; }

    private:
        const ConstantBase* mConstant = nullptr;
        const Entry* mEntry = nullptr;
    };

    struct SortedEntry {
        const ConstantBase* constant;
        Entry* entry;
    };

    ConstantPool() = default;
    ConstantPool(const ConstantPool&) = delete;
    ConstantPool& operator=(const ConstantPool&) = delete;

    handle add(int32_t value);
    handle add(float value);
    handle add(const std::string& value);

    // Numbers the entries 0, 1, ... by use count, largest first; entries of equal count
    // keep the pool's order.
    std::vector<SortedEntry> sortByUse();

    // The problem that keeps the pool out of a class file (too many constants, a chunk
    // longer than 65535 bytes), or an empty text.
    std::string checkLimits() const;

    std::size_t size() const { return mEntries.size(); }
    void clear() { mEntries.clear(); }

private:
    struct Less {
        bool operator()(const std::unique_ptr<ConstantBase>& a, const std::unique_ptr<ConstantBase>& b) const
        {
            return a->less(*b);
        }
    };

    handle add(const ConstantBase& constant);

    std::map<std::unique_ptr<ConstantBase>, Entry, Less> mEntries;
};
