#pragma once
// Readers of class-file chunks that are a plain sequence of records ("II", "IC", "FI",
// "FC", "SS"). A record cut off at the end of the chunk just ends the sequence.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "chuff/ChuffField.h"
#include "chuff/ChuffReader.h"
#include "chuff/ClassFileChunkReaders.h"
#include "util/ErrorLog.h"

// Receives the records of one chunk.
template <class T>
class VMFArrayChunkReaderFunctor {
public:
    virtual ~VMFArrayChunkReaderFunctor() = default;
    virtual void reserve(uint32_t) {}
    virtual void append(const T& record) = 0;
    // Shared by the whole functor family, so that a chunk read this way counts as read.
    virtual ChuffObj* result()
    {
        static ChuffObj dummy;
        return &dummy;
    }
};

// Appends each record's value to a vector.
template <class Field, class Value>
class VectorAppend : public VMFArrayChunkReaderFunctor<Field> {
public:
    explicit VectorAppend(std::vector<Value>& target) : mTarget(&target) {}
    void reserve(uint32_t count) override
    {
        if (mTarget->capacity() < count)
            mTarget->reserve(count);
    }
    void append(const Field& record) override { mTarget->push_back(static_cast<Value>(record.value())); }

private:
    std::vector<Value>* mTarget;
};

// One string constant: its ID and its text.
class IDStringPair : public ChuffField {
public:
    IDStringPair() = default;
    IDStringPair(uint16_t id, std::string text) : mID(id), mText(std::move(text)) {}

    uint32_t size() const override { return mID.size() + mText.size(); }
    void write(CountedOutput& out) const override
    {
        mID.write(out);
        mText.write(out);
    }
    bool read(std::istream& in) override { return mID.read(in) && mText.read(in); }
    std::ostream& print(std::ostream& out) const override
    {
        mID.print(out) << ',';
        return mText.print(out);
    }

    uint16_t id() const { return mID.value(); }
    std::string text() const { return mText.getString(); }

private:
    ChuffU16 mID;
    lstring8 mText;
};

// Stores each text at the index of its ID, growing the vector as needed.
class StoreIDStringInto : public VMFArrayChunkReaderFunctor<IDStringPair> {
public:
    explicit StoreIDStringInto(std::vector<std::string>& target) : mTarget(&target) {}
    void reserve(uint32_t count) override
    {
        if (mTarget->capacity() < count)
            mTarget->reserve(count);
    }
    void append(const IDStringPair& record) override
    {
        if (mTarget->size() < static_cast<std::size_t>(record.id()) + 1)
            mTarget->resize(static_cast<std::size_t>(record.id()) + 1);
        (*mTarget)[record.id()] = record.text();
    }
    ~StoreIDStringInto() override = default;

private:
    std::vector<std::string>* mTarget;
};

template <class T, class F>
class VMFArrayChunkReader : public ChuffChunkReader {
public:
    VMFArrayChunkReader(ChuffReader& owner, const std::string& type, F functor)
        : ChuffChunkReader(owner, type), mFunctor(std::move(functor))
    {
    }

    ChuffObj* readData(ChuffChunkHeader& header, ChuffObj*, uint32_t length, std::istream& data) override
    {
        const uint32_t estimate = length / T().size();
        mFunctor.reserve(estimate);
        const bool trace = ErrorLog::isEnabled('v');
        if (trace) {
            std::ostringstream out;
            out.imbue(std::locale::classic());
            out << header.type << " chunk: probably " << estimate << " items";
            ErrorLog::writeLine(out.str());
        }
        for (;;) {
            T record;
            if (!record.read(data))
                break;
            mFunctor.append(record);
            if (trace) {
                std::ostringstream out;
                out.imbue(std::locale::classic());
                out << "  ";
                record.print(out);
                ErrorLog::writeLine(out.str());
            }
        }
        return mFunctor.result();
    }

private:
    F mFunctor;
};

template <class Field, class Value>
using VMFVectorReader = VMFArrayChunkReader<Field, VectorAppend<Field, Value>>;

using VMFU16VectorReader = VMFVectorReader<ChuffU16, uint16_t>;  // "II", "FI"
using VMFI32VectorReader = VMFVectorReader<ChuffI32, int32_t>;   // "IC"
using VMFFloatVectorReader = VMFVectorReader<float4, float>;     // "FC"
using StringReader = VMFArrayChunkReader<IDStringPair, StoreIDStringInto>; // "SS"
