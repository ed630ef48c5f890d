#include "dice/RepeatedSums.h"

#include "dice/BinaryProbability.h"
#include "dice/DiceMixture.h"
#include "numbers/EvaluationBudget.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <limits>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>

// Why the convolution is one copy at a time and not by squaring: for a profile of m
// outcomes over a span of s grid steps, n copies one at a time cost about m s n² / 2
// products, the squarings about s² n² / 3 (the last one alone is (n s / 2)²), so
// squaring wins nothing unless the grid is mostly holes, which is left to assimilation.
// One copy at a time also rounds least: every weight is a sum of at most m products of
// the previous weights, so its error grows by m + 1 roundings a copy.

namespace kestro::dice {

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// Large sums share their steps among at most this many threads; the browser build
// starts none.
#if defined(__EMSCRIPTEN__) || defined(KESTRO_NO_THREADS)
constexpr std::size_t kWorkers = 1;
#else
constexpr std::size_t kWorkers = 8;
#endif

// The threads of a step, joined however the step is left (as std::jthread would, which
// not every standard library has).
class JoinedThreads {
public:
    JoinedThreads() = default;
    JoinedThreads(const JoinedThreads&) = delete;
    JoinedThreads& operator=(const JoinedThreads&) = delete;
    ~JoinedThreads() { join(); }

    template <typename Work>
    void start(Work&& work) {
        threads_.emplace_back(std::forward<Work>(work));
    }
    void join() {
        for (std::thread& thread : threads_)
            if (thread.joinable()) thread.join();
    }

private:
    std::vector<std::thread> threads_;
};
// Steps are charged, and cancellation checked, in batches of this many.
constexpr std::size_t kBatch = 1024;
// A grid with more holes than this many per outcome is left to assimilation.
constexpr std::size_t kHolesPerOutcome = 3;
// Grid offsets beyond this are left to assimilation (the outcome limit is far lower).
constexpr u64 kLargestOffset = u64(1) << 40;

std::size_t clampToSize(long double value) {
    const auto largest = static_cast<long double>(std::numeric_limits<std::size_t>::max());
    return value >= largest ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(value);
}

// The grid of a profile's outcomes: outcome i is at lowest + index[i] × step × 10^-scale.
struct Grid {
    std::vector<std::size_t> index;
    u64 step = 1;
    int scale = 0;
};

std::optional<Grid> gridOf(const std::vector<Evaluation>& outcomes, int places) {
    const Decimal& lowest = outcomes.front().quantity();
    std::vector<Decimal> offsets;
    offsets.reserve(outcomes.size());
    for (const Evaluation& e : outcomes) {
        const Decimal offset = e.quantity() - lowest;
        // An offset that rounded would put the sums off the grid.
        if (offset + lowest != e.quantity()) return std::nullopt;
        offsets.push_back(offset);
    }
    // Quantities closer than `places` merge when condensed; sums on a finer grid
    // would not merge here, so such profiles are left to assimilation.
    const int finest = std::clamp(places, 0, 18);
    for (int scale = 0; scale <= finest; ++scale) {
        const Decimal unit = Decimal::fromMantissa(1, scale, false);
        std::vector<u64> whole;
        whole.reserve(offsets.size());
        bool onGrid = true;
        for (const Decimal& offset : offsets) {
            const Decimal scaled = offset * unit;
            bool changed = false;
            scaled.rounded(0, &changed);
            if (changed || scaled.compare(Decimal(static_cast<std::int64_t>(kLargestOffset))) > 0) {
                onGrid = false;
                break;
            }
            whole.push_back(scaled.toUnsigned());
        }
        if (!onGrid) continue;
        Grid grid;
        grid.scale = scale;
        grid.step = 0;
        for (u64 w : whole) grid.step = std::gcd(grid.step, w);
        for (u64 w : whole) grid.index.push_back(static_cast<std::size_t>(w / grid.step));
        return grid;
    }
    return std::nullopt;
}

}  // namespace

