#pragma once
// The deletions of one rule, whichever language it is written in: every
// request passes the one guard sequence, then the one walk with the user's
// keep list and age limit (and the rule's own exclusions) into the one
// disposal; the pane gets the rule's lines for each target refused, each
// protected folder and the first cloud placeholder kept, and each file or
// tree that could not go.
#include "cleaner/engine/deletion_requests.h"
#include "cleaner/engine/rule_error_lines.h"
#include "cleaner/util/user_interface.h"
#include "common/user_keep.h"

#include <string>
#include <vector>

namespace zc {

class RuleDeletions {
  public:
    // The walk's keep is the user's keep list and age limit; its observer is the rule's own.
    RuleDeletions(const Walk& walk, UserInterface& ui, const std::string& ruleName);

    // ruleKeep: the rule's exclusions, asked before the user's keep; none when null.
    void Run(const FileRequest& request, RuleKeep* ruleKeep = nullptr);

    // An "[ERROR]" line of the rule at where.
    void ReportError(const std::string& what, const std::string& where);

  private:
    template <typename PathText>
    void RunOnPath(const FileRequest& request, const PathText& path, RuleKeep* ruleKeep);
    void RunOnFolders(const FileRequest& request, RuleKeep* ruleKeep);
    bool AnythingMatches(const FileName& pattern);
    Walk WalkWith(EitherKeep& keep) {
        return {tree_, disposal_, protected_, &kept_, keep.KeepsNothing() ? nullptr : &keep, personal_};
    }
    void ReportRefusal(const std::string& shown) { ReportError(RefusalText(shown), where_); }
    void ReportFileError() { ReportError("时，针对文件的处理发生了异常回调", where_); }
    void ReportUnresolved(const std::string& shown) { ReportError(UnresolvedText(shown), where_); }
    // What a sweep's outcome says: refused is the path a refusal names.
    void ReportSweep(WalkOutcome outcome, const std::string& refused, const std::string& shown);

    FileTree& tree_;
    FileDisposal& disposal_;
    const ProtectedSet* protected_;
    const PersonalPlaces* personal_;
    UserInterface& ui_;
    const std::string ruleName_;
    WalkKeep* userKeep_;
    std::string where_; // of the request being run
    KeptThingsReport kept_;
};

// The folders of a request that a run refuses, by the same guard sequence and
// the same checks of the walk, without sweeping anything: for a check of
// rules before they run.
std::vector<std::u16string> RefusedFolders(FileTree& tree, const ProtectedSet* protectedFolders,
                                           const FileRequest& request);

} // namespace zc
