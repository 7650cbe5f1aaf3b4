#pragma once
// Typed little-endian field codecs: every value of a chunk file, in chunk headers and
// chunk data alike, is read and written through one of these.

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "chuff/ChuffErrors.h"

// An output stream and the number of bytes written through it so far.
struct CountedOutput {
    explicit CountedOutput(std::ostream& out) : stream(&out) {}
    void put(const char* bytes, std::size_t n);

    std::ostream* stream;
    uint32_t count = 0;
};

class ChuffField : public Traceable<99> {
public:
    ChuffField() = default;
    ChuffField(const ChuffField&) = default;
    ChuffField& operator=(const ChuffField&) = default;

    virtual uint32_t size() const = 0;
    virtual void write(CountedOutput& out) const = 0;
    // False on a short read; the stream keeps its fail state for the caller.
    virtual bool read(std::istream& in) = 0;
    virtual std::ostream& print(std::ostream& out) const = 0;
    virtual ~ChuffField() = default;

protected:
    // The debug trace of a successful read.
    void traceRead() const;
};

// Base of the binary integers: a 32-bit holder.
class xbin : public ChuffField {
public:
    uint32_t size() const override { return 0; }
    void write(CountedOutput&) const override {}
    bool read(std::istream&) override { return false; }
    std::ostream& print(std::ostream& out) const override;

    uint32_t holder() const { return mHolder; }
    void setHolder(uint32_t value) { mHolder = value; }
    // The holder cut to the field's width, as an unsigned number.
    uint32_t unsignedValue() const;

protected:
    bool readLittleEndian(std::istream& in, uint32_t width);
    void writeLittleEndian(CountedOutput& out, uint32_t width) const;

    uint32_t mHolder = 0;
};

class xbin1 : public xbin {
public:
    uint32_t size() const override { return 1; }
    void write(CountedOutput& out) const override;
    // Sign-extends the byte into the holder.
    bool read(std::istream& in) override;
};

class xbin2 : public xbin {
public:
    uint32_t size() const override { return 2; }
    void write(CountedOutput& out) const override;
    bool read(std::istream& in) override;
};

class xbin4 : public xbin {
public:
    uint32_t size() const override { return 4; }
    void write(CountedOutput& out) const override;
    bool read(std::istream& in) override;
};

// Unsigned integer of the base's width; its value is the holder's low bytes.
template <class Base, class T>
class ubinN : public Base {
public:
    ubinN() = default;
    explicit ubinN(T value) { set(value); }

    T value() const { return static_cast<T>(this->mHolder); }
    void set(T value) { this->mHolder = static_cast<uint32_t>(value); }
    std::ostream& print(std::ostream& out) const override
    {
        return out << static_cast<uint32_t>(value());
    }
};

// Signed integer of the base's width: U is the unsigned type of that width.
template <class Base, class T, class U>
class binN : public Base {
public:
    binN() = default;
    explicit binN(T value) { set(value); }

    T value() const { return static_cast<T>(static_cast<U>(this->mHolder)); }
    void set(T value) { this->mHolder = static_cast<U>(value); }
    std::ostream& print(std::ostream& out) const override
    {
        return out << static_cast<int32_t>(value());
    }
};

class bool1 : public ubinN<xbin1, uint8_t> {
public:
    bool1() = default;
    explicit bool1(bool value) : ubinN<xbin1, uint8_t>(value ? 1 : 0) {}
    bool isTrue() const { return value() != 0; }
};

class float4 : public ChuffField {
public:
    float4() = default;
    explicit float4(float value) : mValue(value) {}

    uint32_t size() const override { return 4; }
    void write(CountedOutput& out) const override;
    bool read(std::istream& in) override;
    std::ostream& print(std::ostream& out) const override { return out << mValue; }

    float value() const { return mValue; }
    void set(float value) { mValue = value; }

private:
    float mValue = 0.0f;
};

class ChuffStringField : public ChuffField {
public:
    ChuffStringField() = default;
    explicit ChuffStringField(std::string value) : mValue(std::move(value)) {}

    uint32_t size() const override { return 0; }
    void write(CountedOutput&) const override {}
    bool read(std::istream&) override { return false; }
    std::ostream& print(std::ostream& out) const override { return out << mValue; }

    std::string getString() const { return mValue; }
    void setString(std::string value) { mValue = std::move(value); }

    // The length field, then as many characters as it holds (zero-padded).
    void writeWithLength(CountedOutput& out, const xbin& lengthField) const;
    // Exactly n bytes into the value; on a short read the value is kept.
    bool readChars(std::istream& in, uint32_t n);

protected:
    std::string mValue;
};

class fstring : public ChuffStringField {
public:
    explicit fstring(uint32_t width, std::string value = std::string())
        : ChuffStringField(std::move(value)), mWidth(width)
    {
    }

    uint32_t size() const override { return mWidth; }
    void write(CountedOutput& out) const override;
    // Keeps every byte, padding included.
    bool read(std::istream& in) override;

    uint32_t width() const { return mWidth; }

private:
    uint32_t mWidth;
};

using ChuffU8 = ubinN<xbin1, uint8_t>;
using ChuffU16 = ubinN<xbin2, uint16_t>;
using ChuffU32 = ubinN<xbin4, uint32_t>;
using ChuffI16 = binN<xbin2, int16_t, uint16_t>;
using ChuffI32 = binN<xbin4, int32_t, uint32_t>;

// A string led by its length in a field of LengthField's width.
template <class LengthField>
class lstring : public ChuffStringField {
public:
    lstring() = default;
    explicit lstring(std::string value) : ChuffStringField(std::move(value)) {}

    static constexpr uint32_t maxLength()
    {
        return sizeof(decltype(LengthField().value())) == 1 ? 0xFFu : 0xFFFFu;
    }

    uint32_t size() const override
    {
        return LengthField().size() + static_cast<uint32_t>(mValue.size());
    }
    // A value too long for its length prefix is refused rather than cut.
    void write(CountedOutput& out) const override
    {
        if (mValue.size() > maxLength())
            throw ChuffOError();
        LengthField length;
        length.setHolder(static_cast<uint32_t>(mValue.size()));
        writeWithLength(out, length);
    }
    bool read(std::istream& in) override
    {
        LengthField length;
        if (!length.read(in))
            return false;
        if (!readChars(in, static_cast<uint32_t>(length.value())))
            return false;
        traceRead();
        return true;
    }
};

using lstring8 = lstring<ChuffU8>;
using lstring16 = lstring<ChuffU16>;