std::vector<Evaluation> binomialSum(const Decimal& low, const Decimal& high, std::uint64_t lowWeight,
                                    std::uint64_t highWeight, std::uint64_t n) {
    const std::size_t count = clampToSize(static_cast<long double>(n) + 1);
    EvaluationBudget::checkOutcomes(count);
    EvaluationBudget::checkWorkAhead(static_cast<long double>(count));
    const MemoryCharge held(count * sizeof(Evaluation));
    const u64 total = lowWeight + highWeight;
    // (n - k) × b is exact in 128 bits; (k + 1) × a in 64 when n × a is.
    const bool oneDivision = lowWeight <= std::numeric_limits<u64>::max() / (n + 1);
    const Decimal start = Decimal(static_cast<std::int64_t>(n)) * low;
    const Decimal step = high - low;
    std::vector<Evaluation> result;
    result.reserve(count);
    DecimalConversion toDecimal;
    BinaryProbability p = BinaryProbability::power(BinaryProbability::fromInteger(lowWeight).dividedBy(total), n);
    for (u64 k = 0;; ++k) {
        if (k % kBatch == 0) EvaluationBudget::chargeWork(std::min<u64>(kBatch, n + 1 - k));
        result.emplace_back(start + Decimal(static_cast<std::int64_t>(k)) * step, toDecimal(p));
        if (k == n) break;
        p = p * BinaryProbability::fromInteger(static_cast<u128>(n - k) * highWeight);
        p = oneDivision ? p.dividedBy((k + 1) * lowWeight) : p.dividedBy(k + 1).dividedBy(lowWeight);
    }
    return result;
}

