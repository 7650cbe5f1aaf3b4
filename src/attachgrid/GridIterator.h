#pragma once
// Walkers over the cells under a footprint. done() is asked before every row and every
// cell; the walk stops when it answers true.

#include <cstdint>

class GridIterator {
public:
    virtual ~GridIterator() = default;
    virtual void visit(int32_t& value, int32_t& mark) = 0;
    // A footprint cell outside the array.
    virtual void outside() = 0;
    virtual bool done() = 0;
};

// Makes every visited cell a free attach point.
class GridInitializer : public GridIterator {
public:
    void visit(int32_t& value, int32_t&) override { value = 0; }
    void outside() override {}
    bool done() override { return false; }
};

// Writes a component key into every free visited cell.
class GridRasterizer : public GridIterator {
public:
    explicit GridRasterizer(int32_t key) : mKey(key) {}
    void visit(int32_t& value, int32_t&) override
    {
        if (value == 0)
            value = mKey;
    }
    void outside() override {}
    bool done() override { return false; }

private:
    int32_t mKey;
};

// ok while every visited cell is a free attach point inside the array.
class GridValidator : public GridIterator {
public:
    void visit(int32_t& value, int32_t&) override
    {
        if (value != 0)
            mOk = false;
    }
    void outside() override { mOk = false; }
    bool done() override { return !mOk; }
    bool ok() const { return mOk; }

private:
    bool mOk = true;
};

// Marks every visited cell.
class GridMask : public GridIterator {
public:
    void visit(int32_t&, int32_t& mark) override { mark = 1; }
    void outside() override {}
    bool done() override { return false; }
};
