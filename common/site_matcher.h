#pragma once
// Which cookie hosts the user's kept sites keep: a kept site keeps its own
// host and every host below it ("google.com" keeps "google.com",
// ".google.com", "mail.google.com" and ".mail.google.com", never
// "notgoogle.com" nor "google.com.evil.net"), without regard to case.
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zc {

class SiteMatcher {
  public:
    // Sites as NormaliseSite gives them; those it refuses keep nothing.
    explicit SiteMatcher(const std::vector<std::string>& sites);

    bool Keeps(std::string_view hostKey) const;
    bool IsEmpty() const { return sites_.empty(); }

  private:
    std::unordered_set<std::string> sites_;
};

} // namespace zc
