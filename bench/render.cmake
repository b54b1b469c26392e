doors_bench(render_bench render/RenderBench.cpp)
doors_bench(render_frames render/RenderFrames.cpp)
doors_bench(queue_bench render/QueueBench.cpp)
