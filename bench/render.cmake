doors_bench(render_bench render/RenderBench.cpp)
doors_bench(render_frames render/RenderFrames.cpp)
