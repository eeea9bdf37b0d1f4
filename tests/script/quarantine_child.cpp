// Moves a folder's files into the quarantine one by one, slowly, for a test
// to kill it half way: quarantine_child <folder> <run name>.
#include "cleaner/engine/quarantine_folders.h"
#include "common/tree_walk.h"
#include "platform/system_tree.h"

#include <windows.h>

#include <string>

namespace {

class SlowQuarantine : public zc::PlainDeletion {
  public:
    explicit SlowQuarantine(zc::Quarantine& quarantine) : quarantine_(quarantine) {}
    bool RemoveFile(zc::FileTree& tree, zc::FoundFile file) override {
        const bool moved = quarantine_.Take(tree, file) == zc::QuarantineOutcome::Moved;
        Sleep(5);
        return moved;
    }

  private:
    zc::Quarantine& quarantine_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const std::string folder = argv[1];
    zc::RunQuarantineFolders folders(argv[2]);
    zc::Quarantine quarantine(folders);
    SlowQuarantine disposal(quarantine);
    const zc::Walk walk{zc::SystemTree(), disposal, nullptr, nullptr};
    zc::RemoveTree(walk, zc::FileName(folder.begin(), folder.end()), folder, false);
    return 0;
}
