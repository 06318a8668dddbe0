# Link lists of benchmarks that need less than the whole game: set(FW_BENCH_LIBS_<name> libs...).
set(FW_BENCH_LIBS_bench_store engine_store)
set(FW_BENCH_LIBS_bench_display engine_display engine_anim)
set(FW_BENCH_LIBS_bench_render engine_render engine_display engine_anim engine_assets)
set(FW_BENCH_LIBS_bench_startup fw_game fw_engine fw_bundle_data fw_bundle_art)
set(FW_BENCH_LIBS_bench_artgen artgen_lib)
set(FW_BENCH_LIBS_bench_socket fw_game fw_engine fw_peer)
set(FW_BENCH_LIBS_bench_ingame fw_game fw_engine fw_bundle_data fw_bundle_art)
set(FW_BENCH_LIBS_bench_car fw_game fw_engine fw_bundle_art)