namespace {

// Windows up to this wide are summed by doubling; wider ones by the mixtures' blocks.
constexpr std::size_t kWidestDoubling = 16;
constexpr int kLevels = 4;  // 2^4 = kWidestDoubling

// The windows of `window` entries of `list` ending at a .. b - 1, into out[a .. b - 1],
// summed by doubling: pairs, then fours, ..., and each window from the powers of two
// its width is made of, each level one addition an entry, none waiting on the one
// before it in the same level, so the additions run side by side instead of along a
// chain. The levels are worked out from `window` entries before a (the farthest any
// window reaches back), into this part's own lists, so that parts of one list can be
// summed at the same time and give the same digits as the whole. `list` holds zeros
// for `window` entries before its first.
void windowSums(const BinaryProbability* list, std::size_t a, std::size_t b, std::size_t window, int levels,
                std::vector<std::vector<BinaryProbability>>& scratch, BinaryProbability* out) {
    const std::size_t margin = window;
    const std::size_t length = b - a + margin;
    const BinaryProbability* level[kLevels + 1];
    BinaryProbability* own[kLevels + 1];
    level[0] = list + a - margin;
    for (int l = 1; l <= levels; ++l) {
        std::vector<BinaryProbability>& part = scratch[static_cast<std::size_t>(l) - 1];
        if (part.size() < length) part.resize(length);
        own[l] = part.data();
        level[l] = own[l];
    }
    for (std::size_t p = 0; p < length; ++p) {
        // Level l at p sums 2^l entries back from p, so it exists from 2^l - 1 on.
        for (int l = 1; l <= levels; ++l) {
            const std::size_t reach = std::size_t(1) << (l - 1);
            if (p + 1 >= 2 * reach) own[l][p] = level[l - 1][p] + level[l - 1][p - reach];
        }
        if (p < margin) continue;
        // The window ending at p: the widest power of two, then the smaller ones below it.
        BinaryProbability sum = level[levels][p];
        std::size_t offset = std::size_t(1) << levels;
        for (int l = levels - 1; l >= 0; --l) {
            if ((window >> l & 1) == 0) continue;
            sum += level[l][p - offset];
            offset += std::size_t(1) << l;
        }
        out[a + p - margin] = sum;
    }
}

// Steps of this many entries or more in all are shared among threads.
constexpr long double kEntriesForWorkers = 1e7;

// The lower half (and middle) of n dice of equal weights on `window` faces 0 .. window -
// 1: the counts read the same from either end, so a step computes only the entries up
// to its middle, reading the few past the old middle as their mirror images. A large
// sum shares each step among threads by ranges of entries, which meet at a barrier
// before the next step; only this thread charges the budget. Entries sit `window`
// places in, after zeros.
std::vector<BinaryProbability> evenDiceHalf(std::size_t window, std::uint64_t n) {
    const std::size_t pad = window;
    int levels = 0;
    while ((std::size_t(2) << levels) <= window) ++levels;
    const std::size_t highest = static_cast<std::size_t>(n) * (window - 1) / 2;          // the last middle
    std::vector<BinaryProbability> list(pad + highest + window + 1), next(list.size());  // zeros in the pads
    list[pad] = BinaryProbability::fromInteger(1);
    std::size_t length = 1;  // the sums of the dice so far: 0 .. length - 1
    std::size_t half = 0;    // the middle of the step under way
    std::uint64_t k = 0;     // the step under way
    // Entries past the old middle, up to the new one, as their mirrors.
    const auto prepare = [&]() noexcept {
        half = (length + window - 2) / 2;
        for (std::size_t j = (length - 1) / 2 + 1; j <= half && j < length; ++j)
            list[pad + j] = list[pad + length - 1 - j];
        for (std::size_t j = length; j <= half; ++j) list[pad + j] = BinaryProbability();
    };
    const auto finish = [&]() noexcept {
        list.swap(next);
        length += window - 1;
        if (++k < n) prepare();
    };
    prepare();

    const auto entries = static_cast<long double>(n) * static_cast<long double>(highest) / 2;
    const std::size_t parts =
        entries < kEntriesForWorkers ? 1 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kWorkers);
    // Each part's levels, as long as its widest range will need, so that the threads
    // allocate nothing.
    const std::size_t widestPart = (highest + 1) / parts + 2 + window;
    std::vector<std::vector<std::vector<BinaryProbability>>> scratch(
        parts, std::vector<std::vector<BinaryProbability>>(static_cast<std::size_t>(levels),
                                                           std::vector<BinaryProbability>(widestPart)));
    const auto sumPart = [&](std::size_t part) {
        const std::size_t count = half + 1;
        windowSums(list.data() + pad, count * part / parts, count * (part + 1) / parts, window, levels, scratch[part],
                   next.data() + pad);
    };
    if (parts == 1) {
        while (k < n) {
            sumPart(0);
            const std::size_t done = half + 1;
            finish();
            EvaluationBudget::chargeWork(done);
        }
    } else {
        std::atomic<bool> stop = false;
        std::barrier sync(static_cast<std::ptrdiff_t>(parts), finish);
        JoinedThreads threads;
        std::size_t started = 1;
        try {
            for (; started < parts; ++started) {
                // Every thread arrives once a step, also the step that stops.
                threads.start([&, part = started] {
                    do {
                        if (!stop.load(std::memory_order_relaxed)) sumPart(part);
                        sync.arrive_and_wait();
                    } while (k < n && !stop.load(std::memory_order_relaxed));
                });
            }
        } catch (const std::system_error&) {
            // Fewer threads: this one takes the parts left, and arrives for them too.
        }
        const auto missing = static_cast<std::ptrdiff_t>(parts - started);
        const auto arrive = [&] {
            if (missing > 0) {
                [[maybe_unused]] const auto token = sync.arrive(missing);
            }
            sync.arrive_and_wait();
        };
        try {
            while (k < n) {
                sumPart(0);
                for (std::size_t part = started; part < parts; ++part) sumPart(part);
                EvaluationBudget::chargeWork(half + 1);
                arrive();
            }
        } catch (...) {
            // The step ends as every step does, and the threads see `stop` after it.
            stop = true;
            arrive();
            throw;
        }
    }
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(pad));
    list.resize((length - 1) / 2 + 1);
    return list;
}

}  // namespace

