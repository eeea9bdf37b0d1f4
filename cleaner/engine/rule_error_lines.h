#pragma once
// The error lines that a rule's deletions write to the cleanup pane, for
// rule scripts and Winapp2 entries alike: the rule's name, what happened and
// where in the rule it stands.
#include "common/tree_walk.h"

#include <functional>
#include <set>
#include <string>

namespace zc {

// "[ERROR]执行规则  <rule>时，<what>，此位于<where>": where is "脚本行：3" for a
// script line, " FileKey3" for a Winapp2 key.
std::string RuleErrorLine(const std::string& ruleName, const std::string& what, const std::string& where);

// The guard or the walk refused the target.
std::string RefusalText(const std::string& path);

// The system could not tell where the target really is, so it was left alone.
std::string UnresolvedText(const std::string& path);

// Tells what a walk kept: each protected folder once, and the first cloud
// placeholder only, for one rule.
class KeptThingsReport : public WalkObserver {
  public:
    // report gets the "what" of the error line.
    explicit KeptThingsReport(std::function<void(const std::string&)> report) : report_(std::move(report)) {}

    void ProtectedFolderKept(const std::string& path) override;
    void CloudPlaceholderKept(const std::string& path) override;

  private:
    std::function<void(const std::string&)> report_;
    std::set<std::string> keptFolders_;
    bool placeholderReported_ = false;
};

} // namespace zc
