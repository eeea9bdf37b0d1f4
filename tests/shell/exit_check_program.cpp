// Starts and ends the way the cleaner does, after a load password of a rule
// with a long name was verified, under an allocator that ends the process
// with the code 3 when a block is freed twice. Freed blocks are kept, so a
// second free is always seen.
#include "cleaner/packages/load_pass_mark.h"
#include "cleaner/shell/process_state.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

namespace {

constexpr std::uint64_t kLive = 0x4556494c;  // "LIVE"
constexpr std::uint64_t kFreed = 0x45455246; // "FREE"
constexpr int kFreedTwice = 3;

} // namespace

void* operator new(std::size_t size) {
    auto* block = static_cast<std::uint64_t*>(std::malloc(size + 16));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    block[0] = kLive;
    return block + 2;
}

void operator delete(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    std::uint64_t* block = static_cast<std::uint64_t*>(pointer) - 2;
    if (block[0] != kLive) {
        std::_Exit(kFreedTwice);
    }
    block[0] = kFreed;
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}

int main() {
    zc::CreateProcessState("C:\\ExitCheck");
    // Seven Chinese characters: longer than a text kept inside the string object.
    zc::LoadPassVerified() = std::string("长规则名称测试") + "PASS";
    return 0;
}
