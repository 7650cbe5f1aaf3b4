#pragma once
// Polynomials with integer coefficients evaluated in extended precision, and the Bernstein
// basis polynomials C(d, i) u^i (1 - u)^(d - i) of Bezier segments, with their
// coefficients expanded.

#include <cstddef>
#include <vector>

template <typename T>
class Polynomial {
public:
    Polynomial() = default;
    explicit Polynomial(std::vector<T> coefficients) : mCoefficients(std::move(coefficients)) {}
    virtual ~Polynomial() = default;

    // Horner's rule; no coefficients gives 0.
    virtual long double evaluate(double u) const
    {
        const std::size_t n = mCoefficients.size();
        if (n == 0)
            return 0.0L;
        long double s = 0.0L;
        for (std::size_t k = n - 1; k >= 1; --k)
            s = (s + mCoefficients[k]) * u;
        return s + mCoefficients[0];
    }

    Polynomial& operator*=(T factor)
    {
        for (T& c : mCoefficients)
            c *= factor;
        return *this;
    }

    // The product by convolution: n + m - 1 coefficients.
    Polynomial& operator*=(const Polynomial& other)
    {
        if (mCoefficients.empty() || other.mCoefficients.empty()) {
            mCoefficients.clear();
            return *this;
        }
        std::vector<T> product(mCoefficients.size() + other.mCoefficients.size() - 1, T(0));
        for (std::size_t i = 0; i < mCoefficients.size(); ++i)
            for (std::size_t j = 0; j < other.mCoefficients.size(); ++j)
                product[i + j] += mCoefficients[i] * other.mCoefficients[j];
        mCoefficients = std::move(product);
        return *this;
    }

    const std::vector<T>& getCoefficients() const { return mCoefficients; }

protected:
    std::vector<T> mCoefficients;
};

template <typename T>
class BezierBasis : public Polynomial<T> {
public:
    BezierBasis() = default;
    // Basis polynomial i of degree d.
    BezierBasis(int degree, int i)
    {
        this->mCoefficients = {T(1)};
        const Polynomial<T> u(std::vector<T>{T(0), T(1)});
        const Polynomial<T> oneMinusU(std::vector<T>{T(1), T(-1)});
        for (int k = 0; k < i; ++k)
            *this *= u;
        for (int k = i; k < degree; ++k)
            *this *= oneMinusU;
        *this *= binomial(degree + 1, i);
    }

    // C(n - 1, k), from row n - 1 of Pascal's triangle.
    static T binomial(int n, int k)
    {
        std::vector<T> row{T(1)};
        for (int r = 1; r < n; ++r) {
            std::vector<T> next(row.size() + 1, T(1));
            for (std::size_t j = 1; j < row.size(); ++j)
                next[j] = row[j - 1] + row[j];
            row = std::move(next);
        }
        return k >= 0 && static_cast<std::size_t>(k) < row.size() ? row[static_cast<std::size_t>(k)] : T(0);
    }
};
