#include "numbers/Random.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace kestro {

namespace {

std::atomic<long (*)()> randomSourceForTesting{nullptr};

constexpr std::int64_t kSeedModulus = 3667679;

// The up-time in milliseconds, truncated to a signed 32-bit count as the platform's
// duration count is (it wraps after about 24 days).
std::int32_t upTimeDurationCount() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const std::int64_t milliseconds = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(milliseconds));
}

}  // namespace

void seedRandomFromUpTime() { seedRandom(static_cast<unsigned>(seedForUpTime(upTimeDurationCount()))); }

// Widened before the absolute value so that the most negative count stays positive.
std::int64_t seedForUpTime(std::int32_t durationCount) {
    const std::int64_t wide = durationCount;
    return (wide < 0 ? -wide : wide) % kSeedModulus;
}

void seedRandom(unsigned seed) { srandom(seed); }

long nextRandom() {
    const auto source = randomSourceForTesting.load(std::memory_order_relaxed);
    return source != nullptr ? source() : random();
}

void setRandomSourceForTesting(long (*source)()) { randomSourceForTesting.store(source, std::memory_order_relaxed); }

}  // namespace kestro