std::vector<Evaluation> diceSum(const CountedDie& given, std::uint64_t n) {
    const CountedDie die = given.reduced();
    const std::size_t faces = static_cast<std::size_t>(die.more);
    const auto dice = static_cast<long double>(n);
    const long double length = dice * static_cast<long double>(faces) + 1;
    EvaluationBudget::checkOutcomes(clampToSize(length));
    // One unit an outcome of a step, as the dice mixtures charge.
    EvaluationBudget::checkWorkAhead(static_cast<long double>(faces) * dice * (dice + 1) / 2 + length);
    const std::size_t size = clampToSize(length + static_cast<long double>(faces));
    const bool even = die.first == die.each;
    const std::size_t window = faces + 1;
    const bool doubling = even && window <= kWidestDoubling;
    const std::size_t lists = doubling ? 5 : 2;
    const MemoryCharge held(lists * size * sizeof(BinaryProbability) + size * sizeof(Evaluation));
    std::vector<BinaryProbability> list;
    if (doubling) {
        list = evenDiceHalf(window, n);
        const std::size_t count = static_cast<std::size_t>(length);
        for (std::size_t j = list.size(); j < count; ++j) list.push_back(list[count - 1 - j]);
    } else {
        // Equal weights throughout are a window of more + 1 faces from lowest - 1 with
        // nothing on the zero: no product and one addition fewer an outcome; their sums
        // then start n entries in.
        const DieFaces steps = even ? DieFaces{window, 0, 1} : DieFaces{faces, die.first, die.each};
        const auto stepFaces = static_cast<std::size_t>(steps.faces);
        const std::size_t skipped = even ? static_cast<std::size_t>(n) : 0;
        list.resize(size + skipped);
        std::vector<BinaryProbability> next(list.size()), prefix(stepFaces), suffix(stepFaces), previous(stepFaces);
        list[0] = BinaryProbability::fromInteger(1);
        std::size_t width = 1;
        for (u64 k = 0; k < n; ++k) {
            std::fill(list.begin() + static_cast<std::ptrdiff_t>(width),
                      list.begin() + static_cast<std::ptrdiff_t>(width + stepFaces), BinaryProbability());
            convolveWithDie(list, width, steps, next, prefix, suffix, previous);
            width += stepFaces;
            list.swap(next);
            EvaluationBudget::chargeWork(width);
        }
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(skipped));
        list.resize(width - skipped);
    }
    const BinaryProbability normal = BinaryProbability::power(BinaryProbability::reciprocalOf(die.totalWeight()), n);
    std::vector<Evaluation> result;
    result.reserve(list.size());
    DecimalConversion toDecimal;
    const std::int64_t lowest = die.lowest * static_cast<std::int64_t>(n);
    for (std::size_t j = 0; j < list.size(); ++j) {
        if (j % kBatch == 0) EvaluationBudget::chargeWork(std::min(kBatch, list.size() - j));
        result.emplace_back(Decimal(lowest + static_cast<std::int64_t>(j)), toDecimal(list[j] * normal));
    }
    return result;
}

namespace {

// A step of this many products (a millisecond or more) is shared among threads.
constexpr long double kProductsForWorkers = 1 << 17;

// part(low, high) for `parts` consecutive ranges that cover 0 .. length, each on its own
// thread but the first, which this thread takes; when no more threads are to be had,
// this thread takes the ranges left. Each part writes only its own range, so the digits
// never depend on how many threads there were.
template <typename Part>
void inParallel(std::size_t parts, std::size_t length, const Part& part) {
    const auto range = [&](std::size_t k) { return std::pair{length * k / parts, length * (k + 1) / parts}; };
    JoinedThreads threads;
    std::size_t started = 1;
    try {
        for (; started < parts; ++started) {
            const std::size_t low = range(started).first;
            const std::size_t high = range(started).second;
            threads.start([&part, low, high] { part(low, high); });
        }
    } catch (const std::system_error&) {
        // Fewer threads: this one takes over the ranges left.
    }
    part(range(0).first, range(0).second);
    for (std::size_t k = started; k < parts; ++k) part(range(k).first, range(k).second);
    threads.join();
}

}  // namespace

