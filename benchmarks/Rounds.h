#pragma once
// What every comparing benchmark does: the sides take turns going first, round by round,
// so that neither always runs on the caches the other warmed, and the figures are the
// min and median of the rounds.
#include <algorithm>
#include <vector>

namespace bench {

struct Spread {
    double min, median;
};

inline Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2]};
}

// Runs a and b in round `round`: a first in even rounds, b first in odd ones.
template <class A, class B> void inTurns(int round, A&& a, B&& b)
{
    if (round % 2 == 0) {
        a();
        b();
    } else {
        b();
        a();
    }
}

} // namespace bench
