// One test's headless engine and its own temporary folder, for the module fixtures.
//
//   TestEngine test{{.folderPrefix = "play_tests_"}};   // a fixture member: the folder is made afresh
//   test.start();                                      // headless 1920 x 1080 frame, "Demo" view at 1920 x 1220
//   test.director().stepFrame();
//   test.stop();                                       // or let the destructor do it; the folder goes too
//
// The folder is <temp>/<folderPrefix><suite>_<test>_<pid> ('/' of parameterised names made '_'); the engine's
// data folder is that folder or dataSubfolder inside it. Without an assetRoot the engine looks in a folder that
// does not exist, so every picture is a placeholder. start() drops a running engine first, so a second start
// is a second run of the game on the same data folder. Engine code only; game state lives in game_test_engine.h.
#pragma once

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/view.h"
#include "support/renderer_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class TestEngine {
public:
    struct Options {
        std::string folderPrefix = "sortmatch_tests_";
        std::filesystem::path assetRoot{};  // empty: "no-assets" inside the folder, which is never made
        std::string dataSubfolder{};        // empty: the folder itself
        bool designView = true;             // a "Demo" view with a 1920 x 1220 design, fixed height
    };

    explicit TestEngine(Options options) : options_(std::move(options)) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = options_.folderPrefix + info->test_suite_name() + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        std::replace(leaf.begin(), leaf.end(), '/', '_');
        folder_ = std::filesystem::temp_directory_path() / leaf;
        dataDir_ = options_.dataSubfolder.empty() ? folder_ : folder_ / options_.dataSubfolder;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(dataDir_);
    }
    ~TestEngine() {
        stop();
        std::filesystem::remove_all(folder_);
    }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    void start(int frameWidth = 1920, int frameHeight = 1080) {
        stop();
        engine::EngineConfig config;
        config.renderer = RendererChoice::kind();
        config.headless = true;
        config.frameWidth = frameWidth;
        config.frameHeight = frameHeight;
        config.assetRoot = options_.assetRoot.empty() ? folder_ / "no-assets" : options_.assetRoot;
        config.dataDir = dataDir_;
        engine_ = std::make_unique<engine::Engine>(config);
        if (options_.designView) {
            director().setView(engine::View::create(engine::Engine::get(), "Demo"));
            director().view()->setDesignResolutionSize(1920, 1220, engine::ResolutionPolicy::ShowField16x9);
        }
    }
    // Scenes first, then the engine; nothing when no engine runs.
    void stop() {
        if (engine_) director().reset();
        engine_.reset();
    }

    bool running() const { return engine_ != nullptr; }
    engine::Director& director() { return engine_->director(); }
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The owning pointer, for tests that drop or inspect the engine themselves.
    std::unique_ptr<engine::Engine>& engine() { return engine_; }

private:
    Options options_;
    std::filesystem::path folder_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};
