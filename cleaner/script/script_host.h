#pragma once
// What a rule script reaches outside the interpreter: files, the registry,
// the user name, the security level and the variable store. The cleaner
// passes the real ones; tests and fuzzers pass in-memory stand-ins.
#include "common/file_tree.h"
#include "common/personal_places.h"
#include "common/protected_set.h"

#include <optional>

#include <string>
#include <vector>

namespace zc {

enum class RegistryHive { ClassesRoot, LocalMachine, Users, CurrentConfig, CurrentUser };

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;

    virtual FileTree& Tree() = 0;
    // The folders that no deletion may remove, sweep whole or enter: the
    // system's, the users' and the program's own. Drive and share roots are
    // refused without being listed.
    virtual std::vector<std::string> ProtectedFolders() = 0;
    // Folders that no rule may reach into at all, such as the quarantine:
    // protected, and nothing spelled below them is a target either.
    virtual std::vector<std::string> FoldersOffLimits() { return {}; }
    // Protected folders that no sweep takes files from, whatever its masks,
    // such as the program folder with the programs themselves.
    virtual std::vector<std::string> FoldersNeverSwept() { return {}; }
    // Their identities, resolved at the first call and kept: a host serves
    // one run, however many rules it holds.
    const ProtectedSet& ProtectedIdentities() {
        if (!protected_) {
            protected_ =
                ProtectedSet::Resolve(Tree(), ProtectedFolders(), FoldersOffLimits(), FoldersNeverSwept());
        }
        return *protected_;
    }
    // Where a person's own files stay unless a rule names them, resolved at
    // the first call and kept; none when they are not guarded.
    const PersonalPlaces* PersonalFolders() {
        if (!personal_) {
            personal_ = ResolvePersonalPlaces();
        }
        return personal_->has_value() ? &**personal_ : nullptr;
    }
    // The Windows user running the cleaner; "" when it cannot be read.
    virtual std::string UserName() = 0;
    // The level that the security gate compares each line with.
    virtual int SecurityLevel() = 0;
    // A value kept by a GETREG line of the rule; names compare without
    // regard to case, and a value never stored reads as "".
    virtual std::string ReadVariable(const std::string& ruleName, const std::string& name) = 0;
    virtual void StoreVariable(const std::string& ruleName, const std::string& name,
                               const std::string& value) = 0;
    // The text of a REG_SZ value, or of a REG_EXPAND_SZ value with its
    // environment references expanded; "" for anything else. An empty value
    // name is the key's default value.
    virtual std::string ReadRegistryText(RegistryHive hive, const std::string& keyPath,
                                         const std::string& valueName) = 0;

  protected:
    // The personal places of this run; none when a person's files are not guarded.
    virtual std::optional<PersonalPlaces> ResolvePersonalPlaces() { return std::nullopt; }

  private:
    std::optional<ProtectedSet> protected_;
    std::optional<std::optional<PersonalPlaces>> personal_;
};

} // namespace zc
