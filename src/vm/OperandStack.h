#pragma once
// The machine's value stack of 1024 cells, with one in-place operation per arithmetic,
// logic, conversion and comparison opcode. Errors raise VM exceptions.

#include <cstdint>
#include <memory>

#include "vm/VmData.h"

class OperandStack {
public:
    static constexpr int32_t CAPACITY = 1024;

    OperandStack();
    ~OperandStack();
    OperandStack(const OperandStack&) = delete;
    OperandStack& operator=(const OperandStack&) = delete;

    bool isEmpty() const { return mTop == mBase; }
    int32_t size() const { return mCount; }
    void clear() { popToSize(0); }
    void popToSize(int32_t n);

    void push(const VmData& value)
    {
        if (mCount >= mCapacity) [[unlikely]] {
            overflow();
            return;
        }
        *mTop = value;
        ++mTop;
        ++mCount;
    }
    void push(VmData&& value)
    {
        if (mCount >= mCapacity) [[unlikely]] {
            overflow();
            return;
        }
        *mTop = std::move(value);
        ++mTop;
        ++mCount;
    }
    VmData& top()
    {
        if (mCount == 0) [[unlikely]]
            underflow(97);
        return mTop[-1];
    }
    void removeTop()
    {
        if (mCount == 0) [[unlikely]]
            underflow(87);
        --mTop;
        --mCount;
        // Released from outside the cell: a destroy call started by the release may push.
        VmData old(std::move(*mTop));
    }
    VmData pop()
    {
        if (mCount == 0) [[unlikely]]
            underflow(97);
        --mTop;
        --mCount;
        return std::move(*mTop); // leaves the cell null
    }
    // The cell at depth n (0 = top); throws VmUnderflow outside the stack.
    VmData& peek(int32_t depth);

    void dup();
    void get(int32_t n);
    void swap();
    void bubble(int32_t n);
    void sink(int32_t n);

    void iadd();
    void isub();
    void imul();
    void idiv();
    void irem();
    void ishl();
    void ishr();
    void iushr();
    void iand();
    void ior();
    void ixor();
    void icmp();
    void fadd();
    void fsub();
    void fmul();
    void fdiv();
    void fcmp();
    void ineg();
    void inot();
    void fneg();
    void i2f();
    void f2i();
    void iseq();
    void isne();
    void islt();
    void isle();
    void isgt();
    void isge();
    void ocmp();

private:
    friend class VirtualMachine; // the interpreter's fast paths work on the cells in place

    [[noreturn]] static void underflow(int line);
    [[noreturn]] static void invalidType(int line, const char* text);
    static void overflow();

    // Pops the right operand b and checks both operands' types; returns a, the left one.
    VmData& binaryOperands(VmType required, int underflowLine, int typeLine, const char* text,
                           int32_t& b);
    VmData& unaryOperand(VmType required, int underflowLine, int typeLine, const char* text);
    void test(int line, const char* text, bool (*holds)(int32_t));
    void shiftRaw(VmData* to, const VmData* from);

    VmData* mTop;
    VmData* mBase;
    int32_t mCapacity = CAPACITY;
    int32_t mCount = 0;
    std::unique_ptr<VmData[]> mCells;
};
