# Link lists of benchmarks that need less than the whole game: set(FW_BENCH_LIBS_<name> libs...).
set(FW_BENCH_LIBS_bench_store engine_store)
set(FW_BENCH_LIBS_bench_display engine_display engine_anim)
set(FW_BENCH_LIBS_bench_render engine_render engine_display engine_anim engine_assets)
set(FW_BENCH_LIBS_bench_startup fw_game fw_engine fw_bundle_data fw_bundle_art)
set(FW_BENCH_LIBS_bench_artgen artgen_lib)
set(FW_BENCH_LIBS_bench_socket fw_game fw_engine fw_peer)
set(FW_BENCH_LIBS_bench_car fw_game fw_engine fw_bundle_art)
set(FW_BENCH_LIBS_bench_art_memory fw_game fw_engine fw_bundle_data fw_bundle_art)
# The picture-format comparison needs libspng and the QOI header (Debian: libspng-dev, libqoi-dev).
pkg_check_modules(SPNG QUIET IMPORTED_TARGET spng)
find_path(FW_QOI_INCLUDE qoi.h)
if(SPNG_FOUND AND FW_QOI_INCLUDE)
  set(FW_BENCH_LIBS_bench_picture_formats engine_assets fw_bundle_art PkgConfig::SPNG)
else()
  set(FW_BENCH_SKIP_bench_picture_formats ON)
endif()

# The drawing benchmark compares with pixman (cairo's compositing library) where it is installed.
pkg_check_modules(PIXMAN IMPORTED_TARGET pixman-1)
if(PIXMAN_FOUND)
  list(APPEND FW_BENCH_LIBS_bench_render PkgConfig::PIXMAN)
  set(FW_BENCH_DEFS_bench_render FW_BENCH_PIXMAN)
endif()
