#pragma once
// What the window "Cookie 保留列表" shows and changes, apart from the window:
// the sites that have cookies and that no kept site keeps, narrowed by a
// search text, and the kept sites as the user edits them. Sites are UTF-8.
#include "common/cookie_database.h"

#include <string>
#include <string_view>
#include <vector>

namespace zc {

enum class KeptSiteAddition { Added, AlreadyKept, NotASite };

class CookieKeepChoice {
  public:
    // present: merged as MergeCookieSites merges them; kept: as stored.
    CookieKeepChoice(std::vector<CookieSite> present, std::vector<std::string> kept);

    // The sites with cookies that no kept site keeps whose names hold the
    // search text, ASCII letters in either case; every such site for an
    // empty text. In the order of the sites.
    std::vector<CookieSite> Offered(std::string_view search) const;
    // The kept sites in the order they were added.
    const std::vector<std::string>& Kept() const { return kept_; }

    // Adds the sites at the end of the kept list, each once.
    void Keep(const std::vector<std::string>& sites);
    // Adds the site the text names; site is its normalised name (empty when
    // the text names none).
    KeptSiteAddition Add(std::string_view text, std::string& site);
    void Remove(const std::vector<std::string>& sites);

  private:
    std::vector<CookieSite> present_;
    std::vector<std::string> kept_;
};

} // namespace zc
