/*
 * Carries out a rule's registry requests in order, collecting items, findings and the keep-list
 * count in one RegKeyResult. DeleteRegistryItems first maps HKCR paths in the requests, exclusions
 * and kept keys to HKCU\Software\Classes, so every comparison is made within one root.
 * RegistryRun::Run takes each request through the guard and builds a plan with PlanValue or
 * PlanKey. It then drops the items this account may not delete. In a cleanup it hands the whole
 * plan's .reg text to WriteBackup before DeleteValue or DeleteTree removes anything.
 */
#include "cleaner/engine/registry_deletion.h"

#include "cleaner/engine/reg_file_text.h"
#include "common/registry_guard.h"
#include "common/winapp2/text16.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace zc {
namespace {

using winapp2::RegistryPath;

std::u16string KeyText(const RegistryPath& key) {
    const std::u16string root = winapp2::ShortRootName(key.root);
    // An empty key path gives the short root name alone.
    return key.keyPath.empty() ? root : root + u"\\" + key.keyPath;
}

std::u16string ValueText(const RegistryPath& key, const std::u16string& name) {
    // A default value has an empty name, so its text ends in "|".
    return KeyText(key) + u"|" + name;
}

RegistryPath Below(const RegistryPath& key, const std::u16string& name) {
    // Under a root with no path, the subkey name is the whole path.
    return {key.root, key.keyPath.empty() ? name : key.keyPath + u"\\" + name};
}

bool IsAtOrBelow(const RegistryPath& key, const RegistryPath& top) {
    // The appended "\\" keeps Software\App from counting Software\AppData as below it. An empty
    // top path covers the whole root.
    return key.root == top.root &&
           (top.keyPath.empty() || winapp2::EqualsIgnoringCase(key.keyPath, top.keyPath) ||
            winapp2::StartsWithIgnoringCase(key.keyPath, top.keyPath + u"\\"));
}

// HKCR\X as HKCU\Software\Classes\X: the class root merges this user's
// classes with the machine's, and a deletion there may reach the machine's.
RegistryPath InUserClasses(const RegistryPath& key) {
    if (key.root != winapp2::RegistryRoot::ClassesRoot) {
        return key;
    }
    return {winapp2::RegistryRoot::CurrentUser,
            key.keyPath.empty() ? u"Software\\Classes" : u"Software\\Classes\\" + key.keyPath};
}

std::vector<RegistryPath> InUserClasses(const std::vector<RegistryPath>& keys) {
    std::vector<RegistryPath> mapped;
    std::transform(keys.begin(), keys.end(), std::back_inserter(mapped),
                   [](const RegistryPath& key) { return InUserClasses(key); });
    return mapped;
}

// A key with everything below it, or one value (as read, for its backup).
struct PlannedItem {
    // With no value the item is the key and everything below it; item is the text that is listed
    // or reported for it.
    RegistryPath key;
    std::optional<RegistryValue> value;
    RegistryItem item;
};

class RegistryRun {
  public:
    RegistryRun(const std::vector<RegistryPath>& excluded, CleanupMode mode, RegistryTree& registry,
                RegistryBackup& backup, const std::vector<RegistryPath>& keptKeys)
        : mode_(mode), registry_(registry), backup_(backup), excluded_(excluded), keptByList_(keptKeys) {}

    void Run(const RegistryRequest& request) {
        const std::u16string target =
            request.valueName ? ValueText(request.key, *request.valueName) : KeyText(request.key);
        // The guard sees the path after the HKCR mapping, since DeleteRegistryItems maps it before
        // calling Run.
        if (!RegistryGuard::Admit({request.key, request.valueName})) {
            Report(RegKeyProblem::Refused, request, target);
            return;
        }
        std::vector<PlannedItem> plan;
        // This is false only when some read in the planning failed. A missing key gives true with
        // an empty plan.
        const bool readable =
            request.valueName ? PlanValue(request.key, *request.valueName, plan) : PlanKey(request.key, plan);
        if (!readable) {
            Report(RegKeyProblem::Unreadable, request, target);
            return;
        }
        // This comes before the analysis returns, so an analysis reports NeedsAdmin and lists the
        // same items a cleanup would delete.
        LeaveOutWhatMayNotGo(request, plan);
        if (mode_ == CleanupMode::Analyse) {
            for (const PlannedItem& planned : plan) {
                result_.items.push_back(planned.item);
            }
            return;
        }
        if (plan.empty()) {
            return;
        }
        // The whole plan is backed up first; if that fails, nothing of this request is deleted.
        if (!WriteBackup(plan)) {
            Report(RegKeyProblem::BackupFailed, request, target);
            return;
        }
        for (const PlannedItem& planned : plan) {
            const RegistryStatus status = planned.value
                                              ? registry_.DeleteValue(planned.key, planned.value->name)
                                              : DeleteTree(planned.key);
            // An item that turned Missing by the time of deletion is neither listed nor reported.
            if (status == RegistryStatus::Done) {
                result_.items.push_back(planned.item);
            } else if (status == RegistryStatus::Failed) {
                Report(RegKeyProblem::DeleteFailed, request, planned.item.text);
            }
        }
    }