std::optional<std::vector<Evaluation>> repeatedSum(const Profile& base, std::uint64_t n) {
    const std::vector<Evaluation>& outcomes = base.rawEvaluations();
    if (n < 2 || outcomes.size() < 2 || !outcomes.front().isDefined()) return std::nullopt;
    const std::optional<Grid> grid = gridOf(outcomes, base.mergePlaces());
    if (!grid) return std::nullopt;
    const std::size_t span = grid->index.back();
    if (span + 1 > (kHolesPerOutcome + 1) * outcomes.size()) return std::nullopt;

    const auto copies = static_cast<long double>(n);
    const long double length = copies * static_cast<long double>(span) + 1;
    EvaluationBudget::checkOutcomes(clampToSize(length));
    // One unit a product, as an assimilation charges one a pair.
    const auto products =
        static_cast<long double>(outcomes.size()) * static_cast<long double>(span) * (copies - 1) * copies / 2;
    EvaluationBudget::checkWorkAhead(products);
    const MemoryCharge held(clampToSize(2 * length * sizeof(BinaryProbability) + length * sizeof(Evaluation)));

    // The weights normalised, as an assimilation normalises its operands.
    const Decimal total = base.totalWeight();
    const bool normal = total == Decimal::one();
    std::vector<std::pair<std::size_t, BinaryProbability>> die;
    die.reserve(outcomes.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Decimal weight = normal ? outcomes[i].weight() : outcomes[i].weight() / total;
        die.emplace_back(grid->index[i], BinaryProbability::fromDecimal(weight));
    }

    const auto size = clampToSize(length);
    std::vector<BinaryProbability> sum(size), next(size);
    for (const auto& [index, weight] : die) sum[index] = weight;
    std::size_t width = span + 1;
    const std::size_t workerCount = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kWorkers);
    for (u64 copy = 1; copy < n; ++copy) {
        const std::size_t grown = width + span;
        // The sums from `low` to `high`, each over the outcomes in their order.
        const auto convolve = [&](std::size_t low, std::size_t high) {
            std::fill(next.begin() + static_cast<std::ptrdiff_t>(low), next.begin() + static_cast<std::ptrdiff_t>(high),
                      BinaryProbability());
            for (const auto& [index, weight] : die) {
                if (high <= index) break;  // the outcomes ascend
                const std::size_t from = std::max(low, index) - index;
                const std::size_t to = std::min(high - index, width);
                BinaryProbability* out = next.data() + index;
                for (std::size_t j = from; j < to; ++j) out[j] += weight * sum[j];
            }
        };
        const auto stepProducts = static_cast<long double>(width) * static_cast<long double>(die.size());
        const std::size_t workers = stepProducts < kProductsForWorkers ? 1 : workerCount;
        inParallel(workers, grown, convolve);
        EvaluationBudget::chargeWork(width * die.size());
        sum.swap(next);
        width = grown;
    }

    std::vector<Evaluation> result;
    result.reserve(width);
    DecimalConversion toDecimal;
    const Decimal start = Decimal(static_cast<std::int64_t>(n)) * outcomes.front().quantity();
    for (std::size_t j = 0; j < width; ++j) {
        if (j % kBatch == 0) EvaluationBudget::chargeWork(std::min(kBatch, width - j));
        if (sum[j].isZero()) continue;
        const Decimal offset = Decimal::fromMantissa(static_cast<u128>(j) * grid->step, -grid->scale, false);
        result.emplace_back(start + offset, toDecimal(sum[j]));
    }
    return result;
}

}  // namespace kestro::dice
