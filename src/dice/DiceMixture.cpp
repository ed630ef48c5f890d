#include "dice/DiceMixture.h"

#include "dice/BinaryProbability.h"
#include "numbers/EvaluationBudget.h"
#include "numbers/ValueIdentity.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

namespace kestro::dice {

namespace {

// Dice counts and sides read from text saturate at the largest 32-bit integer.
constexpr std::uint64_t kLargestDiceNumber = 2147483647;
// Work units per outcome of one step: its three additions cost about half of what one
// outcome pair of an assimilation does, and the threads share them out.
constexpr std::uint64_t kUnitsPerOutcome = 1;
// The lists a step works on: the running list and the next one; and three of one block.
constexpr std::size_t kListsPerStep = 2;
constexpr std::size_t kBlockListsPerStep = 3;
// Mixtures of this much work (a tenth of a second or more) share their dice among
// at most this many threads.
constexpr long double kWorkForWorkers = 5e6;
constexpr std::size_t kWorkers = 8;
// The browser build runs in one thread: every share is mixed by the thread that asks.
#if defined(__EMSCRIPTEN__) || defined(KESTRO_NO_THREADS)
constexpr bool kStartsThreads = false;
#else
constexpr bool kStartsThreads = true;
#endif

std::uint64_t wholeNumberOf(const Decimal& value) {
    const Decimal magnitude = shortValueOf(value).rounded(0).abs();
    return magnitude.compare(Decimal(static_cast<std::int64_t>(kLargestDiceNumber))) > 0 ? kLargestDiceNumber
                                                                                         : magnitude.toUnsigned();
}

Decimal decimalOf(std::uint64_t n) { return Decimal(static_cast<std::int64_t>(n)); }

// A certain sum: one face and no zero.
bool isCertain(const DieFaces& die) { return die.faces == 1 && die.zero == 0; }

// Outcomes visited by the steps of one die of `faces` over counts up to `largest`:
// step i goes from i × faces + 1 outcomes to faces more.
long double outcomesOfSteps(std::uint64_t largest, std::uint64_t faces) {
    const auto c = static_cast<long double>(largest);
    const auto m = static_cast<long double>(faces);
    return m * c * (c - 1) / 2 + c * (m + 1);
}

}  // namespace

void convolveWithDie(const std::vector<BinaryProbability>& list, std::size_t width, const DieFaces& die,
                     std::vector<BinaryProbability>& next, std::vector<BinaryProbability>& prefix,
                     std::vector<BinaryProbability>& suffix, std::vector<BinaryProbability>& previous) {
    const std::size_t faces = die.faces;
    const std::size_t length = width + faces;
    const BinaryProbability face = BinaryProbability::fromInteger(die.face);
    const BinaryProbability zero = BinaryProbability::fromInteger(die.zero);
    for (std::size_t start = 0; start < length; start += faces) {
        const std::size_t size = std::min(faces, length - start);
        const BinaryProbability* block = list.data() + start;
        // The two sums are independent chains of additions, in flight together.
        prefix[0] = block[0];
        suffix[size - 1] = block[size - 1];
        for (std::size_t i = 1; i < size; ++i) {
            prefix[i] = prefix[i - 1] + block[i];
            suffix[size - 1 - i] = suffix[size - i] + block[size - 1 - i];
        }
        BinaryProbability* out = next.data() + start;
        if (start == 0) {
            out[0] = BinaryProbability();
            for (std::size_t i = 1; i < size; ++i) out[i] = prefix[i - 1];
        } else {
            out[0] = previous[0];
            for (std::size_t i = 1; i < size; ++i) out[i] = previous[i] + prefix[i - 1];
        }
        if (die.face != 1)
            for (std::size_t i = 0; i < size; ++i) out[i] = face * out[i];
        if (die.zero != 0)
            for (std::size_t i = 0; i < size && start + i < width; ++i) out[i] += zero * block[i];
        std::swap(previous, suffix);
    }
}

bool DieFaces::operator<(const DieFaces& other) const {
    return std::tie(faces, zero, face) < std::tie(other.faces, other.zero, other.face);
}

DieFaces dieFacesOf(char letter, std::uint64_t y) {
    if (y == 0) return {};
    const auto chance = [&](std::uint64_t whole) -> DieFaces {
        if (y >= whole) return {1, 0, 1};
        return {1, whole - y, y};
    };
    const auto counted = [&](std::uint64_t whole) -> DieFaces {
        const std::uint64_t faces = std::min(y, whole);
        return {faces, whole - faces, 1};
    };
    switch (letter) {
        case 'c':
            return chance(10);
        case 'p':
            return chance(100);
        case 'v':
            return counted(10);
        case 'w':
            return counted(100);
        default:
            return {y, 0, 1};
    }
}

bool DiceMixture::Shape::operator<(const Shape& other) const {
    if (negative != other.negative) return negative < other.negative;
    return die < other.die;
}

namespace {

// An operand outcome as the mixture reads it: its whole number and sign, or undefined.
struct Operand {
    bool defined;
    bool negative;
    std::uint64_t whole;
    Decimal weight;
};

std::vector<Operand> operandsOf(const std::vector<Evaluation>& outcomes) {
    std::vector<Operand> operands;
    operands.reserve(outcomes.size());
    for (const Evaluation& e : outcomes) {
        if (e.weight().isNaN() || !(e.weight().compare(Decimal()) > 0)) continue;  // condensing drops it
        const Decimal& q = e.quantity();
        operands.push_back({!q.isNaN(), q.isNegative(), q.isNaN() ? 0 : wholeNumberOf(q), e.weight()});
    }
    return operands;
}

// A map node: its key, its value and the tree's links.
template <typename Key, typename Value>
constexpr std::size_t kNodeBytes = sizeof(Key) + sizeof(Value) + 4 * sizeof(void*);

}  // namespace

DiceMixture::DiceMixture(const std::vector<Evaluation>& counts, const std::vector<Evaluation>& sides, char letter) {
    const std::vector<Operand> xs = operandsOf(counts);
    const std::vector<Operand> ys = operandsOf(sides);
    std::vector<DieFaces> dice;  // by side outcome
    dice.reserve(ys.size());
    for (const Operand& y : ys) dice.push_back(dieFacesOf(letter, y.whole));
    // 1. The largest count of every die and sign, from the largest count of either sign.
    std::uint64_t most[2] = {0, 0};
    for (const Operand& x : xs)
        if (x.defined) most[x.negative] = std::max(most[x.negative], x.whole);
    std::map<Shape, std::uint64_t> largest;
    for (std::size_t k = 0; k < ys.size(); ++k) {
        const Operand& y = ys[k];
        if (!y.defined) continue;
        const DieFaces& die = dice[k];
        if (die.faces == 0 || isCertain(die)) continue;
        for (const bool countNegative : {false, true}) {
            if (most[countNegative] == 0) continue;
            std::uint64_t& m = largest[Shape{die, countNegative != y.negative}];
            m = std::max(m, most[countNegative]);
        }
    }
    // 2. Refused before any pair is visited.
    const long double pairs = static_cast<long double>(xs.size()) * static_cast<long double>(ys.size());
    const long double work = workOf(largest);
    const long double widest = widestOf(largest);
    if (widest > static_cast<long double>(EvaluationBudget::limits().maxOutcomes))
        throw EvaluationAborted::tooManyOutcomes();
    EvaluationBudget::checkWorkAhead(pairs + work);
    long double faces = 1;
    for (const auto& [shape, count] : largest) faces = std::max(faces, static_cast<long double>(shape.die.faces));
    // Each worker's lists and its sums on either side of 0, and the maps of the pairs.
    const long double bytes = static_cast<long double>(workersFor(work, largest.size())) *
                                  ((kListsPerStep + 2) * widest + kBlockListsPerStep * faces) *
                                  static_cast<long double>(sizeof(BinaryProbability)) +
                              pairs * static_cast<long double>(kNodeBytes<std::uint64_t, Decimal>);
    if (bytes + static_cast<long double>(EvaluationBudget::heldBytes()) >
        static_cast<long double>(EvaluationBudget::limits().maxMemoryBytes))
        throw EvaluationAborted::tooMuchMemory();

    // 3. The pairs, by die and count.
    EvaluationBudget::chargeWork(static_cast<std::uint64_t>(pairs));
    for (const Operand& x : xs) {
        for (std::size_t k = 0; k < ys.size(); ++k) {
            const Operand& y = ys[k];
            const Decimal weight = x.weight * y.weight;
            if (!x.defined || !y.defined) {
                undefined_ = undefined_ + weight;
                continue;
            }
            const DieFaces& die = dice[k];
            if (x.whole == 0 || die.faces == 0) {
                certainZero_ = certainZero_ + weight;
                continue;
            }
            if (isCertain(die)) {
                const auto sum = static_cast<std::int64_t>(x.whole);
                auto [entry, added] = certain_.try_emplace(x.negative != y.negative ? -sum : sum);
                if (added) memory_.grow(kNodeBytes<std::int64_t, Decimal>);
                entry->second = entry->second + weight;
                continue;
            }
            auto [byCount, newDie] = counts_.try_emplace(Shape{die, x.negative != y.negative});
            if (newDie) memory_.grow(kNodeBytes<Shape, std::map<std::uint64_t, Decimal>>);
            auto [sum, newCount] = byCount->second.try_emplace(x.whole);
            if (newCount) memory_.grow(kNodeBytes<std::uint64_t, Decimal>);
            sum->second = sum->second + weight;
        }
    }
}

long double DiceMixture::pairOutcomes(const std::vector<Evaluation>& counts, const std::vector<Evaluation>& sides,
                                      char letter) {
    long double countSum = 0, countNumber = 0, faceSum = 0, sideNumber = 0;
    for (const Operand& x : operandsOf(counts)) {
        countSum += static_cast<long double>(x.whole);
        ++countNumber;
    }
    for (const Operand& y : operandsOf(sides)) {
        faceSum += static_cast<long double>(dieFacesOf(letter, y.whole).faces);
        ++sideNumber;
    }
    // x dice of f faces, and perhaps a zero, have at most x f + 1 outcomes.
    return countSum * faceSum + countNumber * sideNumber;
}

long double DiceMixture::workOf(const DieFaces& die, std::uint64_t largest) {
    return static_cast<long double>(kUnitsPerOutcome) * outcomesOfSteps(largest, die.faces);
}

long double DiceMixture::workOf(const std::map<Shape, std::uint64_t>& largest) {
    long double units = 0;
    for (const auto& [shape, count] : largest) units += workOf(shape.die, count);
    return units;
}

long double DiceMixture::widestOf(const std::map<Shape, std::uint64_t>& largest) {
    long double widest = 1;
    for (const auto& [shape, count] : largest)
        widest = std::max(widest, static_cast<long double>(count) * static_cast<long double>(shape.die.faces) + 1);
    return widest;
}

std::size_t DiceMixture::workersFor(long double work, std::size_t dice) {
    return work >= kWorkForWorkers ? std::min(kWorkers, std::max<std::size_t>(dice, 1)) : 1;
}

// The lists of one worker: the steps' four and the sums it mixes into, by sign.
struct DiceMixture::Worker {
    Worker(std::size_t widest, std::size_t faces, const std::size_t (&highest)[2])
        : list(widest),
          next(widest),
          prefix(faces),
          suffix(faces),
          previous(faces),
          sums{std::vector<BinaryProbability>(highest[0]), std::vector<BinaryProbability>(highest[1])} {}
    std::vector<BinaryProbability> list, next;      // the running list and the next one
    std::vector<BinaryProbability> prefix, suffix;  // the sums within one block
    std::vector<BinaryProbability> previous;        // the suffix sums of the block before
    std::vector<BinaryProbability> sums[2];
    std::uint64_t units = 0;  // work done
};

bool DiceMixture::mixCounts(const Shape& shape, const std::map<std::uint64_t, Decimal>& counts, Worker& worker,
                            const std::function<bool(std::uint64_t)>& goOn) {
    std::vector<BinaryProbability>& target = worker.sums[shape.negative];
    std::vector<BinaryProbability>& list = worker.list;
    const std::uint64_t faces = shape.die.faces;
    const std::uint64_t total = shape.die.zero + shape.die.face * faces;
    const BinaryProbability totalWeight = BinaryProbability::fromInteger(total);
    auto weight = counts.rbegin();
    std::uint64_t count = weight->first;
    const std::uint64_t largest = count;
    list[0] = BinaryProbability::fromDecimal(weight->second);
    ++weight;
    BinaryProbability heavier = BinaryProbability::fromInteger(1);  // total^(largest - count)
    std::size_t width = 1;
    while (count-- > 0) {
        const std::uint64_t units = kUnitsPerOutcome * (width + faces);
        if (!goOn(units)) return false;
        worker.units += units;
        // A step reads and writes `faces` past its list; the last one ends at the widest list.
        std::fill(list.begin() + static_cast<std::ptrdiff_t>(width),
                  list.begin() + static_cast<std::ptrdiff_t>(width + faces), BinaryProbability());
        convolveWithDie(list, width, shape.die, worker.next, worker.prefix, worker.suffix, worker.previous);
        width += faces;
        std::swap(list, worker.next);
        heavier = heavier * totalWeight;
        if (weight != counts.rend() && weight->first == count) {
            list[0] += BinaryProbability::fromDecimal(weight->second) * heavier;
            ++weight;
        }
    }
    const BinaryProbability normal = BinaryProbability::power(BinaryProbability::reciprocalOf(total), largest);
    for (std::size_t k = 0; k < width; ++k) target[k] += list[k] * normal;
    return true;
}

std::vector<Evaluation> DiceMixture::outcomes() const {
    // 1. The widest lists, and the sums on either side of 0.
    std::size_t highest[2] = {0, 0};
    std::size_t widest = 1;
    std::size_t faces = 1;
    long double work = 0;
    for (const auto& [shape, counts] : counts_) {
        work += workOf(shape.die, counts.rbegin()->first);
        const std::size_t width = counts.rbegin()->first * shape.die.faces + 1;
        highest[shape.negative] = std::max(highest[shape.negative], width);
        widest = std::max(widest, width);
        faces = std::max<std::size_t>(faces, shape.die.faces);
    }

    // 2. Each die's counts, down from the largest: list = p(c) at 0 + die × list, with
    // the die's whole weights; the list is total^-largest too heavy at the end. Large
    // mixtures share the dice out among workers, as many as the mixture alone says,
    // each die always to the same one, and add the workers' sums in order: the digits
    // do not depend on the machine or on which worker finishes first.
    const std::size_t workerCount = workersFor(work, counts_.size());
    MemoryCharge memory(workerCount * (kListsPerStep * widest + kBlockListsPerStep * faces + highest[0] + highest[1]) *
                        sizeof(BinaryProbability));
    std::vector<Worker> workers;
    workers.reserve(workerCount);
    for (std::size_t w = 0; w < workerCount; ++w) workers.emplace_back(widest, faces, highest);
    std::vector<std::pair<const Shape*, const std::map<std::uint64_t, Decimal>*>> dice;
    for (const auto& [shape, counts] : counts_) dice.emplace_back(&shape, &counts);
    std::atomic<bool> stop{false};
    std::size_t started = 1;  // threads of their own for workers 1 to started - 1
    {
        const auto share = [&](std::size_t w, const std::function<bool(std::uint64_t)>& goOn) {
            for (std::size_t d = w; d < dice.size(); d += workerCount)
                if (!mixCounts(*dice[d].first, *dice[d].second, workers[w], goOn)) return;
        };
        std::vector<std::thread> threads;
        // Declared in this order, so that leaving by an exception first stops the threads,
        // then joins them.
        const struct JoinOnExit {
            std::vector<std::thread>& threads;
            ~JoinOnExit() {
                for (std::thread& thread : threads)
                    if (thread.joinable()) thread.join();
            }
        } joinOnExit{threads};
        const struct StopOnExit {
            std::atomic<bool>& stop;
            ~StopOnExit() { stop = true; }
        } stopOnExit{stop};
        try {
            for (; kStartsThreads && started < workerCount; ++started) {
                threads.emplace_back([&, w = started] {
                    share(w, [&](std::uint64_t) { return !stop.load(std::memory_order_relaxed); });
                });
            }
        } catch (const std::system_error&) {
            // No more threads to be had: this thread takes over the shares left.
        }
        // This thread counts its own steps as they go, which also lets a cancellation in.
        const auto counted = [](std::uint64_t units) {
            EvaluationBudget::chargeWork(units);
            return true;
        };
        share(0, counted);
        for (std::size_t w = started; w < workerCount; ++w) share(w, counted);
        for (std::thread& thread : threads) thread.join();
    }
    for (std::size_t w = 1; w < started; ++w) EvaluationBudget::chargeWork(workers[w].units);
    std::vector<BinaryProbability> sums[2] = {std::move(workers[0].sums[0]), std::move(workers[0].sums[1])};
    for (std::size_t w = 1; w < workerCount; ++w) {
        for (int side = 0; side < 2; ++side)
            for (std::size_t k = 0; k < sums[side].size(); ++k) sums[side][k] += workers[w].sums[side][k];
    }

    // 3. Ascending: the undefined outcome, the negative sums, 0 and the positive sums,
    // with the certain sums merged in.
    std::vector<Evaluation> mixed;
    DecimalConversion toDecimal;
    for (std::size_t k = highest[1]; k-- > 1;)
        if (!sums[1][k].isZero()) mixed.emplace_back(-decimalOf(k), toDecimal(sums[1][k]));
    BinaryProbability zero = BinaryProbability::fromDecimal(certainZero_);
    for (const std::vector<BinaryProbability>& side : sums)
        if (!side.empty()) zero += side[0];
    if (!zero.isZero()) mixed.emplace_back(Decimal(), toDecimal(zero));
    for (std::size_t k = 1; k < highest[0]; ++k)
        if (!sums[0][k].isZero()) mixed.emplace_back(decimalOf(k), toDecimal(sums[0][k]));
    std::vector<Evaluation> result;
    result.reserve(mixed.size() + certain_.size() + 1);
    if (!undefined_.isZero()) result.emplace_back(Decimal::notANumber(), undefined_);
    auto certain = certain_.begin();
    for (const Evaluation& e : mixed) {
        for (; certain != certain_.end() && Decimal(certain->first).compare(e.quantity()) < 0; ++certain)
            result.emplace_back(Decimal(certain->first), certain->second);
        if (certain != certain_.end() && Decimal(certain->first).compare(e.quantity()) == 0) {
            result.emplace_back(e.quantity(), e.weight() + certain->second);
            ++certain;
        } else {
            result.push_back(e);
        }
    }
    for (; certain != certain_.end(); ++certain) result.emplace_back(Decimal(certain->first), certain->second);
    return result;
}

}  // namespace kestro::dice
