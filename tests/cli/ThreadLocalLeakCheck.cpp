// thread-local-leak-check MODULE: a leak check while a thread holds a thread-local block, of a
// module loaded at run time, that malloc placed 16 bytes past a page boundary, under the
// AddressSanitizer defaults velmoria-cli ships (cli/SanitizerOptions.cpp says why such a block
// matters). Loads MODULE (ThreadLocalModule.cpp) and touches its variable on new threads, each
// parked after its touch, until one thread's block lands there; then has LeakSanitizer check with
// every thread alive. Exit status 0 when the check found nothing; 2 when no block landed there
// within the bound, so that the check would prove nothing; the runtime's own when the check
// failed (its tracer killed by a range it scanned: "Tracer caught signal 11").

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <future>
#include <latch>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>

namespace {

using TTouch = void* (*)();

// Blocks of one size follow each other in the allocator's region for that size, so one in every
// page's worth of them starts where it must; the bound leaves room for other allocations between.
constexpr std::size_t MaxThreads = 512;
constexpr std::uintptr_t PageSize = 4096;
// Where the interceptor takes a block for one of a C library older than 2.25, which keeps its
// start and size in the 16 bytes before it.
constexpr std::uintptr_t OldLibraryOffset = 16;

// Threads that each touched the module's variable, parked until this object ends.
class TParkedThreads {
public:
    ~TParkedThreads() { released_.count_down(); } // then the threads end and are joined

    // The address of the block that a new thread's touch made.
    std::uintptr_t TouchOnNewThread(TTouch touch)
    {
        std::promise<std::uintptr_t> block;
        std::future<std::uintptr_t> made = block.get_future();
        threads_.emplace_back([this, touch, block = std::move(block)]() mutable {
            block.set_value(reinterpret_cast<std::uintptr_t>(touch()));
            released_.wait();
        });
        return made.get();
    }
    std::size_t Count() const { return threads_.size(); }

private:
    std::latch released_{1};
    std::vector<std::jthread> threads_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: thread-local-leak-check MODULE\n");
        return 2;
    }
    void* const module = ::dlopen(argv[1], RTLD_NOW);
    const auto touch =
        module ? reinterpret_cast<TTouch>(::dlsym(module, "TouchThreadLocal")) : nullptr;
    if (!touch) {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 2;
    }

    TParkedThreads threads;
    std::uintptr_t landed = 0;
    while (landed == 0 && threads.Count() < MaxThreads) {
        const std::uintptr_t block = threads.TouchOnNewThread(touch);
        if (block % PageSize == OldLibraryOffset)
            landed = block;
    }
    if (landed == 0) {
        std::fprintf(stderr,
                     "no thread's block landed %zu bytes past a page boundary in %zu threads\n",
                     static_cast<std::size_t>(OldLibraryOffset), MaxThreads);
        return 2;
    }
    // Dies here, with the runtime's exit status, when the check scans a range that is not memory.
    if (__lsan_do_recoverable_leak_check() != 0)
        return 1;
    std::printf("the block at %#zx of thread %zu: the leak check passed\n",
                static_cast<std::size_t>(landed), threads.Count());
    return 0;
}
