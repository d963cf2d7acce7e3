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
# Text is shaped by HarfBuzz, in the graphics library alone.
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
# The audio recorder writes and the player reads AAC in MPEG-4 with FFmpeg's libraries.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample)

# The web view draws PDF documents with poppler into cairo.
pkg_check_modules(POPPLER REQUIRED IMPORTED_TARGET poppler-glib)

# The study back end's stand-in (server/) keeps its state in SQLite and answers with httplib.
find_package(SQLite3 REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SERVER_JPEG REQUIRED IMPORTED_TARGET libjpeg)
# It decodes every picture it keeps whole and opens every recording with FFmpeg.
pkg_check_modules(SERVER_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SERVER_FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)

# The fuzz preset links libjpeg, libpng and giflib built with its own instrumentation
# (scripts/fuzz-picture-libraries) in place of the system's, so that the fuzzers are steered by
# what they reach inside the decoders and not only by the app's thin wrappers around them.
set(VELM_PICTURE_LIBRARIES_DIR "" CACHE PATH "Instrumented libjpeg, libpng and giflib to link instead of the system's")
if(VELM_PICTURE_LIBRARIES_DIR)
  set(instrumented ${VELM_PICTURE_LIBRARIES_DIR}/lib)
  foreach(library libjpeg.a libpng16.a libgif.a)
    if(NOT EXISTS ${instrumented}/${library})
      message(FATAL_ERROR "${instrumented}/${library} is missing: run scripts/fuzz-picture-libraries")
    endif()
  endforeach()
  find_package(ZLIB REQUIRED)
  foreach(target PkgConfig::GRAPHICS PkgConfig::SERVER_JPEG PkgConfig::SERVER_PNG)
    get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
    list(TRANSFORM libraries REPLACE "^.*/libjpeg\\.so$" "${instrumented}/libjpeg.a")
    list(TRANSFORM libraries REPLACE "^.*/libpng16\\.so$" "${instrumented}/libpng16.a")
    list(TRANSFORM libraries REPLACE "^.*/libgif\\.so$" "${instrumented}/libgif.a")
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${libraries} ZLIB::ZLIB m)
    get_target_property(folders ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT folders)
      set(folders "")
    endif()
    set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES
                 ${VELM_PICTURE_LIBRARIES_DIR}/include ${VELM_PICTURE_LIBRARIES_DIR}/include/libpng16 ${folders})
  endforeach()
endif()

if(VELM_BUILD_TESTS OR VELM_BUILD_BENCHMARKS)
  find_package(GTest REQUIRED)
  # The generated walks over the bookkeeping of things given.
  find_package(rapidcheck REQUIRED)
  # The test back end compresses replies itself to send gzip bombs.
  find_package(ZLIB REQUIRED)
endif()
if(VELM_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
