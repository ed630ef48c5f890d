#pragma once

#include "numbers/Profile.h"

#include <cstdint>
#include <vector>

namespace kestro::testing {

// The slow, obviously complete way to the kept sum of a pool: every sorted pool is
// visited once as a kept block with low and high blocks around it and weighed by its
// multinomial coefficient n! / (r1! r2! ...), in extended precision. It serves the
// tests as an independent check of dice::keptSum.
class ReferencePoolEnumeration {
public:
    // n rolls of `die` (normalised, always defined), `highest` and `lowest` dropped.
    static Profile keptSum(const Profile& die, unsigned n, unsigned highest, unsigned lowest) {
        Profile result;
        const std::vector<Evaluation> faces = die.evaluations();
        const unsigned m = static_cast<unsigned>(faces.size());
        std::vector<long double> value, probability;
        for (const Evaluation& e : faces) {
            value.push_back(e.quantity().toDouble());
            probability.push_back(e.weight().toDouble());
        }
        std::vector<long double> factorial(n + 1, 1);
        for (unsigned k = 1; k <= n; ++k) factorial[k] = factorial[k - 1] * k;

        const unsigned kept = n - highest - lowest;
        std::vector<unsigned> s(n, 0);
        std::vector<Evaluation> outcomes;
        do {
            const unsigned kmin = s[lowest], kmax = s[lowest + kept - 1];
            long double sum = 0, pk = 1;
            for (unsigned j = lowest; j < lowest + kept; ++j) {
                sum += value[s[j]];
                pk *= probability[s[j]];
            }
            long double total = 0;
            fill(s, n - highest, highest, kmax);
            do {
                long double ph = 1;
                for (unsigned j = n - highest; j < n; ++j) ph *= probability[s[j]];
                fill(s, 0, lowest, 0);
                do {
                    long double pl = 1;
                    for (unsigned j = 0; j < lowest; ++j) pl *= probability[s[j]];
                    total += pk * ph * pl * coefficient(s, factorial);
                } while (advance(s, 0, lowest, 0, kmin));
            } while (advance(s, n - highest, highest, kmax, m - 1));
            outcomes.emplace_back(Decimal::fromDouble(static_cast<double>(sum)),
                                  Decimal::fromDouble(static_cast<double>(total)));
        } while (advance(s, lowest, kept, 0, m - 1));
        result.addEvaluations(outcomes);
        return result;
    }

private:
    static void fill(std::vector<unsigned>& s, unsigned from, unsigned length, unsigned v) {
        for (unsigned j = from; j < from + length; ++j) s[j] = v;
    }

    // The next non-decreasing block with values lo to hi, or false after the last.
    static bool advance(std::vector<unsigned>& s, unsigned from, unsigned length, unsigned lo, unsigned hi) {
        if (length == 0) return false;
        unsigned* b = s.data() + from;
        for (unsigned j = 0; j + 1 < length; ++j) {
            if (b[j] < b[j + 1]) {
                ++b[j];
                for (unsigned k = 0; k < j; ++k) b[k] = lo;
                return true;
            }
        }
        if (b[length - 1] < hi) {
            ++b[length - 1];
            for (unsigned k = 0; k + 1 < length; ++k) b[k] = lo;
            return true;
        }
        return false;
    }

    static long double coefficient(const std::vector<unsigned>& s, const std::vector<long double>& factorial) {
        long double c = factorial[s.size()];
        std::size_t run = 1;
        for (std::size_t j = 1; j <= s.size(); ++j) {
            if (j < s.size() && s[j] == s[j - 1]) {
                ++run;
            } else {
                c /= factorial[run];
                run = 1;
            }
        }
        return c;
    }
};

}  // namespace kestro::testing
