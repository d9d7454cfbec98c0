// Chooses the renderer of the views made while it lives (SORTMATCH_RENDERER) and puts the old choice back.
//
//   { RendererChoice choice("software"); /* start an engine, take a screenshot */ }
//   if (RendererChoice::softwareOnly()) ...   // the environment keeps every view on the software renderer
//   config.renderer = RendererChoice::kind();  // what an engine made in a test is to use
#pragma once

#include "engine/engine.h"

#include <cstdlib>
#include <optional>
#include <string>

class RendererChoice {
public:
    explicit RendererChoice(const char* choice) {
        if (const char* old = std::getenv("SORTMATCH_RENDERER")) old_ = old;
        setenv("SORTMATCH_RENDERER", choice, 1);
    }
    ~RendererChoice() {
        if (old_) setenv("SORTMATCH_RENDERER", old_->c_str(), 1);
        else unsetenv("SORTMATCH_RENDERER");
    }
    RendererChoice(const RendererChoice&) = delete;
    RendererChoice& operator=(const RendererChoice&) = delete;

    // The sanitizer pass keeps every view on the software renderer (no OpenGL driver is loaded there).
    static bool softwareOnly() {
        const char* choice = std::getenv("SORTMATCH_RENDERER");
        return choice && std::string(choice) == "software";
    }

    // The renderer kind an engine made now is to use (the choice in force, or any).
    static engine::RendererKind kind() { return engine::rendererKindNamed(std::getenv("SORTMATCH_RENDERER")); }

private:
    std::optional<std::string> old_;
};
