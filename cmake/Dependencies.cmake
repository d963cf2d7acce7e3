# Every library the build links, found once. The Debian packages that provide them are listed
# in scripts/setup.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(GRAPHICS REQUIRED IMPORTED_TARGET cairo-ft libjpeg libpng libgif)
# The audio recorder writes and the player reads AAC in MPEG-4 with FFmpeg's libraries.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample)

# The web view draws PDF documents with poppler into cairo.
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler-glib)

# The study back end's stand-in (server/) keeps its state in SQLite and answers with httplib.
find_package(SQLite3 REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SERVER_JPEG REQUIRED IMPORTED_TARGET libjpeg)

if(VELM_BUILD_TESTS OR VELM_BUILD_BENCHMARKS)
  find_package(GTest REQUIRED)
  # The test back end compresses replies itself to send gzip bombs.
  find_package(ZLIB REQUIRED)
endif()
if(VELM_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
