#pragma once

// Rolls: outcomes of a profile drawn by weight, and the history of those drawn, kept by
// whoever rolls (the desktop program's roll pipeline, a report that rolls) so that an
// expression shared through the dictionary never changes by being rolled.
//   RollHistory rolls;  rolls.roll(profileOf3d6);  rolls.rolls().size() == 1

#include "numbers/Evaluation.h"
#include "numbers/Profile.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace kestro {

// `count` draws from `profile` as positions in its rawEvaluations(), its size standing
// for (NaN, 0): the same random values and outcomes as `count` calls of
// RollHistory::roll, recording nothing. Each is found in one cumulative table by
// binary search, or in a large batch by its random value alone.
std::vector<std::size_t> drawPositions(const Profile& profile, std::size_t count);

class RollHistory {
public:
    // Draws one outcome by weight with one nextRandom() and records it; an empty
    // profile gives (NaN, 0) without drawing.
    Evaluation roll(const Profile& profile);
    // `count` draws, the same as `count` calls of roll() (the same random values,
    // outcomes and records).
    std::vector<Evaluation> drawEvaluations(const Profile& profile, std::size_t count);
    // The same draws as positions, as drawPositions above, recorded all the same.
    std::vector<std::size_t> drawPositions(const Profile& profile, std::size_t count);

    // Every outcome drawn, oldest first.
    const std::vector<Evaluation>& rolls() const { return rolls_; }
    void setRolls(std::vector<Evaluation> rolls) { rolls_ = std::move(rolls); }
    void clear() { rolls_.clear(); }

private:
    std::vector<Evaluation> rolls_;
};

}  // namespace kestro
