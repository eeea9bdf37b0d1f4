# SQLite from its amalgamation, which scripts/setup.sh unpacks into
# ZC_SQLITE_DIR, as a static library for every build (Windows and native).
if(NOT EXISTS "${ZC_SQLITE_DIR}/sqlite3.c")
    message(FATAL_ERROR "SQLite sources not found in ${ZC_SQLITE_DIR}; run scripts/setup.sh first")
endif()
add_library(zc_sqlite STATIC "${ZC_SQLITE_DIR}/sqlite3.c")
target_include_directories(zc_sqlite SYSTEM PUBLIC "${ZC_SQLITE_DIR}")
target_compile_definitions(zc_sqlite PRIVATE
    # Every connection may be used from any thread (the run has its own).
    SQLITE_THREADSAFE=1
    # Only the SQL the cleaner writes runs: no extensions, no shared cache,
    # no deprecated interfaces, no double-quoted string literals.
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_OMIT_SHARED_CACHE
    SQLITE_OMIT_DEPRECATED
    SQLITE_DQS=0
    # Browsers' databases are opened as they are: no foreign-key actions of our
    # own on their rows.
    SQLITE_DEFAULT_FOREIGN_KEYS=0
    # URIs for read-only and immutable opens of a database a browser may hold.
    SQLITE_USE_URI=1
    SQLITE_DEFAULT_MEMSTATUS=0
    SQLITE_LIKE_DOESNT_MATCH_BLOBS)
if(WIN32)
    # Only the W functions of Windows: paths reach the file system as UTF-16.
    target_compile_definitions(zc_sqlite PRIVATE SQLITE_WIN32_NO_ANSI)
else()
    target_link_libraries(zc_sqlite PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
endif()
target_compile_options(zc_sqlite PRIVATE -w)
if(ZC_SANITIZE)
    # The sanitizers still watch SQLite's memory, at an optimisation and with
    # no debug information that keep the compile of its 250,000 lines short.
    target_compile_options(zc_sqlite PRIVATE -O1 -g0)
endif()
