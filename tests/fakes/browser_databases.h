#pragma once
// Browsers' databases as the tests and benchmarks make them: each with the
// browser's own CREATE TABLE statements, in a fresh folder of their own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zc::fixtures {

// A new empty folder below the system's temporary folder, removed with
// everything in it at the end.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::u16string PathOf(const std::string& name) const;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A Chromium "Cookies" database with one cookie per host ("google.com",
// ".google.com"); a host named twice gets two cookies.
bool CreateChromiumCookies(const std::u16string& path, const std::vector<std::string>& hosts);
// A Firefox "cookies.sqlite" likewise.
bool CreateFirefoxCookies(const std::u16string& path, const std::vector<std::string>& hosts);

// The hosts of a cookie table's rows, sorted.
std::vector<std::string> HostsIn(const std::u16string& path, const std::string& table,
                                 const std::string& column);

// A Firefox "places.sqlite": seven addresses of three origins, all visited;
// two bookmarked (one of them twice), one with a keyword, in a folder, with
// annotations, typed input and page metadata (see browser_databases.cpp).
bool CreateFirefoxPlaces(const std::u16string& path);

// The integer of the first row of a query, or -1.
std::int64_t QueryNumber(const std::u16string& path, const std::string& sql);

std::string FileBytes(const std::u16string& path);
bool WriteFile(const std::u16string& path, const std::string& bytes);

} // namespace zc::fixtures
