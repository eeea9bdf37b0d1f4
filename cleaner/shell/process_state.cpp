/*
 * Holds the one core object that Core() dereferences, so CreateProcessState must run before any
 * call of Core(); at exit the core is destroyed and the verified-password mark's text emptied.
 */
#include "cleaner/shell/process_state.h"

#include <cstdlib>
#include <memory>

namespace zc {
namespace {

std::unique_ptr<CleanerCore> g_core;

void ReleaseProcessState() {
    if (g_core) {
        g_core->Destroy();
        g_core.reset();
    }
    LoadPassVerified().clear();
    LoadPassVerified().shrink_to_fit();
}

} // namespace

void CreateProcessState(const std::string& programDirectory) {
    g_core = std::make_unique<CleanerCore>(programDirectory);
    std::atexit(ReleaseProcessState);
}

CleanerCore& Core() {
    return *g_core;
}

} // namespace zc
