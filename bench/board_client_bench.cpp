// What a report costs the game's thread: compressing a run's recording and keeping
// it in the outbox (a durable SQLite insert), and a chest report. The board is
// away (nothing listens), so the worker only waits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "board_client/board_client.h"

namespace {

// A recording the size of a 45 s run with the pilot's touches (about 110 KB):
// one line a frame, a touch every few frames.
std::string recordingOfARun() {
    std::string text = "colourflight replay 1\n";
    std::int64_t ticks = 638712345678901234;
    for (int frame = 0; frame < 2700; ++frame) {
        ticks += 166667;
        text += "f 0.016666666666666666 " + std::to_string(ticks) + "\n";
        if (frame % 9 == 0) text += "e touch 0 down 640.5 " + std::to_string(200 + frame % 300) + ".25\n";
    }
    return text;
}

struct Board {
    std::filesystem::path folder;
    std::unique_ptr<cf::board::BoardClient> client;
    cf::Log quiet;
    Board() {
        folder = std::filesystem::temp_directory_path() / ("cf-board-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        quiet.setSink({});
        cf::board::BoardClientOptions options;
        options.url = "http://127.0.0.1:9";  // the discard port: nothing answers
        options.database = folder / "progress.sqlite";
        options.keys = cf::board::keyPairFromSeed(std::string(32, '\x05'));
        options.log = &quiet;
        client = std::make_unique<cf::board::BoardClient>(std::move(options));
    }
    ~Board() {
        client.reset();
        std::filesystem::remove_all(folder);
    }
};

void BM_QueueRun(benchmark::State& state) {
    Board board;
    const std::string recording = recordingOfARun();
    for (auto _ : state) benchmark::DoNotOptimize(board.client->queueRun({3, 0, 0, 90, "cleared"}, recording));
    state.counters["recording_bytes"] = static_cast<double>(recording.size());
}
BENCHMARK(BM_QueueRun)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_QueueChest(benchmark::State& state) {
    Board board;
    for (auto _ : state) board.client->queueChest(150);
}
BENCHMARK(BM_QueueChest)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
