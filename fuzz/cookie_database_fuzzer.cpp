// Cleaning a cookie database made of arbitrary bytes, keeping google.com:
// either it is refused and the file keeps every byte, or the cleaning ends
// with a database that passes its integrity check and holds only rows of the
// kept site.
#include "common/cookie_database.h"
#include "common/sqlite_database.h"
#include "fuzz/fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// A folder of this run's own, removed when the run ends.
class Folder {
  public:
    Folder()
        : path_(std::filesystem::temp_directory_path() / ("zc-cookie-fuzz-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const Folder folder;

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = folder.Path() / "Cookies";
    for (const char* beside : {"-wal", "-shm", "-journal"}) {
        std::filesystem::remove(path.string() + beside);
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(size));

    const zc::SiteMatcher kept({"google.com"});
    const zc::CookieCleaning cleaning =
        zc::CleanCookieDatabase(zc::CookieDatabaseKind::Chromium, path.u16string(), kept);
    if (!cleaning.outcome.Changed()) {
        FUZZ_CHECK(!cleaning.outcome.error.empty());
        FUZZ_CHECK(cleaning.rowsDeleted == 0 && cleaning.rowsKept == 0);
        FUZZ_CHECK(Bytes(path) == input);
        return 0;
    }
    zc::SqliteDatabase database;
    FUZZ_CHECK(database.Open(path.u16string(), zc::DatabaseOpen::ReadOnly));
    std::string problems;
    FUZZ_CHECK(database.IsIntact(problems));
    zc::SqliteStatement rows =
        database.Prepare("SELECT CAST(host_key AS TEXT) COLLATE BINARY, COUNT(*) FROM cookies GROUP BY 1");
    std::int64_t left = 0;
    while (rows.Step()) {
        FUZZ_CHECK(!rows.IsNull(0) && kept.Keeps(rows.Text(0)));
        left += rows.Integer(1);
    }
    FUZZ_CHECK(rows.IsValid() && !rows.Failed());
    FUZZ_CHECK(left == cleaning.rowsKept);
    return 0;
}