    // Callable only on an rvalue, so the result is moved out once the run is over.
    RegKeyResult Result() && { return std::move(result_); }

  private:
    // True when key is at or below one of keys.
    static bool AnyAbove(const std::vector<RegistryPath>& keys, const RegistryPath& key) {
        return std::any_of(keys.begin(), keys.end(),
                           [&key](const RegistryPath& kept) { return IsAtOrBelow(key, kept); });
    }
    bool HoldsExcluded(const RegistryPath& key) const {
        // The reverse test: some excluded or kept key lies at or below this one, so this key
        // cannot go whole.
        const auto below = [&key](const RegistryPath& kept) { return IsAtOrBelow(kept, key); };
        return std::any_of(excluded_.begin(), excluded_.end(), below) ||
               std::any_of(keptByList_.begin(), keptByList_.end(), below);
    }
    // A key the list keeps whole, or under which it keeps one, that is there: counted once per RegKey.
    void CountKeptByList(const RegistryPath& key, bool found) {
        if (found && !AnyAbove(excluded_, key)) {
            ++result_.keptByList;
        }
    }

    // False when a key whose content decides the plan could not be read.
    bool PlanValue(const RegistryPath& key, const std::u16string& name, std::vector<PlannedItem>& plan) {
        // An excluded key is not read at all.
        if (AnyAbove(excluded_, key)) {
            return true;
        }
        const RegistryRead read = registry_.Read(key);
        if (read.status != RegistryStatus::Done) {
            // Missing means there is nothing to delete, which is no error. Failed makes the
            // request Unreadable.
            return read.status == RegistryStatus::Missing;
        }
        const std::vector<RegistryValue>& values = read.content.values;
        const auto found = std::find_if(values.begin(), values.end(), [&name](const RegistryValue& value) {
            // The name is matched ignoring case, but the plan keeps found->name as listed, because
            // DeleteValue compares names exactly.
            return winapp2::EqualsIgnoringCase(value.name, name);
        });
        if (AnyAbove(keptByList_, key)) {
            // A value under a kept key is counted when it exists and is never planned.
            CountKeptByList(key, found != values.end());
        } else if (found != values.end()) {
            plan.push_back({key, *found, {ValueText(key, found->name), true}});
        }
        return true;
    }

    bool PlanKey(const RegistryPath& key, std::vector<PlannedItem>& plan) {
        if (AnyAbove(excluded_, key)) {
            return true;
        }
        const RegistryRead read = registry_.Read(key);
        if (read.status != RegistryStatus::Done) {
            return read.status == RegistryStatus::Missing;
        }
        if (AnyAbove(keptByList_, key)) {
            // A key kept whole is counted once, and nothing below it is looked at.
            CountKeptByList(key, true);
            return true;
        }
        if (!HoldsExcluded(key)) {
            plan.push_back({key, std::nullopt, {KeyText(key), false}});
            return true;
        }
        // The key itself stays, so the chain down to the excluded key stays. Its values go, and
        // each subkey is planned again. Example: App holding Keep (excluded) and Other gives App's
        // values and Other whole, while Keep is skipped.
        for (const RegistryValue& value : read.content.values) {
            plan.push_back({key, value, {ValueText(key, value.name), true}});
        }
        for (const std::u16string& subkey : read.content.subkeys) {
            if (!PlanKey(Below(key, subkey), plan)) {
                // A subkey that cannot be read makes the whole request Unreadable, even though
                // part of the plan is filled.
                return false;
            }
        }
        return true;
    }

    // A key goes with everything below it: each key of the tree must be one this account may delete.
    bool MayDeleteTree(const RegistryPath& key) {
        // Each key of the tree is asked about separately, depth first. The first refusal ends the
        // walk.
        if (registry_.MayDelete(key, std::nullopt) == RegistryStatus::Failed) {
            return false;
        }
        const RegistryRead read = registry_.Read(key);
        return std::all_of(read.content.subkeys.begin(), read.content.subkeys.end(),
                           [&](const std::u16string& subkey) { return MayDeleteTree(Below(key, subkey)); });
    }

    void LeaveOutWhatMayNotGo(const RegistryRequest& request, std::vector<PlannedItem>& plan) {
        const auto mayNotGo = [&](const PlannedItem& planned) {
            const bool may = planned.value ? registry_.MayDelete(planned.key, planned.value->name) !=
                                                 RegistryStatus::Failed
                                           : MayDeleteTree(planned.key);
            if (!may) {
                // Each refused item is reported with its own text and removed; the other items of
                // the plan stay.
                Report(RegKeyProblem::NeedsAdmin, request, planned.item.text);
            }
            return !may;
        };
        plan.erase(std::remove_if(plan.begin(), plan.end(), mayNotGo), plan.end());
    }

