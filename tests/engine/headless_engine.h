// Test fixture: a headless engine with a fresh data folder, no asset files, and a running empty scene.
//
//   TEST_F(HeadlessEngine, Something) { auto* n = scene->addChild(engine::Node::create()); frames(30); }
#pragma once

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class HeadlessEngine : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("sortmatch-core-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                   std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        start();
        auto s = std::make_unique<engine::Scene>();
        scene = s.get();
        director().runWithScene(std::move(s));
    }
    void TearDown() override {
        eng.reset();
        std::filesystem::remove_all(dataDir);
    }

    // (Re)creates the engine on the same data folder, as a second run of the game would.
    void start() {
        eng.reset();
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.frameWidth = 1920;
        cfg.frameHeight = 1080;
        cfg.assetRoot = dataDir / "no-assets";
        cfg.dataDir = dataDir;
        eng = std::make_unique<engine::Engine>(cfg);
    }

    engine::Director& director() { return eng->director(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director().stepFrame();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;
};
