#pragma once
// A script host for tests and fuzzers: in-memory files, a fixed user name
// and security level, registry texts set by the test, and a variable store.
// Registry key paths, value names, rule names and variable names compare
// without regard to ASCII case, as on Windows.
#include "cleaner/script/script_host.h"
#include "common/folded_names.h"
#include "tests/fakes/memory_files.h"

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zc::testing {

class MemoryScriptHost : public ScriptHost {
  public:
    MemoryFiles files;
    std::string userName = "tester";
    int securityLevel = 0;
    std::vector<std::string> protectedFolders = {
        "C:\\Windows",       "C:\\Windows\\System32",      "C:\\Users",
        "C:\\Users\\tester", "C:\\Users\\tester\\AppData", "C:\\Program Files"};

    void SetRegistryText(RegistryHive hive, const std::string& keyPath, const std::string& valueName,
                         const std::string& text) {
        registry_[{hive, FoldCase(keyPath), FoldCase(valueName)}] = text;
    }

    std::vector<std::string> offLimits;
    std::vector<std::string> neverSwept;
    // Where a person's own files stay; guarded unless guardPersonal is false.
    std::vector<FileName> personalFolders;
    std::vector<FileName> chatStores;
    bool guardPersonal = true;

    FileTree& Tree() override { return files; }
    std::vector<std::string> ProtectedFolders() override { return protectedFolders; }
    std::vector<std::string> FoldersOffLimits() override { return offLimits; }
    std::vector<std::string> FoldersNeverSwept() override { return neverSwept; }
    std::string UserName() override { return userName; }
    int SecurityLevel() override { return securityLevel; }

    std::string ReadVariable(const std::string& ruleName, const std::string& name) override {
        const auto found = variables_.find({FoldCase(ruleName), FoldCase(name)});
        return found == variables_.end() ? std::string() : found->second;
    }
    void StoreVariable(const std::string& ruleName, const std::string& name,
                       const std::string& value) override {
        variables_[{FoldCase(ruleName), FoldCase(name)}] = value;
    }
    std::string ReadRegistryText(RegistryHive hive, const std::string& keyPath,
                                 const std::string& valueName) override {
        const auto found = registry_.find({hive, FoldCase(keyPath), FoldCase(valueName)});
        return found == registry_.end() ? std::string() : found->second;
    }

  protected:
    std::optional<PersonalPlaces> ResolvePersonalPlaces() override {
        if (!guardPersonal) {
            return std::nullopt;
        }
        return PersonalPlaces::Resolve(files, personalFolders, chatStores);
    }

  private:
    std::map<std::tuple<RegistryHive, std::string, std::string>, std::string> registry_;
    std::map<std::pair<std::string, std::string>, std::string> variables_;
};

} // namespace zc::testing