    // The backup text of each hive the plan reaches, HKCU's apart from the others'.
    bool WriteBackup(const std::vector<PlannedItem>& plan) {
        // The map collects one text per root, so Append is called once per hive. all_of stops at
        // the first failing Append; text already appended for an earlier root stays.
        std::map<winapp2::RegistryRoot, std::u16string> texts;
        for (const PlannedItem& planned : plan) {
            const std::optional<std::u16string> block =
                planned.value ? RegFileKeyBlock(planned.key, {*planned.value}) : TreeText(planned.key);
            if (!block) {
                return false;
            }
            texts[planned.key.root] += *block;
        }
        return std::all_of(texts.begin(), texts.end(),
                           [this](const auto& text) { return backup_.Append(text.first, text.second); });
    }

    // The key and everything below it; nothing when a part of it cannot be read or written.
    std::optional<std::u16string> TreeText(const RegistryPath& key) {
        const RegistryRead read = registry_.Read(key);
        if (read.status == RegistryStatus::Missing) {
            // A key gone since planning gives empty text, not a failure.
            return u"";
        }
        if (read.status == RegistryStatus::Failed) {
            return std::nullopt;
        }
        std::optional<std::u16string> text = RegFileKeyBlock(key, read.content.values);
        for (const std::u16string& subkey : read.content.subkeys) {
            // Once the text is nothing, no further subkey is read. A parent's block comes before
            // its subkeys' blocks.
            const std::optional<std::u16string> below = text ? TreeText(Below(key, subkey)) : std::nullopt;
            if (!below) {
                return std::nullopt;
            }
            *text += *below;
        }
        return text;
    }

    RegistryStatus DeleteTree(const RegistryPath& key) {
        const RegistryRead read = registry_.Read(key);
        // A Missing key passes its status up, so it is neither counted nor reported as a failure.
        if (read.status != RegistryStatus::Done) {
            return read.status;
        }
        for (const std::u16string& subkey : read.content.subkeys) {
            // Subkeys are removed first because DeleteKey fails for a key that still has subkeys.
            // A missing subkey does not stop the rest.
            if (DeleteTree(Below(key, subkey)) == RegistryStatus::Failed) {
                return RegistryStatus::Failed;
            }
        }
        // The key's own status decides the result, so a failed DeleteKey is reported once for the
        // item.
        return registry_.DeleteKey(key);
    }

    void Report(RegKeyProblem problem, const RegistryRequest& request, const std::u16string& target) {
        // The label is the request's place in its rule; the target is the request's text or, for a
        // failed deletion or a refused item, the item's text.
        result_.findings.push_back({problem, request.where, target});
    }

    CleanupMode mode_;
    RegistryTree& registry_;
    RegistryBackup& backup_;
    // These are references: the vectors must outlive the run, which DeleteRegistryItems ensures by
    // keeping the mapped copies as locals.
    const std::vector<RegistryPath>& excluded_;
    const std::vector<RegistryPath>& keptByList_;
    RegKeyResult result_;
};

} // namespace

RegKeyResult DeleteRegistryItems(const std::vector<RegistryRequest>& requests,
                                 const std::vector<RegistryPath>& excluded, CleanupMode mode,
                                 RegistryTree& registry, RegistryBackup& backup,
                                 const std::vector<RegistryPath>& keptKeys) {
    // The exclusions and kept keys are mapped once, so IsAtOrBelow compares them with the mapped
    // request keys within HKCU.
    const std::vector<RegistryPath> userExcluded = InUserClasses(excluded);
    const std::vector<RegistryPath> userKept = InUserClasses(keptKeys);
    RegistryRun run(userExcluded, mode, registry, backup, userKept);
    for (const RegistryRequest& request : requests) {
        // Only the key is mapped; the value name and the label pass through unchanged.
        run.Run({InUserClasses(request.key), request.valueName, request.where});
    }
    return std::move(run).Result();
}

bool IsMachineWideKey(const RegistryPath& key) {
    if (key.root == winapp2::RegistryRoot::LocalMachine) {
        return true;
    }
    const std::u16string_view path(key.keyPath);
    // Only the first part of the path is compared, ignoring case. HKU\.DEFAULT\Software matches,
    // and so does HKU\.DEFAULT alone, since find gives npos and substr takes the whole path.
    // HKU\.DEFAULTX does not match.
    return key.root == winapp2::RegistryRoot::Users &&
           winapp2::EqualsIgnoringCase(path.substr(0, path.find(u'\\')), u".DEFAULT");
}

} // namespace zc
